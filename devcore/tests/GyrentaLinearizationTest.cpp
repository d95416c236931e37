/*
 * Tests the Gyrenta coordinate and inclinometer linearization against numbers worked by hand. Each
 * test loads tables into a CMDGyrentaLinearization in one of two ways: it fills a
 * CMDGyrentaInternalParametersTelegram's fields directly, or it has the sensor simulator answer
 * the telegram's request and lets the telegram parse that answer. It then calls LinearizeX,
 * LinearizeY or LinearizeInclinometerAngle. FetchInternalParameters must succeed before any
 * linearization gives a result; until then each call returns false and leaves its output
 * untouched. Refused inputs answer GYRLIN_NONE, and m_iCoordinateMode 1 mirrors coordinates and
 * turns angles by half a turn.
 */
#include "devcore/families/CMDGyrentaLinearization.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QVector>

#include <cmath>
#include <limits>

namespace {

// The value LinearizeX and LinearizeY write for a refused coordinate. As an input it marks a
// missing coordinate, and GetTranslatedX and GetTranslatedY pass it through unchanged in both
// coordinate modes.
const double GYRLIN_NONE = -8.192;

// A complete set of tables with the counts FetchInternalParameters accepts: 14 coefficients per
// detector plane and 32 inclinometer coefficients. All start at zero, so a test sets only the
// terms it checks.
struct GyrLinTables {
    QVector<int> detector1 = QVector<int>(14, 0);
    QVector<int> detector2 = QVector<int>(14, 0);
    QVector<float> inclinometer = QVector<float>(32, 0.0f);
};

// The tables set directly into an answered telegram's fields.
bool GyrLinFetchDirect(CMDGyrentaLinearization& linearization, const GyrLinTables& tables)
{
    CMDGyrentaInternalParametersTelegram telegram;
    telegram.m_Table1 = tables.detector1;
    telegram.m_Table2 = tables.detector2;
    telegram.m_InclinometerTable = tables.inclinometer;
    // The fetch result is returned so callers can assert that the tables were accepted.
    return linearization.FetchInternalParameters(telegram);
}

// A number token of the answer: the character in front is its sign.
QByteArray GyrLinToken(double value, char format)
{
    // Integers print as the whole-number magnitude. Floats print with 9 significant digits, enough
    // for a float to read back bit for bit, so the parsed table equals the one written.
    const QByteArray digits = format == 'i' ? QByteArray::number(qint64(std::fabs(value)))
                                            : QByteArray::number(std::fabs(value), 'g', 9);
    // The sign stands where the separating space would be: 2061 gives " 2061" and -3 gives "-3".
    return (value < 0 ? "-" : " ") + digits;
}

// The sensor simulator's answer to the internal-parameters request, carrying
// the tables, parsed by the telegram.
bool GyrLinFetchFromSensor(CMDGyrentaLinearization& linearization, const GyrLinTables& tables)
{
    // A fixed header comes first, then detector 1, the marker "Det2" with detector 2, and "Inkl
    // 32" with the inclinometer table.
    QByteArray text(" SN4711 0506+1234 7 8 T");
    for (int c : tables.detector1)
        text += GyrLinToken(c, 'i');
    text += " Det2";
    for (int c : tables.detector2)
        text += GyrLinToken(c, 'i');
    text += " Inkl 32";
    for (float d : tables.inclinometer)
        text += GyrLinToken(d, 'g');
    // A trailing space ends the last number token.
    text += ' ';
    // Bounds the length of the built text; larger table values make longer tokens.
    EXPECT_LE(text.size(), 508);
    k4test::GyrentaSimulator sensor;
    sensor.SetInternalParametersText(text);
    CMDGyrentaInternalParametersTelegram telegram;
    const QByteArray answer = sensor.Respond(*telegram.CreateRequest());
    // The whole answer must be consumed and each parsed table must equal the one written. A
    // different fetch outcome therefore comes from FetchInternalParameters, not from parsing.
    EXPECT_EQ(telegram.ParseAnswer(answer), answer.size());
    EXPECT_EQ(telegram.m_Table1, tables.detector1);
    EXPECT_EQ(telegram.m_Table2, tables.detector2);
    EXPECT_EQ(telegram.m_InclinometerTable, tables.inclinometer);
    return linearization.FetchInternalParameters(telegram);
}

// Takes the axis as a plain int so tests can pass axes outside the enum, such as 0, 3 and -1. out
// starts at 123.0 so that a write is visible, and the success flag is stored only when ok is
// given.
double GyrLinX(CMDGyrentaLinearization& linearization, double x, double y, int axis, bool* ok = nullptr)
{
    double out = 123.0;
    const bool result = linearization.LinearizeX(x, y, static_cast<CMDCommon::EAxis>(axis), out);
    if (ok)
        *ok = result;
    return out;
}

// The LinearizeY counterpart of GyrLinX, with the same 123.0 starting value and optional flag.
double GyrLinY(CMDGyrentaLinearization& linearization, double x, double y, int axis, bool* ok = nullptr)
{
    double out = 123.0;
    const bool result = linearization.LinearizeY(x, y, static_cast<CMDCommon::EAxis>(axis), out);
    if (ok)
        *ok = result;
    return out;
}

} // namespace

