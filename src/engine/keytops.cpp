/*
 * Turns key labels given as text into key numbers: the parser splits its input at blanks, looks
 * each token up whole in the table, and takes apart only a number that is no key by itself.
 */
#include "engine/keytops.h"

#include <sstream>

namespace {

struct sKeyTop {
    const char* szTop;
    unsigned nKey;
};

// Both spellings of the roll-down and summation keys are taken: the keypad
// draws them as symbols.
const sKeyTop g_aKeyTops[] = {
    {"SST", 1},   {"GSB", 2},  {"GTO", 3},    {"f", 4},     {"g", 5},     {"x<>y", 6},  {"Rdn", 7},
    {"R-down", 7}, {"STO", 8}, {"RCL", 9},    {"Sum+", 10}, {"ENTER", 11}, {"CHS", 12}, {"EEX", 13},
    {"CLX", 14},  {"-", 15},   {"7", 16},     {"8", 17},    {"9", 18},    {"+", 19},    {"4", 20},
    {"5", 21},    {"6", 22},   {"*", 23},     {"1", 24},    {"2", 25},    {"3", 26},    {"/", 27},
    {"0", 28},    {".", 29},   {"R/S", 30},
};

}  // namespace

unsigned KeyOfTop(const std::string& sTop)
{
    for (const sKeyTop& r : g_aKeyTops)
        if (sTop == r.szTop) return r.nKey;
    return 0;
}

unsigned ParseKeySequence(const char* szSequence, std::vector<unsigned>& rKeys, std::string& sBad)
{
    rKeys.clear();
    std::istringstream in(szSequence ? szSequence : "");
    std::string s;
    while (in >> s) {
        if (unsigned nKey = KeyOfTop(s)) {
            rKeys.push_back(nKey);
            continue;
        }
        // A number keyed digit by digit.
        if (s.find_first_not_of("0123456789.") != std::string::npos) {
            // The keys before the bad token stay in rKeys. "-5" ends here, because a sign is a key
            // only as a token of its own.
            sBad = s;
            return 0;
        }
        // Each digit and the point has its own table row, so no 0 gets in: "12.5" gives 24, 25,
        // 29, 21.
        for (char c : s) rKeys.push_back(KeyOfTop(std::string(1, c)));
    }
    return 1;
}
