/*
 * Holds a coupling of a machine train: its speed, sensor set-up, measurements, cardan data, a
 * target and three kinds of tolerance. m_eToleranceType chooses the tolerance, and m_lFlags holds
 * bit switches. Init wires member values to slots through ConnectMembers, so edits of the set-up
 * distances, the length or the diameters reach the measurements or the other diameter and end in
 * signalModified. Several setters also emit signalChangeHappen with the element ID and a change
 * code. The copy constructor runs Init before overwriting fields, and the destructor disconnects
 * before removing measurements.
 */
#include "shaftmodel/train/CBCoupling.h"

#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QSignalBlocker>

namespace {

// Change codes passed as the second argument of signalChangeHappen.
const long kCouplingChangeType = 0;
const long kCouplingChangeSensorType = 1;
const long kCouplingChangeLaserPosition = 2;
const long kCouplingChangeFormat = 3;
const long kCouplingChangeSensorDistance = 4;
const long kCouplingChangeLength = 5;
const long kCouplingChangeCardanBracket = 6;

// Bits of m_lFlags.
const long kCouplingFlagToleranceEnabled = 0x1;
const long kCouplingFlagTargetsEnabled = 0x2;

// Message IDs used by CheckBeforeResults.
const long kCouplingMsgLengthUndefined = 307008;
const long kCouplingMsgDiameterUndefined = 307009;
const long kCouplingMsgBadType = 307010;

// Measurement mode set by Init.
const CBBaseMeasurement::EMeasurementMode kCouplingDefaultMode = CBBaseMeasurement::EMeasurementMode(1);

// Linear search that returns true when value equals any entry; CheckBeforeResults uses it on lists
// of formats.
bool CouplingIsOneOf(int value, std::initializer_list<int> list)
{
    for (int entry : list)
        if (entry == value)
            return true;
    return false;
}

} // namespace

// Numbers the default names. Each Init increments it, copies included, although a copy then takes
// the source's name.
int CBCoupling::s_iCouplingCounter = 0;

CBCoupling::CBCoupling(CBObject* parent, const char* name)
    : CBTrainElement(parent, name)
    , m_SensorSetup(this)
    , m_VibrationMeasurements(this)
    , m_PipeStrainMeasurements(this)
    , m_Target(this, this, nullptr)
    , m_ToleranceTable(this, this, nullptr)
    , m_ToleranceMaxValue(this, this, nullptr)
    , m_ToleranceSlidingFriction(this, this, nullptr)
{
    Init();
}

CBCoupling::CBCoupling(CBTrain* train, double rpm, CBObject* parent, const char* name)
    : CBTrainElement(train, parent, name)
    , m_SensorSetup(this)
    , m_VibrationMeasurements(this)
    , m_PipeStrainMeasurements(this)
    , m_Target(this, this, nullptr)
    , m_ToleranceTable(this, this, nullptr)
    , m_ToleranceMaxValue(this, this, nullptr)
    , m_ToleranceSlidingFriction(this, this, nullptr)
{
    Init();
    // The speed is set only when rpm is defined; otherwise it keeps the value from Init.
    if (rpm != CJXUnit::UNDEFINED_VALUE)
        m_RPM.SetValueAndString(rpm, QStringLiteral(""));
}

