// Values a graph point (a 32-bit float) cannot hold: a number beyond the
// float range becomes infinite, a non-zero number nearer zero than the
// smallest float becomes 0 (and a negative one loses its sign). The graph
// keeps what the float holds and tells the user how many values changed.
#pragma once

// The number written at pText (leading white space allowed) was read as f
// and f lost it: f is infinite though the text is no infinity, or f is 0
// though the text has a non-zero digit. NaN and written infinities are
// held as they are.
unsigned LostInFloat(const char* pText, float f);
// The same for a value the calculator computed.
unsigned LostInFloat(double d);

// How many values of one command were lost, and where the first was (a
// line of a file or of a typed list, a program line).
struct sLostValues {
    unsigned nCount = 0;
    unsigned nFirstLine = 0;
    void Note(unsigned nLine)
    {
        if (nCount++ == 0) nFirstLine = nLine;
    }
};
