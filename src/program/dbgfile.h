// The execution trace's log file. The previous file is kept as an "_older"
// copy, and the file starts over once it grows past its size limit, so a
// runaway traced program cannot fill the disk.
#pragma once
#include <cstdio>

class cDbgFile {
public:
    // nMaxMB: size limit in millions of bytes, at most 100.
    cDbgFile(const char* szPath, unsigned nMaxMB);
    virtual ~cDbgFile();

    // Formatted write (at most 511 characters per call). Does nothing once
    // the file could not be opened.
    void printf(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

    // "x.txt" (any case of the extension) gives "x_older.txt", any other
    // path gets "_older" appended; the path is cut to 253 characters first.
    static void BackupName(const char* szPath, char szBackup[260]);

    std::FILE* m_fp;
    unsigned m_bOk;
    char m_szPath[260];
    unsigned m_nMaxMB;

private:
    unsigned Open();
};
