// Where the image writers put their bytes: a file being written beside its
// target, or a memory buffer in tests and benchmarks. A sink that failed once
// keeps failing, so a writer may check only its last result.
#pragma once
#include <cstddef>

class cByteSink {
public:
    virtual ~cByteSink() {}
    // 1 when all nBytes were taken, 0 otherwise.
    virtual unsigned Write(const void* pData, std::size_t nBytes) = 0;
};
