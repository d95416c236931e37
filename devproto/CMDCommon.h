#pragma once

#include <QString>

class CMDStatusSet;

// The device layer's shared vocabulary: device kinds, result codes, laser
// positions and the status bit numbers, with the English texts used in
// diagnostics. All enumerations are plain ints underneath, so values that
// arrive from a sensor or a settings file can be carried even when no name
// is given to them.
class CMDCommon {
public:
    enum EDeviceType : int {
        DEVICE_TYPE_NONE = 0,
        DEVICE_TYPE_BRIXEL = 1,
        DEVICE_TYPE_GYRENTA = 2,
        DEVICE_TYPE_MITUTOYO = 3,
        DEVICE_TYPE_DUNVETH = 4,
        DEVICE_TYPE_PX62 = 5,
        DEVICE_TYPE_ZEROTRONIC = 6,
        DEVICE_TYPE_MANUAL = 7,
        DEVICE_TYPE_SLOPIRA = 8,
        DEVICE_TYPE_BD_MODULE = 9,
        DEVICE_TYPE_TREMBIT = 10,
        DEVICE_TYPE_GEO = 11,
        DEVICE_TYPE_VESK = 12,
        DEVICE_TYPE_VESP = 13,
        DEVICE_TYPE_VESKGYR = 14,
        DEVICE_TYPE_RFID_SCANNER = 15,
        DEVICE_TYPE_TN8 = 16,
        // One past the last kind: no type.
        DEVICE_TYPE_END = 17
    };

    // Which measurement list of a device a result goes to.
    enum EMeaurementType : int { MEASUREMENT_TYPE_SYSTEM = 0, MEASUREMENT_TYPE_USER = 1 };

    enum ELaserPosition : int {
        LASER_POSITION_NONE = 0,
        LASER_POSITION_OFF = 1,
        LASER_POSITION_END = 2,
        LASER_POSITION_END_LINEAR = 3,
        LASER_POSITION_OK = 4,
        LASER_POSITION_CENTERED = 5,
        LASER_POSITION_BAD_ANGLE = 6
    };

    // Bit numbers of the 16-bit laser status set.
    enum ELaserStatus : int {
        LASER_STATUS_LIGHT_ERROR = 0,
        LASER_STATUS_ABMIENT_ERROR = 1,
        LASER_STATUS_FLASH_ERROR = 2,
        LASER_STATUS_TRANSMISSION_ERROR = 3,
        LASER_STATUS_LASER_OFF_ERROR = 4,
        LASER_STATUS_BEAM_DEFORMATION_ERROR = 5,
        LASER_STATUS_END1_ERROR = 6,
        LASER_STATUS_END2_ERROR = 7,
        LASER_STATUS_WARN_ERROR = 8,
        LASER_STATUS_OFF_WARNING = 9,
        LASER_STATUS_INTERUPTED = 10,
        LASER_STATUS_LASER_TOO_STRONG = 11,
        LASER_STATUS_LASER_TOO_WEAK = 12,
        LASER_STATUS_SEARCHING = 13,
        LASER_STATUS_VISIBLE_NO_POSITION = 14,
        LASER_STATUS_ON_BORDER = 15,
        LASER_STATUS_COUNT = 16
    };

