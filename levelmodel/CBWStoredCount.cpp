#include "levelmodel/CBWStoredCount.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"

#include <QFile>

namespace {

const long kStoredCountFileErrorKind = 300007;
const long kStoredCountBadLength = 341002;

} // namespace

bool CBWStoredCount::IsPossible(CBArchive& archive, unsigned int count, const QString& where)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (count <= MAXIMUM_COUNT && qint64(count) * MINIMUM_ENTRY_BYTES <= archive.GetLastObjectUnreadBytes())
        return true;
    const QString file = archive.GetFile() ? archive.GetFile()->fileName() : QString();
    archive.SetError(kStoredCountFileErrorKind, kStoredCountBadLength, where,
        g_Translator.GetString(int(kStoredCountBadLength)).arg(file, 0));
    return false;
}