TEST(GyrentaLinearization, NothingBeforeTheTablesAreFetched)
{
    CMDGyrentaLinearization linearization;
    // A new linearization starts in coordinate mode 0, which does not mirror values.
    EXPECT_EQ(linearization.m_iCoordinateMode, 0);
    double out = 7.5;
    EXPECT_FALSE(linearization.LinearizeX(1.0, 0.5, CMDCommon::AXIS_PLANE_1, out));
    EXPECT_FALSE(linearization.LinearizeY(1.0, 0.5, CMDCommon::AXIS_PLANE_1, out));
    // Even the cases that answer -8.192 once tables are there.
    EXPECT_FALSE(linearization.LinearizeX(GYRLIN_NONE, 0.5, CMDCommon::AXIS_ALL, out));
    EXPECT_FALSE(linearization.LinearizeInclinometerAngle(1.0, 0.0, out));
    // None of the four refused calls wrote out, so it still holds its starting 7.5.
    EXPECT_EQ(out, 7.5);
}

TEST(GyrentaLinearization, SingleTermsOfTheCoordinatePolynomial)
{
    // Each case sets one detector-1 coefficient, and axis 1 reads plane 1. A coefficient of 2048
    // weighs its term by one. For index 2 with x 1.0, xi is 1000 and 1000*1000*2048/2048/2048 is
    // 488.28, kept as 488 micrometres, so the result is 0.488. For 1024 with x 0.001, xi is 1 and
    // 1*1024/2048 is 0.5, which truncates to 0.
    struct {
        int coefficient; // index in the detector table
        int value;
        double x;
        double y;
        bool forY;
        double expected;
    } const cases[] = {
        { 0, 2048, 1.0, 0.5, false, 1.0 },
        { 1, 2048, 1.0, 0.5, true, 0.5 },
        // The conversion to micrometres truncates toward zero.
        { 0, 2048, -1.0009, 0.5, false, -1.0 },
        { 0, 2048, 1.0009, 0.5, false, 1.0 },
        { 0, 1024, 0.001, 0.0, false, 0.0 },
        // u^2 with c[2], u^3 with c[4], u v with c[6], u v^2 with c[8], v with
        // c[10], v^2 with c[12]: xi 1000 and yi 500, worked by hand.
        { 2, 2048, 1.0, 0.5, false, 0.488 },
        { 4, 2048, 1.0, 0.5, false, 0.238 },
        { 6, 2048, 1.0, 0.5, false, 0.244 },
        { 8, 2048, 1.0, 0.5, false, 0.059 },
        { 10, 2048, 1.0, 0.5, false, 0.5 },
        { 12, 2048, 1.0, 0.5, false, 0.122 },
        // The same terms of Y, with the coordinates' roles exchanged.
        { 3, 2048, 1.0, 0.5, true, 0.122 },
        { 11, 2048, 1.0, 0.5, true, 1.0 },
        { 13, 2048, 1.0, 0.5, true, 0.488 },
        // The remainders of the first products reach the 2048^2 term: A
        // gives 15300, B 3 more.
        { 2, 1003, 8.0, 0.0, false, 15.303 },
        { 2, 1003, -8.0, 0.0, false, 15.303 },
        // Quotients and remainders truncate toward zero, as ldiv gives them:
        // floor divisions would give -0.489 and -1.914.
        { 0, 1000, -1.0, 0.0, false, -0.488 },
        { 6, 1003, -8.0, 1.0, false, -1.912 },
        // Coefficients of the other coordinate do not take part.
        { 1, 2048, 1.0, 0.5, false, 0.0 },
        { 0, 2048, 1.0, 0.5, true, 0.0 },
    };
    for (const auto& c : cases) {
        GyrLinTables tables;
        tables.detector1[c.coefficient] = c.value;
        CMDGyrentaLinearization linearization;
        ASSERT_TRUE(GyrLinFetchDirect(linearization, tables));
        bool ok = false;
        const double out
            = c.forY ? GyrLinY(linearization, c.x, c.y, 1, &ok) : GyrLinX(linearization, c.x, c.y, 1, &ok);
        EXPECT_TRUE(ok) << c.coefficient << " " << c.x;
        // Results are whole micrometres, so a tolerance of 1e-12 millimetres demands the exact
        // truncated value.
        EXPECT_NEAR(out, c.expected, 1e-12) << c.coefficient << " " << c.x;
    }
}

