/*
 * Checks how CBPolygon turns a CBTrain into alternating machine and coupling lines. Each machine
 * line carries start, foot and end planes, with X as the position along the train and Y as the
 * height per direction. The fixture builds trains of two-foot machines, fits Gyrenta measurements
 * on chosen couplings from ellipse points, and regenerates the train's single polygon object
 * between settings. Expected heights are worked out by hand: feet follow from the measured offset
 * and angle, then a reference line is removed, either fitted by least squares or pinned by a
 * static machine, fixed feet or cardan offsets.
 */
#include "common/CJXMath.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/tests/EllipsePoints.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace {

// Marks an input or result as unknown; using it as a length or distance must make generation fail.
const double kPolygonTestU = -999.666;

// Feet at the given reference distances (the first one's is never read).
void PolygonTestFeet(CBMachine& machine, const std::vector<double>& distances)
{
    // Existing fixations are removed first, so repeated calls replace the feet instead of adding
    // to them.
    machine.RemoveAllFixations();
    for (size_t j = 0; j < distances.size(); ++j) {
        CBFixation* foot = machine.AddFixation(long(j), CBFixation::FIXATION_TYPE_FOOT, false);
        ASSERT_NE(foot, nullptr);
        // With distances 0, 500 and 800, the later feet land 500 and 800 beyond the first, as the
        // plane test shows.
        if (j > 0)
            foot->SetReferenceDistance(distances[j], "");
    }
}

struct PolygonTestPoint {
    double x;
    double y;
};

// The fixation planes of every machine line in one direction.
std::vector<PolygonTestPoint> PolygonTestFixationPlanes(const CBPolygon& polygon, EDirection direction)
{
    std::vector<PolygonTestPoint> points;
    // Machine lines sit at even indices with coupling lines between them, so stepping by two
    // visits only machine lines.
    for (long i = 0; i < polygon.GetNumberOfLines(); i += 2) {
        const CBPolygonLine* line = polygon.GetLineAt(i);
        // Plane 0 and the last plane are the line's start and end, so only the foot planes between
        // them are collected, in train order.
        for (long j = 1; j < line->GetNumberOfPlanes() - 1; ++j)
            points.push_back({ line->GetPlaneAt(j)->GetX(direction), line->GetPlaneAt(j)->GetY(direction) });
    }
    return points;
}

} // namespace

class PolygonTest : public testing::Test {
protected:
    void SetUp() override { k4test::UseEnglishTexts({}); }

