/*
 * Models one machine of a shaft train: its type and default name, fixation placement, option bits,
 * an angle, V-support angles, reference distances and soft-foot tolerance with validators, an
 * ordered list of fixations (feet, flanges or bearings), soft-foot measurements and one vibration
 * measurement list per point. The setters compare the new input with the stored one and, only on a
 * change, emit signalModified and often signalChangeHappen with a change code. AddFixation
 * enforces the rules: a flange stands alone, types are not mixed, and both a business-setting
 * limit and a hard limit hold. Loading from an archive reuses AddFixation, so a stored document
 * must meet the same rules. Serialize writes and reads the fields in one fixed order, and each
 * stored count of fixations or measurements is checked against the unread bytes before anything is
 * allocated. State and error calls pass down to the fixations and soft-foot measurements.
 */
#include "shaftmodel/train/CBMachine.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBBearing.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBTrain.h"

#include <QSignalBlocker>

#include <new>

namespace {

// Message IDs handed to g_Translator and SetError; each error path below uses its own ID, so the
// text shown names the rule that failed.
const long kMachineUnknownType = 312014;
const long kMachineUnknownPlacement = 312018;
const long kMachineFlangeNotAlone = 312019;
const long kMachineMixedFixations = 312020;
const long kMachineFixationLimit = 312021;
const long kMachineFixationBound = 312022;
const long kMachineBadFixationIndex = 312023;
const long kMachineBadFixationType = 312024;
const long kMachineFixationNotCreated = 312025;
const long kMachineFixationNotInserted = 312026;
const long kMachineNoFixationToDelete = 312027;
const long kMachineDistanceNotAfterPrevious = 312030;
const long kMachineDistanceNotBeforeNext = 312031;
const long kMachineNoLeftDistance = 312032;
const long kMachineNoRightDistance = 312033;
const long kMachineNoVSupportAngle = 312034;
const long kMachineMissingFixation = 312035;
const long kMachineSoftFootLimit = 312036;
const long kMachineSoftFootBound = 312037;

// Keys read through CBBusinessSettings::GetSettingLong: the first holds the configured fixation
// limit and the second holds the soft-foot limit.
const long kMachineSettingFixations = 7;
const long kMachineSettingSoftFeet = 9;

// Codes sent as the second argument of signalChangeHappen; the first argument is a fixation index,
// 0, or -1 when several fixations are affected.
const long kMachineChangeAssigned = 4;
const long kMachineChangeFixationAdded = 5;
const long kMachineChangeFixationsRemoved = 6;
const long kMachineChangeVSupportOn = 7;
const long kMachineChangeVSupportOff = 8;
const long kMachineChangeType = 9;
const long kMachineChangePlacement = 10;

// Front and back V-support angles start here. The validator accepts values from 0 to 90.
const double kMachineDefaultVSupportAngle = 45.0;

// Records from version 2 on hold a list of integers that nothing uses.
const int kMachineVersionWithIgnoredList = 2;

// The least a stored fixation or soft-foot measurement takes: its type and
// the head of its record.
const qint64 kMachineTypeSize = 4;
const qint64 kMachineRecordHeadSize = 12;

// Message of each machine type, by type.
const long kMachineTypeMessages[]
    = { 312000, 312009, 312010, 312008, 312003, 312002, 312001, 312004, 312011, 312005, 312006, 312007,
          312012, 312013, 312039, 312040, 312041, 312042, 312043, 312044, 312045, 312046, 312047 };

} // namespace

// Lazily filled, process-wide lists returned by reference from GetAvailableMachineTypes and
// GetAvailableFixationPlacements. Every caller shares them.
QLinkedList<CBMachine::EMachineType> CBMachine::m_aMachineTypes;
QLinkedList<CBMachine::EFixationPlacement> CBMachine::m_aPlacements;

// Init runs in every constructor, so values, validators, connections and the default name are
// always set up before anything else touches the machine.
CBMachine::CBMachine(CBObject* parent, const char* name)
    : CBTrainElement(parent, name)
{
    Init();
}

CBMachine::CBMachine(CBTrain* train, CBObject* parent, const char* name)
    : CBTrainElement(train, parent, name)
{
    Init();
}

// Copies under a signal blocker, so building the copy emits nothing. A null source leaves the
// defaults from Init.
CBMachine::CBMachine(const CBMachine* other, CBObject* parent, const char* name)
    : CBTrainElement(other, parent, name)
{
    Init();
    if (!other)
        return;
    const QSignalBlocker blocker(this);
    CopyListOfFixations(*other);
    CopyListOfSoftFootMeasurements(*other);
    // The default name that Init gave is replaced by the source's name once the lists are in
    // place.
    AssignName(other->GetName());
    CopyMachineData(*other);
    CopyListOfVibroMeasurements(*other);
}

// The fixation and measurement lists are set to auto-delete in Init, so clearing them frees their
// items. The value connections are cut last.
CBMachine::~CBMachine()
{
    RemoveAllFixations();
    m_SoftFootMeasurements.clear();
    for (auto& list : m_aVibroMeasurements)
        list.clear();
    DisconnectValues();
}

