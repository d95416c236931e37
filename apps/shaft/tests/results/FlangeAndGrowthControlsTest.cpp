// The flange drawing control, the machine thermal growth control and the
// multi-feet calculator on the program's train controller.

#include "apps/shaft/results/CSHFlangeControl.h"
#include "apps/shaft/results/CSHMachineThermalGrowthControl.h"
#include "apps/shaft/results/CSHMultiFeetCalculator.h"
#include "apps/shaft/tests/results/FlangeCorrectionsFixture.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "tests/support/UnitSettings.h"

#include <QTimer>

#include <cmath>
#include <functional>

namespace {

// The controls with their fields readable.
class FlangeControlProbe : public CSHFlangeControl {
public:
    // The control has no parent. Its size 256x242 equals the background picture 0x08001000 written
    // in SetUp, so the picture coordinates the tests use match the control's.
    FlangeControlProbe()
        : CSHFlangeControl(nullptr, Qt::WindowFlags())
    {
        resize(256, 242);
    }
    QImage Picture()
    {
        // The background is rebuilt before it is read, so it reflects the latest UpdateControl.
        // Converting to ARGB32 makes the pixelColor comparisons exact.
        CreateBackgroundPixmap();
        return GetBackgroundPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    QString Hint(int i) const { return m_Dimensions.at(i).GetHintText(); }
};

class GrowthControlProbe : public CSHMachineThermalGrowthControl {
public:
    GrowthControlProbe()
        : CSHMachineThermalGrowthControl(nullptr, Qt::WindowFlags())
    {
        // The size 320x220 equals the background picture 0x08002000.
        resize(320, 220);
    }
    QColor Centre()
    {
        CreateBackgroundPixmap();
        // The sample point (180,110) lies 20 pixels right of the control's centre, where the
        // machine picture is expected to be drawn.
        return GetBackgroundPixmap().toImage().pixelColor(160 + 20, 110);
    }
    CBValue* Value(int i)
    {
        QRect frame;
        QRect text;
        QString prefix;
        // Only the value returned for field i is used. The rectangles and prefix are filled in and
        // then dropped.
        return GetBoundingRects(i, frame, text, prefix);
    }
    QString Hint(int i) const { return m_Dimensions.at(i).GetHintText(); }
    QString EditorHint(int i) const { return m_Dimensions.at(i).GetEditorHintText(); }
};

} // namespace

class FlangeAndGrowthControlsTest : public FlangeCorrectionsTest {
protected:
    void SetUp() override
    {
        FlangeCorrectionsTest::SetUp();
        QMap<int, QString> texts = AllInOneTexts();
        for (int n : { 1696, 1697, 1698, 1699, 1700, 1701, 1702, 1703, 2413, 2787, 2788, 2789, 2790, 2791, 2792, 1752,
                 1753, 1754, 1755, 1756, 1757, 1758, 1759, 2263, 2264, 2265, 2266, 2267, 2268, 2269, 2270, 2337,
                 2338, 3466 })
            texts.insert(n, Text(n));
        // Placeholder texts let the validation cases compare exact messages, for example "at most
        // 36", "inch 4000" and "metric 100000".
        texts.insert(2414, "at most %1");
        texts.insert(2339, "inch %1");
        texts.insert(2340, "metric %1");
        k4test::UseEnglishTexts(texts);
        // Each picture has its own colour: a 250-grey background, a yellow and a cyan flange
        // shape, and an 11x11 red bolt. Pixels therefore show which picture was drawn where.
        WritePicture(0x08001000, QSize(256, 242), QColor(250, 250, 250));
        WritePicture(0x08001001, QSize(60, 60), QColor(240, 240, 0));
        WritePicture(0x08001008, QSize(60, 60), QColor(0, 240, 240));
        WritePicture(0x08001003, QSize(11, 11), QColor(200, 0, 0));
        WritePicture(0x08002000, QSize(320, 220), QColor(250, 250, 250));
        // The machine pictures 0x0800200F to 0x0800201A are each coloured by MachineColour, so
        // Centre can tell which one the control chose.
        for (long id = 0x0800200F; id <= 0x0800201A; ++id)
            WritePicture(id, QSize(60, 60), MachineColour(id));
        WritePicture(0x0800200B, QSize(10, 10), QColor(0, 0, 0));
        CSHMultiFeetCalculator::ForgetDistances();
    }
    void TearDown() override
    {
        CSHMultiFeetCalculator::ForgetDistances();
        // The view rotation and train type are restored because tests change them on the shared
        // controller.
        Controller()->SetViewRotated(false);
        Train()->SetTrainType(CBTrain::TRAIN_TYPE_HORIZONTAL);
        FlangeCorrectionsTest::TearDown();
    }
    // The red channel is the id's low byte times 8. For example, 0x0800200F gives 120 and
    // 0x0800201A gives 208, so every colour stays under 256.
    static QColor MachineColour(long id) { return QColor(int(id & 0xFF) * 8, 90, 60); }
    // The limit is strictly above 250, so the 250-grey background never counts as white. Only the
    // white figures drawn on it do.
    static bool IsWhite(const QColor& c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; }
    // White figures near a bolt of the control's picture.
    static bool HasNumber(const QImage& image, int x, int y)
    {
        // Searches a 7x7 window centred on the bolt.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (IsWhite(image.pixelColor(x + dx, y + dy)))
                    return true;
        return false;
    }

