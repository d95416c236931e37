/*
 * Decodes the system and result status words of a Vesk answer into flags, battery levels, laser
 * positions and status sets. The object only holds the two words, so every getter reads them
 * afresh and may be called in any order; single bits map to flags, 2-bit fields to plane and angle
 * codes, and 4-bit fields to battery levels.
 */
#include "devproto/CMDVeskTelegramStatus.h"

#include <QtGlobal>

// The default is both words 0: no flag raised, result OK and both planes off.
CMDVeskTelegramStatus::CMDVeskTelegramStatus()
    : CMDVeskTelegramStatus(0, 0)
{
}

CMDVeskTelegramStatus::CMDVeskTelegramStatus(unsigned short system, unsigned int result)
    : m_usSystem(system)
    , m_uiResult(result)
{
}

CMDVeskTelegramStatus::~CMDVeskTelegramStatus() = default;

bool CMDVeskTelegramStatus::IsResetBit() const
{
    return (m_usSystem & 0x1) != 0;
}

bool CMDVeskTelegramStatus::IsSensorError() const
{
    return (m_usSystem & 0x2) != 0;
}

bool CMDVeskTelegramStatus::IsLinearizationError() const
{
    return (m_usSystem & 0x4) != 0;
}

int CMDVeskTelegramStatus::GetSensorBattStatus() const
{
    // Bits 8 to 11; for system 0x3A00 the sensor level is 10 and the laser level, from bits 12 to
    // 15, is 3.
    return (m_usSystem >> 8) & 0xF;
}

int CMDVeskTelegramStatus::GetLaserBattStatus() const
{
    return (m_usSystem >> 12) & 0xF;
}

bool CMDVeskTelegramStatus::IsResultOk() const
{
    return (m_uiResult & 0x80) == 0;
}

bool CMDVeskTelegramStatus::IsPlane1DataValid() const
{
    // Plane code 0 means off; codes 1 to 3 count as valid data.
    return Plane1Code() != 0;
}

bool CMDVeskTelegramStatus::IsPlane2DataValid() const
{
    return Plane2Code() != 0;
}

int CMDVeskTelegramStatus::GetLaserType() const
{
    const int type = int((m_uiResult >> 18) & 0x7);
    // Three bits give 0 to 7; for result 0x1C0000 the raw type is 7 and 4 is returned.
    return type > 4 ? 4 : type;
}

CMDCommon::ELaserPosition CMDVeskTelegramStatus::PositionOfPlaneCode(unsigned int code)
{
    switch (code) {
    case 0:
        return CMDCommon::LASER_POSITION_OFF;
    case 1:
        return CMDCommon::LASER_POSITION_END;
    case 2:
        return CMDCommon::LASER_POSITION_OK;
    case 3:
        return CMDCommon::LASER_POSITION_CENTERED;
    default:
        qWarning("The laser position is not handled by VESK sensor. Sensor error");
        return CMDCommon::LASER_POSITION_OFF;
    }
}

CMDCommon::ELaserPosition CMDVeskTelegramStatus::GetLaserPosition() const
{
    const unsigned int first = Plane1Code();
    const unsigned int second = Plane2Code();
    // Order sets the priority: off beats end, end beats OK, so plane codes 3 and 1 give END and
    // only 3 on both gives CENTERED.
    if (first == 0 || second == 0)
        return CMDCommon::LASER_POSITION_OFF;
    if (first == 1 || second == 1)
        return CMDCommon::LASER_POSITION_END;
    if (first == 2 || second == 2)
        return CMDCommon::LASER_POSITION_OK;
    return CMDCommon::LASER_POSITION_CENTERED;
}

CMDCommon::ELaserPosition CMDVeskTelegramStatus::GetLaserPositionPlane(CMDCommon::EAxis axis) const
{
    switch (axis) {
    case CMDCommon::AXIS_PLANE_1:
        return PositionOfPlaneCode(Plane1Code());
    case CMDCommon::AXIS_PLANE_2:
        return PositionOfPlaneCode(Plane2Code());
    default:
        qWarning("Axis not supported by VESK sessor (different then PLANE1 or PLANE2). Sensor error");
        return CMDCommon::LASER_POSITION_OFF;
    }
}

CMDStatusSet CMDVeskTelegramStatus::GetLaserStatus() const
{
    // Bits 4, 5 and 8 raise independent entries, so several laser states can be set at once.
    CMDStatusSet status(CMDCommon::LASER_STATUS_COUNT);
    if (m_uiResult & 0x10)
        status.Set(CMDCommon::LASER_STATUS_ABMIENT_ERROR);
    if (m_uiResult & 0x20)
        status.Set(CMDCommon::LASER_STATUS_LASER_TOO_WEAK);
    if (m_uiResult & 0x100)
        status.Set(CMDCommon::LASER_STATUS_LASER_TOO_STRONG);
    return status;
}

CMDStatusSet CMDVeskTelegramStatus::GetDeviceStatus() const
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    if (m_uiResult & 0x40)
        status.Set(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING);
    if (m_uiResult & 0x400)
        status.Set(CMDCommon::DEVICE_STATUS_AUTOAVERAGING_TIMEOUT);
    return status;
}

CMDStatusSet CMDVeskTelegramStatus::GetAngleStatus() const
{
    CMDStatusSet status(CMDCommon::ANGLE_STATUS_COUNT);
    // Three 2-bit fields: angle at bits 11-12, V at 13-14, laser angle at 16-17. Value 3 raises
    // nothing, and V raises only on 2; result 0x2800 gives w 1 and v 1, so only NOT_ACCURATE is
    // set.
    const unsigned int w = (m_uiResult >> 11) & 0x3;
    const unsigned int v = (m_uiResult >> 13) & 0x3;
    const unsigned int laserW = (m_uiResult >> 16) & 0x3;
    if (w == 1)
        status.Set(CMDCommon::ANGLE_STATUS_NOT_ACCURATE);
    else if (w == 2)
        status.Set(CMDCommon::ANGLE_STATUS_COMPLETELY_WRONG);
    if (v == 2)
        status.Set(CMDCommon::ANGLE_STATUS_V_COMPLETELY_WRONG);
    if (laserW == 1)
        status.Set(CMDCommon::ANGLE_STATUS_LASER_NOT_ACCURATE);
    else if (laserW == 2)
        status.Set(CMDCommon::ANGLE_STATUS_LASER_COMPLETELY_WRONG);
    return status;
}
