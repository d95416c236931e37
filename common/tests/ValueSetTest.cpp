/*
 * Checks CJXValueSet, a 25-byte bit set in which identifier v is bit v % 8 of byte v / 8, for
 * identifiers 0 to 197. BytesOf and FromBytes copy the object's raw bytes, which the
 * static_asserts allow, so tests can compare exact bit layouts and plant bits no identifier maps
 * to. WarningCatcher records the Qt warnings that out-of-range identifiers produce. The remaining
 * tests cover counting, the set operators, inclusion and the debug texts and names.
 */
#include "common/CJXValueSet.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <array>
#include <cstring>
#include <type_traits>

using namespace JXCommonValues;

namespace {

using Bytes = std::array<unsigned char, 25>;

// 25 bytes hold 200 bits, of which identifiers 0 to 197 use the first 198; these checks make the
// memcpy in the helpers below well defined.
static_assert(sizeof(CJXValueSet) == 25, "the set travels as 25 plain bytes");
static_assert(std::is_trivially_copyable<CJXValueSet>::value, "copy is a byte copy");
static_assert(!std::is_polymorphic<CJXValueSet>::value, "no virtual table");

Bytes BytesOf(const CJXValueSet& set)
{
    Bytes bytes;
    std::memcpy(bytes.data(), &set, bytes.size());
    return bytes;
}

CJXValueSet FromBytes(const Bytes& bytes)
{
    CJXValueSet set;
    // Overwrites a default-constructed set with the given bytes, which may include bits Set never
    // produces.
    std::memcpy(static_cast<void*>(&set), bytes.data(), bytes.size());
    return set;
}

EMDValue V(int v)
{
    // Casts any int, in range or not, so tests can pass identifiers outside the table.
    return EMDValue(v);
}

// Collects the Qt warnings written while it lives.
class WarningCatcher {
public:
    WarningCatcher()
    {
        // The list is static because a Qt message handler is a plain function with no object;
        // clearing it here drops messages left by an earlier catcher.
        s_messages.clear();
        // The previous handler is kept and reinstalled by the destructor, so warnings go back to
        // their usual output after the test.
        m_previous = qInstallMessageHandler(&Handler);
    }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    const QStringList& Messages() const { return s_messages; }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Only warnings are kept; messages of other types are dropped here and not forwarded.
        if (type == QtWarningMsg)
            s_messages << message;
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};

QStringList WarningCatcher::s_messages;

} // namespace

TEST(CJXValueSet, IdentifierIsBitOfByte)
{
    for (int v = 0; v < 198; ++v) {
        CJXValueSet set;
        set << V(v);
        Bytes expected {};
        // Example: v = 13 sets byte 1 to 1 << 5 = 0x20 and leaves every other byte zero.
        expected[v / 8] = static_cast<unsigned char>(1u << (v % 8));
        ASSERT_EQ(BytesOf(set), expected) << v;
        EXPECT_TRUE(set.IsSet(V(v))) << v;
        set.Clear(V(v));
        EXPECT_TRUE(set.IsClear()) << v;
    }

    CJXValueSet set;
    // By the layout, POINT_X is identifier 0 and ANGLE is bit 4 of byte 5, identifier 44.
    set << MD_VALUE_POINT_X << MD_VALUE_ANGLE;
    Bytes expected {};
    expected[0] = 0x01;
    expected[5] = 0x10;
    EXPECT_EQ(BytesOf(set), expected);
    EXPECT_EQ(set.GetValueSetCnt(), 2);
    EXPECT_FALSE(set.IsSet(MD_VALUE_POINT_Y));

    // SWEEP_ANGLE_STATUS is bit 5 of byte 24, identifier 197, the last one.
    set.Set(MD_VALUE_SWEEP_ANGLE_STATUS);
    EXPECT_EQ(BytesOf(set)[24], 0x20);
}

