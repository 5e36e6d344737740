// A calculator without its main window: the engine, its two listing boxes
// on a plain toolkit window, and small helpers to key numbers and run
// instructions by mnemonic. Every sound and message goes to the scripted
// platform m_Platform.
#pragma once
#include <string>
#include <gtest/gtest.h>
#include "engine/vantel.h"
#include "support/scripted_platform.h"

class cEngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Keys a sequence: digits, '.', 'e' (EEX) go to number entry, '~' is CHS.
    void Keys(const char* szKeys);
    // Runs the instruction with this dictionary key and operand.
    unsigned Run(const char* szMnemonic, unsigned nOperand = 0);
    // Sets the stack with matching texts, no entry in progress.
    void SetStack(double dX, double dY = 0, double dZ = 0, double dT = 0);
    // Listing line n without its line end.
    std::string RegLine(unsigned nLine) const;
    std::string ProgLineText(unsigned nLine) const;
    // Text of the value as the current display mode renders it.
    std::string Fmt(double dValue);

    cScriptedPlatform m_Platform;
    cBaseWindow* m_pParent = nullptr;
    cVantel* m_pCalc = nullptr;
};