TEST(GyrentaLinearization, PlanesCoordinateModeAndTheNoCoordinateValue)
{
    GyrLinTables tables;
    tables.detector1[0] = 2048;
    tables.detector1[1] = 2048;
    // Plane 2 doubles X and halves Y: 1.0, 0.5 maps to 2.0, 0.25 on axis 2, while plane 1 keeps
    // the identity.
    tables.detector2[0] = 4096;
    tables.detector2[1] = 1024;
    CMDGyrentaLinearization linearization;
    ASSERT_TRUE(GyrLinFetchDirect(linearization, tables));
    EXPECT_EQ(GyrLinX(linearization, 1.0, 0.5, 1), 1.0);
    EXPECT_EQ(GyrLinY(linearization, 1.0, 0.5, 1), 0.5);
    EXPECT_EQ(GyrLinX(linearization, 1.0, 0.5, 2), 2.0);
    EXPECT_EQ(GyrLinY(linearization, 1.0, 0.5, 2), 0.25);

    // Mode 1 negates both linearized coordinates.
    linearization.m_iCoordinateMode = 1;
    EXPECT_EQ(GyrLinX(linearization, 1.0, 0.5, 1), -1.0);
    EXPECT_EQ(GyrLinY(linearization, 1.0, 0.5, 1), -0.5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row must be refused for X and for Y in both modes. The reasons are a missing input
    // coordinate, an axis other than 1 or 2, NaN, or a coordinate too big for 32-bit micrometres:
    // 3.0e6 mm is 3e9 micrometres, beyond 2147483647.
    struct {
        double x;
        double y;
        int axis;
    } const refused[] = {
        { GYRLIN_NONE, 0.5, 1 },
        { 1.0, GYRLIN_NONE, 1 },
        { GYRLIN_NONE, GYRLIN_NONE, 2 },
        { 1.0, 0.5, 0 },
        { 1.0, 0.5, 3 },
        { 1.0, 0.5, -1 },
        // Coordinates no 32-bit integer of micrometres holds.
        { 3.0e6, 0.5, 1 },
        { 1.0, -3.0e6, 1 },
        { nan, 0.5, 1 },
    };
    for (int mode : { 0, 1 }) {
        linearization.m_iCoordinateMode = mode;
        for (const auto& c : refused) {
            bool ok = true;
            EXPECT_EQ(GyrLinX(linearization, c.x, c.y, c.axis, &ok), GYRLIN_NONE) << c.x << " " << c.axis;
            EXPECT_FALSE(ok);
            ok = true;
            EXPECT_EQ(GyrLinY(linearization, c.x, c.y, c.axis, &ok), GYRLIN_NONE) << c.x << " " << c.axis;
            EXPECT_FALSE(ok);
        }
        // The no-coordinate value passes through the translation untouched even in mode 1, where
        // other values change sign.
        EXPECT_EQ(linearization.GetTranslatedX(GYRLIN_NONE), GYRLIN_NONE);
        EXPECT_EQ(linearization.GetTranslatedY(GYRLIN_NONE), GYRLIN_NONE);
    }

    // Any mode other than 1 leaves values as they are.
    for (int mode : { 2, -1 }) {
        linearization.m_iCoordinateMode = mode;
        EXPECT_EQ(linearization.GetTranslatedX(3.0), 3.0);
        EXPECT_EQ(linearization.GetTranslatedAngle(200.0), 200.0);
    }
    linearization.m_iCoordinateMode = 1;
    EXPECT_EQ(linearization.GetTranslatedY(-2.5), 2.5);
    // In mode 1 an angle gains 180 degrees and is kept in (0, 360]: 180 becomes 360 rather than 0,
    // 200 becomes 20 and 0 becomes 180.
    EXPECT_EQ(linearization.GetTranslatedAngle(180.0), 360.0);
    EXPECT_EQ(linearization.GetTranslatedAngle(200.0), 20.0);
    EXPECT_EQ(linearization.GetTranslatedAngle(0.0), 180.0);
}

// Tables far beyond any sensor's leave 64 bits in the second products: the
// coordinate is refused instead of overflowing.
TEST(GyrentaLinearization, ProductsBeyondSixtyFourBitsAreRefused)
{
    // Coefficient 4 weighs the cube of x in X. At x 2.0e6 mm, xi is 2e9, and its cube alone, 8e27,
    // passes 64 bits. Coefficient 9 weighs a third-degree term of Y, which the Y call below drives
    // just as far.
    GyrLinTables tables;
    tables.detector1[4] = std::numeric_limits<int>::max();
    tables.detector1[9] = std::numeric_limits<int>::min();
    CMDGyrentaLinearization linearization;
    ASSERT_TRUE(GyrLinFetchDirect(linearization, tables));
    bool ok = true;
    EXPECT_EQ(GyrLinX(linearization, 2.0e6, 1.0, 1, &ok), GYRLIN_NONE);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GyrLinY(linearization, -2.0e6, 2.0e6, 1, &ok), GYRLIN_NONE);
    EXPECT_FALSE(ok);
    // The same tables with sensor-sized coordinates work.
    EXPECT_EQ(GyrLinX(linearization, 0.0, 1.0, 1, &ok), 0.0);
    EXPECT_TRUE(ok);
}