    // Machines at 0, 2, ... on two feet 400 apart, 200 from the coupling on
    // their left and 150 from the one on their right.
    void BuildTrain(int machines)
    {
        for (int i = 0; i < machines; ++i) {
            // Each machine is appended at the end, and the couplings at odd positions are what
            // Coupling(1) and Coupling(3) return.
            CBMachine* machine = m_Train.AddMachineAt(m_Train.GetNumberOfElements());
            ASSERT_NE(machine, nullptr);
            PolygonTestFeet(*machine, { 0.0, 400.0 });
            machine->SetDistanceToLeftReference(200, "");
            machine->SetDistanceToRightReference(150, "");
        }
    }
    // qobject_cast yields nullptr when the element at that position is not of the requested type.
    CBMachine* Machine(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }
    CBCoupling* Coupling(long position) { return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position)); }

    // A sensor measurement fitted from the points of an ellipse, averaged.
    CBGyrentaMeasurement* Measure(long position, std::complex<double> a, std::complex<double> b)
    {
        // A null result from AddMeasurement is flagged and returned unchanged, so callers check
        // it.
        auto* m = static_cast<CBGyrentaMeasurement*>(
            Coupling(position)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false));
        EXPECT_NE(m, nullptr);
        if (m) {
            EXPECT_TRUE(shafttest::AddEllipsePoints(*m, a, b, { 1.5, -0.7 }, 100.0, 180.0));
        }
        return m;
    }
    // GetPolygon returns the same object each time, so a reference that a test keeps sees every
    // later generation.
    CBPolygon& Generate(EResultType type = RESULT_MEASURED_TO_TARGET)
    {
        CBPolygon* polygon = m_Train.GetPolygon();
        EXPECT_NE(polygon, nullptr);
        EXPECT_TRUE(polygon->GeneratePolygon(type));
        return *polygon;
    }
    static double Y(const CBPolygon& polygon, long line, long plane, EDirection direction)
    {
        return polygon.GetLineAt(line)->GetPlaneAt(plane)->GetY(direction);
    }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(PolygonTest, PlanesAlongAMachineLine)
{
    CBMachine machine;
    PolygonTestFeet(machine, { 0.0, 500.0, 800.0 });
    machine.SetDistanceToLeftReference(250, "");
    CBPolygonLine line;
    line.SetLineLength(1000.0);
    line.SetAngle(0.001, DIRECTION_X);
    line.SetAngle(-0.002, DIRECTION_Y);
    CBBasePoint sideEnd;
    CBBasePoint topEnd;
    // First call, with the first flag set and the last clear, starting from the origin: start
    // plane, three feet, end plane.
    ASSERT_TRUE(line.GeneratePlanes(
        machine, CBBasePoint(0, 0), CBBasePoint(0, 0), true, false, sideEnd, topEnd, false, 0, 0, false));
    ASSERT_EQ(line.GetNumberOfPlanes(), 5);
    // The feet land at 100, 600 and 900, and each Y is the angle times X, for example 0.001 * 600
    // = 0.6.
    const double xs[] = { 100, 600, 900 };
    for (int j = 0; j < 3; ++j) {
        const CBPolygonPlane* plane = line.GetPlaneAt(j + 1);
        EXPECT_DOUBLE_EQ(plane->GetX(DIRECTION_X), xs[j]);
        EXPECT_DOUBLE_EQ(plane->GetY(DIRECTION_X), 0.001 * xs[j]);
        EXPECT_DOUBLE_EQ(plane->GetY(DIRECTION_Y), -0.002 * xs[j]);
        EXPECT_EQ(plane->GetPlaneType(), CBPolygonPlane::PLANE_TYPE_FOOT);
    }
    EXPECT_EQ(line.GetPlaneAt(0)->GetPlaneType(), CBPolygonPlane::PLANE_TYPE_FIRST);
    EXPECT_EQ(line.GetPlaneAt(4)->GetPlaneType(), CBPolygonPlane::PLANE_TYPE_END);
    EXPECT_DOUBLE_EQ(line.GetPlaneAt(4)->GetX(DIRECTION_X), 1000.0);
    // The end points come back through the output arguments: X 1000 is the line length and Y -2 is
    // -0.002 * 1000.
    EXPECT_DOUBLE_EQ(sideEnd.GetX(), 1000.0);
    EXPECT_DOUBLE_EQ(topEnd.GetY(), -2.0);

    // Not first: from the coupling point, the first foot at the left distance.
    ASSERT_TRUE(line.GeneratePlanes(machine, CBBasePoint(1200, 0.3), CBBasePoint(1200, 0.3), false, true,
        sideEnd, topEnd, false, 0, 0, false));
    // From the coupling point at 1200, the first foot is 250 further at 1450 and the others are
    // 500 and 800 beyond it. Y rises from 0.3 by the angle, so 1950 gives 0.3 + 0.75.
    const double later[] = { 1450, 1950, 2250 };
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(line.GetPlaneAt(j + 1)->GetX(DIRECTION_X), later[j]);
        EXPECT_NEAR(line.GetPlaneAt(j + 1)->GetY(DIRECTION_X), 0.3 + 0.001 * (later[j] - 1200), 1e-12);
    }
    // With the first flag cleared and the next flag set, the ends become START and LAST instead of
    // FIRST and END.
    EXPECT_EQ(line.GetPlaneAt(0)->GetPlaneType(), CBPolygonPlane::PLANE_TYPE_START);
    EXPECT_EQ(line.GetPlaneAt(4)->GetPlaneType(), CBPolygonPlane::PLANE_TYPE_LAST);

    // Fewer fixations reuse the first planes; a static machine has two.
    const CBPolygonPlane* reused = line.GetPlaneAt(1);
    PolygonTestFeet(machine, { 0.0, 500.0 });
    ASSERT_TRUE(line.GeneratePlanes(
        machine, CBBasePoint(0, 0), CBBasePoint(0, 0), true, true, sideEnd, topEnd, false, 0, 0, false));
    EXPECT_EQ(line.GetNumberOfPlanes(), 4);
    // Regenerating with two feet keeps the same plane object at index 1 and drops the extra
    // planes.
    EXPECT_EQ(line.GetPlaneAt(1), reused);
    machine.SetStatic(true);
    ASSERT_TRUE(line.GeneratePlanes(
        machine, CBBasePoint(0, 0), CBBasePoint(0, 0), true, true, sideEnd, topEnd, false, 0, 0, false));
    // A static machine gets only its two end planes.
    EXPECT_EQ(line.GetNumberOfPlanes(), 2);

    // An unknown length leaves no planes and no message.
    line.SetLineLength(kPolygonTestU);
    EXPECT_FALSE(line.GeneratePlanes(
        machine, CBBasePoint(0, 0), CBBasePoint(0, 0), true, true, sideEnd, topEnd, false, 0, 0, false));
    EXPECT_EQ(line.GetNumberOfPlanes(), 0);
    // The failure records no error, and CalculatePlane passes an unknown X through unchanged.
    EXPECT_EQ(line.GetLastError(false), 0);
    EXPECT_EQ(CBPolygonLine::CalculatePlane(kPolygonTestU, 0.1, 1.0).GetX(), kPolygonTestU);

    // Nor does an unknown distance to the left coupling or between feet.
    machine.SetStatic(false);
    line.SetLineLength(1000.0);
    machine.SetDistanceToLeftReference(kPolygonTestU, "");
    EXPECT_FALSE(line.GeneratePlanes(
        machine, CBBasePoint(0, 0), CBBasePoint(0, 0), false, true, sideEnd, topEnd, false, 0, 0, false));
    EXPECT_EQ(line.GetNumberOfPlanes(), 0);
    machine.SetDistanceToLeftReference(250, "");
    // Undefining the second foot's reference distance also fails the line without recording an
    // error.
    machine.GetFixationAt(1)->GetReferenceDistance().SetUndefined();
    EXPECT_FALSE(line.GeneratePlanes(
        machine, CBBasePoint(0, 0), CBBasePoint(0, 0), false, true, sideEnd, topEnd, false, 0, 0, false));
    EXPECT_EQ(line.GetLastError(false), 0);
}

