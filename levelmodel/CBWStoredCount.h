#pragma once

#include <QString>

class CBArchive;

// The test every levelling reader applies to a stored count of entries
// before it makes or reads any of them: a damaged document must neither
// exhaust memory nor keep the reader looping.
class CBWStoredCount {
public:
    // No levelling list holds more entries than this.
    static const unsigned int MAXIMUM_COUNT = 10000;
    // Every stored entry takes at least this many bytes: a record head, or a
    // text and a double.
    static const int MINIMUM_ENTRY_BYTES = 12;

    // True when the unread rest of the open record (and of the file) can
    // hold the count; otherwise the archive records a bad length (341002),
    // so that the load fails.
    static bool IsPossible(CBArchive& archive, unsigned int count, const QString& where);
};
