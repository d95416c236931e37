/*
 * Checks the feet results graph control and two helpers it draws with: the machine picture table
 * and the train controller's default-name check. A probe subclass reads the drawn graph as an
 * image and sets the first machine shown. The tests follow the control's path from the current
 * coupling or first machine to the machines in each slot. They check the line end heights from
 * CalculateLineCoordinates, the foot positions on those lines and the pixels drawn. The pixels
 * cover the zero line, correction arrows, tolerance bracket and envelope. Controller state, view
 * mode and profile settings are set before each drawing is read.
 */
#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/results/CSHPixmapTable.h"
#include "shaftmodel/train/CBFixation.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The graph with its picture readable.
class FeetControlProbe : public CSHFeetResultsControl {
public:
    // Converting to ARGB32 gives pixelColor a fixed format with alpha, so transparent and drawn
    // pixels can be told apart.
    QImage Graph() const { return m_GraphPixmap.toImage().convertToFormat(QImage::Format_ARGB32); }
    // Writes the control's first machine index directly; in the three-machine view this shifts
    // which machines fill the slots.
    void SetFirstMachine(int index) { m_iFirstMachine = index; }
};

// Looks for any mostly opaque pixel with strong red and green and little blue, the colour of the
// correction arrows. It returns at the first match.
bool FeetControlHasArrowColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 100 && c.red() > 200 && c.green() > 200 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

using FeetResultsControlTest = ReportPicturesTest;

// The expected heights follow 50·(1 − e^(−0.4·|v|)) with the sign of v. For 2.0 that is 50·(1 −
// e^(−0.8)) ≈ 27.53, while 1e6 saturates at 50. A tiny value such as 9e-7 gives exactly 0,
// although the formula would give about 1.8e-5.
TEST_F(FeetResultsControlTest, CompressValueLimitsHeightsToFiftyPixels)
{
    struct SCase {
        double value;
        double pixels;
    } cases[] = {
        { 0.0, 0.0 },
        { 9e-7, 0.0 },
        { 2.0, 50 * (1 - std::exp(-0.8)) },
        { -2.0, -50 * (1 - std::exp(-0.8)) },
        { 0.05, 50 * (1 - std::exp(-0.02)) },
        { 1e6, 50.0 },
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(CSHFeetResultsControl::CompressValue(c.value), c.pixels, 1e-9) << c.value;
    EXPECT_NEAR(CSHFeetResultsControl::CompressValue(2.0), 27.53, 0.01);
}

TEST_F(FeetResultsControlTest, ZeroPointOnTheDrawnLayout)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    FeetControlProbe control;
    struct SCase {
        QList<QPointF> points;
        int placement;
        double t;
    } const cases[] = {
        // Two feet at 100 and 200 of a line from 0 to 300: crossing at 150.
        { { { 0, -1 }, { 100, 0 }, { 200, 0 }, { 300, 1 } }, -1, 0.5 },
        // Crossing at 50, before the first foot.
        { { { 0, -1 }, { 100, 0 }, { 200, 0 }, { 300, 5 } }, -1, (1.0 / 3) * 50 / 100.0 },
        // One foot at 100: the crossing at 150 lies beyond it.
        { { { 0, -1 }, { 100, 0 }, { 300, 1 } }, 0, 0.15 + 0.85 * 50 / 200.0 },
        { { { 0, -1 }, { 100, 0 }, { 300, 1 } }, 1, 0.85 + 0.15 * 50 / 200.0 },
        // Crossing at 75, before the foot at 200.
        { { { 0, -1 }, { 200, 0 }, { 300, 3 } }, 0, 0.15 * 75 / 200.0 },
        // Failures.
        { { { 0, 1 }, { 100, 0 }, { 300, 1 } }, 0, -1.0 },
        { { { 0, -1 }, { 300, 1 } }, 0, -1.0 },
        { { { 0, -1 }, { 0, 0 }, { 0, 1 } }, 0, -1.0 },
    };
    for (const SCase& c : cases) {
        machine->RemoveAllFixations();
        if (c.placement >= 0) {
            machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
            machine->SetFixationPlacement(CBMachine::EFixationPlacement(c.placement));
        }
        EXPECT_NEAR(control.FindZeroPoint(c.points, machine), c.t, 1e-9) << c.points.size() << " " << c.placement;
    }
    // A null machine also gives -1, even for points that work with a real machine.
    EXPECT_DOUBLE_EQ(control.FindZeroPoint(cases[0].points, nullptr), -1.0);
}