TEST_F(PolygonTest, UnknownMachineLengthFailsTheGeneration)
{
    BuildTrain(2);
    CBPolygon& polygon = *m_Train.GetPolygon();
    ASSERT_TRUE(polygon.GeneratePolygon(RESULT_MEASURED));
    Machine(2)->SetDistanceToLeftReference(kPolygonTestU, "");
    // Total length becomes unknown as soon as one of its parts is unknown.
    EXPECT_EQ(Machine(2)->GetTotalLength(), kPolygonTestU);
    // An unknown length is not stretched by the distance beyond the last foot.
    EXPECT_EQ(polygon.GetMachineLineLength(*Machine(2), false, true, 2), kPolygonTestU);
    EXPECT_FALSE(polygon.GeneratePolygon(RESULT_MEASURED));
    // The whole generation fails and no lines from the earlier run are kept.
    EXPECT_EQ(polygon.GetNumberOfLines(), 0);
}

TEST_F(PolygonTest, EmptyTrainAndAShrinkingTrain)
{
    CBPolygon& polygon = Generate();
    EXPECT_EQ(polygon.GetNumberOfLines(), 0);
    EXPECT_EQ(polygon.GetStaticMachineIndex(), -1);
    EXPECT_EQ(polygon.GetNumberOfFixedFeet(), 0);
    EXPECT_FALSE(polygon.IsCardanOffsetInUse());
    EXPECT_EQ(m_Train.GetPolygon(), &polygon);

    BuildTrain(3);
    Generate();
    // Three machines give five lines, and index 1 is the coupling between the first two machines.
    EXPECT_EQ(polygon.GetNumberOfLines(), 5);
    EXPECT_EQ(polygon.GetLineAt(1)->GetLineType(), CBPolygonLine::LINE_TYPE_COUPLING);
    ASSERT_TRUE(m_Train.DeleteMachineAt(4));
    Generate();
    // After the last machine is deleted, three lines remain and an index past the end yields
    // nullptr.
    EXPECT_EQ(polygon.GetNumberOfLines(), 3);
    EXPECT_EQ(polygon.GetLineAt(3), nullptr);
    const CBPolygonLine::SMaxMinValues all
        = polygon.GetMaxMinXYValues(CBPolygon::ALL_LINES, CBPolygon::ALL_LINES);
    EXPECT_DOUBLE_EQ(all.dMinX0, 0.0);
    EXPECT_GT(all.dMaxX0, 1000.0);
}

