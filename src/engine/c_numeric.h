// Number texts always use a decimal point: while one of these lives, the
// C library's conversions on this thread follow the "C" numeric rules,
// whatever locale the toolkit or the user set for the process.
#pragma once
#include <clocale>
#include <locale.h>

class cCNumeric {
public:
    cCNumeric()
    {
        static locale_t s_hC = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
        m_hOld = s_hC ? uselocale(s_hC) : (locale_t)0;
    }
    ~cCNumeric()
    {
        if (m_hOld) uselocale(m_hOld);
    }
    cCNumeric(const cCNumeric&) = delete;
    cCNumeric& operator=(const cCNumeric&) = delete;

private:
    locale_t m_hOld;
};
