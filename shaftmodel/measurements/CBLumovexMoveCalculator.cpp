/*
 * Turns first-plane readings, taken while one machine is shifted, into angle and offset changes of
 * the coupling next to it. Initialize fixes the machine, the coupling and two geometry values and
 * finds the coupling on the machine's other side. StartMove picks or creates a move measurement on
 * each coupling. AddMeasuredPoint stores the first valid reading as the start and turns each later
 * one into a change, written by UpdateMeasurement and, mirrored, by UpdateTheOtherMeasurement.
 * PauseMove drops the move measurements, so readings are refused until RestartMove selects them
 * again and takes a fresh start point.
 */
#include "shaftmodel/measurements/CBLumovexMoveCalculator.h"

#include "common/CJXKorvathenSensor.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <QtDebug>

#include <cmath>

namespace {

// Undefined marker that every input value is compared against.
const double kLumovexU = CJXUnit::UNDEFINED_VALUE;
// Below this, a cosine or sine of the rotation angle counts as zero.
const double kLumovexSmallest = 1e-6;

} // namespace

CBLumovexMoveCalculator::CBLumovexMoveCalculator(CBObject* parent)
    : CBObject(parent, nullptr)
{
    Init();
}

CBLumovexMoveCalculator::~CBLumovexMoveCalculator() = default;

void CBLumovexMoveCalculator::Init()
{
    m_pMachine = nullptr;
    m_pCoupling = nullptr;
    m_pFarCoupling = nullptr;
    m_StartPoint = CBMeasuredPoint();
    m_bStarted = false;
    m_eDirection = DIRECTION_X;
    m_dFirstGeometry = kLumovexU;
    m_dSecondGeometry = kLumovexU;
    m_pMoveMeasurement = nullptr;
    m_pFarMoveMeasurement = nullptr;
    m_bPaused = false;
}

CBMoveMeasurement* CBLumovexMoveCalculator::GetMoveMeasurement() const
{
    return m_pMoveMeasurement;
}

CBMoveMeasurement* CBLumovexMoveCalculator::GetFarMoveMeasurement() const
{
    return m_pFarMoveMeasurement;
}

CBCoupling* CBLumovexMoveCalculator::GetFarCoupling() const
{
    return m_pFarCoupling;
}

bool CBLumovexMoveCalculator::Initialize(
    CBMachine* machine, CBCoupling* coupling, double firstGeometry, double secondGeometry)
{
    // All links are cleared first, so a failed call leaves the calculator unusable until a later
    // call succeeds.
    m_pMachine = nullptr;
    m_pCoupling = nullptr;
    m_pFarCoupling = nullptr;
    m_pMoveMeasurement = nullptr;
    m_pFarMoveMeasurement = nullptr;
    m_bPaused = false;
    if (!machine || !coupling || !machine->GetTrain())
        return false;
    CBTrain* train = machine->GetTrain();
    const long machinePosition = train->GetPosition(machine);
    const long couplingPosition = train->GetPosition(coupling);
    // The machine must sit directly next to the coupling in the train.
    if (machinePosition < 0 || couplingPosition < 0 || std::labs(machinePosition - couplingPosition) != 1)
        return false;
    // Steps once more in the direction from the coupling to the machine: coupling at 3 and machine
    // at 4 give 5. Only a coupling there becomes the far coupling.
    CBTrainElement* far = train->GetElementAt(machinePosition + (machinePosition - couplingPosition));
    if (far && far->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING)
        m_pFarCoupling = qobject_cast<CBCoupling*>(far);
    m_pMachine = machine;
    m_pCoupling = coupling;
    m_dFirstGeometry = firstGeometry;
    m_dSecondGeometry = secondGeometry;
    return true;
}

bool CBLumovexMoveCalculator::StartMove(EDirection direction)
{
    // Any running move is forgotten; the next valid point becomes the new start point.
    m_bPaused = false;
    m_bStarted = false;
    m_eDirection = direction;
    m_pMoveMeasurement = nullptr;
    m_pFarMoveMeasurement = nullptr;
    if (!m_pCoupling)
        return false;
    m_pMoveMeasurement = GetMoveMeasurement(m_pCoupling);
    if (m_pFarCoupling) {
        // The far move measurement is picked before the near one is checked, so it can be set even
        // when this returns false.
        m_pFarMoveMeasurement = GetMoveMeasurement(m_pFarCoupling);
        if (m_pFarMoveMeasurement)
            m_pFarMoveMeasurement->SetTime();
    }
    if (!m_pMoveMeasurement)
        return false;
    m_pMoveMeasurement->SetTime();
    return true;
}

