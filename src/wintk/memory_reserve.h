// The process's malloc, calloc, realloc and free are wrapped: a request the
// system allocator refuses is served from a reserve mapped at start. Qt's
// drawing and text code uses what its allocations return without a check,
// so without the reserve a refused request there ends the process; with it
// the action finishes and the user is told to save and free memory.
// Requests above kReserveLargest are never served from the reserve: they
// stay the caller's to handle (pictures, files read whole).
// Builds with a sanitizer keep the sanitizer's allocator and no reserve.
#pragma once
#include <cstddef>

// The largest block: a message box's window icon at scale 2 takes 1 MB.
constexpr std::size_t kReserveBytes = 32u << 20;
constexpr std::size_t kReserveLargest = 4u << 20;

// 1 when this build wraps the allocator (and so has the reserve).
unsigned ReserveActive();

// How many requests the reserve served since the last call; resets.
unsigned long TakeReserveUse();

// Bytes of the reserve in blocks still handed out.
std::size_t ReserveBytesInUse();

// The notice given after an action that needed the reserve.
extern const char* const g_szReserveUsedText;

// Tells the user (through the platform's message box) when the reserve
// served requests since it was last asked; at most one notice a minute.
// Call it where no action is under way. Never throws.
void TellReserveUse();
