#include "shaftmodel/train/CBCoupling.h"

#include "common/CJXUnit.h"

namespace {

const long kCouplingChangeSensorType = 1;
const long kCouplingChangeLaserPosition = 2;

} // namespace

CBCoupling::CBCoupling(CBObject* parent, const char* name)
    : CBTrainElement(parent, name)
    , m_SensorSetup(this)
{
    Init();
}

CBCoupling::CBCoupling(CBTrain* train, double rpm, CBObject* parent, const char* name)
    : CBTrainElement(train, parent, name)
    , m_SensorSetup(this)
{
    Init();
    if (rpm != CJXUnit::UNDEFINED_VALUE)
        m_RPM.SetValueAndString(rpm, QStringLiteral(""));
}

CBCoupling::CBCoupling(const CBCoupling* source, CBObject* parent, const char* name, bool)
    : CBTrainElement(source, parent, name)
    , CBBaseCoupling(source)
    , m_SensorSetup(this)
{
    Init();
    if (!source)
        return;
    m_RPM = source->m_RPM;
    m_SensorSetup = source->m_SensorSetup;
}

CBCoupling::~CBCoupling()
{
    disconnect(&m_RPM, nullptr, this, nullptr);
}

void CBCoupling::Init()
{
    m_RPM.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    m_RPM.SetPrecision(0);
    connect(&m_RPM, &CBBaseValue::signalModified, this, &CBObject::slotChildModified, Qt::UniqueConnection);
    ConnectBaseCouplingProperties(this);
    m_SensorSetup.SetMeasurementMode(CBBaseMeasurement::MEASUREMENT_MODE_NONE);
    ClearState(true);
}

void CBCoupling::SetRPM(double value, const QString& text)
{
    if (m_RPM.IsEqual(value, text))
        return;
    m_RPM.SetValueAndString(value, text);
}

void CBCoupling::SetDistFromSensorToCoupling(double value, const QString& text)
{
    m_SensorSetup.SetDistanceFromSensorToCoupling(value, text);
}

void CBCoupling::SetDistFromSensorToLaser(double value, const QString& text)
{
    m_SensorSetup.SetDistanceFromSensorToLaser(value, text);
}

void CBCoupling::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    m_SensorSetup.SetSensorType(type);
    emit signalChangeHappen(GetElementID(), kCouplingChangeSensorType);
}

void CBCoupling::SetLaserPosition(CBSensorBaseMeasurement::ELaserPosition position)
{
    m_SensorSetup.SetLaserPosition(position);
    emit signalChangeHappen(GetElementID(), kCouplingChangeLaserPosition);
}

double CBCoupling::GetTotalLength()
{
    // Only cardan and spacer couplings have a length of their own.
    return 0.0;
}

void CBCoupling::EmitChangedSignal()
{
    emit signalModified();
}

void CBCoupling::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    SetError(kind, messageID, method, text);
}

bool CBCoupling::CheckBeforeResults(long& elementID)
{
    elementID = GetElementID();
    return true;
}

void CBCoupling::RemoveAllMeasurements() { }

void CBCoupling::SetState(int bits, bool recursive)
{
    CBTrainElement::SetState(bits, recursive);
    if (recursive)
        m_SensorSetup.SetState(bits, true);
}

void CBCoupling::ClearState(bool recursive)
{
    CBTrainElement::ClearState(recursive);
    if (recursive)
        m_SensorSetup.ClearState(true);
}

void CBCoupling::ClearError(bool recursive)
{
    CBTrainElement::ClearError(recursive);
    if (recursive)
        m_SensorSetup.ClearError(true);
}

long CBCoupling::GetRecursiveError(bool clear)
{
    if (const long own = GetLastError(clear))
        return own;
    return m_SensorSetup.GetRecursiveError(clear);
}
