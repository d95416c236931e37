/*
 * Keeps a fixed number of status flags in a calloc'd byte buffer, with bit i in byte i / 8 at bit
 * position i % 8. Allocate and Release keep the byte count, the bit count and the pointer
 * together. A zero or failed allocation leaves all three at zero, and every bit access then finds
 * its bit out of range and does nothing. The set operators combine two sets byte by byte over the
 * bytes both have. The debug methods print the bits, or the names of set bits from fixed tables in
 * which the table position stands for the bit.
 */
#include "devproto/CMDStatusSet.h"

#include <cstdlib>
#include <cstring>

CMDStatusSet::CMDStatusSet(unsigned int bitCount)
    : m_uiByteCount(0)
    , m_uiBitCount(0)
    , m_pBytes(nullptr)
{
    Allocate(bitCount);
}

// A copy has the same bit count and bytes; if its allocation fails, it is an empty set.
CMDStatusSet::CMDStatusSet(const CMDStatusSet& other)
    : m_uiByteCount(0)
    , m_uiBitCount(0)
    , m_pBytes(nullptr)
{
    Allocate(other.m_uiBitCount);
    if (m_pBytes)
        std::memcpy(m_pBytes, other.m_pBytes, m_uiByteCount);
}

CMDStatusSet::~CMDStatusSet()
{
    Release();
}

// Other is already a copy, so self-assignment is harmless. Equal sizes reuse the buffer; otherwise
// the buffer is freed and allocated anew.
CMDStatusSet& CMDStatusSet::operator=(CMDStatusSet other)
{
    if (m_uiBitCount == other.m_uiBitCount && m_uiByteCount == other.m_uiByteCount && m_pBytes
        && other.m_pBytes) {
        std::memcpy(m_pBytes, other.m_pBytes, m_uiByteCount);
        return *this;
    }
    Release();
    Allocate(other.m_uiBitCount);
    if (m_pBytes)
        std::memcpy(m_pBytes, other.m_pBytes, m_uiByteCount);
    return *this;
}

// Computed without the sum (bits + 7), which would wrap for the largest counts.
unsigned int CMDStatusSet::ByteCountFor(unsigned int bitCount)
{
    // Example: 9 bits need 1 + 1 = 2 bytes, and 16 bits need exactly 2.
    return bitCount / 8 + (bitCount % 8 != 0 ? 1 : 0);
}

void CMDStatusSet::Allocate(unsigned int bitCount)
{
    // Allocate does not free, so callers release the old buffer first, as the constructors
    // (starting from null) and operator= do. The reset makes a failure leave an empty set.
    m_uiByteCount = 0;
    m_uiBitCount = 0;
    m_pBytes = nullptr;
    if (bitCount == 0)
        return;
    const unsigned int bytes = ByteCountFor(bitCount);
    // calloc zeroes the bytes, so a new set starts clear and its padding bits are 0.
    m_pBytes = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!m_pBytes)
        return;
    m_uiByteCount = bytes;
    m_uiBitCount = bitCount;
}

void CMDStatusSet::Release()
{
    std::free(m_pBytes);
    m_pBytes = nullptr;
    m_uiByteCount = 0;
    m_uiBitCount = 0;
}

// The bits of the last byte beyond the size stay 0, so equality and
// IsClear see only real bits.
void CMDStatusSet::ClearBitsBeyondSize()
{
    if (m_uiByteCount == 0 || m_uiBitCount % 8 == 0)
        return;
    // Example: 10 bits use 2 bytes, and the mask (1 << 2) - 1 = 0x03 keeps only bits 8 and 9 in
    // the last byte.
    m_pBytes[m_uiByteCount - 1] &= static_cast<unsigned char>((1u << (m_uiBitCount % 8)) - 1u);
}