// The three-element train: two machines on two feet and a short flex
// coupling with a measurement fitted from sensor points. The feet
// corrections follow by hand from the measured offset and angle and the
// distances of the machines.
TEST_F(PolygonTest, FeetCorrectionsOfAThreeElementTrain)
{
    BuildTrain(2);
    CBMachine* left = Machine(0);
    CBMachine* right = Machine(2);
    // The right machine's second foot is 300 from its first, so its feet lie 200 and 500 beyond
    // the coupling.
    right->GetFixationAt(1)->SetReferenceDistance(300, "");
    right->SetDistanceToRightReference(80, "");
    CBGyrentaMeasurement* m = Measure(1, { 0.3, -0.2 }, { 0.1, 0.05 });
    ASSERT_NE(m, nullptr);

    for (const bool leftStatic : { false, true }) {
        left->SetStatic(leftStatic);
        const CBPolygon& polygon = Generate();
        ASSERT_EQ(polygon.GetStaticMachineIndex(), leftStatic ? 0 : -1);
        ASSERT_EQ(polygon.GetNumberOfLines(), 3);
        for (const EDirection d : { DIRECTION_X, DIRECTION_Y }) {
            double offset = 0;
            double angle = 0;
            ASSERT_TRUE(m->GetOffset(offset, d));
            ASSERT_TRUE(m->GetAngle(angle, d));
            // A nonzero angle makes the right feet differ in height, so the fit below is not
            // trivial.
            ASSERT_NE(angle, 0.0);
            // The left machine lies on X from 0: 100 before its first foot,
            // its right reference (the coupling) 150 after its last at 500.
            // A static machine is a line of 1000 without feet.
            const double coupling = leftStatic ? 1000.0 : 650.0;
            std::vector<PolygonTestPoint> feet;
            if (!leftStatic)
                feet = { { 100.0, 0.0 }, { 500.0, 0.0 } };
            // The right machine starts at the coupling, raised by the offset
            // and turned by minus the angle; its feet 200 and 500 beyond.
            for (double distance : { 200.0, 500.0 })
                feet.push_back({ coupling + distance, offset - angle * distance });
            double slope = 0.0;
            double intercept = 0.0;
            // A static machine is the reference itself, so slope and intercept stay 0 and the feet
            // keep their raw heights.
            if (!leftStatic) {
                double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
                for (const auto& p : feet) {
                    n += 1;
                    sx += p.x;
                    sy += p.y;
                    sxx += p.x * p.x;
                    sxy += p.x * p.y;
                }
                // Ordinary least squares over all four feet: slope = (n Σxy - Σx Σy) / (n Σxx -
                // (Σx)²) and intercept = (Σy - slope Σx) / n.
                slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
                intercept = (sy - slope * sx) / n;
            }
            const std::vector<PolygonTestPoint> planes = PolygonTestFixationPlanes(polygon, d);
            ASSERT_EQ(planes.size(), feet.size());
            for (size_t i = 0; i < feet.size(); ++i) {
                EXPECT_NEAR(planes[i].x, feet[i].x, 1e-9) << i;
                // Each plane's height is the foot's raw height minus the reference line at that X.
                EXPECT_NEAR(planes[i].y, feet[i].y - (slope * feet[i].x + intercept), 1e-9) << d << " " << i;
            }
            // Each machine line's angle is its slope against the reference.
            EXPECT_NEAR(polygon.GetLineAt(2)->GetAngle(d), -angle - slope, 1e-12);
            // The coupling line reports the measured offset unchanged.
            EXPECT_NEAR(polygon.GetLineAt(1)->GetOffset(d), offset, 1e-12);
        }
    }
}

