/*
 * Checks a stored entry count against a fixed cap and against the bytes left unread. A count that
 * fails either test marks the archive with a bad-length file error that names the file.
 */
#include "levelmodel/CBWStoredCount.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"

#include <QFile>

bool CBWStoredCount::IsPossible(CBArchive& archive, unsigned int count, const QString& where)
{
    if (archive.GetLastError(false) != 0)
        return false;
    // Example: 500 entries need 6000 bytes, so 5000 unread bytes refuse them.
    if (count <= MAXIMUM_COUNT && qint64(count) * MINIMUM_ENTRY_BYTES <= archive.GetLastObjectUnreadBytes())
        return true;
    const QString file = archive.GetFile() ? archive.GetFile()->fileName() : QString();
    archive.SetError(CBErrorHandler::KIND_FILE, CBArchive::ERROR_BAD_LENGTH, where,
        g_Translator.GetString(int(CBArchive::ERROR_BAD_LENGTH)).arg(file, 0));
    return false;
}