void CMDStatusSet::Set(unsigned int bit)
{
    // Bits beyond the size, and any bit of an empty set, are ignored.
    if (bit >= m_uiBitCount)
        return;
    // Example: bit 10 sets 0x04 in byte 1.
    m_pBytes[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
}

CMDStatusSet& CMDStatusSet::operator+=(unsigned int bit)
{
    Set(bit);
    return *this;
}

// Returns the set so that flags chain: status << 1 << 4.
CMDStatusSet& CMDStatusSet::operator<<(unsigned int bit)
{
    Set(bit);
    return *this;
}

void CMDStatusSet::Clear(unsigned int bit)
{
    if (bit >= m_uiBitCount)
        return;
    m_pBytes[bit / 8] &= static_cast<unsigned char>(~(1u << (bit % 8)));
}

CMDStatusSet& CMDStatusSet::operator-=(unsigned int bit)
{
    Clear(bit);
    return *this;
}

bool CMDStatusSet::IsSet(unsigned int bit) const
{
    if (bit >= m_uiBitCount)
        return false;
    return (m_pBytes[bit / 8] >> (bit % 8)) & 1u;
}

void CMDStatusSet::Init()
{
    if (m_pBytes)
        std::memset(m_pBytes, 0, m_uiByteCount);
}

bool CMDStatusSet::IsClear() const
{
    // Checking whole bytes relies on the padding bits staying 0.
    for (unsigned int i = 0; i < m_uiByteCount; ++i) {
        if (m_pBytes[i])
            return false;
    }
    return true;
}

bool CMDStatusSet::IsIncluded(const CMDStatusSet& other) const
{
    // True when each bit set in other is set here too. Bytes past this set's end count as 0, so a
    // set bit there gives false; an empty other gives true.
    for (unsigned int i = 0; i < other.m_uiByteCount; ++i) {
        const unsigned char own = i < m_uiByteCount ? m_pBytes[i] : 0;
        if (other.m_pBytes[i] & ~own)
            return false;
    }
    return true;
}

bool CMDStatusSet::operator==(const CMDStatusSet& other) const
{
    if (m_uiBitCount != other.m_uiBitCount)
        return false;
    // Two empty sets compare equal without touching their null pointers.
    return m_uiByteCount == 0 || std::memcmp(m_pBytes, other.m_pBytes, m_uiByteCount) == 0;
}

CMDStatusSet& CMDStatusSet::operator+=(const CMDStatusSet& other)
{
    // Only the bytes both sets have are ORed; other's bits past this set's end are dropped.
    const unsigned int common = m_uiByteCount < other.m_uiByteCount ? m_uiByteCount : other.m_uiByteCount;
    for (unsigned int i = 0; i < common; ++i)
        m_pBytes[i] |= other.m_pBytes[i];
    // A longer other set may bring bits this set does not have.
    ClearBitsBeyondSize();
    return *this;
}

CMDStatusSet& CMDStatusSet::operator<<(const CMDStatusSet& other)
{
    return *this += other;
}

CMDStatusSet& CMDStatusSet::operator-=(const CMDStatusSet& other)
{
    // Bytes of this set past other's end keep their bits.
    const unsigned int common = m_uiByteCount < other.m_uiByteCount ? m_uiByteCount : other.m_uiByteCount;
    for (unsigned int i = 0; i < common; ++i)
        m_pBytes[i] &= static_cast<unsigned char>(~other.m_pBytes[i]);
    return *this;
}

CMDStatusSet& CMDStatusSet::operator*=(const CMDStatusSet& other)
{
    // Only the common bytes are ANDed; bytes of this set past other's end keep their bits.
    const unsigned int common = m_uiByteCount < other.m_uiByteCount ? m_uiByteCount : other.m_uiByteCount;
    for (unsigned int i = 0; i < common; ++i)
        m_pBytes[i] &= other.m_pBytes[i];
    return *this;
}

CMDStatusSet CMDStatusSet::operator*(const CMDStatusSet& other) const
{
    // Copying the smaller set means all its bytes lie inside the larger one, so the AND reaches
    // every byte and the result has the smaller size. On a tie, the copy is of this set.
    const CMDStatusSet& smaller = m_uiBitCount < other.m_uiBitCount ? *this : other;
    const CMDStatusSet& larger = m_uiBitCount < other.m_uiBitCount ? other : *this;
    CMDStatusSet result(smaller);
    result *= larger;
    return result;
}

QString CMDStatusSet::DebugGetBinary() const
{
    QString text;
    // Bits are printed in index order with a blank before each byte: 10 bits with bits 0 and 9 set
    // give " X0000000 0X   [10]".
    for (unsigned int bit = 0; bit < m_uiBitCount; ++bit) {
        if (bit % 8 == 0)
            text += QLatin1Char(' ');
        text += IsSet(bit) ? QLatin1Char('X') : QLatin1Char('0');
    }
    text += QString::fromLatin1("   [%1]").arg(m_uiBitCount);
    return text;
}

QString CMDStatusSet::DebugNames(
    const char* title, const char* const* names, unsigned int count, const char* separator) const
{
    QString text = QString::fromLatin1(title);
    // Only bits below count are named, so count must not exceed the names table. Each name is
    // followed by the separator, the last one too.
    for (unsigned int bit = 0; bit < count; ++bit) {
        if (IsSet(bit)) {
            text += QString::fromLatin1(names[bit]);
            text += QString::fromLatin1(separator);
        }
    }
    text += QLatin1Char('\n');
    return text;
}

QString CMDStatusSet::DebugGetDeviceStatusNames() const
{
    // A name's position in this table is its bit number, so moving an entry changes which bit it
    // names.
    static const char* const names[] = {
        "DEVICE_STATUS_AVERAGE_ACTIVE",
        "DEVICE_STATUS_AVERAGE_IN_PROGRESS",
        "DEVICE_STATUS_LINEARISATION_ACTIVE",
        "DEVICE_STATUS_COMMUNICATION_DELAY",
        "DEVICE_STATUS_BATTERY_LOW",
        "DEVICE_STATUS_TEMPERATURE_WARNING",
        "DEVICE_STATUS_INCLINOMETER_WARNING",
        "DEVICE_STATUS_AUTOAVERAGING_TIMEOUT",
        "DEVICE_STATUS_COMMUNICATION_ERROR",
        "DEVICE_STATUS_SOFTWARE_TYPE_ERROR",
        "DEVICE_STATUS_SENSOR_ERROR",
        "DEVICE_STATUS_INCLINOMETER_ERROR",
        "DEVICE_STATUS_COORDINATE_ERROR",
        "DEVICE_STATUS_RANGE_END_ERROR",
        "DEVICE_STATUS_POWER_ERROR",
        "DEVICE_STATUS_ADCONVERTER_RANGE_ERROR",
        "DEVICE_STATUS_RAM_ERROR",
        "DEVICE_STATUS_EEPROM_ERROR",
        "DEVICE_STATUS_COMPUTE_ERROR",
        "DEVICE_STATUS_INTERRUPT_ERROR",
        "DEVICE_STATUS_TRAP_ERROR",
        "DEVICE_STATUS_ADC_TEMPOVER_ERROR",
        "DEVICE_STATUS_BATTERY_VOLOVER_ERROR",
        "DEVICE_STATUS_LCD_ERROR",
        "DEVICE_STATUS_CALC_SKIP_ERROR",
        "DEVICE_STATUS_CHECKSUM_ERROR",
        "DEVICE_STATUS_PARITY_ERROR",
        "DEVICE_STATUS_FRAMING_ERROR",
        "DEVICE_STATUS_VOLTAGE_ERROR",
        "DEVICE_STATUS_INCH_ADAPTER_CONNECTED",
        "DEVICE_STATUS_NO_LINEARIZATION_DATA",
        "DEVICE_STATUS_UNKNOWN_SENSOR",
        "DEVICE_STATUS_BAD_APPLICATION",
        "DEVICE_STATUS_CONFIGURATION_CHANGED",
        "DEVICE_STATUS_KEYBOARD_LOCK",
        "DEVICE_STATUS_DATA_WRITE_FAILED",
        "DEVICE_STATUS_DEVICE_OFF",
        "DEVICE_STATUS_DEVICE_BOOTING",
        "DEVICE_STATUS_DEVICE_INITIALIZATION",
        "DEVICE_STATUS_DEVICE_SETUP",
        "DEVICE_STATUS_DEVICE_READY",
        "DEVICE_STATUS_AUTO_START",
        "DEVICE_STATUS_AUTO_STOP",
        "DEVICE_STATUS_CANCEL",
    };
    // sizeof names / sizeof names[0] is the table's entry count, so the count passed always
    // matches the table.
    return DebugNames("-DEVICE STATUSES-> ", names, sizeof names / sizeof names[0], ",");
}

QString CMDStatusSet::DebugGetLaserStatusNames() const
{
    static const char* const names[] = {
        "LASER_STATUS_LIGHT_ERROR",
        "LASER_STATUS_ABMIENT_ERROR",
        "LASER_STATUS_FLASH_ERROR",
        "LASER_STATUS_TRANSMISSION_ERROR",
        "LASER_STATUS_LASER_OFF_ERROR",
        "LASER_STATUS_BEAM_DEFORMATION_ERROR",
        "LASER_STATUS_END1_ERROR",
        "LASER_STATUS_END2_ERROR",
        "LASER_STATUS_WARN_ERROR",
        "LASER_STATUS_OFF_WARNING",
        "LASER_STATUS_INTERUPTED",
        "LASER_STATUS_LASER_TOO_STRONG",
        "LASER_STATUS_LASER_TOO_WEAK",
        "LASER_STATUS_SEARCHING",
        "LASER_STATUS_VISIBLE_NO_POSITION",
        "LASER_STATUS_ON_BORDER",
    };
    return DebugNames("-LASER STATUSES-> ", names, sizeof names / sizeof names[0], ",");
}

QString CMDStatusSet::DebugGetMeasurementStatusNames() const
{
    static const char* const names[] = {
        "MEASUREMENT_STATUS_NONE",
        "MEASUREMENT_STATUS_NO_MEASUREMENT_PENDING",
        "MEASUREMENT_STATUS_PENDING",
        "MEASUREMENT_STATUS_RUNNING",
        "MEASUREMENT_STATUS_READY",
        "MEASUREMENT_STATUS_OVERFLOW",
        "MEASUREMENT_STATUS_UNSTABLE",
        "MEASUREMENT_STATUS_CANCELED",
    };
    // This list and the angle and LED lists use a blank as separator, where the device and laser
    // lists use a comma.
    return DebugNames("-MEASUREMENT STATUSES-> ", names, sizeof names / sizeof names[0], " ");
}

QString CMDStatusSet::DebugGetAngleStatusNames() const
{
    static const char* const names[] = {
        "ANGLE_STATUS_NOT_ACCURATE",
        "ANGLE_STATUS_COMPLETELY_WRONG",
        "ANGLE_STATUS_V_COMPLETELY_WRONG",
        "ANGLE_STATUS_LASER_NOT_ACCURATE",
        "ANGLE_STATUS_LASER_COMPLETELY_WRONG",
    };
    return DebugNames("-ANGLE STATUSES-> ", names, sizeof names / sizeof names[0], " ");
}

QString CMDStatusSet::DebugGetLedStatus() const
{
    static const char* const names[] = {
        "LED_STATUS_LEFT_UPPER",
        "LED_STATUS_RIGHT_UPPER",
        "LED_STATUS_LEFT_LOWER",
        "LED_STATUS_RIGHT_LOWER",
        "LED_STATUS_COLOR_RED",
        "LED_STATUS_DOUBLE_BLINK",
    };
    return DebugNames("-LED STATUSES-> ", names, sizeof names / sizeof names[0], " ");
}
