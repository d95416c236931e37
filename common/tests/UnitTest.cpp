/*
 * Checks CJXUnit's conversions, precision tables, unit texts and coupling display settings, then
 * CJXDouble's number formatting, mostly as tables of cases run in a loop. Unit texts come from the
 * translator, so the tests that read them first call UseUnitTexts, which writes an english
 * language file where entry n reads "text n" and drops the loaded translator so the next lookup
 * reads that file. The coupling settings are process-wide state that several conversions read, and
 * tests that change them hold a CouplingSettingsGuard so later tests see the values they started
 * with. Values and enumerations outside a function's range are expected back as UNDEF.
 */
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

// The undefined marker: every conversion in the first test must hand it back unchanged, and
// out-of-range enumerations turn results into it.
const double UNDEF = -999.666;

using U = CJXUnit;

// The unit texts read "text <number>" in an english file of the test's own.
void UseUnitTexts()
{
    const QString root = k4test::Sysroot() + "/data";
    // Four lines come before the entries; each entry is then its number, a dash line, its text and
    // a closing '#', so entry 261 reads back as "text 261".
    QString body = "h\nh\nh\nh\n";
    for (int n :
        { 256, 257, 258, 259, 260, 261, 262, 263, 264, 2475, 2476, 2477, 2479, 3214, 3215, 3487, 3488 })
        body += QString("%1\n-\ntext %1\n#\n").arg(n);
    // Written as UTF-16 little-endian, under the file name CILanguage gives for english, in the
    // data root set on the next line.
    k4test::WriteFile(root + "/english/" + CILanguage::FileName("english"), k4test::Utf16Le(body));
    CITranslator::SetRootDataDirectory(root);
    // An earlier test's texts may be loaded: read this test's file afresh.
    delete CITranslator::s_pInstancePrivate;
    // Nulling the pointer after the delete keeps the next CITranslator call from using the freed
    // instance and makes it build a new one from the root set above.
    CITranslator::s_pInstancePrivate = nullptr;
}

// The text UseUnitTexts wrote for the given entry, e.g. Text(259) is "text 259".
QString Text(int number)
{
    return QString("text %1").arg(number);
}

// Restores the process-wide coupling settings a test changed.
class CouplingSettingsGuard {
public:
    // Captures both coupling settings at construction, before the test changes them.
    CouplingSettingsGuard()
        : m_degrees(U::GetCouplingDegreesThanMRad())
        , m_unit(U::GetCouplingFormatMRadUnit())
    {
    }
    // Runs on every exit from the test body, a failed ASSERT included, so the next test starts
    // from the settings this one found.
    ~CouplingSettingsGuard()
    {
        U::SetCouplingDegreesThanMRad(m_degrees);
        U::SetCouplingFormatMRadUnit(m_unit);
    }

private:
    bool m_degrees;
    U::EAngleUnit m_unit;
};

} // namespace

