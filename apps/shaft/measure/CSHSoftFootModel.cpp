/*
 * Keeps one foot's two readings and the soft-foot calculator they feed. The calculator kind is
 * chosen by device type when it is created: the rotating-shaft kind uses the sensor constant and
 * the other uses the sensor-to-laser distance, each as the matching SetMachine overload stored it,
 * or else the undefined marker. AddMeasuredPoint makes the first non-live point the first reading
 * and creates a fresh calculator. Later non-live points complete the pair and stop the calculator,
 * while live points are only forwarded. The model owns the calculator and deletes it in Init,
 * Stop, Reset and its destructor.
 */
#include "apps/shaft/measure/CSHSoftFootModel.h"

#include "apps/shaft/train/CSHGyrentaSoftfootCalculator.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBFoot.h"
#include "softfoot/CBLumovexSoftfootCalculator.h"

namespace {

const double kSFModelU = CJXUnit::UNDEFINED_VALUE;

CBMeasuredPoint SFModelUndefinedPoint()
{
    // Five undefined values mark a reading not yet taken; IsStarted and IsComplete test points
    // built this way.
    return CBMeasuredPoint(kSFModelU, kSFModelU, kSFModelU, kSFModelU, kSFModelU);
}

bool SFModelIsRotatingShaftDevice(int deviceType)
{
    return deviceType == 2 || deviceType == 14;
}

} // namespace

CSHSoftFootModel::CSHSoftFootModel()
    : m_FirstPoint(SFModelUndefinedPoint())
    , m_SecondPoint(SFModelUndefinedPoint())
    , m_pCalculator(nullptr)
    , m_eFootLocation(CBFoot::LOCATION_FARTHER)
    // Fixed until the first foot is chosen: no foot.
    , m_iFootIndex(-1)
    , m_pMachine(nullptr)
    , m_dSensorToLaser(kSFModelU)
    , m_dSensorConstant(kSFModelU)
    , m_dSecondGeometryValue(kSFModelU)
{
    Init();
}

CSHSoftFootModel::~CSHSoftFootModel()
{
    DeleteCalculator(true);
}

// The foot location goes back to farther, but m_iFootIndex is kept, so a later calculator starts
// with the last chosen index.
void CSHSoftFootModel::Init()
{
    m_FirstPoint = SFModelUndefinedPoint();
    m_SecondPoint = SFModelUndefinedPoint();
    DeleteCalculator(true);
    m_eFootLocation = CBFoot::LOCATION_FARTHER;
    m_pMachine = nullptr;
    m_dSensorToLaser = kSFModelU;
    m_dSensorConstant = kSFModelU;
    m_dSecondGeometryValue = kSFModelU;
}

void CSHSoftFootModel::DeleteCalculator(bool stop)
{
    // A null calculator is left alone, and the pointer is cleared after delete, so later calls do
    // nothing.
    if (!m_pCalculator)
        return;
    if (stop)
        m_pCalculator->StopSoftFoot();
    delete m_pCalculator;
    m_pCalculator = nullptr;
}

void CSHSoftFootModel::SetMachine(CBMachine* machine, double sensorToLaser)
{
    m_pMachine = machine;
    m_dSensorToLaser = sensorToLaser;
}

void CSHSoftFootModel::SetMachine(CBMachine* machine, double sensorConstant, double secondGeometryValue)
{
    m_pMachine = machine;
    m_dSensorConstant = sensorConstant;
    m_dSecondGeometryValue = secondGeometryValue;
}

void CSHSoftFootModel::SetSensorConstant(double constant)
{
    m_dSensorConstant = constant;
    // A running calculator is re-initialized at once with the new constant and the stored second
    // geometry value.
    if (m_pCalculator)
        m_pCalculator->Initialize(m_pMachine, constant, m_dSecondGeometryValue, 0.0);
}

void CSHSoftFootModel::SetFoot(int foot)
{
    // Feet 1 and 2 are farther, with index 0 and 1; feet 3 and 4 are closer, with index 1 and 0.
    // For example, foot 3 gives closer with index 1. Any other value leaves both unchanged.
    switch (foot) {
    case 1:
        m_eFootLocation = CBFoot::LOCATION_FARTHER;
        m_iFootIndex = 0;
        break;
    case 2:
        m_eFootLocation = CBFoot::LOCATION_FARTHER;
        m_iFootIndex = 1;
        break;
    case 3:
        m_eFootLocation = CBFoot::LOCATION_CLOSER;
        m_iFootIndex = 1;
        break;
    case 4:
        m_eFootLocation = CBFoot::LOCATION_CLOSER;
        m_iFootIndex = 0;
        break;
    default:
        break;
    }
}

void CSHSoftFootModel::CreateCalculator()
{
    // The old calculator is deleted without StopSoftFoot.
    DeleteCalculator(false);
    if (SFModelIsRotatingShaftDevice(CSHTrainController::GetCurrentDeviceType())) {
        m_pCalculator = new CSHGyrentaSoftfootCalculator(nullptr);
        m_pCalculator->Initialize(m_pMachine, m_dSensorConstant, 0.0, 0.0);
    } else {
        m_pCalculator = new CBLumovexSoftfootCalculator(nullptr);
        m_pCalculator->Initialize(m_pMachine, m_dSensorToLaser, 20.0, 0.0);
    }
    m_pCalculator->StartSoftFoot(CBFoot::ELocation(m_eFootLocation), m_iFootIndex);
}

bool CSHSoftFootModel::Restart()
{
    CreateCalculator();
    // Both readings are cleared after the new calculator exists, so the next non-live point
    // becomes the first reading again.
    m_FirstPoint = SFModelUndefinedPoint();
    m_SecondPoint = SFModelUndefinedPoint();
    return true;
}

bool CSHSoftFootModel::Stop()
{
    DeleteCalculator(true);
    m_FirstPoint = SFModelUndefinedPoint();
    m_SecondPoint = SFModelUndefinedPoint();
    return true;
}

bool CSHSoftFootModel::Reset()
{
    Stop();
    return Restart();
}

bool CSHSoftFootModel::AddMeasuredPoint(const CBMeasuredPoint& point, bool live)
{
    // A point counts as the first reading while the first is undefined; each later non-live point
    // overwrites the second.
    if (!live) {
        if (!m_FirstPoint.IsDefined(true)) {
            m_FirstPoint = point;
            CreateCalculator();
            if (m_pCalculator)
                m_pCalculator->StartSoftFoot(CBFoot::ELocation(m_eFootLocation), m_iFootIndex);
        } else {
            m_SecondPoint = point;
        }
    }
    if (m_pCalculator)
        m_pCalculator->AddMeasuredPoint(point);
    // The stop comes after the forward, so the closing reading reaches the calculator before it
    // stops.
    if (!live && IsComplete() && m_pCalculator)
        m_pCalculator->StopSoftFoot();
    return true;
}

bool CSHSoftFootModel::IsComplete() const
{
    return m_FirstPoint.IsDefined(true) && m_SecondPoint.IsDefined(true);
}

bool CSHSoftFootModel::IsStarted() const
{
    return m_FirstPoint.IsDefined(true);
}
