/*
 * Tests CMDStatusSet, a bit set whose size in bits is fixed when it is built. Bits at or beyond
 * the size are ignored by every setter and query. Compound operators work only over the bytes the
 * two sets share, the product takes the smaller size, and equality needs equal sizes as well as
 * equal bits. The debug texts print the bits byte by byte with the size in brackets, or list the
 * names of the set bits of one status kind.
 */
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Bits are added with operator<<, so any bit outside the size is dropped without notice.
CMDStatusSet StatusSetOf(unsigned int size, std::initializer_list<unsigned int> bits)
{
    CMDStatusSet set(size);
    for (unsigned int bit : bits)
        set << bit;
    return set;
}

} // namespace

TEST(CMDStatusSet, ZeroBitSetIsEmpty)
{
    // With size 0 every bit is out of range, so no bit can ever be set.
    CMDStatusSet set(0);
    EXPECT_TRUE(set.IsClear());
    EXPECT_FALSE(set.IsSet(0));
    set.Set(0);
    set << 3;
    EXPECT_FALSE(set.IsSet(0));
    EXPECT_TRUE(set.IsClear());
    EXPECT_EQ(set.DebugGetBinary(), QString("   [0]"));
    // A default-built set equals a set of size 0.
    EXPECT_TRUE(set == CMDStatusSet());
    // Whole-set operations with an empty set touch nothing.
    CMDStatusSet other = StatusSetOf(16, { 1, 9 });
    set += other;
    set *= other;
    set -= other;
    EXPECT_TRUE(set.IsClear());
    // The empty set is included in any set, but it includes no set that has a bit set.
    EXPECT_TRUE(other.IsIncluded(set));
    EXPECT_FALSE(set.IsIncluded(other));
}

TEST(CMDStatusSet, BitsAtOrBeyondTheSizeAreIgnored)
{
    CMDStatusSet device(CMDCommon::DEVICE_STATUS_COUNT);
    // DEVICE_STATUS_COUNT leaves 43 as the highest bit kept; 44 is already outside, so none of
    // these three writes has any effect.
    device.Set(44);
    device += 45u;
    device << 1000u;
    EXPECT_FALSE(device.IsSet(44));
    // The largest unsigned index must not wrap round into the valid range.
    EXPECT_FALSE(device.IsSet(0xFFFFFFFFu));
    EXPECT_TRUE(device.IsClear());
    device.Set(43);
    EXPECT_TRUE(device.IsSet(43));
    device.Clear(44);
    // Clearing a bit outside the size is ignored, like setting one.
    device -= 100u;
    EXPECT_TRUE(device.IsSet(43));
    device -= 43u;
    EXPECT_TRUE(device.IsClear());
}

TEST(CMDStatusSet, SingleBitsLandInTheirByte)
{
    CMDStatusSet set = StatusSetOf(16, { 0, 9 });
    // The bytes print in order, with bit 0 leftmost in each byte: bit 9 is the second character of
    // the second byte.
    EXPECT_EQ(set.DebugGetBinary(), QString(" X0000000 0X000000   [16]"));
    set.Clear(0);
    EXPECT_EQ(set.DebugGetBinary(), QString(" 00000000 0X000000   [16]"));
    // A size that is not a whole number of bytes prints only its own bits: five characters for
    // size 5.
    EXPECT_EQ(StatusSetOf(5, { 4 }).DebugGetBinary(), QString(" 0000X   [5]"));
    set.Init();
    EXPECT_TRUE(set.IsClear());
    EXPECT_TRUE(set == CMDStatusSet(16));
}

TEST(CMDStatusSet, EqualityNeedsEqualSizes)
{
    EXPECT_FALSE(CMDStatusSet(8) == CMDStatusSet(16));
    // With no bits set on either side, the differing sizes alone make the sets unequal.
    EXPECT_FALSE(CMDStatusSet(9) == CMDStatusSet(16));
    EXPECT_TRUE(StatusSetOf(44, { 3, 40 }) == StatusSetOf(44, { 40, 3 }));
    EXPECT_FALSE(StatusSetOf(44, { 3, 40 }) == StatusSetOf(44, { 3 }));
}

TEST(CMDStatusSet, CopyAndAssignmentTakeSizeAndBits)
{
    const CMDStatusSet laser = StatusSetOf(16, { 2, 15 });
    CMDStatusSet copy(laser);
    EXPECT_TRUE(copy == laser);
    copy.Set(3);
    EXPECT_FALSE(laser.IsSet(3));

    CMDStatusSet device = StatusSetOf(44, { 40 });
    // Assignment takes the other set's size too: after this the set has 16 bits, so setting bit 40
    // is ignored.
    device = laser;
    EXPECT_TRUE(device == laser);
    EXPECT_EQ(device.DebugGetBinary(), laser.DebugGetBinary());
    device.Set(40);
    EXPECT_FALSE(device.IsSet(40));

    CMDStatusSet same = StatusSetOf(16, { 7 });
    same = laser;
    EXPECT_TRUE(same == laser);
    same = CMDStatusSet(0);
    EXPECT_EQ(same.DebugGetBinary(), QString("   [0]"));
    same = laser;
    EXPECT_TRUE(same == laser);
    // Self-assignment must keep both the size and the bits.
    same = same;
    EXPECT_TRUE(same == laser);
}

