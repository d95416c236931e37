/*
 * Turns the two status words of a measurement answer into status sets and a laser position. Each
 * method tests fixed bits independently, so several flags can be set at once, and LaserPosition
 * also uses the decoded x and y.
 */
#include "devproto/CMDBrixelTelegramStatus.h"

#include "devproto/CMDBrixelTelegram.h"

#include <cmath>

namespace {

const double BRIXEL_CENTRED_LIMIT = 1.0;
const double BRIXEL_OK_LIMIT = 3.0;
const unsigned short BRIXEL_BEAM_FAULT_BITS = 0x0730;

} // namespace

CMDBrixelTelegramStatus::CMDBrixelTelegramStatus()
{
    Init();
}

CMDBrixelTelegramStatus::~CMDBrixelTelegramStatus() = default;

void CMDBrixelTelegramStatus::Init() { }

CMDStatusSet CMDBrixelTelegramStatus::LaserStatus(unsigned short, unsigned short secondWord) const
{
    CMDStatusSet status(CMDCommon::LASER_STATUS_COUNT);
    // Only the second word carries laser faults here; the first is ignored.
    if (secondWord & 0x0200)
        status.Set(CMDCommon::LASER_STATUS_ABMIENT_ERROR);
    if (secondWord & 0x0100)
        status.Set(CMDCommon::LASER_STATUS_FLASH_ERROR);
    return status;
}

CMDStatusSet CMDBrixelTelegramStatus::DeviceStatus(
    unsigned short firstWord, unsigned short secondWord, CMDCommon::EDeviceStatus lifeCycle) const
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    if (firstWord & 0x0400)
        status.Set(CMDCommon::DEVICE_STATUS_BATTERY_LOW);
    if (firstWord & 0x0100)
        status.Set(CMDCommon::DEVICE_STATUS_AVERAGE_ACTIVE);
    if (firstWord & 0x0010)
        status.Set(CMDCommon::DEVICE_STATUS_AVERAGE_IN_PROGRESS);
    if (firstWord & 0x0001)
        status.Set(CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE);
    if (secondWord & 0x2000)
        status.Set(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING);
    if (secondWord & 0x1800)
        status.Set(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR);
    // The enum value itself is used as the index, so this check relies on the enum order.
    if (lifeCycle >= CMDCommon::DEVICE_STATUS_DEVICE_OFF
        && lifeCycle <= CMDCommon::DEVICE_STATUS_DEVICE_READY)
        status.Set(static_cast<unsigned int>(lifeCycle));
    return status;
}

CMDCommon::ELaserPosition CMDBrixelTelegramStatus::LaserPosition(
    double x, double y, unsigned short, unsigned short secondWord) const
{
    if (x == CMDBrixelTelegram::UNDEFINED_VALUE || y == CMDBrixelTelegram::UNDEFINED_VALUE)
        return CMDCommon::LASER_POSITION_OFF;
    // The fault mask includes 0x0200 and 0x0100, so an ambient or flash error also reports the
    // laser as off.
    if (secondWord & BRIXEL_BEAM_FAULT_BITS)
        return CMDCommon::LASER_POSITION_OFF;
    // Both axes must meet the limit: x 0.5 and y -2.0 are not centred but OK; 3.5 on either axis
    // gives END.
    if (std::fabs(x) <= BRIXEL_CENTRED_LIMIT && std::fabs(y) <= BRIXEL_CENTRED_LIMIT)
        return CMDCommon::LASER_POSITION_CENTERED;
    if (std::fabs(x) <= BRIXEL_OK_LIMIT && std::fabs(y) <= BRIXEL_OK_LIMIT)
        return CMDCommon::LASER_POSITION_OK;
    return CMDCommon::LASER_POSITION_END;
}