    // Bit numbers of the 44-bit device status set.
    enum EDeviceStatus : int {
        DEVICE_STATUS_AVERAGE_ACTIVE = 0,
        DEVICE_STATUS_AVERAGE_IN_PROGRESS = 1,
        DEVICE_STATUS_LINEARISATION_ACTIVE = 2,
        DEVICE_STATUS_COMMUNICATION_DELAY = 3,
        DEVICE_STATUS_BATTERY_LOW = 4,
        DEVICE_STATUS_TEMPERATURE_WARNING = 5,
        DEVICE_STATUS_INCLINOMETER_WARNING = 6,
        DEVICE_STATUS_AUTOAVERAGING_TIMEOUT = 7,
        DEVICE_STATUS_COMMUNICATION_ERROR = 8,
        DEVICE_STATUS_SOFTWARE_TYPE_ERROR = 9,
        DEVICE_STATUS_SENSOR_ERROR = 10,
        DEVICE_STATUS_INCLINOMETER_ERROR = 11,
        DEVICE_STATUS_COORDINATE_ERROR = 12,
        DEVICE_STATUS_RANGE_END_ERROR = 13,
        DEVICE_STATUS_POWER_ERROR = 14,
        DEVICE_STATUS_ADCONVERTER_RANGE_ERROR = 15,
        DEVICE_STATUS_RAM_ERROR = 16,
        DEVICE_STATUS_EEPROM_ERROR = 17,
        DEVICE_STATUS_COMPUTE_ERROR = 18,
        DEVICE_STATUS_INTERRUPT_ERROR = 19,
        DEVICE_STATUS_TRAP_ERROR = 20,
        DEVICE_STATUS_ADC_TEMPOVER_ERROR = 21,
        DEVICE_STATUS_BATTERY_VOLOVER_ERROR = 22,
        DEVICE_STATUS_LCD_ERROR = 23,
        DEVICE_STATUS_CALC_SKIP_ERROR = 24,
        DEVICE_STATUS_CHECKSUM_ERROR = 25,
        DEVICE_STATUS_PARITY_ERROR = 26,
        DEVICE_STATUS_FRAMING_ERROR = 27,
        DEVICE_STATUS_VOLTAGE_ERROR = 28,
        DEVICE_STATUS_INCH_ADAPTER_CONNECTED = 29,
        DEVICE_STATUS_NO_LINEARIZATION_DATA = 30,
        DEVICE_STATUS_UNKNOWN_SENSOR = 31,
        DEVICE_STATUS_BAD_APPLICATION = 32,
        DEVICE_STATUS_CONFIGURATION_CHANGED = 33,
        DEVICE_STATUS_KEYBOARD_LOCK = 34,
        DEVICE_STATUS_DATA_WRITE_FAILED = 35,
        DEVICE_STATUS_DEVICE_OFF = 36,
        DEVICE_STATUS_DEVICE_BOOTING = 37,
        DEVICE_STATUS_DEVICE_INITIALIZATION = 38,
        DEVICE_STATUS_DEVICE_SETUP = 39,
        DEVICE_STATUS_DEVICE_READY = 40,
        DEVICE_STATUS_AUTO_START = 41,
        DEVICE_STATUS_AUTO_STOP = 42,
        DEVICE_STATUS_CANCEL = 43,
        DEVICE_STATUS_COUNT = 44
    };

    // Bit numbers of the 8-bit measurement status set.
    enum EMeasurementStatus : int {
        MEASUREMENT_STATUS_NONE = 0,
        MEASUREMENT_STATUS_NO_MEASUREMENT_PENDING = 1,
        MEASUREMENT_STATUS_PENDING = 2,
        MEASUREMENT_STATUS_RUNNING = 3,
        MEASUREMENT_STATUS_READY = 4,
        MEASUREMENT_STATUS_OVERFLOW = 5,
        MEASUREMENT_STATUS_UNSTABLE = 6,
        MEASUREMENT_STATUS_CANCELED = 7,
        MEASUREMENT_STATUS_COUNT = 8
    };

    // Bit numbers of the 5-bit angle status set.
    enum EAngleStatus : int {
        ANGLE_STATUS_NOT_ACCURATE = 0,
        ANGLE_STATUS_COMPLETELY_WRONG = 1,
        ANGLE_STATUS_V_COMPLETELY_WRONG = 2,
        ANGLE_STATUS_LASER_NOT_ACCURATE = 3,
        ANGLE_STATUS_LASER_COMPLETELY_WRONG = 4,
        ANGLE_STATUS_COUNT = 5
    };

    // Bit numbers of the 6-bit LED status set.
    enum ELedStatus : int {
        LED_STATUS_LEFT_UPPER = 0,
        LED_STATUS_RIGHT_UPPER = 1,
        LED_STATUS_LEFT_LOWER = 2,
        LED_STATUS_RIGHT_LOWER = 3,
        LED_STATUS_COLOR_RED = 4,
        LED_STATUS_DOUBLE_BLINK = 5,
        LED_STATUS_COUNT = 6
    };

    // The sensor's measurement modes, also the bit numbers of the 8-bit
    // supported-measurement mask; each family gives the numbers its own
    // meaning.
    enum EMeasurementMode : int {
        MEASUREMENT_MODE_0 = 0,
        MEASUREMENT_MODE_1 = 1,
        MEASUREMENT_MODE_2 = 2,
        MEASUREMENT_MODE_3 = 3,
        MEASUREMENT_MODE_4 = 4,
        MEASUREMENT_MODE_5 = 5,
        MEASUREMENT_MODE_6 = 6,
        MEASUREMENT_MODE_7 = 7,
        MEASUREMENT_MODE_COUNT = 8
    };

