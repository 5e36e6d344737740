// The graph instructions' validation and recording; their execution lives
// with the graph window.
#include "engine/vantel.h"

unsigned cVantel::OpClearG(unsigned)
{
    unsigned r;
    if (NotExecuting("ClearG", "ClearG", r)) return r;
    return ExecClearG();
}

unsigned cVantel::OpSumG(unsigned)
{
    unsigned r;
    if (NotExecuting("SumG", "SumG", r)) return r;
    return ExecSumG();
}

unsigned cVantel::OpSetG(unsigned)
{
    unsigned r;
    if (NotExecuting("SetG", "SetG", r)) return r;
    return ExecSetG();
}