CBCoupling::CBCoupling(const CBCoupling* source, CBObject* parent, const char* name, bool withMeasurements)
    : CBTrainElement(source, parent, name)
    , CBBaseCoupling(source)
    , m_SensorSetup(this)
    , m_VibrationMeasurements(this)
    , m_PipeStrainMeasurements(this)
    , m_Target(this, this, nullptr)
    , m_ToleranceTable(this, this, nullptr)
    , m_ToleranceMaxValue(this, this, nullptr)
    , m_ToleranceSlidingFriction(this, this, nullptr)
{
    // Init runs first, so a copy also gets a fresh default name and its own connections before the
    // source's fields overwrite the defaults.
    Init();
    if (!source)
        return;
    AssignName(source->GetName());
    m_RPM = source->m_RPM;
    m_bRpmMeasured = source->m_bRpmMeasured;
    m_lFlags = source->m_lFlags;
    m_Target = source->m_Target;
    // After assignment, the target and each tolerance are pointed back at this coupling, the
    // tolerances silently.
    m_Target.SetCoupling(this);
    m_bUserChosenTolerance = source->m_bUserChosenTolerance;
    m_lSelectedMeasurement = source->m_lSelectedMeasurement;
    m_SensorSetup = source->m_SensorSetup;
    m_SensorToSpacer = source->m_SensorToSpacer;
    m_ToleranceTable = source->m_ToleranceTable;
    m_eToleranceType = source->m_eToleranceType;
    m_ToleranceTable.SetCouplingSilent(this);
    m_ToleranceMaxValue = source->m_ToleranceMaxValue;
    m_ToleranceMaxValue.SetCouplingSilent(this);
    m_ToleranceSlidingFriction = source->m_ToleranceSlidingFriction;
    m_ToleranceSlidingFriction.SetCouplingSilent(this);
    // A failed measurement copy records a no-memory error, but construction goes on. Without
    // measurements the lists are emptied, and the move-point and initial shaft values keep the
    // zeros from Init.
    if (withMeasurements) {
        if (!CopyListOfMeasurements(*source))
            SetError(CBErrorHandler::KIND_NO_MEMORY, CLASS_ID + 7,
                QStringLiteral("CBCoupling(const CBCoupling* a_pCoupling ...)"), QString());
        // After the measurements, whose copy resets them.
        for (int d = 0; d < 2; ++d) {
            m_aFixedMovePointAngle[d] = source->m_aFixedMovePointAngle[d];
            m_aFixedMovePointOffset[d] = source->m_aFixedMovePointOffset[d];
            m_aFixedMovePointSensorOffset[d] = source->m_aFixedMovePointSensorOffset[d];
            m_aInitShaftAngle[d] = source->m_aInitShaftAngle[d];
            m_aInitShaftOffset[d] = source->m_aInitShaftOffset[d];
        }
        m_bReservedFlag = source->m_bReservedFlag;
        m_dMoveInitialAngle = source->m_dMoveInitialAngle;
        m_bMoveInitialAngleManual = source->m_bMoveInitialAngleManual;
    } else {
        RemoveAllMeasurements();
    }
    // Mode, sensor type, vibration and pipe-strain data and cardan data are copied either way.
    m_eMeasurementMode = source->m_eMeasurementMode;
    m_eCouplingSensorType = source->m_eCouplingSensorType;
    m_lReservedIndex = source->m_lReservedIndex;
    m_EnvironmentVibration = source->m_EnvironmentVibration;
    m_VibrationMeasurements = source->m_VibrationMeasurements;
    m_PipeStrainMeasurements = source->m_PipeStrainMeasurements;
    m_eCardanBracketType = source->m_eCardanBracketType;
    m_CardanLength = source->m_CardanLength;
    m_CardanOffset = source->m_CardanOffset;
    m_CardanArticulationAngle = source->m_CardanArticulationAngle;
}

CBCoupling::~CBCoupling()
{
    // Member values stop reaching the slots before the measurements are removed.
    ConnectMembers(false);
    // Nobody is told of the changes of a coupling that ends.
    const QSignalBlocker blocker(this);
    RemoveAllMeasurements();
}

void CBCoupling::ConnectMembers(bool connecting)
{
    // A single table serves both directions, so connect and disconnect stay in step.
    // Qt::UniqueConnection keeps a repeated connect from adding a second link.
    const struct {
        CBValue* value;
        void (CBCoupling::*slot)();
    } links[] = {
        { &m_SensorSetup.GetDistanceFromSensorToCoupling(),
            &CBCoupling::slotDistFromSensorToCouplingChanged },
        { &m_SensorSetup.GetDistanceFromSensorToLaser(), &CBCoupling::slotDistFromSensorToLaserChanged },
        { &CBBaseCoupling::GetCouplingLength(), &CBCoupling::slotCouplingLengthChanged },
        { &CBBaseCoupling::GetDiameter(), &CBCoupling::slotCouplingDiameterChanged },
        { &CBBaseCoupling::GetLeftDiameter(), &CBCoupling::slotCouplingLeftDiameterChanged },
    };
    for (const auto& link : links) {
        if (connecting)
            connect(link.value, &CBBaseValue::signalModified, this, link.slot, Qt::UniqueConnection);
        else
            disconnect(link.value, &CBBaseValue::signalModified, this, link.slot);
    }
    // The speed and cardan values only report a child modification.
    for (CBValue* value : { &m_RPM, &m_CardanLength, &m_CardanOffset, &m_CardanArticulationAngle }) {
        if (connecting)
            connect(value, &CBBaseValue::signalModified, this, &CBObject::slotChildModified,
                Qt::UniqueConnection);
        else
            disconnect(value, &CBBaseValue::signalModified, this, &CBObject::slotChildModified);
    }
}