TEST(CJXValueSet, CountIsNonZeroBytes)
{
    CJXValueSet set;
    EXPECT_EQ(set.GetValueSetCnt(), 0);
    EXPECT_TRUE(set.IsClear());
    // POINT_X and POINT_Y share byte 0, so the count of non-zero bytes is 1 though two bits are
    // set.
    set << MD_VALUE_POINT_X << MD_VALUE_POINT_Y;
    EXPECT_EQ(set.GetValueSetCnt(), 1);
    // Two identifiers in two further bytes bring the count to 3.
    set << MD_VALUE_MEAN_VALUE_Y << MD_VALUE_SWEEP_ANGLE_STATUS;
    EXPECT_EQ(set.GetValueSetCnt(), 3);
    EXPECT_FALSE(set.IsClear());
}

TEST(CJXValueSet, OutsideTableWarnsAndChangesNothing)
{
    // 198 is one past the last identifier; -1 and 250 lie further out.
    for (int v : { 198, -1, 250 }) {
        WarningCatcher warnings;
        CJXValueSet set;
        set << V(v);
        EXPECT_TRUE(set.IsClear()) << v;
        ASSERT_EQ(warnings.Messages().size(), 1) << v;
        EXPECT_EQ(warnings.Messages()[0],
            QString("CJXValueSet::Set() VALUE OUTSIDE OF TABLE a_eValue %1 Unknown: %1").arg(v));

        // A valid identifier is added first so the checks below can see whether Clear changes
        // anything; adding it produces no warning.
        set << MD_VALUE_POINT_X;
        const Bytes before = BytesOf(set);
        set.Clear(V(v));
        EXPECT_EQ(BytesOf(set), before);
        EXPECT_FALSE(set.IsSet(V(v)));
        // The out-of-range Clear and IsSet add one warning each, in call order.
        ASSERT_EQ(warnings.Messages().size(), 3) << v;
        EXPECT_EQ(warnings.Messages()[1],
            QString("CJXValueSet::Clear() VALUE OUTSIDE OF TABLE a_eValue %1 Unknown: %1").arg(v));
        EXPECT_EQ(warnings.Messages()[2],
            QString("CJXValueSet::IsSet() VALUE OUTSIDE OF TABLE a_eValue %1 Unknown: %1").arg(v));
    }
}

TEST(CJXValueSet, UnionDifferenceAndIntersection)
{
    CJXValueSet a;
    a << MD_VALUE_POINT_X << MD_VALUE_ANGLE << MD_VALUE_TEMPERATURE;
    CJXValueSet b;
    b << MD_VALUE_ANGLE << MD_VALUE_SWEEP_ANGLE_STATUS;

    CJXValueSet u = a;
    u += b;
    for (EMDValue v : { MD_VALUE_POINT_X, MD_VALUE_ANGLE, MD_VALUE_TEMPERATURE, MD_VALUE_SWEEP_ANGLE_STATUS })
        EXPECT_TRUE(u.IsSet(v)) << v;
    EXPECT_FALSE(u.IsSet(MD_VALUE_POINT_Y));
    CJXValueSet u2 = a;
    // << with a set argument forms the same union as +=, and returns the set so its bytes can be
    // compared directly.
    EXPECT_EQ(BytesOf(u2 << b), BytesOf(u));

    CJXValueSet d = a;
    d -= b;
    EXPECT_TRUE(d.IsSet(MD_VALUE_POINT_X));
    EXPECT_TRUE(d.IsSet(MD_VALUE_TEMPERATURE));
    EXPECT_FALSE(d.IsSet(MD_VALUE_ANGLE));
    EXPECT_FALSE(d.IsSet(MD_VALUE_SWEEP_ANGLE_STATUS));

    CJXValueSet self = a;
    self -= a;
    EXPECT_TRUE(self.IsClear());

    // * keeps only identifiers present in both sets, here ANGLE.
    const CJXValueSet i = a * b;
    for (int v = 0; v < 198; ++v)
        EXPECT_EQ(i.IsSet(V(v)), v == MD_VALUE_ANGLE) << v;
    EXPECT_TRUE((d * b).IsClear());
    EXPECT_EQ(BytesOf(a * a), BytesOf(a));
}