    // Runs the calculator for `machine`, doing `act` inside, then closes it.
    void RunCalculator(CSHMultiFeetCalculator& calculator, CBMachine* machine, const std::function<void()>& act)
    {
        // Execute runs modally, so the timer fires inside its loop. It runs act and then closes
        // the calculator with 0x3009, which lets Execute return.
        QTimer::singleShot(0, &calculator, [&] {
            act();
            calculator.OnHardKey(0x3009);
        });
        calculator.Execute(machine, DIRECTION_Y);
    }
};

TEST_F(FlangeAndGrowthControlsTest, FlangeControlPlacesAndNumbersTheBolts)
{
    BuildFlangeTrain(2, 2, 4);
    FlangeControlProbe control;
    control.UpdateControl();
    // The flange train gives the control three fields, and the flange picture is drawn centred at
    // (128,121).
    ASSERT_EQ(control.GetNumberOfElements(), 3);
    QImage picture = control.Picture();
    // The four bolts lie on an ellipse of 50 by 55 pixels around (128,121), starting at the top:
    // 121 - 55 = 66.
    const QPoint bolts[] = { { 128, 66 }, { 178, 121 }, { 128, 176 }, { 78, 121 } };
    for (const QPoint& p : bolts) {
        // The 11x11 bolt picture covers x-5 to x+5. The red pixel at x+5 next to the grey at x+6
        // shows that each bolt is centred on its point.
        EXPECT_EQ(picture.pixelColor(p.x() + 5, p.y() - 5), QColor(200, 0, 0)) << p.x() << "," << p.y();
        EXPECT_EQ(picture.pixelColor(p.x() + 6, p.y() - 5), QColor(250, 250, 250)) << p.x() << "," << p.y();
        EXPECT_TRUE(HasNumber(picture, p.x(), p.y()));
    }
    EXPECT_EQ(picture.pixelColor(128, 121), QColor(240, 240, 0));
    EXPECT_EQ(control.Hint(1), Text(1699));
    EXPECT_EQ(control.Hint(2), Text(1701));

    // Twelve bolts: the odd numbers only; nine: all of them.
    for (long count : { 12L, 9L }) {
        ASSERT_TRUE(FlangeAt(2)->GenerateBolts(count));
        control.UpdateControl();
        picture = control.Picture();
        for (long i = 0; i < count; ++i) {
            // The angle starts at -π/2, which is the top, and steps by 2π/count; with y pointing
            // down, the bolts go clockwise. For 12 bolts, i = 3 gives p = 0, that is (178,121).
            const double p = -1.5707963267948966 + 6.283185307179586 * double(i) / double(count);
            const int x = int(std::cos(p) * 50 + 128);
            const int y = int(std::sin(p) * 55 + 121);
            // Above nine bolts only even i is numbered, which means bolts 1, 3, 5 and so on.
            EXPECT_EQ(HasNumber(picture, x, y), count <= 9 || i % 2 == 0) << count << " bolt " << i + 1;
        }
    }

    // Shape 1 swaps the yellow picture for the cyan one and both hints for others.
    FlangeAt(2)->SetFlangeShape(CBFlange::EShape(1));
    FlangeAt(2)->SetBoltsShape(CBFlange::EShape(1));
    control.UpdateControl();
    EXPECT_EQ(control.Picture().pixelColor(128, 121), QColor(0, 240, 240));
    EXPECT_EQ(control.Hint(1), Text(2787));
    EXPECT_EQ(control.Hint(2), Text(2789));

    // A square pattern of size 0 places its bolts nowhere, in both pictures.
    ASSERT_GT(FlangeAt(2)->GetNumberOfBolts(), 0);
    for (EDirection d : { DIRECTION_X, DIRECTION_Y })
        FlangeAt(2)->GetBoltsSize(d).SetValueAndString(0.0, "0");
    control.UpdateControl();
    const QImage empty = control.Picture();
    const QImage small = CSHFlangeCorrections::DrawFlangePixmap(FlangeAt(2), 0).toImage();
    for (const QImage& image : { empty, small })
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(image.pixelColor(x, y), QColor(200, 0, 0)) << x << "," << y;
}

TEST_F(FlangeAndGrowthControlsTest, FlangeControlChecksAndAppliesTheBoltCount)
{
    const struct {
        double count;
        bool accepted;
        QString message;
    } cases[] = { { 0, false, Text(2413) }, { 0.5, false, Text(2413) }, { 37, false, "at most 36" },
        { 36, true, "" }, { 1, true, "" }, { 2.7, true, "" } };
    for (const auto& c : cases) {
        double value = c.count;
        QString message;
        EXPECT_EQ(CSHFlangeControl::ValidateBoltsNumber(&value, nullptr, message), c.accepted) << c.count;
        EXPECT_EQ(message, c.message) << c.count;
    }

    BuildFlangeTrain(2, 2, 4);
    FlangeAt(2)->SetStartingAngle(0.5);
    FlangeControlProbe control;
    control.UpdateControl();
    // Applying 2.7 gives 2 bolts and resets the starting angle from 0.5 to 0.
    control.GetBoltsNumber() = 2.7;
    control.OnDimensionEditing(0);
    EXPECT_EQ(FlangeAt(2)->GetNumberOfBolts(), 2);
    EXPECT_EQ(FlangeAt(2)->GetStartingAngle(), 0.0);

    // The clear key on the count: eight bolts from angle 0.
    FlangeAt(2)->SetStartingAngle(0.5);
    control.SetFocusedElement(0);
    control.OnHardKey(0x300E);
    EXPECT_EQ(FlangeAt(2)->GetNumberOfBolts(), 8);
    EXPECT_EQ(FlangeAt(2)->GetStartingAngle(), 0.0);

    // A generation the flange refuses: the box, and the former count again.
    FlangeAt(2)->GetBoltsSize(DIRECTION_X).SetUndefined();
    FlangeAt(2)->GetBoltsSize(DIRECTION_Y).SetUndefined();
    control.GetBoltsNumber() = 5.0;
    // The answerer records each message box text while it runs between Start and Stop.
    k4test::MessageBoxAnswerer answerer;
    answerer.Start();
    control.OnDimensionEditing(0);
    answerer.Stop();
    EXPECT_EQ(answerer.texts, QStringList { Text(1703) });
    EXPECT_EQ(FlangeAt(2)->GetNumberOfBolts(), 8);
    EXPECT_EQ(control.GetBoltsNumber().GetValue(), 8.0);
}

TEST_F(FlangeAndGrowthControlsTest, FlangeControlKeepsTheBoltPatternInsideTheFlange)
{
    const struct {
        int field;
        double flange;
        double bolts;
        double flangeAfter;
        double boltsAfter;
        QString warning;
    } cases[] = { { 1, 150, 200, 150, 150, Text(2792) }, { 2, 300, 400, 400, 400, Text(2791) },
        { 1, 300, 200, 300, 200, QString() } };
    for (const auto& c : cases) {
        BuildFlangeTrain(2, 2, 4);
        // Clears any earlier hint, so HintText shows only this case's warning.
        CJXHintWidget::HideMessage();
        FlangeAt(2)->SetManualInputFlag(CBFlange::EManualInputMode(0));
        FlangeControlProbe control;
        control.UpdateControl();
        FlangeAt(2)->GetFlangeSize(DIRECTION_X).SetValueAndString(c.flange, QString::number(c.flange));
        FlangeAt(2)->GetBoltsSize(DIRECTION_X).SetValueAndString(c.bolts, QString::number(c.bolts));
        control.OnDimensionEditing(c.field);
        // Only X was set, but afterwards Y holds the same size. The manual input flag goes from 0
        // to 1, and the bolt count stays 4.
        for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
            EXPECT_DOUBLE_EQ(FlangeAt(2)->GetFlangeSize(d).GetValue(), c.flangeAfter) << c.field;
            EXPECT_DOUBLE_EQ(FlangeAt(2)->GetBoltsSize(d).GetValue(), c.boltsAfter) << c.field;
        }
        EXPECT_EQ(int(FlangeAt(2)->GetManualInputFlag()), 1);
        EXPECT_EQ(HintText(), c.warning) << c.field;
        EXPECT_EQ(FlangeAt(2)->GetNumberOfBolts(), 4);
    }

