/*
 * Runs a live move around one measured coupling. It appends move measurements to that coupling
 * and, by static mode, to the coupling two positions to the left or right, turns each sensor
 * reading into angle and offset changes, and writes them into those moves. The order of calls is
 * SetInitCouplingPos, Initialize, InitializeRemainingTrain, then one UpdateMeasurement per
 * reading. StoreExtendDelta followed by RestartMeasurement chains legs, and DeleteMoveMeasurements
 * takes the move back and restores the averaging flags and the history label. The initial, current
 * and delta points and both delta arrays carry state between readings, and the fixation tokens
 * save and restore the train's feet.
 */
#include "shaftmodel/measurements/CBMasterMoveMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <cmath>

namespace {

const double kMasterU = CJXUnit::UNDEFINED_VALUE;
const double kMasterPi = 3.14159265358979323846;
const long kMasterMsgAppendFailed = 343000;
const long kMasterMsgNoFirstMove = 343002;
const long kMasterMsgNoTrain = 343006;
const long kMasterMsgBadOrientation = 343007;
const long kMasterMsgNoPosition = 343008;

// Tokens written by StoreTrainFixationData: one per foot, fixed or loose, a machine end after each
// machine that has feet, and a train end at the very end.
const int kMasterTokenFixed = 1;
const int kMasterTokenLoose = 2;
const int kMasterTokenMachineEnd = 4;
const int kMasterTokenTrainEnd = 8;

// Indices into the four-element delta arrays.
enum EMasterDelta { MASTER_V_ANGLE = 0, MASTER_V_OFFSET = 1, MASTER_H_ANGLE = 2, MASTER_H_OFFSET = 3 };

bool MasterUndefined(double value)
{
    return value == kMasterU;
}

double MasterNegated(double value)
{
    // An undefined marker stays undefined instead of turning into an ordinary negative number.
    return MasterUndefined(value) ? kMasterU : -value;
}

double MasterOrZero(double value)
{
    return MasterUndefined(value) ? 0.0 : value;
}

bool MasterIsSpacer(CBCoupling* coupling, double& length)
{
    // Only a spacer sets length, with an undefined length read as zero; otherwise length keeps the
    // caller's value.
    if (!coupling)
        return false;
    const CBBaseCoupling& values = *coupling;
    if (values.GetCouplingType() != CBBaseCoupling::CT_SPACER)
        return false;
    length = MasterOrZero(values.GetCouplingLength().GetValue());
    return true;
}

bool MasterModeFollowsLeft(CBMoveMeasurement::EMoveDirections mode)
{
    // Modes in which the left neighbour coupling follows the move.
    return mode == CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC || mode == CBMoveMeasurement::MOVE_RIGHT_STATIC_FREE;
}

bool MasterModeFollowsRight(CBMoveMeasurement::EMoveDirections mode)
{
    // Modes in which the right neighbour coupling follows the move.
    return mode == CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC || mode == CBMoveMeasurement::MOVE_LEFT_STATIC_FREE;
}

bool MasterModeIsBoard(CBMoveMeasurement::EMoveDirections mode)
{
    // Board modes update both neighbours.
    return mode == CBMoveMeasurement::MOVE_BOARD_LEFT_FIRST_FOOT || mode == CBMoveMeasurement::MOVE_BOARD_LEFT_LAST_FOOT;
}

// Changes of a neighbour: angle and offset deltas per direction.
void MasterApplyNeighbour(CBMoveMeasurement& move, double angleH, double offsetH, double angleV, double offsetV,
    unsigned int parent)
{
    move.SetDeltaAngle(DIRECTION_X, angleH, false);
    move.SetDeltaOffset(DIRECTION_X, offsetH, false, kMasterU);
    move.SetDeltaAngle(DIRECTION_Y, angleV, false);
    move.SetDeltaOffset(DIRECTION_Y, offsetV, false, kMasterU);
    // Links the neighbour's move to the measured coupling's move.
    move.SetParentMoveMeasurementId(parent);
}

} // namespace

// A first-plane reading equal to this marks a point without usable data; initial points and move
// points skip it.
const double CBMasterMoveMeasurement::INVALID_READING = -8.192;

