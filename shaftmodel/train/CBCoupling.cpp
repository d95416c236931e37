#include "shaftmodel/train/CBCoupling.h"

#include "common/CJXUnit.h"

namespace {

const long kCouplingChangeSensorType = 1;

} // namespace

CBCoupling::CBCoupling(CBObject* parent, const char* name)
    : CBTrainElement(parent, name)
{
    Init();
}

CBCoupling::CBCoupling(CBTrain* train, double rpm, CBObject* parent, const char* name)
    : CBTrainElement(train, parent, name)
{
    Init();
    if (rpm != CJXUnit::UNDEFINED_VALUE)
        m_RPM.SetValueAndString(rpm, QStringLiteral(""));
}

CBCoupling::CBCoupling(const CBCoupling* source, CBObject* parent, const char* name, bool)
    : CBTrainElement(source, parent, name)
{
    Init();
    if (!source)
        return;
    m_RPM = source->m_RPM;
    m_eSetupSensorType = source->m_eSetupSensorType;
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
    ClearState(true);
}

void CBCoupling::SetRPM(double value, const QString& text)
{
    if (m_RPM.IsEqual(value, text))
        return;
    m_RPM.SetValueAndString(value, text);
}

CJXKorvathenSensor::ESensorType CBCoupling::GetSensorType() const
{
    return m_eSetupSensorType;
}

void CBCoupling::SetSensorType(CJXKorvathenSensor::ESensorType type)
{
    if (type == m_eSetupSensorType)
        return;
    m_eSetupSensorType = type;
    emit signalModified();
    emit signalChangeHappen(GetElementID(), kCouplingChangeSensorType);
}

double CBCoupling::GetTotalLength()
{
    // Only cardan and spacer couplings have a length of their own.
    return 0.0;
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