TEST(CJXUnit, UndefinedValuePassesEveryConversionUnchanged)
{
    CouplingSettingsGuard guard;
    const std::vector<std::pair<const char*, std::function<double(double)>>> conversions = {
        { "Mm2Inch", U::Mm2Inch },
        { "Inch2Mm", U::Inch2Mm },
        { "Mm2Mils", U::Mm2Mils },
        { "Mils2Mm", U::Mils2Mm },
        { "Inch2Mils", U::Inch2Mils },
        { "Mils2Inch", U::Mils2Inch },
        { "Celsius2Fahrenheit", U::Celsius2Fahrenheit },
        { "Fahrenheit2Celsius", U::Fahrenheit2Celsius },
        { "DeltaCelsius2DeltaFahrenheit", U::DeltaCelsius2DeltaFahrenheit },
        { "DeltaFahrenheit2DeltaCelsius", U::DeltaFahrenheit2DeltaCelsius },
        { "Degree2Rad", U::Degree2Rad },
        { "Rad2Degree", U::Rad2Degree },
        { "Rad2Mrad", U::Rad2Mrad },
        { "Mrad2Rad", U::Mrad2Rad },
        { "Rad2MmPerM", U::Rad2MmPerM },
        { "MmPerM2Rad", U::MmPerM2Rad },
        { "Second2Degree", U::Second2Degree },
        { "Degree2Second", U::Degree2Second },
        { "MorvaneDegree2Rad", U::MorvaneDegree2Rad },
        { "MorvaneRad2Degree", U::MorvaneRad2Degree },
    };
    // Each conversion is called through std::function with the undefined marker and compared
    // exactly; the name streamed after the check tells which one failed.
    for (const auto& c : conversions)
        EXPECT_EQ(c.second(UNDEF), UNDEF) << c.first;
    // The Morvane pair read the coupling setting, so they are checked again in degrees mode after
    // the loop ran them in whatever mode the process was in.
    U::SetCouplingDegreesThanMRad(true);
    EXPECT_EQ(U::MorvaneDegree2Rad(UNDEF), UNDEF);
    EXPECT_EQ(U::MorvaneRad2Degree(UNDEF), UNDEF);
    // Distance enumerations 13 to 17 are DISTANCE_MM through DISTANCE_HUNDREDTH_MM, as the named
    // cases of the next test show.
    for (int unit = 13; unit <= 17; ++unit) {
        EXPECT_EQ(U::Mm2Unit(UNDEF, U::EDistanceUnit(unit)), UNDEF) << unit;
        EXPECT_EQ(U::Unit2Mm(UNDEF, U::EDistanceUnit(unit)), UNDEF) << unit;
    }
    // System enumerations 1 to 3 are SYSTEM_METRIC, SYSTEM_INCH_MILS and SYSTEM_INCH_THOU; the
    // casts pick the ESystemDistanceUnit overloads of Mm2Unit and Unit2Mm.
    for (int unit = 1; unit <= 3; ++unit) {
        EXPECT_EQ(U::Mm2Unit(UNDEF, U::ESystemDistanceUnit(unit)), UNDEF) << unit;
        EXPECT_EQ(U::Unit2Mm(UNDEF, U::ESystemDistanceUnit(unit)), UNDEF) << unit;
    }
    // Angle enumerations 6 to 12 run from ANGLE_DEGREE to ANGLE_RAD.
    for (int unit = 6; unit <= 12; ++unit)
        EXPECT_EQ(U::Degree2Unit(UNDEF, U::EAngleUnit(unit)), UNDEF) << unit;
}

