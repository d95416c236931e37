/*
 * Gives the laser set-up its class number and an archive record holding only the base object's
 * part; state and error calls pass straight to the base classes and assignment leaves the target
 * as it was.
 */
#include "levelmodel/CBWLaserSetup.h"

#include "basemodel/CBArchive.h"

CBWLaserSetup::CBWLaserSetup(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWLaserSetup::CBWLaserSetup(const CBWLaserSetup*, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
}

CBWLaserSetup::~CBWLaserSetup() = default;

void CBWLaserSetup::Init() { }

CBWLaserSetup& CBWLaserSetup::operator=(const CBWLaserSetup&)
{
    return *this;
}

int CBWLaserSetup::GetClassID() const
{
    return CLASS_ID;
}

void CBWLaserSetup::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWLaserSetup::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWLaserSetup::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWLaserSetup::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

bool CBWLaserSetup::Serialize(CBArchive& archive)
{
    // End runs only after Begin and the base part succeed; the result comes from the archive's
    // last error rather than from either call.
    if (Begin(archive, CLASS_ID) && CBObject::Serialize(archive))
        End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
