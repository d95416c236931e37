/*
 * Static catalogue of the sensor types: which types are offered, their display names, bus
 * addresses, averaging levels with their sample counts and times, plane size and the ports each
 * type may use. The offered types are cached in s_aSensorTypes, built on first request from the
 * enable flags, and each Enable call except EnableAdditionalPorts clears that cache so the next
 * request rebuilds it. Type checks go through IsKorvathen and IsVeskFamily, so GEO gets no address
 * list and no averaging or time text. The string builders pass levels and addresses through the
 * numeric getters before formatting them.
 */
#include "common/CJXKorvathenSensor.h"
#include "common/CJXUnit.h"

#include "translate/CITranslator.h"

// Silences deprecation warnings for the QLinkedList uses in this file; the matching pop is at its
// end.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace {

// Address 100 reaches every sensor on a line at once; 0 to 15 are the individual addresses, and
// only the Halvorin list offers them.
const long ADDRESS_UNIVERSAL = 100;
const long ADDRESS_FIRST = 0;
const long ADDRESS_LAST = 15;

// Level 999 is accepted for plain Vesk only. Level 27 is the last with a count, 1 << 30 =
// 1073741824; level 28 would need 2^31.
const long VESK_LEVEL_999 = 999;
const long MAX_COUNTED_LEVEL = 27;

// Milliseconds per averaging level.
const double GYRENTA_TIMES[] = { 50, 100, 200, 390, 780, 1560, 3120, 6250, 12500 };
// Twelve entries, one per Vesk level (AVERAGING_LEVEL_VESK); the table above has nine, matching
// AVERAGING_LEVEL_GYRENTA and AVERAGING_LEVEL_HALVORIN.
const double VESK_TIMES[] = { 100, 200, 500, 700, 1000, 1500, 3000, 5000, 10000, 30000, 60000, 120000 };

// True for every type but GEO and unknown values, so GEO gets address 0 and empty averaging texts.
bool IsKorvathen(CJXKorvathenSensor::ESensorType type)
{
    switch (type) {
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA:
    case CJXKorvathenSensor::SENSOR_TYPE_HALVORIN:
    case CJXKorvathenSensor::SENSOR_TYPE_VESK:
    case CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK:
    case CJXKorvathenSensor::SENSOR_TYPE_BRIXEL_VESK:
        return true;
    default:
        return false;
    }
}

bool IsVeskFamily(CJXKorvathenSensor::ESensorType type)
{
    return type == CJXKorvathenSensor::SENSOR_TYPE_VESK
        || type == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK
        || type == CJXKorvathenSensor::SENSOR_TYPE_BRIXEL_VESK;
}