TEST(CJXUnit, ConvertsBetweenUnits)
{
    CouplingSettingsGuard guard;
    struct Case {
        const char* what;
        double got;
        double expected;
    };
    // The Morvane results are taken here, before the table, because they depend on the coupling
    // mode at call time; in mrad mode 2 maps to 0.002 and 0.002 back to 2, in degrees mode 180
    // maps to pi and pi / 2 back to 90.
    U::SetCouplingDegreesThanMRad(false);
    const double mradToRad = U::MorvaneDegree2Rad(2.0);
    const double radToMrad = U::MorvaneRad2Degree(0.002);
    U::SetCouplingDegreesThanMRad(true);
    const double degToRad = U::MorvaneDegree2Rad(180.0);
    const double radToDeg = U::MorvaneRad2Degree(M_PI / 2);
    // Factors traced: 1 mm is 1 / 0.0254 = 39.37 mils or thou and 100 hundredths; 1000 mm per m is
    // a slope of 1, whose arctangent is pi / 4. Enumerations just outside each range (12 and 18
    // for distance, 0 and 4 for system, 13 for angle) give UNDEF.
    const Case cases[] = {
        { "Mm2Inch(25.4)", U::Mm2Inch(25.4), 1.0 },
        { "Inch2Mm(2)", U::Inch2Mm(2.0), 50.8 },
        { "Mm2Mils(0.0254)", U::Mm2Mils(0.0254), 1.0 },
        { "Mils2Mm(1000)", U::Mils2Mm(1000.0), 25.4 },
        { "Inch2Mils(0.5)", U::Inch2Mils(0.5), 500.0 },
        { "Mm2Unit(1, 13)", U::Mm2Unit(1.0, U::DISTANCE_MM), 1.0 },
        { "Mm2Unit(1, 14)", U::Mm2Unit(1.0, U::DISTANCE_MILS), 39.37007874015748 },
        { "Mm2Unit(1, 15)", U::Mm2Unit(1.0, U::DISTANCE_THOU), 39.37007874015748 },
        { "Mm2Unit(25.4, 16)", U::Mm2Unit(25.4, U::DISTANCE_INCH), 1.0 },
        { "Mm2Unit(1, 17)", U::Mm2Unit(1.0, U::DISTANCE_HUNDREDTH_MM), 100.0 },
        { "Mm2Unit(1, 12)", U::Mm2Unit(1.0, U::EDistanceUnit(12)), UNDEF },
        { "Unit2Mm(100, 17)", U::Unit2Mm(100.0, U::DISTANCE_HUNDREDTH_MM), 1.0 },
        { "Unit2Mm(1, 16)", U::Unit2Mm(1.0, U::DISTANCE_INCH), 25.4 },
        { "Unit2Mm(1000, 14)", U::Unit2Mm(1000.0, U::DISTANCE_MILS), 25.4 },
        { "Unit2Mm(1, 18)", U::Unit2Mm(1.0, U::EDistanceUnit(18)), UNDEF },
        { "Mm2Unit(25.4, system 3)", U::Mm2Unit(25.4, U::SYSTEM_INCH_THOU), 1.0 },
        { "Mm2Unit(5, system 1)", U::Mm2Unit(5.0, U::SYSTEM_METRIC), 5.0 },
        { "Mm2Unit(5, system 4)", U::Mm2Unit(5.0, U::ESystemDistanceUnit(4)), UNDEF },
        { "Unit2Mm(1, system 2)", U::Unit2Mm(1.0, U::SYSTEM_INCH_MILS), 25.4 },
        { "Unit2Mm(1, system 0)", U::Unit2Mm(1.0, U::ESystemDistanceUnit(0)), UNDEF },
        { "Celsius2Fahrenheit(100)", U::Celsius2Fahrenheit(100.0), 212.0 },
        { "Fahrenheit2Celsius(212)", U::Fahrenheit2Celsius(212.0), 100.0 },
        { "DeltaFahrenheit2DeltaCelsius(18)", U::DeltaFahrenheit2DeltaCelsius(18.0), 10.0 },
        { "DeltaCelsius2DeltaFahrenheit(10)", U::DeltaCelsius2DeltaFahrenheit(10.0), 18.0 },
        { "Degree2Rad(180)", U::Degree2Rad(180.0), M_PI },
        { "Rad2Degree(pi/2)", U::Rad2Degree(M_PI / 2), 90.0 },
        { "Rad2MmPerM(90)", U::Rad2MmPerM(90.0), 0.0 },
        { "Rad2MmPerM(-90)", U::Rad2MmPerM(-90.0), 0.0 },
        { "MmPerM2Rad(1000)", U::MmPerM2Rad(1000.0), M_PI / 4 },
        { "Second2Degree(7200)", U::Second2Degree(7200.0), 2.0 },
        { "Degree2Unit(1, 6)", U::Degree2Unit(1.0, U::ANGLE_DEGREE), 1.0 },
        { "Degree2Unit(1, 7)", U::Degree2Unit(1.0, U::ANGLE_SECOND), 3600.0 },
        { "Degree2Unit(1, 8)", U::Degree2Unit(1.0, U::ANGLE_MRAD), M_PI / 180 * 1000 },
        { "Degree2Unit(1, 9)", U::Degree2Unit(1.0, U::ANGLE_MM_PER_M), std::tan(M_PI / 180) * 1000 },
        { "Degree2Unit(1, 11)", U::Degree2Unit(1.0, U::ANGLE_PER_THOUSAND_THOU),
            std::tan(M_PI / 180) * 1000 },
        { "Degree2Unit(1, 12)", U::Degree2Unit(1.0, U::ANGLE_RAD), M_PI / 180 },
        { "Degree2Unit(1, 13)", U::Degree2Unit(1.0, U::EAngleUnit(13)), UNDEF },
        { "MorvaneDegree2Rad(2) in mrad", mradToRad, 0.002 },
        { "MorvaneRad2Degree(0.002) in mrad", radToMrad, 2.0 },
        { "MorvaneDegree2Rad(180) in degrees", degToRad, M_PI },
        { "MorvaneRad2Degree(pi/2) in degrees", radToDeg, 90.0 },
    };
    // A fixed absolute tolerance of 1e-9; the UNDEF cases must match within it too.
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.expected, 1e-9) << c.what;
    // Checks the mm per m case against a literal as well as against the computed expression: tan(1
    // degree) * 1000 is about 17.4551.
    EXPECT_NEAR(U::Degree2Unit(1.0, U::ANGLE_MM_PER_M), 17.4551, 1e-4);
}