TEST_F(FeetResultsControlTest, UnmeasuredTrainLiesOnTheZeroLine)
{
    UseOwnPictures();
    // Passing false builds the train without measurements.
    BuildMeasuredTrain(2, false);
    Controller()->SetCurrentElementIndex(1);
    FeetControlProbe control;
    control.resize(340, 200);
    control.UpdateGraph();
    QVector<double> left(2, 7.0), right(2, 7.0);
    QVector<bool> danger(2, true);
    // For an unmeasured train the line ends are not written, so the 7.0 placed in the vectors
    // beforehand comes back unchanged.
    control.CalculateLineCoordinates(left, right, danger);
    EXPECT_EQ(left, QVector<double>(2, 7.0));
    EXPECT_EQ(right, QVector<double>(2, 7.0));
    // Feet at a third and two thirds of each 160-pixel slot, on the zero line.
    for (int slot : { 0, 1 }) {
        CBMachine* machine = control.GetMachine(slot);
        ASSERT_EQ(machine, MachineAt(2 * slot));
        for (int k : { 0, 1 })
            EXPECT_EQ(control.GetFootPosition(machine->GetFixationAt(k)), QPointF(10 + 160 * slot + 160.0 * (k + 1) / 3, 100))
                << slot << " " << k;
    }
    const QImage graph = control.Graph();
    EXPECT_EQ(graph.size(), QSize(340, 200));
    // The zero line runs from 10 to 330.
    EXPECT_EQ(graph.pixelColor(12, 100), QColor(Qt::black));
    EXPECT_EQ(graph.pixelColor(328, 100), QColor(Qt::black));
    EXPECT_EQ(graph.pixelColor(5, 100).alpha(), 0);
    // Without measurements there are no correction arrows to draw.
    EXPECT_FALSE(FeetControlHasArrowColour(graph));
}

TEST_F(FeetResultsControlTest, MeasuredTrainPlacesFeetOnTheLinesAndDrawsArrows)
{
    UseOwnPictures();
    BuildMeasuredTrain(3);
    Controller()->SetCurrentElementIndex(1);
    FeetControlProbe control;
    control.resize(340, 200);
    // View mode 3 shows three machines, each in a slot 320/3 pixels wide.
    control.SetViewMode(3);
    QVector<double> left(3), right(3);
    QVector<bool> danger(3);
    control.CalculateLineCoordinates(left, right, danger);
    double largest = 0;
    for (int i = 0; i < 3; ++i)
        largest = std::max({ largest, std::fabs(left[i]), std::fabs(right[i]) });
    EXPECT_GT(largest, 1.0);
    // The ends of the middle machine are never recomputed: at most 50 pixels.
    EXPECT_LE(std::fabs(left[1]), 50.0);
    EXPECT_LE(std::fabs(right[1]), 50.0);
    const double width = 320.0 / 3;
    for (int slot : { 1, 2 }) {
        CBMachine* machine = control.GetMachine(slot);
        ASSERT_EQ(machine, MachineAt(2 * slot));
        const double x = 10 + slot * width;
        for (int k : { 0, 1 }) {
            const double xk = x + (k + 1) * width / 3;
            // Each foot lies on the straight line from the slot's left end at 100 − left to its
            // right end at 100 − right; higher values are drawn further up the widget.
            const double yk = (100 - left[slot]) + (right[slot] - left[slot]) * -(xk - x) / width;
            const QPointF position = control.GetFootPosition(machine->GetFixationAt(k));
            EXPECT_NEAR(position.x(), xk, 1e-9) << slot << " " << k;
            EXPECT_NEAR(position.y(), yk, 1e-9) << slot << " " << k;
        }
    }
    // The arrows are drawn by default and disappear once correction arrows are switched off, since
    // Graph reads the pixmap as it is redrawn.
    EXPECT_TRUE(FeetControlHasArrowColour(control.Graph()));
    control.SetShowCorrectionArrows(false);
    EXPECT_FALSE(FeetControlHasArrowColour(control.Graph()));
    // An unknown view mode keeps the old one.
    control.SetViewMode(7);
    EXPECT_EQ(control.GetViewMode(), 3);
}

