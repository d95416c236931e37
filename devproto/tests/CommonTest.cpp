/*
 * Unit tests pin down the shared helpers of the device protocol: the text lookups for error, laser
 * and device codes, the NaN and infinity constants and their predicates, the identifier sets of
 * the value-set pool, the distance unit conversions and the growable byte buffer. Each test builds
 * its own objects, and the only shared state checked is that a pool accessor returns the same
 * object on every call. Most tests walk a table of cases and stream the case values into the
 * failure message so that a failing row can be identified.
 */
#include "common/JXCommonValues.h"
#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDUnit.h"
#include "devproto/CMDValueSetPool.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>
#include <cstring>

// Every listed code maps to a fixed text, and values that are not listed must fall back to
// "Unknown error.": a positive code, -19 just past the lowest listed code, and both int limits.
// The codes -16 to -18 return identifier-style texts rather than sentences.
TEST(CMDCommon, ErrorTexts)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        { 0, "Returned value is correct." },
        { -1, "Returned value was not set." },
        { -2, "This device does not support selected type." },
        { -6, "Read or write port error." },
        { -8, "Data format different than expected." },
        { -12, "Unknown error." },
        { -15, "Invalid transition." },
        { -16, "MDERROR_CHECKSUM" },
        { -17, "MDERROR_ABORT" },
        { -18, "MDERROR_MEAS_CANCEL" },
        { -19, "Unknown error." },
        { 1, "Unknown error." },
        { -2147483647 - 1, "Unknown error." },
        { 2147483647, "Unknown error." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMDCommon::GetString(static_cast<CMDCommon::EError>(c.code)), QString(c.text)) << c.code;
}

TEST(CMDCommon, LaserAndDeviceStatusTexts)
{
    using C = CMDCommon;
    EXPECT_EQ(C::GetString(C::LASER_POSITION_NONE), QString("Laser NONE"));
    EXPECT_EQ(C::GetString(C::LASER_POSITION_END_LINEAR), QString("Laser end linear."));
    EXPECT_EQ(C::GetString(C::LASER_POSITION_BAD_ANGLE), QString("Bad angle."));
    // Both 7 and -1 lie outside the named positions and fall back to the same text as
    // LASER_POSITION_NONE.
    EXPECT_EQ(C::GetString(static_cast<C::ELaserPosition>(7)), QString("Laser NONE"));
    EXPECT_EQ(C::GetString(static_cast<C::ELaserPosition>(-1)), QString("Laser NONE"));

    EXPECT_EQ(C::GetString(C::LASER_STATUS_LASER_TOO_STRONG), QString("Laser too strong."));
    EXPECT_EQ(C::GetString(C::LASER_STATUS_WARN_ERROR), QString("Warn error ?."));
    EXPECT_EQ(C::GetString(C::LASER_STATUS_LASER_TOO_WEAK), QString("Laser off error."));
    // -3 is no named constant here and returns the same text as LASER_STATUS_LASER_TOO_WEAK.
    EXPECT_EQ(C::GetString(static_cast<C::ELaserStatus>(-3)), QString("Laser off error."));

    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_LINEARISATION_ACTIVE), QString("Linearisation  active."));
    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_DEVICE_INITIALIZATION), QString("Device is intializing."));
    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_CONFIGURATION_CHANGED),
        QString("Sensor configuration changed, due to user action"));
    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_CANCEL), QString("DEVICE_STATUS_CANCEL"));
    // Device statuses have their own fallback text: 44 and -1 both give "Undefined sensor error.".
    EXPECT_EQ(C::GetString(static_cast<C::EDeviceStatus>(44)), QString("Undefined sensor error."));
    EXPECT_EQ(C::GetString(static_cast<C::EDeviceStatus>(-1)), QString("Undefined sensor error."));
}

