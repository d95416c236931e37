/*
 * Tests of the flange corrections screen and the flange details popup. Each test builds a flange
 * train with the fixture, opens the screen on the flange machine, and checks rows, titles, pixels,
 * hints or the windows that keys open. Bolt values are compared with a formula computed here from
 * the polygon line angles and the bolt positions. The popup tests queue their key presses on a
 * zero-delay timer before ShowFlangeDetails, and the test checks afterwards that no modal window
 * is left active.
 */
#include "apps/shaft/tests/results/FlangeCorrectionsFixture.h"

#include "frame/popups/CJXMenu.h"
#include "shaftmodel/train/CBBoltPoint.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "frame/popups/CJXOptionListItem.h"

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Fills a local menu the way the screen does and returns its option ids in menu order.
QList<int> FlangeCorrectionsMenuIds(CSHFlangeCorrections* screen)
{
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    QList<int> ids;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items)
        ids << item.m_iId;
    return ids;
}

} // namespace

TEST_F(FlangeCorrectionsTest, BoltValuesFollowTheResultModes)
{
    BuildFlangeTrain(2, 2, 6);
    CSHFlangeCorrections* screen = OpenCorrections();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetFlange(), FlangeAt(2));
    ASSERT_EQ(screen->m_pLWBoltList->count(), 6);
    CBPolygonLine* line = Train()->GetPolygon()->GetLineAt(2);
    ASSERT_NE(line, nullptr);
    // A non-zero tilt is required; with both angles at zero every raw value would be 0 and the
    // mode checks below would prove nothing.
    ASSERT_GT(std::fabs(line->GetAngle(DIRECTION_X)) + std::fabs(line->GetAngle(DIRECTION_Y)), 1e-6);

    // The raw values d = -x sin a - y sin b with a, b the negated line angles.
    const double a = -line->GetAngle(DIRECTION_X);
    const double b = -line->GetAngle(DIRECTION_Y);
    QList<double> raw;
    for (long i = 0; i < 6; ++i) {
        CBBoltPoint* bolt = FlangeAt(2)->GetBoltAt(i);
        // Raw value per bolt: with a = b = 0 every value is 0, and a larger |x| or |y| moves the
        // value further from 0.
        raw << -bolt->GetX().GetValue() * std::sin(a) - bolt->GetY().GetValue() * std::sin(b);
    }
    // In mode 3 the lowest raw value is shifted to 0, so every other row is positive; raw {-2, 1,
    // 3} becomes {0, 3, 5}. Mode 4 shifts the highest to 0, so every other row is negative.
    const int lowest = int(std::min_element(raw.begin(), raw.end()) - raw.begin());
    const int highest = int(std::max_element(raw.begin(), raw.end()) - raw.begin());

    CSHFlangeCorrections::RESULT_MODE = 3;
    // The rows are only rebuilt by WindowOpen, so it runs again after each mode change.
    screen->WindowOpen();
    QList<double> values = Values(screen->m_pLWBoltList);
    for (int i = 0; i < 6; ++i) {
        if (i == lowest)
            EXPECT_EQ(values[i], 0.0);
        else
            EXPECT_GT(values[i], 0.0) << i;
        // The values are read back from row text, so they are compared within 0.01 rather than
        // exactly.
        EXPECT_NEAR(values[i], raw[i] - raw[lowest], 0.01) << i;
    }
    CSHFlangeCorrections::RESULT_MODE = 4;
    screen->WindowOpen();
    values = Values(screen->m_pLWBoltList);
    for (int i = 0; i < 6; ++i) {
        if (i == highest)
            EXPECT_EQ(values[i], 0.0);
        else
            EXPECT_LT(values[i], 0.0) << i;
    }

    // Centred: moving the flange centre changes nothing.
    CSHFlangeCorrections::RESULT_MODE = 2;
    screen->WindowOpen();
    const QStringList centred = Rows(screen->m_pLWBoltList);
    // The centre is put back to 0 afterwards, because the mount type check compares against raw
    // values that assume a zero centre.
    FlangeAt(2)->GetCenterXValue().SetValueAndString(40.0, "40");
    FlangeAt(2)->GetCenterYValue().SetValueAndString(-25.0, "-25");
    screen->WindowOpen();
    EXPECT_EQ(Rows(screen->m_pLWBoltList), centred);
    FlangeAt(2)->GetCenterXValue().SetValueAndString(0.0, "0");
    FlangeAt(2)->GetCenterYValue().SetValueAndString(0.0, "0");

    // Mount type 1 turns every raw value round (centre at 0: values are raw).
    screen->WindowOpen();
    const QList<double> plain = Values(screen->m_pLWBoltList);
    FlangeAt(2)->SetMountType(CBFlange::EMountType(1));
    screen->WindowOpen();
    const QList<double> turned = Values(screen->m_pLWBoltList);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(plain[i], raw[i], 0.01) << i;
        // The negation is expected to be exact, not merely within the displayed precision.
        EXPECT_DOUBLE_EQ(turned[i], -plain[i]) << i;
    }
}

