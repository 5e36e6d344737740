// The application's string table: texts by id, as the status bar's menu help
// and the toolbar's tooltips load them. The calculator fills it at start-up;
// the toolkit only reads it.
#pragma once

struct sStringEntry {
    unsigned nId;
    const char* szText;
};

// Adds (or replaces) entries; the texts are copied. 1 on success, 0 when
// memory ran out (retry rule).
unsigned AddStrings(const sStringEntry* aEntries, unsigned nCount);
unsigned AddString(unsigned nId, const char* szText);

// Copies entry nId into szBuffer (at most nSize - 1 characters, always
// terminated) and returns its length; 0 and "" when there is no such entry.
unsigned LoadString(unsigned nId, char* szBuffer, unsigned nSize);
