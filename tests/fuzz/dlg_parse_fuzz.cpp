// Fuzz target: the graph dialogs' field readers on arbitrary text. The first
// byte picks whether point lines carry x; the rest is the field's text. An
// accepted number must be finite and must be what the text says (checked
// against strtod/strtoll on the trimmed text), and a point list must hold
// exactly the points its lines give one by one.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graph/dlg_parse.h"
#include "../support/quiet_platform.h"

namespace {

std::string Trimmed(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void CheckWholeFields(const std::string& s)
{
    std::string t = Trimmed(s);
    std::uint32_t n = 7;
    if (ReadUnsignedField(s.c_str(), &n)) {
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) std::abort();
        errno = 0;
        unsigned long long v = std::strtoull(t.c_str(), nullptr, 10);
        if (errno || v != n) std::abort();
    } else if (n != 7) {
        std::abort();   // a refused text leaves the value alone
    }
    long l = 7;
    if (ReadIntField(s.c_str(), &l)) {
        std::size_t nSign = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        if (t.size() == nSign || t.find_first_not_of("0123456789", nSign) != std::string::npos)
            std::abort();
        if (std::strtoll(t.c_str(), nullptr, 10) != l) std::abort();
        if (l > (long)UINT32_MAX || l < -(long)UINT32_MAX) std::abort();
    } else if (l != 7) {
        std::abort();
    }
}

void CheckFloatField(const std::string& s)
{
    float f = 7;
    if (!ReadFloatField(s.c_str(), &f)) {
        if (f != 7) std::abort();
        return;
    }
    if (!std::isfinite(f)) std::abort();
    std::string t = Trimmed(s);
    char* pEnd = nullptr;
    double d = std::strtod(t.c_str(), &pEnd);
    if (pEnd != t.c_str() + t.size() || (float)d != f) std::abort();
}

void CheckPointLines(const std::string& s, unsigned bWithX)
{
    float* pfX = nullptr;
    float* pfY = nullptr;
    unsigned bOk = 0;
    std::uint32_t nPoints = ReadPointLines(s.c_str(), bWithX, &pfX, &pfY, &bOk);
    if (!bOk) std::abort();   // the memory is there for these sizes
    if ((nPoints == 0) != (pfY == nullptr) || (bWithX && nPoints && !pfX) || (!bWithX && pfX))
        std::abort();

    // The same text line by line through the single-line reader.
    std::uint32_t k = 0;
    std::size_t nFrom = 0;
    for (;;) {
        std::size_t nEnd = s.find('\n', nFrom);
        std::string sLine = s.substr(nFrom, nEnd == std::string::npos ? std::string::npos : nEnd - nFrom);
        float fX = 0, fY = 0;
        if (ReadPointLine(sLine.c_str(), bWithX, &fX, &fY)) {
            // A number beyond a float is kept as its infinity; NaN never comes in.
            if (k >= nPoints || std::isnan(fX) || std::isnan(fY)) std::abort();
            if (pfY[k] != fY || (bWithX && pfX[k] != fX)) std::abort();
            ++k;
        }
        if (nEnd == std::string::npos) break;
        nFrom = nEnd + 1;
    }
    if (k != nPoints) std::abort();
    delete[] pfX;
    delete[] pfY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static cQuietPlatform s_platform;
    static int s_nInstalled = (SetPlatform(&s_platform), 1);
    (void)s_nInstalled;
    if (nSize == 0 || nSize > 4096) return 0;
    unsigned bWithX = pData[0] & 1;
    // A field's text never holds a NUL; the part before one is the text.
    std::string s((const char*)pData + 1, nSize - 1);
    s = s.substr(0, s.find('\0'));

    CheckWholeFields(s);
    CheckFloatField(s);
    CheckPointLines(s, bWithX);
    return 0;
}
