// Key sequences written as the keys' top labels ("2 ENTER 3 +",
// "f SST 4", "STO . 5"), as the command line's --keys and the example
// programs' comments write them. A token of digits and points ("12.5")
// stands for its keys one by one.
#pragma once
#include <string>
#include <vector>

// The key number 1..30 of one key top; 0 when no key is labelled so.
unsigned KeyOfTop(const std::string& sTop);

// The key numbers of a blank-separated sequence; 0 with the first token
// that is no key in sBad.
unsigned ParseKeySequence(const char* szSequence, std::vector<unsigned>& rKeys, std::string& sBad);
