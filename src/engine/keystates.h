// The pending-sequence states of the key handler, as m_szKeystrokes holds
// them. Most are the keystrokes themselves (the display shows them after
// "Keystrs: "); the three markers are states the display hides.
#pragma once
#include <cstring>

namespace keystates {

// Markers.
inline constexpr const char* ERROR_SHOWN = "EWFDK";   // an error text is shown: waiting for a press
inline constexpr const char* ERROR_ACKED = "EWFUK";   // that press came: waiting for its release
inline constexpr const char* HALTED = "HWFUK";        // a run was halted by a press: waiting for its release

// Shifts.
inline constexpr const char* SHIFT_F = "f ";
inline constexpr const char* SHIFT_G = "g ";

// Keys held down; their release does the work (or only ends the state).
inline constexpr const char* HELD_SST = "SST ";
inline constexpr const char* HELD_BST = "BST ";
inline constexpr const char* HELD_RS = "R/S ";
inline constexpr const char* HELD_PAUSE = "PAUSE ";
inline constexpr const char* HELD_RECIP = "1/x ";

// Waiting for a digit.
inline constexpr const char* WANT_FIX = "FIX ";
inline constexpr const char* WANT_SCI = "SCI ";
inline constexpr const char* WANT_ENG = "ENG ";
inline constexpr const char* WANT_LBL = "LBL ";
inline constexpr const char* WANT_GSB = "GSB ";
inline constexpr const char* WANT_GTO = "GTO ";
inline constexpr const char* WANT_STO = "STO ";
inline constexpr const char* WANT_RCL = "RCL ";
// Waiting for the two digits of a program line; the first is appended.
inline constexpr const char* WANT_LINE = "GTO . ";
// Waiting for the digit of registers .0-.9.
inline constexpr const char* WANT_STO_DOT = "STO . ";
inline constexpr const char* WANT_RCL_DOT = "RCL . ";

// Text of a marker or a sequence ends the pending string.
inline bool EndsWith(const char* sz, const char* szTail)
{
    std::size_t n = std::strlen(sz), m = std::strlen(szTail);
    return n >= m && std::strcmp(sz + n - m, szTail) == 0;
}

inline bool Is(const char* sz, const char* szState) { return std::strcmp(sz, szState) == 0; }

}  // namespace keystates
