// In-memory image of the graph's ASCII data file: a title, a horizontal axis
// label, one label per data set and a table of numbers in which every data
// set is one column, all of them sharing one x column (or none).
//
// Filled by ReadFromFile or by AddDataSet one data set at a time, written by
// WriteToFile. Line formats are not part of the file. No Qt here.
//
// Data sets are numbered from 1. Every operation returns 1/0 (or a count)
// and never throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "graphio/floatrange.h"
// Rows a file may hold: the graph's limit of points per data set. Reading
// stops as soon as a file passes it.
constexpr std::uint32_t kMaxFileRows = 12800;
// The longest physical line read; a longer one fails the read. Far more
// than any file the graph writes (a line per point of every data set).
constexpr std::size_t kMaxFileLineBytes = 1u << 20;
// Values a file may bring in all (rows times numbers of a row).
constexpr std::uint64_t kMaxFileValues = 1u << 24;

class cAsciiDataFile {
public:
    cAsciiDataFile();
    ~cAsciiDataFile();
    cAsciiDataFile(const cAsciiDataFile&) = delete;
    cAsciiDataFile& operator=(const cAsciiDataFile&) = delete;

    // Replaces the whole content by the file's. 0 on failure, the content
    // then being empty; a missing required line, an unreadable value or a
    // file past the limits above also shows the abort message naming the
    // last line read. Only regular files are read (see NonRegularKind).
    unsigned ReadFromFile(const char* szPath);

    // Writes the content. The new text goes to a temporary file beside the
    // target which replaces the target only when every write, the flush to
    // disk and the close succeeded; on any failure the result is 0 and an
    // existing file is left exactly as it was.
    unsigned WriteToFile(const char* szPath);

    // Refused (0) once a data set has been added.
    unsigned SetExplicitX(unsigned bExplicit);

    // The new number of data sets, or 0 when refused: y missing, x given to
    // an implicit file or missing in an explicit one, a point count that
    // differs from the first data set's, or x values that differ (exactly)
    // from the stored ones. Label and values are copied.
    unsigned AddDataSet(std::uint32_t nPoints, const float* pfX, const float* pfY, const char* szLabel);

    // Copies min(nMaxPoints, points) values and returns that count; 0 when
    // k is not a data set or pfY is null. x only when both arrays exist. The
    // label is cut to nLabelSize - 1 characters (empty when there is none).
    std::uint32_t GetDataSet(unsigned k, std::uint32_t nMaxPoints, float* pfX, float* pfY,
                             char* szLabel, unsigned nLabelSize) const;

    // 1 and a copy cut to nSize - 1 characters, or 0 and "" when absent.
    unsigned GetTitle(char* szBuf, unsigned nSize) const;
    unsigned GetHorzAxisLabel(char* szBuf, unsigned nSize) const;
    unsigned SetTitle(const char* szText);
    unsigned SetHorzAxisLabel(const char* szText);

    // Values of the last read that a float could not hold (they became 0
    // or infinite), and the line of the first of them.
    unsigned LostValueCount() const { return m_Lost.nCount; }
    unsigned FirstLostLine() const { return m_Lost.nFirstLine; }

    unsigned DataSetCount() const { return m_nSets; }
    std::uint32_t PointCount() const { return m_nPoints; }
    unsigned HasExplicitX() const { return m_bExplicitX; }

private:
    int m_nFd;                    // the file while it is read, else -1
    char* m_pChunk;               // what was read of the file and not yet taken
    std::size_t m_nChunkLen, m_nChunkPos;
    long long m_nChunkOffset;     // file offset of m_pChunk[0]
    unsigned m_bReadFailed;       // the file reported an error
    char* m_pszLine;              // the last physical line, whole (grows as needed)
    std::size_t m_nLineCap;
    unsigned m_bNoMemory;         // a line did not fit into memory
    unsigned m_bTooLong;          // a line passed kMaxFileLineBytes
    const char* m_pPos;           // parse position in m_pszLine
    unsigned m_nLine;             // number of the last physical line read
    long long m_nLineStart;       // file offset of the last physical line read
    char* m_pszTitle;
    char* m_pszHorzLabel;
    unsigned m_bExplicitX;
    unsigned m_nSets;
    char** m_apszLabels;
    std::uint32_t m_nPoints;
    float* m_pfX;
    float** m_apfY;
    sLostValues m_Lost;

    // Counts the value just read from pText as f when the float lost it.
    void NoteValue(const char* pText, float f);

    void FreeContent();
    void CloseFile();
    unsigned FillChunk();
    unsigned GrowLine(std::size_t nNeeded);
    unsigned ReadPhysicalLine();
    unsigned ReadNextLine();
    unsigned ReadRequiredLine();
    unsigned ParseQuoted(const char* szKeyword, char** ppszOut);
    void ParseLabels();
    unsigned CountNumbers(const char* p) const;
    unsigned ReadError();
    unsigned Fail();
};
