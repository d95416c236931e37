#include "apps/shaft/tests/results/FeetGraphFixture.h"

#include "apps/shaft/results/CSHPixmapTable.h"
#include "frame/widgets/CJXDrawnLayout.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "tests/support/MessageLog.h"

#include <QPainter>

#include <cmath>

namespace {

// The layout of a 309 x 139 graph: 289 pixels of slots, zero line at 69.
const int kGraphWidth = 309;
const int kGraphHeight = 139;
const int kZeroY = 69;

double SlotLeft(int slot, int count)
{
    return 10 + slot * (kGraphWidth - 20.0) / count;
}

double SlotWidth(int count)
{
    return (kGraphWidth - 20.0) / count;
}

bool FeetGraphHasArrows(const QImage& image, const QRect& area = QRect())
{
    const QRect box = area.isNull() ? image.rect() : area.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 30 && c.red() > 200 && c.green() > 200 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

using FeetResultsGraphTest = FeetGraphTest;

TEST_F(FeetResultsGraphTest, UnmeasuredTrainStandsOnTheZeroLineWithFeetAtFixedFractions)
{
    struct SCase {
        int fixation; // -1 two feet, else a flange with this placement
        QList<double> fractions;
    } const cases[] = {
        { -1, { 1.0 / 3, 2.0 / 3 } },
        { 0, { 0.15 } },
        { 1, { 0.85 } },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(2, false);
        if (c.fixation >= 0)
            PutOnFlange(MachineAt(2), c.fixation);
        Controller()->SetCurrentElementIndex(1);
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.UpdateGraph();
        CBMachine* machine = control.GetMachine(1);
        ASSERT_EQ(machine, MachineAt(2));
        ASSERT_EQ(control.GetNumberOfFeet(1), c.fractions.size());
        for (int k = 0; k < c.fractions.size(); ++k) {
            const QPointF foot = control.GetFootPosition(machine->GetFixationAt(k));
            EXPECT_NEAR(foot.x(), SlotLeft(1, 2) + c.fractions[k] * SlotWidth(2), 1e-9) << c.fixation << " " << k;
            EXPECT_EQ(foot.y(), kZeroY) << c.fixation << " " << k;
        }
        const QImage graph = control.Graph();
        EXPECT_TRUE(RowCovered(graph, kZeroY, 11, kGraphWidth - 11)) << c.fixation;
        EXPECT_FALSE(FeetGraphHasArrows(graph)) << c.fixation;
    }
}

TEST_F(FeetResultsGraphTest, OneEndAtTwoMillimetresIsDrawnTwentySevenPixelsFromTheZeroLine)
{
    BuildMeasuredTrain(2);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    control.UpdateGraph();
    // Every value 0 but the end of the second machine.
    for (long position : { 0L, 2L }) {
        CBPolygonLine* line = PolygonLine(position);
        ASSERT_NE(line, nullptr);
        for (long j = 0; j < line->GetNumberOfPlanes(); ++j)
            line->GetPlaneAt(j)->SetY(0.0, DIRECTION_Y);
    }
    CBPolygonLine* line = PolygonLine(2);
    line->GetPlaneAt(line->GetNumberOfPlanes() - 1)->SetY(2.0, DIRECTION_Y);
    QVector<double> left(2, 9.0), right(2, 9.0);
    QVector<bool> danger(2, true);
    control.CalculateLineCoordinates(left, right, danger);
    EXPECT_NEAR(right[1], 50 * (1 - std::exp(-0.8)), 1e-9);
    EXPECT_NEAR(right[1], 27.5, 0.5);
    EXPECT_EQ(left[0], 0.0);
    EXPECT_EQ(right[0], 0.0);
    EXPECT_EQ(left[1], 0.0);
    EXPECT_EQ(danger, QVector<bool>(2, false));
}

TEST_F(FeetResultsGraphTest, StaticFootNearTheCrossingMovesOntoTheZeroLineElseTheZeroLineGoes)
{
    // The middle machine of three stands on one fixed foot; where its real
    // place lies decides whether the drawn foot can reach the zero line.
    struct SCase {
        double leftReference;
        double footDistance;
        double rightReference;
        bool onZeroLine;
    } const cases[] = {
        { 200, 400, 150, true },
        { 20, 60, 600, false },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(3);
        CBMachine* middle = MachineAt(2);
        middle->SetDistanceToLeftReference(c.leftReference, QString::number(c.leftReference));
        middle->GetFixationAt(1)->SetReferenceDistance(c.footDistance, QString::number(c.footDistance));
        middle->SetDistanceToRightReference(c.rightReference, QString::number(c.rightReference));
        middle->GetFixationAt(1)->SetFixed(true);
        Controller()->SetCurrentElementIndex(1);
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        // Without arrows, which the zero line leaves out.
        control.SetShowCorrectionArrows(false);
        control.SetViewMode(3);
        ASSERT_TRUE(control.IsFootStatic(1, 1));
        const QPointF foot = control.GetFootPosition(middle->GetFixationAt(1));
        const double nominal = SlotLeft(1, 3) + 2 * SlotWidth(3) / 3;
        const QImage graph = control.Graph();
        if (c.onZeroLine) {
            // The straight line's crossing, away from the fixed two thirds.
            double start = 0.0, end = 0.0;
            QVector<double> feet(2, 0.0);
            control.GetMachineLineValues(1, start, end, feet);
            ASSERT_LT(start * end, 0.0);
            EXPECT_NEAR(foot.x(), SlotLeft(1, 3) + start / (start - end) * SlotWidth(3), 1e-6);
            EXPECT_GT(std::fabs(foot.x() - nominal), 5.0);
            EXPECT_EQ(foot.y(), kZeroY);
            EXPECT_TRUE(RowCovered(graph, kZeroY, 11, kGraphWidth - 11));
        } else {
            EXPECT_NEAR(foot.x(), nominal, 1e-9);
            EXPECT_GT(std::fabs(foot.y() - kZeroY), 1.0);
            EXPECT_FALSE(RowCovered(graph, kZeroY, 11, kGraphWidth - 11));
        }
    }
}

TEST_F(FeetResultsGraphTest, SelectionStepsThroughEveryFootAndWrapsAround)
{
    BuildMeasuredTrain(3, false);
    PutOnFlange(MachineAt(2), 0);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    control.SetViewMode(3);
    EXPECT_EQ(control.GetTotalNumberOfFeet(), 5);
    const QList<QPair<int, int>> order = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 2, 0 }, { 2, 1 } };
    control.SelectFirstFoot();
    EXPECT_TRUE(control.IsFirstFootSelected());
    for (int i = 1; i <= order.size(); ++i) {
        control.SelectNextFoot();
        const QPair<int, int> wanted = order[i % order.size()];
        EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), wanted) << i;
    }
    for (int i = order.size() - 1; i >= 0; --i) {
        control.SelectPreviousFoot();
        EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), order[i]) << i;
    }
    control.SelectLastFoot();
    EXPECT_TRUE(control.IsLastFootSelected());
    EXPECT_FALSE(control.IsFirstFootSelected());

    // The machine and fixation under the frame, only while it is shown.
    control.SelectFoot(2, 1);
    EXPECT_EQ(control.GetSelectedMachine(), nullptr);
    EXPECT_EQ(control.GetSelectedMachineInView(), nullptr);
    control.SetSelectionVisible(true);
    EXPECT_EQ(control.GetSelectedMachine(), MachineAt(4));
    EXPECT_EQ(control.GetSelectedMachineInView(), MachineAt(4));
    EXPECT_EQ(control.GetSelectedFixation(), MachineAt(4)->GetFixationAt(1));
    EXPECT_EQ(control.GetSelectedFoot(), MachineAt(4)->GetFixationAt(1));

    // An unknown view mode keeps the mode and redraws all the same.
    control.ForgetGraph();
    control.SetViewMode(7);
    EXPECT_EQ(control.GetViewMode(), 3);
    EXPECT_TRUE(control.HasGraph());
}

