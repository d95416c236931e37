#pragma once

#include "common/CJXValueSet.h"

// Value sets shared by the telegrams and devices.
class CMDValueSetPool {
public:
    virtual ~CMDValueSetPool();

    // The shared set that is always empty.
    static const CJXValueSet& Empty();
};