TEST(CJXValueSet, ByteWiseOperationsCarryUnusedBitsButIntersectionDoesNot)
{
    Bytes raw {};
    raw[24] = 0xC0; // bits that stand for no identifier
    const CJXValueSet odd = FromBytes(raw);
    EXPECT_FALSE(odd.IsClear());

    CJXValueSet u;
    u += odd;
    // += works byte by byte and carries the unused bits over.
    EXPECT_EQ(BytesOf(u)[24], 0xC0);
    // The intersection drops them, so it does not act byte by byte, while -= clears them
    // byte-wise.
    EXPECT_TRUE((odd * odd).IsClear());
    CJXValueSet d = odd;
    d -= odd;
    EXPECT_TRUE(d.IsClear());
}

TEST(CJXValueSet, Inclusion)
{
    CJXValueSet big;
    big << MD_VALUE_POINT_X << MD_VALUE_POINT_Y << MD_VALUE_SWEEP_ANGLE_STATUS;
    CJXValueSet small;
    small << MD_VALUE_POINT_Y << MD_VALUE_SWEEP_ANGLE_STATUS;

    // a.IsIncluded(b) is true when every identifier of b is in a; the empty set is included in any
    // set, itself too.
    EXPECT_TRUE(big.IsIncluded(small));
    EXPECT_FALSE(small.IsIncluded(big));
    EXPECT_TRUE(big.IsIncluded(CJXValueSet()));
    EXPECT_TRUE(CJXValueSet().IsIncluded(CJXValueSet()));
    EXPECT_TRUE(big.IsIncluded(big));
}

TEST(CJXValueSet, DebugBinary)
{
    CJXValueSet set;
    set << MD_VALUE_MEAN_VALUE_Y;
    const QString text = set.DebugGetBinary();
    // 24 full bytes give a space plus 8 characters each (216), and byte 24 a space plus 6
    // characters for identifiers 192 to 197, 223 in all; 'X' marks a set identifier and '0' a
    // clear one, lowest bit first.
    EXPECT_EQ(text.size(), 223);
    // MEAN_VALUE_Y shows as the second character of the second group, identifier 9.
    EXPECT_TRUE(text.startsWith(" 00000000 0X000000 00000000")) << qPrintable(text);
    EXPECT_EQ(text.count('X'), 1);
    EXPECT_EQ(text.count(' '), 25);

    set << MD_VALUE_SWEEP_ANGLE_STATUS << MD_VALUE_POINT_X;
    const QString full = set.DebugGetBinary();
    // POINT_X is the very first character and SWEEP_ANGLE_STATUS the very last.
    EXPECT_TRUE(full.startsWith(" X0000000 0X"));
    EXPECT_TRUE(full.endsWith(" 00000X"));
}

TEST(CJXValueSet, DebugNamesListsLabelsInOrder)
{
    // An empty set gives an empty string; otherwise each label is followed by a newline.
    EXPECT_EQ(CJXValueSet().DebugGetNames(), QString());
    CJXValueSet set;
    set << MD_VALUE_SWEEP_VARIANCE_X << MD_VALUE_POINT_X << MD_VALUE_ELLIPSE_A_RE;
    // Labels come out in identifier order, not in the order the identifiers were added.
    EXPECT_EQ(set.DebugGetNames(), QString("Point X\nEllipse Re(A)\nSweep Varinace X\n"));
}