TEST_F(PolygonTest, ReferenceLineOfStaticMachineAndFixedFeet)
{
    BuildTrain(3);
    Measure(1, { 0.3, -0.2 }, { 0.1, 0.05 });
    Measure(3, { -0.1, 0.25 }, { 0.2, -0.1 });
    // Resets every machine to loose with no fixed feet, then fixes the listed (machine position,
    // fixation index) pairs. Fixation k is plane k + 1, because plane 0 is the start.
    const auto fixFeet = [this](const std::vector<std::pair<long, long>>& feet) {
        for (long position : { 0L, 2L, 4L }) {
            Machine(position)->SetStatic(false);
            Machine(position)->SetFixationsFixed(false);
        }
        for (const auto& foot : feet)
            Machine(foot.first)->GetFixationAt(foot.second)->SetFixed(true);
    };
    const auto zeroAt = [this](const CBPolygon& polygon, long line, long plane) {
        for (const EDirection d : { DIRECTION_X, DIRECTION_Y })
            EXPECT_NEAR(Y(polygon, line, plane, d), 0.0, 1e-9) << line << " " << plane << " " << d;
    };
    // Least squares over the given planes: the residuals and their moments
    // about x0 vanish.
    const auto fitted = [](const std::vector<PolygonTestPoint>& points, bool centred, double x0) {
        double sum = 0.0;
        double moment = 0.0;
        for (const auto& p : points) {
            sum += p.y;
            moment += (p.x - x0) * p.y;
        }
        // The sum is skipped when the line is pinned through one foot, because only the moment
        // condition holds about that foot's X.
        if (centred) {
            EXPECT_NEAR(sum, 0.0, 1e-9);
        }
        // The bound is looser here because each term is multiplied by an X in the hundreds or
        // thousands.
        EXPECT_NEAR(moment, 0.0, 1e-6);
    };

    Machine(2)->SetStatic(true);
    CBPolygon& polygon = Generate();
    EXPECT_EQ(polygon.GetStaticMachineIndex(), 2);
    // The static middle machine has only its two end planes, and both lie on the reference at
    // zero.
    EXPECT_EQ(polygon.GetLineAt(2)->GetNumberOfPlanes(), 2);
    zeroAt(polygon, 2, 0);
    zeroAt(polygon, 2, 1);

    // Two fixed feet on one machine and none elsewhere: it acts as static.
    fixFeet({ { 4, 0 }, { 4, 1 } });
    Generate();
    EXPECT_EQ(polygon.GetStaticMachineIndex(), 4);
    EXPECT_EQ(polygon.GetNumberOfFixedFeet(), 2);
    // Planes 0 to 3 are machine 4's start, both feet and end, all on the reference.
    for (long plane = 0; plane < 4; ++plane)
        zeroAt(polygon, 4, plane);

    // Two fixed feet on two machines end at zero.
    fixFeet({ { 0, 1 }, { 4, 0 } });
    Generate();
    EXPECT_EQ(polygon.GetStaticMachineIndex(), -1);
    // Machine 0's fixation 1 is plane 2 and machine 4's fixation 0 is plane 1; the reference
    // passes through both.
    zeroAt(polygon, 0, 2);
    zeroAt(polygon, 4, 1);

    // More fixed feet: the best line through them.
    fixFeet({ { 0, 0 }, { 2, 1 }, { 4, 1 } });
    Generate();
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        std::vector<PolygonTestPoint> fixedFeet;
        for (long position : { 0L, 2L, 4L })
            for (long plane : { 1L, 2L })
                if (Machine(position)->GetFixationAt(plane - 1)->GetFixed())
                    fixedFeet.push_back({ polygon.GetLineAt(position)->GetPlaneAt(plane)->GetX(d),
                        Y(polygon, position, plane, d) });
        ASSERT_EQ(fixedFeet.size(), 3u);
        fitted(fixedFeet, true, 0.0);
    }

    // One fixed foot: the fit over all feet is forced through it.
    fixFeet({ { 2, 1 } });
    Generate();
    // Machine 2's fixation 1 is plane 2; the line passes through it, and the moment is taken about
    // its X.
    zeroAt(polygon, 2, 2);
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y })
        fitted(PolygonTestFixationPlanes(polygon, d), false, polygon.GetLineAt(2)->GetPlaneAt(2)->GetX(d));

    // None: the least-squares line through every foot.
    fixFeet({});
    Generate();
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y })
        fitted(PolygonTestFixationPlanes(polygon, d), true, 0.0);
}

