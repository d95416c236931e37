#pragma once

#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QString>

// A file whose written content reaches the storage medium when it is closed,
// with helpers to copy files and set their times.
class CJXFile : public QFile {
public:
    CJXFile();
    explicit CJXFile(const QString& name);

    // Syncs a file open for writing before closing it. The destructor does not
    // come here, so writers call close() themselves.
    void close() override;

    // Pushes the file's data to storage; false when not open or on failure.
    bool Synchronize();

    static void Sync();
    // Pushes a folder's entries (new names, renames, removals) to storage.
    static bool SyncFolder(const QString& folder);
    static bool Copy(const QString& source, const QString& target);
    // Copies the size() bytes of an open source; false when they do not all
    // arrive (a source that shrinks or claims more than it holds).
    static bool Copy(QIODevice& source, const QString& target);
    static bool SetTime(const QString& path, const QDateTime& access, const QDateTime& modification);
    static bool CopyTime(const QString& source, const QString& target);
    // Renames a temporary file, already on the storage, over target in one
    // step. It takes the permissions of the file it replaces, and the folder
    // is synced after the rename, so that a power cut keeps the new name.
    // False when the temporary file could not take them or the rename failed
    // (target as it was, the temporary file left to the caller), or when the
    // folder could not be synced (the new file stands, maybe not yet stored).
    static bool PutInPlace(const QString& temporary, const QString& target);
};