TEST(GyrentaLinearization, InclinometerAngle)
{
    const double deg = 180.0 / M_PI;
    struct {
        int p0; // d[0]
        int q0; // d[1]
        double a;
        double b;
        double expected;
    } const cases[] = {
        // With the vector (0, 0) h is 1, so cA and sB are 0: atan2(d[0], d[1]).
        { 0, 1, 0.0, 0.0, 360.0 },
        { 0, 0, 0.0, 0.0, 360.0 },
        { 1, 0, 0.0, 0.0, 270.0 },
        { -1, 0, 0.0, 0.0, 90.0 },
        { 0, -1, 3.0, 4.0, 180.0 },
    };
    for (const auto& c : cases) {
        GyrLinTables tables;
        // With only d[0] and d[1] nonzero, every higher term vanishes. Even the (3, 4) row then
        // gives atan2(0, -1), 180 degrees, so the output is 360 - 180.
        tables.inclinometer[0] = c.p0;
        tables.inclinometer[1] = c.q0;
        CMDGyrentaLinearization linearization;
        ASSERT_TRUE(GyrLinFetchDirect(linearization, tables));
        double out = 0.0;
        EXPECT_TRUE(linearization.LinearizeInclinometerAngle(c.a, c.b, out));
        EXPECT_NEAR(out, c.expected, 1e-9) << c.p0 << " " << c.q0;
        linearization.m_iCoordinateMode = 1;
        EXPECT_TRUE(linearization.LinearizeInclinometerAngle(c.a, c.b, out));
        // Mode 1 turns each expected angle by half a turn within (0, 360]: 360 becomes 180 and 270
        // becomes 90.
        EXPECT_NEAR(out, c.expected > 180.0 ? c.expected - 180.0 : c.expected + 180.0, 1e-9);
    }

    // Below 0.000001 the length counts as 1: cA is then 5e-7, not 1.
    GyrLinTables tables;
    tables.inclinometer[0] = 1.0f;
    tables.inclinometer[1] = 1.0f;
    tables.inclinometer[3] = 1.0e6f;
    CMDGyrentaLinearization linearization;
    ASSERT_TRUE(GyrLinFetchDirect(linearization, tables));
    double out = 0.0;
    ASSERT_TRUE(linearization.LinearizeInclinometerAngle(5.0e-7, 0.0, out));
    // For a at 5e-7, h counts as 1 and cA stays 5e-7. Through d[3], the cA coefficient of q, q is
    // 1 + 1e6*5e-7 = 1.5. At 2e-6, h is the true length, cA is 1 and q is 1e6 + 1.
    EXPECT_NEAR(out, 360.0 - std::atan2(1.0, 1.5) * deg, 1e-6);
    ASSERT_TRUE(linearization.LinearizeInclinometerAngle(2.0e-6, 0.0, out));
    EXPECT_NEAR(out, 360.0 - std::atan2(1.0, 1.0e6 + 1.0) * deg, 1e-6);
}