TEST_F(FeetResultsGraphTest, FeetMarkersByFixationAndDirection)
{
    // Sample points beside a marker's axis: inside the flange's rectangle,
    // outside the foot's triangle (its apex is on the marker).
    struct SCase {
        EDirection direction;
        bool flange;
        QPoint inside;
        bool white;
    } const cases[] = {
        { DIRECTION_Y, true, { -3, 3 }, true },
        { DIRECTION_Y, false, { -3, 3 }, false },
        { DIRECTION_Y, false, { 0, 12 }, true },
        { DIRECTION_X, true, { -3, -5 }, true },
        { DIRECTION_X, false, { 0, -5 }, true },
        { DIRECTION_X, false, { -3, -2 }, false },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(2, false);
        if (c.flange)
            PutOnFlange(MachineAt(2), 0);
        Controller()->SetCurrentElementIndex(1);
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.SetDirection(c.direction);
        control.UpdateGraph();
        const QPointF foot = control.GetFootPosition(MachineAt(2)->GetFixationAt(0));
        const QColor pixel = control.Graph().pixelColor(foot.toPoint() + c.inside);
        EXPECT_EQ(pixel == QColor(Qt::white), c.white)
            << c.direction << " " << c.flange << " " << c.inside.x() << "," << c.inside.y();
    }
}

TEST_F(FeetResultsGraphTest, SelectionIsMirroredWhenTheViewRotates)
{
    BuildMeasuredTrain(2, false);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    control.SetSelectionVisible(true);
    control.SelectFoot(0, 0);
    control.UpdateSelectionForRotation();
    EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), qMakePair(0, 0));

    Controller()->SetViewRotated(true);
    control.UpdateSelectionForRotation();
    EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), qMakePair(1, 1));
    // The rotated view shows the document's first machine at the right.
    EXPECT_EQ(control.GetMachineInView(1), MachineAt(0));
    EXPECT_EQ(control.GetMachineInView(0), MachineAt(2));
    EXPECT_EQ(control.GetSelectedMachineInView(), MachineAt(0));
    EXPECT_EQ(control.GetSelectedFoot(), MachineAt(0)->GetFixationAt(0));
    // Nothing changes until the rotation does.
    control.UpdateSelectionForRotation();
    EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), qMakePair(1, 1));
    Controller()->SetViewRotated(false);
    control.UpdateSelectionForRotation();
    EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), qMakePair(0, 0));
    EXPECT_EQ(control.GetSelectedFoot(), MachineAt(0)->GetFixationAt(0));

    // A machine on one fixation keeps its one foot selected after mirroring.
    MachineAt(2)->RemoveAllFixations();
    ASSERT_NE(MachineAt(2)->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false), nullptr);
    control.SelectFoot(1, 0);
    Controller()->SetViewRotated(true);
    control.UpdateSelectionForRotation();
    EXPECT_EQ(control.GetSelectedMachineInView(), MachineAt(2));
    EXPECT_EQ(qMakePair(control.SelectedSlot(), control.SelectedFootIndex()), qMakePair(0, 0));
}

