// Replacing a user's file without risking it: the new text goes to a
// temporary file beside the target, every write is checked, the data is
// synced, and only then does a rename put it in place. On any failure the
// old file stays as it was and the partial file is removed.
#pragma once
#include <cstddef>

// Returns 1 when the whole text is in place at szPath, 0 otherwise (errno
// tells why). A target that exists but is no regular file (a device, a
// pipe) is written in place, since it cannot be renamed over.
unsigned WriteFileSafely(const char* szPath, const char* pData, std::size_t nSize);
