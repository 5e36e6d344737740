/*
 * Keeps one table of texts by id for the whole process. AddString and AddStrings fill it, and
 * LoadString copies entries out into the caller's buffer.
 */
#include "wintk/stringtable.h"
#include <cstring>
#include <map>
#include <new>
#include <string>
#include "wintk/alloc.h"

namespace {

std::map<unsigned, std::string>& Table()
{
    // Built on first use, so it exists even for a caller that runs during static initialisation.
    static std::map<unsigned, std::string> s_aTable;
    return s_aTable;
}

}  // namespace

unsigned AddString(unsigned nId, const char* szText)
{
    // A map node and its text; when memory runs out the user may retry.
    for (;;) {
        try {
            Table()[nId] = szText ? szText : "";
            return 1;
        } catch (const std::bad_alloc&) {
            if (!AskAllocRetry()) return 0;
        }
    }
}

unsigned AddStrings(const sStringEntry* aEntries, unsigned nCount)
{
    if (!aEntries && nCount) return 0;
    // Entries added before a failure stay in the table.
    for (unsigned i = 0; i < nCount; i++)
        if (!AddString(aEntries[i].nId, aEntries[i].szText)) return 0;
    return 1;
}

unsigned LoadString(unsigned nId, char* szBuffer, unsigned nSize)
{
    if (!szBuffer || !nSize) return 0;
    szBuffer[0] = 0;
    auto it = Table().find(nId);
    if (it == Table().end()) return 0;
    // nSize is at least 1 here, so nSize - 1 cannot wrap. "Close" with nSize 4 copies "Clo" and
    // returns 3, the copied length.
    std::size_t n = it->second.size() < nSize - 1 ? it->second.size() : nSize - 1;
    std::memcpy(szBuffer, it->second.data(), n);
    szBuffer[n] = 0;
    return (unsigned)n;
}
