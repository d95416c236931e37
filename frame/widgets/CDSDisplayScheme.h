#pragma once

#include <QString>

// Pictures, animations and fonts of the user interface, and the expansion of
// the data paths they live under.
class CDSDisplayScheme {
public:
    virtual ~CDSDisplayScheme();

    // "$NAME/rest" -> value of NAME followed by "/rest"; trailing slashes
    // collapse to one. Other paths are kept as they are.
    static QString ConvertPath(const char* path);
};