    // Without a flange machine nothing happens.
    BuildTrain(2);
    // Element 2 is a machine without a flange. The control then has no fields, ignores edits and
    // regeneration, but still draws a picture.
    Controller()->SetCurrentElementIndex(2);
    FlangeControlProbe control;
    control.UpdateControl();
    EXPECT_EQ(control.GetNumberOfElements(), 0);
    control.OnDimensionEditing(1);
    control.RegenerateBolts(4);
    EXPECT_FALSE(control.Picture().isNull());

    // Without any machine: no fields and no picture.
    Train()->RemoveAllTrainElements();
    ASSERT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT), nullptr);
    control.UpdateControl();
    EXPECT_EQ(control.GetNumberOfElements(), 0);
    EXPECT_TRUE(control.Picture().isNull());
    control.OnDimensionEditing(0);
    GrowthControlProbe growth;
    growth.UpdateControl();
    EXPECT_EQ(growth.GetNumberOfElements(), 0);
    CSHMultiFeetCalculator calculator(nullptr);
    QString shown;
    // With no machine the calculator shows "---" and stores no distance.
    RunCalculator(calculator, nullptr, [&] { shown = calculator.GetResultText(); });
    EXPECT_EQ(shown, QString("---"));
    EXPECT_TRUE(CSHMultiFeetCalculator::s_aValues.isEmpty());
}