// isnan alone would accept any NaN, so the raw bits are compared too: GetNan returns the pattern
// with the sign clear and every exponent and mantissa bit set.
TEST(CMDCommon, NanIsQuietNan)
{
    const double nan = CMDCommon::GetNan();
    EXPECT_TRUE(std::isnan(nan));
    unsigned long long bits = 0;
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

// The two infinities differ only in the sign bit. IsInfinity must accept both signs and reject a
// large finite value and NaN.
TEST(CMDCommon, InfinityBothWays)
{
    const double positive = CMDCommon::GetInfinity(true);
    const double negative = CMDCommon::GetInfinity(false);
    unsigned long long bits = 0;
    std::memcpy(&bits, &positive, sizeof bits);
    EXPECT_EQ(bits, 0x7FF0000000000000ull);
    std::memcpy(&bits, &negative, sizeof bits);
    EXPECT_EQ(bits, 0xFFF0000000000000ull);
    EXPECT_TRUE(CMDCommon::IsInfinity(positive));
    EXPECT_TRUE(CMDCommon::IsInfinity(negative));
    EXPECT_FALSE(CMDCommon::IsInfinity(1e308));
    EXPECT_FALSE(CMDCommon::IsInfinity(CMDCommon::GetNan()));
    EXPECT_TRUE(CMDCommon::IsNan(CMDCommon::GetNan()));
    // inf - inf produces a NaN whose bits need not equal the GetNan pattern, so IsNan has to
    // accept any NaN rather than compare with that one value.
    EXPECT_TRUE(CMDCommon::IsNan(positive - positive));
    EXPECT_FALSE(CMDCommon::IsNan(positive));
    EXPECT_FALSE(CMDCommon::IsNan(-999.666));
}

// Each accessor's set must contain exactly its listed identifiers: every identifier from 0 to 197
// is probed, so a missing or an extra one in that range fails the row.
TEST(CMDValueSetPool, SetsHoldTheirIdentifiers)
{
    using namespace JXCommonValues;
    struct Case {
        const char* name;
        const CJXValueSet& set;
        QList<int> values;
    } cases[] = {
        { "Empty", CMDValueSetPool::Empty(), {} },
        { "XYAngle", CMDValueSetPool::XYAngle(), { 0, 1, 44 } },
        { "XYAveraged", CMDValueSetPool::XYAveraged(), { 139, 140 } },
        { "LaserDeviceStatus", CMDValueSetPool::LaserDeviceStatus(), { 34, 35, 38, 40 } },
        { "MaskAllCoordinates", CMDValueSetPool::MaskAllCoordinates(), { 0, 1, 139, 140 } },
        { "MaskAllAngles", CMDValueSetPool::MaskAllAngles(), { 44 } },
        { "MaskAllResults", CMDValueSetPool::MaskAllResults(), { 18, 19, 20, 21, 22, 23, 24, 25, 26 } },
        { "MaskAllStatuses", CMDValueSetPool::MaskAllStatuses(), { 35, 38, 40 } },
    };
    for (const Case& c : cases) {
        for (int value = 0; value <= 197; ++value)
            EXPECT_EQ(c.set.IsSet(static_cast<EMDValue>(value)), c.values.contains(value))
                << c.name << " " << value;
    }
    // Each accessor hands out its one shared set.
    EXPECT_EQ(&CMDValueSetPool::Empty(), &CMDValueSetPool::Empty());
    EXPECT_EQ(&CMDValueSetPool::MaskAllResults(), &CMDValueSetPool::MaskAllResults());
    // Both of these sets contain 44 but differ otherwise, so they must be two separate objects.
    EXPECT_NE(&CMDValueSetPool::XYAngle(), &CMDValueSetPool::MaskAllAngles());
}

// Each row gives a value, a unit code and the expected results of Mm2Unit and Unit2Mm. Units 1 and
// 2 use the factor 0.0254 (1 mm is 1 / 0.0254 of the unit, 1000 of the unit is 25.4 mm), unit 3
// uses 25.4 both ways (25.4 mm is 1, 25.4 of the unit is 645.16 mm), and codes 0, 7 and -1 leave
// the value unchanged.
TEST(CMDUnit, DistanceConversions)
{
    struct Case {
        double value;
        int unit;
        double toUnit;
        double toMm;
    } cases[] = {
        { 25.4, 3, 1.0, 645.16 },
        { 1.0, 1, 1.0 / 0.0254, 0.0254 },
        { 1000, 2, 1000 / 0.0254, 25.4 },
        { 5, 0, 5, 5 },
        { 5, 7, 5, 5 },
        { -2.54, -1, -2.54, -2.54 },
    };
    for (const Case& c : cases) {
        const auto unit = static_cast<CMDUnit::EDistanceUnit>(c.unit);
        EXPECT_NEAR(CMDUnit::Mm2Unit(c.value, unit), c.toUnit, 1e-9) << c.value << " unit " << c.unit;
        EXPECT_NEAR(CMDUnit::Unit2Mm(c.value, unit), c.toMm, 1e-9) << c.value << " unit " << c.unit;
    }
    // A mil is a thousandth of an inch, so 1 mm is 1000 / 25.4, about 39.37 mils.
    EXPECT_NEAR(CMDUnit::Mm2Unit(1.0, CMDUnit::DISTANCE_MILS), 39.37, 0.01);
    EXPECT_DOUBLE_EQ(CMDUnit::Inch2Mils(0.5), 500.0);
    EXPECT_DOUBLE_EQ(CMDUnit::Mils2Inch(250), 0.25);
    EXPECT_DOUBLE_EQ(CMDUnit::Mm2Inch(CMDUnit::Inch2Mm(3.25)), 3.25);
    EXPECT_DOUBLE_EQ(CMDUnit::Mils2Mm(CMDUnit::Mm2Mils(0.7)), 0.7);
}

// Resize reallocates only when the request exceeds the capacity, and then reserves twice the
// request; shrinking keeps the storage. ComputeCapacity reports the capacity a request would lead
// to: with 28 bytes held, 20 and 28 fit and stay 28, while 29 becomes 2 * 29 = 58.
TEST(CMDBuffer, GrowsByDoublingAndKeepsStorageWhenShrinking)
{
    CMDBuffer buffer;
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.Resize(14);
    EXPECT_EQ(buffer.Size(), 14);
    EXPECT_EQ(buffer.ComputeCapacity(14), 28);
    unsigned char* storage = buffer.GetData();
    ASSERT_NE(storage, nullptr);
    buffer.Resize(0);
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.GetData(), storage);
    EXPECT_EQ(buffer.ComputeCapacity(20), 28);
    buffer.Resize(28);
    EXPECT_EQ(buffer.Size(), 28);
    EXPECT_EQ(buffer.GetData(), storage);
    EXPECT_EQ(buffer.ComputeCapacity(29), 58);
    buffer.Resize(29);
    EXPECT_EQ(buffer.Size(), 29);
    EXPECT_EQ(buffer.ComputeCapacity(58), 58);
    // A negative size is refused and the size stays 29.
    buffer.Resize(-1);
    EXPECT_EQ(buffer.Size(), 29);
}