void CBCoupling::Init()
{
    // Binds the target and tolerances to this coupling.
    m_ToleranceMaxValue.SetCoupling(this);
    m_ToleranceSlidingFriction.SetCoupling(this);
    m_ToleranceTable.SetCoupling(this);
    m_eToleranceType = CBTolerance::TOLERANCE_TABLE;
    m_Target.SetCoupling(this);
    m_bUserChosenTolerance = false;
    m_lSelectedMeasurement = 0;
    m_RPM.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    m_RPM.SetValidateMethod(&CBCoupling::ValidateRPM, this);
    m_RPM.SetPrecision(0);
    m_bRpmMeasured = false;
    m_SensorToSpacer.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    for (int d = 0; d < 2; ++d) {
        m_aFixedMovePointAngle[d] = 0.0;
        m_aFixedMovePointOffset[d] = 0.0;
        m_aFixedMovePointSensorOffset[d] = 0.0;
        m_aInitShaftAngle[d] = 0.0;
        m_aInitShaftOffset[d] = 0.0;
    }
    // The initial move angle starts undefined and the reserved index at -1.
    m_dMoveInitialAngle = CJXUnit::UNDEFINED_VALUE;
    m_lReservedIndex = -1;
    m_bMoveInitialAngleManual = false;
    m_lFlags = 0;
    m_eCouplingSensorType = CJXKorvathenSensor::ESensorType(0);
    m_eCardanBracketType = CARDAN_BRACKET_NONE;
    m_CardanLength.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_CardanOffset.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_CardanArticulationAngle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    for (CBValue* value : { &m_CardanLength, &m_CardanOffset, &m_CardanArticulationAngle })
        value->SetUndefined();
    ConnectMembers(true);
    ConnectBaseCouplingProperties(this);
    m_eMeasurementMode = kCouplingDefaultMode;
    m_SensorSetup.SetMeasurementMode(CBBaseMeasurement::MEASUREMENT_MODE_NONE);
    // The flags are still 0 and the type is already TOLERANCE_TABLE, so this only sets the enabled
    // bit. SetToleranceType sees no change, and no signalModified is emitted.
    SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    m_VibrationMeasurements.SetAutoDelete(true);
    m_PipeStrainMeasurements.SetAutoDelete(true);
    // Default name, for example Coupling0 for the first coupling created.
    SetName(QStringLiteral("Coupling%1").arg(s_iCouplingCounter), true);
    ++s_iCouplingCounter;
    emit signalClearMovePointsCacheFlag();
    // Recursive, so the members' state is cleared as well.
    ClearState(true);
}

// Speed

void CBCoupling::SetRPM(double value, const QString& text)
{
    // An equal value and text leave the speed untouched. Otherwise the change reaches
    // signalModified through the speed's connection to slotChildModified.
    if (m_RPM.IsEqual(value, text))
        return;
    m_RPM.SetValueAndString(value, text);
}

void CBCoupling::SetRpmMeasured(bool measured)
{
    if (measured == m_bRpmMeasured)
        return;
    m_bRpmMeasured = measured;
    emit signalModified();
}

// Static validator for the speed. A null value fails with the no-value message; otherwise the
// value must lie between 0 and DIMENSION_MAX.
bool CBCoupling::ValidateRPM(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(*static_cast<double*>(value), 0.0, CBValidator::DIMENSION_MAX, message,
        false, false, CBBaseValue::REPRESENTATION_NONE);
}