// Sets a fresh machine to its defaults. It is called from each constructor only, before any
// fixation or measurement exists.
void CBMachine::Init()
{
    m_eMachineType = MACHINE_TYPE_DEFAULT;
    m_eFixationPlacement = FIXATION_PLACEMENT_2;
    m_lOptions = 0;
    m_lCurrentSoftFoot = 0;
    m_bStatic = false;
    // With auto-delete on, clear and remove free their items. take only hands an item back, which
    // is why the fixation code deletes what it takes.
    m_Fixations.setAutoDelete(true);
    m_SoftFootMeasurements.setAutoDelete(true);
    for (auto& list : m_aVibroMeasurements)
        list.setAutoDelete(true);

    m_Angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    m_Angle.SetValueAndStringIfNeeded(0.0, QStringLiteral(""));
    m_Angle.SetValidateMethod(&CBTrain::ValidateAngle, this);
    for (CBValue* angle : { &m_VSupportAngleFront, &m_VSupportAngleBack }) {
        angle->SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
        angle->SetValueAndStringIfNeeded(kMachineDefaultVSupportAngle, QStringLiteral(""));
        angle->SetValidateMethod(&CBMachine::ValidateVSupportAngle, this);
    }
    for (CBValue* distance : { &m_DistanceToLeftReference, &m_DistanceToRightReference }) {
        distance->SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        // Distances start undefined; CheckBeforeResults demands them depending on the machine's
        // position in the train.
        distance->SetValueAndStringIfNeeded(CJXUnit::UNDEFINED_VALUE, QStringLiteral(""));
        distance->SetValidateMethod(&CBMachine::ValidateDistanceToCoupling, this);
    }
    m_SFTolerance.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    m_SFTolerance.SetValueAndStringIfNeeded(CJXUnit::UNDEFINED_VALUE, QStringLiteral(""));
    m_SFTolerance.SetValidateMethod(&CBMachine::ValidateSFTolerance, this);

    for (bool& disabled : m_aVibroDisabled)
        disabled = false;
    m_dCustomMachineTolerance = 0.0;
    m_bLastFeetAfterCardanZeroed = false;
    // The name depends on m_eMachineType, so it must come after the type default above.
    SetDefaultName();
    ConnectValues();
    ClearState(false);
}

// Numbers the name one past the machines of this type that the train already counts. For example,
// with two machines of the type already present, the number is 3. Without a train the number is 1.
void CBMachine::SetDefaultName()
{
    const CBTrain* train = GetTrain();
    const long number = train ? train->GetNumberOfTypedMachines(m_eMachineType) + 1 : 1;
    SetName(QString("%1 %2").arg(GetMachineTypeName(m_eMachineType)).arg(number), false);
}

// UniqueConnection keeps a repeated call from doubling the forwarded signals.
void CBMachine::ConnectValues()
{
    // The soft-foot tolerance reaches the machine through its setter only.
    for (CBValue* value : { &m_Angle, &m_VSupportAngleFront, &m_VSupportAngleBack, &m_DistanceToLeftReference,
             &m_DistanceToRightReference })
        connect(value, &CBBaseValue::signalModified, this, &CBObject::signalModified, Qt::UniqueConnection);
}

void CBMachine::DisconnectValues()
{
    // The values' last signals must not reach a machine that is half gone.
    for (CBValue* value : { &m_Angle, &m_VSupportAngleFront, &m_VSupportAngleBack, &m_DistanceToLeftReference,
             &m_DistanceToRightReference, &m_SFTolerance })
        disconnect(value, nullptr, this, nullptr);
}

// Copies only the plain fields and values. The fixation, soft-foot and vibration lists are copied
// by their own methods, which both the copy constructor and operator= call alongside this.
void CBMachine::CopyMachineData(const CBMachine& other)
{
    m_lOptions = other.m_lOptions;
    m_lCurrentSoftFoot = other.m_lCurrentSoftFoot;
    m_VSupportAngleFront = other.m_VSupportAngleFront;
    m_VSupportAngleBack = other.m_VSupportAngleBack;
    m_Angle = other.m_Angle;
    m_DistanceToLeftReference = other.m_DistanceToLeftReference;
    m_DistanceToRightReference = other.m_DistanceToRightReference;
    m_eFixationPlacement = other.m_eFixationPlacement;
    m_eMachineType = other.m_eMachineType;
    m_bStatic = other.m_bStatic;
    m_SFTolerance = other.m_SFTolerance;
    m_bLastFeetAfterCardanZeroed = other.m_bLastFeetAfterCardanZeroed;
    for (int i = 0; i < NUMBER_OF_VIBRO_POINTS; ++i)
        m_aVibroDisabled[i] = other.m_aVibroDisabled[i];
    m_dCustomMachineTolerance = other.m_dCustomMachineTolerance;
}

// Unlike the copy constructor, this runs with signals live. It ends with one signalModified and
// the assigned change code, so views rebuild from the new contents.
CBMachine& CBMachine::operator=(const CBMachine& other)
{
    if (this == &other)
        return *this;
    CopyListOfFixations(other);
    CopyListOfSoftFootMeasurements(other);
    // The base assignment sits between the list copies and the plain data, the same order the copy
    // constructor keeps.
    CBTrainElement::operator=(other);
    CopyMachineData(other);
    CopyListOfVibroMeasurements(other);
    emit signalModified();
    emit signalChangeHappen(0, kMachineChangeAssigned);
    return *this;
}

// ---------------------------------------------------------------------------
// Type, name and placement

QString CBMachine::GetMachineTypeName(EMachineType type)
{
    // The table length bounds the type. For example, any type below 0 or at or past the table's
    // end gets the unknown-type text instead of reading outside the table.
    const int count = int(sizeof(kMachineTypeMessages) / sizeof(kMachineTypeMessages[0]));
    if (int(type) < 0 || int(type) >= count)
        return g_Translator.GetString(kMachineUnknownType);
    return g_Translator.GetString(int(kMachineTypeMessages[type]));
}

QLinkedList<CBMachine::EMachineType>& CBMachine::GetAvailableMachineTypes()
{
    // Type 13 is never offered.
    if (m_aMachineTypes.isEmpty()) {
        // The list is built on the first call only and kept in the static member.
        for (int type : { 0, 1, 2, 21, 22, 3, 4, 5, 6, 7, 14, 8, 15, 16, 17, 9, 10, 11, 12, 18, 19, 20 })
            m_aMachineTypes << EMachineType(type);
    }
    return m_aMachineTypes;
}

QLinkedList<CBMachine::EFixationPlacement>& CBMachine::GetAvailableFixationPlacements()
{
    // Like the type list, this is filled once and shared.
    if (m_aPlacements.isEmpty())
        m_aPlacements << FIXATION_PLACEMENT_0 << FIXATION_PLACEMENT_1 << FIXATION_PLACEMENT_2;
    return m_aPlacements;
}

