#include "shaftmodel/train/CBBearing.h"

#include "basemodel/CBArchive.h"

CBBearing::CBBearing(QObject* parent, const char* name)
    : CBFixation(parent, name)
{
}

CBBearing::CBBearing(const CBBearing* source, QObject* parent, const char* name)
    : CBFixation(source, parent, name)
{
}

CBBearing::~CBBearing() = default;

bool CBBearing::Serialize(CBArchive& archive)
{
    // Without the fixation's part the record stays open.
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBFixation::Serialize(archive))
        return false;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
