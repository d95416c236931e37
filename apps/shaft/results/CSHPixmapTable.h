#pragma once

#include <cstdint>

class CBMachine;

// Which picture shows a machine in the results graphics: by machine type,
// static or moveable, on feet or on one flange (at which end), seen from
// the side or from above.
class CSHPixmapTable {
public:
    static constexpr int KEY_COUNT = 32;
    static constexpr int TYPE_COUNT = 14;

    virtual ~CSHPixmapTable();

    // 0 (the empty picture) for a null machine.
    static long GetPixmapId(CBMachine* machine, bool fromAbove, bool second);

    // Rows by key (bit 0 static, 1 single flange, 2 from above, 3 second,
    // 4 flange at the start), columns by machine type.
    static const uint32_t s_iPixmapTable[KEY_COUNT][TYPE_COUNT];
};