QString CBMachine::GetFixationPlacementName(EFixationPlacement placement)
{
    switch (placement) {
    case FIXATION_PLACEMENT_0:
    case FIXATION_PLACEMENT_1:
    case FIXATION_PLACEMENT_2:
        // 312015 to 312017.
        return g_Translator.GetString(int(kMachineUnknownPlacement - 3 + placement));
    default:
        return g_Translator.GetString(kMachineUnknownPlacement);
    }
}

// Renames only a machine whose name the user has not set, and only when the type really changes.
void CBMachine::SetMachineType(EMachineType type)
{
    if (type == m_eMachineType)
        return;
    m_eMachineType = type;
    if (!IsNamedByUser()) {
        const CBTrain* train = GetTrain();
        // This machine already counts with its new type.
        const long number = train ? train->GetNumberOfTypedMachines(type) : 1;
        SetName(QString("%1 %2").arg(GetMachineTypeName(type)).arg(number), false);
    }
    emit signalModified();
    emit signalChangeHappen(0, kMachineChangeType);
}

// The stored placement counts only while the machine has exactly one fixation. With none, or with
// two or more, this reports FIXATION_PLACEMENT_NONE.
CBMachine::EFixationPlacement CBMachine::GetFixationPlacement() const
{
    return GetNumberOfFixations() == 1 ? m_eFixationPlacement : FIXATION_PLACEMENT_NONE;
}

// A flange as first fixation cannot take NONE or placement 2. Either request stores placement 1,
// and the change is still signalled. For example, asking for placement 2 on a flange machine whose
// placement is 0 leaves it at 1.
void CBMachine::SetFixationPlacement(EFixationPlacement placement)
{
    if (placement == m_eFixationPlacement)
        return;
    const CBFixation* first = GetFixationAt(0);
    if (first && first->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE
        && (placement == FIXATION_PLACEMENT_NONE || placement == FIXATION_PLACEMENT_2))
        m_eFixationPlacement = FIXATION_PLACEMENT_1;
    else
        m_eFixationPlacement = placement;
    emit signalChangeHappen(0, kMachineChangePlacement);
    emit signalModified();
}

// ---------------------------------------------------------------------------
// Options and values

void CBMachine::SetStatic(bool isStatic)
{
    // Becoming static turns every fixation's fixed flag off. Leaving static touches no fixation.
    if (isStatic == m_bStatic)
        return;
    m_bStatic = isStatic;
    // A static machine and fixed fixations exclude each other.
    if (m_bStatic)
        SetFixationsFixed(false);
    emit signalStaticMachineChanged(m_bStatic, GetElementID());
    emit signalModified();
}

// Returns true when the machine is, or becomes, non-static with fixations. A static machine with
// no fixations gets two feet at index 0. The result is false if either foot cannot be added.
bool CBMachine::MakeMachineNonStatic()
{
    if (!m_bStatic)
        return true;
    SetStatic(false);
    if (GetNumberOfFixations() > 0)
        return true;
    return AddFixation(0, CBFixation::FIXATION_TYPE_FOOT) && AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
}

// The option bit counts only while at least one foot exists. A machine of flanges or bearings
// reports false even with the bit set.
bool CBMachine::GetVSupport() const
{
    return (m_lOptions & OPTION_V_SUPPORT) != 0
        && GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FOOT) > 0;
}

// Compares with GetVSupport, not with the bit. Without feet, setting true still stores the bit and
// signals. Setting false in that case returns early and leaves the bit as stored.
void CBMachine::SetVSupport(bool vSupport)
{
    if (vSupport == GetVSupport())
        return;
    if (vSupport)
        m_lOptions |= OPTION_V_SUPPORT;
    else
        m_lOptions &= ~OPTION_V_SUPPORT;
    emit signalChangeHappen(0, vSupport ? kMachineChangeVSupportOn : kMachineChangeVSupportOff);
    emit signalModified();
}

// Reported only with the bit set, at least one fixation, and no flange among the fixations.
bool CBMachine::GetThermalGrowth() const
{
    return (m_lOptions & OPTION_THERMAL_GROWTH) != 0 && GetNumberOfFixations() > 0
        && GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FLANGE) == 0;
}

// Like SetVSupport, this compares with the effective value rather than the raw bit.
void CBMachine::SetThermalGrowth(bool thermalGrowth)
{
    if (thermalGrowth == GetThermalGrowth())
        return;
    if (thermalGrowth)
        m_lOptions |= OPTION_THERMAL_GROWTH;
    else
        m_lOptions &= ~OPTION_THERMAL_GROWTH;
    emit signalModified();
}

namespace {

// Stores an entered value unless it holds that number and text already.
bool MachineSetValue(CBValue& target, double value, const QString& text)
{
    // Checks both the number and the text, so retyping the same number in another form is still
    // stored and signalled.
    if (target.IsEqual(value, text))
        return false;
    target.SetValueAndString(value, text);
    return true;
}

} // namespace

void CBMachine::SetVSupportAngleFront(double value, const QString& text)
{
    if (MachineSetValue(m_VSupportAngleFront, value, text))
        emit signalModified();
}

void CBMachine::SetVSupportAngleBack(double value, const QString& text)
{
    if (MachineSetValue(m_VSupportAngleBack, value, text))
        emit signalModified();
}

void CBMachine::SetDistanceToLeftReference(double value, const QString& text)
{
    if (MachineSetValue(m_DistanceToLeftReference, value, text))
        emit signalModified();
}

void CBMachine::SetDistanceToRightReference(double value, const QString& text)
{
    if (MachineSetValue(m_DistanceToRightReference, value, text))
        emit signalModified();
}

void CBMachine::SetSFTolerance(double value, const QString& text)
{
    if (MachineSetValue(m_SFTolerance, value, text))
        emit signalModified();
}

