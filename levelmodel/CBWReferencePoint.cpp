/*
 * Implements a reference point that holds no data of its own. Construction, copying and assignment
 * leave only the base object, the state and error calls pass straight to the base classes, and
 * Serialize writes or reads just this class's record around the base object's record.
 */
#include "levelmodel/CBWReferencePoint.h"

#include "basemodel/CBArchive.h"

CBWReferencePoint::CBWReferencePoint(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

// Init is not called here, which changes nothing because Init is empty.
CBWReferencePoint::CBWReferencePoint(const CBWReferencePoint*, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
}

CBWReferencePoint::~CBWReferencePoint() = default;

void CBWReferencePoint::Init() { }

CBWReferencePoint& CBWReferencePoint::operator=(const CBWReferencePoint&)
{
    return *this;
}

int CBWReferencePoint::GetClassID() const
{
    return CLASS_ID;
}

void CBWReferencePoint::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWReferencePoint::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWReferencePoint::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWReferencePoint::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

bool CBWReferencePoint::Serialize(CBArchive& archive)
{
    if (Begin(archive, CLASS_ID) && CBObject::Serialize(archive))
        End(archive, CLASS_ID);
    // The result reflects only the archive's error state, even when Begin failed and nothing was
    // written.
    return archive.GetLastError(false) == 0;
}
