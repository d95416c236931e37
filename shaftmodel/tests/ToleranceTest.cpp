/*
 * Exercises CBTolerance through a minimal subclass. The tests check how a tolerance copies type
 * and format from a coupling when it is built, follows the coupling's dimensions only after
 * SetCoupling, and stops following an aspect once a manual value is set there. A fresh CBCoupling
 * from the fixture is the followed source, and ToleranceSignals counts signalModified to show
 * which calls announce a change. Further tests cover the ten-thousandth limit for comparing
 * dimensions, Flip on spacers, type names, the stored record and its flag bytes, forgetting a
 * destroyed coupling, and errors raised by SetValues.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/tests/ToleranceSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <memory>

// QLinkedList, which GetAvailableToleranceTypes returns, is deprecated in recent Qt releases; this
// push and the pop at the end keep the warnings it causes within this file.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace {

using TB = CBBaseCoupling;

// The smallest tolerance kind: the base's behaviour only.
class ToleranceProbe : public CBTolerance {
public:
    using CBTolerance::CBTolerance;
    // Reports the max-value kind so the class can be instantiated; nothing else is overridden, so
    // every other call runs the base CBTolerance code.
    EToleranceType GetToleranceType() const override { return TOLERANCE_MAX_VALUE; }
};

// Counts the signalModified emissions of one object. The lambda captures this, so an instance must
// stay where it was built and must outlive every emission it should count.
struct ToleranceSignals {
    explicit ToleranceSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

class ToleranceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Maps the text IDs behind the tolerance type names to fixed English, so
        // GetToleranceTypeName can be compared with literal strings.
        k4test::UseEnglishTexts({ { 166, "Maximum values" }, { 167, "Sliding friction" }, { 168, "Table" } });
        // A fresh coupling for each test, so settings made in one test never reach another.
        coupling = std::make_unique<CBCoupling>(nullptr, "coupling");
    }

    // Its distance unit is switched through operator-> below, so dimensions can be read in other
    // units.
    shafttest::ToleranceSettings settings;
    std::unique_ptr<CBCoupling> coupling;
};

TEST_F(ToleranceTest, ConstructedForACouplingCopiesItsValuesButFollowsOnlyOnceAttached)
{
    coupling->SetCouplingType(TB::CT_SPACER);
    coupling->SetCouplingFormat(TB::CF_ANGLE_OFFSET_LEFT);
    coupling->SetDiameter(250.0, "250");
    ToleranceProbe tolerance(coupling.get(), nullptr, "tolerance");
    // A qualified call through the CBBaseCoupling reference skips virtual dispatch, so it reads
    // the type value the tolerance copied rather than any override.
    const CBBaseCoupling& values = tolerance;
    EXPECT_EQ(values.CBBaseCoupling::GetCouplingType(), TB::CT_SPACER);
    EXPECT_EQ(tolerance.GetCouplingFormat(), TB::CF_ANGLE_OFFSET_LEFT);
    // Type and format were copied but the diameter of 250 was not: until attached, the tolerance
    // reports the default of 100 for both diameter and length.
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 100.0);
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLength().GetValue(), 100.0);

    coupling->SetDiameter(300.0, "300");
    // Still 100, because a coupling given only to the constructor is not followed.
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 100.0);

    ToleranceSignals changes(tolerance);
    // Clearing emits nothing, while the attach below emits exactly one change.
    tolerance.SetCoupling(nullptr);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(tolerance.GetCoupling(), nullptr);
    tolerance.SetCoupling(coupling.get());
    EXPECT_EQ(changes.count, 1);

    coupling->SetDiameter(320.0, "320");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 320.0);
    // A zero diameter on the coupling is not taken over; the tolerance falls back to the default
    // of 100.
    coupling->SetDiameter(0.0, "0");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 100.0);
    coupling->SetLeftDiameter(210.0, "210");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLeftDiameter(), 210.0);
    coupling->SetCouplingLength(500.0, "500");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLength().GetValue(), 500.0);
    coupling->SetCouplingFormat(TB::CF_GAP_OFFSET_LEFT);
    EXPECT_EQ(tolerance.GetCouplingFormat(), TB::CF_GAP_OFFSET_LEFT);
}

TEST_F(ToleranceTest, UndefinedOrZeroCouplingDimensionsFallBackToTheUnitDefault)
{
    ToleranceProbe tolerance(coupling.get(), nullptr, "tolerance");
    tolerance.SetCoupling(coupling.get());
    coupling->SetDiameter(200.0, "");
    // An undefined diameter reads as the default of 100, just as a zero one does.
    coupling->GetDiameter().SetUndefined();
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 100.0);

    // With the distance unit set to inch-mils, the default read in current units is 10, and a zero
    // coupling length falls back to that same value.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    coupling->SetCouplingLength(10.0, "");
    coupling->SetCouplingLength(0.0, "");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLength().GetUnitValue(), 10.0);
    EXPECT_DOUBLE_EQ(tolerance.GetDefaultCouplingDiameterInCurrentUnits(), 10.0);
}

TEST_F(ToleranceTest, ManualValuesStopFollowingOnlyTheirOwnAspect)
{
    ToleranceProbe tolerance(coupling.get(), nullptr, "tolerance");
    tolerance.SetCoupling(coupling.get());
    EXPECT_FALSE(tolerance.IsAnyManualFlagSet());
    ToleranceSignals changes(tolerance);
    tolerance.SetManualCouplingLeftDiameter(150.0, "150");
    EXPECT_GE(changes.count, 1);
    EXPECT_TRUE(tolerance.IsAnyManualFlagSet());

    // A manual left diameter sets the one diameter flag the record stores, so the plain diameter
    // also ignores these changes and stays at 100. The length has its own flag and follows to 420.
    coupling->SetDiameter(400.0, "400");
    coupling->SetLeftDiameter(410.0, "410");
    coupling->SetCouplingLength(420.0, "420");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 100.0);
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLeftDiameter(), 150.0);
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLength().GetValue(), 420.0);

    // A reset returns the default but keeps the flag.
    tolerance.ResetCouplingLeftDiameter();
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLeftDiameter(), 100.0);
    coupling->SetLeftDiameter(430.0, "430");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLeftDiameter(), 100.0);

    // Clearing all flags lets the diameter follow the coupling again on its next change.
    tolerance.ClearManualFlags();
    coupling->SetDiameter(440.0, "440");
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 440.0);
}

TEST_F(ToleranceTest, ACouplingChangeWithTheSameFormatLeavesAManualFormatAndAnEqualOneAlone)
{
    coupling->SetCouplingType(TB::CT_SHORT_FLEX);
    ToleranceProbe tolerance(coupling.get(), nullptr, "tolerance");
    tolerance.SetCoupling(coupling.get());
    // The manual format outlasts a later format change on the coupling.
    tolerance.SetManualCouplingFormat(TB::CF_ANGLE_OFFSET);
    coupling->SetCouplingFormat(TB::CF_GAP_OFFSET);
    EXPECT_EQ(tolerance.GetCouplingFormat(), TB::CF_ANGLE_OFFSET);

    ToleranceProbe following(coupling.get(), nullptr, "following");
    following.SetCoupling(coupling.get());
    ToleranceSignals changes(following);
    // Changing the RPM leaves the format unchanged, so the following tolerance emits no change,
    // yet its GetRPM already returns the coupling's new value.
    coupling->SetRPM(1500.0, "1500");
    EXPECT_EQ(changes.count, 0);
    EXPECT_DOUBLE_EQ(following.GetRPM(), 1500.0);
}

TEST_F(ToleranceTest, DimensionsWithinATenThousandthCountAsTheCouplings)
{
    coupling->SetCouplingType(TB::CT_SPACER);
    coupling->SetDiameter(250.0, "");
    coupling->SetLeftDiameter(240.0, "");
    coupling->SetCouplingLength(600.0, "");
    ToleranceProbe tolerance(coupling.get(), nullptr, "tolerance");
    // Building from the coupling is not enough: before SetCoupling the comparison fails.
    EXPECT_FALSE(tolerance.CheckIfDiameterAndLengthValuesAreDefault());
    tolerance.SetCoupling(coupling.get());
    // 250.00009 differs from 250 by 0.00009, which is under the 0.0001 limit, so the values still
    // count as the coupling's.
    tolerance.SetDiameter(250.00009, "");
    tolerance.SetLeftDiameter(240.0, "");
    tolerance.SetCouplingLength(600.0, "");
    EXPECT_TRUE(tolerance.CheckIfDiameterAndLengthValuesAreDefault());
    // 240.0002 is 0.0002 off, beyond the limit.
    tolerance.SetLeftDiameter(240.0002, "");
    EXPECT_FALSE(tolerance.CheckIfDiameterAndLengthValuesAreDefault());

    ToleranceProbe detached(nullptr, "detached");
    // With no coupling there is nothing to compare, so the check fails and RPM is undefined.
    EXPECT_FALSE(detached.CheckIfDiameterAndLengthValuesAreDefault());
    EXPECT_EQ(detached.GetRPM(), k4test::kUndefined);
}

TEST_F(ToleranceTest, FlipExchangesTheSpacerSidesOnly)
{
    coupling->SetCouplingType(TB::CT_SPACER);
    ToleranceProbe tolerance(coupling.get(), nullptr, "tolerance");
    tolerance.SetCoupling(coupling.get());
    tolerance.SetManualCouplingDiameter(300.0, "300");
    tolerance.SetManualCouplingLeftDiameter(200.0, "200");
    tolerance.SetCouplingFormat(TB::CF_ANGLE_OFFSET_LEFT);
    // On a spacer, Flip swaps LEFT and RIGHT in the format and exchanges the diameter with the
    // left diameter, so 300 and 200 become 200 and 300.
    tolerance.Flip();
    EXPECT_EQ(tolerance.GetCouplingFormat(), TB::CF_ANGLE_OFFSET_RIGHT);
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingDiameter(), 200.0);
    EXPECT_DOUBLE_EQ(tolerance.GetCouplingLeftDiameter(), 300.0);
    tolerance.Flip();
    EXPECT_EQ(tolerance.GetCouplingFormat(), TB::CF_ANGLE_OFFSET_LEFT);
    tolerance.SetCouplingFormat(TB::CF_GAP_OFFSET_RIGHT);
    tolerance.Flip();
    EXPECT_EQ(tolerance.GetCouplingFormat(), TB::CF_GAP_OFFSET_LEFT);

    CBCoupling flex(nullptr, "flex");
    ToleranceProbe other(&flex, nullptr, "other");
    other.SetCoupling(&flex);
    other.SetManualCouplingDiameter(300.0, "300");
    const TB::ECouplingFormat format = other.GetCouplingFormat();
    // A coupling never made a spacer keeps its format and diameter through Flip.
    other.Flip();
    EXPECT_EQ(other.GetCouplingFormat(), format);
    EXPECT_DOUBLE_EQ(other.GetCouplingDiameter(), 300.0);
}

TEST_F(ToleranceTest, TypeNamesAndAvailableTypes)
{
    EXPECT_EQ(CBTolerance::GetToleranceTypeName(CBTolerance::TOLERANCE_TABLE), "Table");
    EXPECT_EQ(CBTolerance::GetToleranceTypeName(CBTolerance::TOLERANCE_MAX_VALUE), "Maximum values");
    EXPECT_EQ(CBTolerance::GetToleranceTypeName(CBTolerance::TOLERANCE_SLIDING_FRICTION), "Sliding friction");
    // A type value out of range falls back to the table's name.
    EXPECT_EQ(CBTolerance::GetToleranceTypeName(CBTolerance::EToleranceType(5)), "Table");
    // Even after a first call, a repeated call yields exactly these three types in this order,
    // with none added twice.
    CBTolerance::GetAvailableToleranceTypes();
    const QLinkedList<CBTolerance::EToleranceType>& types = CBTolerance::GetAvailableToleranceTypes();
    EXPECT_EQ(QList<CBTolerance::EToleranceType>(types.begin(), types.end()),
        (QList<CBTolerance::EToleranceType> { CBTolerance::TOLERANCE_TABLE, CBTolerance::TOLERANCE_MAX_VALUE,
            CBTolerance::TOLERANCE_SLIDING_FRICTION }));
}

TEST_F(ToleranceTest, VectorFlagSignalsOnlyAChange)
{
    ToleranceProbe tolerance(nullptr, "tolerance");
    ToleranceSignals changes(tolerance);
    // A fresh tolerance is not a vector, so setting false changes nothing and emits no signal.
    tolerance.SetVector(false);
    EXPECT_EQ(changes.count, 0);
    tolerance.SetVector(true);
    EXPECT_TRUE(tolerance.IsVector());
    EXPECT_EQ(changes.count, 1);
}

TEST_F(ToleranceTest, ARecordRestoresTheFlagsAndCarriesItsOwnClassID)
{
    const QString path = k4test::Sysroot() + "/tolerance.rec";
    ToleranceProbe stored(coupling.get(), nullptr, "stored");
    stored.SetVector(true);
    stored.SetManualCouplingLength(333.0, "333");
    stored.SetManualCouplingFormat(TB::CF_GAP_OFFSET);
    {
        // Scoped so that the file is closed before its bytes are read back.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CBArchive archive(file, CBArchive::STORE);
        ASSERT_TRUE(stored.Serialize(archive));
    }
    const QByteArray bytes = k4test::ReadFile(path);
    ASSERT_GE(bytes.size(), 24);
    // Each record opens with a 4-byte size and a 4-byte ID. Offset 4 therefore holds the
    // tolerance's own class ID, and offset 16 holds the ID of the record nested at offset 12.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 321000u);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 16), 301000u);
    // vector, manual diameter, manual length, manual format end the record.
    EXPECT_EQ(bytes.right(4), QByteArray("\x01\x00\x01\x01", 4));

    ToleranceProbe loaded(nullptr, "loaded");
    // Set before loading to show that the load overwrites the diameter flag with the stored false.
    loaded.SetManualCouplingDiameter(50.0, "50");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBArchive archive(file, CBArchive::LOAD);
        ASSERT_TRUE(loaded.Serialize(archive));
    }
    EXPECT_TRUE(loaded.IsVector());
    EXPECT_DOUBLE_EQ(loaded.GetCouplingLength().GetValue(), 333.0);
    EXPECT_EQ(loaded.GetCouplingFormat(), TB::CF_GAP_OFFSET);
    // The loaded tolerance has no coupling and must be attached again before it follows one.
    EXPECT_EQ(loaded.GetCoupling(), nullptr);
    // Only length and format were manual: the diameter follows again.
    loaded.SetCoupling(coupling.get());
    coupling->SetDiameter(275.0, "");
    EXPECT_DOUBLE_EQ(loaded.GetCouplingDiameter(), 275.0);
    coupling->SetCouplingLength(275.0, "");
    EXPECT_DOUBLE_EQ(loaded.GetCouplingLength().GetValue(), 333.0);
}

TEST_F(ToleranceTest, AnEndedCouplingIsForgotten)
{
    ToleranceProbe attached(coupling.get(), nullptr, "attached");
    attached.SetCoupling(coupling.get());
    ToleranceProbe referring(coupling.get(), nullptr, "referring");
    ToleranceProbe copied(&referring, nullptr, "copied");
    // Building from another tolerance takes over the coupling that tolerance was given.
    EXPECT_EQ(copied.GetCoupling(), coupling.get());
    // The attached tolerance, the one given the coupling only at construction and the one copied
    // from it all drop the pointer when the coupling is destroyed.
    coupling.reset();
    EXPECT_EQ(attached.GetCoupling(), nullptr);
    EXPECT_EQ(referring.GetCoupling(), nullptr);
    EXPECT_EQ(copied.GetCoupling(), nullptr);
    EXPECT_EQ(attached.GetRPM(), k4test::kUndefined);
}

TEST_F(ToleranceTest, ConversionErrorsOfTheValueSetReachTheTolerance)
{
    ToleranceProbe tolerance(nullptr, "tolerance");
    tolerance.SetCouplingType(TB::CT_SHORT_FLEX);
    tolerance.SetCouplingFormat(TB::CF_GAP_OFFSET);
    // Passing true clears any earlier error, so the check below sees only what SetValues records.
    tolerance.GetLastError(true);
    // A gap wider than the diameter cannot be.
    EXPECT_FALSE(tolerance.SetValues(500.0, 0.0, DIRECTION_X));
    // The error raised while converting the values is reported by the tolerance's own
    // GetLastError.
    EXPECT_NE(tolerance.GetLastError(false), 0);
}

} // namespace

QT_WARNING_POP