TEST_F(FeetResultsControlTest, SlotsFollowTheCurrentCouplingOrTheFirstMachine)
{
    BuildMeasuredTrain(4);
    FeetControlProbe control;
    // Element 3 is the coupling between machines 2 and 4, so the two-machine view puts those in
    // slots 0 and 1.
    Controller()->SetCurrentElementIndex(3);
    EXPECT_EQ(control.GetMachine(0), MachineAt(2));
    EXPECT_EQ(control.GetMachine(1), MachineAt(4));
    control.SetViewMode(3);
    control.SetFirstMachine(1);
    // In the three-machine view with first machine 1, the slots hold machines 2, 4 and 6. Slots
    // outside 0..2 give null.
    EXPECT_EQ(control.GetMachine(0), MachineAt(2));
    EXPECT_EQ(control.GetMachine(2), MachineAt(6));
    EXPECT_EQ(control.GetMachine(3), nullptr);
    EXPECT_EQ(control.GetMachine(-1), nullptr);
    // A single flange has one marker; a single foot still two.
    CBMachine* machine = MachineAt(4);
    machine->RemoveAllFixations();
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false);
    // A single flange counts as one foot marker, while a single foot is still drawn as two; the
    // total of 6 covers the three machines in view.
    EXPECT_EQ(control.GetNumberOfFeet(1), 1);
    machine->RemoveAllFixations();
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
    EXPECT_EQ(control.GetNumberOfFeet(1), 2);
    EXPECT_EQ(control.GetTotalNumberOfFeet(), 6);
}

TEST_F(FeetResultsControlTest, BracketStaysInsideTheBand)
{
    UseOwnPictures();
    BuildMeasuredTrain(2);
    CSHFeetResultsControl control;
    control.resize(100, 120);
    QImage image(100, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPointF low(50, 500);
    QPointF high(50, -300);
    // Both points are passed by reference and clamped in place to the band from y 10 to 118 of the
    // 120-pixel widget, and the bracket is drawn only between the clamped ends.
    control.DrawToleranceBracket(painter, low, high, true);
    painter.end();
    EXPECT_EQ(low, QPointF(50, 118));
    EXPECT_EQ(high, QPointF(50, 10));
    int top = -1, bottom = -1;
    for (int y = 0; y < 120; ++y)
        if (qGray(image.pixel(50, y)) < 128) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    EXPECT_NEAR(top, 10, 1);
    EXPECT_NEAR(bottom, 118, 1);
    // The ticks point right.
    EXPECT_LT(qGray(image.pixel(53, 10)), 128);
    EXPECT_GT(qGray(image.pixel(47, 10)), 128);
}

TEST_F(FeetResultsControlTest, MachineShapePicturesByKeyAndType)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    machine->SetMachineType(CBMachine::MACHINE_TYPE_3);
    machine->SetStatic(true);
    // The third argument gives a picture id of 0 for this static machine. Types 14 and 15 are cast
    // from plain integers, and a null machine gives 0.
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, false, false), 0x8005018);
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, false, true), 0);
    machine->SetStatic(false);
    machine->SetMachineType(CBMachine::MACHINE_TYPE_1);
    machine->RemoveAllFixations();
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false);
    machine->SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
    ASSERT_EQ(machine->GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_0);
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, true, false), 0x8005069);
    machine->SetMirrorViewOption(1);
    // The mirror view option changes the picture chosen for the same flange machine.
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, true, false), 0x800506A);
    machine->SetMirrorViewOption(0);
    // One foot uses the rows of machines on feet.
    machine->RemoveAllFixations();
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, false, false), 0x800500B);
    machine->SetMachineType(CBMachine::EMachineType(14));
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, false, false), 0x8005003);
    machine->SetMachineType(CBMachine::EMachineType(15));
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(machine, false, false), 0x8005001);
    EXPECT_EQ(CSHPixmapTable::GetPixmapId(nullptr, false, false), 0);
}