TEST_F(FlangeAndGrowthControlsTest, GrowthControlFollowsDirectionTrainAndPlace)
{
    BuildTrain(2);
    Controller()->SetCurrentElementIndex(0);
    CBMachine* machine = MachineAt(0);
    machine->SetThermalGrowth(true);
    GrowthControlProbe control;
    // Vertical growth shows the two Y thermal growth values of the machine's first two fixations,
    // with picture 0x0800200F.
    control.SetVerticalDirection(true);
    ASSERT_EQ(control.GetNumberOfElements(), 2);
    EXPECT_EQ(control.Value(0), &machine->GetFixationAt(0)->GetYThermalGrowth());
    EXPECT_EQ(control.Value(1), &machine->GetFixationAt(1)->GetYThermalGrowth());
    EXPECT_EQ(control.Hint(0), Text(1754));
    EXPECT_EQ(control.EditorHint(1), Text(1753));
    EXPECT_EQ(control.Centre(), MachineColour(0x0800200F));

    machine->GetFixationAt(0)->GetYThermalGrowth().SetValueAndString(0.25, "0.25");
    // Switching to horizontal moves the fields to the X values and leaves the Y value of 0.25
    // unchanged.
    control.SetVerticalDirection(false);
    EXPECT_EQ(control.Value(0), &machine->GetFixationAt(0)->GetXThermalGrowth());
    EXPECT_EQ(control.Hint(0), Text(1758));
    EXPECT_EQ(control.Centre(), MachineColour(0x08002012));
    EXPECT_DOUBLE_EQ(machine->GetFixationAt(0)->GetYThermalGrowth().GetValue(), 0.25);

    // The last machine, then the middle one of three.
    Controller()->SetCurrentElementIndex(2);
    control.UpdateControl();
    EXPECT_EQ(control.Centre(), MachineColour(0x08002014));
    BuildTrain(3);
    Controller()->SetCurrentElementIndex(2);
    control.UpdateControl();
    EXPECT_EQ(control.Centre(), MachineColour(0x08002013));

    // Growth off: both values under the blend picture.
    MachineAt(2)->SetThermalGrowth(false);
    control.UpdateControl();
    EXPECT_EQ(control.GetNumberOfElements(), 2);
    control.CreateBackgroundPixmap();
    EXPECT_EQ(control.GetBackgroundPixmap().toImage().pixelColor(160, 110), QColor(0, 0, 0));

    // One machine: the left picture.
    BuildTrain(1);
    Controller()->SetCurrentElementIndex(0);
    MachineAt(0)->SetThermalGrowth(true);
    control.UpdateControl();
    EXPECT_EQ(control.Centre(), MachineColour(0x08002012));

    // A machine on a flange offers nothing.
    PutOnFlange(MachineAt(0), 1);
    control.UpdateControl();
    EXPECT_EQ(control.GetNumberOfElements(), 0);

    // The calculator entry takes the receiver's value.
    QObject::connect(&control, &CSHMachineThermalGrowthControl::signalEditThermalGrowthInCalculator,
        [](double& value) { value = 1.5; });
    double value = -999.666;
    control.ExternalEditor(value);
    EXPECT_EQ(value, 1.5);
}