void CBMachine::SetAngle(double value, const QString& text)
{
    if (MachineSetValue(m_Angle, value, text))
        emit signalModified();
}

// An exact comparison of doubles decides whether anything is signalled.
void CBMachine::SetCustomMachineTolerance(double tolerance)
{
    if (tolerance == m_dCustomMachineTolerance)
        return;
    m_dCustomMachineTolerance = tolerance;
    emit signalModified();
}

void CBMachine::ZeroTheLastFeetAfterCardan(bool zeroed)
{
    if (zeroed == m_bLastFeetAfterCardanZeroed)
        return;
    m_bLastFeetAfterCardanZeroed = zeroed;
    emit signalModified();
}

// value points to the double being validated, and the second argument is unused. A null value
// fails with the no-value message.
bool CBMachine::ValidateVSupportAngle(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(*static_cast<double*>(value), CBValidator::ANGLE_0, CBValidator::ANGLE_90,
        message, false, false, CBBaseValue::REPRESENTATION_ANGLE);
}

bool CBMachine::ValidateDistanceToCoupling(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE, message, true, true);
}

bool CBMachine::ValidateSFTolerance(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, true, true);
}

// First checks the value is not negative. Then, for a fixation of this machine, the value must lie
// strictly between the nearest defined distance before it and the nearest defined one after it.
// Undefined neighbours are skipped. For example, with distances undefined, 100, undefined, 300 and
// the fixation at index 2, a value of 250 passes, while 300 fails as not before next and 100 fails
// as not after previous.
bool CBMachine::ValidateReferenceDistance(double value, CBFixation* fixation, QString& message) const
{
    if (!CBValidator::IsInRange(value, CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, true, true))
        return false;
    if (!fixation)
        return true;
    const long count = GetNumberOfFixations();
    long index = -1;
    for (long i = 0; i < count && index < 0; ++i) {
        if (GetFixationAt(i) == fixation)
            index = i;
    }
    // A fixation that is not in this machine's list is only range checked.
    if (index < 0)
        return true;
    double previous = CJXUnit::UNDEFINED_VALUE;
    // This loop runs over all earlier fixations, so previous ends as the closest defined distance
    // before index.
    for (long i = 0; i < index; ++i) {
        const CBValue& distance = GetFixationAt(i)->GetReferenceDistance();
        if (distance.IsDefined())
            previous = distance.GetUnitValue();
    }
    double next = CJXUnit::UNDEFINED_VALUE;
    // This loop stops at the first defined distance after index.
    for (long i = index + 1; i < count && next == CJXUnit::UNDEFINED_VALUE; ++i) {
        const CBValue& distance = GetFixationAt(i)->GetReferenceDistance();
        if (distance.IsDefined())
            next = distance.GetUnitValue();
    }
    if (next != CJXUnit::UNDEFINED_VALUE && next <= value) {
        message = g_Translator.GetString(kMachineDistanceNotBeforeNext);
        return false;
    }
    if (previous != CJXUnit::UNDEFINED_VALUE && previous >= value) {
        message = g_Translator.GetString(kMachineDistanceNotAfterPrevious);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Checks, errors and state

void CBMachine::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    SetError(kind, messageID, method, text);
}

// Returns false on the first rule broken and leaves the reason in this machine's error. elementID
// is written only when the machine belongs to a train, so a caller can find which element failed.
bool CBMachine::CheckBeforeResults(long& elementID)
{
    const char* method = "CheckBeforeResults";
    if (GetVSupport() && (!m_VSupportAngleFront.IsDefined() || !m_VSupportAngleBack.IsDefined())) {
        SetError(KIND_NO_MEMORY, kMachineNoVSupportAngle, method, "");
        return false;
    }
    const CBTrain* train = GetTrain();
    // Outside a train, only the V-support angles are checked.
    if (!train)
        return true;
    elementID = GetElementID();
    const long position = train->GetPosition(this);
    const long count = GetNumberOfFixations();
    const bool last = position == train->GetNumberOfElements() - 1;
    // Any machine after the first needs a left distance, except the last machine when it has no
    // fixations. For example, in a three-element train, position 2 with no fixations passes
    // without one.
    if (position > 0 && !m_DistanceToLeftReference.IsDefined() && !(last && count == 0)) {
        SetError(KIND_CHECK, kMachineNoLeftDistance, method, "");
        return false;
    }
    // Every machine that is not last and has fixations needs a right distance.
    if (!last && !m_DistanceToRightReference.IsDefined() && count > 0) {
        SetError(KIND_CHECK, kMachineNoRightDistance, method, "");
        return false;
    }
    for (long i = 0; i < count; ++i) {
        CBFixation* fixation = GetFixationAt(i);
        if (!fixation) {
            SetError(KIND_NO_MEMORY, kMachineMissingFixation, method, "");
            return false;
        }
        // i == 0 marks the first fixation for its own check. A fixation's failure is copied up as
        // this machine's last error.
        if (!fixation->CheckBeforeResults(i == 0)) {
            SetLastError(fixation->GetLastError(true));
            return false;
        }
    }
    return true;
}

void CBMachine::RemoveAllMeasurements()
{
    RemoveAllSoftFootMeasurements();
    RemoveAllVibroMeasurements();
}

// The recursive form reaches fixations and soft-foot measurements. Vibration measurements are left
// out here, as in ClearState, ClearError and GetRecursiveError.
void CBMachine::SetState(int bits, bool recursive)
{
    CBTrainElement::SetState(bits, recursive);
    if (!recursive)
        return;
    for (uint i = 0; i < m_Fixations.count(); ++i)
        m_Fixations[i]->SetState(bits, true);
    for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i)
        m_SoftFootMeasurements[i]->SetState(bits, true);
}