TEST_F(FeetResultsGraphTest, CorrectionArrowsFromTheMarkerWithAYellowGradient)
{
    // Arrows drawn alone on a transparent picture of the graph's size; the
    // shortest ones, 11 pixels and the head, start clear of the marker's
    // focus frame.
    struct SCase {
        EDirection direction;
        QPointF marker;
        double correction;
        int top;
        int bottom;
        QList<int> startRows; // the first rows of the shaft from the start on
        QPoint head;
    } const cases[] = {
        // On the zero line the correction's sign gives the way: up from 7
        // above the marker, down from 22 below it.
        { DIRECTION_Y, { 100, kZeroY }, -0.5, kZeroY - 31, kZeroY - 7, { 57, 58, 59, 60, 61 }, { 100, kZeroY - 26 } },
        { DIRECTION_Y, { 100, kZeroY }, 0.5, kZeroY + 22, kZeroY + 46, { 92, 93, 94, 95 }, { 100, kZeroY + 41 } },
        // Horizontal: from 14 above or 15 below the marker.
        { DIRECTION_X, { 100, kZeroY }, -0.5, kZeroY - 38, kZeroY - 14, { 50, 51, 52, 53, 54 }, { 100, kZeroY - 33 } },
        { DIRECTION_X, { 100, kZeroY }, 0.5, kZeroY + 15, kZeroY + 39, { 85, 86, 87, 88 }, { 100, kZeroY + 34 } },
        // 10 above the zero line pointing down: shortened past the zero line,
        // the shortest arrow.
        { DIRECTION_Y, { 100, kZeroY - 10 }, 0.5, kZeroY + 12, kZeroY + 36, { 82, 83, 84, 85 }, { 100, kZeroY + 31 } },
    };
    for (const SCase& c : cases) {
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.SetDirection(c.direction);
        QImage image(kGraphWidth, kGraphHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            control.DrawCorrectionArrow(painter, c.marker, c.correction);
        }
        const QRect bounds = Bounds(image, [](const QColor& p) { return p.alpha() > 60; });
        EXPECT_NEAR(bounds.top(), c.top, 1) << c.direction << " " << c.marker.y() << " " << c.correction;
        EXPECT_NEAR(bounds.bottom(), c.bottom, 1) << c.direction << " " << c.marker.y() << " " << c.correction;
        EXPECT_NEAR(bounds.left(), 87, 1);
        EXPECT_NEAR(bounds.right(), 113, 1);
        // Translucent yellow at the start, opaque yellow in the head.
        int yellow = 0;
        for (int y : c.startRows)
            for (int x = 90; x <= 110; ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.alpha() > 0 && p.red() > 240 && p.green() > 240 && p.blue() < 30) {
                    ++yellow;
                    EXPECT_GE(p.alpha(), 0x40 - 4) << x << "," << y;
                    EXPECT_LT(p.alpha(), 150) << x << "," << y;
                }
            }
        EXPECT_GT(yellow, 4) << c.direction << " " << c.marker.y() << " " << c.correction;
        EXPECT_EQ(image.pixelColor(c.head), QColor(255, 255, 0)) << c.direction << " " << c.correction;
    }
}