CBMasterMoveMeasurement::CBMasterMoveMeasurement(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_InitialPoint { 0.0, 0.0, 0.0, 0.0, 0.0 }
    , m_CurrentPoint { 0.0, 0.0, 0.0, 0.0, 0.0 }
    , m_DeltaPoint { 0.0, 0.0, 0.0, 0.0, 0.0 }
{
    Init();
}

CBMasterMoveMeasurement::CBMasterMoveMeasurement(
    const CBMasterMoveMeasurement* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_InitialPoint { 0.0, 0.0, 0.0, 0.0, 0.0 }
    , m_CurrentPoint { 0.0, 0.0, 0.0, 0.0, 0.0 }
    , m_DeltaPoint { 0.0, 0.0, 0.0, 0.0, 0.0 }
{
    Init();
    if (!source)
        return;
    // CopyFrom takes only the set-up. Move measurements, deltas, saved fixation data and the
    // sensor serial number stay as Init left them.
    m_strSensorSerialNumber.clear();
    CopyFrom(*source);
}

CBMasterMoveMeasurement::~CBMasterMoveMeasurement() = default;

void CBMasterMoveMeasurement::Init()
{
    m_eMoveOrientation = MOVE_ORIENTATION_BOTH;
    m_dSensorConstant = kMasterU;
    m_pMeasuredCoupling = nullptr;
    m_pLeftCoupling = nullptr;
    m_pRightCoupling = nullptr;
    m_pLeftMove = nullptr;
    m_pRightMove = nullptr;
    m_LeftSide = SMachineSide();
    m_RightSide = SMachineSide();
    m_eStaticMode = CBMoveMeasurement::MOVE_NONE;
    m_pTrain = nullptr;
    // -1 means no coupling position is chosen, and Initialize refuses to start with it.
    m_iMeasuredCouplingPosition = -1;
    m_bInitialPointStored = false;
    m_eResultType = RESULT_MEASURED_TO_TARGET;
    m_UsedToAverage.clear();
    m_pSavedStaticMachine = nullptr;
    m_iSavedHistoryLabelIndex = 0;
    m_iSensorAveragingIndex = 0;
    for (int i = 0; i < 4; ++i) {
        m_aCurrentDeltas[i] = 0.0;
        m_aExtendedDeltas[i] = 0.0;
    }
    m_dDistanceBetweenFirstPlaneAndPosts = kMasterU;
    RemoveAllMoveMeasurements();
    ClearTrainFixationData();
}

void CBMasterMoveMeasurement::CopyFrom(const CBMasterMoveMeasurement& source)
{
    m_eMoveOrientation = source.m_eMoveOrientation;
    m_dSensorConstant = source.m_dSensorConstant;
    // Couplings, sides and the train are shared with the source.
    m_pMeasuredCoupling = source.m_pMeasuredCoupling;
    m_pLeftCoupling = source.m_pLeftCoupling;
    m_pRightCoupling = source.m_pRightCoupling;
    m_LeftSide = source.m_LeftSide;
    m_RightSide = source.m_RightSide;
    m_eStaticMode = source.m_eStaticMode;
    m_pTrain = source.m_pTrain;
}

CBMasterMoveMeasurement& CBMasterMoveMeasurement::operator=(const CBMasterMoveMeasurement& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool CBMasterMoveMeasurement::Serialize(CBArchive& archive)
{
    // Only an empty class frame is written or read; no field is stored.
    Begin(archive, CLASS_ID);
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

// Set-up

CBMachine* CBMasterMoveMeasurement::MachineAt(long position) const
{
    if (!m_pTrain)
        return nullptr;
    CBTrainElement* element = m_pTrain->GetElementAt(position);
    // Null for a missing element or for one that is not a machine.
    if (!element || element->GetElementType() != CBTrainElement::ELEMENT_TYPE_MACHINE)
        return nullptr;
    return static_cast<CBMachine*>(element);
}

CBCoupling* CBMasterMoveMeasurement::CouplingAt(long position) const
{
    if (!m_pTrain)
        return nullptr;
    CBTrainElement* element = m_pTrain->GetElementAt(position);
    if (!element || element->GetElementType() != CBTrainElement::ELEMENT_TYPE_COUPLING)
        return nullptr;
    return qobject_cast<CBCoupling*>(element);
}

bool CBMasterMoveMeasurement::SetInitCouplingPos(int position)
{
    // Needs the train to be set already; a position without a coupling leaves the previous choice
    // in place.
    CBCoupling* coupling = CouplingAt(position);
    if (!coupling)
        return false;
    m_pMeasuredCoupling = coupling;
    m_iMeasuredCouplingPosition = position;
    return true;
}

void CBMasterMoveMeasurement::SetDistanceBetweenFirstPlaneAndPosts(double distance)
{
    // An unchanged distance emits nothing.
    if (distance == m_dDistanceBetweenFirstPlaneAndPosts)
        return;
    m_dDistanceBetweenFirstPlaneAndPosts = distance;
    emit signalModified();
    // The first move gets the distance as well.
    if (CBMoveMeasurement* first = FirstMove())
        first->SetDistanceBetweenFirstPlaneAndPosts(distance);
}

void CBMasterMoveMeasurement::SetSensorAveragingIndex(int index)
{
    m_iSensorAveragingIndex = index;
    // The template and every appended move that still exists get the same index.
    m_TemplateMeasurement.SetSensorAveragingIndex(index);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetSensorAveragingIndex(index);
}

void CBMasterMoveMeasurement::SetSensorSerialNumber(const QString& serialNumber)
{
    m_strSensorSerialNumber = serialNumber;
    m_TemplateMeasurement.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, serialNumber);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, serialNumber);
}

void CBMasterMoveMeasurement::SetLaserSerialNumber(QString& serialNumber)
{
    // Not kept in a member. AppendMoveMeasurement resets the template and SetMeasurementInitData
    // reapplies only the sensor serial number and averaging index, so moves appended later lack
    // this value.
    m_TemplateMeasurement.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_LASER, serialNumber);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_LASER, serialNumber);
}

void CBMasterMoveMeasurement::SetSensorCalibrationDate(QDate& date)
{
    // As with the laser serial number, only the current template and existing moves get the date.
    m_TemplateMeasurement.SetCalibrationDate(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, date);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetCalibrationDate(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, date);
}

void CBMasterMoveMeasurement::SetLaserCalibrationDate(QDate& date)
{
    m_TemplateMeasurement.SetCalibrationDate(CBSensorBaseMeasurement::SENSOR_POSITION_LASER, date);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetCalibrationDate(CBSensorBaseMeasurement::SENSOR_POSITION_LASER, date);
}

void CBMasterMoveMeasurement::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    m_TemplateMeasurement.SetSensorType(type);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetSensorType(type);
}

// Start of a move

bool CBMasterMoveMeasurement::Initialize(bool useMovePoints, bool initialPointStored)
{
    const QString method = QStringLiteral("Initialise");
    // Deltas from an earlier move are dropped, the extended ones included.
    for (int i = 0; i < 4; ++i) {
        m_aCurrentDeltas[i] = 0.0;
        m_aExtendedDeltas[i] = 0.0;
    }
    // With true, the first reading in UpdateMeasurement is not taken as the initial point.
    m_bInitialPointStored = initialPointStored;
    if (m_iMeasuredCouplingPosition == -1) {
        SetError(CBErrorHandler::KIND_CHECK, kMasterMsgNoPosition, method, QString());
        return false;
    }
    CBCoupling* coupling = m_pMeasuredCoupling;
    if (!coupling)
        return false;
    // The train comes from the coupling and replaces any earlier one.
    m_pTrain = coupling->GetTrain();
    if (!m_pTrain) {
        SetError(CBErrorHandler::KIND_CHECK, kMasterMsgNoTrain, method, QString());
        return false;
    }
    m_UsedToAverage.clear();
    // The move works on the current measurements; the label the user looked
    // at comes back when the move is taken back.
    m_iSavedHistoryLabelIndex = m_pTrain->GetSelectedHistoryLabelIndex();
    m_pTrain->SetSelectedHistoryLabelIndex(0);
    m_TemplateMeasurement.SetTime();
    CBMoveMeasurement* move = AppendMoveMeasurement(coupling, useMovePoints);
    if (!move) {
        SetError(CBErrorHandler::KIND_LIMIT, kMasterMsgAppendFailed, method, QString());
        return false;
    }
    // The measured coupling's move carries the static mode.
    move->SetMoveMode(m_eStaticMode);
    const double distance = coupling->GetDistFromSensorToCoupling().GetUnitValue();
    // The distance goes in both as a number and as text.
    move->SetDistanceFromSensorToCoupling(distance, QStringLiteral("%1").arg(distance, 0, 'g'));
    // The position is read back from the train, so the neighbour lookups use where the coupling
    // sits now.
    const long position = m_pTrain->GetPosition(coupling);
    if (position >= 0)
        m_iMeasuredCouplingPosition = int(position);
    m_LeftSide = SMachineSide();
    m_RightSide = SMachineSide();
    // Both neighbours of the coupling must be machines; InitializeRemainingTrain builds on these
    // sides.
    m_LeftSide.machine = MachineAt(m_iMeasuredCouplingPosition - 1);
    m_RightSide.machine = MachineAt(m_iMeasuredCouplingPosition + 1);
    if (!m_LeftSide.machine || !m_RightSide.machine) {
        SetError(CBErrorHandler::KIND_CHECK, kMasterMsgNoTrain, method, QString());
        return false;
    }
    return true;
}

