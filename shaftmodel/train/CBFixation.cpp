/*
 * Implements the shared part of every machine support plane: a reference distance and two thermal
 * growths held as validated values, a fixed flag, a weak link to the owning machine and a
 * simulated move per direction. Changes to the three values reach the fixation's signalModified
 * through connections made after setup and copying, so initialisation announces nothing. The
 * machine link is kept in step with the machine's destroyed signal. The value validators are
 * static and get the fixation as context, so reference distances can also be checked against the
 * machine. GetSimulatorValue places a middle fixation on the straight line between the machine's
 * end fixations.
 */
#include "shaftmodel/train/CBFixation.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBMachine.h"

namespace {

const long kFixationMessageUnknownType = 308003;
const long kFixationMessageNoDistance = 308004;

// One step of a simulated move in the metric and in the inch units.
const double kFixationMetricStep = 0.1;
const double kFixationInchStep = 1.0;

// Maps DIRECTION_Y to slot 1 of the two-slot arrays and every other direction to slot 0.
int FixationDirectionIndex(EDirection direction)
{
    return direction == DIRECTION_Y ? 1 : 0;
}

} // namespace

// Filled on the first call to GetAvailableFixationTypes and then shared by all callers.
QLinkedList<CBFixation::EFixationType> CBFixation::m_aFixationTypes;

// InitValues must run before ConnectValues, so the initial values set there do not emit the
// fixation's signalModified.
CBFixation::CBFixation(QObject* parent, const char* name)
    : CBObject(parent, name)
{
    InitValues();
    ConnectValues();
}

CBFixation::CBFixation(const CBFixation* source, QObject* parent, const char* name)
    : CBObject(parent, name)
{
    InitValues();
    // Copied before the values are connected: a copy announces nothing.
    if (source) {
        CopyValues(*source);
        SetMachine(source->m_pMachine);
    }
    ConnectValues();
}

CBFixation::~CBFixation()
{
    // The values' last signals must not reach a fixation that is half gone.
    disconnect(&m_XThermalGrowth, nullptr, this, nullptr);
    disconnect(&m_YThermalGrowth, nullptr, this, nullptr);
    disconnect(&m_ReferenceDistance, nullptr, this, nullptr);
    // Drops the destroyed connection so a machine that outlives this fixation no longer calls into
    // it.
    if (m_pMachine)
        disconnect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
}

// Both growths start at 0 in milli-unit mode. The reference distance keeps its default value and
// only gets a representation and a validator. Each validator receives this fixation as its
// context.
void CBFixation::InitValues()
{
    for (CBValue* growth : { &m_XThermalGrowth, &m_YThermalGrowth }) {
        growth->SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        growth->SetMiliUnitMode(true);
        growth->SetValueAndStringIfNeeded(0.0, QStringLiteral(""));
        growth->SetValidateMethod(&CBFixation::ValidateThermalGrowth, this);
    }
    m_ReferenceDistance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_ReferenceDistance.SetValidateMethod(&CBFixation::ValidateReferenceDistance, this);
}

