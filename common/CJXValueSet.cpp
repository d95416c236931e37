/*
 * Keeps a set of measurement value identifiers in a fixed byte array. It offers union (<< and +=),
 * difference (-=), intersection (*), an inclusion test and debug dumps. Union, difference and
 * inclusion work one byte at a time over BYTE_COUNT bytes. Intersection and the dumps go
 * identifier by identifier over VALUE_COUNT through Set and IsSet. Two parallel tables of 198
 * entries give each identifier its enum name and its log label, indexed by the identifier's
 * number. InTable guards both table lookups, and a number outside the tables comes back as
 * "Unknown: n".
 */
#include "common/CJXValueSet.h"

#include <cstring>

namespace {

// Names and log labels; the labels are the system's own texts, odd spellings
// included, because log readers search for them.
const char* const kNames[] = {
    "MD_VALUE_POINT_X",
    "MD_VALUE_POINT_Y",
    "MD_VALUE_POINT_DEVIATION_X",
    "MD_VALUE_POINT_DEVIATION_Y",
    "MD_VALUE_MINIMUM_VALUE_X",
    "MD_VALUE_MINIMUM_VALUE_Y",
    "MD_VALUE_MAXIMUM_VALUE_X",
    "MD_VALUE_MAXIMUM_VALUE_Y",
    "MD_VALUE_MEAN_VALUE_X",
    "MD_VALUE_MEAN_VALUE_Y",
    "MD_VALUE_MEAN_STANDARD_DEVIATION_X",
    "MD_VALUE_MEAN_STANDARD_DEVIATION_Y",
    "MD_VALUE_MAXIMUM_DEVIATION_X",
    "MD_VALUE_MAXIMUM_DEVIATION_Y",
    "MD_VALUE_STANDARD_DEVIATION_X",
    "MD_VALUE_STANDARD_DEVIATION_Y",
    "MD_VALUE_RANGE_DEVIATION_X",
    "MD_VALUE_RANGE_DEVIATION_Y",
    "MD_VALUE_ELLIPSE_A_RE",
    "MD_VALUE_ELLIPSE_A_IM",
    "MD_VALUE_ELLIPSE_B_RE",
    "MD_VALUE_ELLIPSE_B_IM",
    "MD_VALUE_ELLIPSE_K_RE",
    "MD_VALUE_ELLIPSE_K_IM",
    "MD_VALUE_ELLIPSE_CONST",
    "MD_VALUE_ELLIPSE_POINTS",
    "MD_VALUE_ELLIPSE_STD_DEVIATION",
    "MD_VALUE_GAP_VERTICAL",
    "MD_VALUE_GAP_HORIZONTAL",
    "MD_VALUE_OFFSET_VERTICAL",
    "MD_VALUE_OFFSET_HORIZONTAL",
    "MD_VALUE_INCLINOMETER_X",
    "MD_VALUE_INCLINOMETER_Y",
    "MD_VALUE_LASER_TRANSMISSION",
    "MD_VALUE_LASER_TRANSMISSION_MV",
    "MD_VALUE_LASER_POSITION_STATUS",
    "MD_VALUE_LASER_POSITION_STATUS_PLANE",
    "MD_VALUE_LASER_TYPE",
    "MD_VALUE_LASER_STATUS",
    "MD_VALUE_LED_STATUS",
    "MD_VALUE_DEVICE_STATUS",
    "MD_VALUE_MEASUREMENT_STATUS",
    "MD_VALUE_VECTOR_EXTEND_X",
    "MD_VALUE_VECTOR_EXTEND_Y",
    "MD_VALUE_ANGLE",
    "MD_VALUE_ANGLE_V",
    "MD_VALUE_STABILIZED_ANGLE",
    "MD_VALUE_TEMPERATURE",
    "MD_VALUE_VOLTAGE",
    "MD_VALUE_DISTANCE",
    "MD_VALUE_LIGHT_STRENGTH",
    "MD_VALUE_LENS_CONSTANT",
    "MD_VALUE_ANGLE_DISTRIBUTION",
    "MD_VALUE_AVERAGING",
    "MD_VALUE_AVERAGING_MODE",
    "MD_VALUE_VERSION",
    "MD_VALUE_VERSION_HW",
    "MD_VALUE_VERSION_FW_APP",
    "MD_VALUE_VERSION_FW_BOOT",
    "MD_VALUE_SOFTWARE_TYPE",
    "MD_VALUE_PLAIN_DISTANCE",
    "MD_VALUE_VIRTUAL_PLANE_1_DISTANCE",
    "MD_VALUE_SERIAL_NUMBER",
    "MD_VALUE_ADDRESS",
    "MD_VALUE_MODE",
    "MD_VALUE_LASER_PRISM_DISTANCE",
    "MD_VALUE_COUPLING_PRISM_DISTANCE",
    "MD_VALUE_COUPLING_DIAMETER",
    "MD_VALUE_SLEEP_TIME",
    "MD_VALUE_DEVICE_MODE",
    "MD_VALUE_COORDINATE_MODE",
    "MD_VALUE_TEXT_DEVICE_MODE",
    "MD_VALUE_PASS_THROUGH_MODE",
    "MD_VALUE_REBOOT",
    "MD_VALUE_LINEARIZATION_DATE",
    "MD_VALUE_FILTER_VALUE",
    "MD_VALUE_KEYBOARD_LOCK",
    "MD_VALUE_ANGLE_OFFSET",
    "MD_VALUE_ACCELERATION",
    "MD_VALUE_VELOCITY",
    "MD_VALUE_VELOCITY_ZERO_PEAK",
    "MD_VALUE_ROTATION_PER_MINUTE",
    "MD_VALUE_SPM_PEAK",
    "MD_VALUE_SPM_CARPET",
    "MD_VALUE_KAVITATION",
    "MD_VALUE_FREQUENCY_BAND",
    "MD_VALUE_TEMPERATURE_UNIT",
    "MD_VALUE_ACCELERATION_UNIT",
    "MD_VALUE_VELOCITY_UNIT",
    "MD_VALUE_ROTATION_UNIT",
    "MD_VALUE_DISTANCE_UNIT",
    "MD_VALUE_TIME_TO_FINISH",
    "MD_VALUE_TIME_EVENTS",
    "MD_VALUE_TAG_ID_CODE",
    "MD_VALUE_TAG_ID_DATA",
    "MD_VALUE_TAG_ID_DATA_COUNT",
    "MD_VALUE_TAG_ID_CARD_TYPE",
    "MD_VALUE_BATTERY_LEVEL",
    "MD_VALUE_BATTERY_STATUS",
    "MD_VALUE_LASER_ANGLE",
    "MD_VALUE_LASER_TEMPEREATURE",
    "MD_VALUE_LASER_SERIAL_NUMBER",
    "MD_VALUE_LASER_VERSION",
    "MD_VALUE_LASER_VERSION_HW",
    "MD_VALUE_LASER_VERSION_FW_APP",
    "MD_VALUE_LASER_VERSION_FW_BOOT",
    "MD_VALUE_LASER_BATTERY_LEVEL",
    "MD_VALUE_ACCELERATION_X",
    "MD_VALUE_ACCELERATION_Y",
    "MD_VALUE_ACCELERATION_Z",
    "MD_VALUE_LASER_ACCELERATION_X",
    "MD_VALUE_LASER_ACCELERATION_Y",
    "MD_VALUE_LASER_POWER",
    "MD_VALUE_VARIANCE_X",
    "MD_VALUE_VARIANCE_Y",
    "MD_VALUE_DISTRUST_ANGLE",
    "MD_VALUE_DISTRUST_ANGLE_V",
    "MD_VALUE_DISTRUST_LASER_ANGLE",
    "MD_VALUE_POINT_MEASUREMENT_STATUS",
    "MD_VALUE_POINT_VELOCITY",
    "MD_VALUE_POINT_VELOCITY_ZERO_PEAK",
    "MD_VALUE_CALIBRATION_DATE",
    "MD_VALUE_LASER_CALIBRATION_DATE",
    "MD_VALUE_CENTERED_AREA_WIDTH",
    "MD_VALUE_CENTERED_AREA_HEIGHT",
    "MD_VALUE_CENTERED_LASER_ANGLE_RANGE",
    "MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE",
    "MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE",
    "MD_VALUE_OK_AREA_WIDTH",
    "MD_VALUE_OK_AREA_HEIGHT",
    "MD_VALUE_OK_LASER_ANGLE_RANGE",
    "MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE",
    "MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE",
    "MD_VALUE_AREA_SETTING",
    "MD_VALUE_ANGLE_STATUS",
    "MD_VALUE_FIRMWARE_UPDATE_FILE_PATH",
    "MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT",
    "MD_VALUE_FIRMWARE_UPDATE_FORCE_APP",
    "MD_VALUE_KOBBEL_BATTERY_LEVEL",
    "MD_VALUE_AVERAGED_POINT_X",
    "MD_VALUE_AVERAGED_POINT_Y",
    "MD_VALUE_AVERAGED_ANGLE",
    "MD_VALUE_AVERAGED_ANGLE_V",
    "MD_VALUE_AVERAGED_LASER_POSITION_STATUS",
    "MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE",
    "MD_VALUE_AVERAGED_LASER_TYPE",
    "MD_VALUE_AVERAGED_LASER_STATUS",
    "MD_VALUE_AVERAGED_LED_STATUS",
    "MD_VALUE_AVERAGED_TEMPERATURE",
    "MD_VALUE_AVERAGED_BATTERY_LEVEL",
    "MD_VALUE_AVERAGED_LASER_ANGLE",
    "MD_VALUE_AVERAGED_LASER_TEMPEREATURE",
    "MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL",
    "MD_VALUE_AVERAGED_MEAS_DURATION",
    "MD_VALUE_AVERAGED_ACCELERATION_X",
    "MD_VALUE_AVERAGED_ACCELERATION_Y",
    "MD_VALUE_AVERAGED_ACCELERATION_Z",
    "MD_VALUE_AVERAGED_LASER_ACCELERATION_X",
    "MD_VALUE_AVERAGED_LASER_ACCELERATION_Y",
    "MD_VALUE_AVERAGED_LASER_POWER",
    "MD_VALUE_AVERAGED_TIMESTAMP",
    "MD_VALUE_AVERAGED_VARIANCE_X",
    "MD_VALUE_AVERAGED_VARIANCE_Y",
    "MD_VALUE_AVERAGED_DISTRUST_ANGLE",
    "MD_VALUE_AVERAGED_DISTRUST_ANGLE_V",
    "MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE",
    "MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS",
    "MD_VALUE_AVERAGED_POINT_VELOCITY",
    "MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK",
    "MD_VALUE_AVERAGED_ANGLE_STATUS",
    "MD_VALUE_SWEEP_POINT_X",
    "MD_VALUE_SWEEP_POINT_Y",
    "MD_VALUE_SWEEP_ANGLE",
    "MD_VALUE_SWEEP_ANGLE_V",
    "MD_VALUE_SWEEP_INCLINOMETER_X",
    "MD_VALUE_SWEEP_INCLINOMETER_Y",
    "MD_VALUE_SWEEP_LASER_POSITION_STATUS",
    "MD_VALUE_SWEEP_LASER_TYPE",
    "MD_VALUE_SWEEP_LASER_STATUS",
    "MD_VALUE_SWEEP_DEVICE_STATUS",
    "MD_VALUE_SWEEP_TEMPERATURE",
    "MD_VALUE_SWEEP_BATTERY_LEVEL",
    "MD_VALUE_SWEEP_LASER_ANGLE",
    "MD_VALUE_SWEEP_LASER_BATTERY_LEVEL",
    "MD_VALUE_SWEEP_MEAS_DURATION",
    "MD_VALUE_SWEEP_ACCELERATION_X",
    "MD_VALUE_SWEEP_ACCELERATION_Y",
    "MD_VALUE_SWEEP_ACCELERATION_Z",
    "MD_VALUE_SWEEP_LASER_ACCELERATION_X",
    "MD_VALUE_SWEEP_LASER_ACCELERATION_Y",
    "MD_VALUE_SWEEP_LASER_POWER",
    "MD_VALUE_SWEEP_TIMESTAMP",
    "MD_VALUE_SWEEP_VARIANCE_X",
    "MD_VALUE_SWEEP_VARIANCE_Y",
    "MD_VALUE_SWEEP_DISTRUST_ANGLE",
    "MD_VALUE_SWEEP_DISTRUST_ANGLE_V",
    "MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE",
    "MD_VALUE_SWEEP_ANGLE_STATUS",
};

// Position equals identifier number, as the trailing index comments show, and the order must match
// kNames. Inserting a label without its name would shift every later label onto the wrong
// identifier.
const char* const kLabels[] = {
    "Point X", // 0
    "Point Y", // 1
    "Point Deviation X", // 2
    "Point Deviation Y", // 3
    "Minimum Value X", // 4
    "Minimum Value Y", // 5
    "Maximum Value X", // 6
    "Maximum Value Y", // 7
    "Mean Value X", // 8
    "Mean Value Y", // 9
    "Mean Standard Deviation X", // 10
    "Mean Standard Deviation Y", // 11
    "Maximum Deviation X", // 12
    "Maximum Deviation Y", // 13
    "Standard Deviation X", // 14
    "Standard Deviation Y", // 15
    "Range Deviation X", // 16
    "Range Deviation Y", // 17
    "Ellipse Re(A)", // 18
    "Ellipse Im(A)", // 19
    "Ellipse Re(B)", // 20
    "Ellipse Im(B)", // 21
    "Ellipse Re(K)", // 22
    "Ellipse Im(K)", // 23
    "Ellipse Const", // 24
    "Ellipse Points", // 25
    "Ellipse Std Deviatin", // 26
    "Gap Vertical", // 27
    "Gap Horizontal", // 28
    "Offset Vertical", // 29
    "Offset Horizontal", // 30
    "Inclinometer X", // 31
    "Inclinometer Y", // 32
    "Laser Transmission", // 33
    "Laser Transmission [mV]", // 34
    "Laser Position Status", // 35
    "Laser Position Status Plane", // 36
    "Laser Type", // 37
    "Laser Status", // 38
    "LED Status", // 39
    "Device Status", // 40
    "Measurement Status", // 41
    "Vector Extend X", // 42
    "Vector Extend Y", // 43
    "Angle", // 44
    "Angle V", // 45
    "Stabilized Angle", // 46
    "Temperature", // 47
    "Voltage", // 48
    "Distance", // 49
    "Light Strength", // 50
    "Lens Constant", // 51
    "Angle Distribution", // 52
    "Averaging", // 53
    "Averaging Mode", // 54
    "Version", // 55
    "Hardware version", // 56
    "Software application version", // 57
    "Software boot version", // 58
    "Software Type", // 59
    "Plain Distance", // 60
    "Virtual plane 1 distance", // 61
    "Serial Number", // 62
    "Address", // 63
    "Mode (measurement mode)", // 64
    "Laser Prism Distance", // 65
    "Coupling Prism Distance", // 66
    "Coupling Diameter", // 67
    "Sleep Time", // 68
    "Device Mode", // 69
    "Coordinate mode", // 70
    "Text device mode", // 71
    "Pass through mode", // 72
    "Reboot", // 73
    "Linearization date", // 74
    "Filter value", // 75
    "Sensor keyboard locking", // 76
    "Sensor inclinometer angle offset", // 77
    "Acceleration", // 78
    "Velocity", // 79
    "Velocity Zero-Peak", // 80
    "RPM - Rotation Per Minute", // 81
    "SPM ( Shock Pulse Method ) peak value", // 82
    "SPM ( Shock Pulse Method ) carpet value", // 83
    "Kavitation", // 84
    "Frequency Band", // 85
    "Temperature Unit", // 86
    "Acceleration Unit", // 87
    "Velocity Unit", // 88
    "Rotation Unit ( RPM or Hz )", // 89
    "Distance Unit", // 90
    "Time to finish operation ( i.e. long measurement )", // 91
    "Time between events for single task", // 92
    "RFID or Barcode Code", // 93
    "RFID Tag card data", // 94
    "RFID Tag card data - count to be read/stored ", // 95
    "RFID Tag card type", // 96
    "Battery level", // 97
    "Battery status", // 98
    "Laser angle", // 99
    "Laser temperature", // 100
    "Laser serial number", // 101
    "Laser version", // 102
    "Laser hardware version", // 103
    "Laser software application version", // 104
    "Laser software boot version", // 105
    "Laser battery level", // 106
    "Acceleration X", // 107
    "Acceleration Y", // 108
    "Acceleration Z", // 109
    "Laser Acceleration X", // 110
    "Laser Acceleration Y", // 111
    "Laser Power", // 112
    "Variance X", // 113
    "Variance Y", // 114
    "Distrust Angle", // 115
    "Distrust Angle V", // 116
    "Distrust Laser Angle", // 117
    "Point Measurement Status", // 118
    "Point Velocity", // 119
    "Point Velocity Zero Peak", // 120
    "Calibration Date", // 121
    "Laser Calibration Date", // 122
    "Centered Area Width", // 123
    "Centered Area Height", // 124
    "Centered Laser Angle Range", // 125
    "Centered X-dir Laser Angle Range", // 126
    "Centered Y-dir Laser Angle Range", // 127
    "OK Area Width", // 128
    "OK Area Height", // 129
    "OK Laser Angle Range", // 130
    "OK X-dir Laser Angle Range", // 131
    "OK Y-dir Laser Angle Range", // 132
    "Area setting", // 133
    "Angle status", // 134
    "Firmware update file path", // 135
    "Force firmware Boot flashing", // 136
    "Force firmware App flashing", // 137
    "Kobbel battery level", // 138
    "Averaged Point X", // 139
    "Averaged Point Y", // 140
    "Averaged Angle", // 141
    "Averaged Angle V", // 142
    "Averaged Laser position status", // 143
    "Averaged Laser position status plane", // 144
    "Averaged laser type", // 145
    "Averaged Laser status", // 146
    "Averaged LED Status", // 147
    "Averaged Temperature", // 148
    "Averaged Battery level", // 149
    "Averaged laser angle", // 150
    "Averaged laser temperature", // 151
    "Averaged laser battery level", // 152
    "Averaged Measurement Duration", // 153
    "Averaged Acceleration X", // 154
    "Averaged Acceleration Y", // 155
    "Averaged Acceleration Z", // 156
    "Averaged Laser Acceleration X", // 157
    "Averaged Laser Acceleration Y", // 158
    "Averaged Laser Power", // 159
    "Averaged Timestamp", // 160
    "Averaged Varinace X", // 161
    "Averaged Varinace Y", // 162
    "Averaged Distrust Angle", // 163
    "Averaged Distrust Angle V", // 164
    "Averaged Distrust Laser Angle", // 165
    "Averaged Point Measurement Status", // 166
    "Averaged Point Velocity", // 167
    "Averaged Point Velocity Zero Peak", // 168
    "Averaged angle status", // 169
    "Sweep Point X", // 170
    "Sweep Point Y", // 171
    "Sweep Angle", // 172
    "Sweep Angle V", // 173
    "Sweep Inclinometer X", // 174
    "Sweep Inclinometer Y", // 175
    "Sweep Laser Position Status", // 176
    "Sweep Laser Type", // 177
    "Sweep Laser Status", // 178
    "Sweep Device Status", // 179
    "Sweep Temperature", // 180
    "Sweep Battery level", // 181
    "Sweep laser angle", // 182
    "Sweep laser battery level", // 183
    "Sweep Measurement Duration", // 184
    "Sweep Acceleration X", // 185
    "Sweep Acceleration Y", // 186
    "Sweep Acceleration Z", // 187
    "Sweep Laser Acceleration X", // 188
    "Sweep Laser Acceleration Y", // 189
    "Sweep Laser Power", // 190
    "Sweep Timestamp", // 191
    "Sweep Varinace X", // 192
    "Sweep Varinace Y", // 193
    "Sweep Distrust Angle", // 194
    "Sweep Distrust Angle V", // 195
    "Sweep Distrust Laser Angle", // 196
    "Sweep laser status", // 197
};

// Both asserts stop the build when a row is added to only one table. Adding an identifier needs a
// row in each table and a raised count here.
static_assert(sizeof kNames / sizeof *kNames == 198, "one name per identifier");
static_assert(sizeof kLabels / sizeof *kLabels == 198, "one label per identifier");

// Text for numbers outside the tables: 250 gives "Unknown: 250".
QString Unknown(int value)
{
    return QStringLiteral("Unknown: %1").arg(value);
}

} // namespace

