/*
 * Drives an AllInOneProbe control over small trains and checks what it draws: which of its four
 * value boxes show and where, the arrows beside the feet, machine tilt, box text and alignment,
 * and the symbol picture. Each test builds a train through the fixture, makes a probe with a fixed
 * size and direction, forces or reads foot values, then paints by invalidating and grabbing. The
 * checks read both the box labels and the probe's offscreen buffer. Pixel colour predicates find
 * the arrows and the machines by their bounding rectangles. The buffer is rebuilt only after
 * Invalidate, so every check that follows a change paints through Paint.
 */
#include "apps/shaft/tests/results/AllInOneFixture.h"

#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"

#include <QFont>
#include <QPoint>

namespace {

// All expected box geometries assume this size: four 43-pixel slots at x 0, 43, 86 and 129 fit in
// 174, and boxes at y 67 with height 24 end inside 92.
const int kAllInOneTestWidth = 174;
const int kAllInOneTestHeight = 92;

// Loose thresholds so that anti-aliased edge pixels of the yellow arrows also count.
bool AllInOneTestYellow(const QColor& c)
{
    return c.alpha() > 100 && c.red() > 200 && c.green() > 200 && c.blue() < 80;
}

// Matches opaque mid-grey within ±5 per channel, which the tests use to locate the machine bodies.
bool AllInOneTestGrey(const QColor& c)
{
    return c.alpha() > 200 && qAbs(c.red() - 128) < 6 && qAbs(c.green() - 128) < 6 && qAbs(c.blue() - 128) < 6;
}

// OR-ing unit rectangles grows the union of all matching pixels. With no match the result stays a
// null QRect, which the tests read as nothing drawn.
QRect AllInOneTestBounds(const QImage& image, bool (*match)(const QColor&))
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class AllInOneControlTest : public AllInOneTest {
protected:
    // A fresh drawing of the vertical direction, painted once.
    std::unique_ptr<AllInOneProbe> Drawing(EDirection direction = DIRECTION_Y)
    {
        std::unique_ptr<AllInOneProbe> control(new AllInOneProbe);
        control->SetDirection(direction);
        control->resize(kAllInOneTestWidth, kAllInOneTestHeight);
        return control;
    }
    // Invalidate comes first because a grab alone reuses the old buffer, as
    // AResizeAloneKeepsTheDrawingUntilInvalidated shows.
    static void Paint(AllInOneProbe& control)
    {
        control.Invalidate();
        control.grab();
    }
};

TEST_F(AllInOneControlTest, ValueBoxesFollowWhichMachinesAreFixed)
{
    struct Case {
        const char* name;
        bool leftStatic;
        bool rightFixed; // both machines with all feet fixed
        int leftFlangePlacement; // -1: on feet
        QList<QPoint> shown; // slot and x of each shown box
        int width;
        int pointSize;
    } const cases[] = {
        { "both movable", false, false, -1, { { 0, 0 }, { 1, 43 }, { 2, 86 }, { 3, 129 } }, 43, 9 },
        { "left static", true, false, -1, { { 2, 33 }, { 3, 103 } }, 70, 10 },
        { "both fixed", false, true, -1, { { 2, 33 }, { 3, 103 } }, 70, 10 },
        { "left on flange at start", false, false, 0, { { 0, 0 }, { 2, 86 }, { 3, 129 } }, 43, 9 },
    };
    for (const Case& c : cases) {
        // Two machines give elements machine 0, coupling 1 and machine 2. The train is rebuilt for
        // every case so fixations from one case do not carry into the next.
        BuildTrain(2);
        MachineAt(0)->SetStatic(c.leftStatic);
        // Fixed feet and a static machine exclude each other: both fixed
        // means all feet of both machines fixed.
        for (long k = 0; c.rightFixed && k < 2; ++k) {
            MachineAt(0)->GetFixationAt(k)->SetFixed(true);
            MachineAt(2)->GetFixationAt(k)->SetFixed(true);
        }
        // Guards the premise: a static machine already counts as having all feet fixed.
        ASSERT_EQ(CSHTrainController::AreAllFeetFixed(MachineAt(0)), c.leftStatic || c.rightFixed);
        ASSERT_EQ(CSHTrainController::AreAllFeetFixed(MachineAt(2)), c.rightFixed);
        if (c.leftFlangePlacement >= 0)
            PutOnFlange(MachineAt(0), c.leftFlangePlacement);
        auto control = Drawing();
        Paint(*control);
        QList<int> shownSlots;
        for (const QPoint& box : c.shown)
            shownSlots << box.x();
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(!control->Box(slot)->isHidden(), shownSlots.contains(slot)) << c.name << " slot " << slot;
        for (const QPoint& box : c.shown) {
            QLabel* label = control->Box(box.x());
            EXPECT_EQ(label->geometry(), QRect(box.y(), 67, c.width, 24)) << c.name << " slot " << box.x();
            EXPECT_EQ(label->font().pointSize(), c.pointSize) << c.name;
            EXPECT_TRUE(label->font().bold()) << c.name;
            EXPECT_FALSE(label->text().isEmpty()) << c.name;
        }
        // The box picture stands behind every shown box only.
        const QImage buffer = control->Buffer();
        // The colour the fixture resolves for the box picture, compared pixel by pixel at row 80,
        // inside the 67–90 band of the boxes.
        const QRgb box = ColourOf(0x0800E000);
        for (int slot = 0; slot < 4; ++slot) {
            const QLabel* label = control->Box(slot);
            const bool drawn = shownSlots.contains(slot);
            // In the 70-wide layout the 43-pixel slot centres fall inside the wide boxes (slot 1
            // at 64 lies within 33..103), so hidden slots are not probed there.
            if (!drawn && c.width == 70)
                continue;
            const int x = drawn ? label->x() + label->width() / 2 : slot * 43 + 21;
            EXPECT_EQ(QColor(buffer.pixel(x, 80)).rgb() == QColor(box).rgb(), drawn) << c.name << " slot " << slot;
        }
    }
}

TEST_F(AllInOneControlTest, ArrowsPointDownForPositiveAndUpForNegativeValuesBeyondZero)
{
    struct Case {
        double value;
        int direction; // 0 none, 1 down, -1 up
    } const cases[] = { { 0.004, 0 }, { -0.004, 0 }, { 0.006, 1 }, { -0.006, -1 }, { 0.3, 1 } };
    for (const Case& c : cases) {
        BuildTrain(2, false);
        MachineAt(0)->SetStatic(true);
        auto control = Drawing();
        // Only the last two forced values, the right machine's feet, are non-zero. With the left
        // machine static, any arrow must appear on the right half.
        control->Force(0.0, 0.0, c.value, c.value);
        Paint(*control);
        const QImage buffer = control->Buffer();
        const QRect yellow = AllInOneTestBounds(buffer, AllInOneTestYellow);
        const QRect machines = AllInOneTestBounds(buffer, AllInOneTestGrey);
        ASSERT_FALSE(machines.isNull());
        const int centre = machines.center().y();
        // 0.004 in either sign draws nothing while 0.006 does, so the cut-off lies between them.
        if (c.direction == 0) {
            EXPECT_TRUE(yellow.isNull()) << c.value;
            continue;
        }
        ASSERT_FALSE(yellow.isNull()) << c.value;
        // Arrows stand at the right machine only, the left one is static.
        EXPECT_GT(yellow.left(), kAllInOneTestWidth / 2) << c.value;
        if (c.direction > 0) {
            // Image y grows downward: a down arrow starts at the machine centre and reaches more
            // than 8 pixels below it; an up arrow does the mirror.
            EXPECT_GE(yellow.top(), centre - 1) << c.value;
            EXPECT_GT(yellow.bottom(), centre + 8) << c.value;
        } else {
            EXPECT_LE(yellow.bottom(), centre + 1) << c.value;
            EXPECT_LT(yellow.top(), centre - 8) << c.value;
        }
    }
}

TEST_F(AllInOneControlTest, FeetDifferenceTiltsTheMachineByTheLimitOfItsNeighbour)
{
    struct Case {
        bool rightStatic;
        double first;
        double second;
        double angle;
    } const cases[] = {
        { true, 0.10, 0.30, -8 }, // d = -0.2
        { false, 0.10, 0.30, -4 },
        { true, 0.30, 0.10, 8 },
        { false, 0.104, 0.10, 0 }, // within the zero band
        { true, -999.666, 0.10, -8 }, // undefined counts as 0
    };
    // First minus second gives d. With a static neighbour, d = -0.2 gives -8; with a movable one
    // the same d gives -4. The undefined case gives d = -0.1 and still -8, so the angle follows
    // the sign of d and the neighbour, not its size.
    for (const Case& c : cases) {
        BuildTrain(2);
        MachineAt(2)->SetStatic(c.rightStatic);
        auto control = Drawing();
        control->Force(c.first, c.second, 0.0, 0.0);
        control->CalculateFeetValues();
        EXPECT_EQ(control->GetMachineAngle(MachineAt(0), 0), c.angle) << c.first << " " << c.second;
        // A fixed machine never tilts.
        if (c.rightStatic) {
            EXPECT_EQ(control->GetMachineAngle(MachineAt(2), 1), 0.0);
        }
    }
    BuildTrain(2);
    MachineAt(0)->SetStatic(true);
    auto control = Drawing();
    control->Force(0.10, 0.30, 0.0, 0.0);
    // Feet values are computed without painting. A static left machine stays level, and a null
    // machine yields 0.
    control->CalculateFeetValues();
    EXPECT_EQ(control->GetMachineAngle(MachineAt(0), 0), 0.0);
    EXPECT_EQ(control->GetMachineAngle(nullptr, 0), 0.0);
}

TEST_F(AllInOneControlTest, LongValueTextsAreLeftAlignedAndHiddenValuesReadDashes)
{
    BuildTrain(2);
    auto control = Drawing();
    control->Force(-123.45, -12.34, 0.3, 0.3);
    Paint(*control);
    // "-123.45" is left-aligned while the shorter "-12.34" stays centred, so alignment depends on
    // the text length.
    EXPECT_EQ(control->Box(0)->text(), "-123.45");
    EXPECT_EQ(control->Box(0)->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(control->Box(1)->text(), "-12.34");
    EXPECT_EQ(control->Box(1)->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(AllInOneTestBounds(control->Buffer(), AllInOneTestYellow).isNull());

    // Shown values off: dashes everywhere, arrows stay.
    control->SetShowValues(false);
    Paint(*control);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(control->Box(slot)->text(), "---") << slot;
        EXPECT_EQ(control->Box(slot)->alignment(), Qt::AlignCenter) << slot;
    }
    EXPECT_FALSE(AllInOneTestBounds(control->Buffer(), AllInOneTestYellow).isNull());
}

TEST_F(AllInOneControlTest, CouplingWithoutMeasurementsShowsDashesAndTheNeutralSymbol)
{
    // Built without measurements: every foot reads -999.666, the value these tests expect for a
    // slot with no foot.
    BuildTrain(2, false);
    auto control = Drawing();
    Paint(*control);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(control->Foot(slot), -999.666) << slot;
        EXPECT_EQ(control->Box(slot)->text(), "---") << slot;
    }
    EXPECT_TRUE(AllInOneTestBounds(control->Buffer(), AllInOneTestYellow).isNull());
    EXPECT_FALSE(control->Symbol()->isHidden());
    EXPECT_EQ(PictureOf(control->Symbol()), 0x08004058);
    // Centred horizontally for a 26-pixel symbol: (174 − 26) / 2 = 74, two pixels from the top.
    EXPECT_EQ(control->Symbol()->pos(), QPoint((kAllInOneTestWidth - 26) / 2, 2));
}

TEST_F(AllInOneControlTest, MeasuredFeetAreReadFromThePolygonOfTheCurrentCoupling)
{
    BuildTrain(2);
    auto control = Drawing();
    Paint(*control);
    CBPolygonLine* left = Train()->GetPolygon()->GetLineAt(0);
    CBPolygonLine* right = Train()->GetPolygon()->GetLineAt(2);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Each slot reads the second plane from the start or the second from the end of its machine's
    // polygon line, with line indices matching train element indices.
    EXPECT_DOUBLE_EQ(control->Foot(0), left->GetPlaneAt(1)->GetY(DIRECTION_Y));
    EXPECT_DOUBLE_EQ(control->Foot(1), left->GetPlaneAt(left->GetNumberOfPlanes() - 2)->GetY(DIRECTION_Y));
    EXPECT_DOUBLE_EQ(control->Foot(2), right->GetPlaneAt(1)->GetY(DIRECTION_Y));
    EXPECT_DOUBLE_EQ(control->Foot(3), right->GetPlaneAt(right->GetNumberOfPlanes() - 2)->GetY(DIRECTION_Y));
    EXPECT_TRUE(control->Foot(0) != 0.0 || control->Foot(3) != 0.0);

    // A left machine on a flange at its start has no foot in slot 1.
    PutOnFlange(MachineAt(0), 0);
    Paint(*control);
    EXPECT_EQ(control->Foot(1), -999.666);
    EXPECT_NE(control->Foot(0), -999.666);
    // Placement 2 moves the missing foot to slot 0 instead.
    PutOnFlange(MachineAt(0), 2);
    Paint(*control);
    EXPECT_EQ(control->Foot(0), -999.666);
    EXPECT_NE(control->Foot(1), -999.666);
}

TEST_F(AllInOneControlTest, SeparateMaximumValueLimitsShowTheSymbolsOfTheDirection)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    auto* maximum = static_cast<CBToleranceMaxValue*>(coupling->GetTolerance());
    ASSERT_EQ(maximum->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);
    const QList<long> horizontal { 0x0800405B, 0x08004069, 0x0800405D };
    const QList<long> vertical { 0x0800405C, 0x0800406A, 0x0800405E };
    const QList<long> shared { 0x08004059, 0x08004068, 0x0800405A };