TEST_F(FeetResultsControlTest, TypeDefaultNamesAreTheTypeNameAndOneCharacter)
{
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    machine->SetMachineType(CBMachine::MACHINE_TYPE_1);
    // The type name as the model's message table has it (empty without one).
    const QString type = machine->GetMachineTypeName();
    struct SCase {
        QString name;
        bool typeDefault;
    } const cases[] = {
        { type + " C", true },
        { type + " 7", true },
        { type + " CD", false },
        { type + "C", false },
        { "Main " + type, false },
        { QString(), false },
    };
    for (const SCase& c : cases) {
        machine->SetName(c.name, true);
        EXPECT_EQ(CSHTrainController::IsMachineTypeDefaultName(machine), c.typeDefault) << c.name.toStdString();
    }
    EXPECT_FALSE(CSHTrainController::IsMachineTypeDefaultName(nullptr));
}

TEST_F(FeetResultsControlTest, ToleranceEnvelopeOnlyInTheTwoMachineViewWhenSwitchedOn)
{
    UseOwnPictures();
    BuildMeasuredTrain(3, false);
    CBCoupling* coupling = CouplingAt(1);
    // Zero measured values put the coupling inside its max value tolerance, which the assert below
    // confirms.
    AddManualMeasurement(coupling, 0.0, 0.0);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 0);
    Controller()->SetCurrentElementIndex(1);
    FeetControlProbe control;
    control.resize(340, 200);
    // Counts strongly blue, mostly opaque pixels in the freshly drawn graph, the colour of the
    // tolerance envelope.
    const auto blue = [&control]() {
        const QImage graph = control.Graph();
        int count = 0;
        for (int y = 0; y < graph.height(); ++y)
            for (int x = 0; x < graph.width(); ++x) {
                const QColor c = graph.pixelColor(x, y);
                count += c.alpha() > 100 && c.blue() > 150 && c.red() < 80 && c.green() < 80 ? 1 : 0;
            }
        return count;
    };
    control.UpdateGraph();
    EXPECT_TRUE(control.AreToleranceEnvelopesShown());
    EXPECT_GT(blue(), 20);
    // Within the tighter limit the envelope is blue.
    QColor colour;
    // Within the tighter limit the colour written into the reference is pure blue.
    control.GetToleranceColor(colour);
    EXPECT_EQ(colour, QColor(Qt::blue));

    // The envelope profile setting switches the envelope off. After it is restored, the
    // three-machine view still shows none.
    SetProfileInt("SH_DETAILS_TOLERANCE_ENVELOPES", 0);
    control.UpdateGraph();
    EXPECT_FALSE(control.AreToleranceEnvelopesShown());
    EXPECT_EQ(blue(), 0);
    SetProfileInt("SH_DETAILS_TOLERANCE_ENVELOPES", 1);
    control.SetViewMode(3);
    EXPECT_FALSE(control.AreToleranceEnvelopesShown());
    EXPECT_EQ(blue(), 0);
    control.SetViewMode(2);
    coupling->SetToleranceEnabled(false);
    EXPECT_FALSE(control.AreToleranceEnvelopesShown());
    // A coupling without measurement shows none either.
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    // Element 3 is the next coupling, which has no measurement, so no envelope is shown even with
    // tolerances enabled.
    Controller()->SetCurrentElementIndex(3);
    EXPECT_FALSE(control.AreToleranceEnvelopesShown());
}