// Every coefficient in its place: the table against the two polynomials
// written as double sums.
TEST(GyrentaLinearization, InclinometerPolynomialsUseEveryCoefficient)
{
    GyrLinTables tables;
    // The coefficients mix signs and differ at every index, so one swapped or unused index changes
    // the angle.
    for (int i = 0; i < 32; ++i)
        tables.inclinometer[i] = float((i % 7) - 3) * 0.25f + float(i) * 0.01f;
    CMDGyrentaLinearization linearization;
    ASSERT_TRUE(GyrLinFetchDirect(linearization, tables));
    for (const auto& ab :
        { std::make_pair(0.3, -0.7), std::make_pair(-2.0, 1.0), std::make_pair(5.0, 12.0) }) {
        // The reference normalizes the same way: cA and sB are the components of the unit vector.
        const double h = std::hypot(ab.first, ab.second);
        const double cA = ab.first / h;
        const double sB = ab.second / h;
        double p = 0.0;
        double q = 0.0;
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                // Even indexes 8j+2k weigh sB^k cA^j into p, and odd indexes 8j+2k+1 weigh cA^k
                // sB^j into q. The two polynomials exchange the roles of the components.
                p += double(tables.inclinometer[8 * j + 2 * k]) * std::pow(sB, k) * std::pow(cA, j);
                q += double(tables.inclinometer[8 * j + 2 * k + 1]) * std::pow(cA, k) * std::pow(sB, j);
            }
        }
        // The linearization reports 360 minus theta in degrees, with theta in [0, 2π), which puts
        // the output in (0, 360].
        double theta = std::atan2(p, q);
        if (theta < 0)
            theta += 2 * M_PI;
        double out = 0.0;
        ASSERT_TRUE(linearization.LinearizeInclinometerAngle(ab.first, ab.second, out));
        EXPECT_NEAR(out, (2 * M_PI - theta) * 180.0 / M_PI, 1e-9) << ab.first << " " << ab.second;
        EXPECT_GT(out, 0.0);
        EXPECT_LE(out, 360.0);
    }
}

