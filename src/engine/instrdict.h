// The instruction dictionary: mnemonic text (without operand) to handler.
// A chained hash table whose keys are not copied: they must be literals
// that live as long as the dictionary.
#pragma once
#include <cstdint>

class cVantel;

// An instruction handler: takes the operand (digit, register or label
// number; 0 when the instruction has none) and returns 1 when done, 0 when
// it failed and left its error text in the display line.
typedef unsigned (cVantel::*InstrHandler)(unsigned nOperand);

struct InstrNode {
    InstrNode* pNext;
    const char* szKey;
    InstrHandler pfnHandler;
};

class cInstrDict {
public:
    explicit cInstrDict(std::uint32_t nBuckets = 120);
    virtual ~cInstrDict();
    cInstrDict(const cInstrDict&) = delete;
    cInstrDict& operator=(const cInstrDict&) = delete;

    // Find-or-insert: the handler slot of the entry with this key. A new
    // entry's slot is null; callers that only read check Contains first.
    InstrHandler& Lookup(const char* szKey);
    // 1 when the key is present, else 0 (also without a bucket array).
    unsigned Contains(const char* szKey) const;

    // Byte sum of the key taken as signed chars, modulo the bucket count.
    std::uint32_t Hash(const char* szKey) const;

    std::uint32_t m_nBuckets;
    InstrNode** m_apBuckets;
};
