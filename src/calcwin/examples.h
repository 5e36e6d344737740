// The example programs installed with the calculator (Help > Examples).
#pragma once
#include <string>
#include <vector>

// The example program files in menu order (their names sorted), found in
// the folder "examples" beside the program or, installed, in
// ../share/vantel/examples; empty when neither exists.
std::vector<std::string> ExampleProgramPaths();
