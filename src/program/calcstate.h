// The calculator's memory between sessions as plain, versioned text. Numbers
// are written as the shortest text that reads back to the same double (so
// -0, 0.1 and every register come back bit for bit) and read without regard
// to the locale; the program is kept as the lines of a program file, its
// comments and rejected lines included.
//
// The reader takes all or nothing: a wrong version, a bad or missing field,
// a cut file or one that is too long gives 0 and a reason, and the state it
// was given is left as it was.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct sCalcState {
    double dX = 0.0, dY = 0.0, dZ = 0.0, dT = 0.0, dLastX = 0.0;
    double adReg[30] = {};
    unsigned nDispMode = 0;      // 0 FIX, 1 SCI, 2 ENG
    unsigned nDigits = 2;
    unsigned nAngleMode = 1;     // 0 RAD, 1 DEG, 2 GRD
    unsigned bStackLift = 1;
    unsigned nCurLine = 0;
    std::string sFileName;       // "" when untitled
    unsigned bModified = 0;
    unsigned bLatin1File = 0;    // the program file is saved as Latin-1
    // Listing lines 01.. as they stand in a program file (UTF-8).
    std::vector<std::string> aProgram;
    // The tape's lines, oldest first (a "tape" section, absent when empty).
    std::vector<std::string> aTape;
};

// Files larger than this are not a state this program wrote.
constexpr std::size_t MAX_STATE_BYTES = 1u << 20;

std::string WriteStateText(const sCalcState& rState);
// 1 when the whole text is a valid state (then in rState); 0 with the
// reason in sWhy otherwise.
unsigned ReadStateText(const char* pData, std::size_t nSize, sCalcState& rState, std::string& sWhy);
