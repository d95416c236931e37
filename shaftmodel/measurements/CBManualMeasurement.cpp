/*
 * Holds a typed-in coupling result, one angle and one offset per direction, as four CBValue
 * fields. StoreValues, behind both public setters, hands the two entered numbers to the coupling
 * for conversion. It then reads back the coupling's angle and offset for that direction and stores
 * them, and GetAngle and GetOffset return those stored values. Every value forwards its own
 * signalModified to the measurement's, and ValidateResult checks what is assigned to them.
 */
#include "shaftmodel/measurements/CBManualMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QSignalBlocker>

namespace {

// Measurement mode applied in Init.
const CBBaseMeasurement::EMeasurementMode kManualMode = CBBaseMeasurement::EMeasurementMode(5);

bool ManualIsDirection(EDirection direction)
{
    // Only these two directions are used to index the two-element arrays.
    return direction == DIRECTION_X || direction == DIRECTION_Y;
}

} // namespace

CBManualMeasurement::CBManualMeasurement(CBObject* parent, const char* name)
    : CBBaseMeasurement(parent, name)
{
    Init();
}

CBManualMeasurement::CBManualMeasurement(const CBManualMeasurement* source, CBObject* parent, const char* name)
    : CBBaseMeasurement(source, parent, name)
{
    Init();
    if (!source)
        return;
    // Init has already set up and connected the values; they are then assigned from the source.
    for (int i = 0; i < 2; ++i) {
        m_aAngle[i] = source->m_aAngle[i];
        m_aOffset[i] = source->m_aOffset[i];
    }
}

CBManualMeasurement::~CBManualMeasurement()
{
    // Removes the forwarding connections made in Init.
    for (int i = 0; i < 2; ++i) {
        disconnect(&m_aAngle[i], nullptr, this, nullptr);
        disconnect(&m_aOffset[i], nullptr, this, nullptr);
    }
}

void CBManualMeasurement::Init()
{
    // The angle pair and the offset pair get the same set-up.
    for (CBValue* set : { m_aAngle, m_aOffset }) {
        for (int i = 0; i < 2; ++i) {
            set[i] = 0.0;
            set[i].SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
            set[i].SetValidateMethod(&CBManualMeasurement::ValidateResult, this);
            // UniqueConnection keeps a repeated Init from forwarding each change twice.
            connect(&set[i], &CBBaseValue::signalModified, this, &CBObject::signalModified,
                Qt::UniqueConnection);
        }
    }
    // Signals are blocked, so setting the mode emits no modification.
    const QSignalBlocker blocker(this);
    SetMeasurementMode(kManualMode);
}

CBManualMeasurement& CBManualMeasurement::operator=(const CBManualMeasurement& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < 2; ++i) {
        m_aAngle[i] = other.m_aAngle[i];
        m_aOffset[i] = other.m_aOffset[i];
    }
    // One signalModified follows once all fields and the base part are assigned.
    CBBaseMeasurement::operator=(other);
    emit signalModified();
    return *this;
}

bool CBManualMeasurement::SetValues(double first, double second, EDirection direction, CBBaseCoupling& coupling)
{
    return StoreValues(first, second, direction, coupling, false);
}

bool CBManualMeasurement::SetValuesInCurrentUnits(
    double first, double second, EDirection direction, CBBaseCoupling& coupling)
{
    return StoreValues(first, second, direction, coupling, true);
}

bool CBManualMeasurement::StoreValues(
    double first, double second, EDirection direction, CBBaseCoupling& coupling, bool currentUnits)
{
    if (!ManualIsDirection(direction))
        return false;
    // The coupling must pass its own check first; its propagated error becomes this measurement's
    // error.
    if (!coupling.Check()) {
        SetLastError(coupling.GetLastPropagatedError(true));
        return false;
    }
    // Either conversion stores the entered values in the coupling for this direction; a failure
    // propagates the coupling's error the same way.
    const bool converted = currentUnits ? coupling.SetValuesInCurrentUnits(first, second, direction)
                                        : coupling.SetValues(first, second, direction);
    if (!converted) {
        SetLastError(coupling.GetLastPropagatedError(true));
        return false;
    }
    double angle = CJXUnit::UNDEFINED_VALUE;
    double offset = CJXUnit::UNDEFINED_VALUE;
    // An undefined angle or offset read back from the coupling is stored as zero.
    coupling.GetAngle(angle, direction, 0);
    coupling.GetOffset(offset, direction, 0);
    m_aAngle[direction] = angle == CJXUnit::UNDEFINED_VALUE ? 0.0 : angle;
    m_aOffset[direction] = offset == CJXUnit::UNDEFINED_VALUE ? 0.0 : offset;
    emit signalModified();
    return true;
}

bool CBManualMeasurement::GetAngle(double& angle, EDirection direction)
{
    // An unknown direction yields the initial angle and false.
    angle = INITIAL_ANGLE;
    if (!ManualIsDirection(direction))
        return false;
    angle = m_aAngle[direction].GetValue();
    return true;
}

bool CBManualMeasurement::GetOffset(double& offset, EDirection direction)
{
    offset = INITIAL_OFFSET;
    if (!ManualIsDirection(direction))
        return false;
    offset = m_aOffset[direction].GetValue();
    return true;
}

void CBManualMeasurement::ClearMeasurementData()
{
    for (int i = 0; i < 2; ++i) {
        // Back to the complete zero state, with one modification signal.
        m_aAngle[i] = 0.0;
        m_aOffset[i] = 0.0;
    }
    emit signalModified();
}

bool CBManualMeasurement::ValidateResult(void* value, void*, QString& message)
{
    // A null value gets the no-value message.
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

bool CBManualMeasurement::Serialize(CBArchive& archive)
{
    // The tables follow the base data only when both the frame and the base part succeed, but End
    // is called either way. Angles come before offsets and must be read in that order.
    if (Begin(archive, CLASS_ID) && CBBaseMeasurement::Serialize(archive)) {
        if (archive.IsStoring()) {
            archive.WriteBValueTable(m_aAngle, 2);
            archive.WriteBValueTable(m_aOffset, 2);
        } else {
            archive.ReadBValueTable(m_aAngle, 2);
            archive.ReadBValueTable(m_aOffset, 2);
        }
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
