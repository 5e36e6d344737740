// The real calculator window on the offscreen platform, with helpers that
// deliver key records, click the keypad, type characters and read the
// display back from the keypad's pixels.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <QImage>
#include "calcwin/buttonarray.h"
#include "engine/keynumbers.h"
#include "engine/vantel.h"
#include "support/scripted_platform.h"
#include "wintk/editbox.h"

// The whole text of a listing, as the box holds it (CR LF line breaks).
inline std::string EditBoxText(cEditBox* p)
{
    std::string s(p->GetTextLength() + 1, '\0');
    s.resize(p->GetText(s.data(), (unsigned)s.size()));
    return s;
}

// A double's bits, so -0 and +0 (and every last bit) compare apart.
inline std::uint64_t DoubleBits(double d)
{
    std::uint64_t n;
    std::memcpy(&n, &d, sizeof n);
    return n;
}

class cCalcWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Key records through the window's key path (the keypad's).
    void Press(unsigned nKey);
    void Release(unsigned nKey);
    void Tap(unsigned nKey);
    // Blank-separated key tops: "5 STO . 5", "f SST 4", "g R/S"...
    void Keys(const char* szSequence);
    static unsigned KeyOf(const std::string& sTop);

    // Mouse on the keypad, in keypad client coordinates.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // Centre of a key's rectangle as the keypad holds it, in the widget's
    // pixels at the keypad's zoom.
    void KeyCentre(unsigned nKey, int& x, int& y) const;
    void ClickKey(unsigned nKey);
    // A typed character as the keyboard delivers it to the main window.
    void TypeKey(int nQtKey, const char* szText, unsigned nModifiers = 0);

    // What the user sees: the keypad's picture as painted now.
    QImage KeypadPicture() const;

    std::vector<unsigned> Sounds() const { return m_Platform.Sounds(); }

    cScriptedPlatform m_Platform;
    cVantel* m_pCalc = nullptr;
};