TEST_F(PolygonTest, VSupportValuesFromTheTableSineAndCosine)
{
    BuildTrain(2);
    Measure(1, { 0.3, -0.2 }, { 0.1, 0.05 });
    Machine(0)->SetStatic(true);
    CBMachine* machine = Machine(2);
    // The left machine is static, so the corrections land on the right machine, here with both
    // V-support angles at 0.
    machine->SetVSupport(true);
    machine->SetVSupportAngleFront(0, "0");
    machine->SetVSupportAngleBack(0, "0");
    CBPolygon& polygon = Generate();
    const CBPolygonPlane* plane = polygon.GetLineAt(2)->GetPlaneAt(1);
    ASSERT_NE(plane->GetY(DIRECTION_X), 0.0);
    // At angle 0, front and back both equal the Y-direction height.
    EXPECT_NEAR(plane->GetVSupportFront(), plane->GetY(DIRECTION_Y), 1e-9);
    EXPECT_NEAR(plane->GetVSupportBack(), plane->GetY(DIRECTION_Y), 1e-9);

    machine->SetVSupportAngleFront(90, "90");
    machine->SetVSupportAngleBack(90, "90");
    Generate();
    const double y0 = plane->GetY(DIRECTION_X);
    const double y1 = plane->GetY(DIRECTION_Y);
    // The angle is given in degrees and held in radians: 90 becomes π/2.
    EXPECT_NEAR(polygon.GetLineAt(2)->GetVSupportAngleFront(), M_PI / 2, 1e-12);
    // The table's cosine of 90 degrees is small, not zero.
    const double cosine = CJXMath::Cos(M_PI / 2);
    EXPECT_GT(cosine, 0.0);
    EXPECT_LT(cosine, 0.001);
    // Front is y0·sin + y1·cos using CJXMath's table values, so the small cosine leaves a trace of
    // y1.
    EXPECT_NEAR(plane->GetVSupportFront(), y0 * CJXMath::Sin(M_PI / 2) + y1 * cosine, 1e-12);
    EXPECT_NEAR(plane->GetVSupportFront(), y0, 0.001 * std::fabs(y1) + 1e-9);
    // Back takes minus the X-direction height, within the same cosine term.
    EXPECT_NEAR(plane->GetVSupportBack(), -y0, 0.001 * std::fabs(y1) + 1e-9);
    // Start and end planes get no V-support values.
    EXPECT_EQ(polygon.GetLineAt(2)->GetPlaneAt(0)->GetVSupportFront(), 0.0);

    CBPolygonPlane loose;
    loose.SetY(0.4, DIRECTION_X);
    loose.SetY(-0.3, DIRECTION_Y);
    // Arguments 0, 1, 0, 1 give the same result as the zero-angle case above: both values equal
    // the Y-direction height, -0.3.
    loose.FillInVSupport(0, 1, 0, 1);
    EXPECT_EQ(loose.GetVSupportFront(), -0.3);
    EXPECT_EQ(loose.GetVSupportBack(), -0.3);
}