// Wherever the marker stands, its arrow lies wholly beyond the focus frame
// around it (and so beyond the marker): below it for a positive correction,
// above it for a negative one.
TEST_F(FeetResultsGraphTest, CorrectionArrowsStandClearOfTheMarkerAndItsFocusFrame)
{
    for (EDirection direction : { DIRECTION_Y, DIRECTION_X })
        for (int height : { 40, 20, 10, 3, 0, -3, -10, -20, -40 })
            for (double correction : { 0.5, -0.5 }) {
                FeetGraphProbe control;
                control.resize(kGraphWidth, 2 * kGraphHeight);
                control.SetDirection(direction);
                const QPoint marker(100, control.height() / 2 - height);
                // The frame DrawFoot paints around a selected marker.
                const QRect frame = direction == DIRECTION_Y
                    ? QRect(QPoint(marker.x() - 10, marker.y() - 5), QPoint(marker.x() + 9, marker.y() + 19))
                    : QRect(QPoint(marker.x() - 10, marker.y() - 12), QPoint(marker.x() + 9, marker.y() + 12));
                QImage image(control.size(), QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                {
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    control.DrawCorrectionArrow(painter, marker, correction);
                }
                const QRect arrow = Bounds(image, [](const QColor& p) { return p.alpha() > 0; });
                ASSERT_FALSE(arrow.isNull());
                if (correction > 0)
                    EXPECT_GT(arrow.top(), frame.bottom()) << direction << " " << height << " " << correction;
                else
                    EXPECT_LT(arrow.bottom(), frame.top()) << direction << " " << height << " " << correction;
            }
}

// The tolerance lines of an out-of-tolerance coupling and the zero line
// cross the moveable machine's feet, their arrows and its letter: they pass
// under the markers and leave out the arrows and the letter.
TEST_F(FeetResultsGraphTest, LinesKeepOffTheFeetTheirArrowsAndTheLetter)
{
    // A line's pixel: coloured (the envelope) or dark (the zero line).
    const auto onLine = [](const QColor& p) {
        const int spread = std::max({ p.red(), p.green(), p.blue() }) - std::min({ p.red(), p.green(), p.blue() });
        return p.alpha() > 100 && (spread > 120 || p.lightness() < 150);
    };
    // Manual results of the coupling (angle or gap, offset): the moveable
    // machine at an angle below the zero line, or parallel below or above.
    const QPointF cases[] = { { 0.3, 0.15 }, { 0.0, -0.5 }, { 0.0, 0.3 } };
    // Line pixels that the graph would show over arrows, markers and the letter.
    int arrowsCrossed = 0;
    int markersCrossed = 0;
    int letterCrossed = 0;
    for (const QPointF& values : cases)
        for (EDirection direction : { DIRECTION_Y, DIRECTION_X }) {
            const std::string what
                = std::to_string(values.x()) + " " + std::to_string(values.y()) + " " + std::to_string(direction);
            BuildMeasuredTrain(2, false);
            CBCoupling* coupling = CouplingAt(1);
            auto* manual = qobject_cast<CBManualMeasurement*>(
                coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
            ASSERT_NE(manual, nullptr);
            ASSERT_TRUE(manual->SetValues(values.x(), values.y(), direction, *coupling));
            manual->SetUsedToAverage(true);
            coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
            ASSERT_EQ(coupling->IsInTolerances(direction, RESULT_MEASURED_TO_TARGET), 2) << what;
            Controller()->SetCurrentElementIndex(1);
            // The graph of the feet results screen, the focus on the moveable
            // machine's first foot.
            FeetGraphProbe control;
            control.resize(351, 111);
            control.SetDirection(direction);
            control.SetOverviewMode(true);
            control.SetSelectionVisible(true);
            control.SelectFoot(1, 0);
            CJXDrawnLayout::SetNoting(true);
            control.UpdateGraph();
            CJXDrawnLayout::SetNoting(false);
            ASSERT_TRUE(control.AreToleranceEnvelopesShown());
            const QImage graph = control.Graph();
            const int y0 = control.height() / 2;

            // The lines alone, where the graph draws them.
            QImage lines(control.size(), QImage::Format_ARGB32);
            lines.fill(Qt::transparent);
            {
                QPainter painter(&lines);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::black);
                painter.drawLine(10, y0, control.width() - 10, y0);
                QVector<double> left(2, 0.0), right(2, 0.0);
                QVector<bool> danger(2, false);
                control.CalculateLineCoordinates(left, right, danger);
                const double slot = (control.width() - 20) / 2.0;
                for (int i = 0; i < 2; ++i)
                    control.DrawToleranceEnvelope(painter, QPointF(10 + i * slot, y0 - left[i]),
                        QPointF(10 + (i + 1) * slot, y0 - right[i]), i);
            }

            double start = 0.0, end = 0.0;
            QVector<double> corrections(2, 0.0);
            control.GetMachineLineValues(1, start, end, corrections);
            for (int k : { 0, 1 }) {
                const QPointF foot = control.GetFootPosition(MachineAt(2)->GetFixationAt(k));
                // Inside its arrow the graph shows the arrow as drawn alone.
                QImage arrow(control.size(), QImage::Format_ARGB32);
                arrow.fill(Qt::transparent);
                {
                    QPainter painter(&arrow);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    control.DrawCorrectionArrow(painter, foot, corrections.at(k));
                }
                int inside = 0;
                for (int y = 1; y < arrow.height() - 1; ++y)
                    for (int x = 1; x < arrow.width() - 1; ++x) {
                        // Well inside: the arrow covers the pixel and its neighbours.
                        if (arrow.pixelColor(x, y).alpha() == 0 || arrow.pixelColor(x - 1, y).alpha() == 0
                            || arrow.pixelColor(x + 1, y).alpha() == 0 || arrow.pixelColor(x, y - 1).alpha() == 0
                            || arrow.pixelColor(x, y + 1).alpha() == 0)
                            continue;
                        ++inside;
                        arrowsCrossed += onLine(lines.pixelColor(x, y)) ? 1 : 0;
                        const QColor shown = graph.pixelColor(x, y);
                        const QColor alone = arrow.pixelColor(x, y);
                        EXPECT_TRUE(qAbs(shown.red() - alone.red()) <= 8 && qAbs(shown.green() - alone.green()) <= 8
                            && qAbs(shown.blue() - alone.blue()) <= 8 && qAbs(shown.alpha() - alone.alpha()) <= 8)
                            << what << " arrow " << k << " at " << x << "," << y;
                    }
                EXPECT_GT(inside, 100) << what << " " << k;
                // The marker is white inside (a triangle, or two of them
                // horizontally).
                int white = 0;
                for (int y = int(foot.y()) - 8; y <= int(foot.y()) + 16; ++y)
                    for (int x = int(foot.x()) - 5; x <= int(foot.x()) + 5; ++x) {
                        const double dx = std::fabs(x + 0.5 - foot.x());
                        const double dy = y + 0.5 - foot.y();
                        const bool within = direction == DIRECTION_Y
                            ? dy >= 2 && dy <= 13.5 && dx <= dy / 3 - 1.5
                            : std::fabs(dy) >= 2 && std::fabs(dy) <= 6 && dx <= std::fabs(dy) * 2 / 3 - 1.5;
                        if (!within)
                            continue;
                        ++white;
                        markersCrossed += onLine(lines.pixelColor(x, y)) ? 1 : 0;
                        EXPECT_EQ(graph.pixelColor(x, y), QColor(Qt::white)) << what << " marker " << k << " at " << x << "," << y;
                    }
                EXPECT_GT(white, 10) << what << " " << k;
            }

            // The letter: no line through it or the ring around its outline.
            QRect letter;
            for (const CJXDrawnLayout::Text& text : control.DrawnTexts())
                if (text.text == "B")
                    letter = text.rect;
            ASSERT_FALSE(letter.isNull()) << what;
            // The layout check sees the zero line in pieces beside it.
            for (const CJXDrawnLayout::Line& drawn : control.DrawnLines()) {
                bool through = false;
                for (int step = 0; step <= 512; ++step)
                    through = through || QRectF(letter).contains(drawn.line.pointAt(step / 512.0));
                EXPECT_FALSE(through) << what << " " << drawn.line.x1() << "-" << drawn.line.x2();
            }
            const QRect ring = letter.adjusted(-3, -3, 3, 3);
            const QRect outlined = letter.adjusted(-1, -1, 1, 1);
            for (int y = ring.top(); y <= ring.bottom(); ++y)
                for (int x = ring.left(); x <= ring.right(); ++x) {
                    letterCrossed += onLine(lines.pixelColor(x, y)) ? 1 : 0;
                    const QColor p = graph.pixelColor(x, y);
                    // The letter is black and white.
                    const int spread = std::max({ p.red(), p.green(), p.blue() }) - std::min({ p.red(), p.green(), p.blue() });
                    EXPECT_FALSE(outlined.contains(x, y) ? p.alpha() > 100 && spread > 120 : onLine(p))
                        << what << " letter at " << x << "," << y;
                }
        }
    // The lines would cross each of them.
    EXPECT_GT(arrowsCrossed, 20);
    EXPECT_GT(markersCrossed, 10);
    EXPECT_GT(letterCrossed, 20);
}

TEST_F(FeetResultsGraphTest, CorrectionsBelowTheLimitDrawNoArrow)
{
    struct SCase {
        double value;
        bool arrows;
    } const cases[] = { { 0.0, false }, { 1e-9, false }, { 0.1, true } };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(2, false);
        AddManualMeasurement(CouplingAt(1), c.value, c.value);
        Controller()->SetCurrentElementIndex(1);
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.UpdateGraph();
        EXPECT_EQ(FeetGraphHasArrows(control.Graph()), c.arrows) << c.value;
        control.SetShowCorrectionArrows(false);
        EXPECT_FALSE(FeetGraphHasArrows(control.Graph())) << c.value;
    }
}

