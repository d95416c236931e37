#pragma once

// A measuring grid of a levelling work.
class CBWGrid {
public:
    enum EGridType : int {
        GRID_TYPE_NONE = 0, // no grid yet
        GRID_TYPE_RECTANGULAR = 1,
        GRID_TYPE_CIRCULAR = 2,
        GRID_TYPE_SINGLE_LINE = 3,
        GRID_TYPE_FREE = 4,
    };
};