// Sensor set-up

void CBCoupling::SetDistFromSensorToCoupling(double value, const QString& text)
{
    // Forwarded to the set-up, whose distance signal drives slotDistFromSensorToCouplingChanged.
    m_SensorSetup.SetDistanceFromSensorToCoupling(value, text);
}

void CBCoupling::SetDistFromSensorToLaser(double value, const QString& text)
{
    m_SensorSetup.SetDistanceFromSensorToLaser(value, text);
}

void CBCoupling::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    m_SensorSetup.SetSensorType(type);
    // Change code 1 is emitted even when the type is unchanged; SetLaserPosition does the same
    // with code 2.
    emit signalChangeHappen(GetElementID(), kCouplingChangeSensorType);
}

void CBCoupling::SetLaserPosition(CBSensorBaseMeasurement::ELaserPosition position)
{
    m_SensorSetup.SetLaserPosition(position);
    emit signalChangeHappen(GetElementID(), kCouplingChangeLaserPosition);
}

void CBCoupling::SetCouplingSensorType(CJXKorvathenSensor::ESensorType type)
{
    if (type == m_eCouplingSensorType)
        return;
    m_eCouplingSensorType = type;
    emit signalModified();
}

void CBCoupling::SetMeasurementMode(CBBaseMeasurement::EMeasurementMode mode)
{
    if (mode == m_eMeasurementMode)
        return;
    m_eMeasurementMode = mode;
    emit signalModified();
}

// Any type other than max value and sliding friction gives the table tolerance.
CBTolerance* CBCoupling::GetTolerance(CBTolerance::EToleranceType type)
{
    switch (type) {
    case CBTolerance::TOLERANCE_MAX_VALUE:
        return &m_ToleranceMaxValue;
    case CBTolerance::TOLERANCE_SLIDING_FRICTION:
        return &m_ToleranceSlidingFriction;
    default:
        return &m_ToleranceTable;
    }
}

// Switches

bool CBCoupling::IsToleranceEnabled() const
{
    return (m_lFlags & kCouplingFlagToleranceEnabled) != 0;
}

void CBCoupling::SetToleranceEnabled(bool enabled)
{
    if (enabled == IsToleranceEnabled())
        return;
    // The XOR is reached only when the wanted state differs, so it sets or clears the bit as
    // asked. SetTargetsEnabled works the same way.
    m_lFlags ^= kCouplingFlagToleranceEnabled;
    emit signalModified();
}

// Returns early only when both the flag and the type already match. A change of the flag alone
// sets the bit but emits nothing, because SetToleranceType then finds the type unchanged.
void CBCoupling::SetToleranceEnabled(bool enabled, CBTolerance::EToleranceType type)
{
    if (enabled == IsToleranceEnabled() && type == m_eToleranceType)
        return;
    if (enabled)
        m_lFlags |= kCouplingFlagToleranceEnabled;
    else
        m_lFlags &= ~kCouplingFlagToleranceEnabled;
    SetToleranceType(type);
}

void CBCoupling::SetToleranceType(CBTolerance::EToleranceType type)
{
    if (type == m_eToleranceType)
        return;
    m_eToleranceType = type;
    emit signalModified();
}

void CBCoupling::SetUserChosenTolerance(bool userChosen)
{
    if (userChosen == m_bUserChosenTolerance)
        return;
    m_bUserChosenTolerance = userChosen;
    emit signalModified();
}

bool CBCoupling::IsTargetEnabled() const
{
    return (m_lFlags & kCouplingFlagTargetsEnabled) != 0;
}

void CBCoupling::SetTargetsEnabled(bool enabled)
{
    if (enabled == IsTargetEnabled())
        return;
    m_lFlags ^= kCouplingFlagTargetsEnabled;
    emit signalModified();
}

// Cardan shaft

void CBCoupling::SetCardanLength(double value, const QString& text)
{
    // The cardan values signal through their connection to slotChildModified.
    m_CardanLength.SetValueAndString(value, text);
}

