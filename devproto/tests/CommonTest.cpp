#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDValueSetPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
    EXPECT_EQ(C::GetString(static_cast<C::ELaserPosition>(7)), QString("Laser NONE"));
    EXPECT_EQ(C::GetString(static_cast<C::ELaserPosition>(-1)), QString("Laser NONE"));

    EXPECT_EQ(C::GetString(C::LASER_STATUS_LASER_TOO_STRONG), QString("Laser too strong."));
    EXPECT_EQ(C::GetString(C::LASER_STATUS_WARN_ERROR), QString("Warn error ?."));
    EXPECT_EQ(C::GetString(C::LASER_STATUS_LASER_TOO_WEAK), QString("Laser off error."));
    EXPECT_EQ(C::GetString(static_cast<C::ELaserStatus>(-3)), QString("Laser off error."));

    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_LINEARISATION_ACTIVE), QString("Linearisation  active."));
    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_DEVICE_INITIALIZATION), QString("Device is intializing."));
    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_CONFIGURATION_CHANGED),
        QString("Sensor configuration changed, due to user action"));
    EXPECT_EQ(C::GetString(C::DEVICE_STATUS_CANCEL), QString("DEVICE_STATUS_CANCEL"));
    EXPECT_EQ(C::GetString(static_cast<C::EDeviceStatus>(44)), QString("Undefined sensor error."));
    EXPECT_EQ(C::GetString(static_cast<C::EDeviceStatus>(-1)), QString("Undefined sensor error."));
}

TEST(CMDCommon, NanIsQuietNan)
{
    const double nan = CMDCommon::GetNan();
    EXPECT_TRUE(std::isnan(nan));
    unsigned long long bits = 0;
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
}

TEST(CMDValueSetPool, EmptyIsSharedAndEmpty)
{
    EXPECT_TRUE(CMDValueSetPool::Empty().IsClear());
    EXPECT_EQ(&CMDValueSetPool::Empty(), &CMDValueSetPool::Empty());
}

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
    buffer.Resize(-1);
    EXPECT_EQ(buffer.Size(), 29);
}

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