TEST(CJXUnit, ClockPositionsAndTimes)
{
    // The table shows Degree2HMS rounding degrees to a whole number (half to even), wrapping at
    // 360, giving 30 degrees per hour and 2 minutes per degree, and showing hour 0 as 12; for
    // example 375 wraps to 15, which is 0 h 30 min and reads 12:30, while -45 gives -1 h -30 min
    // with no wrap. Seconds stay 0 since whole degrees are whole minutes.
    struct Case {
        double degrees;
        int hours, minutes, seconds;
    } cases[] = {
        { 0.0, 12, 0, 0 },
        { 45.4, 1, 30, 0 },
        { 2.5, 12, 4, 0 }, // rounds half to even: 2 degrees
        { 3.5, 12, 8, 0 },
        { 90.0, 3, 0, 0 },
        { 359.6, 12, 0, 0 }, // 360 degrees is a full turn of 12 hours
        { 375.0, 12, 30, 0 },
        { -45.0, -1, -30, 0 },
    };
    for (const Case& c : cases) {
        // Preset to -99 so an output the call never writes fails the check instead of passing on a
        // leftover value.
        int h = -99, m = -99, s = -99;
        U::Degree2HMS(c.degrees, h, m, s);
        EXPECT_EQ(h, c.hours) << c.degrees;
        EXPECT_EQ(m, c.minutes) << c.degrees;
        EXPECT_EQ(s, c.seconds) << c.degrees;
    }
    // The inverse runs at 30 degrees per hour, half a degree per minute and 1/120 degree per
    // second, so 36 s is 0.3 degrees.
    EXPECT_DOUBLE_EQ(U::HMS2Degree(3, 0, 0), 90.0);
    EXPECT_DOUBLE_EQ(U::HMS2Degree(1, 30, 0), 45.0);
    EXPECT_DOUBLE_EQ(U::HMS2Degree(0, 0, 36), 0.3);
    EXPECT_EQ(U::Hour2Second(2), 7200);
    EXPECT_EQ(U::Minute2Second(3), 180);
    // Whole-unit results truncate toward zero: 119 s is 1 min, -119 s is -1 min, and 7199 s is 1
    // h.
    EXPECT_EQ(U::Second2Minute(119), 1);
    EXPECT_EQ(U::Second2Minute(-119), -1);
    EXPECT_EQ(U::Second2Hour(7199), 1);
}

TEST(CJXUnit, PrecisionPerUnit)
{
    // unit -> entry and result decimals, by enumeration
    struct Case {
        int unit;
        int precision, results;
    };
    // Each row is unit, entry decimals and results decimals; the last row's 1 lies outside the
    // distance range and gets 0 for both.
    const Case distance[]
        = { { 13, 0, 2 }, { 14, 1, 1 }, { 15, 1, 1 }, { 16, 3, 1 }, { 17, 0, 0 }, { 1, 0, 0 } };
    for (const Case& c : distance) {
        EXPECT_EQ(U::GetPrecision(U::EDistanceUnit(c.unit)), c.precision) << c.unit;
        EXPECT_EQ(U::GetResultsPrecision(U::EDistanceUnit(c.unit)), c.results) << c.unit;
    }
    // 5 and 13 lie outside the angle range and give 0.
    const Case angle[] = { { 6, 1, 1 }, { 7, 1, 1 }, { 8, 1, 1 }, { 9, 1, 2 }, { 10, 1, 2 }, { 11, 1, 2 },
        { 12, 2, 2 }, { 13, 0, 0 }, { 5, 0, 0 } };
    for (const Case& c : angle) {
        EXPECT_EQ(U::GetPrecision(U::EAngleUnit(c.unit)), c.precision) << c.unit;
        EXPECT_EQ(U::GetResultsPrecision(U::EAngleUnit(c.unit)), c.results) << c.unit;
    }
    // 6 lies outside the temperature range and gives 0, as 4 does for the system units below.
    const Case temperature[] = { { 4, 1, 1 }, { 5, 1, 1 }, { 6, 0, 0 } };
    for (const Case& c : temperature) {
        EXPECT_EQ(U::GetPrecision(U::ETemperatureUnit(c.unit)), c.precision) << c.unit;
        EXPECT_EQ(U::GetResultsPrecision(U::ETemperatureUnit(c.unit)), c.results) << c.unit;
    }
    const Case system[] = { { 1, 0, 2 }, { 2, 3, 1 }, { 3, 3, 1 }, { 4, 0, 0 } };
    for (const Case& c : system) {
        EXPECT_EQ(U::GetPrecision(U::ESystemDistanceUnit(c.unit)), c.precision) << c.unit;
        EXPECT_EQ(U::GetResultsPrecision(U::ESystemDistanceUnit(c.unit)), c.results) << c.unit;
    }
}

