// One line of program memory.
#pragma once
#include <cstdint>
#include "engine/instrdict.h"

struct ProgLine {
    InstrHandler pfnHandler;   // null for a number line and for line 00
    std::uint32_t nOperand;    // digit 0-9, or register 10-20 for ".d" operands
    char szMnemonic[18];       // dictionary key, or the number text of a number line
    char szOperand[6];         // operand as keyed or read ("5", ".3"); "" for none and "i" forms
    std::uint32_t nListLine;   // program-listing line that shows this line
};
