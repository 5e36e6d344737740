// Opening a user's file for reading without ever waiting on it. A named
// pipe, a device or a socket chosen in a file dialog would block a read (or
// never end), so only regular files are opened; the open itself does not
// block, so a file swapped for a pipe after the check is caught as well.
//
// Plain POSIX: the program and data readers use it without the window side.
#pragma once
#include <cstdio>

// A descriptor open for reading a regular file, or -1 with errno set. A
// path that names something else gives -1 and errno EINVAL (EISDIR for a
// folder); NonRegularKind then tells what it is.
int OpenRegularFile(const char* szPath);

// A stream writing a regular file from its start (created when missing,
// emptied when it exists), or null with errno set as OpenRegularFile sets
// it: a pipe or a device is never opened for writing.
std::FILE* OpenRegularForWrite(const char* szPath);

// What the path names when it exists and is no regular file ("a named pipe
// (FIFO)", "a device", "a socket", "a folder"), else null. Links are
// followed. Never blocks.
const char* NonRegularKind(const char* szPath);