TEST(CJXUnit, UnitTexts)
{
    // Must come before any text lookup so the translator serves this test's "text n" entries.
    UseUnitTexts();
    // GetUnit, GetResultsUnit and GetEnglishUnit take a plain int spanning all enumerations: 0 and
    // 20 give empty strings, 18 and 19 have no results text, and the english column is a fixed
    // word for distance and system units but the translated text for the rest.
    struct Case {
        int unit;
        QString unitText, resultsText, english;
    } cases[] = {
        { 1, Text(261), Text(261), "mm" },
        { 2, Text(259), Text(260), "inch" },
        { 3, Text(259), Text(264), "inch" },
        { 4, Text(256), Text(256), Text(256) },
        { 5, Text(258), Text(258), Text(258) },
        { 6, Text(257), Text(257), Text(257) },
        { 7, Text(2479), Text(2479), Text(2479) },
        { 8, Text(262), Text(262), Text(262) },
        { 9, Text(2475), Text(2475), Text(2475) },
        { 10, Text(2476), Text(2476), Text(2476) },
        { 11, Text(2477), Text(2477), Text(2477) },
        { 12, Text(263), Text(263), Text(263) },
        { 13, Text(261), Text(261), "mm" },
        { 14, Text(260), Text(260), "mil" },
        { 15, Text(264), Text(264), "thou" },
        { 16, Text(259), Text(259), "inch" },
        { 17, Text(261), Text(261), "1/100 mm" },
        { 18, Text(3214), "", Text(3214) },
        { 19, Text(3215), "", Text(3215) },
        { 20, "", "", "" },
        { 0, "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::GetUnit(c.unit), c.unitText) << c.unit;
        EXPECT_EQ(U::GetResultsUnit(c.unit), c.resultsText) << c.unit;
        EXPECT_EQ(U::GetEnglishUnit(c.unit), c.english) << c.unit;
    }
    // The first row in table order wins.
    EXPECT_EQ(U::GetUnitId(Text(261)), 1);
    // Text 259 is the unit text of 2, 3 and 16, so the first of them, 2, is returned.
    EXPECT_EQ(U::GetUnitId(Text(259)), 2);
    // Text 264 is the results text of 3 and the unit text of 15; 15 comes back, so only unit texts
    // are matched.
    EXPECT_EQ(U::GetUnitId(Text(264)), 15);
    EXPECT_EQ(U::GetUnitId(Text(3215)), 19);
    // A text no row has gives -1.
    EXPECT_EQ(U::GetUnitId("furlong"), -1);
}

TEST(CJXUnit, LargerUnitsAndAngleList)
{
    // GetLargerUnit maps the inch-based units 2, 3, 14 and 15 to 16, the millimetre ones to 13 and
    // 8 to 12, and returns 1, 6 and 99 unchanged.
    const std::pair<int, int> cases[] = { { 1, 1 }, { 2, 16 }, { 3, 16 }, { 8, 12 }, { 13, 13 }, { 14, 16 },
        { 15, 16 }, { 16, 16 }, { 17, 13 }, { 6, 6 }, { 99, 99 } };
    for (const auto& c : cases)
        EXPECT_EQ(U::GetLargerUnit(c.first), c.second) << c.first;

    Q3ValueList<U::EAngleUnit> list;
    list.append(U::ANGLE_RAD);
    // The ANGLE_RAD appended beforehand is gone afterwards, so GetAllAngleUnits replaces the
    // list's content with 6 to 12 in order.
    U::GetAllAngleUnits(list);
    const Q3ValueList<U::EAngleUnit> expected = { U::EAngleUnit(6), U::EAngleUnit(7), U::EAngleUnit(8),
        U::EAngleUnit(9), U::EAngleUnit(10), U::EAngleUnit(11), U::EAngleUnit(12) };
    EXPECT_EQ(list, expected);
}

TEST(CJXUnit, CouplingDisplaySettings)
{
    // GetCouplingEnglishUnit returns translated texts, so this test's file must be loaded first.
    UseUnitTexts();
    CouplingSettingsGuard guard;

    U::SetCouplingDegreesThanMRad(false);
    EXPECT_EQ(U::GetCouplingAngleUnit(), U::ANGLE_MRAD);
    EXPECT_EQ(U::GetCouplingAnglePrecision(), 2);

    // Each pair is the value given to SetCouplingFormatMRadUnit and the angle unit read back: inch
    // mils gives 10, inch thou 11, and metric or another value such as 7 gives 8, ANGLE_MRAD.
    const std::pair<int, int> formats[] = { { 2, 10 }, { 3, 11 }, { 1, 8 }, { 7, 8 } };
    for (const auto& f : formats) {
        U::SetCouplingFormatMRadUnit(U::ESystemDistanceUnit(f.first));
        EXPECT_EQ(U::GetCouplingFormatMRadUnit(), f.second) << f.first;
    }
    // In mrad mode the english text for unit 6 follows the format just set; the last two settings
    // both give text 262.
    U::SetCouplingFormatMRadUnit(U::SYSTEM_INCH_THOU);
    EXPECT_EQ(U::GetCouplingEnglishUnit(6), Text(3488));
    U::SetCouplingFormatMRadUnit(U::ANGLE_PER_THOUSAND_MILS);
    EXPECT_EQ(U::GetCouplingEnglishUnit(6), Text(3487));
    U::SetCouplingFormatMRadUnit(U::ANGLE_MRAD);
    EXPECT_EQ(U::GetCouplingEnglishUnit(6), Text(262));
    U::SetCouplingFormatMRadUnit(U::ANGLE_RAD);
    EXPECT_EQ(U::GetCouplingEnglishUnit(6), Text(262));
    // A distance unit's text does not follow the coupling format.
    EXPECT_EQ(U::GetCouplingEnglishUnit(14), QString("mil"));

    // Degrees mode changes the angle unit to ANGLE_DEGREE and the precision from 2 to 3, and unit
    // 6 then reads text 257 whatever format was set before.
    U::SetCouplingDegreesThanMRad(true);
    EXPECT_TRUE(U::GetCouplingDegreesThanMRad());
    EXPECT_EQ(U::GetCouplingAngleUnit(), U::ANGLE_DEGREE);
    EXPECT_EQ(U::GetCouplingAnglePrecision(), 3);
    EXPECT_EQ(U::GetCouplingEnglishUnit(6), Text(257));
}

TEST(CJXDouble, PrintsLikeTheCFormat)
{
    // The cases trace printf-like rules: ties round to even on the binary value (2.5 gives 2, 3.5
    // gives 4), a negative value that rounds to zero keeps its minus, and a negative precision
    // falls back to six decimals.
    struct Case {
        double value;
        int precision;
        QString text;
    } cases[] = {
        { 2.5, 0, "2" },
        { 3.5, 0, "4" },
        { -0.004, 2, "-0.00" },
        { 1.0, 3, "1.000" },
        { 1234567.891, 1, "1234567.9" },
        { -999.666, 2, "-999.67" },
        { 0.5, -1, "0.500000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJXDouble::ToString(c.value, c.precision), c.text) << c.value << " " << c.precision;

    // No exponent form: 1e300 prints all 301 integer digits, a point and two decimals, 304
    // characters.
    const QString huge = CJXDouble::ToString(1e300, 2);
    EXPECT_EQ(huge.size(), 304);
    // The nearest double to 1e300, printed in full.
    EXPECT_TRUE(huge.startsWith("10000000000000000525047602552044202487")) << qPrintable(huge);
    EXPECT_TRUE(huge.endsWith(".00"));
}

TEST(CJXDouble, ZeroIsShownWithoutMinus)
{
    // DropMinusOfZero removes a leading minus only when every digit after it is zero; text without
    // digits, like "---" or an empty string, comes back as it was.
    const char* const cases[][2] = {
        { "-0.00", "0.00" },
        { "-0", "0" },
        { "-0.01", "-0.01" },
        { "-10.00", "-10.00" },
        { "0.00", "0.00" },
        { "---", "---" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CJXDouble::DropMinusOfZero(QString(c[0])), QString(c[1])) << c[0];
}

TEST(CJXDouble, SafeFromSeveralThreads)
{
    std::vector<std::thread> threads;
    // One counter per thread, so no two threads write the same element and no lock is needed.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &mismatches] {
            // Each thread formats its own value, e.g. thread 0 uses 1000.25 and expects "1000.25",
            // so a result mixed up with another thread's call shows as a mismatch.
            const double value = 1000.0 * (t + 1) + 0.25;
            const QString expected = QString::number(value, 'f', 2);
            for (int i = 0; i < 20000; ++i) {
                if (CJXDouble::ToString(value, 2) != expected)
                    ++mismatches[t];
            }
        });
    }
    // Joining before the checks makes every counter final when it is read.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(mismatches[t], 0) << t;
}