TEST_F(FlangeAndGrowthControlsTest, GrowthControlOnAVerticalTrainUsesItsTexts)
{
    BuildTrain(2);
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    ASSERT_TRUE(Controller()->IsVerticalTrain());
    Controller()->SetCurrentElementIndex(0);
    GrowthControlProbe control;
    const struct {
        bool vertical;
        int hint0;
        int editor0;
        int hint1;
        int editor1;
        long machine;
    } cases[] = { { true, 2264, 2263, 2266, 2265, 0x08002015 }, { false, 2268, 2267, 2270, 2269, 0x08002018 } };
    for (const auto& c : cases) {
        control.SetVerticalDirection(c.vertical);
        EXPECT_EQ(control.Hint(0), Text(c.hint0));
        EXPECT_EQ(control.EditorHint(0), Text(c.editor0));
        EXPECT_EQ(control.Hint(1), Text(c.hint1));
        EXPECT_EQ(control.EditorHint(1), Text(c.editor1));
        EXPECT_EQ(control.Centre(), MachineColour(c.machine));
    }
}

TEST_F(FlangeAndGrowthControlsTest, CalculatorInterpolatesTheMachinesLine)
{
    BuildTrain(2);
    MachineAt(0)->SetStatic(true);
    Train()->GetPolygon()->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    CBPolygonLine* line = Train()->GetPolygon()->GetLineAt(2);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetNumberOfPlanes(), 4);
    const CBPolygonPlane* first = line->GetPlaneAt(1);
    const CBPolygonPlane* second = line->GetPlaneAt(2);
    const double span = second->GetX(DIRECTION_Y) - first->GetX(DIRECTION_Y);
    ASSERT_GT(span, 0.0);
    // The expected results are formatted in the same representation as the calculator's text, so
    // both are rounded alike.
    auto expected = [&](double y) {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
        value = y;
        return value.GetString(true);
    };
    const double y1 = first->GetY(DIRECTION_Y);
    const double y2 = second->GetY(DIRECTION_Y);
    // If both ends formatted alike, the cases could not tell interpolation from a constant.
    ASSERT_NE(expected(y1), expected(y2));
    const struct {
        double distance;
        double result;
    } cases[] = { { 0.0, y1 }, { span, y2 }, { span / 2, (y1 + y2) / 2 }, { 2 * span, 2 * y2 - y1 } };
    for (const auto& c : cases) {
        // The calculator reads its distance from s_aValues by machine. insert replaces the
        // previous case's value.
        CSHMultiFeetCalculator::s_aValues.insert(MachineAt(2), c.distance);
        CSHMultiFeetCalculator calculator(nullptr);
        QString shown;
        RunCalculator(calculator, MachineAt(2), [&] { shown = calculator.GetResultText(); });
        EXPECT_EQ(shown, expected(c.result)) << c.distance;
    }

    // Too few planes: the static machine's line has two.
    CSHMultiFeetCalculator::s_aValues.insert(MachineAt(0), 100.0);
    {
        CSHMultiFeetCalculator calculator(nullptr);
        QString shown;
        RunCalculator(calculator, MachineAt(0), [&] { shown = calculator.GetResultText(); });
        EXPECT_EQ(shown, QString("---"));
    }
}