CBMoveMeasurement* CBMasterMoveMeasurement::AppendMoveMeasurement(CBCoupling* coupling, bool useMovePoints)
{
    if (!coupling || !m_pTrain)
        return nullptr;
    {
        // Assigning a default-constructed move and then calling Init resets the template.
        // Everything set on it before is lost except what SetMeasurementInitData applies again.
        const CBMoveMeasurement fresh;
        m_TemplateMeasurement = fresh;
    }
    m_TemplateMeasurement.Init();
    SetMeasurementInitData(coupling, &m_TemplateMeasurement, useMovePoints);
    m_TemplateMeasurement.SetUsedToAverage(true);
    // The measurements already used to average are recorded before the new one is added, so
    // DeleteMoveMeasurements can restore them.
    AssignAverageMeasurementList(coupling);
    CBBaseMeasurement* added = coupling->AddMeasurement(m_TemplateMeasurement, false);
    // Anything other than a move measurement counts as failure.
    if (!added || added->GetMeasurementType() != CBBaseMeasurement::MEASUREMENT_TYPE_MOVE)
        return nullptr;
    auto* move = static_cast<CBMoveMeasurement*>(added);
    // The appended move is tracked for the sensor, state and error setters.
    m_MoveMeasurements.append(move);
    return move;
}

bool CBMasterMoveMeasurement::SetMeasurementInitData(
    CBCoupling* coupling, CBMoveMeasurement* measurement, bool useMovePoints)
{
    if (!coupling || !measurement)
        return false;
    measurement->SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, m_strSensorSerialNumber);
    measurement->SetSensorAveragingIndex(m_iSensorAveragingIndex);
    // A coupling without measurements starts from zero in both directions.
    if (coupling->GetNumberOfMeasurements() == 0) {
        for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
            measurement->SetInitAngle(direction, 0.0);
            measurement->SetInitOffset(direction, 0.0, kMasterU);
        }
        return true;
    }
    // With move points, the first defined, valid point of any move measurement, in list order,
    // gives the start values, raw offsets included.
    if (useMovePoints) {
        for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
            CBBaseMeasurement* item = coupling->GetMeasurementAt(i);
            if (!item || item->GetClassID() != CBMoveMeasurement::CLASS_ID)
                continue;
            const CBMovePointList& points = static_cast<CBMoveMeasurement*>(item)->GetMovePoints();
            for (unsigned int p = 0; p < points.GetCount(); ++p) {
                const CBMovePoint* point = points.GetAt(p);
                if (!point || !point->GetMeasuredPoint().IsDefined(true)
                    || point->GetMeasuredPoint().GetXAtFirstPlane() == INVALID_READING)
                    continue;
                for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
                    measurement->SetInitAngle(direction, point->GetAngle(direction));
                    measurement->SetInitOffset(direction, point->GetOffset(direction), point->GetRawOffset(direction));
                }
                return true;
            }
        }
    }
    // Otherwise the start values are the coupling's measured result, and raw offsets stay
    // undefined.
    SCouplingResult horizontal { 0.0, 0.0 };
    SCouplingResult vertical { 0.0, 0.0 };
    coupling->GetMeasuredResult(horizontal, vertical, -1); // over all history labels
    measurement->SetInitAngle(DIRECTION_X, horizontal.angle);
    measurement->SetInitOffset(DIRECTION_X, horizontal.offset, kMasterU);
    measurement->SetInitAngle(DIRECTION_Y, vertical.angle);
    measurement->SetInitOffset(DIRECTION_Y, vertical.offset, kMasterU);
    return true;
}

CBMoveMeasurement* CBMasterMoveMeasurement::GetMoveMeasurementAt(int index) const
{
    if (index < 0 || index >= m_MoveMeasurements.count())
        return nullptr;
    return m_MoveMeasurements.at(index);
}

CBCoupling* CBMasterMoveMeasurement::GetNeighbourCoupling(ESides side) const
{
    return side == SIDE_LEFT ? m_pLeftCoupling : m_pRightCoupling;
}

CBMoveMeasurement* CBMasterMoveMeasurement::GetNeighbourMove(ESides side) const
{
    return side == SIDE_LEFT ? m_pLeftMove : m_pRightMove;
}

void CBMasterMoveMeasurement::FillMachineSide(SMachineSide& side)
{
    // Fields are reset first, so a null machine leaves a side with no length and no fixed foot.
    CBMachine* machine = side.machine;
    side.numberOfFixations = 0;
    side.hasFixedFixation = false;
    side.machineLength = 0.0;
    side.fixedFixationPosition = 0.0;
    if (!machine)
        return;
    side.machineLength = machine->GetTotalLength();
    side.numberOfFixations = int(machine->GetNumberOfFixations());
    // Only the first fixed foot counts. Its position is the machine's distance to the left
    // reference plus the foot's reference distance, with undefined parts read as zero.
    for (long i = 0; i < machine->GetNumberOfFixations(); ++i) {
        const CBFixation* fixation = machine->GetFixationAt(i);
        if (!fixation || !fixation->GetFixed())
            continue;
        side.fixedFixationPosition = MasterOrZero(machine->GetDistanceToLeftReference().GetValue())
            + MasterOrZero(fixation->GetReferenceDistance().GetValue());
        side.hasFixedFixation = true;
        break;
    }
}

bool CBMasterMoveMeasurement::InitializeRemainingTrain(ERemainingTrainInitializationRestriction restriction)
{
    // Must follow Initialize, which sets the two side machines.
    FillMachineSide(m_LeftSide);
    FillMachineSide(m_RightSide);
    const long position = m_iMeasuredCouplingPosition;
    const long count = m_pTrain ? m_pTrain->GetNumberOfElements() : 0;
    // Neighbour couplings sit two positions away, across a machine. Example: a measured coupling
    // at 3 gives 1 on the left and, with more than 5 elements, 5 on the right. Because position −
    // 2 must be above zero, element 0 is never picked.
    m_pLeftCoupling = position - 2 > 0 && restriction != RESTRICTION_NO_LEFT ? CouplingAt(position - 2) : nullptr;
    m_pRightCoupling
        = position + 2 < count && restriction != RESTRICTION_NO_RIGHT ? CouplingAt(position + 2) : nullptr;
    m_pLeftMove = nullptr;
    m_pRightMove = nullptr;
    // When following the left, the right coupling is dropped and a left coupling is required.
    if (MasterModeFollowsLeft(m_eStaticMode)) {
        m_pRightCoupling = nullptr;
        if (!m_pLeftCoupling)
            return false;
        m_pLeftMove = AppendMoveMeasurement(m_pLeftCoupling, false);
        return m_pLeftMove != nullptr;
    }
    if (MasterModeFollowsRight(m_eStaticMode)) {
        m_pLeftCoupling = nullptr;
        if (!m_pRightCoupling)
            return false;
        m_pRightMove = AppendMoveMeasurement(m_pRightCoupling, false);
        return m_pRightMove != nullptr;
    }
    // Board modes append to whichever neighbours exist; a failed append stops with false.
    if (MasterModeIsBoard(m_eStaticMode)) {
        if (m_pLeftCoupling) {
            m_pLeftMove = AppendMoveMeasurement(m_pLeftCoupling, false);
            if (!m_pLeftMove)
                return false;
        }
        if (m_pRightCoupling) {
            m_pRightMove = AppendMoveMeasurement(m_pRightCoupling, false);
            if (!m_pRightMove)
                return false;
        }
    }
    // Other modes append nothing and still succeed.
    return true;
}

