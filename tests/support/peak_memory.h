// How much more memory the process took at its peak: for the goals on
// refused huge inputs, in the fault tests and the benchmarks alike.
#pragma once
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// A "VmRSS:"-style field of /proc/self/status in KB, -1 when absent.
inline long StatusKb(const char* szField)
{
    std::ifstream in("/proc/self/status");
    std::string s;
    while (std::getline(in, s))
        if (s.rfind(szField, 0) == 0) return std::atol(s.c_str() + std::strlen(szField));
    return -1;
}

// The peak memory of the process from now on, in KB above what it holds now.
class cPeakMemory {
public:
    cPeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_nStart = StatusKb("VmRSS:");
    }
    long GrowthKb() const { return StatusKb("VmHWM:") - m_nStart; }

private:
    long m_nStart;
};
