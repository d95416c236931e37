/*
 * Tests CBWResultXy, an x/y pair in which either coordinate may be undefined (U), and the text
 * CBWValue gives for a number. Arithmetic, division, negation, length and rotation are checked to
 * leave an undefined coordinate undefined, and ModifiedCount counts the change announcements each
 * operation makes. The record test compares the stored bytes as a whole, round-trips a pair, and
 * checks that a record of another class is refused without touching the target. LevelValueTest
 * sets the fixture's unit and decimal settings before formatting and compares the text.
 */
#include "LevelModelTesting.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using leveltest::ModifiedCount;
using leveltest::U;

class ResultXyTest : public leveltest::ModelTest { };

namespace {

void ExpectResultPair(const CBWResultXy& pair, double x, double y)
{
    // EXPECT_EQ compares exactly. The tests pass U through it, so U is a value that equals itself,
    // not a NaN.
    EXPECT_EQ(pair.GetX(), x);
    EXPECT_EQ(pair.GetY(), y);
}

} // namespace

TEST_F(ResultXyTest, NewPairsAndStaticUndefined)
{
    CBWResultXy fresh;
    ExpectResultPair(fresh, U, U);
    EXPECT_FALSE(fresh.IsDefined());
    EXPECT_EQ(fresh.GetClassID(), 800014);
    EXPECT_STREQ(fresh.ClassName(), "CBWResultXy");
    ExpectResultPair(CBWResultXy::UNDEFINED, U, U);
    EXPECT_EQ(CBWResultXy::UNDEFINED.objectName(), QString("CBWResultXy::UNDEFINED"));
    // Two undefined pairs compare equal.
    EXPECT_TRUE(fresh == CBWResultXy::UNDEFINED); // two undefined pairs are equal

    const CBWResultXy values(1.5, -2.0);
    ExpectResultPair(CBWResultXy(&values), 1.5, -2.0);
    // Building from a null pointer gives an undefined pair.
    ExpectResultPair(CBWResultXy(static_cast<const CBWResultXy*>(nullptr)), U, U);
    const std::unique_ptr<CBWResultXy> clone(values.Clone());
    ExpectResultPair(*clone, 1.5, -2.0);
    // Clone must return a separate object that holds the same values.
    EXPECT_NE(clone.get(), &values);
}

TEST_F(ResultXyTest, ArithmeticKeepsUndefinedCoordinates)
{
    struct Case {
        const char* what;
        double ax, ay, bx, by;
        char op;
        double rx, ry;
    };
    // In each case an undefined coordinate in either operand leaves that coordinate undefined in
    // the result, while defined coordinates add or subtract as usual.
    const Case cases[] = {
        { "sum", 1, 2, 3, U, '+', 4, U },
        { "difference", U, 2, 5, 1, '-', U, 1 },
        { "defined sum", 1, 2, 3, 4, '+', 4, 6 },
        { "both undefined", U, U, 1, 1, '-', U, U },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBWResultXy a(c.ax, c.ay);
        const CBWResultXy b(c.bx, c.by);
        ModifiedCount modified(a);
        const CBWResultXy fresh = c.op == '+' ? a + b : a - b;
        ExpectResultPair(fresh, c.rx, c.ry);
        ExpectResultPair(a, c.ax, c.ay); // the binary operators leave it
        // The binary operators build a new pair and announce no change on the left operand.
        EXPECT_EQ(modified(), 0);
        if (c.op == '+')
            a += b;
        else
            a -= b;
        ExpectResultPair(a, c.rx, c.ry);
        // The compound forms announce exactly once, even in the "both undefined" case, where the
        // values do not change.
        EXPECT_EQ(modified(), 1);
    }
}

