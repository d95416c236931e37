#pragma once

#include <QString>
#include <QtGlobal>

// Decides whether a path that came from the PC may be used: only paths in
// the device's data directory are. The path is made absolute (a relative one
// from the current directory) and walked component by component as the
// kernel walks it: each link is followed where it stands, so a later ".."
// climbs from where the link leads; the result must be the data directory or
// lie below it. Nor may it name one of the temporary files in which an upload
// in pieces collects, or a folder of their form: those are the writer's,
// never the PC's.
class CPCDataPath {
public:
    // The resolved path to use in place of `path`; false (and `resolved`
    // empty) when the path lies outside, there is no data directory, or a
    // name in the path or in what it resolves to below the data directory
    // has the form of a temporary file of pieces.
    static bool Resolve(const QString& path, QString& resolved);
    static bool IsInside(const QString& path);
    // Whether any name of a path, a folder's as the file's, has the form of
    // those temporary files (CPCSplitRawBlock::IsPartFileName).
    static bool NamesPartFile(const QString& path);
    // Whether a resolved path is the data directory or one of the folders
    // the instrument needs in it ("userfiles", "images", "anim", "fonts" and the
    // language folders in it; "datafiles", "autosave", "tolerances",
    // "templates" and "configfiles" in "userfiles"): the PC never deletes,
    // empties or renames those.
    static bool IsFixedFolder(const QString& resolved);
    // Whether `bytes` more can be written in `folder` and still leave the
    // free space the instrument keeps for its own documents.
    static bool HasRoomFor(const QString& folder, quint64 bytes);

    // The free space the instrument keeps on the file system of its data.
    static constexpr quint64 KEPT_FREE_BYTES = 4000000;

private:
    // Absolute, with every link followed and "." and ".." applied in order;
    // empty when a link leads nowhere or links loop.
    static QString Canonical(const QString& path);
};
