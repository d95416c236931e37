/*
 * Maps the CMDCommon enumerations to fixed English texts and decides whether a device status lets
 * a reading be stored; the NaN and infinity helpers pass straight to CJXMath. Each GetString
 * indexes a literal table by the enum's int value. A value outside the table picks a fixed
 * fallback entry, so every int, named or not, yields a text.
 */
#include "devproto/CMDCommon.h"

#include "common/CJXMath.h"
#include "devproto/CMDStatusSet.h"

// The text tables are constant arrays of literals: they are complete before
// any code runs, whichever thread asks first.

CMDCommon::~CMDCommon() = default;

QString CMDCommon::GetString(EError error)
{
    static const char* const texts[] = {
        "Returned value is correct.",
        "Returned value was not set.",
        "This device does not support selected type.",
        "Out of memory.",
        "Resource busy.",
        "Communication error.",
        "Read or write port error.",
        "Timeout.",
        "Data format different than expected.",
        "Measurement with given id does not exist.",
        "Device serial number has changed.",
        "Bad measurement type.",
        "Unknown error.",
        "Calling error.",
        "Wrong device or sensor type.",
        "Invalid transition.",
        "MDERROR_CHECKSUM",
        "MDERROR_ABORT",
        "MDERROR_MEAS_CANCEL",
    };
    const int count = int(sizeof texts / sizeof texts[0]);
    // Tested before negating, so no code can overflow.
    const int code = int(error);
    // Error codes are zero or negative and the index is the negated code: MDERROR_TIMEOUT, -7,
    // gives entry 7, "Timeout."; 5 or -19 both give entry 12, "Unknown error.".
    const int index = (code <= 0 && code > -count) ? -code : -int(MDERROR_UNKNOWN);
    return QString::fromLatin1(texts[index]);
}

QString CMDCommon::GetString(ELaserPosition position)
{
    static const char* const texts[] = {
        "Laser NONE",
        "Laser off.",
        "Laser end.",
        "Laser end linear.",
        "Laser ok.",
        "Laser centered.",
        "Bad angle.",
    };
    const int count = int(sizeof texts / sizeof texts[0]);
    int index = int(position);
    // The table has 7 entries, so position 9 gives "Laser NONE".
    if (index < 0 || index >= count)
        index = LASER_POSITION_NONE;
    return QString::fromLatin1(texts[index]);
}

QString CMDCommon::GetString(ELaserStatus status)
{
    static const char* const texts[] = {
        "Light error.",
        "Ambient error.",
        "Flash error.",
        "Laser transmission error.",
        "Laser off error.",
        "Beam deformation error.",
        "Beam outside plane 1.",
        "Beam outside plane 2.",
        "Warn error ?.",
        "Laser beam was cut for a moment.",
        "Laser interrupted (clean optic system).",
        "Laser too strong.",
    };
    const int count = int(sizeof texts / sizeof texts[0]);
    int index = int(status);
    // The table stops at bit 11, so LASER_STATUS_SEARCHING, 13, reads "Laser off error.".
    if (index < 0 || index >= count)
        index = LASER_STATUS_LASER_OFF_ERROR;
    return QString::fromLatin1(texts[index]);
}

QString CMDCommon::GetString(EDeviceStatus status)
{
    static const char* const texts[] = {
        "Average active.",
        "Average in progress.",
        "Linearisation  active.",
        "Status indicating communication delay.",
        "Battery low.",
        "Temperature warning.",
        "Inclinometer warning.",
        "DEVICE_STATUS_AUTOAVERAGING_TIMEOUT",
        "Communication error.",
        "Wrong software type.",
        "Undefined sensor error.",
        "Inclinometer error.",
        "Coordinate error.",
        "Range end error.",
        "Cannot turn on power.",
        "ADC overrange of measurement value.",
        "Ram test failed.",
        "EEPROM programming failure or CRC error.",
        "Computation failed.",
        "Illegal interrupt detected by CPU.",
        "Illegal opcode detected by CPU.",
        "ADC over-range in measuring temperature.",
        "Battery voltage overrange.",
        "LCD malfunction.",
        "CPU has not enough time for next calculation.",
        "Checksum or CRC error in request.",
        "Parity error in request.",
        "Overrun or framing error in request.",
        "Voltage error.",
        "Inch adapter was connected.",
        "Cannot find linearization data file.",
        "Communication with not excepted sensor type.",
        "Sensor with bad application firmware.",
        "Sensor configuration changed, due to user action",
        "Sensor keyboard locked",
        "DEVICE_STATUS_DATA_WRITE_FAILED",
        "Device is off.",
        "Device is booting.",
        "Device is intializing.",
        "Device is setting up.",
        "Device is ready.",
        "DEVICE_STATUS_AUTO_START",
        "DEVICE_STATUS_AUTO_STOP",
        "DEVICE_STATUS_CANCEL",
    };
    // Adding a status bit without adding its text stops the build here, so the table and the
    // enumeration cannot drift apart.
    static_assert(sizeof texts / sizeof texts[0] == DEVICE_STATUS_COUNT, "one text per device status bit");
    int index = int(status);
    if (index < 0 || index >= DEVICE_STATUS_COUNT)
        index = DEVICE_STATUS_SENSOR_ERROR;
    return QString::fromLatin1(texts[index]);
}

double CMDCommon::GetNan()
{
    return CJXMath::GetNaN();
}

bool CMDCommon::IsNan(double value)
{
    return CJXMath::IsNaN(value);
}

double CMDCommon::GetInfinity(bool positive)
{
    return CJXMath::GetInfinity(positive);
}

bool CMDCommon::IsInfinity(double value)
{
    return CJXMath::IsInfinity(value);
}

bool CMDCommon::IsReadingStatusUsable(const CMDStatusSet& status)
{
    // Bits 8 to 28, communication error through voltage error, are treated as errors; all 21 of
    // them refuse the reading.
    for (int bit = DEVICE_STATUS_COMMUNICATION_ERROR; bit <= DEVICE_STATUS_VOLTAGE_ERROR; ++bit)
        if (status.IsSet(unsigned(bit)))
            return false;
    // Beyond the error range only these eight bits refuse the reading. Bit 29 (inch adapter), 33
    // and 34 (configuration changed, keyboard locked), 40 (ready), 41 to 43, and the warning bits
    // 0 to 7 never block it.
    for (int bit : { DEVICE_STATUS_NO_LINEARIZATION_DATA, DEVICE_STATUS_UNKNOWN_SENSOR, DEVICE_STATUS_BAD_APPLICATION,
             DEVICE_STATUS_DATA_WRITE_FAILED, DEVICE_STATUS_DEVICE_OFF, DEVICE_STATUS_DEVICE_BOOTING,
             DEVICE_STATUS_DEVICE_INITIALIZATION, DEVICE_STATUS_DEVICE_SETUP })
        if (status.IsSet(unsigned(bit)))
            return false;
    return true;
}
