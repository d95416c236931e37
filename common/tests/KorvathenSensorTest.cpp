/*
 * Tests for CJXKorvathenSensor's static tables: names, addresses, averaging levels and times,
 * texts and ports for each sensor type, and which types the class-wide enable flags offer. The
 * fixture writes a small UTF-16LE English text file under the test sysroot, points CITranslator at
 * it and drops its cached instance, so that texts are read from that file. It also sets the static
 * enable flags to fixed start values before and after each test, so one test's changes do not
 * carry into the next. Helpers turn the returned QLinkedLists into std::vector<long> so gtest can
 * compare them with expected ranges.
 */
#include "common/CJXKorvathenSensor.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

using K = CJXKorvathenSensor;
using T = CJXKorvathenSensor::ESensorType;

namespace {

// Numbers takes a QLinkedList, which Qt marks deprecated; the push/pop pair silences that warning
// only around this template.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
template <class V> std::vector<long> Numbers(const QLinkedList<V>& list)
{
    std::vector<long> numbers;
    // Each element is converted with long(v), so lists of sensor-type enums and lists of plain
    // numbers compare against the same kind of vector.
    for (const V& v : list)
        numbers.push_back(long(v));
    return numbers;
}
QT_WARNING_POP

std::vector<long> Range(long first, long last)
{
    std::vector<long> numbers;
    // Both ends are included: Range(0, 15) gives 16 numbers and Range(0, -1) gives an empty
    // vector, which is what types with no averaging levels expect.
    for (long n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// a is taken by value, so the caller's vector is left alone and the joined copy is returned;
// Join({0, 1}, Range(256, 271)) has 18 entries.
std::vector<long> Join(std::vector<long> a, const std::vector<long>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An English text file with the texts the table uses, a fresh translator,
// and the class-wide flags at their start values.
class KorvathenSensorTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString root = k4test::Sysroot() + "/data";
        // Four lines come ahead of the records; each record is then its number, a line with '-',
        // its text and a closing '#', e.g. "61\n-\nUniversal\n#\n".
        QString body = "h0\nh1\nh2\nh3\n";
        // The expectations below are built from these ids and texts; for example, text 62 filled
        // with 8 and 0.1 gives "8 readings, 0.1 s" for the first Vesk level.
        const std::pair<int, const char*> texts[]
            = { { 61, "Universal" }, { 62, "%1 readings, %2 s" }, { 67, "Gyrenta" }, { 68, "Halvorin" },
                  { 69, "No sensor" }, { 265, "Address %1" }, { 3448, "Vesk" }, { 3467, "GEO" } };
        for (const auto& t : texts)
            body += QString::number(t.first) + "\n-\n" + t.second + "\n#\n";
        // ASSERT stops SetUp if the file cannot be written, because every text check would then
        // fail for an unrelated reason.
        ASSERT_TRUE(
            k4test::WriteFile(root + "/english/" + CILanguage::FileName("english"), k4test::Utf16Le(body)));
        // The root is set first and the cached translator dropped after it, so no translator built
        // for another root stays cached.
        CITranslator::SetRootDataDirectory(root);
        ResetTranslator();
        ResetFlags();
    }
    void TearDown() override
    {
        ResetTranslator();
        ResetFlags();
    }
    static void ResetTranslator()
    {
        // The static instance is deleted and its pointer cleared, so it is neither reused nor
        // deleted a second time by TearDown.
        delete CITranslator::s_pInstancePrivate;
        CITranslator::s_pInstancePrivate = nullptr;
    }
    static void ResetFlags()
    {
        // Start values: Halvorin and Vesk on, GEO, both combined Vesk types and the additional
        // ports off; the first expectation of AvailableTypesFollowFlags, {1, 2, 4}, depends on
        // exactly this state.
        K::EnableHalvorinSensor(true);
        K::EnableVESKSensor(true);
        K::EnableGEOSensor(false);
        K::EnableGYRENTAVESKSensor(false);
        K::EnableBRIXELVESKSensor(false);
        K::EnableAdditionalPorts(false);
    }
};

} // namespace

TEST_F(KorvathenSensorTest, TypeTable)
{
    // One row per type number: name, universal address, address range, averaging level count,
    // plane size and preferred port. Types 0, 3 and 8 expect the "No sensor" text and zeros
    // everywhere; type 5 keeps its GEO name but also has zeros for everything else.
    struct Case {
        int type;
        const char* name;
        long universal, first, last, levels;
        double plane;
        int port;
    } cases[] = {
        { 1, "Gyrenta", 100, 0, 15, 9, 10.0, 1 },
        { 2, "Halvorin", 100, 0, 15, 9, 10.0, 2 },
        { 3, "No sensor", 0, 0, 0, 0, 0.0, 0 },
        { 4, "Vesk", 100, 0, 15, 12, 20.0, 1 },
        { 5, "GEO", 0, 0, 0, 0, 0.0, 0 },
        { 6, "GYRENTAFL", 100, 0, 15, 12, 20.0, 1 },
        { 7, "LUMOVEXFL", 100, 0, 15, 12, 20.0, 1 },
        { 0, "No sensor", 0, 0, 0, 0, 0.0, 0 },
        { 8, "No sensor", 0, 0, 0, 0, 0.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const T type = T(c.type);
        EXPECT_EQ(K::GetSensorTypeName(type), QString(c.name));
        EXPECT_EQ(K::GetAddressUniversal(type), c.universal);
        // Both outputs start at -7, so the test can see that GetAddressRange writes them even when
        // the range is 0..0.
        long first = -7, last = -7;
        K::GetAddressRange(type, first, last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(K::GetAveragingLevelsCount(type), c.levels);
        // For every type the available levels are 0 to count-1; with a count of 0, Range(0, -1) is
        // empty.
        EXPECT_EQ(Numbers(K::GetAvailableAveraging(type)), Range(0, c.levels - 1));
        // The plane size is checked with both flag values and must be the same for each.
        EXPECT_EQ(K::GetPlaneSize(type, false), c.plane);
        EXPECT_EQ(K::GetPlaneSize(type, true), c.plane);
        EXPECT_EQ(K::GetPreferedPort(type), c.port);
    }
    // These three values take no type argument.
    EXPECT_EQ(K::GetAveragingDefault(), 3);
    EXPECT_EQ(K::GetAveragingLevelGyrenta(), 9);
    EXPECT_EQ(K::GetAveragingLevelHalvorin(), 9);
}

TEST_F(KorvathenSensorTest, AvailableTypesFollowFlags)
{
    // With the start flags, Gyrenta appears along with Halvorin and Vesk, because those two are
    // enabled.
    EXPECT_EQ(Numbers(K::GetAvailableSensorTypesEnum()), (std::vector<long> { 1, 2, 4 }));
    EXPECT_EQ(K::GetAvailableSensorTypesString(), (QStringList { "Gyrenta", "Halvorin", "Vesk" }));

    // Turning Vesk off and GEO on replaces 4 with 5 in the list.
    K::EnableVESKSensor(false);
    K::EnableGEOSensor(true);
    EXPECT_EQ(Numbers(K::GetAvailableSensorTypesEnum()), (std::vector<long> { 1, 2, 5 }));

    K::EnableHalvorinSensor(false);
    K::EnableGEOSensor(false);
    // The two combined types are listed after Gyrenta as 6 and 7, and the names follow the same
    // order.
    K::EnableGYRENTAVESKSensor(true);
    K::EnableBRIXELVESKSensor(true);
    EXPECT_EQ(Numbers(K::GetAvailableSensorTypesEnum()), (std::vector<long> { 1, 6, 7 }));
    EXPECT_EQ(K::GetAvailableSensorTypesString(), (QStringList { "Gyrenta", "GYRENTAFL", "LUMOVEXFL" }));

    K::EnableBRIXELVESKSensor(false);
    K::EnableGYRENTAVESKSensor(false);
    EXPECT_EQ(Numbers(K::GetAvailableSensorTypesEnum()), (std::vector<long> { 1 }));

    // The ports switch leaves the cached list alone.
    K::EnableAdditionalPorts(true);
    EXPECT_EQ(Numbers(K::GetAvailableSensorTypesEnum()), (std::vector<long> { 1 }));
}

TEST_F(KorvathenSensorTest, Addresses)
{
    // Types 1, 4, 6 and 7 offer only the universal address 100, shown with text 61, yet
    // GetAddressString still formats any number with text 265.
    for (int type : { 1, 4, 6, 7 }) {
        EXPECT_EQ(Numbers(K::GetAvailableAddresses(T(type))), (std::vector<long> { 100 })) << type;
        EXPECT_EQ(K::GetAvailableAddressesString(T(type)), QStringList { "Universal" }) << type;
        EXPECT_EQ(K::GetAddressString(T(type), 7), QString("Address 7")) << type;
    }
    // Halvorin offers the universal address first and then 0 to 15, which makes 17 entries.
    EXPECT_EQ(Numbers(K::GetAvailableAddresses(K::SENSOR_TYPE_HALVORIN)), Join({ 100 }, Range(0, 15)));
    const QStringList halvorin = K::GetAvailableAddressesString(K::SENSOR_TYPE_HALVORIN);
    ASSERT_EQ(halvorin.size(), 17);
    EXPECT_EQ(halvorin.first(), QString("Universal"));
    EXPECT_EQ(halvorin[1], QString("Address 0"));
    EXPECT_EQ(halvorin.last(), QString("Address 15"));

    // For GEO only address 0 maps to the universal text; any other number, and any address of type
    // 3, gives an empty string.
    EXPECT_EQ(K::GetAddressString(K::SENSOR_TYPE_GEO, 0), QString("Universal"));
    EXPECT_EQ(K::GetAddressString(K::SENSOR_TYPE_GEO, 5), QString());
    EXPECT_EQ(K::GetAddressString(T(3), 100), QString());
}

TEST_F(KorvathenSensorTest, UnknownTypeHasNoAddressesAndWarns)
{
    // The list is static so the captureless lambda, which must convert to a plain QtMessageHandler
    // function pointer, can reach it; it is cleared because a repeated run would keep old entries.
    static QStringList warnings;
    warnings.clear();
    // The previous handler is restored right after the two calls, so only warnings from those
    // calls are collected.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
              if (type == QtWarningMsg)
                  warnings << text;
          });
    const bool geoEmpty = K::GetAvailableAddresses(K::SENSOR_TYPE_GEO).isEmpty();
    const bool otherEmpty = K::GetAvailableAddresses(T(3)).isEmpty();
    qInstallMessageHandler(previous);

    EXPECT_TRUE(geoEmpty);
    EXPECT_TRUE(otherEmpty);
    const QString warning("CJXKorvathenSensor::GetAvailableAddresses - unknown sensor type");
    // GEO and type 3 both reach the unknown-type case, so the same warning is logged twice, in
    // call order.
    EXPECT_EQ(warnings, (QStringList { warning, warning }));
}

TEST_F(KorvathenSensorTest, AveragingLevels)
{
    // The count doubles with each level from 8: level 3 gives 8 << 3 = 64. The loop runs past
    // Gyrenta's nine levels up to level 11.
    for (long level = 0; level < 12; ++level)
        EXPECT_EQ(K::GetAveraging(K::SENSOR_TYPE_GYRENTA, level), 8L << level) << level;
    // The count does not depend on the type: type 3 at level 11 gives 8 << 11 = 16384, and Vesk at
    // level 27 gives 8 << 27 = 2^30.
    EXPECT_EQ(K::GetAveraging(T(3), 11), 16384);
    EXPECT_EQ(K::GetAveraging(K::SENSOR_TYPE_VESK, 27), 1L << 30);
    // No count for levels that stand for none (the Vesk level 999 is valid).
    EXPECT_EQ(K::GetAveraging(K::SENSOR_TYPE_VESK, 999), 0);
    // Level 28 and level -1 both give 0, so 27 is the highest level checked that still has a
    // count.
    EXPECT_EQ(K::GetAveraging(K::SENSOR_TYPE_VESK, 28), 0);
    EXPECT_EQ(K::GetAveraging(K::SENSOR_TYPE_GYRENTA, -1), 0);
    // Level 999 therefore prints as "0" in the short level text.
    EXPECT_EQ(K::GetAveragingLevelString(K::SENSOR_TYPE_VESK, 999, false), QString("0"));

    // A count maps to the lowest level whose count 8 << level reaches it: 100 lies between 64 and
    // 128, so it gets level 4; 9 gets 1 and 1 gets 0. Above the type's last level (2049 for
    // Gyrenta, 16385 for Vesk), and for GEO, which has no levels, the result is the default 3.
    struct Case {
        int type;
        long count, level;
    } forCount[] = { { 1, 100, 4 }, { 1, 8, 0 }, { 1, 1, 0 }, { 1, 9, 1 }, { 1, 2048, 8 }, { 1, 2049, 3 },
        { 4, 16384, 11 }, { 4, 16385, 3 }, { 5, 8, 3 } };
    for (const Case& c : forCount)
        EXPECT_EQ(K::GetLevelForAveraging(T(c.type), c.count), c.level) << c.type << " " << c.count;

    // Validation keeps a level that lies in the type's 0..count-1 and turns any other level into
    // the default 3. Level 999 stays 999 only for Vesk; the combined types 6 and 7 turn it into 3.
    // GEO has no levels, so even 0 becomes 3.
    struct Valid {
        int type;
        long level, result;
    } valid[] = { { 4, 999, 999 }, { 6, 999, 3 }, { 7, 999, 3 }, { 1, 9, 3 }, { 1, 8, 8 }, { 1, -1, 3 },
        { 4, 11, 11 }, { 4, 12, 3 }, { 2, 0, 0 }, { 5, 0, 3 } };
    for (const Valid& v : valid)
        EXPECT_EQ(K::GetAveragingLevelValidated(T(v.type), v.level), v.result) << v.type << " " << v.level;
}

TEST_F(KorvathenSensorTest, AveragingTimes)
{
    // Times in milliseconds for each level, as AveragingTexts shows with 50 becoming "0.05":
    // levels 0 to 8 for Gyrenta and Halvorin alike, and levels 0 to 11 for the Vesk family.
    const std::vector<double> gyrenta { 50, 100, 200, 390, 780, 1560, 3120, 6250, 12500 };
    const std::vector<double> vesk { 100, 200, 500, 700, 1000, 1500, 3000, 5000, 10000, 30000, 60000,
        120000 };
    for (int type : { 1, 2 }) {
        for (long level = 0; level < long(gyrenta.size()); ++level)
            EXPECT_EQ(K::GetAveragingTime(T(type), level), gyrenta[level]) << type << " " << level;
        // Levels out of range, Vesk level 999, GEO and type 3 all give the marker -999.666 instead
        // of a time.
        EXPECT_EQ(K::GetAveragingTime(T(type), 9), -999.666);
        EXPECT_EQ(K::GetAveragingTime(T(type), -1), -999.666);
    }
    for (int type : { 4, 6, 7 }) {
        for (long level = 0; level < long(vesk.size()); ++level)
            EXPECT_EQ(K::GetAveragingTime(T(type), level), vesk[level]) << type << " " << level;
        EXPECT_EQ(K::GetAveragingTime(T(type), 12), -999.666);
    }
    EXPECT_EQ(K::GetAveragingTime(K::SENSOR_TYPE_VESK, 999), -999.666);
    EXPECT_EQ(K::GetAveragingTime(K::SENSOR_TYPE_GEO, 0), -999.666);
    EXPECT_EQ(K::GetAveragingTime(T(3), 0), -999.666);
    // The per-family getters take only a level and return the same values as above: Halvorin level
    // 3 is 390 ms.
    EXPECT_EQ(K::GetHalvorinAveragingTime(3), 390);
    EXPECT_EQ(K::GetGyrentaAveragingTime(8), 12500);
    EXPECT_EQ(K::GetVeskAveragingTime(11), 120000);
}

TEST_F(KorvathenSensorTest, AveragingTexts)
{
    // Each seconds text is the time in milliseconds divided by 1000; whole seconds keep one
    // decimal, as "1.0" and "120.0" show.
    struct Case {
        int type;
        long level;
        const char* seconds;
    } cases[] = { { 1, 0, "0.05" }, { 1, 1, "0.1" }, { 1, 3, "0.39" }, { 1, 8, "12.5" }, { 2, 4, "0.78" },
        { 4, 4, "1.0" }, { 4, 11, "120.0" }, { 6, 2, "0.5" }, { 7, 9, "30.0" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.level);
        EXPECT_EQ(K::GetAveragingTimeString(T(c.type), c.level, false), QString(c.seconds));
        EXPECT_EQ(K::GetAveragingTimeString(T(c.type), c.level, true), QString(c.seconds) + "s");
        // The level text is the reading count 8 << level, and the long form fills text 62 with
        // that count and the seconds.
        const QString count = QString::number(8L << c.level);
        EXPECT_EQ(K::GetAveragingLevelString(T(c.type), c.level, false), count);
        EXPECT_EQ(
            K::GetAveragingLevelString(T(c.type), c.level, true), count + " readings, " + c.seconds + " s");
    }
    EXPECT_EQ(K::GetAveragingLevelString(K::SENSOR_TYPE_GYRENTA, 3, false), QString("64"));
    // Types 3 and 5 have no levels, so their texts are empty and their lists have no entries.
    for (int type : { 3, 5 }) {
        EXPECT_EQ(K::GetAveragingTimeString(T(type), 0, true), QString());
        EXPECT_EQ(K::GetAveragingLevelString(T(type), 0, true), QString());
        EXPECT_TRUE(K::GetAvailableAveragingList(T(type), false).isEmpty());
    }

    // The short list has one count for each level: nine Gyrenta entries from 8 to 2048.
    const QStringList gyrenta = K::GetAvailableAveragingList(K::SENSOR_TYPE_GYRENTA, false);
    EXPECT_EQ(gyrenta, (QStringList { "8", "16", "32", "64", "128", "256", "512", "1024", "2048" }));
    // The long Vesk list runs from level 0 (8 readings) to level 11 (16384 readings).
    const QStringList vesk = K::GetAvailableAveragingList(K::SENSOR_TYPE_VESK, true);
    ASSERT_EQ(vesk.size(), 12);
    EXPECT_EQ(vesk.first(), QString("8 readings, 0.1 s"));
    EXPECT_EQ(vesk.last(), QString("16384 readings, 120.0 s"));
}

TEST_F(KorvathenSensorTest, Ports)
{
    // Ports 256 to 271 are expected for every type except Halvorin and type 3.
    const std::vector<long> radio = Range(256, 271);
    // With the additional ports on, the Gyrenta and Vesk types gain 2, 4 and 5 and Halvorin gains
    // 5 and 6, while GEO and type 3 gain nothing; port 0 heads every list.
    struct Case {
        int type;
        bool additional;
        std::vector<long> ports;
    } cases[] = {
        { 1, false, Join({ 0, 1 }, radio) },
        { 1, true, Join({ 0, 1, 2, 4, 5 }, radio) },
        { 4, true, Join({ 0, 1, 2, 4, 5 }, radio) },
        { 6, false, Join({ 0, 1 }, radio) },
        { 7, true, Join({ 0, 1, 2, 4, 5 }, radio) },
        { 2, false, { 0, 2 } },
        { 2, true, { 0, 2, 5, 6 } },
        { 5, false, Join({ 0 }, radio) },
        { 5, true, Join({ 0 }, radio) },
        { 3, true, { 0 } },
    };
    for (const Case& c : cases) {
        // The flag is static, so each case sets it before asking, and the fixture resets it after
        // the test.
        K::EnableAdditionalPorts(c.additional);
        EXPECT_EQ(Numbers(K::GetAvailablePorts(T(c.type))), c.ports) << c.type << " " << c.additional;
    }
}