TEST_F(FeetResultsGraphTest, MarkedMachineIsRedAndAloneHasArrows)
{
    BuildMeasuredTrain(3);
    const long id = CSHPixmapTable::GetPixmapId(MachineAt(4), false, false);
    ASSERT_EQ(id, CSHPixmapTable::GetPixmapId(MachineAt(2), false, false));
    // Left half opaque, right half transparent.
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 15; ++x)
            picture.setPixelColor(x, y, QColor(100, 150, 200));
    WritePicture(id, picture);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    control.SetViewMode(3);
    const QRect middle(int(SlotLeft(1, 3)), 0, int(SlotWidth(3)), kGraphHeight);
    const QRect last(int(SlotLeft(2, 3)) + 1, 0, int(SlotWidth(3)), kGraphHeight);
    const QColor red(196, 112, 112);
    EXPECT_TRUE(FeetGraphHasArrows(control.Graph(), middle));
    EXPECT_TRUE(FeetGraphHasArrows(control.Graph(), last));
    EXPECT_FALSE(control.HasMarkedMachines());
    EXPECT_EQ(CountPixels(control.Graph(), [&red](const QColor& c) { return IsNear(c, red); }), 0);

    control.AddMarkedMachine(MachineAt(4));
    EXPECT_TRUE(control.HasMarkedMachines());
    EXPECT_TRUE(control.IsMachineMarked(2));
    EXPECT_FALSE(control.IsMachineMarked(1));
    const QImage marked = control.GetMachinePicture(2).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(marked.pixelColor(3, 10), QColor(196, 112, 112));
    EXPECT_EQ(marked.pixelColor(25, 10).alpha(), 0);
    const QImage plain = control.GetMachinePicture(1).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(plain.pixelColor(3, 10), QColor(100, 150, 200));
    const QImage graph = control.Graph();
    EXPECT_FALSE(FeetGraphHasArrows(graph, middle));
    EXPECT_TRUE(FeetGraphHasArrows(graph, last));
    EXPECT_GT(CountPixels(graph, [&red](const QColor& c) { return IsNear(c, red); }, last), 50);
    EXPECT_EQ(CountPixels(graph, [&red](const QColor& c) { return IsNear(c, red); }, middle), 0);

    // Marking it again changes nothing; a second machine is tinted as well.
    control.ForgetGraph();
    control.AddMarkedMachine(MachineAt(4));
    EXPECT_FALSE(control.HasGraph());
    control.AddMarkedMachine(MachineAt(2));
    EXPECT_GT(CountPixels(control.Graph(), [&red](const QColor& c) { return IsNear(c, red); }, middle), 50);
    EXPECT_TRUE(FeetGraphHasArrows(control.Graph(), middle));

    control.ClearMarkedMachines();
    EXPECT_FALSE(control.HasMarkedMachines());
    EXPECT_EQ(CountPixels(control.Graph(), [&red](const QColor& c) { return IsNear(c, red); }), 0);
    EXPECT_TRUE(FeetGraphHasArrows(control.Graph(), middle));
    EXPECT_TRUE(FeetGraphHasArrows(control.Graph(), last));
    // Clearing nothing does not redraw.
    control.ForgetGraph();
    control.ClearMarkedMachines();
    EXPECT_FALSE(control.HasGraph());
}