// Readings

void CBMasterMoveMeasurement::SetInitialPoint(SMoveDataPoint point)
{
    m_InitialPoint = point;
    // Y is stored negated to match m_CurrentPoint, which UpdateMeasurement negates the same way.
    m_InitialPoint.y1 = MasterNegated(point.y1);
    m_InitialPoint.y2 = MasterNegated(point.y2);
}

void CBMasterMoveMeasurement::RestartMeasurement()
{
    // Extended deltas stay, so the next reading starts a new leg on top of them.
    for (double& delta : m_aCurrentDeltas)
        delta = 0.0;
    m_bInitialPointStored = false;
}

void CBMasterMoveMeasurement::StoreExtendDelta()
{
    // Example: a vertical angle delta of 0.002 stored here, then a restart and a new delta of
    // 0.001, report 0.003 in total.
    for (int i = 0; i < 4; ++i)
        m_aExtendedDeltas[i] += m_aCurrentDeltas[i];
}

void CBMasterMoveMeasurement::StoreInitialMovePoint()
{
    CBCoupling* coupling = m_pMeasuredCoupling;
    if (!coupling)
        return;
    // Zeroed first, so without a usable move point the initial point is all zeros. The stored flag
    // is not changed here.
    m_InitialPoint = { 0.0, 0.0, 0.0, 0.0, 0.0 };
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* item = coupling->GetMeasurementAt(i);
        if (!item || item->GetMeasurementType() != CBBaseMeasurement::MEASUREMENT_TYPE_MOVE)
            continue;
        const CBMovePointList& points = static_cast<CBMoveMeasurement*>(item)->GetMovePoints();
        for (unsigned int p = 0; p < points.GetCount(); ++p) {
            const CBMovePoint* point = points.GetAt(p);
            if (!point)
                continue;
            const CBMeasuredPoint& measured = point->GetMeasuredPoint();
            if (!measured.IsDefined(true) || measured.GetXAtFirstPlane() == INVALID_READING)
                continue;
            SetInitialPoint({ measured.GetXAtFirstPlane(), measured.GetYAtFirstPlane(),
                measured.GetXAtSecondPlane(), measured.GetYAtSecondPlane(), measured.GetAngle() });
            return;
        }
    }
}

bool CBMasterMoveMeasurement::MakeDeltaPoint()
{
    // Initial minus current for both planes; the angle is the current one.
    m_DeltaPoint.x1 = m_InitialPoint.x1 - m_CurrentPoint.x1;
    m_DeltaPoint.y1 = m_InitialPoint.y1 - m_CurrentPoint.y1;
    m_DeltaPoint.x2 = m_InitialPoint.x2 - m_CurrentPoint.x2;
    m_DeltaPoint.y2 = m_InitialPoint.y2 - m_CurrentPoint.y2;
    m_DeltaPoint.angle = m_CurrentPoint.angle;
    return true;
}

bool CBMasterMoveMeasurement::Normalize()
{
    return Normalize(m_DeltaPoint);
}

// Rotates the delta back by its rotation angle, flips Y and sets the angle to zero. Example: at 90
// degrees, x1 = 1 and y1 = 0 become x1 = 0 and y1 = −1.
bool CBMasterMoveMeasurement::Normalize(SMoveDataPoint& point)
{
    // Rotated back to the 0 o'clock position.
    const double a = point.angle * kMasterPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double x1 = point.x1 * c - point.y1 * s;
    const double y1 = -(point.x1 * s + point.y1 * c);
    const double x2 = point.x2 * c - point.y2 * s;
    const double y2 = -(point.x2 * s + point.y2 * c);
    point = { x1, y1, x2, y2, 0.0 };
    return true;
}

double CBMasterMoveMeasurement::CorrectedSensorDistance(CBCoupling& coupling, double distance) const
{
    // Corrects the distance by sensor type. The two Vesk types use the distance to the posts,
    // which UpdateMeasurement requires to be defined.
    switch (coupling.GetSensorType()) {
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA:
        return distance + CBGyrentaMeasurement::SENSOR_DISTANCE_OFFSET;
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK:
        return distance + m_dDistanceBetweenFirstPlaneAndPosts;
    case CJXKorvathenSensor::SENSOR_TYPE_VESK:
        return distance - m_dDistanceBetweenFirstPlaneAndPosts;
    default:
        return distance;
    }
}