void CBCoupling::SetCardanOffset(double value, const QString& text)
{
    m_CardanOffset.SetValueAndString(value, text);
}

void CBCoupling::SetCardanArticulationAngle(double value, const QString& text)
{
    m_CardanArticulationAngle.SetValueAndString(value, text);
}

void CBCoupling::SetCardanBracketType(ECardanBracketType type)
{
    if (type == m_eCardanBracketType)
        return;
    m_eCardanBracketType = type;
    // The mode is adjusted before change code 6 and signalModified go out, so listeners see the
    // new mode.
    SetMeasurementModeAccordingToCardanBracket();
    emit signalChangeHappen(GetElementID(), kCouplingChangeCardanBracket);
    emit signalModified();
}

// Acts only on cardan couplings. Brackets 1, 2, 3 and 4 map to modes 8, 7, 9 and 9. Bracket 5
// keeps mode 2 if that is current and otherwise uses 3, and any other bracket gives 3. Nothing is
// signalled here.
void CBCoupling::SetMeasurementModeAccordingToCardanBracket()
{
    if (GetCouplingType() != CT_CARDAN)
        return;
    int mode = 3;
    switch (m_eCardanBracketType) {
    case CARDAN_BRACKET_1:
        mode = 8;
        break;
    case CARDAN_BRACKET_2:
        mode = 7;
        break;
    case CARDAN_BRACKET_3:
    case CARDAN_BRACKET_4:
        mode = 9;
        break;
    case CARDAN_BRACKET_5:
        mode = m_eMeasurementMode == 2 ? 2 : 3;
        break;
    default:
        break;
    }
    m_eMeasurementMode = CBBaseMeasurement::EMeasurementMode(mode);
}

// Value set

void CBCoupling::SetCouplingType(CBBaseCoupling::ECouplingType type)
{
    if (type == GetCouplingType())
        return;
    CBBaseCoupling::SetCouplingType(type);
    // A table the user chose stays; else the table of the new type.
    if (m_eToleranceType != CBTolerance::TOLERANCE_TABLE || !m_bUserChosenTolerance) {
        m_eToleranceType = CBTolerance::TOLERANCE_TABLE;
        m_ToleranceTable.ResetValues();
        m_ToleranceTable.SetCouplingType(type);
    }
    // The max-value and sliding-friction tolerances are always reset for the new type. The target
    // takes the new type before its values are reset.
    m_ToleranceMaxValue.ResetValues();
    m_ToleranceMaxValue.SetCouplingType(type);
    m_ToleranceSlidingFriction.ResetValues();
    m_ToleranceSlidingFriction.SetCouplingType(type);
    m_Target.SetCouplingType(type);
    m_Target.ResetValues();
    emit signalChangeHappen(GetElementID(), kCouplingChangeType);
    emit signalModified();
}

bool CBCoupling::SetCouplingFormat(CBBaseCoupling::ECouplingFormat format)
{
    // Returns false both when the format is unchanged and when the base refuses it; change code 3
    // is emitted only on success.
    if (format == GetCouplingFormat() || !CBBaseCoupling::SetCouplingFormat(format))
        return false;
    emit signalChangeHappen(GetElementID(), kCouplingChangeFormat);
    return true;
}

double CBCoupling::GetTotalLength()
{
    // Only cardan and spacer couplings have a length of their own.
    const ECouplingType type = GetCouplingType();
    if (type == CT_CARDAN || type == CT_SPACER)
        return CBBaseCoupling::GetCouplingLength().GetValue();
    return 0.0;
}

// Same rule as GetTotalLength, in display units.
double CBCoupling::GetTotalLengthInUnits()
{
    const ECouplingType type = GetCouplingType();
    if (type == CT_CARDAN || type == CT_SPACER)
        return CBBaseCoupling::GetCouplingLength().GetUnitValue();
    return 0.0;
}

CBBaseCoupling::EResolution CBCoupling::GetResolution() const
{
    CBTrain* train = GetTrain();
    // Without a train the resolution is standard; otherwise the train's coupling resolution is
    // cast to EResolution.
    if (!train)
        return RES_STANDARD;
    return EResolution(train->GetTrainProperties().GetCouplingResolution());
}