TEST(CMDStatusSet, CompoundOperatorsWorkOverTheCommonBytes)
{
    // this 24 bits, other 8 bits: bytes 1 and 2 of this stay as they were.
    CMDStatusSet set = StatusSetOf(24, { 1, 2, 9, 17 });
    const CMDStatusSet shortSet = StatusSetOf(8, { 2, 5 });

    CMDStatusSet anded = set;
    // The AND clears bit 1, which the short set lacks, but bits 9 and 17 lie in bytes the short
    // set does not have and stay set.
    anded *= shortSet;
    EXPECT_TRUE(anded == StatusSetOf(24, { 2, 9, 17 }));

    CMDStatusSet ored = set;
    ored += shortSet;
    EXPECT_TRUE(ored == StatusSetOf(24, { 1, 2, 5, 9, 17 }));
    CMDStatusSet shifted = set;
    shifted << shortSet;
    EXPECT_TRUE(shifted == ored);

    CMDStatusSet removed = set;
    removed -= shortSet;
    EXPECT_TRUE(removed == StatusSetOf(24, { 1, 9, 17 }));

    // A longer other set adds nothing beyond this set's size.
    CMDStatusSet five = StatusSetOf(5, { 0 });
    // Only bit 4 of the longer set lies below size 5: bits 6 and 7 share its first byte but are
    // dropped, and bit 12 lies in a byte the five-bit set does not have.
    five += StatusSetOf(16, { 4, 6, 7, 12 });
    EXPECT_TRUE(five == StatusSetOf(5, { 0, 4 }));
    EXPECT_EQ(five.DebugGetBinary(), QString(" X000X   [5]"));
    five -= StatusSetOf(5, { 0, 4 });
    EXPECT_TRUE(five.IsClear());
}

TEST(CMDStatusSet, ProductHasTheSmallerSize)
{
    const CMDStatusSet a = StatusSetOf(44, { 3, 10, 40 });
    const CMDStatusSet b = StatusSetOf(16, { 3, 9, 10, 15 });
    // The product has 16 bits whichever side is shorter; bit 40 falls away, leaving the common
    // bits 3 and 10.
    EXPECT_TRUE(a * b == StatusSetOf(16, { 3, 10 }));
    EXPECT_TRUE(b * a == StatusSetOf(16, { 3, 10 }));
    EXPECT_TRUE(a * CMDStatusSet(0) == CMDStatusSet(0));
    EXPECT_TRUE((StatusSetOf(12, { 0, 11 }) * StatusSetOf(12, { 11 })) == StatusSetOf(12, { 11 }));
}

TEST(CMDStatusSet, Inclusion)
{
    const CMDStatusSet set = StatusSetOf(16, { 1, 4, 12 });
    EXPECT_TRUE(set.IsIncluded(CMDStatusSet(16)));
    // IsIncluded asks whether every bit of the argument is set in this set, so an empty set of any
    // size passes.
    EXPECT_TRUE(set.IsIncluded(CMDStatusSet(44)));
    EXPECT_TRUE(set.IsIncluded(StatusSetOf(16, { 4, 12 })));
    EXPECT_FALSE(set.IsIncluded(StatusSetOf(16, { 4, 5 })));
    // A shorter set passes when its bits all lie within this one.
    EXPECT_TRUE(set.IsIncluded(StatusSetOf(8, { 1 })));
    // A longer set with a bit beyond this set's storage.
    EXPECT_FALSE(set.IsIncluded(StatusSetOf(44, { 1, 30 })));
}

TEST(CMDStatusSet, DebugNameTexts)
{
    // Device and laser names end each with a comma; LED, measurement and angle names end each with
    // a space. Every text ends with a newline.
    EXPECT_EQ(StatusSetOf(44, { 4, 40 }).DebugGetDeviceStatusNames(),
        QString("-DEVICE STATUSES-> DEVICE_STATUS_BATTERY_LOW,DEVICE_STATUS_DEVICE_READY,\n"));
    EXPECT_EQ(StatusSetOf(44, { 43, 0 }).DebugGetDeviceStatusNames(),
        QString("-DEVICE STATUSES-> DEVICE_STATUS_AVERAGE_ACTIVE,DEVICE_STATUS_CANCEL,\n"));
    EXPECT_EQ(CMDStatusSet(6).DebugGetLedStatus(), QString("-LED STATUSES-> \n"));
    EXPECT_EQ(StatusSetOf(6, { 0, 5 }).DebugGetLedStatus(),
        QString("-LED STATUSES-> LED_STATUS_LEFT_UPPER LED_STATUS_DOUBLE_BLINK \n"));
    EXPECT_EQ(StatusSetOf(16, { 1, 15 }).DebugGetLaserStatusNames(),
        QString("-LASER STATUSES-> LASER_STATUS_ABMIENT_ERROR,LASER_STATUS_ON_BORDER,\n"));
    EXPECT_EQ(StatusSetOf(8, { 7 }).DebugGetMeasurementStatusNames(),
        QString("-MEASUREMENT STATUSES-> MEASUREMENT_STATUS_CANCELED \n"));
    EXPECT_EQ(StatusSetOf(5, { 2 }).DebugGetAngleStatusNames(),
        QString("-ANGLE STATUSES-> ANGLE_STATUS_V_COMPLETELY_WRONG \n"));
    // Each kind tests its own range only, whatever the set's size.
    EXPECT_EQ(StatusSetOf(16, { 5, 6 }).DebugGetAngleStatusNames(), QString("-ANGLE STATUSES-> \n"));
    // An 8-bit set still reports device names for the bits it holds.
    EXPECT_EQ(StatusSetOf(8, { 2 }).DebugGetDeviceStatusNames(),
        QString("-DEVICE STATUSES-> DEVICE_STATUS_LINEARISATION_ACTIVE,\n"));
}