CJXValueSet::CJXValueSet()
{
    // Zeroing every byte makes a new set empty. operator* relies on this, because it only adds
    // identifiers to a fresh set.
    std::memset(m_aValues, 0, sizeof m_aValues);
}

// where names the calling method and is printed with "()" after it. The label of an out-of-table
// number is its "Unknown: n" text, so the warning never indexes past the tables.
void CJXValueSet::WarnOutside(const char* where, EMDValue value)
{
    qWarning("CJXValueSet::%s() VALUE OUTSIDE OF TABLE a_eValue %d %s", where, int(value),
        qPrintable(DebugGetValueName(value)));
}

CJXValueSet& CJXValueSet::operator<<(EMDValue value)
{
    Set(value);
    // Returning the set allows chaining, as in set << a << b.
    return *this;
}

CJXValueSet& CJXValueSet::operator<<(const CJXValueSet& other)
{
    // Byte-wise OR forms the union in place and leaves other unchanged, so adding a set to itself
    // changes nothing.
    for (int i = 0; i < BYTE_COUNT; ++i)
        m_aValues[i] |= other.m_aValues[i];
    return *this;
}

CJXValueSet& CJXValueSet::operator+=(const CJXValueSet& other)
{
    // Same union as operator<<, provided under the arithmetic name.
    return *this << other;
}