bool CBCoupling::ValidateLength(void* value, QString& message)
{
    return CBBaseCoupling::ValidateLength(value, message);
}

void CBCoupling::EmitChangedSignal()
{
    emit signalModified();
}

void CBCoupling::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    // Records the error as this coupling's own.
    SetError(kind, messageID, method, text);
}

bool CBCoupling::CheckBeforeResults(long& elementID)
{
    // elementID is set first, so it names the coupling even on failure. An undefined length or a
    // needed diameter that is undefined gives a check error; an unknown type gives a bad-argument
    // error.
    elementID = GetElementID();
    const QString method = QStringLiteral("CheckBeforeResults");
    const bool diameter = CBBaseCoupling::GetDiameter().IsDefined();
    const bool leftDiameter = CBBaseCoupling::GetLeftDiameter().IsDefined();
    const bool length = CBBaseCoupling::GetCouplingLength().IsDefined();
    const int format = GetCouplingFormat();
    bool diameterMissing = false;
    switch (GetCouplingType()) {
    case CT_SHORT_FLEX:
        // A short flex coupling needs the diameter unless its format is angle-offset, and a single
        // plain coupling needs it only in the gap format.
        diameterMissing = format != CF_ANGLE_OFFSET && !diameter;
        break;
    case CT_SINGLE_PLAIN:
        diameterMissing = !diameter && format == CF_GAP;
        break;
    case CT_CARDAN:
    case CT_SPACER:
        // Cardan and spacer couplings need a length before any diameter is checked.
        if (!length) {
            SetError(CBErrorHandler::KIND_CHECK, kCouplingMsgLengthUndefined, method, QString());
            return false;
        }
        if (GetCouplingType() == CT_CARDAN) {
            diameterMissing = format != CF_ANGLE && !diameter;
            break;
        }
        // On a spacer, formats 4, 6, 9 and 10 need neither diameter, 7 needs only the left one, 8
        // only the diameter, and any other format needs both. So format 8 with only the left
        // diameter set fails.
        diameterMissing = (!CouplingIsOneOf(format, { 4, 6, 7, 9, 10 }) && !diameter)
            || (!CouplingIsOneOf(format, { 4, 6, 8, 9, 10 }) && !leftDiameter);
        break;
    default:
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCouplingMsgBadType, method, QString());
        return false;
    }
    if (diameterMissing) {
        SetError(CBErrorHandler::KIND_CHECK, kCouplingMsgDiameterUndefined, method, QString());
        return false;
    }
    return true;
}

// Slots

void CBCoupling::slotDistFromSensorToCouplingChanged()
{
    const double distance = m_SensorSetup.GetDistanceFromSensorToCoupling().GetUnitValue();
    for (uint i = 0; i < m_Measurements.count(); ++i) {
        CBBaseMeasurement* item = m_Measurements[i];
        if (!item || !item->IsSensorBasedMeasurement())
            continue;
        auto* sensor = static_cast<CBSensorBaseMeasurement*>(item);
        // Fills the set-up's distance, in units, only into sensor measurements that have none yet
        // and that match the set-up's laser position and sensor type; defined values are left
        // alone. Change code 4 follows.
        if (!sensor->GetDistanceFromSensorToCoupling().IsDefined()
            && sensor->GetLaserPosition() == GetLaserPosition() && sensor->GetSensorType() == GetSensorType())
            sensor->SetDistanceFromSensorToCoupling(distance, QStringLiteral(""));
    }
    emit signalModified();
    emit signalChangeHappen(GetElementID(), kCouplingChangeSensorDistance);
}

void CBCoupling::slotDistFromSensorToLaserChanged()
{
    const double distance = m_SensorSetup.GetDistanceFromSensorToLaser().GetUnitValue();
    for (uint i = 0; i < m_Measurements.count(); ++i) {
        CBBaseMeasurement* item = m_Measurements[i];
        // Only KANTRO measurements take the laser distance, under the same matching rules, and no
        // change code is emitted.
        if (!item || item->GetMeasurementType() != CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO)
            continue;
        auto* sensor = static_cast<CBSensorBaseMeasurement*>(item);
        if (!sensor->GetDistanceFromSensorToLaser().IsDefined()
            && sensor->GetLaserPosition() == GetLaserPosition() && sensor->GetSensorType() == GetSensorType())
            sensor->SetDistanceFromSensorToLaser(distance, QStringLiteral(""));
    }
    emit signalModified();
}