void CBMachine::ClearState(bool recursive)
{
    CBTrainElement::ClearState(recursive);
    if (!recursive)
        return;
    for (uint i = 0; i < m_Fixations.count(); ++i)
        m_Fixations[i]->ClearState(true);
    for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i)
        m_SoftFootMeasurements[i]->ClearState(true);
}

void CBMachine::ClearError(bool recursive)
{
    CBTrainElement::ClearError(recursive);
    if (!recursive)
        return;
    for (uint i = 0; i < m_Fixations.count(); ++i)
        m_Fixations[i]->ClearError(true);
    for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i)
        m_SoftFootMeasurements[i]->ClearError(true);
}

// Looks at this machine first, then the fixations, then the soft-foot measurements, and returns
// the first nonzero error. With clear set, only the errors read up to that point are cleared;
// later ones stay.
long CBMachine::GetRecursiveError(bool clear)
{
    if (const long own = GetLastError(clear))
        return own;
    for (uint i = 0; i < m_Fixations.count(); ++i) {
        if (const long error = m_Fixations[i]->GetRecursiveError(clear))
            return error;
    }
    for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i) {
        if (const long error = m_SoftFootMeasurements[i]->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Fixation list

CBFixation* CBMachine::AddFixation(long index, CBFixation::EFixationType type)
{
    return AddFixation(index, type, true);
}

// The nothrow allocation yields null on failure, which AddFixation reports as not created. An
// unknown type also yields null.
CBFixation* CBMachine::CreateFixation(CBFixation::EFixationType type)
{
    switch (type) {
    case CBFixation::FIXATION_TYPE_FOOT:
        return new (std::nothrow) CBFoot(this);
    case CBFixation::FIXATION_TYPE_FLANGE:
        return new (std::nothrow) CBFlange(this);
    case CBFixation::FIXATION_TYPE_BEARING:
        return new (std::nothrow) CBBearing(this);
    default:
        return nullptr;
    }
}

// Checks run in this order: flange alone, no mixed types, the business-setting limit, the hard
// bound, then the index and the type. Each failure sets a specific error and returns null. On
// success the new fixation is owned by the list, connected, and announced with its index.
CBFixation* CBMachine::AddFixation(long index, CBFixation::EFixationType type, bool checkRules)
{
    const char* method = "AddFixation";
    const long count = GetNumberOfFixations();
    if (checkRules) {
        const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kMachineSettingFixations);
        // A flange is refused beside any other fixation. A foot or bearing is refused after a
        // flange by the mixed-type check below.
        if (type == CBFixation::FIXATION_TYPE_FLANGE && count > 0) {
            SetError(KIND_LIMIT, kMachineFlangeNotAlone, method, "");
            return nullptr;
        }
        // All existing fixations must already be of the requested type. On an empty machine both
        // counts are 0, so any type passes.
        if (GetNumberOfTypedFixations(type) != count) {
            SetError(KIND_LIMIT, kMachineMixedFixations, method, "");
            return nullptr;
        }
        // The count before adding: the limit itself is still accepted.
        if (count > limit) {
            SetError(KIND_LIMIT, kMachineFixationLimit, method,
                g_Translator.GetString(kMachineFixationLimit).arg(limit));
            return nullptr;
        }
        // Refuses once count reaches MAXIMUM_NUMBER_OF_FIXATIONS, whatever the setting allows.
        if (count > MAXIMUM_NUMBER_OF_FIXATIONS - 1) {
            SetError(KIND_NOT_ALLOWED, kMachineFixationBound, method, "");
            return nullptr;
        }
    }
    // index may equal count, which appends.
    if (index < 0 || index > count) {
        SetError(KIND_BAD_ARGUMENT, kMachineBadFixationIndex, method,
            g_Translator.GetString(kMachineBadFixationIndex).arg(index));
        return nullptr;
    }
    if (type != CBFixation::FIXATION_TYPE_FOOT && type != CBFixation::FIXATION_TYPE_FLANGE
        && type != CBFixation::FIXATION_TYPE_BEARING) {
        SetError(KIND_BAD_ARGUMENT, kMachineBadFixationType, method, "");
        return nullptr;
    }
    CBFixation* fixation = CreateFixation(type);
    if (!fixation) {
        SetError(KIND_NO_MEMORY, kMachineFixationNotCreated, method, "");
        return nullptr;
    }
    // Set before insertion, while the list is still empty, so SetFixationPlacement stores
    // placement 1 through its plain branch.
    if (type == CBFixation::FIXATION_TYPE_FLANGE)
        SetFixationPlacement(FIXATION_PLACEMENT_1);
    fixation->SetMachine(this);
    if (!m_Fixations.insert(uint(index), fixation)) {
        // A fixation that never got into the list is freed here, since nothing else owns it.
        delete fixation;
        SetError(KIND_NO_MEMORY, kMachineFixationNotInserted, method, "");
        return nullptr;
    }
    connect(fixation, &CBFixation::signalFixationFixed, this, &CBMachine::signalFixationFixed);
    emit signalModified();
    emit signalChangeHappen(index, kMachineChangeFixationAdded);
    return fixation;
}

// Frees the fixation and signals its index. The list is then shorter by one.
bool CBMachine::DeleteFixation(long index)
{
    if (index < 0 || index >= GetNumberOfFixations()) {
        SetError(KIND_BAD_ARGUMENT, kMachineNoFixationToDelete, "DeleteFixation",
            g_Translator.GetString(kMachineNoFixationToDelete).arg(index));
        return false;
    }
    delete m_Fixations.take(uint(index));
    emit signalModified();
    emit signalChangeHappen(index, kMachineChangeFixationsRemoved);
    // The new first fixation stands at the origin.
    if (index == 0 && !m_Fixations.isEmpty())
        m_Fixations[0]->SetReferenceDistance(CJXUnit::UNDEFINED_VALUE, QStringLiteral(""));
    return true;
}

// A negative first does nothing. last of -1 means through the end, and a larger last is clipped.
// Removal runs from the back, so indices not yet removed stay valid. For example, first 1 and last
// -1 with four fixations remove indices 3, 2 and 1.
void CBMachine::RemoveFixations(long first, long last)
{
    if (first < 0)
        return;
    const long count = GetNumberOfFixations();
    const long end = last == -1 ? count - 1 : qMin(last, count - 1);
    for (long i = end; i >= first; --i)
        delete m_Fixations.take(uint(i));
    emit signalChangeHappen(-1, kMachineChangeFixationsRemoved);
    emit signalModified();
}

// Emits the removal signals even when the list is already empty.
void CBMachine::RemoveAllFixations()
{
    m_Fixations.clear();
    emit signalChangeHappen(-1, kMachineChangeFixationsRemoved);
    emit signalModified();
}

CBFixation* CBMachine::GetFixationAt(long index) const
{
    return index < 0 ? nullptr : m_Fixations[uint(index)];
}

// Counts by exact type. GetVSupport, GetThermalGrowth and the mixed-type rule in AddFixation rely
// on this count.
long CBMachine::GetNumberOfTypedFixations(CBFixation::EFixationType type) const
{
    long count = 0;
    for (uint i = 0; i < m_Fixations.count(); ++i) {
        if (m_Fixations[i]->GetFixationType() == type)
            ++count;
    }
    return count;
}

// Replaces or resizes the fixation list to count fixations of type. Views get one signal set at
// the end, and a failure returns before it.
bool CBMachine::ChangeFixationType(CBFixation::EFixationType type, long count)
{
    const char* method = "ChangeFixationType";
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kMachineSettingFixations);
    // The limits apply to the requested count before anything is removed.
    if (count > limit) {
        SetError(KIND_LIMIT, kMachineFixationLimit, method,
            g_Translator.GetString(kMachineFixationLimit).arg(limit));
        return false;
    }
    if (count > MAXIMUM_NUMBER_OF_FIXATIONS - 1) {
        SetError(KIND_NOT_ALLOWED, kMachineFixationBound, method, "");
        return false;
    }
    {
        // Views hear of the change once, when it is complete.
        const QSignalBlocker blocker(this);
        if (type == CBFixation::FIXATION_TYPE_NONE || count == 0) {
            RemoveAllFixations();
        } else {
            const long existing = GetNumberOfFixations();
            // For example, with three feet and a request for two bearings, wanted and kept are 2.
            // Bearings are added at indices 3 and 4, the bearing at 4 takes the data of old index
            // 2 and the one at 3 takes old index 1, then indices 0 to 2 are removed.
            const long wanted = count == NO_FIXATION_NUMBER_CHANGE ? existing : count;
            const long kept = qMax(0L, qMin(wanted, existing));
            // Replacement happens only when the type differs. The new fixations are appended with
            // the rules off, because the old ones of another type would fail the mixed-type check.
            if (existing > 0 && GetFixationAt(0)->GetFixationType() != type && kept > 0) {
                for (long j = 0; j < kept; ++j) {
                    if (!AddFixation(existing + j, type, false)) {
                        // If any replacement cannot be added, only the new ones appended so far
                        // are removed, and the old list stays.
                        RemoveFixations(existing, -1);
                        return false;
                    }
                }
                // The last old fixations hand their data on, in order.
                for (long j = 0; j < kept; ++j)
                    GetFixationAt(existing + kept - 1 - j)->CopyCommonData(GetFixationAt(existing - 1 - j));
                RemoveFixations(0, existing - 1);
            }
            // Grows to wanted by inserting at index 0 with the rules on. For example, three feet
            // asked to become five get two more feet at the front. A flange request stops after
            // one fixation, because AddFixation refuses a second flange.
            while (wanted > existing && GetNumberOfFixations() < wanted) {
                if (!AddFixation(0, type))
                    return false;
            }
        }
    }
    emit signalChangeHappen(0, kMachineChangeAssigned);
    emit signalModified();
    emit signalChildModified();
    return true;
}

