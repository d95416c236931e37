/*
 * Exercises a coupling's tolerance kinds, maximum-value limits and sliding-friction limits, on a
 * coupling created afresh for each test. The tests cover how common and separate
 * horizontal/vertical limit pairs are stored and switched, and how Flip acts for each coupling
 * type. They check how the friction kind derives an angle from the coupling's diameter, speed and
 * a set velocity, and which kind the coupling hands out as current. They also check that both
 * kinds survive storing and loading through an archive. Modification signals are counted by a
 * small helper, and two helpers read the first and second limit at index 1.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceSlidingFriction.h"
#include "shaftmodel/tests/ToleranceSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using KindsBC = CBBaseCoupling;
// Margin for EXPECT_NEAR on limit values that are stored and read back as doubles.
const double kKindsEps = 1e-9;

// Counts signalModified emissions of one object from construction on, so tests can assert that a
// setter emitted only when it changed something. The lambda captures this, so the struct must not
// be copied or moved after construction, or the count lands in the original.
struct KindsSignals {
    explicit KindsSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

// Returns what GetFirstValue writes for index 1; its success flag is dropped, so tests check only
// the value.
double KindsFirst(CBToleranceMaxValue& tolerance, EDirection direction)
{
    double value = 0;
    tolerance.GetFirstValue(value, direction, 1);
    return value;
}

double KindsSecond(CBToleranceMaxValue& tolerance, EDirection direction)
{
    double value = 0;
    tolerance.GetSecondValue(value, direction, 1);
    return value;
}

} // namespace

class ToleranceKindsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installs English texts for the text IDs the tolerance kinds look up, so message and
        // equation-name checks compare against known strings; %1 and %2 are placeholders in the
        // range text.
        k4test::UseEnglishTexts({ { 158, "equation 0" }, { 159, "equation 1" }, { 377, "other equation" },
            { 378, "no entry" }, { 157, "no diameter" }, { 160, "no speed" }, { 161, "no velocity" },
            { 389, "no value" }, { 181, "range %1 to %2" } });
        // A fresh coupling with no parent per test, so coupling type and limits never carry over
        // between tests.
        coupling = std::make_unique<CBCoupling>(nullptr, "coupling");
    }

    shafttest::ToleranceSettings settings;
    std::unique_ptr<CBCoupling> coupling;
};

TEST_F(ToleranceKindsTest, CommonLimitsServeBothDirections)
{
    CBToleranceMaxValue& tolerance = coupling->GetToleranceMaxValue();
    // A fresh coupling's maximum-value kind starts in common-limit mode.
    EXPECT_EQ(tolerance.GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    EXPECT_FALSE(tolerance.IsSeparateVHTolerancesEnabled());
    // Short flex, gap and offset: gaps and offsets in millimetres.
    ASSERT_TRUE(tolerance.SetValues(0.05, 0.04, DIRECTION_Y));
    // In common mode both directions share one pair, so values set through DIRECTION_Y read back
    // unchanged through DIRECTION_X.
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_X), 0.05, kKindsEps);
    EXPECT_NEAR(KindsSecond(tolerance, DIRECTION_X), 0.04, kKindsEps);
    double angle = 0;
    // The angle read at index 2 equals the one read at index 1 for this kind.
    EXPECT_TRUE(tolerance.GetAngle(angle, DIRECTION_Y, 2));
    double common = 0;
    tolerance.GetAngle(common, DIRECTION_X, 1);
    EXPECT_EQ(angle, common);
    double first = 0;
    double second = 0;
    // With the fixture's settings the current-unit getter returns the raw 0.05, and the text form
    // gives "0.05" and "0.04".
    EXPECT_TRUE(tolerance.GetYToleranceInCurrentUnitsValues(first, second, 1));
    EXPECT_NEAR(first, 0.05, kKindsEps);
    QString firstText;
    QString secondText;
    EXPECT_TRUE(tolerance.GetYToleranceInCurrentUnits(firstText, secondText, 1));
    EXPECT_EQ(firstText, "0.05");
    EXPECT_EQ(secondText, "0.04");
}

TEST_F(ToleranceKindsTest, SwitchingModesKeepsEachModesLimits)
{
    CBToleranceMaxValue& tolerance = coupling->GetToleranceMaxValue();
    ASSERT_TRUE(tolerance.SetValues(0.05, 0.04, DIRECTION_X));
    // Counting starts only after the common pair is set, so only mode switches are counted.
    KindsSignals modified(tolerance);
    // Selecting the mode already active emits nothing; the real switch to separate mode emits
    // exactly once.
    tolerance.SetSeparateVHTolerances(false);
    EXPECT_EQ(modified.count, 0);
    tolerance.SetSeparateVHTolerances(true);
    EXPECT_EQ(modified.count, 1);
    // Separate mode has its own pairs, so the common 0.05 is not seen here.
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_X), 0.0, kKindsEps); // the parked horizontal pair
    ASSERT_TRUE(tolerance.SetValues(0.09, 0.08, DIRECTION_X));
    ASSERT_TRUE(tolerance.SetValues(0.07, 0.06, DIRECTION_Y));
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_Y), 0.07, kKindsEps);
    // Back in common mode the earlier 0.05/0.04 pair returns for both directions; switching again
    // restores 0.09 and 0.07, so each mode keeps its own storage.
    tolerance.SetSeparateVHTolerances(false);
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_X), 0.05, kKindsEps);
    EXPECT_NEAR(KindsSecond(tolerance, DIRECTION_Y), 0.04, kKindsEps);
    tolerance.SetSeparateVHTolerances(true);
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_X), 0.09, kKindsEps);
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_Y), 0.07, kKindsEps); // vertical untouched

    // ResetValues zeroes the active separate pairs and, as the last check shows, the parked common
    // pair as well.
    tolerance.ResetValues();
    double value = 1;
    tolerance.GetAngle(value, DIRECTION_X, 1);
    EXPECT_EQ(value, 0.0);
    tolerance.GetOffset(value, DIRECTION_Y, 1);
    EXPECT_EQ(value, 0.0);
    tolerance.SetSeparateVHTolerances(false);
    tolerance.GetOffset(value, DIRECTION_X, 1);
    EXPECT_EQ(value, 0.0); // the parked pair too
}

TEST_F(ToleranceKindsTest, NoOffsetLimitForSinglePlaneAndCardan)
{
    CBToleranceMaxValue& tolerance = coupling->GetToleranceMaxValue();
    double value = 1;
    // The default coupling type has an offset limit of 0; after a change to Cardan, GetOffset
    // fails and writes kUndefined.
    EXPECT_TRUE(tolerance.GetOffset(value, DIRECTION_X, 1));
    EXPECT_EQ(value, 0.0);
    coupling->SetCouplingType(KindsBC::CT_CARDAN);
    EXPECT_FALSE(tolerance.GetOffset(value, DIRECTION_X, 1));
    EXPECT_EQ(value, k4test::kUndefined);
}

TEST_F(ToleranceKindsTest, FlipByCouplingType)
{
    // Single plane with separate limits: the horizontal angle turns, the
    // offsets are undefined afterwards.
    coupling->SetCouplingType(KindsBC::CT_SINGLE_PLAIN);
    CBToleranceMaxValue& tolerance = coupling->GetToleranceMaxValue();
    tolerance.SetSeparateVHTolerances(true);
    // Only the first value, the angle, is given here; the second stays kUndefined.
    ASSERT_TRUE(tolerance.SetValues(0.1, k4test::kUndefined, DIRECTION_X));
    ASSERT_TRUE(tolerance.SetValues(0.2, k4test::kUndefined, DIRECTION_Y));
    KindsSignals modified(tolerance);
    // Flip emits at least once; the horizontal angle 0.1 becomes -0.1 while the vertical 0.2
    // stays.
    tolerance.Flip();
    EXPECT_GE(modified.count, 1);
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_X), -0.1, kKindsEps);
    EXPECT_NEAR(KindsFirst(tolerance, DIRECTION_Y), 0.2, kKindsEps);
    CBBaseCoupling& values = tolerance;
    double offset = 0;
    // The qualified call skips any override and reads the offsets stored in the base part, which
    // are kUndefined after the flip.
    values.CBBaseCoupling::GetOffset(offset, DIRECTION_X, 0);
    EXPECT_EQ(offset, k4test::kUndefined);
    values.CBBaseCoupling::GetOffset(offset, DIRECTION_Y, 0);
    EXPECT_EQ(offset, k4test::kUndefined);

    // Spacer with separate limits: first and second exchange, direction 1 negated.
    CBCoupling spacer(nullptr, "spacer");
    spacer.SetCouplingType(KindsBC::CT_SPACER);
    CBToleranceMaxValue& limits = spacer.GetToleranceMaxValue();
    limits.SetSeparateVHTolerances(true);
    ASSERT_TRUE(limits.SetValues(0.1, 0.2, DIRECTION_X));
    ASSERT_TRUE(limits.SetValues(0.3, 0.4, DIRECTION_Y));
    limits.Flip();
    // The spacer's X pair (0.1, 0.2) becomes (0.2, 0.1); the Y pair (0.3, 0.4) becomes (-0.4,
    // -0.3).
    EXPECT_NEAR(KindsFirst(limits, DIRECTION_X), 0.2, kKindsEps);
    EXPECT_NEAR(KindsSecond(limits, DIRECTION_X), 0.1, kKindsEps);
    EXPECT_NEAR(KindsFirst(limits, DIRECTION_Y), -0.4, kKindsEps);
    EXPECT_NEAR(KindsSecond(limits, DIRECTION_Y), -0.3, kKindsEps);

    // Short flex: unchanged apart from the signal.
    CBCoupling flex(nullptr, "flex");
    CBToleranceMaxValue& flexLimits = flex.GetToleranceMaxValue();
    ASSERT_TRUE(flexLimits.SetValues(0.05, 0.04, DIRECTION_X));
    KindsSignals flexModified(flexLimits);
    flexLimits.Flip();
    // Flip emits exactly once for a short flex even though no value changes.
    EXPECT_EQ(flexModified.count, 1);
    EXPECT_NEAR(KindsFirst(flexLimits, DIRECTION_X), 0.05, kKindsEps);
}

TEST_F(ToleranceKindsTest, FlippingUndefinedLimitsLeavesThemUndefined)
{
    coupling->SetCouplingType(KindsBC::CT_SINGLE_PLAIN);
    CBToleranceMaxValue& tolerance = coupling->GetToleranceMaxValue();
    ASSERT_TRUE(tolerance.SetValues(k4test::kUndefined, k4test::kUndefined, DIRECTION_X));
    // Flipping keeps the kUndefined marker instead of negating it.
    tolerance.Flip();
    double angle = 0;
    tolerance.GetAngle(angle, DIRECTION_X, 1);
    EXPECT_EQ(angle, k4test::kUndefined);
}

TEST_F(ToleranceKindsTest, SlidingFrictionAngle)
{
    // Diameter and speed are passed both as number and as the entered text.
    coupling->SetDiameter(200, "200");
    coupling->SetRPM(1500, "1500");
    CBToleranceSlidingFriction& friction = coupling->GetToleranceSlidingFriction();
    EXPECT_EQ(friction.GetToleranceType(), CBTolerance::TOLERANCE_SLIDING_FRICTION);
    double angle = 0;
    // Without a velocity no angle can be derived, so GetAngle fails, writes kUndefined and leaves
    // 323006 for GetLastError(true).
    EXPECT_FALSE(friction.GetAngle(angle, DIRECTION_X, 1));
    EXPECT_EQ(angle, k4test::kUndefined);
    EXPECT_EQ(friction.GetLastError(true), 323006);

    KindsSignals modified(friction);
    // Setting the same velocity twice emits only once.
    friction.SetVelocity(100);
    friction.SetVelocity(100);
    EXPECT_EQ(modified.count, 1);
    // With diameter 200, 1500 rpm and velocity 100, equation 0 gives 0.01 and equation 1 gives
    // 0.01/π for the same inputs.
    ASSERT_TRUE(friction.GetAngle(angle, DIRECTION_Y, 2));
    EXPECT_NEAR(angle, 0.01, 1e-15);
    friction.SetEquationType(CBToleranceSlidingFriction::EQUATION_1);
    ASSERT_TRUE(friction.GetAngle(angle, DIRECTION_X, 1));
    EXPECT_NEAR(angle, 0.01 / M_PI, 1e-15);
    double offset = 1;
    // The friction kind reports an offset limit of 0 and succeeds.
    EXPECT_TRUE(friction.GetOffset(offset, DIRECTION_X, 1));
    EXPECT_EQ(offset, 0.0);

    // An equation value outside the two listed makes GetAngle fail with 323002.
    friction.SetEquationType(CBToleranceSlidingFriction::EEquation(2));
    EXPECT_FALSE(friction.GetAngle(angle, DIRECTION_X, 1));
    EXPECT_EQ(friction.GetLastError(true), 323002);

    // The friction kind rejects direct limit values with 323003, since its angle comes from the
    // equation.
    EXPECT_FALSE(friction.SetValues(1, 1, DIRECTION_X));
    EXPECT_EQ(friction.GetLastError(true), 323003);

    // Detached, there is no speed.
    CBToleranceSlidingFriction detached;
    detached.SetVelocity(100);
    EXPECT_FALSE(detached.GetAngle(angle, DIRECTION_X, 1));
    EXPECT_EQ(detached.GetLastError(true), 323005);
}

TEST_F(ToleranceKindsTest, SlidingFrictionNamesAndValidator)
{
    // The unlisted equation value 2 is named with the "other equation" text, while listed values
    // get their own text.
    EXPECT_EQ(CBToleranceSlidingFriction::GetEquationTypeName(CBToleranceSlidingFriction::EEquation(2)),
        "other equation");
    EXPECT_EQ(CBToleranceSlidingFriction::GetEquationTypeName(CBToleranceSlidingFriction::EQUATION_1),
        "equation 1");
    const auto& types = CBToleranceSlidingFriction::GetAvailableEquationTypes();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types.first(), CBToleranceSlidingFriction::EQUATION_0);
    EXPECT_EQ(types.last(), CBToleranceSlidingFriction::EQUATION_1);

    QString message;
    // Velocities 1 and 100000 pass and 0.99 fails; a null value fails and sets the "no value"
    // message.
    for (double ok : { 1.0, 100000.0 })
        EXPECT_TRUE(CBToleranceSlidingFriction::ValidateVelocity(&ok, nullptr, message)) << ok;
    double low = 0.99;
    EXPECT_FALSE(CBToleranceSlidingFriction::ValidateVelocity(&low, nullptr, message));
    EXPECT_FALSE(CBToleranceSlidingFriction::ValidateVelocity(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");
}

TEST_F(ToleranceKindsTest, CouplingOwnsOneOfEachKind)
{
    // Without an argument GetTolerance returns the active kind, the table kind by default.
    EXPECT_EQ(coupling->GetTolerance(), &coupling->GetToleranceTable());
    EXPECT_EQ(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE), &coupling->GetToleranceMaxValue());
    EXPECT_EQ(
        coupling->GetTolerance(CBTolerance::TOLERANCE_SLIDING_FRICTION), &coupling->GetToleranceSlidingFriction());
    coupling->SetToleranceType(CBTolerance::TOLERANCE_SLIDING_FRICTION);
    EXPECT_EQ(coupling->GetTolerance(), &coupling->GetToleranceSlidingFriction());
    // With the unknown type 7 the coupling again hands out the table kind.
    coupling->SetToleranceType(CBTolerance::EToleranceType(7));
    EXPECT_EQ(coupling->GetTolerance(), &coupling->GetToleranceTable());
    // Each kind points back to the coupling that owns it.
    EXPECT_EQ(coupling->GetToleranceMaxValue().GetCoupling(), coupling.get());

    // A type change resets the maximum values and gives them the type.
    ASSERT_TRUE(coupling->GetToleranceMaxValue().SetValues(0.05, 0.04, DIRECTION_X));
    // Changing the coupling type resets the maximum values to 0 and copies the new type into the
    // kind's base part, read here through a qualified call.
    coupling->SetCouplingType(KindsBC::CT_SPACER);
    double value = 1;
    coupling->GetToleranceMaxValue().GetAngle(value, DIRECTION_X, 1);
    EXPECT_EQ(value, 0.0);
    const CBBaseCoupling& maxValues = coupling->GetToleranceMaxValue();
    EXPECT_EQ(maxValues.CBBaseCoupling::GetCouplingType(), KindsBC::CT_SPACER);

    // Errors of the kinds reach the coupling's recursive error; copies keep the kinds.
    coupling->GetToleranceSlidingFriction().SetVelocity(42);
    // This rejected SetValues leaves 323003 on the friction kind, which the coupling's recursive
    // error later reports.
    coupling->GetToleranceSlidingFriction().SetValues(1, 1, DIRECTION_X);
    // The copied coupling carries the friction velocity 42 over, and its kinds point to the copy,
    // not the source.
    CBCoupling copy(coupling.get(), nullptr, "copy", false);
    EXPECT_EQ(copy.GetToleranceSlidingFriction().GetVelocity(), 42.0);
    EXPECT_EQ(copy.GetToleranceSlidingFriction().GetCoupling(), &copy);
    EXPECT_EQ(coupling->GetRecursiveError(true), 323003);
}

TEST_F(ToleranceKindsTest, RecordsRoundTrip)
{
    // Standalone kinds owned by the fixture's coupling, with common limits set before separate
    // mode is switched on.
    CBToleranceMaxValue maxValue(coupling.get(), nullptr, "max");
    ASSERT_TRUE(maxValue.SetValues(0.05, 0.04, DIRECTION_X));
    maxValue.SetSeparateVHTolerances(true);
    CBToleranceSlidingFriction friction(coupling.get(), nullptr, "friction");
    friction.SetEquationType(CBToleranceSlidingFriction::EQUATION_1);
    friction.SetVelocity(12.5);

    k4test::RecordFile file;
    // Store returns 0 on success; the two kinds are written in this order and must be read back in
    // the same order.
    ASSERT_EQ(file.Store([&](CBArchive& a) {
        EXPECT_TRUE(maxValue.Serialize(a));
        EXPECT_TRUE(friction.Serialize(a));
    }),
        0);
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("0004e9d0")); // 322000
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("0004e5e8")); // the base record first

    // Default-constructed kinds without a coupling receive the loaded state.
    CBToleranceMaxValue readMax;
    CBToleranceSlidingFriction readFriction;
    ASSERT_EQ(file.Load([&](CBArchive& a) {
        EXPECT_TRUE(readMax.Serialize(a));
        EXPECT_TRUE(readFriction.Serialize(a));
    }),
        0);
    // The separate-mode flag is restored; switching to common mode shows the common pair set
    // before the switch was stored too.
    EXPECT_TRUE(readMax.IsSeparateVHTolerancesEnabled());
    readMax.SetSeparateVHTolerances(false);
    EXPECT_NEAR(KindsFirst(readMax, DIRECTION_X), 0.05, kKindsEps);
    EXPECT_EQ(readFriction.GetEquationType(), CBToleranceSlidingFriction::EQUATION_1);
    EXPECT_EQ(readFriction.GetVelocity(), 12.5);
}