bool CBMasterMoveMeasurement::UpdateMeasurement(const SMoveDataPoint& p, bool recordMovePoint)
{
    // Every field must be defined, and the orientation must not be invalid.
    if (MasterUndefined(p.y1) || MasterUndefined(p.y2) || MasterUndefined(p.x1) || MasterUndefined(p.x2)
        || MasterUndefined(p.angle))
        return false;
    if (m_eMoveOrientation == MOVE_ORIENTATION_INVALID)
        return false;
    if (!m_bInitialPointStored) {
        // Without recording, the first reading only becomes the initial point and no change is
        // written.
        if (!recordMovePoint) {
            SetInitialPoint(p);
            m_bInitialPointStored = true;
            return true;
        }
        if (p.y1 == INVALID_READING) {
            // No reading to start from; the next one is a candidate again.
            m_InitialPoint = { 0.0, 0.0, 0.0, 0.0, 0.0 };
        } else {
            SetInitialPoint(p);
            m_bInitialPointStored = true;
        }
    }
    // When recording, the same reading also produces a change, which is zero right after a fresh
    // initial point.
    m_CurrentPoint = p;
    m_CurrentPoint.y1 = -p.y1;
    m_CurrentPoint.y2 = -p.y2;
    MakeDeltaPoint();
    Normalize();
    // The sensor constant divides the plane differences, so an undefined or zero constant is
    // refused.
    const double k = m_dSensorConstant;
    if (MasterUndefined(k) || k == 0.0)
        return false;
    CBCoupling* coupling = m_pMeasuredCoupling;
    if (!coupling)
        return false;
    const CJXKorvathenSensor::ESensorType sensor = coupling->GetSensorType();
    if ((sensor == CJXKorvathenSensor::SENSOR_TYPE_VESK || sensor == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK)
        && MasterUndefined(m_dDistanceBetweenFirstPlaneAndPosts))
        return false;
    CBMoveMeasurement* first = FirstMove();
    // The move point stores the reading as received, not negated, together with the sensor
    // constant.
    if (recordMovePoint && first) {
        first->AddMovePoint();
        if (CBMovePoint* point = FirstMoveCurrentPoint()) {
            point->SetMeasuredPoint(p.x1, p.y1, p.angle, p.x2, p.y2);
            point->SetSensorConstant(k);
        }
    }
    const SMoveDataPoint& delta = m_DeltaPoint;
    double working[4];
    // Angles come from the difference between the two planes over the constant. Example: y2 − y1 =
    // 0.1 with k = 100 gives atan(0.001) ≈ 0.001.
    working[MASTER_V_ANGLE] = std::atan((delta.y2 - delta.y1) / k);
    working[MASTER_H_ANGLE] = std::atan((delta.x2 - delta.x1) / k);
    // The raw offset is the first-plane change with its sign flipped.
    const double rawV = -delta.y1;
    const double rawH = -delta.x1;
    const CBBaseCoupling& values = *coupling;
    // Offsets are carried to the coupling with the sensor-corrected distance; an undefined
    // distance or length reads as zero.
    const double distance = CorrectedSensorDistance(*coupling, MasterOrZero(coupling->GetDistFromSensorToCoupling().GetValue()));
    const double length = MasterOrZero(values.GetCouplingLength().GetValue());
    const CBBaseCoupling::ECouplingType type = values.GetCouplingType();
    working[MASTER_V_OFFSET]
        = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(rawV, working[MASTER_V_ANGLE], distance, length, type);
    working[MASTER_H_OFFSET]
        = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(rawH, working[MASTER_H_ANGLE], distance, length, type);
    // The current deltas keep the value of this leg alone. The reported values add the extended
    // deltas, and undefined values are left as they are.
    for (int i = 0; i < 4; ++i) {
        m_aCurrentDeltas[i] = working[i];
        if (!MasterUndefined(working[i]))
            working[i] += m_aExtendedDeltas[i];
    }
    const SCouplingResult vertical { working[MASTER_V_OFFSET], working[MASTER_V_ANGLE] };
    const SCouplingResult horizontal { working[MASTER_H_OFFSET], working[MASTER_H_ANGLE] };
    const SCouplingResult none { 0.0, 0.0 };
    // Vertical writes DIRECTION_Y and horizontal writes DIRECTION_X of the first move; the
    // neighbours get a zero change in the direction that is not moved.
    switch (m_eMoveOrientation) {
    case MOVE_ORIENTATION_VERTICAL:
        if (!PerformDeltaMove(vertical.angle, vertical.offset, MOVE_ORIENTATION_VERTICAL, rawV, recordMovePoint))
            return false;
        UpdateMeasurementOnRemainingTrain(none, vertical);
        return true;
    case MOVE_ORIENTATION_HORIZONTAL:
        if (!PerformDeltaMove(
                horizontal.angle, horizontal.offset, MOVE_ORIENTATION_HORIZONTAL, rawH, recordMovePoint))
            return false;
        UpdateMeasurementOnRemainingTrain(horizontal, none);
        return true;
    case MOVE_ORIENTATION_BOTH: {
        bool anyUndefined = false;
        for (double value : working)
            anyUndefined = anyUndefined || MasterUndefined(value);
        // When recording with any undefined value, both directions get undefined changes while the
        // raw offsets are still stored, and the neighbours are not touched.
        if (recordMovePoint && anyUndefined) {
            PerformDeltaMove(kMasterU, kMasterU, MOVE_ORIENTATION_VERTICAL, rawV, true);
            PerformDeltaMove(kMasterU, kMasterU, MOVE_ORIENTATION_HORIZONTAL, rawH, true);
            return true;
        }
        if (!PerformDeltaMove(vertical.angle, vertical.offset, MOVE_ORIENTATION_VERTICAL, rawV, recordMovePoint))
            return false;
        if (!PerformDeltaMove(
                horizontal.angle, horizontal.offset, MOVE_ORIENTATION_HORIZONTAL, rawH, recordMovePoint))
            return false;
        UpdateMeasurementOnRemainingTrain(horizontal, vertical);
        return true;
    }
    default:
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMasterMsgBadOrientation, QStringLiteral("UpdateMeasurement"),
            QString());
        return false;
    }
}

bool CBMasterMoveMeasurement::PerformDeltaMove(
    double angle, double offset, EMoveOrientation orientation, double rawOffset, bool toMovePoint)
{
    // Only the two single orientations are accepted here.
    switch (orientation) {
    case MOVE_ORIENTATION_VERTICAL:
        return PerformMoveVertically(angle, offset, rawOffset, toMovePoint);
    case MOVE_ORIENTATION_HORIZONTAL:
        return PerformMoveHorizontally(angle, offset, rawOffset, toMovePoint);
    default:
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMasterMsgBadOrientation, QStringLiteral("PerformDeltaMove"),
            QString());
        return false;
    }
}

bool CBMasterMoveMeasurement::PerformMoveVertically(double angle, double offset, double rawOffset, bool toMovePoint)
{
    CBMoveMeasurement* first = FirstMove();
    if (!first) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMasterMsgNoFirstMove, QStringLiteral("PerformMoveVertically"),
            QString());
        return false;
    }
    // Vertical changes go to DIRECTION_Y.
    first->SetDeltaAngle(DIRECTION_Y, angle, toMovePoint);
    first->SetDeltaOffset(DIRECTION_Y, offset, toMovePoint, rawOffset);
    return true;
}

bool CBMasterMoveMeasurement::PerformMoveHorizontally(
    double angle, double offset, double rawOffset, bool toMovePoint)
{
    CBMoveMeasurement* first = FirstMove();
    if (!first) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kMasterMsgNoFirstMove,
            QStringLiteral("PerformMoveHorizontally"), QString());
        return false;
    }
    // Horizontal changes go to DIRECTION_X.
    first->SetDeltaAngle(DIRECTION_X, angle, toMovePoint);
    first->SetDeltaOffset(DIRECTION_X, offset, toMovePoint, rawOffset);
    return true;
}

// The remaining train

bool CBMasterMoveMeasurement::UpdateMeasurementOnRemainingTrain(
    const SCouplingResult& horizontal, const SCouplingResult& vertical)
{
    // The parent id stays 0 unless the measured coupling's newest measurement is a move. In that
    // case the move also gets the static mode and the template gets the parent id.
    unsigned int parent = 0;
    if (CBCoupling* coupling = m_pMeasuredCoupling) {
        CBBaseMeasurement* newest = coupling->GetLastMeasurement();
        if (newest && newest->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE) {
            parent = unsigned(newest->GetMeasurementID());
            static_cast<CBMoveMeasurement*>(newest)->SetMoveMode(m_eStaticMode);
            m_TemplateMeasurement.SetParentMoveMeasurementId(parent);
        }
    }
    // A following neighbour gets the angle change negated and its offset from CalcOffset.
    if (MasterModeFollowsLeft(m_eStaticMode) && m_pLeftMove) {
        const QPair<double, double> offsets = CalcOffset(SIDE_LEFT, horizontal, vertical);
        MasterApplyNeighbour(*m_pLeftMove, MasterNegated(horizontal.angle), offsets.first,
            MasterNegated(vertical.angle), offsets.second, parent);
    }
    if (MasterModeFollowsRight(m_eStaticMode) && m_pRightMove) {
        const QPair<double, double> offsets = CalcOffset(SIDE_RIGHT, horizontal, vertical);
        MasterApplyNeighbour(*m_pRightMove, MasterNegated(horizontal.angle), offsets.first,
            MasterNegated(vertical.angle), offsets.second, parent);
    }
    // In board modes both machines turn. The angle change is first split between them, each side's
    // offset comes from its share, and all values are negated.
    if (MasterModeIsBoard(m_eStaticMode)) {
        QPair<double, double> left(0.0, 0.0);
        QPair<double, double> right(0.0, 0.0);
        CalcAnglesForBoardModes(horizontal, vertical, left, right);
        SCouplingResult h = horizontal;
        SCouplingResult v = vertical;
        if (m_pLeftMove) {
            h.angle = left.first;
            v.angle = left.second;
            const QPair<double, double> offsets = CalcOffsetForBoardModes(SIDE_LEFT, h, v);
            MasterApplyNeighbour(*m_pLeftMove, MasterNegated(left.first), MasterNegated(offsets.first),
                MasterNegated(left.second), MasterNegated(offsets.second), parent);
        }
        if (m_pRightMove) {
            h.angle = right.first;
            v.angle = right.second;
            const QPair<double, double> offsets = CalcOffsetForBoardModes(SIDE_RIGHT, h, v);
            MasterApplyNeighbour(*m_pRightMove, MasterNegated(right.first), MasterNegated(offsets.first),
                MasterNegated(right.second), MasterNegated(offsets.second), parent);
        }
    }
    // Returns true in every case.
    return true;
}

