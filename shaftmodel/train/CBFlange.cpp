#include "shaftmodel/train/CBFlange.h"

#include "basemodel/CBArchive.h"

CBFlange::CBFlange(QObject* parent, const char* name)
    : CBFixation(parent, name)
{
}

CBFlange::CBFlange(const CBFlange* source, QObject* parent, const char* name)
    : CBFixation(source, parent, name)
{
}

CBFlange::~CBFlange() = default;

bool CBFlange::Serialize(CBArchive& archive)
{
    // Without the fixation's part the record stays open.
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBFixation::Serialize(archive))
        return false;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
