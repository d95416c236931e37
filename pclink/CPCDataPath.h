#pragma once

#include <QString>

// Decides whether a path that came from the PC may be used: only paths in
// the device's data directory are. The path is made absolute (a relative one
// from the current directory), "." and ".." are removed, the links of its
// existing part are followed, and the result must be the data directory or
// lie below it, component by component.
class CPCDataPath {
public:
    // The resolved path to use in place of `path`; false (and `resolved`
    // empty) when the path lies outside or there is no data directory.
    static bool Resolve(const QString& path, QString& resolved);
    static bool IsInside(const QString& path);

private:
    // Absolute, cleaned, with every link of the existing part followed;
    // empty when a link leads nowhere.
    static QString Canonical(const QString& path);
};