TEST_F(ResultXyTest, DivisionNegationAndLength)
{
    CBWResultXy pair(2.0, 4.0);
    ModifiedCount modified(pair);
    // Division by zero makes both coordinates undefined, and this counts as one change.
    pair /= 0.0;
    ExpectResultPair(pair, U, U);
    EXPECT_EQ(modified(), 1);

    CBWResultXy half(2.0, U);
    half /= 2.0;
    ExpectResultPair(half, 1.0, U);
    ExpectResultPair(CBWResultXy(3.0, 6.0) / 3.0, 1.0, 2.0);
    ExpectResultPair(CBWResultXy(3.0, 6.0) / 0.0, U, U);

    const CBWResultXy operand(3.0, U);
    ExpectResultPair(-operand, -3.0, U);
    ExpectResultPair(operand, 3.0, U);
    // Unary plus returns the operand itself, not a copy.
    EXPECT_EQ(&+operand, &operand);

    // (3, 4) has length √(9 + 16) = 5. With one coordinate undefined, the length is undefined.
    EXPECT_EQ(CBWResultXy(3.0, 4.0).GetVectorLength(), 5.0);
    EXPECT_EQ(CBWResultXy(1.0, U).GetVectorLength(), U);
}

TEST_F(ResultXyTest, RotationTurnsDefinedPairsOnly)
{
    CBWResultXy turned(1.0, 0.0);
    ModifiedCount modified(turned);
    // The angle is in degrees: (1, 0) turned by 90 becomes (0, −1).
    turned.RotateByAngle(90.0, false);
    EXPECT_NEAR(turned.GetX(), 0.0, 1e-12);
    EXPECT_NEAR(turned.GetY(), -1.0, 1e-12);
    EXPECT_EQ(modified(), 1);

    CBWResultXy yOnly(1.0, 2.0);
    // With the flag set, x stays put and y scales by the cosine: 2·cos 60° = 1.
    yOnly.RotateByAngle(60.0, true);
    EXPECT_EQ(yOnly.GetX(), 1.0);
    EXPECT_NEAR(yOnly.GetY(), 1.0, 1e-12);

    CBWResultXy halfDefined(1.0, U);
    ModifiedCount silent(halfDefined);
    // A pair with an undefined coordinate is not rotated in either form, and no change is
    // announced.
    halfDefined.RotateByAngle(30.0, false);
    halfDefined.RotateByAngle(30.0, true);
    ExpectResultPair(halfDefined, 1.0, U);
    EXPECT_EQ(silent(), 0);

    CBWResultXy unturned(1.0, 2.0);
    ModifiedCount none(unturned);
    // An undefined angle leaves the pair as it is, silently.
    unturned.RotateByAngle(U, false);
    ExpectResultPair(unturned, 1.0, 2.0);
    EXPECT_EQ(none(), 0);
}

TEST_F(ResultXyTest, SettersAndAssignmentAnnounce)
{
    CBWResultXy pair(1.0, 2.0);
    ModifiedCount modified(pair);
    // Setting a coordinate to its current value announces nothing.
    pair.SetX(1.0);
    pair.SetY(2.0);
    EXPECT_EQ(modified(), 0);
    pair.SetX(5.0);
    EXPECT_EQ(modified(), 1);
    EXPECT_TRUE(pair.IsModified());

    modified.Reset();
    // Assignment announces even when the values are equal.
    pair = CBWResultXy(5.0, 2.0); // equal, still announced
    EXPECT_EQ(modified(), 1);
    // Self-assignment leaves the count at 1.
    pair = pair;
    EXPECT_EQ(modified(), 1);
    pair.SetUndefined();
    // SetUndefined announces on every call, even when the pair is already undefined, so the count
    // goes from 1 to 3.
    pair.SetUndefined();
    EXPECT_EQ(modified(), 3);
    ExpectResultPair(pair, U, U);
}

TEST_F(ResultXyTest, RecordBytesAndRoundTrip)
{
    CBWResultXy out(1.0, U);
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(out.Serialize(archive)); }), 0);
    // The expected bytes are compared as a whole, so any change to the record layout or encoding
    // fails here.
    EXPECT_EQ(file.Bytes().toHex(' '),
        QByteArray("00 00 00 1c 00 0c 35 0e 00 00 01 dc 3f f0 00 00 00 00 00 00 c0 8f 3d 53 f7 ce d9 17"));

    CBWResultXy in(7.0, 7.0);
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(in.Serialize(archive)); }), 0);
    // After loading, the pair equals the stored one, undefined y included, although it started as
    // (7, 7).
    EXPECT_TRUE(in == out);

    // Another class's record is refused.
    ASSERT_EQ(StoreRecord(333000, [](CBArchive& archive) { archive << 1.0 << 2.0; }), 0);
    CBWResultXy wrong(7.0, 7.0);
    // Load must return this nonzero code for the foreign class ID, and the pair must keep its
    // earlier values.
    EXPECT_EQ(file.Load([&](CBArchive& archive) { EXPECT_FALSE(wrong.Serialize(archive)); }), 341003);
    ExpectResultPair(wrong, 7.0, 7.0);
}