TEST_F(FeetResultsGraphTest, MachineShapesFollowTheProfileKey)
{
    BuildMeasuredTrain(2, false);
    const QColor colour(100, 150, 200);
    for (CBMachine* machine : { MachineAt(0), MachineAt(2) })
        WritePicture(CSHPixmapTable::GetPixmapId(machine, false, false), QSize(30, 20), colour);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    struct SCase {
        int key; // -1: no key
        bool pictures;
    } const cases[] = { { -1, true }, { 0, false }, { 1, true }, { 5, true } };
    for (const SCase& c : cases) {
        if (c.key >= 0)
            SetProfileInt("SH_DETAILS_MACHINE_SHAPES", c.key);
        control.UpdateGraph();
        const QImage graph = control.Graph();
        // The pictures stand centred on each slot's line.
        for (int slot : { 0, 1 }) {
            const QPoint centre(int(SlotLeft(slot, 2) + SlotWidth(2) / 2), kZeroY - 6);
            EXPECT_EQ(IsNear(graph.pixelColor(centre), colour), c.pictures) << c.key << " " << slot;
        }
        EXPECT_TRUE(RowCovered(graph, kZeroY, 11, kGraphWidth - 11)) << c.key;
    }
}

TEST_F(FeetResultsGraphTest, LineInsetsWidenForTheFormatFourEnvelope)
{
    // A 320 x 160 graph: slots of 150 pixels, the inner ends at x 160.
    BuildMeasuredTrain(2, false);
    // A spacer coupling starts with format 4, offsets at both ends.
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling->SetCouplingLength(200, "200");
    ASSERT_EQ(coupling->GetCouplingFormat(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    AddManualMeasurement(coupling, 0.0, 0.0);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(320, 160);
    struct SCase {
        int key;
        bool envelope;
        int inset;
    } const cases[] = { { 1, true, 4 }, { 0, false, 2 } };
    for (const SCase& c : cases) {
        SetProfileInt("SH_DETAILS_TOLERANCE_ENVELOPES", c.key);
        control.UpdateGraph();
        EXPECT_EQ(control.AreToleranceEnvelopesShown(), c.envelope);
        const QImage graph = control.Graph();
        // The ticks of both inner ends, 10 pixels up and down.
        for (int x : { 160 - c.inset, 160 + c.inset })
            EXPECT_TRUE(IsBlack(graph.pixelColor(x - 1, 74)) || IsBlack(graph.pixelColor(x, 74))) << c.key << " " << x;
        const int other = c.inset == 4 ? 2 : 4;
        for (int x : { 160 - other, 160 + other })
            EXPECT_FALSE(IsBlack(graph.pixelColor(x - 1, 74)) && IsBlack(graph.pixelColor(x, 74))) << c.key << " " << x;
        // The tolerance colour of the envelope, blue within the tighter limit.
        EXPECT_EQ(CountPixels(graph, [](const QColor& p) { return p.alpha() > 100 && p.blue() > 150 && p.red() < 80; }) > 10,
            c.envelope)
            << c.key;
    }
    // Other views never show it.
    SetProfileInt("SH_DETAILS_TOLERANCE_ENVELOPES", 1);
    control.SetViewMode(3);
    EXPECT_FALSE(control.AreToleranceEnvelopesShown());
}

TEST_F(FeetResultsGraphTest, OverviewLabelsShowNamesOrLetters)
{
    // Machine type 0 is named after text 53.
    QMap<int, QString> texts = FeetTexts();
    texts.insert(53, "Centrifugal compressor unit");
    k4test::UseEnglishTexts(texts);
    BuildMeasuredTrain(2, false);
    CBMachine* machine = MachineAt(2);
    machine->SetMachineType(CBMachine::EMachineType(0));
    ASSERT_EQ(machine->GetMachineTypeName(), "Centrifugal compressor unit");
    Controller()->SetCurrentElementIndex(1);
    // Slot 1 of a 340 x 200 graph: label centre (250, 100); the band right
    // of the slot's left tick, above its line.
    const int centreX = 250;
    const QRect band(176, 78, 160, 16);
    struct SCase {
        QString name;
        int first; // the text's first column lies in [first, first + 10]
        int last;  // its last column at most
    } const cases[] = {
        // Wider than 93 pixels: from the left edge of the box on, not centred
        // (which would start it left of the box).
        { "Centrifugal compressor unit Z", centreX - 50, centreX + 49 },
        // A name of the machine's own letter is a default name: the letter in
        // its 20-pixel box; so is any name that is not a type default.
        { "Centrifugal compressor unit B", centreX - 10, centreX + 9 },
        { "Machine B", centreX - 10, centreX + 9 },
        { "Main pump", centreX - 10, centreX + 9 },
    };
    for (const SCase& c : cases) {
        machine->SetName(c.name, true);
        FeetGraphProbe control;
        control.resize(340, 200);
        control.SetOverviewMode(true);
        control.UpdateGraph();
        const QRect text = Bounds(control.Graph().copy(band), [](const QColor& p) { return IsBlack(p); })
                               .translated(band.topLeft());
        ASSERT_FALSE(text.isNull()) << c.name.toStdString();
        EXPECT_GE(text.left(), c.first) << c.name.toStdString();
        EXPECT_LE(text.left(), c.first + 10) << c.name.toStdString();
        EXPECT_LE(text.right(), c.last) << c.name.toStdString();
    }
    // A short type name with another letter is shown centred.
    texts.insert(53, "Fan");
    k4test::UseEnglishTexts(texts);
    machine->SetName("Fan Z", true);
    FeetGraphProbe control;
    control.resize(340, 200);
    control.SetOverviewMode(true);
    control.UpdateGraph();
    const QRect text = Bounds(control.Graph().copy(band), [](const QColor& p) { return IsBlack(p); })
                           .translated(band.topLeft());
    EXPECT_NEAR(text.center().x(), centreX, 3);
    EXPECT_GT(text.width(), 20);
}

// A machine whose growth shows puts the growth mark in the middle of its
// picture: its letter or name stands clear of the mark.
TEST_F(FeetResultsGraphTest, OverviewLabelsStandClearOfTheThermalGrowthMark)
{
    QMap<int, QString> texts = FeetTexts();
    texts.insert(53, "Fan");
    k4test::UseEnglishTexts(texts);
    const QColor growth(0, 200, 0);
    BuildMeasuredTrain(2, false);
    CBMachine* machine = MachineAt(2);
    machine->SetMachineType(CBMachine::EMachineType(0));
    WritePicture(CSHPixmapTable::GetPixmapId(machine, false, false), QSize(40, 30), QColor(128, 128, 128));
    WritePicture(0x80050C5, QSize(24, 24), growth);
    machine->SetThermalGrowth(true);
    for (long k : { 0L, 1L })
        machine->GetFixationAt(k)->SetYThermalGrowth(0.2, "0.2");
    ASSERT_TRUE(CSHTrainController::HasThermalGrowth(machine, DIRECTION_Y));
    Controller()->SetCurrentElementIndex(1);
    const auto white = [](const QColor& c) {
        return c.alpha() > 200 && c.red() > 240 && c.green() > 240 && c.blue() > 240;
    };
    // A letter, and a name of the type's own.
    for (const char* name : { "Machine B", "Fan Z" }) {
        machine->SetName(name, true);
        FeetGraphProbe control;
        control.resize(340, 200);
        control.SetOverviewMode(true);
        control.UpdateGraph();
        const QImage graph = control.Graph();
        const QRect mark = Bounds(graph, [&growth](const QColor& c) { return IsNear(c, growth, 40); });
        ASSERT_FALSE(mark.isNull()) << name;
        // The label's white outline: beside the mark, none on it.
        EXPECT_GT(CountPixels(graph, white, QRect(mark.center().x() - 60, 0, 120, graph.height())), 10) << name;
        EXPECT_EQ(CountPixels(graph, white, mark), 0) << name;
    }
}

TEST_F(FeetResultsGraphTest, MissingTrainCouplingMachinesOrPlanesDrawWithoutFault)
{
    k4test::MessageLog log(true);
    {
        // No train controller at all.
        CJXSingleton<CSHTrainController>::DestroyInstance();
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.UpdateGraph();
        EXPECT_TRUE(control.HasGraph());
        EXPECT_EQ(control.GetMachine(0), nullptr);
        EXPECT_EQ(control.GetNumberOfElements(), 0);
        EXPECT_EQ(control.GetSelectedFoot(), nullptr);
        EXPECT_EQ(control.GetSelectedFixation(), nullptr);
        EXPECT_EQ(control.GetFootPosition(nullptr), QPointF(0, 0));
        EXPECT_FALSE(control.IsFootStatic(0, 0));
        EXPECT_TRUE(log.Contains("CSHFeetResultsControl::CalculateLineCoordinates: null train"));
        EXPECT_TRUE(log.Contains("CSHFeetResultsControl::GetSelectedFoot: null selected machine!"));
        EXPECT_TRUE(log.Contains("SHFeetResultsControl::IsFootStatic: machine index invalid"));
        control.UpdateSelectionForRotation();
        control.SelectNextFoot();
        control.SelectPreviousFoot();
    }
    {
        // A train of one machine has no coupling.
        BuildTrain(1);
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.SetSelectionVisible(true);
        control.UpdateGraph();
        EXPECT_EQ(control.GetMachine(0), nullptr);
        EXPECT_EQ(control.GetFootPosition(MachineAt(0)->GetFixationAt(0)), QPointF(0, 0));
        EXPECT_EQ(control.GetSelectedMachine(), nullptr);
        EXPECT_EQ(control.GetSelectedFoot(), nullptr);
        EXPECT_FALSE(control.AreToleranceEnvelopesShown());
    }
    {
        // Six slots for three machines: the empty slots get a bare line.
        BuildMeasuredTrain(3);
        Controller()->SetCurrentElementIndex(1);
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.SetViewMode(6);
        control.SetSelectionVisible(true);
        control.SelectLastFoot();
        EXPECT_EQ(control.GetSelectedMachine(), nullptr);
        EXPECT_EQ(control.GetMachine(3), nullptr);
        for (long position : { 0L, 2L, 4L })
            EXPECT_NE(control.GetFootPosition(MachineAt(position)->GetFixationAt(0)), QPointF(0, 0)) << position;
        EXPECT_EQ(control.GetTotalNumberOfFeet(), 12);
        EXPECT_TRUE(control.GetMachinePicture(5).isNull());

        // A machine line without planes keeps its heights at 0.
        control.SetViewMode(3);
        PolygonLine(2)->ClearAllPlanes();
        QVector<double> left(3, 0.0), right(3, 0.0);
        QVector<bool> danger(3, false);
        control.CalculateLineCoordinates(left, right, danger);
        EXPECT_EQ(left[1], 0.0);
        EXPECT_EQ(right[1], 0.0);
        EXPECT_NE(right[2], 0.0);
        double start = 5.0, end = 5.0;
        QVector<double> feet(2, 7.0);
        control.GetMachineLineValues(1, start, end, feet);
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(end, 0.0);
        EXPECT_EQ(feet, QVector<double>(2, 7.0));
        QVector<double> small(1, 0.0);
        control.CalculateLineCoordinates(small, right, danger);
        EXPECT_TRUE(log.Contains("CSHFeetResultsControl::CalculateLineCoordinates: output buffers too small"));
        EXPECT_FALSE(control.DetectDanger(nullptr, 0.5, MachineAt(2)));
        EXPECT_TRUE(log.Contains("CSHFeetResultsControl::DetectDanger: invalid pointers passed"));
    }
}

TEST_F(FeetResultsGraphTest, RotatedViewVisitsTheLastMachineFirstAtTheLeft)
{
    // The moveable machine stands high; the static one on the zero line.
    BuildMeasuredTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    auto* manual = qobject_cast<CBManualMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
    ASSERT_NE(manual, nullptr);
    for (EDirection direction : { DIRECTION_Y, DIRECTION_X })
        ASSERT_TRUE(manual->SetValues(0.0, 2.0, direction, *coupling));
    manual->SetUsedToAverage(true);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    control.UpdateGraph();
    ASSERT_TRUE(control.AreToleranceEnvelopesShown());
    QVector<double> left(2, 0.0), right(2, 0.0);
    QVector<bool> danger(2, false);
    control.CalculateLineCoordinates(left, right, danger);
    ASSERT_EQ(left[0], 0.0);
    ASSERT_GT(std::fabs(left[1]), 10.0);
    const auto coloured = [](const QColor& p) {
        return p.alpha() > 100 && std::max({ p.red(), p.green(), p.blue() }) - std::min({ p.red(), p.green(), p.blue() }) > 120;
    };
    // Rotated, the moveable machine's line is visited first at the leftmost
    // position: its cone starts 2 pixels right of that position's end, at the
    // height of that machine's left end.
    Controller()->SetViewRotated(true);
    control.UpdateGraph();
    const int column = int(SlotLeft(1, 2)) + 4;
    const QRect cone = Bounds(control.Graph().copy(column, 0, 1, kGraphHeight), coloured);
    ASSERT_FALSE(cone.isNull());
    EXPECT_NEAR(cone.center().y(), kZeroY - left[1], 5);
    // (Drawn with the heights of the leftmost slot's own machine, the static
    // one, the cone would start on the zero line.)
}

TEST_F(FeetResultsGraphTest, MachinePicturesAreMirroredAndShowThermalGrowth)
{
    const QColor first(100, 150, 200);
    const QColor second(200, 50, 50);
    const QColor growth(0, 200, 0);
    BuildMeasuredTrain(2, false);
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(second);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixelColor(x, y, first);
    WritePicture(CSHPixmapTable::GetPixmapId(MachineAt(2), false, false), picture);
    WritePicture(0x80050C5, QSize(4, 4), growth);
    Controller()->SetCurrentElementIndex(1);
    struct SCase {
        long mirror;
        double verticalGrowth;
        double horizontalGrowth;
        QColor left;
        bool growthShown;
    } const cases[] = {
        { 0, 0.0, 0.0, first, false },
        { 1, 0.0, 0.0, second, false },
        { 0, 0.2, 0.0, first, true },
        { 1, 0.2, 0.0, second, true },
        // Growth in the other direction only is not shown in this one.
        { 0, 0.0, 0.2, first, false },
    };
    for (const SCase& c : cases) {
        CBMachine* machine = MachineAt(2);
        machine->SetMirrorViewOption(c.mirror);
        machine->SetThermalGrowth(c.verticalGrowth != 0.0 || c.horizontalGrowth != 0.0);
        for (long k : { 0L, 1L }) {
            machine->GetFixationAt(k)->SetYThermalGrowth(c.verticalGrowth, QString::number(c.verticalGrowth));
            machine->GetFixationAt(k)->SetXThermalGrowth(c.horizontalGrowth, QString::number(c.horizontalGrowth));
        }
        FeetGraphProbe control;
        control.resize(kGraphWidth, kGraphHeight);
        control.UpdateGraph();
        const QImage shown = control.GetMachinePicture(1).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(40, 20));
        EXPECT_EQ(shown.pixelColor(2, 2), c.left) << c.mirror << " " << c.verticalGrowth;
        EXPECT_EQ(shown.pixelColor(37, 17), c.left == first ? second : first) << c.mirror;
        // The growth picture sits in the middle: columns 18 to 21, rows 8 to 11.
        EXPECT_EQ(shown.pixelColor(18, 8) == growth && shown.pixelColor(21, 11) == growth, c.growthShown)
            << c.mirror << " " << c.verticalGrowth << " " << c.horizontalGrowth;
        EXPECT_NE(shown.pixelColor(17, 7), growth);
    }
}

TEST_F(FeetResultsGraphTest, TemperatureWarningWhileTheMoveScreenAsksForIt)
{
    const QColor icon(20, 120, 220);
    WritePicture(0x800301B, QSize(8, 8), icon);
    BuildMeasuredTrain(2, false);
    Controller()->SetCurrentElementIndex(1);
    FeetGraphProbe control;
    control.resize(kGraphWidth, kGraphHeight);
    const auto red = [](const QColor& p) { return p.alpha() > 150 && p.red() > 200 && p.green() < 60 && p.blue() < 60; };
    for (bool warning : { false, true, false }) {
        control.m_bShowTemperatureWarning = warning;
        control.UpdateGraph();
        const QImage graph = control.Graph();
        EXPECT_EQ(graph.pixelColor(26, 1) == icon && graph.pixelColor(33, 8) == icon, warning);
        // The text from its base point (37, 13) on, in red.
        const QRect text = Bounds(graph.copy(30, 0, 150, 20), red);
        EXPECT_EQ(!text.isNull(), warning);
        if (warning) {
            EXPECT_NEAR(text.left() + 30, 37, 2);
            EXPECT_LE(text.bottom(), 14);
        }
    }
}