TEST_F(FlangeCorrectionsTest, FixedFlangeHidesTheScreensValuesButNotThePopups)
{
    BuildFlangeTrain(2, 2, 4);
    FlangeAt(2)->SetFixed(true);
    CSHFlangeCorrections* screen = OpenCorrections();
    EXPECT_EQ(Rows(screen->m_pLWBoltList), (QStringList { "---", "---", "---", "---" }));
    // The corrections are shown all the same.
    EXPECT_NE(screen->m_pLVCorrection->text().left(3), QString("---"));

    CSHFlangeDetailsPopup popup(screen);
    // The key is queued before the popup is shown, so it is delivered while ShowFlangeDetails is
    // running, and the call then returns.
    QTimer::singleShot(0, &popup, [&popup] { CJXWidgetInterface::SendKeyEvent(&popup, 0x3008, 0); });
    popup.ShowFlangeDetails(FlangeAt(2));
    ASSERT_EQ(popup.m_pLWBoltList->count(), 4);
    // Values is called for its per-row check: every popup row must carry a number even though the
    // flange is fixed.
    Values(popup.m_pLWBoltList);
}

TEST_F(FlangeCorrectionsTest, NoMeasurementShowsDashesAndNamesTheCoupling)
{
    BuildFlangeTrain(2, 2, 4);
    RemoveMeasurements(CouplingAt(1));
    CSHFlangeCorrections* screen = OpenCorrections();
    EXPECT_EQ(Rows(screen->m_pLWBoltList), (QStringList { "---", "---", "---", "---" }));
    // -999.666 is the value GetVerticalCorrection reports when there is no measurement.
    EXPECT_EQ(screen->GetVerticalCorrection(), -999.666);
    EXPECT_TRUE(screen->m_pLVCorrection->text().startsWith("--- "));
    EXPECT_EQ(HintText(), QString("No measurement taken at coupling 1."));
    EXPECT_EQ(PictureId(screen->m_pLVArrow->pixmap()), -1);
    // The arrow shows the 0x080050AD picture, the same one the arrow test expects for a correction
    // within 1e-6 of zero.
    EXPECT_EQ(screen->m_pLVArrow->pixmap()->toImage().pixelColor(2, 2), ColourFor(0x080050AD));

    // A measurement not used to average: values with the other warning.
    Measure(CouplingAt(1), 0.05, 0.03, -0.04, 0.02);
    // The measurement stays, but it is no longer used to average, so values come back together
    // with a different hint.
    CouplingAt(1)->ClearAllMeasurementsUsedToAverage();
    screen->WindowOpen();
    EXPECT_EQ(Values(screen->m_pLWBoltList).size(), 4);
    EXPECT_EQ(HintText(), QString("No measurement selected at coupling 1."));
}

