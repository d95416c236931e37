/*
 * Passes settings questions to an installed CBBusinessSettingsModel and answers with fixed
 * defaults while none is installed: degrees, Celsius, the metric system, a comma as decimal point,
 * empty strings, and "not found" for numbered settings. A single instance is created on first use
 * under s_LockPrivate. The instance owns its model and deletes it in DeleteModel or its
 * destructor. The tables for measured points and rotation angles are static and need no instance.
 */
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"

CBBusinessSettings* CBBusinessSettings::s_pInstancePrivate = nullptr;
QMutex CBBusinessSettings::s_LockPrivate;
long CBBusinessSettings::s_lNextId = 1;

const double CBBusinessSettings::ANGLE_DEGREE_QUALITY_SUFFICIENT = 60.0;
const double CBBusinessSettings::ANGLE_DEGREE_QUALITY_GOOD = 75.0;

namespace {

const int kQualityNone = 0;
const int kQualitySufficient = 1;
const int kQualityGood = 2;

} // namespace

CBBusinessSettings* CBBusinessSettings::GetInstance()
{
    // The lock makes the null check and the creation one step, so two threads calling at first use
    // get the same instance.
    QMutexLocker lock(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new CBBusinessSettings;
    return s_pInstancePrivate;
}

CBBusinessSettings::CBBusinessSettings()
{
    Init();
}

CBBusinessSettings::~CBBusinessSettings()
{
    DeleteModel();
}

void CBBusinessSettings::Init()
{
    m_pModel = nullptr;
}

long CBBusinessSettings::GetClassID() const
{
    return 306000;
}

bool CBBusinessSettings::SetModel(CBBusinessSettingsModel* model)
{
    // A second model is refused and the first one stays installed; DeleteModel has to come first.
    if (m_pModel)
        return false;
    m_pModel = model;
    return true;
}

void CBBusinessSettings::DeleteModel()
{
    // The pointer is cleared before the delete, so a call reaching this object while the model is
    // being destroyed gets the defaults.
    CBBusinessSettingsModel* model = m_pModel;
    m_pModel = nullptr;
    delete model;
}

CJXUnit::EAngleUnit CBBusinessSettings::GetCurrentAngleUnit()
{
    return m_pModel ? m_pModel->GetCurrentAngleUnit() : CJXUnit::ANGLE_DEGREE;
}

CJXUnit::ETemperatureUnit CBBusinessSettings::GetCurrentTemperatureUnit()
{
    return m_pModel ? m_pModel->GetCurrentTemperatureUnit() : CJXUnit::TEMPERATURE_CELSIUS;
}

CJXUnit::ESystemDistanceUnit CBBusinessSettings::GetCurrentDistanceUnit()
{
    return m_pModel ? m_pModel->GetCurrentDistanceUnit() : CJXUnit::SYSTEM_METRIC;
}

QString CBBusinessSettings::GetUserName() const
{
    return m_pModel ? m_pModel->GetUserName() : QString();
}

QString CBBusinessSettings::GetDeviceID() const
{
    return m_pModel ? m_pModel->GetDeviceID() : QString();
}

QString CBBusinessSettings::GetTolerancesDirectory() const
{
    return m_pModel ? m_pModel->GetTolerancesDirectory() : QString();
}

QString CBBusinessSettings::GetDefaultToleranceFileName(int couplingType, int frequency)
{
    return m_pModel ? m_pModel->GetDefaultToleranceFileName(couplingType, frequency) : QString();
}

char CBBusinessSettings::GetFloatingPoint() const
{
    return m_pModel ? m_pModel->GetFloatingPoint() : ',';
}

bool CBBusinessSettings::GetSetting(long id, long& value) const
{
    // The value is preset, so the caller gets -1 both when no model is installed and when the
    // model does not know the id; the same holds for the other overloads.
    value = -1;
    return m_pModel ? m_pModel->GetSetting(id, value) : false;
}

bool CBBusinessSettings::GetSetting(long id, double& value) const
{
    value = CJXUnit::UNDEFINED_VALUE;
    return m_pModel ? m_pModel->GetSetting(id, value) : false;
}

bool CBBusinessSettings::GetSetting(long id, bool& value) const
{
    value = false;
    return m_pModel ? m_pModel->GetSetting(id, value) : false;
}

long CBBusinessSettings::GetSettingLong(long id) const
{
    long value = -1;
    GetSetting(id, value);
    return value;
}

double CBBusinessSettings::GetSettingDouble(long id) const
{
    double value = CJXUnit::UNDEFINED_VALUE;
    GetSetting(id, value);
    return value;
}

bool CBBusinessSettings::GetSettingBool(long id) const
{
    bool value = false;
    GetSetting(id, value);
    return value;
}

QString CBBusinessSettings::GetNewID() const
{
    return QString::asprintf("ID%ld", s_lNextId++);
}

// Example: quality 2 gives 4 points for mode 2 or 6 and 5 for any other mode; quality 1 gives 3
// for every mode; any other level gives 0.
int CBBusinessSettings::GetNumberOfMeasuredPoints(int mode, int quality)
{
    switch (quality) {
    case kQualitySufficient:
        return 3;
    case kQualityGood:
        return (mode == 2 || mode == 6) ? 4 : 5;
    case kQualityNone:
    default:
        return 0;
    }
}

// The mode is not used; quality 1 gives 60 degrees, quality 2 gives 75, and any other level gives
// 0.
double CBBusinessSettings::GetRotateAngle(int, int quality)
{
    switch (quality) {
    case kQualitySufficient:
        return ANGLE_DEGREE_QUALITY_SUFFICIENT;
    case kQualityGood:
        return ANGLE_DEGREE_QUALITY_GOOD;
    default:
        return 0.0;
    }
}

double CBBusinessSettings::GetAngleDegreeQualitySufficient()
{
    return ANGLE_DEGREE_QUALITY_SUFFICIENT;
}

double CBBusinessSettings::GetAngleDegreeQualityGood()
{
    return ANGLE_DEGREE_QUALITY_GOOD;
}