void CBMachine::SetFixationsFixed(bool fixed)
{
    for (uint i = 0; i < m_Fixations.count(); ++i)
        m_Fixations[i]->SetFixed(fixed);
}

// Only fixations that cast to CBFoot are changed. Flanges and bearings are skipped.
void CBMachine::SetFootKeepShims(bool keep)
{
    for (uint i = 0; i < m_Fixations.count(); ++i) {
        if (CBFoot* foot = qobject_cast<CBFoot*>(m_Fixations[i]))
            foot->SetKeepShims(keep, CBFoot::LOCATION_BOTH);
    }
}

// The casts rely on the reported type matching the class. Each copy is made with this machine as
// parent.
CBFixation* CBMachine::CreateFixationCopy(const CBFixation& source)
{
    switch (source.GetFixationType()) {
    case CBFixation::FIXATION_TYPE_FOOT:
        return new (std::nothrow) CBFoot(static_cast<const CBFoot*>(&source), this);
    case CBFixation::FIXATION_TYPE_FLANGE:
        return new (std::nothrow) CBFlange(static_cast<const CBFlange*>(&source), this);
    case CBFixation::FIXATION_TYPE_BEARING:
        return new (std::nothrow) CBBearing(static_cast<const CBBearing*>(&source), this);
    default:
        return nullptr;
    }
}

// Only the clearing is silenced. Each appended copy emits its own signalModified. The copies skip
// AddFixation's rules, so the source's list is taken as it stands.
void CBMachine::CopyListOfFixations(const CBMachine& other)
{
    const char* method = "CopyListOfFixations";
    if (&other == this)
        return;
    {
        const QSignalBlocker blocker(this);
        RemoveAllFixations();
    }
    for (uint i = 0; i < other.m_Fixations.count(); ++i) {
        const CBFixation* source = other.m_Fixations[i];
        const CBFixation::EFixationType type = source->GetFixationType();
        if (type != CBFixation::FIXATION_TYPE_FOOT && type != CBFixation::FIXATION_TYPE_FLANGE
            && type != CBFixation::FIXATION_TYPE_BEARING) {
            SetError(KIND_BAD_ARGUMENT, kMachineBadFixationType, method, "");
            return;
        }
        CBFixation* copy = CreateFixationCopy(*source);
        if (!copy) {
            SetError(KIND_NO_MEMORY, kMachineFixationNotCreated, method, "");
            // A failed copy empties the list again instead of leaving a partial one.
            RemoveAllFixations();
            return;
        }
        copy->SetMachine(this);
        connect(copy, &CBFixation::signalFixationFixed, this, &CBMachine::signalFixationFixed);
        m_Fixations.append(copy);
        emit signalModified();
    }
}

