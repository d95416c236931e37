/*
 * Checks CBVESKMeasurement, which keeps one CBQualityFactorPoint per measured point and grades its
 * points through a quality-factor calculator that all live instances share. It also checks
 * CBEllipseArcSinCalculator and CBLaserRouteCalculator. The fixture requires the instance counter
 * to be zero before each test, so every test must destroy all VESK measurements it creates.
 * Records are written and read through RecordFile, with the distance correction patched into the
 * bytes, because a new measurement leaves it undefined. The tests follow the link from quality
 * points to measured points through adding, deleting, copying, assigning, loading and filtering,
 * and check that cached quality values follow point changes.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "VeskQualityTestSupport.h"
#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBEllipseArcSinCalculator.h"
#include "shaftmodel/measurements/CBLaserRouteCalculator.h"
#include "shaftmodel/measurements/CBQualityFactorCalculator.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The stored distance correction follows the nested Gyrenta record.
QByteArray VeskTestWithCorrection(const QByteArray& record, double correction)
{
    QByteArray bytes = record;
    // Reads the big-endian 32-bit word at byte 12 and takes it as the distance from byte 12 to the
    // correction's slot; the copy is changed, the input is not.
    const int gyrenta = int(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + 12));
    quint64 raw = 0;
    // memcpy moves the double's bits into an integer without numeric conversion, so qToBigEndian
    // can write all 8 bytes in the record's byte order.
    std::memcpy(&raw, &correction, sizeof raw);
    qToBigEndian<quint64>(raw, reinterpret_cast<uchar*>(bytes.data()) + 12 + gyrenta);
    return bytes;
}

// Every quality point linked to one of the measurement's own points with
// the same angle.
void VeskTestExpectLinked(const CBVESKMeasurement& m)
{
    // The counts must match first, or the pairing checked below could skip points.
    ASSERT_EQ(long(m.GetQualityFactorPoints().count()), m.GetNumberOfMeasuredPoints(true));
    for (uint i = 0; i < m.GetQualityFactorPoints().count(); ++i) {
        const CBQualityFactorPoint* q = m.GetQualityFactorPoints()[i];
        ASSERT_TRUE(q->GetMeasuredPoint()) << i;
        // containsRef matches by pointer, so a link into another measurement's list fails here
        // even when the values are equal.
        EXPECT_TRUE(m.GetMeasuredPoints().containsRef(q->GetMeasuredPoint())) << i;
        // The normalized first angle of the quality point must equal its point's angle, so a
        // quality point cannot be paired with a point at another angle.
        EXPECT_DOUBLE_EQ(q->GetMeasuredPoint()->GetAngle(), CBMeasuredPoint::NormalizeAngle(q->GetAngle1()));
    }
}

} // namespace

class VeskMeasurementTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // Fails early if an earlier test left a VESK measurement alive, because the shared
        // calculator exists only while instances do.
        ASSERT_EQ(CBVESKMeasurement::GetInstancesCounter(), 0);
    }
};

TEST_F(VeskMeasurementTest, IdentityAndNewPoints)
{
    CBVESKMeasurement m;
    // The coupling test below expects the same 367000 for a VESK measurement the coupling creates.
    EXPECT_EQ(m.GetClassID(), 367000);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_VESK);
    EXPECT_TRUE(m.inherits("CBVESKMeasurement"));
    m.SetSensorType(CJXKorvathenSensor::ESensorType(0));
    EXPECT_EQ(m.GetSensorDistanceOffset(), 0.0);
    // A new measurement has no distance correction, and the next test shows this blocks angle and
    // offset results.
    EXPECT_EQ(m.GetDistanceCorrection(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_TRUE(m.IsQualityFactorInUse());
    EXPECT_TRUE(m.GetQualityFactorParameters() == CBVESKMeasurement::GetGlobalQualityFactorParameters());

    // The new point gets its own quality point, linked by pointer, with no index yet (-1), and
    // with angle, time stamp, distrust and variance at zero.
    CBMeasuredPoint* point = m.AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 30.0);
    ASSERT_TRUE(point);
    ASSERT_EQ(m.GetQualityFactorPoints().count(), 1u);
    const CBQualityFactorPoint* q = m.GetQualityFactorPoints()[0];
    EXPECT_EQ(q->GetMeasuredPoint(), point);
    EXPECT_EQ(q->GetMeasuredPointIndex(), -1);
    EXPECT_EQ(q->GetAngle1(), 0.0);
    EXPECT_EQ(q->GetTimeStamp(), 0);
    EXPECT_EQ(q->GetDistrust(), 0.0);
    EXPECT_EQ(q->GetPointVariance(4), 0.0);
    // An undefined angle is refused: neither a point nor a quality point is added.
    EXPECT_EQ(m.AddMeasuredPoint(0, 0, 0, 0, CJXUnit::UNDEFINED_VALUE), nullptr);
    EXPECT_EQ(m.GetQualityFactorPoints().count(), 1u);
}

TEST_F(VeskMeasurementTest, NoResultsWithoutTheDistanceCorrection)
{
    CBCoupling coupling;
    auto m = std::make_unique<CBVESKMeasurement>();
    veskqtest::AddSweep(*m, 8, 210.0);
    m->SetDistanceFromSensorToCoupling(200.0, "200");
    m->SetCoupling(&coupling);
    double angle = 1.0;
    double offset = 1.0;
    // Both outputs are zeroed even though the calls fail while the correction is undefined.
    EXPECT_FALSE(m->GetAngle(angle, DIRECTION_X));
    EXPECT_FALSE(m->GetOffset(offset, DIRECTION_Y));
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(offset, 0.0);

    // A stored correction of 5.0 shortens the distance to the coupling.
    k4test::RecordFile file;
    // Writes the measurement out, patches its correction to 5.0 in the bytes, and reads the result
    // into a fresh object.
    ASSERT_EQ(file.Store([&](CBArchive& ar) { m->Serialize(ar); }), 0);
    file.SetBytes(VeskTestWithCorrection(file.Bytes(), 5.0));
    CBVESKMeasurement loaded;
    ASSERT_EQ(file.Load([&](CBArchive& ar) { EXPECT_TRUE(loaded.Serialize(ar)); }), 0);
    EXPECT_EQ(loaded.GetDistanceCorrection(), 5.0);
    loaded.SetCoupling(&coupling);
    ASSERT_TRUE(loaded.GetAngle(angle, DIRECTION_Y));
    ASSERT_TRUE(loaded.GetOffset(offset, DIRECTION_Y));
    const CBEllipse& e = loaded.GetEllipse();
    // The expected offset carries the ellipse's Y offset and angle over 200 minus the correction
    // of 5, that is 195, to the coupling.
    EXPECT_DOUBLE_EQ(offset,
        CBBaseCoupling::CalculateMeasuredOffsetToCoupling(e.GetOffset(DIRECTION_Y), e.GetAngle(DIRECTION_Y),
            195.0, coupling.GetCouplingLength().GetValue(), coupling.GetCouplingType()));
    // Rules out both sides being zero.
    EXPECT_NE(offset, 0.0);
}

TEST_F(VeskMeasurementTest, DeletingPoints)
{
    CBVESKMeasurement m;
    for (int i = 0; i < 5; ++i)
        veskqtest::AddPoint(m, 10.0 * i, 100 * i);
    // Deleting by pointer returns false here and removes nothing; deleting index 2 removes the
    // 20-degree point together with its quality point.
    EXPECT_FALSE(m.DeleteMeasuredPoint(m.GetMeasuredPointAt(1)));
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 5);
    EXPECT_TRUE(m.DeleteMeasuredPoint(2L));
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 4);
    ASSERT_EQ(m.GetQualityFactorPoints().count(), 4u);
    for (uint i = 0; i < 4; ++i)
        EXPECT_NE(m.GetQualityFactorPoints()[i]->GetAngle1(), 20.0);
    VeskTestExpectLinked(m);

    // Points that came out of angle order: the deleted point's own quality
    // data goes with it.
    CBVESKMeasurement turned;
    // Added in the order 350, 355, 0, 5; deleting index 0 must take the quality point whose angle
    // is 0, not the first one added.
    for (double angle : { 350.0, 355.0, 0.0, 5.0 })
        veskqtest::AddPoint(turned, angle, 0);
    EXPECT_TRUE(turned.DeleteMeasuredPoint(0L)); // the point at 0 degrees
    ASSERT_EQ(turned.GetQualityFactorPoints().count(), 3u);
    for (uint i = 0; i < 3; ++i)
        EXPECT_NE(turned.GetQualityFactorPoints()[i]->GetAngle1(), 0.0);
    VeskTestExpectLinked(turned);
    // Index 7 lies past the three remaining points, so nothing is deleted.
    EXPECT_FALSE(turned.DeleteMeasuredPoint(7L));

    // Clearing the data drops the quality points as well.
    turned.ClearMeasurementData();
    EXPECT_EQ(turned.GetQualityFactorPoints().count(), 0u);
}

TEST_F(VeskMeasurementTest, QualityAnswersOfTheSweepExample)
{
    CBVESKMeasurement m;
    // The expected values follow 0.3 plus the sweep angle over 180: 0.3 + 90/180 = 0.8 here,
    // graded QUALITY_GOOD.
    veskqtest::SetMode(m, 1);
    veskqtest::AddSweep(m, 60, 90.0);
    EXPECT_NEAR(m.GetQualityValue(0x1000), 0.8, 1e-12);
    EXPECT_EQ(m.GetQuality(0x1000), CBQuality::QUALITY_GOOD);
    EXPECT_NEAR(m.GetQualityValue(0x1001), 0.5, 1e-12);
    EXPECT_EQ(m.GetQualityValue(0x1003), 0.0);
    EXPECT_EQ(m.GetQualityValue(0x1080), 0.6); // the number-of-points score
    EXPECT_TRUE(m.IsQualityFactorUsedForCalculations(0x1001));
    EXPECT_TRUE(m.IsQualityFactorUsedForCalculations(0x1080));
    EXPECT_FALSE(m.IsQualityFactorUsedForCalculations(0x1002));
    EXPECT_FALSE(m.IsQualityFactorUsedForCalculations(0x1003));
    // These are the underlying values, 30 and 50, as opposed to the scores 0.6 and 0.5 above.
    EXPECT_EQ(m.GetQualityFactorValue(0x1080, true), 30.0);
    EXPECT_NEAR(m.GetQualityFactorValue(0x1001, false), 50.0, 1e-9);

    // A second measurement takes the calculator over and gives it back.
    CBVESKMeasurement other;
    veskqtest::SetMode(other, 2);
    veskqtest::AddSweep(other, 7, 20.0);
    // By the same rule, 0.3 + 20/180 ≈ 0.411; m still gives 0.8 afterwards, so the shared
    // calculator does not hand other's result to m.
    EXPECT_NEAR(other.GetQualityValue(0x1000), 0.30 + 20.0 / 180.0, 1e-12);
    EXPECT_NEAR(m.GetQualityValue(0x1000), 0.8, 1e-12);

    // Adding a point invalidates the calculation.
    veskqtest::AddPoint(m, 120.0, 6000);
    // The point at 120 degrees changes the value to 0.3 + 120/180 ≈ 0.967, graded 3; a stale cache
    // would still give 0.8.
    EXPECT_NEAR(m.GetQualityValue(0x1000), 0.3 + 120.0 / 180.0 * 1.0, 1e-12);
    EXPECT_EQ(m.GetQuality(0x1000), CBQuality::EQuality(3));

    // Without the quality factor the Gyrenta measurement answers.
    CBGyrentaMeasurement gyrenta;
    veskqtest::SetMode(gyrenta, 1);
    for (int i = 0; i < 60; ++i)
        gyrenta.AddMeasuredPoint(0, 0.1 * std::sin(i * 0.05), 0, 0.2, 90.0 * i / 59);
    CBVESKMeasurement plain;
    veskqtest::SetMode(plain, 1);
    for (int i = 0; i < 60; ++i)
        plain.AddMeasuredPoint(0, 0.1 * std::sin(i * 0.05), 0, 0.2, 90.0 * i / 59);
    // Both objects hold the same 60 points; with the factor off, VESK answers every checked aspect
    // exactly as Gyrenta does, and its factor value drops to 0.
    plain.SetQualityFactorInUse(false);
    for (long aspect : { 0x1000L, 0x1001L, 1L, 2L }) {
        EXPECT_EQ(plain.GetQualityValue(aspect), gyrenta.GetQualityValue(aspect)) << aspect;
        EXPECT_EQ(plain.GetQuality(aspect), gyrenta.GetQuality(aspect)) << aspect;
    }
    EXPECT_EQ(plain.GetQualityFactorValue(0x1001, true), 0.0);
    EXPECT_FALSE(plain.IsQualityFactorUsedForCalculations(0x1001));
}

TEST_F(VeskMeasurementTest, CopiesAndRecordsKeepOneQualityPointPerMeasuredPoint)
{
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 1);
    // The angles cross 0 degrees, so the pairing by angle is checked across the wrap.
    for (double angle : { 340.0, 350.0, 0.0, 10.0, 20.0, 30.0 })
        veskqtest::AddPoint(m, angle, long(angle), 0.0, angle / 100.0);
    // A changed parameter shows that the parameters travel with copies, records and assignment
    // instead of staying at the global defaults.
    m.GetQualityFactorParameters().SetValue(CBQualityFactorParameters::VALUE_BLUE, 0.9);

    CBVESKMeasurement copy(&m);
    VeskTestExpectLinked(copy);
    // The copy's quality points must not point at m's points.
    EXPECT_FALSE(copy.GetMeasuredPoints().containsRef(m.GetQualityFactorPoints()[0]->GetMeasuredPoint()));
    EXPECT_TRUE(copy.GetQualityFactorParameters() == m.GetQualityFactorParameters());

    CBVESKMeasurement assigned;
    veskqtest::AddSweep(assigned, 3, 10.0);
    assigned = m;
    VeskTestExpectLinked(assigned);
    // After assignment the stored point indexes are not valid; the next step shows that writing m
    // out makes them valid.
    EXPECT_FALSE(assigned.AreMeasuredPointIndexesValid());

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& ar) { EXPECT_TRUE(m.Serialize(ar)); }), 0);
    EXPECT_TRUE(m.AreMeasuredPointIndexesValid());
    const QByteArray bytes = VeskTestWithCorrection(file.Bytes(), 2.5);
    file.SetBytes(bytes);
    CBVESKMeasurement loaded;
    // The four points already present are replaced on load, leaving the six from the record.
    veskqtest::AddSweep(loaded, 4, 30.0); // replaced by the record
    ASSERT_EQ(file.Load([&](CBArchive& ar) { EXPECT_TRUE(loaded.Serialize(ar)); }), 0);
    VeskTestExpectLinked(loaded);
    EXPECT_EQ(loaded.GetNumberOfMeasuredPoints(true), 6);
    EXPECT_EQ(loaded.GetDistanceCorrection(), 2.5);
    EXPECT_TRUE(loaded.GetQualityFactorParameters() == m.GetQualityFactorParameters());
    // The loaded quality points match the original in order, angle, time stamp and distrust.
    for (uint i = 0; i < 6; ++i) {
        const CBQualityFactorPoint* a = m.GetQualityFactorPoints()[i];
        const CBQualityFactorPoint* b = loaded.GetQualityFactorPoints()[i];
        EXPECT_EQ(a->GetAngle1(), b->GetAngle1());
        EXPECT_EQ(a->GetTimeStamp(), b->GetTimeStamp());
        EXPECT_EQ(a->GetDistrust(), b->GetDistrust());
    }
    EXPECT_EQ(loaded.GetQualityValue(0x1000), m.GetQualityValue(0x1000));

    // A damaged last quality point: those read before stay.
    QByteArray damaged = bytes;
    // Serialize is expected to report failure for this record; the result of Load itself is not
    // checked here.
    qToBigEndian<quint32>(999000u, reinterpret_cast<uchar*>(damaged.data()) + damaged.size() - 124 + 4);
    file.SetBytes(damaged);
    CBVESKMeasurement cut;
    file.Load([&](CBArchive& ar) { EXPECT_FALSE(cut.Serialize(ar)); });
    EXPECT_EQ(cut.GetQualityFactorPoints().count(), 5u);
}

TEST_F(VeskMeasurementTest, AssignmentThroughEveryBaseLinksTheTargetsOwnPoints)
{
    // Each row assigns through a different base class's operator=, and the VESK target must still
    // end up pairing quality points with its own points.
    const struct {
        const char* through;
        std::function<void(CBVESKMeasurement&, const CBVESKMeasurement&)> assign;
    } rows[] = {
        { "Vesk", [](CBVESKMeasurement& t, const CBVESKMeasurement& s) { t = s; } },
        { "Gyrenta",
            [](CBVESKMeasurement& t, const CBVESKMeasurement& s) {
                static_cast<CBGyrentaMeasurement&>(t) = static_cast<const CBGyrentaMeasurement&>(s);
            } },
        { "ellipse",
            [](CBVESKMeasurement& t, const CBVESKMeasurement& s) {
                static_cast<CBEllipseMeasurement&>(t) = static_cast<const CBEllipseMeasurement&>(s);
            } },
        { "sensor",
            [](CBVESKMeasurement& t, const CBVESKMeasurement& s) {
                static_cast<CBSensorBaseMeasurement&>(t) = static_cast<const CBSensorBaseMeasurement&>(s);
            } },
        { "base",
            [](CBVESKMeasurement& t, const CBVESKMeasurement& s) {
                static_cast<CBBaseMeasurement&>(t) = static_cast<const CBBaseMeasurement&>(s);
            } },
    };
    for (const auto& row : rows) {
        auto source = std::make_unique<CBVESKMeasurement>();
        veskqtest::SetMode(*source, 1);
        veskqtest::AddSweep(*source, 60, 90.0);
        const double quality = source->GetQualityValue(0x1000);
        CBVESKMeasurement target;
        veskqtest::SetMode(target, 1);
        veskqtest::AddSweep(target, 5, 30.0);
        row.assign(target, *source);
        // With the source destroyed, only the target's own points remain for the links checked
        // below.
        source.reset();
        VeskTestExpectLinked(target);
        // The target's 5 points are replaced by the source's 60, and its quality value becomes the
        // source's.
        EXPECT_EQ(target.GetNumberOfMeasuredPoints(true), 60) << row.through;
        EXPECT_NEAR(target.GetQualityValue(0x1000), quality, 1e-12) << row.through;
    }

    // A source without quality data: each new point gets an empty one.
    CBGyrentaMeasurement gyrenta;
    for (double angle : { 0.0, 40.0, 80.0 })
        gyrenta.AddMeasuredPoint(0.0, 0.1, 0.0, 0.2, angle);
    CBVESKMeasurement target;
    veskqtest::AddSweep(target, 5, 30.0);
    // Gyrenta carries no quality points, so each of the 3 new points gets an empty one, paired by
    // index with the measured points.
    static_cast<CBGyrentaMeasurement&>(target) = gyrenta;
    ASSERT_EQ(target.GetQualityFactorPoints().count(), 3u);
    for (uint i = 0; i < 3; ++i)
        EXPECT_EQ(target.GetQualityFactorPoints()[i]->GetMeasuredPoint(), target.GetMeasuredPointAt(long(i)));
    // The result is not checked; the call only has to run on empty quality points.
    target.GetQualityValue(0x1000);
}

TEST_F(VeskMeasurementTest, DisablingPointsRecomputesTheQuality)
{
    // Toggling points 0 to 39 twice restores their enabled state.
    const auto toggle = [](CBVESKMeasurement& m) {
        for (long i = 0; i < 40; ++i)
            m.GetEllipse().ToggleMeasuredPoint(i);
    };
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 1);
    veskqtest::AddSweep(m, 60, 90.0);
    const double all = m.GetQualityValue(0x1000);
    toggle(m);
    const double fewer = m.GetQualityValue(0x1000);

    CBVESKMeasurement fresh;
    veskqtest::SetMode(fresh, 1);
    veskqtest::AddSweep(fresh, 60, 90.0);
    toggle(fresh);
    EXPECT_NE(fresh.GetQualityValue(0x1000), all);
    // The value m cached after toggling must equal a fresh object's value for the same points, so
    // toggling invalidates the cache.
    EXPECT_EQ(fewer, fresh.GetQualityValue(0x1000));

    // Enabled again: the quality of all points.
    toggle(m);
    EXPECT_EQ(m.GetQualityValue(0x1000), all);
}

TEST_F(VeskMeasurementTest, CouplingCreatesAndCopiesVeskMeasurements)
{
    shafttest::ShaftSettings settings;
    CBCoupling coupling;
    // Creating by type gives a VESK object; the second AddMeasurement copies it, and the copy's
    // quality points must link to its own points.
    CBBaseMeasurement* created = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_VESK, false);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetClassID(), 367000);
    auto* vesk = static_cast<CBVESKMeasurement*>(created);
    veskqtest::AddSweep(*vesk, 5, 40.0);
    CBBaseMeasurement* copied = coupling.AddMeasurement(*created, false);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_VESK);
    VeskTestExpectLinked(*static_cast<CBVESKMeasurement*>(copied));
}

TEST_F(VeskMeasurementTest, TheSharedCalculatorLivesWithTheMeasurements)
{
    // No calculator exists while no VESK measurement lives; the first instance creates it, and
    // later instances share it.
    EXPECT_EQ(CBVESKMeasurement::GetSharedCalculator(), nullptr);
    auto first = std::make_unique<CBVESKMeasurement>();
    CBQualityFactorCalculator* calc = CBVESKMeasurement::GetSharedCalculator();
    ASSERT_TRUE(calc);
    {
        CBVESKMeasurement second;
        EXPECT_EQ(second.GetQualityFactorCalculatorInstance(), calc);
        EXPECT_EQ(CBVESKMeasurement::GetInstancesCounter(), 2);
        veskqtest::SetMode(second, 1);
        veskqtest::AddSweep(second, 20, 60.0);
        EXPECT_GT(second.GetQualityValue(0x1000), 0.0);
    }
    // The calculator forgets the destroyed measurement's points.
    EXPECT_EQ(calc->GetMeasurement(), nullptr);
    // first has no points, and both analyses return 0.
    EXPECT_EQ(first->AnalyzeQualityFactorValueChanges(), 0);
    EXPECT_EQ(first->AnalyzeFilteringOutResults(), 0);
    first.reset();
    // Destroying the last instance frees the calculator; a new instance creates one again.
    EXPECT_EQ(CBVESKMeasurement::GetSharedCalculator(), nullptr);
    CBVESKMeasurement again;
    EXPECT_TRUE(CBVESKMeasurement::GetSharedCalculator());
}

TEST_F(VeskMeasurementTest, FilteringDisablesMarkedPointsAndTheirNeighbours)
{
    CBVESKMeasurement m;
    veskqtest::SetMode(m, 1);
    // Twenty points 1.5 degrees apart; only point 9 carries 0.6 in the third value.
    for (int i = 0; i < 20; ++i)
        veskqtest::AddPoint(m, 1.5 * i, 100L * i, i == 9 ? 0.6 : 0.0);
    m.GetEllipse().CalculateEllipse();
    ASSERT_TRUE(m.GetEllipse().IsCalculated());
    // Point 9 and its neighbours 8, 10 and 11 are disabled, and the fitted ellipse is dropped.
    EXPECT_EQ(m.FilterOutLowQualityPoints(), CBQualityFactorCalculator::FILTER_POSITION_JUMP);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m.GetMeasuredPointAt(i)->IsEnabled(), i < 8 || i > 11) << i;
    EXPECT_FALSE(m.GetEllipse().IsCalculated());
    const QLinkedList<double> angles = m.GetListOfFilteredOutAngles();
    // 13.5 and 15.0 are the angles of points 9 and 10 (9 × 1.5 and 10 × 1.5).
    EXPECT_EQ(angles, (QLinkedList<double>() << 13.5 << 15.0));

    CBVESKMeasurement multipoint;
    veskqtest::SetMode(multipoint, 3);
    for (int i = 0; i < 20; ++i)
        veskqtest::AddPoint(multipoint, 1.5 * i, 100L * i, i == 9 ? 0.6 : 0.0);
    // In mode 3 the same data filters nothing: 0 is returned and all 20 points stay enabled.
    EXPECT_EQ(multipoint.FilterOutLowQualityPoints(), 0);
    EXPECT_EQ(multipoint.GetNumberOfMeasuredPoints(false), 20);

    // Only a marked last point: the fit is made anew all the same.
    CBVESKMeasurement last;
    veskqtest::SetMode(last, 1);
    // Point 19 carries 30.0 in the fourth value and point 18 is already disabled, which leaves 19
    // as the marked last point.
    for (int i = 0; i < 20; ++i)
        veskqtest::AddPoint(last, 1.5 * i, 100L * i, 0.0, i == 19 ? 30.0 : 0.0);
    last.GetMeasuredPointAt(18)->SetEnabled(false);
    last.GetEllipse().CalculateEllipse();
    EXPECT_EQ(last.FilterOutLowQualityPoints(), CBQualityFactorCalculator::FILTER_DISTRUST);
    EXPECT_FALSE(last.GetMeasuredPointAt(19)->IsEnabled());
    EXPECT_FALSE(last.GetEllipse().IsCalculated());

    // ResetEllipse removes both the points and the quality points.
    last.ResetEllipse();
    EXPECT_EQ(last.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_EQ(last.GetQualityFactorPoints().count(), 0u);
}

// --- arcsine recalculation and laser route -------------------------------------------------

TEST(EllipseArcSinCalculatorTest, AnglesFollowTheSwingOfThePlane)
{
    // Runs once with no direction and once increasing; the increasing run swaps the 90 and 270
    // degree angles.
    for (auto direction : { CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED,
             CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING }) {
        CBEllipse ellipse;
        const double y1[] = { 0, -1, 0, 1 };
        // X is 0, 0.1, 0.2, 0.3 and Y1 is 0, -1, 0, 1; point 2 is disabled before recalculation.
        for (int i = 0; i < 4; ++i)
            ellipse.AddMeasuredPoint(0.1 * i, y1[i], 0.0, 0.5, 10.0 * i);
        ellipse.GetMeasuredPointAt(2)->SetEnabled(false);
        CBEllipseArcSinCalculator calc;
        calc.RecalculateEllipse(&ellipse, direction);
        // The first plane's maximum is the largest Y1, 1.0.
        EXPECT_EQ(calc.GetYMax(CBEllipseArcSinCalculator::PLANE_FIRST), 1.0);
        // The new angles, by the X each point kept.
        const bool turned = direction == CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING;
        const double expected[] = { 0, turned ? 270.0 : 90.0, 180, turned ? 90.0 : 270.0 };
        ASSERT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 4);
        for (int i = 0; i < 4; ++i) {
            const CBMeasuredPoint* p = ellipse.GetMeasuredPointAt(i);
            // Each point is identified by its X times 10, rounded (0.3 gives 3), not by its list
            // position.
            const int original = int(std::lround(p->GetXAtFirstPlane() * 10));
            EXPECT_NEAR(p->GetAngle(), expected[original], 1e-9) << original;
            // The disabled point stays disabled whatever its new angle.
            EXPECT_EQ(p->IsEnabled(), original != 2);
        }
    }
}

TEST(EllipseArcSinCalculatorTest, NoSwingLeavesThePointsAlone)
{
    CBEllipse ellipse;
    for (int i = 0; i < 4; ++i)
        ellipse.AddMeasuredPoint(0, 0.3, 0, 0.5, 20.0 * i);
    CBEllipseArcSinCalculator calc;
    // Every Y1 is 0.3, so there is no swing: the call returns false and the angles stay 0, 20, 40
    // and 60.
    EXPECT_FALSE(calc.RecalculateEllipse(&ellipse, CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED));
    EXPECT_FALSE(calc.RecalculateEllipse(nullptr, CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ellipse.GetMeasuredPointAt(i)->GetAngle(), 20.0 * i);
    // Nothing was computed, so the second plane's maximum stays undefined.
    EXPECT_EQ(calc.GetYMax(CBEllipseArcSinCalculator::PLANE_SECOND), CJXUnit::UNDEFINED_VALUE);
}

TEST(LaserRouteCalculatorTest, NeedsTwentyPointsOverFiftyDegrees)
{
    UseMeasurementTexts();
    CBVESKMeasurement m;
    // 19 points over 60 degrees fail, and adding a 20th point makes the call succeed.
    veskqtest::AddSweep(m, 19, 60.0);
    CBLaserRouteCalculator route;
    EXPECT_EQ(route.GetClassID(), 372000);
    EXPECT_FALSE(route.SetVESKMeasurementAndRecalculateY(&m));
    veskqtest::AddPoint(m, 30.5, 0);
    EXPECT_TRUE(route.SetVESKMeasurementAndRecalculateY(&m));

    CBVESKMeasurement narrow;
    // 30 points over only 45 degrees fail, so the point count alone is not enough.
    veskqtest::AddSweep(narrow, 30, 45.0);
    CBLaserRouteCalculator other;
    EXPECT_FALSE(other.SetVESKMeasurementAndRecalculateY(&narrow));
    double d1 = 1.0;
    double d2 = 1.0;
    // A failed call zeroes d1.
    EXPECT_FALSE(other.GetY1Y2OffsetToCenterValuesForCurrentAngle(10.0, d1, d2));
    EXPECT_EQ(d1, 0.0);

    // The extremes of a turn of the fitted ellipse; at the angle of the Y1
    // maximum the spot lies half the swing above the middle.
    double best = -1e9;
    int bestStep = 0;
    // GetEllipsePoint takes radians: the loop steps 2 degrees over a full turn and keeps the step
    // with the largest Y1.
    for (int i = 0; i < 180; ++i) {
        double y1 = 0.0;
        double y2 = 0.0;
        ASSERT_TRUE(route.GetEllipsePoint(i * 2.0 * M_PI / 180.0, y1, y2));
        if (y1 > best) {
            best = y1;
            bestStep = i;
        }
    }
    EXPECT_NEAR(route.GetY1Max(), best, 1e-12);
    // The offset call takes degrees, so bestStep × 2.0 is the same angle; there Y1 lies half of
    // Y1Max − Y1Min from the middle.
    ASSERT_TRUE(route.GetY1Y2OffsetToCenterValuesForCurrentAngle(bestStep * 2.0, d1, d2));
    EXPECT_NEAR(d1, (route.GetY1Max() - route.GetY1Min()) / 2.0, 1e-9);
    EXPECT_FALSE(route.GetY1Y2OffsetToCenterValuesForCurrentAngle(CJXUnit::UNDEFINED_VALUE, d1, d2));

    // The copy follows the same measurement, until it is gone.
    auto gone = std::make_unique<CBVESKMeasurement>();
    veskqtest::AddSweep(*gone, 25, 90.0);
    // Copy-constructed from route, the copy follows the same measurement m.
    CBLaserRouteCalculator copy(&route);
    EXPECT_EQ(copy.GetMeasurement(), &m);
    EXPECT_EQ(copy.GetY2Min(), route.GetY2Min());
    ASSERT_TRUE(copy.SetVESKMeasurementAndRecalculateY(gone.get()));
    // Destroying gone clears the copy's measurement pointer.
    gone.reset();
    EXPECT_EQ(copy.GetMeasurement(), nullptr);
    double y1 = 0.0;
    double y2 = 0.0;
    // Without a measurement the call fails and sets y1 to undefined.
    EXPECT_FALSE(copy.GetEllipsePoint(0.0, y1, y2));
    EXPECT_EQ(y1, CJXUnit::UNDEFINED_VALUE);
}
