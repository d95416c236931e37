/*
 * Checks the Brixel linearization. X is doubled and Y is doubled and negated, the unlinearize
 * calls invert this exactly, and the translate calls only flip the sign of Y. The undefined marker
 * passes unchanged through every conversion.
 */
#include "devcore/families/CMDBrixelLinearization.h"

#include <gtest/gtest.h>

namespace {

// Must equal the marker the linearization leaves alone exactly, since a value even slightly off is
// converted.
const double BRXLIN_UNDEFINED = -999.666;

} // namespace

TEST(BrixelLinearizationTest, DoublesXAndDoublesAndNegatesY)
{
    CMDBrixelLinearization linearization;
    // Every value is an exact binary fraction, so doubling and halving round-trip without error
    // and EXPECT_EQ can compare exactly; the 0.0 row gives -0.0 for Y, which compares equal to
    // 0.0.
    struct {
        double raw;
        double x;
        double y;
    } const cases[] = {
        { 1.5, 3.0, -3.0 },
        { -2.25, -4.5, 4.5 },
        { 0.0, 0.0, -0.0 },
        { 10.5, 21.0, -21.0 },
    };
    for (const auto& c : cases) {
        // Pre-set to 7.0 so that a call returning true without writing is caught.
        double x = 7.0;
        double y = 7.0;
        EXPECT_TRUE(linearization.LinearizeX(c.raw, x));
        EXPECT_TRUE(linearization.LinearizeY(c.raw, y));
        EXPECT_EQ(x, c.x) << c.raw;
        EXPECT_EQ(y, c.y) << c.raw;
        // The way back gives the sensor's value again.
        double back = 7.0;
        EXPECT_TRUE(linearization.UnlinearizeX(x, back));
        EXPECT_EQ(back, c.raw) << c.raw;
        EXPECT_TRUE(linearization.UnlinearizeY(y, back));
        EXPECT_EQ(back, c.raw) << c.raw;
    }
    double out = 0.0;
    EXPECT_TRUE(linearization.UnlinearizeY(-3.0, out));
    EXPECT_EQ(out, 1.5);
    // Translation has no factor of two: 2.0 stays 2.0 in X and becomes -2.0 in Y.
    EXPECT_EQ(linearization.GetTranslatedX(2.0), 2.0);
    EXPECT_EQ(linearization.GetTranslatedY(2.0), -2.0);
    EXPECT_EQ(linearization.GetUntranslatedY(-2.0), 2.0);
}

TEST(BrixelLinearizationTest, UndefinedValuePassesUnchanged)
{
    CMDBrixelLinearization linearization;
    using Step = bool (CMDBrixelLinearization::*)(double, double&);
    // All four conversions share the signature bool(double, double&), so one loop drives them
    // through member pointers.
    for (Step step : { &CMDBrixelLinearization::LinearizeX, &CMDBrixelLinearization::LinearizeY,
             &CMDBrixelLinearization::UnlinearizeX, &CMDBrixelLinearization::UnlinearizeY }) {
        double out = 0.0;
        EXPECT_TRUE((linearization.*step)(BRXLIN_UNDEFINED, out));
        EXPECT_EQ(out, BRXLIN_UNDEFINED);
    }
    EXPECT_EQ(linearization.GetTranslatedY(BRXLIN_UNDEFINED), BRXLIN_UNDEFINED);
    EXPECT_EQ(linearization.GetUntranslatedY(BRXLIN_UNDEFINED), BRXLIN_UNDEFINED);
    // Only the exact marker is kept; a neighbour is converted.
    double out = 0.0;
    linearization.LinearizeY(-999.667, out);
    // -999.667 is not the marker and is converted normally: -2 x -999.667 = 1999.334.
    EXPECT_EQ(out, 1999.334);
}