void CBLumovexMoveCalculator::PauseMove()
{
    m_bPaused = true;
    // The measurement pointers are dropped while m_bPaused stays set, so AddMeasuredPoint refuses
    // readings.
    StopMove();
}

void CBLumovexMoveCalculator::RestartMove()
{
    m_bPaused = false;
    // StartMove clears the pause again, picks the move measurements anew and waits for a new start
    // point.
    StartMove(m_eDirection);
}

void CBLumovexMoveCalculator::StopMove()
{
    m_pMoveMeasurement = nullptr;
    m_pFarMoveMeasurement = nullptr;
}

CBMoveMeasurement* CBLumovexMoveCalculator::GetMoveMeasurement(CBCoupling* coupling)
{
    if (!coupling)
        return nullptr;
    // The result is read before any measurement is added, so the move starts from the coupling's
    // result as it stood.
    SCouplingResult horizontal { 0.0, 0.0 };
    SCouplingResult vertical { 0.0, 0.0 };
    coupling->GetMeasuredResult(horizontal, vertical, -1); // over all history labels
    CBMoveMeasurement* move = nullptr;
    CBBaseMeasurement* newest = coupling->GetLastMeasurement();
    // The newest measurement is reused when it is a move not taken with a Gyrenta sensor. If it is
    // not yet used to average, it becomes the only measurement that is.
    if (newest && newest->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE
        && static_cast<CBMoveMeasurement*>(newest)->GetSensorType() != CJXKorvathenSensor::SENSOR_TYPE_GYRENTA) {
        move = static_cast<CBMoveMeasurement*>(newest);
        if (!move->GetUsedToAverage()) {
            coupling->ClearAllMeasurementsUsedToAverage();
            move->SetUsedToAverage(true);
        }
    } else {
        // Otherwise a new move measurement is appended; a failed append gives null.
        CBBaseMeasurement* added = coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, false);
        if (!added)
            return nullptr;
        move = static_cast<CBMoveMeasurement*>(added);
    }
    // Raw offsets are left undefined.
    move->SetInitAngle(DIRECTION_X, horizontal.angle);
    move->SetInitOffset(DIRECTION_X, horizontal.offset, kLumovexU);
    move->SetInitAngle(DIRECTION_Y, vertical.angle);
    move->SetInitOffset(DIRECTION_Y, vertical.offset, kLumovexU);
    return move;
}