// Seconds with two decimals, one trailing zero dropped: 0.05, 0.1, 12.5, 1.0.
QString SecondsText(double milliseconds)
{
    // 1560 ms becomes "1.56"; 100 ms becomes "0.10" and then "0.1". Only one zero is dropped, so
    // 1000 ms stays "1.0".
    QString text = QStringLiteral("%1").arg(milliseconds / 1000.0, 0, 'f', 2);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace

bool CJXKorvathenSensor::s_bHalvorinSensor = true;
bool CJXKorvathenSensor::s_bVESKSensor = true;
bool CJXKorvathenSensor::s_bGEOSensor = false;
bool CJXKorvathenSensor::s_bGYRENTAVESKSensor = false;
bool CJXKorvathenSensor::s_bBRIXELVESKSensor = false;
bool CJXKorvathenSensor::s_bAdditionalPorts = false;
QLinkedList<CJXKorvathenSensor::ESensorType> CJXKorvathenSensor::s_aSensorTypes;

CJXKorvathenSensor::~CJXKorvathenSensor() = default;

QLinkedList<CJXKorvathenSensor::ESensorType>& CJXKorvathenSensor::GetAvailableSensorTypesEnum()
{
    // Built only while empty. Gyrenta is always first, and the others follow in enum order when
    // their flag is set.
    if (s_aSensorTypes.isEmpty()) {
        s_aSensorTypes << SENSOR_TYPE_GYRENTA;
        if (s_bHalvorinSensor)
            s_aSensorTypes << SENSOR_TYPE_HALVORIN;
        if (s_bVESKSensor)
            s_aSensorTypes << SENSOR_TYPE_VESK;
        if (s_bGEOSensor)
            s_aSensorTypes << SENSOR_TYPE_GEO;
        if (s_bGYRENTAVESKSensor)
            s_aSensorTypes << SENSOR_TYPE_GYRENTA_VESK;
        if (s_bBRIXELVESKSensor)
            s_aSensorTypes << SENSOR_TYPE_BRIXEL_VESK;
    }
    return s_aSensorTypes;
}

QStringList CJXKorvathenSensor::GetAvailableSensorTypesString()
{
    QStringList names;
    for (ESensorType type : GetAvailableSensorTypesEnum())
        names << GetSensorTypeName(type);
    return names;
}

QString CJXKorvathenSensor::GetSensorTypeName(const ESensorType& type)
{
    switch (type) {
    case SENSOR_TYPE_GYRENTA:
        return CITranslator::Str(67);
    case SENSOR_TYPE_HALVORIN:
        return CITranslator::Str(68);
    case SENSOR_TYPE_VESK:
        return CITranslator::Str(3448);
    case SENSOR_TYPE_GEO:
        return CITranslator::Str(3467);
    case SENSOR_TYPE_GYRENTA_VESK:
        return QStringLiteral("GYRENTAFL");
    case SENSOR_TYPE_BRIXEL_VESK:
        return QStringLiteral("LUMOVEXFL");
    default:
        return CITranslator::Str(69);
    }
}

void CJXKorvathenSensor::EnableHalvorinSensor(bool enable)
{
    s_bHalvorinSensor = enable;
    // Clearing the cache makes the next GetAvailableSensorTypesEnum call rebuild it with the new
    // flag.
    s_aSensorTypes.clear();
}

void CJXKorvathenSensor::EnableVESKSensor(bool enable)
{
    s_bVESKSensor = enable;
    s_aSensorTypes.clear();
}

void CJXKorvathenSensor::EnableGEOSensor(bool enable)
{
    s_bGEOSensor = enable;
    s_aSensorTypes.clear();
}

void CJXKorvathenSensor::EnableGYRENTAVESKSensor(bool enable)
{
    s_bGYRENTAVESKSensor = enable;
    s_aSensorTypes.clear();
}

void CJXKorvathenSensor::EnableBRIXELVESKSensor(bool enable)
{
    s_bBRIXELVESKSensor = enable;
    s_aSensorTypes.clear();
}

void CJXKorvathenSensor::EnableAdditionalPorts(bool enable)
{
    // Nothing is cleared here because GetAvailablePorts reads this flag on each call.
    s_bAdditionalPorts = enable;
}

long CJXKorvathenSensor::GetAddressUniversal(ESensorType type)
{
    return IsKorvathen(type) ? ADDRESS_UNIVERSAL : 0;
}

void CJXKorvathenSensor::GetAddressRange(ESensorType type, long& first, long& last)
{
    if (IsKorvathen(type)) {
        first = ADDRESS_FIRST;
        last = ADDRESS_LAST;
    } else {
        first = 0;
        last = 0;
    }
}

QLinkedList<long> CJXKorvathenSensor::GetAvailableAddresses(ESensorType type)
{
    QLinkedList<long> addresses;
    switch (type) {
    case SENSOR_TYPE_GYRENTA:
    case SENSOR_TYPE_VESK:
    case SENSOR_TYPE_GYRENTA_VESK:
    case SENSOR_TYPE_BRIXEL_VESK:
        // Gyrenta and the Vesk types are only addressed all at once.
        addresses << GetAddressUniversal(type);
        break;
    case SENSOR_TYPE_HALVORIN: {
        // Halvorin sensors on one line are told apart by their address.
        addresses << GetAddressUniversal(type);
        // Halvorin yields 17 entries: 100 first, then 0 to 15.
        long first = 0;
        long last = 0;
        GetAddressRange(type, first, last);
        for (long address = first; address <= last; ++address)
            addresses << address;
        break;
    }
    // GEO lands here too and gets an empty list.
    default:
        qWarning("CJXKorvathenSensor::GetAvailableAddresses - unknown sensor type");
        break;
    }
    return addresses;
}

QString CJXKorvathenSensor::GetAddressString(ESensorType type, long address)
{
    // For a type outside the family the universal address is 0, so address 0 gives the universal
    // text there.
    if (address == GetAddressUniversal(type))
        return CITranslator::Str(61);
    if (IsKorvathen(type))
        return CITranslator::Str(265).arg(address);
    return QString();
}

QStringList CJXKorvathenSensor::GetAvailableAddressesString(ESensorType type)
{
    QStringList texts;
    for (long address : GetAvailableAddresses(type))
        texts << GetAddressString(type, address);
    return texts;
}

long CJXKorvathenSensor::GetAveragingLevelsCount(ESensorType type)
{
    switch (type) {
    case SENSOR_TYPE_GYRENTA:
        return AVERAGING_LEVEL_GYRENTA;
    case SENSOR_TYPE_HALVORIN:
        return AVERAGING_LEVEL_HALVORIN;
    case SENSOR_TYPE_VESK:
    case SENSOR_TYPE_GYRENTA_VESK:
    case SENSOR_TYPE_BRIXEL_VESK:
        return AVERAGING_LEVEL_VESK;
    default:
        return 0;
    }
}

QLinkedList<long> CJXKorvathenSensor::GetAvailableAveraging(ESensorType type)
{
    QLinkedList<long> levels;
    // A type with no levels, such as GEO, gets an empty list.
    const long count = GetAveragingLevelsCount(type);
    for (long level = 0; level < count; ++level)
        levels << level;
    return levels;
}

long CJXKorvathenSensor::GetAveraging(ESensorType, long level)
{
    // Level 999 of the Vesk sensor passes validation but has no count; so do
    // levels whose count would not fit the 32 bits the devices use.
    if (level < 0 || level > MAX_COUNTED_LEVEL)
        return 0;
    // Level 0 counts 8 samples and each level doubles it: the default level 3 gives 64, and Vesk's
    // last level, 11, gives 16384.
    return 1L << (level + 3);
}

long CJXKorvathenSensor::GetLevelForAveraging(ESensorType type, long count)
{
    const long levels = GetAveragingLevelsCount(type);
    // Picks the first level whose count reaches the request: 100 samples give level 4 (128), and 8
    // or fewer give level 0. A request above the last level's count, or a type without levels,
    // falls back to the default level 3.
    for (long level = 0; level < levels; ++level) {
        if (GetAveraging(type, level) >= count)
            return level;
    }
    return AVERAGING_DEFAULT;
}

long CJXKorvathenSensor::GetAveragingLevelValidated(ESensorType type, long level)
{
    if (level >= 0 && level < GetAveragingLevelsCount(type))
        return level;
    // Only plain Vesk keeps 999; the combined Vesk types fall back to level 3 like any other
    // out-of-range value.
    if (type == SENSOR_TYPE_VESK && level == VESK_LEVEL_999)
        return level;
    return AVERAGING_DEFAULT;
}

long CJXKorvathenSensor::GetAveragingDefault()
{
    return AVERAGING_DEFAULT;
}

long CJXKorvathenSensor::GetAveragingLevelGyrenta()
{
    return AVERAGING_LEVEL_GYRENTA;
}

long CJXKorvathenSensor::GetAveragingLevelHalvorin()
{
    return AVERAGING_LEVEL_HALVORIN;
}

double CJXKorvathenSensor::GetAveragingTime(ESensorType type, long level)
{
    // Halvorin shares the Gyrenta time table.
    if (type == SENSOR_TYPE_GYRENTA || type == SENSOR_TYPE_HALVORIN)
        return GetGyrentaAveragingTime(level);
    if (IsVeskFamily(type))
        return GetVeskAveragingTime(level);
    return CJXUnit::UNDEFINED_VALUE;
}

double CJXKorvathenSensor::GetGyrentaAveragingTime(long level)
{
    const long count = sizeof GYRENTA_TIMES / sizeof *GYRENTA_TIMES;
    // Levels outside the table give UNDEFINED_VALUE rather than an out-of-range read.
    return level >= 0 && level < count ? GYRENTA_TIMES[level] : CJXUnit::UNDEFINED_VALUE;
}

double CJXKorvathenSensor::GetHalvorinAveragingTime(long level)
{
    return GetGyrentaAveragingTime(level);
}

double CJXKorvathenSensor::GetVeskAveragingTime(long level)
{
    const long count = sizeof VESK_TIMES / sizeof *VESK_TIMES;
    return level >= 0 && level < count ? VESK_TIMES[level] : CJXUnit::UNDEFINED_VALUE;
}

QString CJXKorvathenSensor::GetAveragingTimeString(ESensorType type, long level, bool withUnit)
{
    if (!IsKorvathen(type))
        return QString();
    // Gyrenta level 2 is 200 ms, shown as "0.2", or "0.2s" with the unit.
    QString text = SecondsText(GetAveragingTime(type, level));
    if (withUnit)
        text += QLatin1Char('s');
    return text;
}

QString CJXKorvathenSensor::GetAveragingLevelString(ESensorType type, long level, bool withTime)
{
    if (!IsKorvathen(type))
        return QString();
    const QString count = QString::number(GetAveraging(type, level));
    if (!withTime)
        return count;
    // Str(62) takes the sample count, then the seconds without unit: Vesk level 1 gives count 16
    // and "0.2".
    return CITranslator::Str(62).arg(count).arg(SecondsText(GetAveragingTime(type, level)));
}

QStringList CJXKorvathenSensor::GetAvailableAveragingList(ESensorType type, bool withTime)
{
    QStringList texts;
    for (long level : GetAvailableAveraging(type))
        texts << GetAveragingLevelString(type, level, withTime);
    return texts;
}

double CJXKorvathenSensor::GetPlaneSize(ESensorType type, bool)
{
    // The side length depends on the family only; the bool argument does not change it.
    if (type == SENSOR_TYPE_GYRENTA || type == SENSOR_TYPE_HALVORIN)
        return 10.0;
    if (IsVeskFamily(type))
        return 20.0;
    return 0.0;
}

CJXPort::EPort CJXKorvathenSensor::GetPreferedPort(ESensorType type)
{
    if (type == SENSOR_TYPE_HALVORIN)
        return CJXPort::PORT_IDATA_1;
    if (IsKorvathen(type))
        return CJXPort::PORT_RS232_1;
    return CJXPort::PORT_NONE;
}

QLinkedList<CJXPort::EPort> CJXKorvathenSensor::GetAvailablePorts(ESensorType type)
{
    QLinkedList<CJXPort::EPort> ports;
    // PORT_NONE always comes first, so even an unknown type gets a one-entry list.
    ports << CJXPort::PORT_NONE;
    bool radio = false;
    // Halvorin never receives the radio ports, unlike the other family members and GEO.
    if (type == SENSOR_TYPE_HALVORIN) {
        ports << CJXPort::PORT_IDATA_1;
        if (s_bAdditionalPorts)
            ports << CJXPort::PORT_IDATA_2 << CJXPort::PORT_IRDA;
    } else if (IsKorvathen(type)) {
        ports << CJXPort::PORT_RS232_1;
        if (s_bAdditionalPorts)
            ports << CJXPort::PORT_IDATA_1 << CJXPort::PORT_RS232_2 << CJXPort::PORT_IDATA_2;
        radio = true;
    } else if (type == SENSOR_TYPE_GEO) {
        radio = true;
    }
    if (radio) {
        // Appends every radio port from PORT_RADIO_FIRST to PORT_RADIO_LAST inclusive, stepping
        // through their integer values.
        for (int port = CJXPort::PORT_RADIO_FIRST; port <= CJXPort::PORT_RADIO_LAST; ++port)
            ports << CJXPort::EPort(port);
    }
    return ports;
}

QT_WARNING_POP