// ---------------------------------------------------------------------------
// Soft-foot measurements

bool CBMachine::CheckMeasurementLimits()
{
    const char* method = "CheckMeasurementLimits";
    const long count = GetNumberOfSoftFeet();
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kMachineSettingSoftFeet);
    if (count >= limit) {
        SetError(KIND_LIMIT, kMachineSoftFootLimit, method,
            g_Translator.GetString(kMachineSoftFootLimit).arg(limit));
        return false;
    }
    if (count > MAXIMUM_NUMBER_OF_SOFT_FEET - 1) {
        SetError(KIND_NOT_ALLOWED, kMachineSoftFootBound, method, "");
        return false;
    }
    return true;
}

// True once the count reaches the smaller of the setting and the hard maximum, the same point at
// which CheckMeasurementLimits refuses.
bool CBMachine::IsSoftFootLimitExceeded() const
{
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kMachineSettingSoftFeet);
    return GetNumberOfSoftFeet() >= qMin(limit, MAXIMUM_NUMBER_OF_SOFT_FEET);
}

// Appends a copy of state and makes it current. For example, with two measurements stored, the new
// one sits at index 2 and m_lCurrentSoftFoot becomes 2.
bool CBMachine::AddSoftFoot(const CBSFFeetState& state)
{
    if (!CheckMeasurementLimits())
        return false;
    CBSFFeetState* added = new (std::nothrow) CBSFFeetState(this, this, nullptr);
    if (!added)
        return false;
    *added = state;
    m_SoftFootMeasurements.append(added);
    m_lCurrentSoftFoot = GetNumberOfSoftFeet() - 1;
    emit signalModified();
    return true;
}

// Grows by appending empty measurements and shrinks by deleting from the front, so the newest ones
// remain. For example, five measurements resized to 3 lose indices 0 and 1. Any failure, such as
// hitting the limit while growing, clears the whole list and returns false.
bool CBMachine::ResizeSoftFootList(long count)
{
    const long difference = count - GetNumberOfSoftFeet();
    bool done = true;
    for (long i = 0; i < difference && done; ++i) {
        const CBSFFeetState empty(this, nullptr, nullptr);
        done = AddSoftFoot(empty);
    }
    for (long i = 0; i < -difference && done; ++i)
        done = DeleteSoftFootAt(0);
    if (!done)
        RemoveAllSoftFootMeasurements();
    return done;
}

bool CBMachine::DeleteSoftFootAt(long index)
{
    if (index < 0 || index >= GetNumberOfSoftFeet())
        return false;
    // With auto-delete on, the removed measurement is freed here.
    m_SoftFootMeasurements.remove(uint(index));
    emit signalModified();
    return true;
}

void CBMachine::RemoveAllSoftFootMeasurements()
{
    if (m_SoftFootMeasurements.isEmpty())
        return;
    m_SoftFootMeasurements.clear();
    emit signalModified();
}

CBSFFeetState* CBMachine::GetLastSoftFoot() const
{
    return m_SoftFootMeasurements.getLast();
}

CBSFFeetState* CBMachine::GetSoftFootAt(long index) const
{
    return index < 0 ? nullptr : m_SoftFootMeasurements[uint(index)];
}

// Resizes first, then assigns each measurement in place. If the other machine holds more than the
// limits allow, the resize fails, this list ends empty and nothing is copied.
void CBMachine::CopyListOfSoftFootMeasurements(const CBMachine& other)
{
    if (&other == this || !ResizeSoftFootList(other.GetNumberOfSoftFeet()))
        return;
    for (uint i = 0; i < other.m_SoftFootMeasurements.count(); ++i)
        *m_SoftFootMeasurements[i] = *other.m_SoftFootMeasurements[i];
    emit signalModified();
}

// ---------------------------------------------------------------------------
// Record