    maximum->SetSeparateVHTolerances(true);
    auto h = Drawing(DIRECTION_X);
    auto v = Drawing(DIRECTION_Y);
    Paint(*h);
    Paint(*v);
    // Any of the three listed pictures passes, so the check ties the symbol only to the set for
    // its direction.
    EXPECT_TRUE(horizontal.contains(PictureOf(h->Symbol()))) << std::hex << PictureOf(h->Symbol());
    EXPECT_TRUE(vertical.contains(PictureOf(v->Symbol()))) << std::hex << PictureOf(v->Symbol());

    maximum->SetSeparateVHTolerances(false);
    // Only the horizontal drawing is repainted after the switch, and it must move to the shared
    // set.
    Paint(*h);
    EXPECT_TRUE(shared.contains(PictureOf(h->Symbol()))) << std::hex << PictureOf(h->Symbol());

    // Tolerances off: the neutral symbol.
    coupling->SetToleranceEnabled(false);
    Paint(*h);
    EXPECT_EQ(PictureOf(h->Symbol()), 0x08004058);
}

TEST_F(AllInOneControlTest, AResizeAloneKeepsTheDrawingUntilInvalidated)
{
    BuildTrain(2);
    auto control = Drawing();
    // The first grab builds the buffer at the current size even without Invalidate.
    control->grab();
    EXPECT_EQ(control->BufferSize(), QSize(kAllInOneTestWidth, kAllInOneTestHeight));
    control->SetShowValues(false);
    control->resize(200, 100);
    control->grab();
    // After the resize and SetShowValues(false), a bare grab keeps both the old buffer size and
    // the old box texts.
    EXPECT_EQ(control->BufferSize(), QSize(kAllInOneTestWidth, kAllInOneTestHeight));
    EXPECT_NE(control->Box(0)->text(), "---");
    control->Invalidate();
    control->grab();
    EXPECT_EQ(control->BufferSize(), QSize(200, 100));
    EXPECT_EQ(control->Box(0)->text(), "---");
}

TEST_F(AllInOneControlTest, MissingTrainPartsKeepThePreviousValuesWithoutACrash)
{
    BuildTrain(2);
    auto control = Drawing();
    Paint(*control);
    const double before = control->Foot(2);
    ASSERT_NE(before, -999.666);

    // The current element a machine: no current coupling.
    Controller()->SetCurrentElementIndex(0);
    Paint(*control);
    EXPECT_EQ(control->Foot(2), before);

    // A train of one machine.
    Train()->RemoveAllTrainElements();
    ASSERT_NE(Train()->AddMachineAt(0), nullptr);
    Controller()->SetCurrentElementIndex(0);
    Paint(*control);
    EXPECT_EQ(control->Foot(2), before);

    // No train at all in a fresh drawing: nothing but the empty boxes.
    auto fresh = Drawing();
    Paint(*fresh);
    EXPECT_EQ(fresh->Foot(0), -999.666);
}