CJXValueSet& CJXValueSet::operator-=(const CJXValueSet& other)
{
    // Clears every bit that is set in other. The cast is needed because ~ promotes the byte to
    // int. For example, byte 1011 minus 0010 leaves 1001.
    for (int i = 0; i < BYTE_COUNT; ++i)
        m_aValues[i] &= static_cast<unsigned char>(~other.m_aValues[i]);
    return *this;
}

CJXValueSet CJXValueSet::operator*(const CJXValueSet& other) const
{
    CJXValueSet result;
    // Builds the intersection identifier by identifier into an empty result. Neither operand
    // changes, and only identifiers below VALUE_COUNT are examined.
    for (int v = 0; v < VALUE_COUNT; ++v) {
        const EMDValue value = EMDValue(v);
        if (IsSet(value) && other.IsSet(value))
            result.Set(value);
    }
    return result;
}

bool CJXValueSet::IsClear() const
{
    // True only when no byte holds any set identifier.
    return GetValueSetCnt() == 0;
}

bool CJXValueSet::IsIncluded(const CJXValueSet& other) const
{
    for (int i = 0; i < BYTE_COUNT; ++i) {
        // A byte passes when ANDing it with other's byte returns other's byte unchanged. With this
        // 0110 and other 0100 the byte passes, and with other 1000 it fails. An empty other is
        // included in any set.
        if ((m_aValues[i] & other.m_aValues[i]) != other.m_aValues[i])
            return false;
    }
    return true;
}

