#include "devproto/CMDValueSetPool.h"

CMDValueSetPool::~CMDValueSetPool() = default;

// Built on first use, so no load order matters.
const CJXValueSet& CMDValueSetPool::Empty()
{
    static const CJXValueSet s_Empty;
    return s_Empty;
}
