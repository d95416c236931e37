#pragma once

#include <QByteArray>
#include <QString>

// Qt's ini reader (QSettings) turns a value "@Variant(...)" into whatever
// type its first bytes name, through Qt's own stream readers, and those of
// polygons, lists and the like trust the counts they read: a count of two
// thousand million points is allocated at once. The programs only ever store
// colours that way, so a settings file read from outside is cleaned of every
// other such value before QSettings sees it.
namespace CJXIniFile {

// The text without the entries whose value Qt would read as a "@Variant" of
// another type than a colour; `dropped` counts them.
QByteArray WithoutForeignVariants(const QByteArray& text, int* dropped = nullptr);

// Rewrites the file without those entries. True when it holds none
// afterwards, also when there is no file; false when it holds some and
// cannot be rewritten.
bool DropForeignVariants(const QString& path);

} // namespace CJXIniFile