QPair<double, double> CBMasterMoveMeasurement::CalcOffset(
    ESides side, SCouplingResult horizontal, SCouplingResult vertical)
{
    const SMachineSide& record = side == SIDE_LEFT ? m_LeftSide : m_RightSide;
    CBCoupling* neighbour = GetNeighbourCoupling(side);
    CBCoupling* measured = m_pMeasuredCoupling;
    if (measured) {
        const CBBaseCoupling& values = *measured;
        const CBBaseCoupling::ECouplingType type = values.GetCouplingType();
        // For these coupling types the offset change is left out, and only the angles move the
        // neighbour.
        if (type == CBBaseCoupling::CT_SINGLE_PLAIN || type == CBBaseCoupling::CT_CARDAN) {
            horizontal.offset = 0.0;
            vertical.offset = 0.0;
        }
    }
    // A change that has no value moves the neighbour by no known amount.
    if (MasterUndefined(horizontal.angle) || MasterUndefined(horizontal.offset) || MasterUndefined(vertical.angle)
        || MasterUndefined(vertical.offset))
        return { kMasterU, kMasterU };
    // s is −1 toward the left and +1 toward the right. Example on the right: machine length 800,
    // angle 0.001 and offset 0.3 give 0.8 − 0.3 = 0.5; a neighbour spacer 200 long adds 100 ·
    // 0.001 = 0.1, giving 0.6.
    const double s = side == SIDE_LEFT ? -1.0 : 1.0;
    const double l = record.machineLength;
    double a = s * std::sin(horizontal.angle) * l - horizontal.offset;
    double b = s * std::sin(vertical.angle) * l - vertical.offset;
    double length = 0.0;
    if (MasterIsSpacer(neighbour, length)) {
        a += s * (length / 2.0) * std::tan(horizontal.angle);
        b += s * (length / 2.0) * std::tan(vertical.angle);
    }
    // Each spacer, the neighbour's and the measured one, adds the tangent over half its length.
    if (MasterIsSpacer(measured, length)) {
        a += s * (length / 2.0) * std::tan(horizontal.angle);
        b += s * (length / 2.0) * std::tan(vertical.angle);
    }
    // The first member is horizontal, the second vertical.
    return { a, b };
}

QPair<double, double> CBMasterMoveMeasurement::CalcOffsetForBoardModes(
    ESides side, SCouplingResult horizontal, SCouplingResult vertical)
{
    // The offsets passed in are not used; only the angles and the fixed-foot levers are.
    if (MasterUndefined(horizontal.angle) || MasterUndefined(vertical.angle))
        return { kMasterU, kMasterU };
    double a = 0.0;
    double b = 0.0;
    double sign = 1.0;
    if (side == SIDE_LEFT) {
        // On the left, the lever is the fixed foot's position. Example: a foot at 300 with angle
        // 0.002 gives 0.6.
        const double p = m_LeftSide.fixedFixationPosition;
        a = p * std::sin(horizontal.angle);
        b = p * std::sin(vertical.angle);
    } else {
        // On the right, the lever runs from the fixed foot to the machine end, with the sign
        // reversed.
        const double lever = m_RightSide.machineLength - m_RightSide.fixedFixationPosition;
        a = -lever * std::sin(horizontal.angle);
        b = -lever * std::sin(vertical.angle);
        sign = -1.0;
    }
    double length = 0.0;
    if (MasterIsSpacer(GetNeighbourCoupling(side), length)) {
        a += sign * (length / 2.0) * std::tan(horizontal.angle);
        b += sign * (length / 2.0) * std::tan(vertical.angle);
    }
    return { a, b };
}

void CBMasterMoveMeasurement::CalcAnglesForBoardModes(SCouplingResult horizontal, SCouplingResult vertical,
    QPair<double, double>& left, QPair<double, double>& right)
{
    // Levers from each machine's fixed foot to the measured coupling; a measured spacer adds half
    // its length to both.
    double leftLever = m_LeftSide.machineLength - m_LeftSide.fixedFixationPosition;
    double rightLever = m_RightSide.fixedFixationPosition;
    double length = 0.0;
    if (MasterIsSpacer(m_pMeasuredCoupling, length) && length > 0.0) {
        leftLever += length / 2.0;
        rightLever += length / 2.0;
    }
    // Each machine turns about its fixed foot; the change splits between them.
    const auto split = [leftLever, rightLever](const SCouplingResult& change, double& leftAngle, double& rightAngle) {
        const double theta = change.angle;
        // A zero change leaves the outputs as the caller set them.
        if (theta == 0.0)
            return;
        // An undefined angle or offset makes both shares undefined.
        if (MasterUndefined(theta) || MasterUndefined(change.offset)) {
            leftAngle = kMasterU;
            rightAngle = kMasterU;
            return;
        }
        const double u = change.offset / std::tan(theta);
        const double w = change.offset / std::sin(theta);
        const double a = leftLever + u;
        const double b = rightLever - w;
        const double gamma = kMasterPi - theta;
        // Law of tangents on the triangle whose sides a and b enclose gamma. Its other two angles
        // add up to theta, and rightAngle is the one opposite a. Example: with a = b, x = 0 and
        // each machine gets theta / 2.
        const double x = std::atan(((a - b) / (a + b)) / std::tan(gamma / 2.0));
        rightAngle = kMasterPi / 2.0 - gamma / 2.0 + x;
        leftAngle = theta - rightAngle;
    };
    // The first members are horizontal, the second vertical.
    split(horizontal, left.first, right.first);
    split(vertical, left.second, right.second);
}