int CJXValueSet::GetValueSetCnt() const
{
    int count = 0;
    for (unsigned char byte : m_aValues) {
        if (byte != 0)
            ++count;
    }
    return count;
}

QString CJXValueSet::DebugGetBinary() const
{
    QString text;
    // Capacity for one character per identifier plus the group separators; the string still grows
    // if more are needed.
    text.reserve(VALUE_COUNT + BYTE_COUNT);
    for (int v = 0; v < VALUE_COUNT; ++v) {
        // A space opens each group of eight, so the text starts with a space. With identifiers 0
        // and 9 set it begins " X0000000 0X000000".
        if (v % 8 == 0)
            text += QLatin1Char(' ');
        text += IsSet(EMDValue(v)) ? QLatin1Char('X') : QLatin1Char('0');
    }
    return text;
}

QString CJXValueSet::DebugGetNames() const
{
    QString text;
    for (int v = 0; v < VALUE_COUNT; ++v) {
        // Uses the log labels, not the enum names, one per line in identifier order, with a
        // trailing newline after the last one. An empty set gives an empty string.
        if (IsSet(EMDValue(v)))
            text += DebugGetValueName(EMDValue(v)) + QLatin1Char('\n');
    }
    return text;
}

QString CJXValueSet::DebugGetEnumName(EMDValue value)
{
    // The guard keeps numbers outside the tables from indexing kNames.
    if (!InTable(value))
        return Unknown(value);
    return QLatin1String(kNames[value]);
}

QString CJXValueSet::DebugGetValueName(EMDValue value)
{
    // Same guard as DebugGetEnumName, but the text comes from the log label table.
    if (!InTable(value))
        return Unknown(value);
    return QLatin1String(kLabels[value]);
}
