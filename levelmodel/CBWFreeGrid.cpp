/*
 * A grid kind with no layout of its own: every override passes straight to CBWGrid. Its stored
 * record wraps the CBWGrid record in one of its own class id. CopyGrid and AddNewGrid in the work
 * make no grid of this kind.
 */
#include "levelmodel/CBWFreeGrid.h"

#include "basemodel/CBArchive.h"

CBWFreeGrid::CBWFreeGrid(CBObject* parent, const char* name)
    : CBWGrid(parent, name)
{
}

CBWFreeGrid::CBWFreeGrid(const CBWFreeGrid* source, CBObject* parent, const char* name)
    : CBWGrid(source, parent, name)
{
}

CBWFreeGrid::~CBWFreeGrid() = default;

CBWFreeGrid& CBWFreeGrid::operator=(const CBWFreeGrid& other)
{
    CBWGrid::operator=(other);
    return *this;
}

int CBWFreeGrid::GetClassID() const
{
    return CLASS_ID;
}

CBWGrid::EGridType CBWFreeGrid::GetGridType() const
{
    return GRID_TYPE_FREE;
}

void CBWFreeGrid::SetState(int bits, bool recursive)
{
    CBWGrid::SetState(bits, recursive);
}

void CBWFreeGrid::ClearState(bool recursive)
{
    CBWGrid::ClearState(recursive);
}

void CBWFreeGrid::ClearError(bool recursive)
{
    CBWGrid::ClearError(recursive);
}

long CBWFreeGrid::GetRecursiveError(bool clear)
{
    return CBWGrid::GetRecursiveError(clear);
}

bool CBWFreeGrid::Serialize(CBArchive& archive)
{
    // The closing mark is handled only when both the opening mark and the base part succeed.
    if (Begin(archive, CLASS_ID) && CBWGrid::Serialize(archive))
        End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