bool CBLumovexMoveCalculator::AddMeasuredPoint(const CBMeasuredPoint& point)
{
    CBCoupling* coupling = m_pCoupling;
    if (m_bPaused || !m_pMoveMeasurement || !coupling)
        return false;
    // Before the start, the point itself is checked in place of a start point.
    const CBMeasuredPoint& start = m_bStarted ? m_StartPoint : point;
    if (point.GetAngle() == kLumovexU || start.GetXAtFirstPlane() == kLumovexU
        || start.GetYAtFirstPlane() == kLumovexU || point.GetXAtFirstPlane() == kLumovexU
        || point.GetYAtFirstPlane() == kLumovexU) {
        qWarning("CBLumovexMoveCalculator::AddMeasuredPoint: invalid input point data");
        return false;
    }
    // The first valid point only becomes the start; no change is written for it.
    if (!m_bStarted) {
        m_StartPoint = point;
        m_bStarted = true;
        return true;
    }
    // Degrees to radians. Example for DIRECTION_X at 60 degrees: c = 0.5, s ≈ 0.866.
    const double a = point.GetAngle() * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // At the quarter positions one of the two projections vanishes.
    if (std::fabs(c) < kLumovexSmallest || std::fabs(s) < kLumovexSmallest)
        return false;
    const double sensorToLaser = coupling->GetDistFromSensorToLaser().GetValue();
    // A missing or non-positive sensor-to-laser distance, or either geometry value undefined,
    // gives no result.
    if (sensorToLaser == kLumovexU || sensorToLaser <= 0.0 || m_dFirstGeometry == kLumovexU
        || m_dSecondGeometry == kLumovexU)
        return false;
    // Lever arm for the angle: the sensor-to-laser distance plus the first geometry value.
    const double lever = sensorToLaser + m_dFirstGeometry;
    const CBBaseCoupling& values = *coupling;
    double laserToCoupling = kLumovexU;
    // For a spacer, the distance is taken to the middle of the spacer.
    if (values.GetCouplingType() == CBBaseCoupling::CT_SPACER) {
        const double toSpacer = coupling->GetDistanceFromSensorToSpacer().GetValue();
        const double length = values.GetCouplingLength().GetValue();
        if (toSpacer == kLumovexU || length == kLumovexU)
            return false;
        laserToCoupling = sensorToLaser - toSpacer + length / 2.0;
    } else {
        const double toCoupling = coupling->GetDistFromSensorToCoupling().GetValue();
        if (toCoupling == kLumovexU)
            return false;
        laserToCoupling = sensorToLaser - toCoupling;
    }
    // Changes since the start point.
    const double dx = point.GetXAtFirstPlane() - m_StartPoint.GetXAtFirstPlane();
    const double dy = point.GetYAtFirstPlane() - m_StartPoint.GetYAtFirstPlane();
    double angle = 0.0;
    double k = 0.0;
    // Example with lever 200, c = 0.5 and dx = 1: angle = atan(1 / 100) / 2 ≈ 0.005, and k = 2s ≈
    // 1.732. The Y direction uses sin in place of cos and negates the X change.
    if (m_eDirection == DIRECTION_X) {
        angle = std::atan(dx / (lever * c)) / 2.0;
        k = 2.0 * s;
    } else {
        angle = std::atan(-dx / (lever * s)) / 2.0;
        k = 2.0 * c;
    }
    // Continuing the example with dy = 0.5 and laserToCoupling minus the second geometry value =
    // 100: 0.5 / 1.732 + 100 · tan(0.005) ≈ 0.289 + 0.5 = 0.789.
    const double offset = dy / k + (laserToCoupling - m_dSecondGeometry) * std::tan(angle);
    UpdateMeasurement(angle, offset);
    UpdateTheOtherMeasurement(angle, offset);
    return true;
}

void CBLumovexMoveCalculator::UpdateMeasurement(double angle, double offset)
{
    if (!m_pMoveMeasurement)
        return;
    // Only the direction of this move is written.
    m_pMoveMeasurement->SetDeltaAngle(m_eDirection, angle, false);
    m_pMoveMeasurement->SetDeltaOffset(m_eDirection, offset, false, kLumovexU);
}

void CBLumovexMoveCalculator::UpdateTheOtherMeasurement(double angle, double offset)
{
    CBMachine* machine = m_pMachine;
    CBCoupling* coupling = m_pCoupling;
    CBCoupling* far = m_pFarCoupling;
    // Without a far move measurement, far coupling, machine or coupling, nothing is mirrored.
    if (!m_pFarMoveMeasurement || !machine || !far || !coupling)
        return;
    const double l1 = machine->GetTotalLength();
    const double l2 = coupling->GetTotalLength();
    const double l3 = far->GetTotalLength();
    // All three lengths must be defined.
    if (l1 == kLumovexU || l2 == kLumovexU || l3 == kLumovexU)
        return;
    double sign = 0.0;
    // sign is +1 when the far coupling lies after the coupling in the train and −1 when before.
    // Without a train it stays 0, which leaves only −offset.
    if (CBTrain* train = machine->GetTrain())
        sign = train->GetPosition(far) > train->GetPosition(coupling) ? 1.0 : -1.0;
    // Example: sign +1, machine length 1000, angle 0.001, offset 0.2 and both coupling lengths 100
    // give 1000 · 0.001 − 0.2 + 100 · 0.001 = 0.9.
    const double farOffset = sign * l1 * std::sin(angle) - offset + sign * ((l2 + l3) / 2.0) * std::tan(angle);
    // The far coupling gets the angle change with the opposite sign.
    m_pFarMoveMeasurement->SetDeltaAngle(m_eDirection, -angle, false);
    m_pFarMoveMeasurement->SetDeltaOffset(m_eDirection, farOffset, false, kLumovexU);
}
