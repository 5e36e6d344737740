// The execution trace's log file. The previous file is kept as an "_older"
// copy, and the file starts over once it grows past its size limit, so a
// runaway traced program cannot fill the disk.
#pragma once
#include <cstdio>
#include <string>

class cBaseWindow;

class cDbgFile {
public:
    // nMaxMB: size limit in millions of bytes, at most 100.
    cDbgFile(const char* szPath, unsigned nMaxMB);
    virtual ~cDbgFile();

    // Formatted write (at most 511 characters per call). Does nothing once
    // the file could not be opened.
    void printf(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    // Writes pieces as that many printf calls would, in one buffered call
    // when the size limit is not reached on the way: piece i is
    // pText[anEnd[i - 1] .. anEnd[i]) (from 0 for the first).
    void WritePieces(const char* pText, const unsigned* anEnd, unsigned nPieces);

    // Closes the file; 1 when every line written so far is in it.
    unsigned Close();
    // After the run: tells the user once when the trace is incomplete, was
    // not written to keep the earlier files, or went to the fallback file.
    // Closes the file first. Nothing is shown when all went well.
    // *psFallbackSaid: the place and reason of the fallback file's message
    // last shown this session; the same message is not shown again. Null
    // shows it every time.
    void ReportTrouble(cBaseWindow* pOwner, std::string* psFallbackSaid = nullptr);

    // "x.txt" (any case of the extension) gives "x_older.txt", any other
    // path gets "_older" appended; the path is cut to 253 characters first.
    static void BackupName(const char* szPath, char szBackup[260]);
    // The full path of the trace file a run would write now: the current
    // folder's tracelog.txt.
    static std::string NextTracePath();

    std::FILE* m_fp;
    unsigned m_bOk;
    char m_szPath[260];
    unsigned m_nMaxMB;

private:
    unsigned Open();
    void Write(const char* pText, std::size_t nSize);
    long m_nWritten = 0;          // bytes in the file since it was opened
    void Lost(int nError);

    unsigned m_bIncomplete = 0;   // a line could not be written
    unsigned m_bKeptEarlier = 0;  // the backup failed: nothing written, both files kept
    int m_nError = 0;             // the system's reason for either
    char m_szWanted[260] = "";    // the path asked for, when the fallback is in use
    int m_nOpenError = 0;
};