TEST_F(FlangeCorrectionsTest, CorrectionsAreTheNegatedFlangePlaneWithTheirArrows)
{
    BuildFlangeTrain(2, 2, 4);
    CSHFlangeCorrections* screen = OpenCorrections();
    CBPolygonLine* line = Train()->GetPolygon()->GetLineAt(2);
    ASSERT_NE(line, nullptr);
    CBPolygonPlane* plane = line->GetPlaneAt(0);
    // The flange plane may be either of the line's first two planes, so the second is taken when
    // the first is not of the flange type.
    if (plane->GetPlaneType() != CBPolygonPlane::PLANE_TYPE_FLANGE)
        plane = line->GetPlaneAt(1);
    EXPECT_DOUBLE_EQ(screen->GetVerticalCorrection(), -plane->GetY(DIRECTION_Y));
    EXPECT_DOUBLE_EQ(screen->GetHorizontalCorrection(), -plane->GetY(DIRECTION_X));
    for (auto pair : { std::make_pair(screen->m_pLVArrow, screen->GetVerticalCorrection()),
             std::make_pair(screen->m_pLHArrow, screen->GetHorizontalCorrection()) }) {
        // A correction within 1e-6 of zero shows 0x080050AD, a positive one 0x080050A9 and a
        // negative one 0x080050AA.
        const long expected = std::fabs(pair.second) < 1e-6 ? 0x080050AD : (pair.second > 0 ? 0x080050A9 : 0x080050AA);
        EXPECT_EQ(pair.first->pixmap()->toImage().pixelColor(2, 2), ColourFor(expected));
    }
}

TEST_F(FlangeCorrectionsTest, MenuCyclesTheModeInTheTitleAndOffersMoveOnlyWithMeasurements)
{
    BuildFlangeTrain(2, 2, 4);
    CSHFlangeCorrections* screen = OpenCorrections();
    // Starting from mode 1, three presses give these marks in turn and bring the mode back to 1,
    // which shows " (+)".
    const QString marks[] = { " (-)", QString(" (") + QChar(0x00B1) + ")", " (+)" };
    for (const QString& mark : marks) {
        screen->OnMenuOption(CSHFlangeCorrections::MENU_RESULT_MODE);
        EXPECT_EQ(TitleOf(screen), "corrections" + mark);
    }
    EXPECT_EQ(CSHFlangeCorrections::RESULT_MODE, 1);
    EXPECT_EQ(CSHFlangeDetailsPopup::RESULT_MODE, 1);

    // With measurements the menu ends in ids 3, 1, 2; without them id 3 is left out and 1 and 2
    // stay.
    EXPECT_EQ(FlangeCorrectionsMenuIds(screen).mid(FlangeCorrectionsMenuIds(screen).size() - 3),
        (QList<int> { 3, 1, 2 }));
    RemoveMeasurements(CouplingAt(1));
    const QList<int> ids = FlangeCorrectionsMenuIds(screen);
    EXPECT_FALSE(ids.contains(3));
    EXPECT_TRUE(ids.contains(1));
    EXPECT_TRUE(ids.contains(2));
}

TEST_F(FlangeCorrectionsTest, BoltsStandOnTheCircleAndTheSelectedOneIsMarked)
{
    BuildFlangeTrain(2, 2, 4);
    CSHFlangeCorrections* screen = OpenCorrections();
    Press(screen, 0x300F); // bolt 1
    // The centres of the four bolts, clockwise from the top at starting angle 0, around the flange
    // centre (51, 44) at a distance of 33 pixels.
    const QPoint points[] = { { 51, 11 }, { 81, 44 }, { 51, 77 }, { 21, 44 } };
    // The picture is saved for a look by eye.
    screen->grab().save(k4test::SysPath("/tmp/flangecorrections.png"));
    // A corner of each 11 x 11 bolt, clear of the selected bolt's number;
    // one pixel further out is the flange.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(screen->m_pLFlange, points[i].x() + 5, points[i].y() - 5),
            ColourFor(i == 0 ? kSelectedBolt : kBolt))
            << i;
        EXPECT_EQ(PixelOf(screen->m_pLFlange, points[i].x() + 6, points[i].y() - 5), ColourFor(kFlange)) << i;
    }
    EXPECT_EQ(PixelOf(screen->m_pLFlange, 51, 44), ColourFor(kFlange));

    // Shape 1 draws the square picture; UpdateResults is enough to redraw it without reopening the
    // window.
    FlangeAt(2)->SetFlangeShape(CBFlange::EShape(1));
    screen->UpdateResults();
    EXPECT_EQ(PixelOf(screen->m_pLFlange, 45, 30), ColourFor(kSquare));
}