TEST(GyrentaLinearization, TablesFromTheSensorAnswer)
{
    GyrLinTables tables;
    // The first coefficient of each plane's coordinate sits near 2048 and the others are small,
    // with negative values to exercise the sign tokens.
    const int detector1[14] = { 2061, -3, 12, 7, -5, 2, 9, -11, 4, 1, -17, 2049, 6, -8 };
    const int detector2[14] = { 2030, 5, -14, 3, 8, -6, -2, 10, -9, 4, 22, 2075, -3, 1 };
    for (int i = 0; i < 14; ++i) {
        tables.detector1[i] = detector1[i];
        tables.detector2[i] = detector2[i];
    }
    for (int i = 0; i < 32; ++i)
        tables.inclinometer[i] = (i % 2 ? 1.0f : -1.0f) * (0.5f + 0.125f * float(i % 5));

    CMDGyrentaLinearization fromSensor;
    CMDGyrentaLinearization direct;
    // Both paths must give identical results, so the answer text has to carry every table value
    // exactly.
    ASSERT_TRUE(GyrLinFetchFromSensor(fromSensor, tables));
    ASSERT_TRUE(GyrLinFetchDirect(direct, tables));
    const double points[][2] = { { 1.234, -0.567 }, { -7.5, 6.25 }, { 0.0, 0.0 }, { 7.999, -7.999 } };
    for (int axis : { 1, 2 }) {
        for (const auto& point : points) {
            EXPECT_EQ(
                GyrLinX(fromSensor, point[0], point[1], axis), GyrLinX(direct, point[0], point[1], axis));
            EXPECT_EQ(
                GyrLinY(fromSensor, point[0], point[1], axis), GyrLinY(direct, point[0], point[1], axis));
        }
    }
    // Near the identity of the first coefficients, as a sensor's tables are.
    EXPECT_NEAR(GyrLinX(direct, 1.234, -0.567, 1), 1.234, 0.05);
    double a = 0.0;
    double b = 0.0;
    ASSERT_TRUE(fromSensor.LinearizeInclinometerAngle(0.2, -0.9, a));
    ASSERT_TRUE(direct.LinearizeInclinometerAngle(0.2, -0.9, b));
    EXPECT_EQ(a, b);
}

TEST(GyrentaLinearization, ShortTablesMakeTheFetchFail)
{
    GyrLinTables full;
    full.detector1[0] = 2048;
    struct {
        int detector1;
        int detector2;
        int inclinometer;
        bool ok;
    } const cases[] = {
        { 14, 14, 31, false },
        { 13, 14, 32, false },
        { 14, 13, 32, false },
        { 0, 0, 0, false },
        { 14, 14, 32, true },
        // Numbers beyond the counts are ignored.
        { 15, 16, 40, true },
    };
    for (const auto& c : cases) {
        CMDGyrentaLinearization linearization;
        // Each case starts from loaded full tables. A failing fetch must therefore also stop the
        // earlier tables from being used: LinearizeX then refuses and out stays 5.0.
        ASSERT_TRUE(GyrLinFetchDirect(linearization, full));
        GyrLinTables tables = full;
        tables.detector1.resize(c.detector1);
        tables.detector2.resize(c.detector2);
        tables.inclinometer.resize(c.inclinometer);
        if (c.detector1 > 14)
            tables.detector1[14] = 99999;
        EXPECT_EQ(GyrLinFetchDirect(linearization, tables), c.ok) << c.inclinometer;
        double out = 5.0;
        EXPECT_EQ(linearization.LinearizeX(1.0, 0.5, CMDCommon::AXIS_PLANE_1, out), c.ok);
        // Only detector1[0] is set, to 2048, so an accepted fetch maps x 1.0 to 1.0.
        EXPECT_EQ(out, c.ok ? 1.0 : 5.0);
    }

    // A sensor answer whose inclinometer table holds 31 numbers.
    GyrLinTables shortAnswer = full;
    shortAnswer.inclinometer.resize(31);
    CMDGyrentaLinearization linearization;
    ASSERT_TRUE(GyrLinFetchDirect(linearization, full));
    // The parsed answer has a 31-number inclinometer table. That fetch fails, and the tables
    // loaded before it are no longer used either.
    EXPECT_FALSE(GyrLinFetchFromSensor(linearization, shortAnswer));
    double out = 5.0;
    EXPECT_FALSE(linearization.LinearizeInclinometerAngle(0.0, 0.0, out));
    EXPECT_EQ(out, 5.0);
}