    // The device mode the application chose for a sensor, kept as the integer
    // value MD_VALUE_DEVICE_MODE and passed through to the sensor.
    enum EDeviceMode : int {
        DEVICE_MODE_NONE = 0,
        DEVICE_MODE_1 = 1,
        DEVICE_MODE_2 = 2,
        DEVICE_MODE_4 = 4,
        DEVICE_MODE_8 = 8,
        DEVICE_MODE_16 = 16
    };

    // The Bluetooth mode the newer sensors are switched to; only equality
    // with the process-wide mode matters.
    enum EBluetoothMode : int { BLUETOOTH_MODE_OFF = 0, BLUETOOTH_MODE_DEFAULT = 1 };

    // Groups of values a device asks for by the kind of request.
    enum ESpecificMask : int {
        SPECIFIC_MASK_COORDINATES = 0,
        SPECIFIC_MASK_SWEEP = 1,
        SPECIFIC_MASK_XY_VIEW = 2,
        SPECIFIC_MASK_HELLO = 3
    };

    // Outline of a detector area as the laser position views draw it.
    enum EAreaShape : int { AREA_SHAPE_NONE = 0, AREA_SHAPE_RECTANGLE = 1, AREA_SHAPE_CIRCLE = 2 };

    // Predefined geometry of the detector areas (MD_VALUE_AREA_SETTING).
    enum EAreaSetting : int { AREA_SETTING_1 = 1, AREA_SETTING_2 = 2 };

    enum EAveragingMode : int {
        AVERAGING_MODE_BLOCK = 0,
        AVERAGING_MODE_ROLLING = 1,
        AVERAGING_MODE_AUTOMATIC = 4
    };

    // Axis of a value: 0 all axes, 1 and 2 the detector planes (1 also every
    // value without a plane), 3 the virtual plane computed from both.
    enum EAxis : int { AXIS_ALL = 0, AXIS_PLANE_1 = 1, AXIS_PLANE_2 = 2, AXIS_VIRTUAL_PLANE = 3 };

    // Results of device-layer calls.
    enum EError : int {
        MDERROR_OK = 0,
        MDERROR_NOT_SET = -1,
        MDERROR_NOT_SUPPORTED = -2,
        MDERROR_OUT_OF_MEMORY = -3,
        MDERROR_BUSY = -4,
        MDERROR_COMMUNICATION = -5,
        MDERROR_ACCESS_PORT = -6,
        MDERROR_TIMEOUT = -7,
        MDERROR_DATA_FORMAT = -8,
        MDERROR_NO_MEASUREMENT = -9,
        MDERROR_SERIAL_NUMBER_CHANGED = -10,
        MDERROR_BAD_MEASUREMENT_TYPE = -11,
        MDERROR_UNKNOWN = -12,
        MDERROR_CALLING = -13,
        MDERROR_WRONG_DEVICE_TYPE = -14,
        MDERROR_INVALID_TRANSITION = -15,
        MDERROR_CHECKSUM = -16,
        MDERROR_ABORT = -17,
        MDERROR_MEAS_CANCEL = -18
    };

    virtual ~CMDCommon();

    // A code outside 0..-18 gives the text of -12.
    static QString GetString(EError error);
    // A position outside 0..6 gives the text of 0.
    static QString GetString(ELaserPosition position);
    // Only bits 0..11 have texts; any other gives the text of bit 4.
    static QString GetString(ELaserStatus status);
    // A bit outside 0..43 gives the text of bit 10.
    static QString GetString(EDeviceStatus status);
    // Whether a reading taken with this device status may be stored: no error
    // bit, and the device neither off nor starting or being set up. The
    // sensors report their life-cycle state (ready, averaging, linearisation
    // active) and warnings in the same set.
    static bool IsReadingStatusUsable(const CMDStatusSet& status);

    // The quiet NaN that marks an unknown value in the telegram layer.
    static double GetNan();
    static bool IsNan(double value);
    // Positive infinity for true, negative for false.
    static double GetInfinity(bool positive);
    // True for either infinity.
    static bool IsInfinity(double value);
};