TEST_F(FlangeCorrectionsTest, DigitsAndJoystickSelectBolts)
{
    BuildFlangeTrain(2, 2, 12);
    CSHFlangeCorrections* screen = OpenCorrections();
    Press(screen, 0x3017); // digit 9
    // Rows count from 0, so digit 9 selects row 8.
    EXPECT_EQ(screen->GetCurrentRow(), 8);
    EXPECT_EQ(screen->m_pLWBoltList->currentRow(), 8);
    for (int i = 0; i < 3; ++i)
        Press(screen, 0x3001);
    EXPECT_EQ(screen->GetCurrentRow(), 11);
    Press(screen, 0x3001);
    EXPECT_EQ(screen->GetCurrentRow(), 0);
    Press(screen, 0x3000);
    EXPECT_EQ(screen->GetCurrentRow(), 11);

    // Four bolts: digit 9 is past the last bolt and changes nothing.
    ASSERT_TRUE(FlangeAt(2)->GenerateBolts(4));
    screen->WindowOpen();
    // 0x3010 puts the selection on row 1; digit 9 is then past the fourth bolt and leaves it
    // there.
    Press(screen, 0x3010);
    Press(screen, 0x3017);
    EXPECT_EQ(screen->GetCurrentRow(), 1);

    // A flange without bolts keeps row 0.
    FlangeAt(2)->RemoveAllBolts();
    screen->WindowOpen();
    // With no bolts, neither direction moves the selection off row 0.
    Press(screen, 0x3001);
    EXPECT_EQ(screen->GetCurrentRow(), 0);
    Press(screen, 0x3000);
    EXPECT_EQ(screen->GetCurrentRow(), 0);
    EXPECT_EQ(screen->m_pLWBoltList->count(), 0);
}

TEST_F(FlangeCorrectionsTest, KeysLeadToTheNeighbouringScreens)
{
    // With three machines these three keys open window 9, with two they open 30002; 0x3002 opens
    // window 1.
    const struct {
        int machines;
        int key;
        int window;
    } cases[] = { { 3, 0x3003, 9 }, { 3, 0x3009, 9 }, { 3, 0x300C, 9 }, { 2, 0x3003, 30002 }, { 2, 0x3009, 30002 },
        { 2, 0x300C, 30002 }, { 2, 0x3002, 1 } };
    for (const auto& c : cases) {
        // Each case builds its train again and opens a new screen, so the openings from one case
        // don't carry into the next.
        BuildFlangeTrain(c.machines, 2, 4);
        CSHFlangeCorrections* screen = OpenCorrections();
        Press(screen, c.key);
        ASSERT_FALSE(manager->openings.isEmpty()) << c.key << " " << c.machines;
        EXPECT_EQ(manager->openings.first().id, c.window) << c.key << " " << c.machines;
    }
}

TEST_F(FlangeCorrectionsTest, BackReturnsToTheFeetResultsItCameFrom)
{
    BuildFlangeTrain(3, 2, 4);
    // Entering from window 1 makes 0x3009 return to window 1; the same key opened window 9 when
    // the screen was opened with no previous window.
    StartOn(1);
    ASSERT_TRUE(Switch(14));
    auto* screen = static_cast<CSHFlangeCorrections*>(manager->GetWindowCache().Take(14));
    ASSERT_NE(screen, nullptr);
    manager->openings.clear();
    Press(screen, 0x3009);
    ASSERT_FALSE(manager->openings.isEmpty());
    EXPECT_EQ(manager->openings.first().id, 1);
}

