// Numbers as a spreadsheet or a text file puts them on the clipboard: one
// or more columns separated by tabs, commas, semicolons or spaces, with an
// optional header row of names. Free of the window side.
#pragma once
#include <string>
#include <vector>

struct sPastedColumns {
    std::vector<std::string> asNames;          // header names, empty without a header
    std::vector<std::vector<double>> aColumns;  // each column's values, all the same length
};

// Reads szText into r. 0 with szError set to what was wrong ("line 3: ...").
unsigned ParsePastedColumns(const std::string& sText, sPastedColumns& r, std::string& sError);
