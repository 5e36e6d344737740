// Numbers as other programs exchange them through the clipboard.
#pragma once
#include <string>

// The shortest plain text that reads back as the same double: "0.1",
// "-1.2345678901e+25", "-0". No display padding, sign blank or cut digits.
std::string ClipboardNumberText(double dValue);

// The number in a pasted text (UTF-8), or 0 when it is none. Accepted:
// surrounding blanks, a sign (also the Unicode minus), digits grouped by
// blanks, no-break spaces or the separator that is not the decimal one
// ("1,234.5", "1 234,5"), a decimal point or comma, an exponent ("-1.5e3").
// cDecimal ('.' or ',') is the user's decimal separator; it decides a lone
// separator that could be either ("1,234" is 1234 where ',' groups digits).
// Values beyond the double range come back infinite, for the caller's clamp.
unsigned ParseClipboardNumber(const std::string& sText, char cDecimal, double& dValue);