TEST_F(FlangeAndGrowthControlsTest, CalculatorRemembersTheDistancePerMachine)
{
    BuildTrain(2);
    MachineAt(0)->SetStatic(true);
    {
        CSHMultiFeetCalculator calculator(nullptr);
        // Setting a distance inside the running calculator stores it for machine 2 when it closes.
        RunCalculator(calculator, MachineAt(2), [&] { calculator.GetDistance() = 250.0; });
    }
    EXPECT_EQ(CSHMultiFeetCalculator::GetRememberedDistance(MachineAt(2)), 250.0);
    double shown = 0;
    {
        CSHMultiFeetCalculator calculator(nullptr);
        RunCalculator(calculator, MachineAt(2), [&] {
            shown = calculator.GetDistance().GetValue();
            // The clear key 0x300E drops the machine's remembered distance.
            calculator.OnHardKey(0x300E);
        });
    }
    EXPECT_EQ(shown, 250.0);
    EXPECT_FALSE(CSHMultiFeetCalculator::HasRememberedDistance(MachineAt(2)));

    // From the mirrored view the foot is shown from the other end.
    const double reference = MachineAt(2)->GetFixationAt(1)->GetReferenceDistance().GetValue();
    // The mirrored machine stands for machine 2 in the rotated view, and distances are stored for
    // machine 2. Stored 100 shows as reference − 100, and entering 50 stores reference − 50.
    CSHMultiFeetCalculator::s_aValues.insert(MachineAt(2), 100.0);
    Controller()->SetViewRotated(true);
    CBMachine* mirrored = CSHTrainController::GetViewMachine(MachineAt(2));
    ASSERT_NE(mirrored, nullptr);
    ASSERT_NE(mirrored, MachineAt(2));
    {
        CSHMultiFeetCalculator calculator(nullptr);
        RunCalculator(calculator, mirrored, [&] {
            shown = calculator.GetDistance().GetValue();
            calculator.GetDistance() = 50.0;
        });
    }
    EXPECT_DOUBLE_EQ(shown, reference - 100.0);
    EXPECT_DOUBLE_EQ(CSHMultiFeetCalculator::GetRememberedDistance(MachineAt(2)), reference - 50.0);
    Controller()->SetViewRotated(false);

    // A destroyed machine takes its distance with it, so that a machine
    // made later at the same address is not offered it.
    CBMachine* machine = MachineAt(2);
    {
        CSHMultiFeetCalculator calculator(nullptr);
        RunCalculator(calculator, machine, [&] { calculator.GetDistance() = 75.0; });
    }
    ASSERT_TRUE(CSHMultiFeetCalculator::HasRememberedDistance(machine));
    // Clearing the train destroys its machines.
    Train()->RemoveAllTrainElements();
    EXPECT_FALSE(CSHMultiFeetCalculator::HasRememberedDistance(machine));
}