void CBMasterMoveMeasurement::UpdateMeasurementAngle(double angle)
{
    CBMoveMeasurement* first = FirstMove();
    if (!first)
        return;
    first->AddAngle(angle);
    // Only the neighbour moves that follow in this mode get the angle too.
    for (CBMoveMeasurement* move : FollowingNeighbourMoves())
        move->AddAngle(angle);
}

QList<CBMoveMeasurement*> CBMasterMoveMeasurement::FollowingNeighbourMoves() const
{
    QList<CBMoveMeasurement*> moves;
    // Board modes count both sides; a null QPointer is left out.
    if ((MasterModeFollowsLeft(m_eStaticMode) || MasterModeIsBoard(m_eStaticMode)) && m_pLeftMove)
        moves.append(m_pLeftMove);
    if ((MasterModeFollowsRight(m_eStaticMode) || MasterModeIsBoard(m_eStaticMode)) && m_pRightMove)
        moves.append(m_pRightMove);
    return moves;
}

bool CBMasterMoveMeasurement::ManualMove(const SCouplingResult& horizontal, const SCouplingResult& vertical)
{
    // Needs a static mode. The given changes go straight to the neighbours without touching the
    // first move.
    if (m_eStaticMode == CBMoveMeasurement::MOVE_NONE)
        return false;
    return UpdateMeasurementOnRemainingTrain(horizontal, vertical);
}

CBMovePoint* CBMasterMoveMeasurement::FirstMoveCurrentPoint() const
{
    CBMoveMeasurement* first = FirstMove();
    if (!first)
        return nullptr;
    const int index = first->GetCurrentMovePoint();
    // A negative index means the first move has no current point yet.
    if (index < 0)
        return nullptr;
    return first->GetMovePoints().GetAt(unsigned(index));
}

void CBMasterMoveMeasurement::UpdateMeasurementTemperature(double first, double second)
{
    // These updates go to the first move's current point, so they belong after the point for the
    // same reading is added.
    if (CBMovePoint* point = FirstMoveCurrentPoint())
        point->SetTemperatureValue(first, second);
}

void CBMasterMoveMeasurement::UpdateMeasurementStatus(CBMovePoint::EStatus status)
{
    if (CBMovePoint* point = FirstMoveCurrentPoint())
        point->SetStatus(status);
}

void CBMasterMoveMeasurement::UpdateMeasurementBatteryStatus(CBMovePoint::EBatteryStatus status)
{
    if (CBMovePoint* point = FirstMoveCurrentPoint())
        point->SetBatteryStatus(status);
}

void CBMasterMoveMeasurement::UpdateVibrationVelocityRMS(double velocity)
{
    if (CBMovePoint* point = FirstMoveCurrentPoint())
        point->SetVibrationVelocityRMS(velocity);
}

void CBMasterMoveMeasurement::StoreInvalidMovePoint(double angle)
{
    CBMoveMeasurement* first = FirstMove();
    if (!first)
        return;
    // Keeps the angle while every reading is undefined.
    first->AddMovePoint();
    if (CBMovePoint* point = FirstMoveCurrentPoint())
        point->SetMeasuredPoint(kMasterU, kMasterU, angle, kMasterU, kMasterU);
}

void CBMasterMoveMeasurement::UpdateMoveReliability(CBBaseMeasurement::EReliability reliability)
{
    if (CBMoveMeasurement* first = FirstMove())
        first->SetMoveReliability(reliability);
    for (CBMoveMeasurement* move : FollowingNeighbourMoves())
        move->SetMoveReliability(reliability);
}

bool CBMasterMoveMeasurement::DeleteMoveMeasurements()
{
    CBCoupling* coupling = m_pMeasuredCoupling;
    if (!coupling)
        return false;
    // Removes the last measurement of the measured coupling, which has to be the move appended by
    // Initialize.
    coupling->DeleteMeasurementAt(coupling->GetNumberOfMeasurements() - 1);
    // The used-to-average flags recorded before the append are then set again.
    SelectAverageMeasurementList(coupling);
    const struct {
        CBCoupling* coupling;
        bool appended;
    } neighbours[] = { { m_pLeftCoupling, !m_pLeftMove.isNull() }, { m_pRightCoupling, !m_pRightMove.isNull() } };
    for (const auto& neighbour : neighbours) {
        if (!neighbour.coupling)
            continue;
        if (neighbour.appended)
            neighbour.coupling->DeleteMeasurementAt(neighbour.coupling->GetNumberOfMeasurements() - 1);
        SelectAverageMeasurementList(neighbour.coupling);
    }
    // The list is emptied, and the history label from before Initialize returns.
    m_UsedToAverage.clear();
    if (m_pTrain)
        m_pTrain->SetSelectedHistoryLabelIndex(m_iSavedHistoryLabelIndex);
    return true;
}

void CBMasterMoveMeasurement::AssignAverageMeasurementList(CBCoupling* coupling)
{
    if (!coupling)
        return;
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* item = coupling->GetMeasurementAt(i);
        // Stores indices, so it relies on the measurement list keeping its order until the
        // restore.
        if (item && item->GetUsedToAverage())
            m_UsedToAverage.append(qMakePair(QPointer<CBCoupling>(coupling), i));
    }
}

void CBMasterMoveMeasurement::SelectAverageMeasurementList(CBCoupling* coupling)
{
    if (!coupling)
        return;
    for (const auto& entry : qAsConst(m_UsedToAverage)) {
        if (entry.first != coupling)
            continue;
        // Only sets flags back to true; other measurements are not cleared.
        if (CBBaseMeasurement* item = coupling->GetMeasurementAt(entry.second))
            item->SetUsedToAverage(true);
    }
}

// Feet

void CBMasterMoveMeasurement::ClearTrainFixationData()
{
    m_aFixationTokens.clear();
}

bool CBMasterMoveMeasurement::StoreTrainFixationData()
{
    ClearTrainFixationData();
    if (!m_pTrain)
        return false;
    // When the train has a static machine, only that machine is saved and the foot tokens stay
    // empty.
    m_pSavedStaticMachine = m_pTrain->GetMachineStatic();
    if (m_pSavedStaticMachine)
        return true;
    // Example: machines with feet fixed, loose and loose, loose, fixed give 1, 2, 4, 2, 2, 1, 4,
    // 8; a machine without feet adds nothing.
    for (long i = 0; i < m_pTrain->GetNumberOfElements(); ++i) {
        CBMachine* machine = MachineAt(i);
        if (!machine || machine->GetNumberOfFixations() == 0)
            continue;
        for (long f = 0; f < machine->GetNumberOfFixations(); ++f) {
            const CBFixation* fixation = machine->GetFixationAt(f);
            m_aFixationTokens.append(fixation && fixation->GetFixed() ? kMasterTokenFixed : kMasterTokenLoose);
        }
        m_aFixationTokens.append(kMasterTokenMachineEnd);
    }
    m_aFixationTokens.append(kMasterTokenTrainEnd);
    return true;
}