class LevelValueTest : public leveltest::ModelTest {
protected:
    // Wraps a number in a fresh CBWValue. With fixed set, the text uses a set number of decimals.
    // Without it, the text prints as many digits as the number needs.
    static QString Text(double number, bool fixed)
    {
        CBWValue value;
        value = number;
        return value.GetString(fixed);
    }
};

TEST_F(LevelValueTest, ResultPrecisionOfTheUnitSystem)
{
    struct Case {
        CJXUnit::ESystemDistanceUnit system;
        bool oneMore;
        double number;
        bool fixed;
        const char* text;
    };
    // U prints as "---". A tiny negative rounds to a zero without a sign. Fixed text has two
    // decimals, or three with one more decimal. Non-fixed text keeps every digit. In inch systems
    // the value is converted first: 25.4 / 25.4 = 1.0 and 2.54 / 25.4 = 0.1.
    const Case cases[] = {
        { CJXUnit::SYSTEM_METRIC, false, U, true, "---" },
        { CJXUnit::SYSTEM_METRIC, false, U, false, "---" },
        { CJXUnit::SYSTEM_METRIC, false, 4e-7, true, "0.00" },
        { CJXUnit::SYSTEM_METRIC, false, -4e-7, true, "0.00" },
        { CJXUnit::SYSTEM_METRIC, false, -4e-7, false, "0" },
        { CJXUnit::SYSTEM_METRIC, false, 1.23456, true, "1.23" },
        { CJXUnit::SYSTEM_METRIC, true, 1.23456, true, "1.235" },
        { CJXUnit::SYSTEM_METRIC, true, 1.23456, false, "1.23456" },
        { CJXUnit::SYSTEM_METRIC, false, -2.5, true, "-2.50" },
        // An inch system: one decimal of the inch number, never one more.
        { CJXUnit::SYSTEM_INCH_MILS, true, 25.4, true, "1.0" },
        { CJXUnit::SYSTEM_INCH_THOU, false, 2.54, false, "0.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << " " << c.number << " " << c.fixed);
        settings->distance = c.system;
        // oneMoreDecimal only counts once answersOneMoreDecimal is true, as the next test shows.
        settings->answersOneMoreDecimal = true;
        settings->oneMoreDecimal = c.oneMore;
        EXPECT_EQ(Text(c.number, c.fixed), QString(c.text));
    }
}

TEST_F(LevelValueTest, HugeValuePrintsInFull)
{
    const QString text = Text(1e300, true);
    // 1e300 in fixed form has 301 digits, a point and two decimals: 304 characters.
    EXPECT_EQ(text.size(), 304);
    EXPECT_TRUE(text.startsWith("1000"));
    EXPECT_TRUE(text.endsWith(".00"));
    // Non-fixed text switches to exponent form.
    EXPECT_EQ(Text(-1e300, false), QString("-1e+300"));
}

TEST_F(LevelValueTest, OneMoreDecimalOnlyWhenAnsweredTrue)
{
    settings->answersOneMoreDecimal = false;
    EXPECT_EQ(Text(1.23456, true), QString("1.23"));
    settings->answersOneMoreDecimal = true;
    settings->oneMoreDecimal = false;
    EXPECT_EQ(Text(1.23456, true), QString("1.23"));

    // A value that is no distance is not shown in millimetres.
    settings->oneMoreDecimal = true;
    CBWValue angle;
    // An angle value keeps two decimals even with one more decimal on.
    angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    angle = 1.23456;
    EXPECT_EQ(angle.GetString(true), QString("1.23"));
}