TEST_F(FlangeAndGrowthControlsTest, CalculatorKeysAndBounds)
{
    BuildTrain(2);
    CSHMultiFeetCalculator calculator(nullptr);
    QList<EDirection> emitted;
    QObject::connect(&calculator, &CSHMultiFeetCalculator::signalOrientationChanged,
        [&emitted](EDirection direction) { emitted << direction; });
    QList<bool> handled;
    // Up, down, up changes the orientation three times, and each change emits the new direction.
    RunCalculator(calculator, MachineAt(2), [&] {
        calculator.OnJoystick(0x3002);
        calculator.OnJoystick(0x3003);
        calculator.OnJoystick(0x3002);
        handled << calculator.OnJoystickLong(0x3004);
    });
    EXPECT_EQ(emitted, (QList<EDirection> { DIRECTION_X, DIRECTION_Y, DIRECTION_X }));
    EXPECT_EQ(calculator.GetOrientation(), DIRECTION_X);
    // Of these keys only 0x3009 and 0x300C report themselves as handled.
    for (int key : { 0x300A, 0x300B, 0x300D, 0x302A, 0x3009, 0x300C }) {
        CSHMultiFeetCalculator popup(nullptr);
        bool result = false;
        QTimer::singleShot(0, &popup, [&] { result = popup.OnHardKey(key); });
        popup.Execute(MachineAt(2), DIRECTION_Y);
        EXPECT_EQ(result, key == 0x3009 || key == 0x300C) << key;
    }

    const struct {
        CJXUnit::ESystemDistanceUnit unit;
        double value;
        bool accepted;
        QString message;
    } cases[] = { { CJXUnit::SYSTEM_INCH_MILS, 4000, true, "" }, { CJXUnit::SYSTEM_INCH_MILS, -4000, true, "" },
        { CJXUnit::SYSTEM_INCH_THOU, 4000.001, false, "inch 4000" },
        { CJXUnit::SYSTEM_INCH_MILS, -4000.5, false, "inch 4000" }, { CJXUnit::SYSTEM_METRIC, 100000, true, "" },
        { CJXUnit::SYSTEM_METRIC, -100000, true, "" }, { CJXUnit::SYSTEM_METRIC, 100000.5, false, "metric 100000" },
        { CJXUnit::SYSTEM_METRIC, 5000, true, "" } };
    // Installs unit settings for this scope; each case sets the distance unit before validating.
    k4test::InstalledSettings<k4test::UnitSettingsModel> settings;
    for (const auto& c : cases) {
        settings->distance = c.unit;
        double value = c.value;
        QString message;
        EXPECT_EQ(CSHMultiFeetCalculator::ValidateDistance(&value, nullptr, message), c.accepted) << c.value;
        EXPECT_EQ(message, c.message) << c.value;
    }
}
