/*
 * Gives the group its class number and archive record; state and error calls go straight to the
 * base classes and assignment copies nothing.
 */
#include "levelmodel/CBWGroup.h"

#include "basemodel/CBArchive.h"

CBWGroup::CBWGroup(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWGroup::CBWGroup(const CBWGroup*, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
}

CBWGroup::~CBWGroup() = default;

void CBWGroup::Init() { }

CBWGroup& CBWGroup::operator=(const CBWGroup&)
{
    return *this;
}

int CBWGroup::GetClassID() const
{
    return CLASS_ID;
}

void CBWGroup::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWGroup::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWGroup::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWGroup::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

bool CBWGroup::Serialize(CBArchive& archive)
{
    // The record is closed only when it opened and the base part went through; the result reports
    // the archive's error state.
    if (Begin(archive, CLASS_ID) && CBObject::Serialize(archive))
        End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
