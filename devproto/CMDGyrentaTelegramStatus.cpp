/*
 * Turns the two status words of a Gyrenta telegram and the linearized spot coordinates into status
 * sets and a laser position. LaserStatus reads only the second word, while DeviceStatus reads both
 * words and adds the caller's life-cycle state. LaserPosition combines the beam fault bits of the
 * second word with the spot geometry and picks its rule by device mode.
 */
#include "devproto/CMDGyrentaTelegramStatus.h"

#include "devproto/CMDGyrentaTelegram.h"

#include <algorithm>
#include <cmath>

namespace {

const double GYRENTA_CENTRED_SQUARE = 6.25; // centring radius 2.5
const double GYRENTA_OK_LIMIT = 5.0;
const double GYRENTA_END_LIMIT = 8.0;
const double GYRENTA_PLANE_DISTANCE_SQUARE = 25.0; // spots 5 apart
// These six bits, 0x0400 down to 0x0020, are the ones LaserStatus maps to the light, ambient,
// flash, end 1, end 2 and warn errors.
const unsigned short GYRENTA_BEAM_FAULT_BITS = 0x07E0;

} // namespace

CMDGyrentaTelegramStatus::CMDGyrentaTelegramStatus() = default;

CMDGyrentaTelegramStatus::~CMDGyrentaTelegramStatus() = default;

CMDStatusSet CMDGyrentaTelegramStatus::LaserStatus(const CMDGyrentaTelegram& telegram)
{
    CMDStatusSet status(CMDCommon::LASER_STATUS_COUNT);
    const unsigned short w2 = telegram.m_usSecondStatusWord;
    if (w2 & 0x0400)
        status.Set(CMDCommon::LASER_STATUS_LIGHT_ERROR);
    if (w2 & 0x0200)
        status.Set(CMDCommon::LASER_STATUS_ABMIENT_ERROR);
    if (w2 & 0x0100)
        status.Set(CMDCommon::LASER_STATUS_FLASH_ERROR);
    if (w2 & 0x80)
        status.Set(CMDCommon::LASER_STATUS_END1_ERROR);
    if (w2 & 0x40)
        status.Set(CMDCommon::LASER_STATUS_END2_ERROR);
    if (w2 & 0x20)
        status.Set(CMDCommon::LASER_STATUS_WARN_ERROR);
    if (w2 & 0x10)
        status.Set(CMDCommon::LASER_STATUS_LASER_OFF_ERROR);
    // This test runs after the 0x40 test, so bit 0x08 clears end 2 even when 0x40 set it.
    if (w2 & 0x08) {
        // Laser off makes the end of plane 2 meaningless.
        status.Set(CMDCommon::LASER_STATUS_LASER_OFF_ERROR);
        status.Clear(CMDCommon::LASER_STATUS_END2_ERROR);
    }
    // Bit 0x04 reports the same ambient error flag as 0x0200.
    if (w2 & 0x04)
        status.Set(CMDCommon::LASER_STATUS_ABMIENT_ERROR);
    return status;
}

CMDStatusSet CMDGyrentaTelegramStatus::DeviceStatus(
    const CMDGyrentaTelegram& telegram, CMDCommon::EDeviceStatus lifeCycle)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    const unsigned short w1 = telegram.m_usFirstStatusWord;
    const unsigned short w2 = telegram.m_usSecondStatusWord;
    if (w2 & 0x0800)
        status.Set(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR);
    if (w2 & 0x1000)
        status.Set(CMDCommon::DEVICE_STATUS_INCLINOMETER_WARNING);
    if (w2 & 0x2000)
        status.Set(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING);
    if (w1 & 0x0400)
        status.Set(CMDCommon::DEVICE_STATUS_BATTERY_LOW);
    // An all-zero first word is read as linearisation active.
    if (w1 == 0)
        status.Set(CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE);
    if (lifeCycle >= CMDCommon::DEVICE_STATUS_DEVICE_OFF
        && lifeCycle <= CMDCommon::DEVICE_STATUS_DEVICE_READY)
        status.Set(static_cast<unsigned int>(lifeCycle));
    return status;
}

CMDCommon::ELaserPosition CMDGyrentaTelegramStatus::LaserPosition(const CMDGyrentaTelegram& telegram,
    double x1, double y1, double x2, double y2, CMDCommon::EDeviceMode mode)
{
    // m is the larger absolute coordinate (a square limit), r the squared radius (a circle) and d
    // the squared distance between the two spots.
    const double m1 = std::max(std::fabs(x1), std::fabs(y1));
    const double m2 = std::max(std::fabs(x2), std::fabs(y2));
    const double r1 = x1 * x1 + y1 * y1;
    const double r2 = x2 * x2 + y2 * y2;
    const double d = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    const bool fault = (telegram.m_usSecondStatusWord & GYRENTA_BEAM_FAULT_BITS) != 0;
    const bool bothOnDetector = m1 < GYRENTA_END_LIMIT && m2 < GYRENTA_END_LIMIT;

    // In mode 2 a fault still yields END or OFF; otherwise bad angle is tested first. For example,
    // x1 2, y1 2, x2 -2, y2 0 give d 16+4 = 20 < 25, x squared 4 < 6.25 and y inside 8, so
    // CENTERED.
    if (mode == CMDCommon::DEVICE_MODE_2) {
        // x decides the centring, y only the range.
        if (fault)
            return bothOnDetector ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF;
        if (d >= GYRENTA_PLANE_DISTANCE_SQUARE)
            return CMDCommon::LASER_POSITION_BAD_ANGLE;
        const bool yInside = std::fabs(y1) < GYRENTA_END_LIMIT && std::fabs(y2) < GYRENTA_END_LIMIT;
        if (x1 * x1 < GYRENTA_CENTRED_SQUARE && x2 * x2 < GYRENTA_CENTRED_SQUARE && yInside)
            return CMDCommon::LASER_POSITION_CENTERED;
        if (std::fabs(x1) < GYRENTA_OK_LIMIT && std::fabs(x2) < GYRENTA_OK_LIMIT && yInside)
            return CMDCommon::LASER_POSITION_OK;
        return bothOnDetector ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF;
    }
    if (mode == CMDCommon::DEVICE_MODE_4) {
        // Plane 1 alone.
        if (fault)
            return m1 < GYRENTA_END_LIMIT ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF;
        // For example, (1,1) gives r1 2, so CENTERED; (3,0) gives r1 9 but m1 3 < 5, so OK; (6,0)
        // gives END; (9,0) gives OFF.
        if (r1 < GYRENTA_CENTRED_SQUARE)
            return CMDCommon::LASER_POSITION_CENTERED;
        if (m1 < GYRENTA_OK_LIMIT)
            return CMDCommon::LASER_POSITION_OK;
        return m1 < GYRENTA_END_LIMIT ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF;
    }
    // Other modes need both spots; a fault skips the bad-angle, centred and OK tests and goes
    // straight to END or OFF.
    if (!fault) {
        if (d >= GYRENTA_PLANE_DISTANCE_SQUARE)
            return CMDCommon::LASER_POSITION_BAD_ANGLE;
        if (r1 < GYRENTA_CENTRED_SQUARE && r2 < GYRENTA_CENTRED_SQUARE)
            return CMDCommon::LASER_POSITION_CENTERED;
        if (m1 < GYRENTA_OK_LIMIT && m2 < GYRENTA_OK_LIMIT)
            return CMDCommon::LASER_POSITION_OK;
    }
    return bothOnDetector ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF;
}