bool CBMasterMoveMeasurement::RestoreTrainFixationData()
{
    if (!m_pTrain)
        return false;
    // A saved static machine is made static again, and no foot is touched.
    if (CBMachine* machine = m_pSavedStaticMachine) {
        machine->SetStatic(true);
        return true;
    }
    int token = 0;
    const int count = m_aFixationTokens.count();
    // Walks machines and feet in the order of the store and stops when the tokens run out.
    for (long i = 0; i < m_pTrain->GetNumberOfElements() && token < count; ++i) {
        CBMachine* machine = MachineAt(i);
        if (!machine || machine->GetNumberOfFixations() == 0)
            continue;
        for (long f = 0; f < machine->GetNumberOfFixations() && token < count; ++f) {
            const int value = m_aFixationTokens.at(token);
            // The train changed since the store: stop where the tokens do not fit.
            if (value == kMasterTokenMachineEnd || value == kMasterTokenTrainEnd)
                return true;
            ++token;
            if (CBFixation* fixation = machine->GetFixationAt(f)) {
                if (value == kMasterTokenFixed)
                    fixation->SetFixed(true);
                else if (value == kMasterTokenLoose)
                    fixation->SetFixed(false);
            }
        }
        // If a machine now has fewer feet, the next token is not its end, and the remaining tokens
        // go on to the following machine.
        if (token < count && m_aFixationTokens.at(token) == kMasterTokenMachineEnd)
            ++token;
    }
    return true;
}

bool CBMasterMoveMeasurement::UpdateTrainFixationData()
{
    if (!m_pTrain)
        return false;
    const long position = m_iMeasuredCouplingPosition;
    // Only works for a coupling between two machines.
    CBMachine* left = MachineAt(position - 1);
    CBMachine* right = MachineAt(position + 1);
    if (!left || !right)
        return false;
    UpdateFixationOnLeftMachine(left);
    UpdateFixationOnRightMachine(right);
    // Every other machine of the train, in steps of two past the neighbours, gets all feet
    // loosened. Example: a coupling at 3 in 9 elements gives 0, 6 and 8.
    QList<long> others;
    for (long i = position - 3; i >= 0; i -= 2)
        others.prepend(i);
    for (long i = position + 3; i < m_pTrain->GetNumberOfElements(); i += 2)
        others.append(i);
    for (long i : qAsConst(others)) {
        CBMachine* machine = MachineAt(i);
        // A non-machine at one of these positions ends with false, after the earlier ones are
        // already loosened.
        if (!machine)
            return false;
        for (long f = 0; f < machine->GetNumberOfFixations(); ++f)
            if (CBFixation* fixation = machine->GetFixationAt(f))
                fixation->SetFixed(false);
    }
    return true;
}

bool CBMasterMoveMeasurement::UpdateFixationOnLeftMachine(CBMachine* machine)
{
    CBMoveMeasurement* first = FirstMove();
    if (!first)
        return false;
    // Works from the first move's mode. A static left machine gets its first and last feet fixed;
    // board modes fix one foot only when none is fixed yet.
    switch (first->GetMoveMode()) {
    case CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC: {
        const bool leftFoot = FixMostLeftFoot(machine);
        const bool rightFoot = FixMostRightFoot(machine);
        return leftFoot || rightFoot;
    }
    case CBMoveMeasurement::MOVE_BOARD_LEFT_FIRST_FOOT:
        return GetNumberOfFixedFeet(machine) == 0 ? FixMostLeftFoot(machine) : true;
    case CBMoveMeasurement::MOVE_BOARD_LEFT_LAST_FOOT:
        return GetNumberOfFixedFeet(machine) == 0 ? FixMostRightFoot(machine) : true;
    default:
        return false;
    }
}

bool CBMasterMoveMeasurement::UpdateFixationOnRightMachine(CBMachine* machine)
{
    CBMoveMeasurement* first = FirstMove();
    if (!first)
        return false;
    switch (first->GetMoveMode()) {
    case CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC: {
        const bool leftFoot = FixMostLeftFoot(machine);
        const bool rightFoot = FixMostRightFoot(machine);
        return leftFoot || rightFoot;
    }
    // Mirrored: the first-foot mode fixes the right machine's last foot, and the last-foot mode
    // its first.
    case CBMoveMeasurement::MOVE_BOARD_LEFT_FIRST_FOOT:
        return GetNumberOfFixedFeet(machine) == 0 ? FixMostRightFoot(machine) : true;
    case CBMoveMeasurement::MOVE_BOARD_LEFT_LAST_FOOT:
        return GetNumberOfFixedFeet(machine) == 0 ? FixMostLeftFoot(machine) : true;
    default:
        return false;
    }
}

bool CBMasterMoveMeasurement::FixMostLeftFoot(CBMachine* machine)
{
    if (!machine)
        return false;
    // True for any machine, even one without a foot at that index.
    if (CBFixation* fixation = machine->GetFixationAt(0))
        fixation->SetFixed(true);
    return true;
}

bool CBMasterMoveMeasurement::FixMostRightFoot(CBMachine* machine)
{
    if (!machine)
        return false;
    if (CBFixation* fixation = machine->GetFixationAt(machine->GetNumberOfFixations() - 1))
        fixation->SetFixed(true);
    return true;
}

int CBMasterMoveMeasurement::GetNumberOfFixedFeet(CBMachine* machine) const
{
    if (!machine)
        return 0;
    int fixed = 0;
    for (long f = 0; f < machine->GetNumberOfFixations(); ++f) {
        const CBFixation* fixation = machine->GetFixationAt(f);
        if (fixation && fixation->GetFixed())
            ++fixed;
    }
    return fixed;
}

bool CBMasterMoveMeasurement::CheckBetweenMachineStaticFeet(int position) const
{
    CBMachine* machine = MachineAt(position);
    // True when the machine at the position has at most one fixed foot.
    return machine && GetNumberOfFixedFeet(machine) <= 1;
}

// State and errors

void CBMasterMoveMeasurement::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    // Children get the bits only on a recursive call with nonzero bits.
    if (!recursive || bits == 0)
        return;
    m_TemplateMeasurement.SetState(bits, true);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->SetState(bits, true);
}

void CBMasterMoveMeasurement::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (!recursive)
        return;
    m_TemplateMeasurement.ClearState(true);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->ClearState(true);
}

void CBMasterMoveMeasurement::ClearError(bool recursive)
{
    CBObject::ClearError(recursive);
    if (!recursive)
        return;
    m_TemplateMeasurement.ClearError(true);
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            move->ClearError(true);
}

long CBMasterMoveMeasurement::GetRecursiveError(bool clear)
{
    // The first nonzero error wins, in the order own, template, moves; sources after it are not
    // queried.
    if (const long own = GetLastError(clear))
        return own;
    if (const long error = m_TemplateMeasurement.GetRecursiveError(clear))
        return error;
    for (const QPointer<CBMoveMeasurement>& move : qAsConst(m_MoveMeasurements))
        if (move)
            if (const long error = move->GetRecursiveError(clear))
                return error;
    return 0;
}
