/*
 * Holds two Brixel measurements of one coupling and derives their result values and the change
 * between them. Setters that describe the setup (coupling, distances, spacer length) are applied
 * to both measurements so the two stay alike, and each emits signalModified for the check as a
 * whole. Results go through a scratch coupling that turns a measurement's angle and offset into
 * the coupling's two display texts, which are then parsed back into numbers.
 */
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"

#include <cmath>
#include <new>

CBPipeStrainMeasurement::CBPipeStrainMeasurement(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_FirstMeasurement()
    , m_SecondMeasurement()
{
}

CBPipeStrainMeasurement::CBPipeStrainMeasurement(
    const CBPipeStrainMeasurement* other, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_FirstMeasurement()
    , m_SecondMeasurement()
{
    // A null source leaves both measurements default-constructed.
    if (other) {
        m_FirstMeasurement = other->m_FirstMeasurement;
        m_SecondMeasurement = other->m_SecondMeasurement;
    }
}

CBPipeStrainMeasurement& CBPipeStrainMeasurement::operator=(const CBPipeStrainMeasurement& other)
{
    if (&other != this) {
        m_FirstMeasurement = other.m_FirstMeasurement;
        m_SecondMeasurement = other.m_SecondMeasurement;
    }
    // Emits even on self-assignment.
    emit signalModified();
    return *this;
}

void CBPipeStrainMeasurement::SetFirstMeasurement(CBBrixelMeasurement& measurement)
{
    m_FirstMeasurement = measurement;
    emit signalModified();
}

void CBPipeStrainMeasurement::SetSecondMeasurement(CBBrixelMeasurement& measurement)
{
    m_SecondMeasurement = measurement;
    emit signalModified();
}

void CBPipeStrainMeasurement::SetMeasurements(CBBrixelMeasurement& first, CBBrixelMeasurement& second)
{
    m_FirstMeasurement = first;
    m_SecondMeasurement = second;
    emit signalModified();
}

CBBaseMeasurement::EMeasurementMode CBPipeStrainMeasurement::GetFirstMeasurementMode() const
{
    return m_FirstMeasurement.GetMeasurementMode();
}

CBBaseMeasurement::EMeasurementMode CBPipeStrainMeasurement::GetSecondMeasurementMode() const
{
    return m_SecondMeasurement.GetMeasurementMode();
}

void CBPipeStrainMeasurement::SetCoupling(const CBCoupling* coupling)
{
    // Only the first measurement is compared. When it already has this coupling, the second is
    // left as it is, even if it differs.
    if (m_FirstMeasurement.GetCoupling() == coupling)
        return;
    m_FirstMeasurement.SetCoupling(coupling);
    m_SecondMeasurement.SetCoupling(coupling);
    emit signalModified();
}

void CBPipeStrainMeasurement::SetDistanceFromSensorToCoupling(double value, const QString& text)
{
    if (m_FirstMeasurement.GetDistanceFromSensorToCoupling().IsEqual(value, text))
        return;
    m_FirstMeasurement.SetDistanceFromSensorToCoupling(value, text);
    m_SecondMeasurement.SetDistanceFromSensorToCoupling(value, text);
    emit signalModified();
}

void CBPipeStrainMeasurement::SetDistanceFromSensorToLaser(double value, const QString& text)
{
    if (m_FirstMeasurement.GetDistanceFromSensorToLaser().IsEqual(value, text))
        return;
    m_FirstMeasurement.SetDistanceFromSensorToLaser(value, text);
    m_SecondMeasurement.SetDistanceFromSensorToLaser(value, text);
    emit signalModified();
}

void CBPipeStrainMeasurement::SetSpacerLength(double length)
{
    if (m_FirstMeasurement.GetSpacerLength() == length)
        return;
    m_FirstMeasurement.SetSpacerLength(length);
    m_SecondMeasurement.SetSpacerLength(length);
    emit signalModified();
}

void CBPipeStrainMeasurement::ClearMeasurementsData()
{
    m_FirstMeasurement.ClearMeasurementData();
    m_SecondMeasurement.ClearMeasurementData();
    emit signalModified();
}

bool CBPipeStrainMeasurement::GetMeasurementResults(
    CBBrixelMeasurement& measurement, double& first, double& second, EDirection direction)
{
    first = CJXUnit::UNDEFINED_VALUE;
    second = CJXUnit::UNDEFINED_VALUE;
    const CBCoupling* coupling = measurement.GetCoupling();
    // Both outputs stay undefined when no point is counted with true or there is no coupling.
    if (measurement.GetNumberOfMeasuredPoints(true) <= 0 || !coupling)
        return false;
    // A scratch coupling with the real one's type, format and dimensions, so
    // that the values come out as the coupling shows them.
    CBBaseCoupling scratch;
    // Only the CBBaseCoupling part of the real coupling is assigned into the scratch object, so
    // SetAngleAndOffset works on the scratch object and never on the real coupling.
    scratch = static_cast<const CBBaseCoupling&>(*coupling);
    scratch.SetAngleAndOffset(measurement);
    QString firstText;
    QString secondText;
    if (!scratch.GetResultInCurrentUnits(direction, firstText, secondText, RESULT_MEASURED))
        return false;
    first = firstText.toDouble();
    second = secondText.toDouble();
    return true;
}

bool CBPipeStrainMeasurement::GetFirstMeasurementResults(double& first, double& second, EDirection direction)
{
    return GetMeasurementResults(m_FirstMeasurement, first, second, direction);
}

bool CBPipeStrainMeasurement::GetSecondMeasurementResults(double& first, double& second, EDirection direction)
{
    return GetMeasurementResults(m_SecondMeasurement, first, second, direction);
}

bool CBPipeStrainMeasurement::GetPipeStrainResults(double& first, double& second, EDirection direction)
{
    first = CJXUnit::UNDEFINED_VALUE;
    second = CJXUnit::UNDEFINED_VALUE;
    // Each measurement needs at least one point counted with true; otherwise both outputs stay
    // undefined.
    if (m_FirstMeasurement.GetNumberOfMeasuredPoints(true) <= 0
        || m_SecondMeasurement.GetNumberOfMeasuredPoints(true) <= 0)
        return false;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    if (!GetFirstMeasurementResults(a1, a2, direction) || !GetSecondMeasurementResults(b1, b2, direction))
        return false;
    // A parsed value equal to the undefined marker also counts as failure.
    for (double value : { a1, a2, b1, b2 })
        if (value == CJXUnit::UNDEFINED_VALUE)
            return false;
    // The direction of change is dropped: 0.12 then 0.05 gives 0.07, and so does 0.05 then 0.12.
    first = std::fabs(b1 - a1);
    second = std::fabs(b2 - a2);
    return true;
}

bool CBPipeStrainMeasurement::Serialize(CBArchive& archive)
{
    // When Begin refuses the record, End is not called and false is returned.
    if (!Begin(archive, CLASS_ID))
        return false;
    // The first measurement's record precedes the second's, and loading reads them in the same
    // order.
    m_FirstMeasurement.Serialize(archive);
    m_SecondMeasurement.Serialize(archive);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

CBPipeStrainMeasurement* CBPipeStrainMeasurementList::Add(int)
{
    // The class id is ignored. When Append fails, the new item is deleted and null is returned.
    auto* item = new (std::nothrow) CBPipeStrainMeasurement();
    if (!item)
        return nullptr;
    if (!Append(item)) {
        delete item;
        return nullptr;
    }
    return item;
}
