/*
 * Serves drawing code the train and polygon for the current view. Unrotated requests go straight
 * to the shared train and polygon; rotated ones go to a flipped copy that is built on first
 * request and kept in static state shared by all controllers. Setting a train or reinitializing
 * drops the copy so that the next request rebuilds it, and the last controller to end deletes it.
 */
#include "shaftmodel/train/CBViewController.h"

#include "common/CJXUnit.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"

QPointer<CBTrain> CBViewController::s_pTrain;
CBTrain* CBViewController::s_pRotatedTrain = nullptr;
QPointer<CBPolygon> CBViewController::s_pPolygon;
int CBViewController::s_iInstances = 0;

CBViewController::CBViewController()
    : QObject(nullptr)
{
    ++s_iInstances;
}

CBViewController::~CBViewController()
{
    if (--s_iInstances == 0)
        DeleteRotatedTrain();
}

void CBViewController::DeleteRotatedTrain()
{
    delete s_pRotatedTrain;
    s_pRotatedTrain = nullptr;
}

void CBViewController::SetTrain(CBTrain* train)
{
    s_pTrain = train;
    // The copy belongs to the previous train, so it is dropped even when the same train is set
    // again.
    DeleteRotatedTrain();
}

void CBViewController::ReinitializeTrain(bool force)
{
    if (IsViewRotated() || force)
        DeleteRotatedTrain();
}

void CBViewController::SetPolygon(CBPolygon* polygon)
{
    s_pPolygon = polygon;
}

CBTrain* CBViewController::GetTrain()
{
    if (!IsViewRotated())
        return s_pTrain;
    // The copy is built only when a train is set; without one, the rotated view returns null.
    if (!s_pRotatedTrain && s_pTrain)
        s_pRotatedTrain = CBViewControllerBase::CreateRotatedTrain(s_pTrain);
    return s_pRotatedTrain;
}

CBPolygon* CBViewController::GetPolygon()
{
    if (!IsViewRotated())
        return s_pPolygon;
    // In the rotated view the polygon comes from the copy, not from the shared polygon set by
    // SetPolygon.
    CBTrain* rotated = GetTrain();
    return rotated ? rotated->GetPolygon() : nullptr;
}

void CBViewController::ReinitializeMeasurements()
{
    // This does nothing until a copy exists; it never builds one.
    if (s_pTrain && s_pRotatedTrain)
        CBViewControllerBase::ReinitializeMeasurements(s_pTrain, s_pRotatedTrain);
}

long CBViewController::GetNumberOfElements() const
{
    return s_pTrain ? s_pTrain->GetNumberOfElements() : 0;
}

long CBViewController::ConvertElementPos(long position) const
{
    // Example: with 5 elements, position 1 maps to 3 and position 2 stays 2; in the unrotated view
    // every position passes through.
    if (s_pTrain && IsViewRotated())
        return s_pTrain->GetNumberOfElements() - position - 1;
    return position;
}

bool CBViewController::IsCardanOffsetInUse()
{
    CBPolygon* polygon = GetPolygon();
    return polygon ? polygon->IsCardanOffsetInUse() : false;
}

long CBViewController::GetStaticMachineIndex()
{
    CBPolygon* polygon = GetPolygon();
    return polygon ? polygon->GetStaticMachineIndex() : -1;
}

bool CBViewController::IsCardanOffsetApplied(int index)
{
    CBPolygon* polygon = GetPolygon();
    return polygon ? polygon->IsCardanOffsetApplied(index) : false;
}

CBPolygonLine* CBViewController::GetLineAt(long index)
{
    CBPolygon* polygon = GetPolygon();
    return polygon ? polygon->GetLineAt(index) : nullptr;
}

long CBViewController::GetNumberOfLines()
{
    CBPolygon* polygon = GetPolygon();
    return polygon ? polygon->GetNumberOfLines() : 0;
}

bool CBViewController::GeneratePolygon(EResultType type)
{
    CBPolygon* polygon = GetPolygon();
    return polygon ? polygon->GeneratePolygon(type) : false;
}

CBPolygonLine::SMaxMinValues CBViewController::GetMaxMinXYValues(long first, long last)
{
    if (CBPolygon* polygon = GetPolygon())
        return polygon->GetMaxMinXYValues(first, last);
    // Without a polygon, every extreme of the result is undefined.
    const double u = CJXUnit::UNDEFINED_VALUE;
    return { u, u, u, u, u, u, u, u };
}