void CBFixation::ConnectValues()
{
    connect(&m_XThermalGrowth, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    connect(&m_YThermalGrowth, &CBBaseValue::signalModified, this, &CBObject::signalModified);
    connect(&m_ReferenceDistance, &CBBaseValue::signalModified, this, &CBObject::signalModified);
}

// Copies values, the fixed flag and both simulated moves, but not the machine link. It emits
// nothing; callers decide whether to signal.
void CBFixation::CopyValues(const CBFixation& source)
{
    m_ReferenceDistance = source.m_ReferenceDistance;
    m_XThermalGrowth = source.m_XThermalGrowth;
    m_YThermalGrowth = source.m_YThermalGrowth;
    m_aSimulatorValue[0] = source.m_aSimulatorValue[0];
    m_aSimulatorValue[1] = source.m_aSimulatorValue[1];
    m_bFixed = source.m_bFixed;
}

// Unlike CopyCommonData, assignment also takes the other fixation's machine, through SetMachine,
// so a null machine there leaves this link unchanged.
CBFixation& CBFixation::operator=(const CBFixation& other)
{
    if (this == &other)
        return *this;
    CopyValues(other);
    SetMachine(other.m_pMachine);
    emit signalModified();
    return *this;
}

void CBFixation::CopyCommonData(const CBFixation* source)
{
    if (!source || source == this)
        return;
    CopyValues(*source);
    emit signalModified();
}

void CBFixation::SetReferenceDistance(double value, const QString& text)
{
    // An unchanged value and text return early, so no signal is sent.
    if (m_ReferenceDistance.IsEqual(value, text))
        return;
    m_ReferenceDistance.SetValueAndString(value, text);
    emit signalModified();
}

void CBFixation::SetXThermalGrowth(double value, const QString& text)
{
    if (m_XThermalGrowth.IsEqual(value, text))
        return;
    m_XThermalGrowth.SetValueAndString(value, text);
    emit signalModified();
}

void CBFixation::SetYThermalGrowth(double value, const QString& text)
{
    if (m_YThermalGrowth.IsEqual(value, text))
        return;
    m_YThermalGrowth.SetValueAndString(value, text);
    emit signalModified();
}

// signalModified is sent on every change. signalFixationFixed follows it only when the flag turns
// on, not when it turns off.
void CBFixation::SetFixed(bool fixed)
{
    if (fixed == m_bFixed)
        return;
    m_bFixed = fixed;
    emit signalModified();
    if (m_bFixed)
        emit signalFixationFixed();
}

void CBFixation::SetMachine(CBMachine* machine)
{
    // Null is ignored, so the link can only be cleared by slotMachineDestroyed. A new machine
    // moves the destroyed connection from the old one.
    if (!machine || machine == m_pMachine)
        return;
    if (m_pMachine)
        disconnect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
    m_pMachine = machine;
    connect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
}

void CBFixation::slotMachineDestroyed()
{
    // Clearing the pointer keeps GetVSupport and GetSimulatorValue from reaching a deleted
    // machine.
    if (!m_pMachine)
        return;
    disconnect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
    m_pMachine = nullptr;
}

bool CBFixation::GetVSupport() const
{
    // Without a machine the answer is false.
    return m_pMachine && m_pMachine->GetVSupport();
}

QString CBFixation::GetFixationTypeName() const
{
    return GetFixationTypeName(GetFixationType());
}

QString CBFixation::GetFixationTypeName(EFixationType type)
{
    // Foot, flange and bearing read the translator entry CLASS_ID plus the type.
    // FIXATION_TYPE_NONE and any other value get the unknown-type message.
    switch (type) {
    case FIXATION_TYPE_FOOT:
    case FIXATION_TYPE_FLANGE:
    case FIXATION_TYPE_BEARING:
        return g_Translator.GetString(CLASS_ID + int(type));
    default:
        return g_Translator.GetString(kFixationMessageUnknownType);
    }
}

QLinkedList<CBFixation::EFixationType>& CBFixation::GetAvailableFixationTypes()
{
    if (m_aFixationTypes.isEmpty())
        m_aFixationTypes << FIXATION_TYPE_FOOT << FIXATION_TYPE_FLANGE << FIXATION_TYPE_BEARING;
    return m_aFixationTypes;
}

void CBFixation::SetSimulatorValue(double value, EDirection direction)
{
    // An undefined value is stored as 0, so later sums and interpolation never work with the
    // undefined marker.
    m_aSimulatorValue[FixationDirectionIndex(direction)] = value == CJXUnit::UNDEFINED_VALUE ? 0.0 : value;
    emit signalModified();
}

double CBFixation::StoredSimulatorValue(EDirection direction) const
{
    const double value = m_aSimulatorValue[FixationDirectionIndex(direction)];
    return value == CJXUnit::UNDEFINED_VALUE ? 0.0 : value;
}

// With up to two fixations, or for an end fixation, the stored value is returned. Example: ends
// stored at 0.2 and 0.6, own distance 100 and last distance 400 give 0.2 + 0.4 × 100 / 400 = 0.3.
// The last fixation's distance serves as the full span from the first.
double CBFixation::GetSimulatorValue(EDirection direction) const
{
    const long count = m_pMachine ? m_pMachine->GetNumberOfFixations() : 0;
    if (count <= 2)
        return StoredSimulatorValue(direction);
    const CBFixation* first = m_pMachine->GetFixationAt(0);
    const CBFixation* last = m_pMachine->GetFixationAt(count - 1);
    if (!first || !last || first == this || last == this)
        return StoredSimulatorValue(direction);
    // A copy may name a machine whose list does not hold it.
    bool listed = false;
    // Only the inner positions are searched, because the ends were already ruled out above.
    for (long i = 1; i < count - 1 && !listed; ++i)
        listed = m_pMachine->GetFixationAt(i) == this;
    if (!listed)
        return StoredSimulatorValue(direction);
    // Without both distances the line cannot be placed; the own value stands.
    const double own = m_ReferenceDistance.GetValue();
    const double length = last->m_ReferenceDistance.GetValue();
    // A zero span is refused here because it would divide by zero below.
    if (own == CJXUnit::UNDEFINED_VALUE || length == CJXUnit::UNDEFINED_VALUE || length == 0.0)
        return StoredSimulatorValue(direction);
    const double start = first->StoredSimulatorValue(direction);
    const double end = last->StoredSimulatorValue(direction);
    return start + (end - start) * own / length;
}

void CBFixation::ClearSimulatorValue()
{
    m_aSimulatorValue[0] = 0.0;
    m_aSimulatorValue[1] = 0.0;
    emit signalModified();
}

void CBFixation::AddSimulatorValueChange(double change, EDirection direction)
{
    // An undefined change becomes one default step: 0.1 in metric, or when no settings exist, and
    // 1.0 otherwise.
    if (change == CJXUnit::UNDEFINED_VALUE) {
        CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
        const bool metric = !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
        change = metric ? kFixationMetricStep : kFixationInchStep;
    }
    double& stored = m_aSimulatorValue[FixationDirectionIndex(direction)];
    // A stored undefined marker is replaced by the change rather than added to.
    if (stored == CJXUnit::UNDEFINED_VALUE)
        stored = change;
    else
        stored += change;
    emit signalModified();
}

bool CBFixation::CheckBeforeResults(bool isFirstFixation)
{
    if (isFirstFixation)
        return true;
    // Every fixation but the first needs a defined reference distance. Otherwise a check error is
    // recorded and the result is false.
    if (m_ReferenceDistance.IsDefined())
        return true;
    SetError(KIND_CHECK, kFixationMessageNoDistance, "CheckBeforeResults", "");
    return false;
}

void CBFixation::Flip()
{
    // Only the X move is negated; the Y move is left as it is.
    if (m_aSimulatorValue[0] != CJXUnit::UNDEFINED_VALUE)
        m_aSimulatorValue[0] = -m_aSimulatorValue[0];
}

// The range check runs first. Without a context fixation or a machine, the range check alone
// decides; otherwise the machine gives the final answer.
bool CBFixation::ValidateReferenceDistance(void* value, void* context, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const double number = *static_cast<double*>(value);
    if (!CBValidator::IsInRange(number, CBValidator::RANGE_DIMENSION_POSITIVE, message, true, true))
        return false;
    CBFixation* fixation = static_cast<CBFixation*>(context);
    if (!fixation || !fixation->m_pMachine)
        return true;
    return fixation->m_pMachine->ValidateReferenceDistance(number, fixation, message);
}

bool CBFixation::ValidateThermalGrowth(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

bool CBFixation::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    // Store and load must keep the same field order, since the archive carries no field names.
    if (archive.IsStoring()) {
        archive << m_XThermalGrowth << m_YThermalGrowth << m_ReferenceDistance << m_bFixed
                << m_aSimulatorValue[0] << m_aSimulatorValue[1];
    } else {
        archive >> m_XThermalGrowth >> m_YThermalGrowth >> m_ReferenceDistance >> m_bFixed
            >> m_aSimulatorValue[0] >> m_aSimulatorValue[1];
        // Loaded undefined moves become 0, the same rule SetSimulatorValue applies.
        for (double& simulated : m_aSimulatorValue) {
            if (simulated == CJXUnit::UNDEFINED_VALUE)
                simulated = 0.0;
        }
    }
    End(archive, CLASS_ID);
    // The result reflects the archive's error state after the record is closed.
    return archive.GetLastError(false) == 0;
}