// GetData(index) returns a pointer only for 0 <= index < Size(); any other index, or an empty
// buffer, gives null, on the const overload as well.
TEST(CMDBuffer, IndexedAccessStaysInside)
{
    CMDBuffer buffer(4);
    EXPECT_EQ(buffer.GetData(-1), nullptr);
    EXPECT_EQ(buffer.GetData(4), nullptr);
    ASSERT_NE(buffer.GetData(3), nullptr);
    EXPECT_EQ(buffer.GetData(3), buffer.GetData() + 3);
    const CMDBuffer& constant = buffer;
    EXPECT_EQ(constant.GetData(4), nullptr);
    EXPECT_EQ(CMDBuffer().GetData(0), nullptr);
}

// operator[] gives references into the storage itself: writes through the non-const overload are
// read back through the const one, whose element address equals GetData() + 2.
TEST(CMDBuffer, SubscriptReadsAndWritesInside)
{
    CMDBuffer buffer(3);
    buffer[0] = 'a';
    buffer[1] = 'b';
    buffer[2] = 'c';
    const CMDBuffer& constant = buffer;
    EXPECT_EQ(constant[1], 'b');
    EXPECT_EQ(&constant[2], buffer.GetData() + 2);
    EXPECT_EQ(CMDBuffer::s_cZero, 0);
}

// Out-of-range subscripts end the process with a message; EXPECT_DEATH matches its second argument
// as a regular expression, so the brackets and the dot are escaped. Both overloads are covered:
// index 3 on a three-byte buffer and -1 on an empty const buffer.
TEST(CMDBufferDeathTest, SubscriptOutsideIsFatal)
{
    EXPECT_DEATH(
        {
            CMDBuffer buffer(3);
            buffer[3] = 1;
        },
        "CMDBuffer::operator\\[\\] - Value outside of buffer get\\.");
    EXPECT_DEATH(
        {
            const CMDBuffer buffer;
            (void)buffer[-1];
        },
        "Value outside of buffer get");
}

// Assignment copies the bytes into the target's own storage, keeping that storage when the source
// fits and growing it when not: a ten-byte buffer keeps its pointer for three bytes, while a
// two-byte one grows to take 100.
TEST(CMDBuffer, AssignmentCopiesTheBytes)
{
    CMDBuffer source(3);
    std::memcpy(source.GetData(), "abc", 3);

    CMDBuffer empty;
    empty = source;
    ASSERT_EQ(empty.Size(), 3);
    EXPECT_EQ(std::memcmp(empty.GetData(), "abc", 3), 0);
    EXPECT_NE(empty.GetData(), source.GetData());

    CMDBuffer larger(10);
    unsigned char* storage = larger.GetData();
    larger = source;
    EXPECT_EQ(larger.Size(), 3);
    EXPECT_EQ(larger.GetData(), storage);
    EXPECT_EQ(std::memcmp(larger.GetData(), "abc", 3), 0);

    CMDBuffer big(100);
    std::memset(big.GetData(), 'x', 100);
    CMDBuffer smaller(2);
    smaller = big;
    ASSERT_EQ(smaller.Size(), 100);
    EXPECT_EQ(smaller.GetData(99)[0], 'x');

    // An empty source leaves the storage and makes the size 0.
    larger = CMDBuffer();
    EXPECT_EQ(larger.Size(), 0);
    EXPECT_EQ(larger.GetData(), storage);

    const CMDBuffer copy(source);
    ASSERT_EQ(copy.Size(), 3);
    EXPECT_EQ(std::memcmp(copy.GetData(), "abc", 3), 0);
    source = source;
    EXPECT_EQ(source.Size(), 3);
}