bool CBMachine::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    // The version is read right after Begin, before the base class reads its own record.
    const int version = archive.GetLastObjectVersion();
    if (!CBTrainElement::Serialize(archive))
        return false;
    const bool storing = archive.IsStoring();
    // The enums go through ints so the same variables serve both directions.
    int type = int(m_eMachineType);
    int placement = int(m_eFixationPlacement);
    if (storing) {
        archive << type << placement << m_lOptions << m_lCurrentSoftFoot << m_Angle << m_VSupportAngleFront
                << m_VSupportAngleBack << m_DistanceToLeftReference << m_DistanceToRightReference
                << m_bStatic;
    } else {
        archive >> type >> placement >> m_lOptions >> m_lCurrentSoftFoot >> m_Angle >> m_VSupportAngleFront
            >> m_VSupportAngleBack >> m_DistanceToLeftReference >> m_DistanceToRightReference >> m_bStatic;
        m_eMachineType = EMachineType(type);
    }
    SerializeFixations(archive);
    // Loading a flange moved the placement.
    if (!storing)
        m_eFixationPlacement = EFixationPlacement(placement);
    SerializeSoftFootMeasurements(archive);
    if (storing)
        archive << m_SFTolerance;
    else
        archive >> m_SFTolerance;
    if (!SerializeVibroMeasurements(archive))
        return false;

    // The flag count is written ahead of the flags, so a reader with a different number of points
    // can still stay in step.
    if (storing) {
        archive << int(NUMBER_OF_VIBRO_POINTS);
        for (bool disabled : m_aVibroDisabled)
            archive << disabled;
        // An empty ignored list is written, so readers from version 2 on find its count.
        archive << int(0);
        archive << m_dCustomMachineTolerance << m_bLastFeetAfterCardanZeroed;
    } else {
        int count = 0;
        archive >> count;
        // Every stored flag is read to keep the stream aligned, but only the first
        // NUMBER_OF_VIBRO_POINTS are kept. For example, if fewer are stored, the remaining flags
        // keep their values from Init. The loop stops early on an archive error or at the end of
        // this object.
        for (int i = 0; i < count && archive.GetLastError(false) == 0 && !archive.IsLastObjectEnd(); ++i) {
            bool disabled = false;
            archive >> disabled;
            if (i < NUMBER_OF_VIBRO_POINTS)
                m_aVibroDisabled[i] = disabled;
        }
        // Older records lack the ignored list, so its count is read only from version 2 on.
        if (version >= kMachineVersionWithIgnoredList) {
            archive >> count;
            for (int i = 0; i < count && archive.GetLastError(false) == 0 && !archive.IsLastObjectEnd();
                 ++i) {
                int ignored = 0;
                archive >> ignored;
            }
        }
        archive >> m_dCustomMachineTolerance >> m_bLastFeetAfterCardanZeroed;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// Writes the count, then every type, then every record. Loading reads in the same two passes: it
// creates each fixation from its type through AddFixation, then fills them in order.
bool CBMachine::SerializeFixations(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsLoading()) {
        // Loading replaces the whole list.
        RemoveAllFixations();
        long count = 0;
        archive >> count;
        // Each fixation takes its type and at least a record head.
        if (count > archive.GetLastObjectUnreadBytes() / (kMachineTypeSize + kMachineRecordHeadSize))
            return false;
        for (long i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
            int type = 0;
            archive >> type;
            // The rules apply on load, so a stored list with mixed types, a flange beside others,
            // or too many fixations fails here.
            if (!AddFixation(i, CBFixation::EFixationType(type)))
                return false;
        }
        for (uint i = 0; i < m_Fixations.count(); ++i)
            m_Fixations[i]->Serialize(archive);
        return archive.GetLastError(false) == 0;
    }
    const long count = GetNumberOfFixations();
    archive << count;
    for (long i = 0; i < count; ++i) {
        const CBFixation* fixation = GetFixationAt(i);
        // A null entry is written as FIXATION_TYPE_NONE, and the record pass below then reports
        // the missing fixation.
        archive << int(fixation ? fixation->GetFixationType() : CBFixation::FIXATION_TYPE_NONE);
    }
    for (long i = 0; i < count; ++i) {
        CBFixation* fixation = GetFixationAt(i);
        if (!fixation) {
            SetError(KIND_NO_MEMORY, kMachineMissingFixation, "SerializeFixations", "");
            return false;
        }
        fixation->Serialize(archive);
    }
    return archive.GetLastError(false) == 0;
}

// On load, the count is checked against the unread bytes. For example, 120 unread bytes allow at
// most 120 / 12 = 10 measurements.
bool CBMachine::SerializeSoftFootMeasurements(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsLoading()) {
        long count = 0;
        archive >> count;
        // Each measurement takes at least a record head.
        if (count < 0 || count > archive.GetLastObjectUnreadBytes() / kMachineRecordHeadSize)
            return false;
        // A document saved under a larger limit still opens: the oldest
        // measurements beyond the limit are read and dropped.
        const long setting = CBBusinessSettings::GetInstance()->GetSettingLong(kMachineSettingSoftFeet);
        // A setting of zero or less leaves only the hard maximum.
        long kept = qMin(count, MAXIMUM_NUMBER_OF_SOFT_FEET);
        if (setting > 0)
            kept = qMin(kept, setting);
        if (!ResizeSoftFootList(kept))
            return false;
        // The surplus records come first in the stream and are read into temporaries that are
        // dropped. For example, 12 stored measurements with a limit of 10 drop the first 2 and
        // keep the last 10.
        for (long i = kept; i < count && archive.GetLastError(false) == 0; ++i) {
            CBSFFeetState dropped(this, nullptr, nullptr);
            dropped.Serialize(archive);
        }
        for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i)
            m_SoftFootMeasurements[i]->Serialize(archive);
        return archive.GetLastError(false) == 0;
    }
    archive << GetNumberOfSoftFeet();
    for (uint i = 0; i < m_SoftFootMeasurements.count(); ++i)
        m_SoftFootMeasurements[i]->Serialize(archive);
    return archive.GetLastError(false) == 0;
}

// Handles each point's list in turn: a count followed by its records. Loading clears the list,
// checks the count against the unread bytes, and appends each read measurement at the list's
// current end.
bool CBMachine::SerializeVibroMeasurements(CBArchive& archive)
{
    if (archive.GetLastError(false) != 0)
        return false;
    for (int kind = 0; kind < NUMBER_OF_VIBRO_POINTS; ++kind) {
        Q3PtrList<CBVVibroMeasurement>& list = m_aVibroMeasurements[kind];
        if (archive.IsStoring()) {
            archive << int(list.count());
            for (uint i = 0; i < list.count(); ++i)
                list[i]->Serialize(archive);
            continue;
        }
        list.clear();
        int count = 0;
        archive >> count;
        // Each measurement takes at least a record head.
        if (count < 0 || count > archive.GetLastObjectUnreadBytes() / kMachineRecordHeadSize)
            return false;
        for (int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
            // A failed allocation stops the load with false. Lists for later points are left as
            // they were.
            auto* measurement = new (std::nothrow) CBVVibroMeasurement();
            if (!measurement)
                return false;
            measurement->Serialize(archive);
            AddVibroMeasurementAt(EMeasurements(kind), measurement, int(list.count()));
        }
    }
    return archive.GetLastError(false) == 0;
}