TEST(CJXValueSet, EnumNamesAndLabels)
{
    struct Case {
        EMDValue value;
        const char* name;
        const char* label;
    } cases[] = {
        { MD_VALUE_POINT_X, "MD_VALUE_POINT_X", "Point X" },
        { MD_VALUE_POINT_DEVIATION_X, "MD_VALUE_POINT_DEVIATION_X", "Point Deviation X" },
        { MD_VALUE_MEAN_VALUE_Y, "MD_VALUE_MEAN_VALUE_Y", "Mean Value Y" },
        { MD_VALUE_ELLIPSE_K_IM, "MD_VALUE_ELLIPSE_K_IM", "Ellipse Im(K)" },
        { MD_VALUE_ELLIPSE_STD_DEVIATION, "MD_VALUE_ELLIPSE_STD_DEVIATION", "Ellipse Std Deviatin" },
        { MD_VALUE_LASER_TRANSMISSION_MV, "MD_VALUE_LASER_TRANSMISSION_MV", "Laser Transmission [mV]" },
        { MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, "MD_VALUE_VIRTUAL_PLANE_1_DISTANCE",
            "Virtual plane 1 distance" },
        { MD_VALUE_COORDINATE_MODE, "MD_VALUE_COORDINATE_MODE", "Coordinate mode" },
        { MD_VALUE_TAG_ID_DATA_COUNT, "MD_VALUE_TAG_ID_DATA_COUNT",
            "RFID Tag card data - count to be read/stored " },
        { MD_VALUE_LASER_TEMPEREATURE, "MD_VALUE_LASER_TEMPEREATURE", "Laser temperature" },
        { MD_VALUE_KOBBEL_BATTERY_LEVEL, "MD_VALUE_KOBBEL_BATTERY_LEVEL", "Kobbel battery level" },
        { MD_VALUE_AVERAGED_LASER_TYPE, "MD_VALUE_AVERAGED_LASER_TYPE", "Averaged laser type" },
        { MD_VALUE_AVERAGED_MEAS_DURATION, "MD_VALUE_AVERAGED_MEAS_DURATION",
            "Averaged Measurement Duration" },
        { MD_VALUE_AVERAGED_TIMESTAMP, "MD_VALUE_AVERAGED_TIMESTAMP", "Averaged Timestamp" },
        { MD_VALUE_SWEEP_LASER_BATTERY_LEVEL, "MD_VALUE_SWEEP_LASER_BATTERY_LEVEL",
            "Sweep laser battery level" },
        { MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE, "MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE",
            "Sweep Distrust Laser Angle" },
        { MD_VALUE_SWEEP_ANGLE_STATUS, "MD_VALUE_SWEEP_ANGLE_STATUS", "Sweep laser status" },
    };
    for (const Case& c : cases) {
        // DebugGetEnumName gives the enumerator's source name and DebugGetValueName its readable
        // label.
        EXPECT_EQ(CJXValueSet::DebugGetEnumName(c.value), QString(c.name));
        EXPECT_EQ(CJXValueSet::DebugGetValueName(c.value), QString(c.label));
    }
    // Out of range, both give "Unknown: " followed by the number.
    EXPECT_EQ(CJXValueSet::DebugGetEnumName(V(250)), QString("Unknown: 250"));
    EXPECT_EQ(CJXValueSet::DebugGetValueName(V(-1)), QString("Unknown: -1"));
    EXPECT_EQ(CJXValueSet::DebugGetValueName(V(198)), QString("Unknown: 198"));
}

TEST(CJXValueSet, EveryIdentifierHasDistinctNameAndLabel)
{
    QSet<QString> names;
    for (int v = 0; v < 198; ++v) {
        const QString name = CJXValueSet::DebugGetEnumName(V(v));
        const QString label = CJXValueSet::DebugGetValueName(V(v));
        EXPECT_TRUE(name.startsWith("MD_VALUE_")) << v;
        EXPECT_FALSE(label.isEmpty()) << v;
        EXPECT_FALSE(label.startsWith("Unknown")) << v;
        names.insert(name);
    }
    // 198 distinct names show that no two identifiers share one.
    EXPECT_EQ(names.size(), 198);
}