TEST_F(PolygonTest, CardanOffsetsBringTheChosenPlanesToZero)
{
    BuildTrain(3);
    for (long position : { 1L, 3L }) {
        Coupling(position)->SetCouplingType(CBBaseCoupling::CT_CARDAN);
        Coupling(position)->SetCouplingLength(600, "");
    }
    Measure(1, { 0.3, -0.2 }, { 0.1, 0.05 });
    Measure(3, { -0.1, 0.25 }, { 0.2, -0.1 });

    // Without a static machine there is no second pass.
    CBPolygon& polygon = Generate();
    // Without a static machine, no cardan offset is used at any index.
    EXPECT_FALSE(polygon.IsCardanOffsetInUse());
    EXPECT_FALSE(polygon.IsCardanOffsetApplied(1));

    Machine(0)->SetStatic(true);
    Generate();
    EXPECT_TRUE(polygon.IsCardanOffsetInUse());
    // With machine 0 static, every line index from 1 to 4 has the offset applied, but the static
    // machine's own line does not.
    for (int index : { 1, 2, 3, 4 })
        EXPECT_TRUE(polygon.IsCardanOffsetApplied(index)) << index;
    EXPECT_FALSE(polygon.IsCardanOffsetApplied(0));
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        EXPECT_NEAR(Y(polygon, 2, 1, d), 0.0, 1e-9) << d;
        EXPECT_NEAR(Y(polygon, 4, 1, d), 0.0, 1e-9) << d;
        // The near foot of each machine after a cardan is brought to zero, while machine 4's far
        // foot keeps a height.
        EXPECT_NE(Y(polygon, 4, 2, d), 0.0);
        EXPECT_NEAR(Y(polygon, 0, 1, d), 0.0, 1e-9);
    }

    // The option of the machine beyond chooses its far foot instead.
    Machine(4)->ZeroTheLastFeetAfterCardan(true);
    Generate();
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        EXPECT_NEAR(Y(polygon, 2, 1, d), 0.0, 1e-9);
        EXPECT_NEAR(Y(polygon, 4, 2, d), 0.0, 1e-9);
    }

    // A machine with one foot beyond a cardan gets no offset.
    PolygonTestFeet(*Machine(4), { 0.0 });
    Generate();
    EXPECT_TRUE(polygon.IsCardanOffsetApplied(1));
    // A single foot on machine 4 leaves the cardan before it without an offset, while the cardan
    // at index 1 still has one.
    EXPECT_FALSE(polygon.IsCardanOffsetApplied(3));
}

TEST_F(PolygonTest, SinglePlaneCouplingsOnOneSideOfTheStationaryMachine)
{
    BuildTrain(3);
    struct Case {
        long staticPosition;
        long singlePlanes[2];
        bool oneSide;
    };
    // Each case names the static machine position (-1 for none) and up to two couplings made
    // single-plane (-1 for unused). The expected value is true only when there is a static machine
    // and every single-plane coupling lies on one side of it.
    const Case cases[] = { { 0, { 1, 3 }, true }, { 4, { 1, 3 }, true }, { 2, { 1, 3 }, false },
        { 2, { 3, -1 }, true }, { 2, { -1, -1 }, false }, { -1, { 1, 3 }, false } };
    for (const Case& c : cases) {
        // Each pass resets the static flag on every machine and the type of both couplings, so no
        // case carries over into the next.
        for (long position : { 0L, 2L, 4L })
            Machine(position)->SetStatic(position == c.staticPosition);
        for (long position : { 1L, 3L })
            Coupling(position)->SetCouplingType(position == c.singlePlanes[0] || position == c.singlePlanes[1]
                    ? CBBaseCoupling::CT_SINGLE_PLAIN
                    : CBBaseCoupling::CT_SHORT_FLEX);
        const CBPolygon& polygon = Generate();
        EXPECT_EQ(polygon.AreSinglePlaneCouplingsOnOneSideOfStationaryMachine(), c.oneSide)
            << c.staticPosition;
    }
}
