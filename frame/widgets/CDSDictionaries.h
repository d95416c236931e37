#pragma once

#include <cstdint>

// One row of a picture or animation dictionary: an id and the path of its file.
struct TDictionaryEntry {
    uint32_t id;
    const char* path;
};

// Picture ids: (group << 24) | (subgroup << 12) | index, ascending.
extern const TDictionaryEntry bitmapsDictionary[];
extern const int bitmapsDictionarySize;
// Animation ids, ascending.
extern const TDictionaryEntry animsDictionary[];
extern const int animsDictionarySize;