TEST_F(FlangeCorrectionsTest, PopupModesAreItsOwnAndItsKeysClose)
{
    BuildFlangeTrain(2, 2, 4);
    CSHFlangeCorrections* screen = OpenCorrections();
    Train()->GetPolygon()->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    QStringList titles;
    {
        CSHFlangeDetailsPopup popup(screen);
        // The popup starts in mode 1, whose mark is " (+)", the same as on the screen.
        EXPECT_EQ(popup.GetTitle(), "text 2374 (+)");
        QTimer::singleShot(0, &popup, [&] {
            // 0x3000 steps the mode through ±, - and +, and 0x3001 steps back through -, ± and +,
            // so three presses of each end where the popup started.
            for (int key : { 0x3000, 0x3000, 0x3000, 0x3001, 0x3001, 0x3001 }) {
                popup.OnJoystick(key);
                titles << popup.GetTitle();
            }
            popup.OnHardKey(0x3009);
        });
        popup.ShowFlangeDetails(FlangeAt(2));
    }
    const QString pm = QString(" (") + QChar(0x00B1) + ")";
    EXPECT_EQ(titles,
        (QStringList { "text 2374" + pm, "text 2374 (-)", "text 2374 (+)", "text 2374 (-)", "text 2374" + pm,
            "text 2374 (+)" }));
    // Changing the popup's mode leaves the screen's RESULT_MODE untouched.
    EXPECT_EQ(CSHFlangeCorrections::RESULT_MODE, 1);

    // Up and down step through the bolts and wrap; a key that passes on
    // reports itself unhandled.
    struct Closing {
        int key;
        bool handled;
    };
    for (const Closing& c : { Closing { 0x3008, true }, Closing { 0x3009, true }, Closing { 0x300C, true },
             Closing { 0x300E, true }, Closing { 0x300A, false }, Closing { 0x300B, false },
             Closing { 0x300D, false }, Closing { 0x302A, false } }) {
        CSHFlangeDetailsPopup popup(screen);
        int rowAfterUp = -1;
        // Both results start at values that would fail, so a lambda that never ran cannot pass.
        bool handled = !c.handled;
        QTimer::singleShot(0, &popup, [&] {
            // From row 0, 0x3002 wraps to row 3, the last of the four bolts, and 0x3003 wraps back
            // to row 0.
            popup.OnJoystick(0x3002);
            rowAfterUp = popup.GetCurrentRow();
            popup.OnJoystick(0x3003);
            handled = popup.OnHardKey(c.key);
        });
        popup.ShowFlangeDetails(FlangeAt(2));
        EXPECT_EQ(rowAfterUp, 3) << c.key;
        EXPECT_EQ(popup.GetCurrentRow(), 0) << c.key;
        EXPECT_EQ(handled, c.handled) << c.key;
        // Every key in the list closes the popup, whether or not it reports itself handled.
        EXPECT_FALSE(popup.IsModalWindowActive());
    }

    // No bolts: the joystick keeps row 0.
    FlangeAt(2)->RemoveAllBolts();
    CSHFlangeDetailsPopup popup(screen);
    QTimer::singleShot(0, &popup, [&] {
        popup.OnJoystick(0x3003);
        popup.OnJoystick(0x3002);
        popup.OnHardKey(0x3008);
    });
    popup.ShowFlangeDetails(FlangeAt(2));
    EXPECT_EQ(popup.GetCurrentRow(), 0);
}

TEST_F(FlangeCorrectionsTest, OpeningSwitchesTheLedsOffAndNamesTheMachine)
{
    // The hardware unit is started first, so the LED state set below exists for the screen to
    // change.
    StartHardwareUnit();
    BuildFlangeTrain(2, 2, 4);
    MachineAt(2)->SetName("Pump", false);
    CJXHardware::GetHardwareUnit()->SetLedsOn(0x5C);
    CSHFlangeCorrections* screen = OpenCorrections();
    // 0x5C is 92, so opening the screen switches off every LED bit that was set above.
    EXPECT_EQ(LedsOn() & 92, 0);
    EXPECT_EQ(screen->m_pLMachineName->text(), QString("Pump"));

    // A machine on feet: no flange, no rows, no bolts to step through.
    BuildTrain(2);
    Controller()->SetCurrentElementIndex(2);
    screen->WindowOpen();
    EXPECT_EQ(screen->GetFlange(), nullptr);
    EXPECT_EQ(screen->m_pLWBoltList->count(), 0);
    Press(screen, 0x3017);
    EXPECT_EQ(screen->GetCurrentRow(), 0);
}
