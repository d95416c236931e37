/*
 * Gives the orientation object plain bodies. State and error calls go straight to the base
 * classes, and neither the source constructor nor operator= takes anything. Serialize handles only
 * the base record under CLASS_ID.
 */
#include "levelmodel/CBWOrientation.h"

#include "basemodel/CBArchive.h"

CBWOrientation::CBWOrientation(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWOrientation::CBWOrientation(const CBWOrientation*, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
}

CBWOrientation::~CBWOrientation() = default;

void CBWOrientation::Init() { }

CBWOrientation& CBWOrientation::operator=(const CBWOrientation&)
{
    return *this;
}

int CBWOrientation::GetClassID() const
{
    return CLASS_ID;
}

void CBWOrientation::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWOrientation::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWOrientation::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWOrientation::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

bool CBWOrientation::Serialize(CBArchive& archive)
{
    // End follows only when Begin and the base record both succeed; the result is whether the
    // archive holds no error.
    if (Begin(archive, CLASS_ID) && CBObject::Serialize(archive))
        End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