void CBCoupling::slotCouplingLengthChanged()
{
    emit signalModified();
    // Change code 5 marks a length change.
    emit signalChangeHappen(GetElementID(), kCouplingChangeLength);
}

void CBCoupling::slotCouplingDiameterChanged()
{
    // Outside a spacer the left diameter is always overwritten, even by an undefined diameter.
    CBValue& diameter = CBBaseCoupling::GetDiameter();
    CBValue& leftDiameter = CBBaseCoupling::GetLeftDiameter();
    // The left diameter follows but on a spacer, where it is only filled.
    if ((!leftDiameter.IsDefined() && diameter.IsDefined()) || GetCouplingType() != CT_SPACER)
        leftDiameter = diameter;
    emit signalModified();
}

void CBCoupling::slotCouplingLeftDiameterChanged()
{
    CBValue& diameter = CBBaseCoupling::GetDiameter();
    const CBValue& leftDiameter = CBBaseCoupling::GetLeftDiameter();
    // Acts only on a spacer, and only to fill an undefined diameter, so the two diameter slots do
    // not keep copying into each other.
    if (!diameter.IsDefined() && leftDiameter.IsDefined() && GetCouplingType() == CT_SPACER)
        diameter = leftDiameter;
    emit signalModified();
}

// State and errors

void CBCoupling::SetState(int bits, bool recursive)
{
    // The element's own state comes first. The target, tolerances, set-up and each non-null
    // measurement follow only when recursive, and ClearState and ClearError use the same order.
    CBTrainElement::SetState(bits, recursive);
    if (!recursive)
        return;
    m_Target.SetState(bits, true);
    m_ToleranceTable.SetState(bits, true);
    m_ToleranceMaxValue.SetState(bits, true);
    m_ToleranceSlidingFriction.SetState(bits, true);
    m_SensorSetup.SetState(bits, true);
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* item = m_Measurements[i])
            item->SetState(bits, true);
}

void CBCoupling::ClearState(bool recursive)
{
    CBTrainElement::ClearState(recursive);
    if (!recursive)
        return;
    m_Target.ClearState(true);
    m_ToleranceTable.ClearState(true);
    m_ToleranceMaxValue.ClearState(true);
    m_ToleranceSlidingFriction.ClearState(true);
    m_SensorSetup.ClearState(true);
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* item = m_Measurements[i])
            item->ClearState(true);
}

void CBCoupling::ClearError(bool recursive)
{
    CBTrainElement::ClearError(recursive);
    if (!recursive)
        return;
    m_Target.ClearError(true);
    m_ToleranceTable.ClearError(true);
    m_ToleranceMaxValue.ClearError(true);
    m_ToleranceSlidingFriction.ClearError(true);
    m_SensorSetup.ClearError(true);
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* item = m_Measurements[i])
            item->ClearError(true);
}

// Returns the first nonzero error in this order: own, target, table, max value, friction, set-up,
// then measurements. Parts after the first error are not asked, so with clear set their errors
// remain.
long CBCoupling::GetRecursiveError(bool clear)
{
    if (const long own = GetLastError(clear))
        return own;
    if (const long target = m_Target.GetRecursiveError(clear))
        return target;
    if (const long table = m_ToleranceTable.GetRecursiveError(clear))
        return table;
    if (const long maxValue = m_ToleranceMaxValue.GetRecursiveError(clear))
        return maxValue;
    if (const long friction = m_ToleranceSlidingFriction.GetRecursiveError(clear))
        return friction;
    if (const long setup = m_SensorSetup.GetRecursiveError(clear))
        return setup;
    for (uint i = 0; i < m_Measurements.count(); ++i)
        if (CBBaseMeasurement* item = m_Measurements[i])
            if (const long error = item->GetRecursiveError(clear))
                return error;
    return 0;
}
