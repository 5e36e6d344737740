// Small value types shared by the toolkit and everything above it.
// Plain C++ only: no Qt type may appear in a toolkit header.
#pragma once
#include <cstdint>

typedef std::uint32_t tColorRef;  // 0x00BBGGRR, as the drawing Parts give colours

constexpr tColorRef MakeRGB(unsigned r, unsigned g, unsigned b)
{
    return (tColorRef)((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned RedOf(tColorRef cr) { return cr & 0xFF; }
constexpr unsigned GreenOf(tColorRef cr) { return (cr >> 8) & 0xFF; }
constexpr unsigned BlueOf(tColorRef cr) { return (cr >> 16) & 0xFF; }

struct sRect {
    std::int32_t left, top, right, bottom;
};

struct sPoint {
    std::int32_t x, y;
};

// Message box buttons, icons and answers keep their platform numbers so the
// texts, buttons and results the callers rely on read the same everywhere.
enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    MB_TYPEMASK = 0xF, MB_ICONMASK = 0xF0
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Beep kinds for cPlatform::Beep (the platform's warning sounds).
enum : unsigned { BEEP_DEFAULT = 0x0, BEEP_WARNING = 0x30 };
