/*
 * Tests of the all-in-one results screen, window 17, built on the fixture's trains, picture folder
 * and recording window manager. Each test builds a train, opens the screen with OpenScreen, then
 * drives it with UpdateResults, key presses or direct calls. Pictures are checked by colour
 * through PictureOf, value colours through the label palette, and navigation through the openings
 * the test window manager records. Before each action that should open a screen, the tests show
 * window 17 again with SwitchToMethod and clear the recorded openings, so that exactly the opening
 * caused by that action is left to compare. Message boxes are answered with their default by Press
 * and Answering, or cancelled by PressCancellingBoxes.
 */
#include "apps/shaft/tests/results/AllInOneFixture.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionListItem.h"

#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

// The menu with its default item readable.
class AllInOneMenuProbe : public CJXMenu {
public:
    using CJXMenu::CJXMenu;
    // Exposes the protected default item so that MenuIds can report it next to the item ids.
    int DefaultItem() const { return m_iDefaultItem; }
};

// Adds readers for the hint, the status bar, the menu and label colours, plus a way to make the
// train check fail, to the all-in-one fixture.
class AllInOneScreenTest : public AllInOneTest {
protected:
    static QString HintText()
    {
        // An empty string when no hint widget is current, so a test can compare with QString() to
        // mean that no hint is shown.
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }
    static QString StatusText()
    {
        // Reads the status bar only when CheckInstance reports one; otherwise it returns an empty
        // string.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    // Lets the screen fill a menu made on the stack for it and returns the item ids in menu order;
    // the default item is written only when a pointer is given.
    QList<int> MenuIds(CSHAllInOneResults* screen, int* defaultItem = nullptr)
    {
        AllInOneMenuProbe menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        if (defaultItem)
            *defaultItem = menu.DefaultItem();
        return ids;
    }
    // Returns a copy, so later presses do not change a list already taken.
    QList<ShellOpening> Openings() const { return manager->openings; }
    // Value colours are read from the WindowText role, which is the role the colour checks below
    // compare.
    static QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    // A machine's second foot without its distance: the train fails its check.
    static void BreakTrainCheck()
    {
        // Machine index 2 must exist, so the train needs at least two machines. The assertion
        // makes sure every later check really starts from a failing train check.
        MachineAt(2)->GetFixationAt(1)->SetReferenceDistance(-999.666, "");
        ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    }
};

// Checks the fixed layout of the form, its captions and pictures for a train with one measured
// coupling.
TEST_F(AllInOneScreenTest, OpeningPlacesTheFormAndShowsTheCouplingsTexts)
{
    BuildTrain(2);
    AllInOneScreenProbe* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // The graphs are 174 by 92 pixels and lie one above the other: the vertical one ends at 26 +
    // 92 = 118, and the horizontal one starts 6 pixels lower at 124.
    EXPECT_EQ(screen->m_pAllInOneVertical->geometry(), QRect(139, 26, 174, 92));
    EXPECT_EQ(screen->m_pAllInOneHorizontal->geometry(), QRect(139, 124, 174, 92));
    EXPECT_EQ(screen->m_pAllInOneVertical->GetDirection(), DIRECTION_Y);
    EXPECT_EQ(screen->m_pAllInOneHorizontal->GetDirection(), DIRECTION_X);
    // The value boxes sit at x 10, 32 pixels apart within a direction. The horizontal pair is 98
    // pixels below the vertical pair, the same step as between the graphs (124 - 26).
    EXPECT_EQ(screen->m_pFV1->pos(), QPoint(10, 49));
    EXPECT_EQ(screen->m_pFV2->pos(), QPoint(10, 81));
    EXPECT_EQ(screen->m_pFH1->pos(), QPoint(10, 147));
    EXPECT_EQ(screen->m_pFH2->pos(), QPoint(10, 179));
    EXPECT_EQ(screen->m_pLVerticalIcon->geometry(), QRect(6, 25, 25, 24));
    EXPECT_EQ(screen->m_pLHorizontalIcon->geometry(), QRect(6, 123, 25, 24));
    // Icons, value boxes and graphs lie side by side.
    for (QWidget* box : { screen->m_pFV1, screen->m_pFV2, screen->m_pFH1, screen->m_pFH2 }) {
        // Each of the four value boxes is compared with both icons and both graphs; the object
        // names in the message tell which pair overlaps.
        for (QWidget* other : { static_cast<QWidget*>(screen->m_pLVerticalIcon), static_cast<QWidget*>(screen->m_pLHorizontalIcon),
                 static_cast<QWidget*>(screen->m_pAllInOneVertical), static_cast<QWidget*>(screen->m_pAllInOneHorizontal) })
            EXPECT_FALSE(box->geometry().intersects(other->geometry())) << box->objectName().toStdString() << " "
                                                                      << other->objectName().toStdString();
    }
    // The captions start at x 33, just right of the direction icons, which end at 6 + 25 = 31.
    EXPECT_EQ(screen->m_pLVerticalResult->pos(), QPoint(33, 28));
    EXPECT_EQ(screen->m_pLHorizontalResult->pos(), QPoint(33, 126));
    // The two 18 by 18 icons are side by side (276 + 18 = 294), and the second ends at 312, inside
    // the graph's right edge at 139 + 174 = 313.
    EXPECT_EQ(screen->m_pLIconThermal->geometry(), QRect(276, 26, 18, 18));
    EXPECT_EQ(screen->m_pLIconTargets->geometry(), QRect(294, 26, 18, 18));
    EXPECT_EQ(screen->m_pLVerticalResult->font().pointSize(), 9);

    // With a single coupling the title has no coupling number or machine letters.
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(3280));
    EXPECT_EQ(screen->m_pLVerticalResult->text(), Text(1804));
    EXPECT_EQ(screen->m_pLHorizontalResult->text(), Text(1807));
    EXPECT_EQ(StatusText(), Text(1787));
    // PictureOf maps the label's centre colour back to the id the fixture wrote in that colour, so
    // this checks which picture file the screen loaded.
    EXPECT_EQ(PictureOf(screen->m_pLVerticalIcon), 0x080050B6);
    EXPECT_EQ(PictureOf(screen->m_pLHorizontalIcon), 0x080050B7);
    EXPECT_EQ(PictureOf(screen->m_pLIconThermal), 0x08004021);
    EXPECT_EQ(PictureOf(screen->m_pLIconTargets), 0x08004023);
    // A measured coupling used to average shows no hint.
    EXPECT_EQ(HintText(), QString());

    // The background shows beside the value frames.
    const QImage shot = screen->grab().toImage();
    // Pixel (4, 100) lies left of the icons (x from 6) and the value boxes (x from 10), so it must
    // show the background picture's colour.
    EXPECT_EQ(QColor(shot.pixel(4, 100)).rgb(), QColor(ColourOf(0x08004001)).rgb());
    // The screenshot is kept in the sysroot, so the layout can be looked at when a check fails.
    shot.save(k4test::Sysroot() + "/allinone.png");
}

// Follows the title, hint and status through a coupling's measurement state, the train size, the
// view rotation, the train type and a failing train check.
TEST_F(AllInOneScreenTest, TitlesAndHintsFollowTheCouplingAndTheTrain)
{
    // One coupling without measurements.
    BuildTrain(2, false);
    // The screen opens on a coupling without measurements, which gives hint 2783.
    AllInOneScreenProbe* screen = OpenScreen();
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(3280));
    EXPECT_EQ(HintText(), Text(2783));
    // A measurement not used to average.
    Measure(CouplingAt(1), 0.02, 0.01, 0.02, 0.01);
    // The measurement exists but is not used to average, which gives its own hint, 3433.
    CouplingAt(1)->GetMeasurementAt(0)->SetUsedToAverage(false);
    // Back leaves the screen; showing window 17 again makes it take the hint from the new
    // measurement state.
    Press(screen, 0x3009);
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
    EXPECT_EQ(HintText(), Text(3433));

    // Three couplings: the coupling number and the letters of its machines.
    CJXHintWidget::HideMessage();
    // Four machines give couplings at indices 1, 3 and 5; index 3 is coupling 2, between machines
    // B and C, which fill the %1 %2 %3 of text 3278.
    BuildTrain(4);
    Controller()->SetCurrentElementIndex(3);
    screen->UpdateResults();
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 3278 2 B C");
    // A rotated view swaps the order of the machine letters in the title.
    Controller()->SetViewRotated(true);
    screen->UpdateResults();
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 3278 2 C B");
    Controller()->SetViewRotated(false);

    // A vertical train: its own captions and direction pictures.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    // Going to window 18 and back shows the screen again, so it takes up the vertical train's
    // captions and pictures.
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(18, QVariant(), -1));
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
    EXPECT_EQ(screen->m_pLVerticalResult->text(), Text(2219));
    EXPECT_EQ(screen->m_pLHorizontalResult->text(), Text(2220));
    EXPECT_EQ(PictureOf(screen->m_pLVerticalIcon), 0x080050B8);
    EXPECT_EQ(PictureOf(screen->m_pLHorizontalIcon), 0x080050B9);

    // A train that fails its check.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_HORIZONTAL);
    // The train still has four machines, so machine index 2 exists for BreakTrainCheck.
    BreakTrainCheck();
    screen->UpdateResults();
    // After a failed train check the status bar shows 1788 instead of 1787.
    EXPECT_EQ(StatusText(), Text(1788));
}

// The newest measurement chooses the title: text 3280, 3279 or 2737 with one coupling, and text
// 3278, 3277 or 3316, each with the coupling number, with three.
TEST_F(AllInOneScreenTest, TitleTellsMissingDimensionsAndAMoveBeforeTheMachineLetters)
{
    struct Case {
        int machines;
        const char* newest; // "measured", "move" or "dimensions missing"
        QString title;
    } const cases[] = {
        { 2, "measured", Text(3280) },
        { 2, "move", Text(3279) },
        { 2, "dimensions missing", Text(2737) },
        { 4, "measured", "text 3278 1 A B" },
        { 4, "move", "text 3277 1" },
        { 4, "dimensions missing", "text 3316 1" },
    };
    // The screen is opened only for the first case; later cases rebuild the train under it and
    // rely on UpdateResults.
    AllInOneScreenProbe* screen = nullptr;
    for (const Case& c : cases) {
        BuildTrain(c.machines);
        CBCoupling* coupling = CouplingAt(1);
        const QString newest = QString::fromLatin1(c.newest);
        // A move measurement is added after the manual one, so it becomes the newest.
        if (newest == "move") {
            ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true), nullptr);
            ASSERT_TRUE(CSHBaseResultsWindow::IsLastMeasurementMove(coupling));
        } else if (newest == "dimensions missing") {
            // Clearing the mode of the only measurement is what makes its dimensions count as
            // missing.
            coupling->GetMeasurementAt(0)->SetMeasurementMode(CBBaseMeasurement::MEASUREMENT_MODE_NONE);
            ASSERT_TRUE(CSHTrainController::AreMeasurementDimensionsMissing(coupling));
        }
        if (!screen)
            screen = OpenScreen();
        screen->UpdateResults();
        EXPECT_EQ(screen->GetTitleLabel()->text(), c.title) << c.machines << " " << c.newest;
    }
    // Missing dimensions read as dashes and Enter leads to the dimensions.
    EXPECT_TRUE(screen->m_pLVAngle->text().startsWith("---"));
    manager->openings.clear();
    // Enter opens window 30000 with parameter 19.
    Press(screen, 0x3008);
    ASSERT_EQ(Openings().size(), 1);
    EXPECT_EQ(Openings()[0].id, 30000);
    EXPECT_EQ(Openings()[0].parameter, QVariant(19));
}

// Checks that each value label reads its value, a space and its short unit name, and that all four
// labels take the small font together as soon as any one of them is longer than 8 characters.
TEST_F(AllInOneScreenTest, ValuesCarryTheirUnitAndLongTextsSwitchAllLabelsToTheSmallFont)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    AllInOneScreenProbe* screen = OpenScreen();
    // The order is H angle, H offset, V angle, V offset: k below 2 is the X direction, and even k
    // is a first value.
    const QList<QLabel*> labels { screen->m_pLHAngle, screen->m_pLHOffset, screen->m_pLVAngle, screen->m_pLVOffset };
    bool sawSmall = false;
    bool sawLarge = false;
    bool sawEight = false;
    // Offset texts "0.01 mm" (7), "42.00 mm" (8, kept) and "-42.13 mm" (9).
    for (double value : { 0.01, 42.0, -42.125 }) {
        RemoveMeasurements(coupling);
        // The arguments are V angle, V offset, H angle, H offset, so each direction gets values of
        // differing sign and size.
        Measure(coupling, value, value / 2, -value, value);
        screen->UpdateResults();
        bool anyLong = false;
        for (int k = 0; k < 4; ++k) {
            const EDirection direction = k < 2 ? DIRECTION_X : DIRECTION_Y;
            QString first;
            QString second;
            double a = 0;
            double b = 0;
            // The expected text is built from the coupling's own result strings, so the check does
            // not depend on rounding rules.
            ASSERT_TRUE(coupling->GetResultInCurrentUnits(direction, first, second, a, b, RESULT_MEASURED_TO_TARGET));
            const QString unit = CSHTrainController::GetShortLabel(
                k % 2 == 0 ? coupling->GetFirstValueUnitName() : coupling->GetSecondValueUnitName());
            // With unit text 261 set to "mm" in the fixture, a label's length is the number's
            // length plus 3.
            EXPECT_EQ(labels[k]->text(), (k % 2 == 0 ? first : second) + " " + unit) << value;
            anyLong = anyLong || labels[k]->text().length() > 8;
            sawEight = sawEight || labels[k]->text().length() == 8;
        }
        // The font is decided for the whole set: one label of 9 characters, such as the -42.13 mm
        // offset, makes all four labels 9 point.
        for (QLabel* label : labels)
            EXPECT_EQ(label->font().pointSize(), anyLong ? 9 : 10) << value << " " << label->text().toStdString();
        (anyLong ? sawSmall : sawLarge) = true;
    }
    // All three flags make sure the small font, the large font and the 8-character boundary were
    // each actually reached.
    EXPECT_TRUE(sawSmall);
    EXPECT_TRUE(sawLarge);
    EXPECT_TRUE(sawEight);

    // Without measurements: dashes with the unit, black.
    RemoveMeasurements(coupling);
    screen->UpdateResults();
    // Without measurements the dashes still carry the unit after a space.
    EXPECT_TRUE(screen->m_pLVAngle->text().startsWith("--- ")) << screen->m_pLVAngle->text().toStdString();
    EXPECT_EQ(TextColour(screen->m_pLVAngle), QColor(Qt::black));
}

// A cardan coupling has only a first value per direction; its second labels hold a single space.
TEST_F(AllInOneScreenTest, CardanCouplingShowsItsFirstValueAndABlankSecondLabel)
{
    BuildTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    coupling->SetCouplingLength(300.0, "300");
    AllInOneScreenProbe* screen = OpenScreen();
    for (QLabel* second : { screen->m_pLHOffset, screen->m_pLVOffset })
        EXPECT_EQ(second->text(), " ");
    for (QLabel* first : { screen->m_pLHAngle, screen->m_pLVAngle }) {
        EXPECT_TRUE(first->text().endsWith(
            " " + CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName())))
            << first->text().toStdString();
        // The trimmed text must be longer than 2 characters, so there is a number in front of the
        // unit and not the unit alone.
        EXPECT_GT(first->text().trimmed().length(), 2);
    }
}

// Checks that value colours follow the tolerance levels, and that removing any one condition of
// the evaluation turns every value black.
TEST_F(AllInOneScreenTest, ValueColoursFollowTheLevelsOnlyWhileToleranceEvaluationIsActive)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    // Horizontal well inside, vertical angle between the two limits (the
    // manual angles are per 100 mm).
    Measure(coupling, 7, 0.01, 1, 0.01);
    // Level 0 is inside the tighter limits, 1 is between the two limits, and 2 is outside both, as
    // the LED cases also use them.
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET), 0);
    ASSERT_EQ(coupling->IsFirstValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 1);
    ASSERT_EQ(coupling->IsSecondValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 0);
    AllInOneScreenProbe* screen = OpenScreen();
    // Level 0 values show blue and the level 1 vertical angle shows dark green.
    EXPECT_EQ(TextColour(screen->m_pLHAngle), QColor(Qt::blue));
    EXPECT_EQ(TextColour(screen->m_pLHOffset), QColor(Qt::blue));
    EXPECT_EQ(TextColour(screen->m_pLVAngle), QColor(Qt::darkGreen));
    EXPECT_EQ(TextColour(screen->m_pLVOffset), QColor(Qt::blue));

    // Each condition of the evaluation turns the colours black.
    const std::function<void(bool)> switches[] = {
        [coupling](bool on) { coupling->SetToleranceEnabled(on); },
        [coupling](bool on) { on ? coupling->SetRPM(1500, "1500") : coupling->GetRPM().SetUndefined(); },
        [coupling](bool on) { coupling->GetMeasurementAt(0)->SetUsedToAverage(on); },
    };
    // Each switch removes one condition in turn (tolerance on, a defined rpm, a measurement used
    // to average) and then restores it, so the conditions are tested one at a time.
    for (const auto& change : switches) {
        change(false);
        screen->UpdateResults();
        for (QLabel* label : { screen->m_pLHAngle, screen->m_pLHOffset, screen->m_pLVAngle, screen->m_pLVOffset })
            EXPECT_EQ(TextColour(label), QColor(Qt::black)) << label->objectName().toStdString();
        change(true);
        screen->UpdateResults();
        // After each restore the dark green must come back, which shows the condition was the only
        // thing turned off.
        EXPECT_EQ(TextColour(screen->m_pLVAngle), QColor(Qt::darkGreen));
    }
}

// The hardware unit must run before the screen opens, so the screen finds it when it sets the
// LEDs.
TEST_F(AllInOneScreenTest, ToleranceLedsShowTheWorstDirection)
{
    StartHardwareUnit();
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    AllInOneScreenProbe* screen = OpenScreen();
    CheckToleranceLeds(screen, coupling);
}

TEST_F(AllInOneScreenTest, WithoutAHardwareUnitValuesAreStillShown)
{
    // Confirms no hardware unit is left from another test, so the screen runs without one.
    ASSERT_EQ(CJXHardware::GetHardwareUnit(), nullptr);
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    Measure(coupling, 7, 0.01, 1, 0.01);
    AllInOneScreenProbe* screen = OpenScreen();
    EXPECT_EQ(TextColour(screen->m_pLVAngle), QColor(Qt::darkGreen));
    EXPECT_FALSE(screen->m_pLVAngle->text().startsWith("---"));
    // Digit 0 still opens the results table when no hardware unit is present.
    Press(screen, 0x3018);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 18 });
}

// Checks the sign pictures beside the values for an angle-only format and for the left and right
// offset format.
TEST_F(AllInOneScreenTest, SignPicturesFollowTheCouplingFormat)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    AllInOneScreenProbe* screen = OpenScreen();

    // Without measurements the positive pictures; format 0 has no second one.
    coupling->SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    // The assertion makes sure the format was accepted for this coupling type before the pictures
    // are checked.
    coupling->SetCouplingFormat(CBBaseCoupling::CF_ANGLE);
    ASSERT_EQ(coupling->GetCouplingFormat(), CBBaseCoupling::CF_ANGLE);
    screen->UpdateResults();
    EXPECT_EQ(PictureOf(screen->m_pLVIcon1), 0x0800400D);
    EXPECT_EQ(PictureOf(screen->m_pLHIcon1), 0x0800400D);
    // -1 means the label shows no picture, or one whose colour the fixture does not know.
    EXPECT_EQ(PictureOf(screen->m_pLVIcon2), -1);

    // Format 4: "large_b" for the first value, "large_a" for the second,
    // positive or negative by the value's sign.
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling->SetCouplingLength(300.0, "300");
    // Spacer coupling with a length, so the left and right offset format can be chosen.
    coupling->SetCouplingFormat(CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    ASSERT_EQ(coupling->GetCouplingFormat(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    // The V and H results get opposite signs, so both the positive and the negative picture of
    // each value are reached.
    Measure(coupling, 0.05, -0.03, -0.05, 0.03);
    screen->UpdateResults();
    struct Row {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    } const rows[] = { { DIRECTION_X, screen->m_pLHIcon1, screen->m_pLHIcon2 },
        { DIRECTION_Y, screen->m_pLVIcon1, screen->m_pLVIcon2 } };
    for (const Row& row : rows) {
        QString a;
        QString b;
        double first = 0;
        double second = 0;
        ASSERT_TRUE(coupling->GetResultInCurrentUnits(row.direction, a, b, first, second, RESULT_MEASURED_TO_TARGET));
        // A first value of exactly 0 counts as positive.
        EXPECT_EQ(PictureOf(row.first), first >= 0 ? 0x08004029 : 0x0800402A) << row.direction;
        EXPECT_EQ(PictureOf(row.second), second >= 0 ? 0x08004027 : 0x08004028) << row.direction;
    }
}

// Checks that the background picture is set only when the current coupling changes between the
// cardan and the normal kind.
TEST_F(AllInOneScreenTest, CardanBackgroundIsSetOnceWhenSteppingOntoAndOffTheCardanCoupling)
{
    // Three machines give couplings at indices 1 and 3; only index 1 is made cardan.
    BuildTrain(3);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CouplingAt(1)->SetCouplingLength(300.0, "300");
    AllInOneScreenProbe* screen = OpenScreen();
    // The probe records the centre colour of each background it is given, and these colours tell
    // the two pictures apart.
    const QRgb normal = ColourOf(0x08004001);
    const QRgb cardan = ColourOf(0x0800407F);
    // The form's own background comes from the constructor, unseen here.
    EXPECT_EQ(screen->backgrounds, (QList<QRgb> { cardan }));
    // Updating on the same coupling must not set the background again.
    screen->UpdateResults();
    EXPECT_EQ(screen->backgrounds.size(), 1);
    Press(screen, 0x3001);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    screen->UpdateResults();
    EXPECT_EQ(screen->backgrounds, (QList<QRgb> { cardan, normal }));
    // Stepping right from the last coupling wraps to index 1 and sets the cardan background once
    // more without an explicit UpdateResults.
    Press(screen, 0x3001);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    EXPECT_EQ(screen->backgrounds, (QList<QRgb> { cardan, normal, cardan }));
}

// Checks the menu's item ids, in order, for each train state; the default item is 2 in every case.
TEST_F(AllInOneScreenTest, MenuOffersTheItemsWhoseConditionsHold)
{
    struct Case {
        const char* name;
        int machines;
        bool measured;
        bool vertical;
        bool flange;
        bool broken;
        QList<int> ids;
    } const cases[] = {
        { "one coupling measured", 2, true, false, false, false, { 1, 2, 3, 4, 6, 10 } },
        { "one coupling unmeasured", 2, false, false, false, false, { 1, 7, 3, 4, 6, 10 } },
        { "three couplings", 4, true, false, false, false, { 2, 3, 4, 5, 6, 10 } },
        { "vertical", 2, true, true, false, false, { 1, 2, 3, 4, 6 } },
        { "flange neighbour", 2, true, false, true, false, { 2, 3, 4, 6, 9, 10 } },
        { "train check fails", 2, true, false, false, true, { 1, 4, 6, 10 } },
    };
    AllInOneScreenProbe* screen = nullptr;
    for (const Case& c : cases) {
        BuildTrain(c.machines, c.measured);
        Train()->SetTrainType(c.vertical ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        // Machine index 2 is the right neighbour of coupling 1.
        if (c.flange)
            PutOnFlange(MachineAt(2), 1);
        if (c.broken)
            BreakTrainCheck();
        if (!screen)
            screen = OpenScreen();
        int defaultItem = 0;
        // Against the first case: an unmeasured coupling offers 7 instead of 2, a vertical train
        // drops 10, three couplings drop 1 and add 5, a flange neighbour drops 1 and adds 9, and a
        // failed check drops 2 and 3.
        EXPECT_EQ(MenuIds(screen, &defaultItem), c.ids) << c.name;
        EXPECT_EQ(defaultItem, 2) << c.name;
    }
}

// Checks the window and parameter that each menu command opens; 1347 and 1348 lead to the same
// places as 3 and 1.
TEST_F(AllInOneScreenTest, MenuCommandsOpenTheirScreens)
{
    BuildTrain(2);
    AllInOneScreenProbe* screen = OpenScreen();
    struct Case {
        int command;
        int window;
        QVariant parameter;
    } const cases[] = {
        { 1, 30003, QVariant() },
        { 2, 5, QVariant(2) },
        { 3, 1, QVariant(0) },
        { 1347, 1, QVariant(0) },
        { 1348, 30003, QVariant() },
        { 4, 18, QVariant() }, // the results table is shown as window 18
        { 6, 11, QVariant(30002) },
        { 7, 15, QVariant() },
    };
    for (const Case& c : cases) {
        // Window 17 is shown again before each command, so each opening starts from the screen.
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
        manager->openings.clear();
        // Any box the command shows is answered with its default, so the command can finish.
        Answering([&] { screen->OnMenu(c.command); });
        ASSERT_EQ(Openings().size(), 1) << c.command;
        EXPECT_EQ(Openings()[0].id, c.window) << c.command;
        EXPECT_EQ(Openings()[0].parameter, c.parameter) << c.command;
    }
}

TEST_F(AllInOneScreenTest, KeysSwitchCouplingsAndOpenTheNeighbouringScreens)
{
    // Six machines give five couplings at indices 1, 3, 5, 7 and 9.
    BuildTrain(6);
    AllInOneScreenProbe* screen = OpenScreen();
    // Digits 1 to 5: train indices 1, 3, 5, 7, 9.
    for (int digit = 4; digit >= 0; --digit) {
        // The loop counts down, so it ends on index 1, and the arrow checks below start there.
        Press(screen, 0x300F + digit);
        EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2 * digit + 1) << digit;
    }
    // Right steps to the next coupling, left back, wrapping at the ends.
    Press(screen, 0x3001);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    // Left twice from index 3 goes to 1 and then wraps to the last coupling, 9.
    Press(screen, 0x3000);
    Press(screen, 0x3000);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 9);
    // Key 0x3005 from the last coupling, index 9, wraps to index 1.
    Press(screen, 0x3005);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);

    struct Case {
        int key;
        int window;
        QVariant parameter;
    } const cases[] = {
        { 0x3018, 18, QVariant() }, // digit 0: the results table, shown as 18
        { 0x3019, 1, QVariant(0) }, // minus
        { 0x3009, 1, QVariant(0) }, // back
        { 0x300C, 1, QVariant(0) }, // results key
        { 0x3003, 1, QVariant(0) }, // down
        { 0x3002, 9, QVariant(1) }, // up, couplings can be stepped
        { 0x301A, 9, QVariant(0) }, // point
    };
    // Each key is pressed on a freshly shown window 17 with cleared openings, so exactly one
    // opening is expected.
    for (const Case& c : cases) {
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
        manager->openings.clear();
        Press(screen, c.key);
        ASSERT_EQ(Openings().size(), 1) << std::hex << c.key;
        EXPECT_EQ(Openings()[0].id, c.window) << std::hex << c.key;
        EXPECT_EQ(Openings()[0].parameter, c.parameter) << std::hex << c.key;
    }

    // Digit 9 rotates the view; right then steps to the previous coupling.
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
    // Key 0x3012 is digit 4 in the sequence above, so it selects index 2 * 3 + 1 = 7.
    Press(screen, 0x3012);
    ASSERT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 7);
    Press(screen, 0x3017);
    ASSERT_TRUE(Controller()->IsViewRotated());
    // With the view rotated, right goes from 7 to 5.
    Press(screen, 0x3001);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 5);
    // Reset, so the rotation does not carry over into the fixture's teardown.
    Controller()->SetViewRotated(false);
}

// With one coupling, up opens window 1 with parameter 1, or the flange corrections when the right
// neighbour stands on a flange.
TEST_F(AllInOneScreenTest, UpLeadsToFlangeCorrectionsOrFeetResultsWithOneCoupling)
{
    BuildTrain(2);
    AllInOneScreenProbe* screen = OpenScreen();
    Press(screen, 0x3002);
    ASSERT_EQ(Openings().size(), 1);
    EXPECT_EQ(Openings()[0].id, 1);
    EXPECT_EQ(Openings()[0].parameter, QVariant(1));

    // The right neighbour on a flange: its corrections, the machine current.
    PutOnFlange(MachineAt(2), 1);
    // Window 17 is shown again so the flange placement is taken into account for the next press.
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
    manager->openings.clear();
    Press(screen, 0x3002);
    ASSERT_EQ(Openings().size(), 1);
    EXPECT_EQ(Openings()[0].id, 14);
    // The flange machine becomes the current machine, and no box asks which one.
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DRAWN), MachineAt(2));
    EXPECT_TRUE(boxes.isEmpty());
}

// With flange machines on both sides the screen asks; cancelling the question still opens the
// corrections, with the left machine current.
TEST_F(AllInOneScreenTest, TwoFlangeNeighboursAskAndCancellingTakesTheLeftMachine)
{
    BuildTrain(2);
    PutOnFlange(MachineAt(0), 1);
    PutOnFlange(MachineAt(2), 1);
    MachineAt(0)->SetName("Left", false);
    MachineAt(2)->SetName("Right", false);
    AllInOneScreenProbe* screen = OpenScreen();
    // Without a choice the right machine is taken.
    EXPECT_EQ(screen->GetFlangeMachine(false), MachineAt(2));

    // Cancel the box with the back key.
    EXPECT_EQ(PressCancellingBoxes(screen, 0x3002), QStringList { Text(2405) });
    ASSERT_EQ(Openings().size(), 1);
    EXPECT_EQ(Openings()[0].id, 14);
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DRAWN), MachineAt(0));
}

// With a failed train check each key shows box 2769 and opens the dimensions, window 30000. The
// parameter is the window the key opens otherwise: 1 for down, 9 for up and point.
TEST_F(AllInOneScreenTest, FailedTrainCheckLeadsToTheDimensions)
{
    BuildTrain(4);
    AllInOneScreenProbe* screen = OpenScreen();
    BreakTrainCheck();
    struct Case {
        int key;
        int parameter;
    } const cases[] = { { 0x3003, 1 }, { 0x3002, 9 }, { 0x301A, 9 } };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
        manager->openings.clear();
        Press(screen, c.key);
        EXPECT_EQ(boxes, QStringList { Text(2769) }) << std::hex << c.key;
        ASSERT_EQ(Openings().size(), 1) << std::hex << c.key;
        EXPECT_EQ(Openings()[0].id, 30000);
        EXPECT_EQ(Openings()[0].parameter, QVariant(c.parameter)) << std::hex << c.key;
    }
}

// Each jump opens its screen with the given parameter, or, after a failed check, the dimensions
// with that screen's id as the parameter.
TEST_F(AllInOneScreenTest, JumpsOpenTheirScreenWithTheParameterOrTheDimensionsWhenTheCheckFails)
{
    BuildTrain(4);
    AllInOneScreenProbe* screen = OpenScreen();
    struct Case {
        const char* name;
        std::function<void()> jump;
        int window;
        int parameter;
        int dimensionsParameter;
    } const cases[] = {
        { "GoToFeetResults", [screen] { screen->GoToFeetResults(2); }, 1, 2, 1 },
        { "GoToEnhancedOverview", [screen] { screen->GoToEnhancedOverview(3); }, 9, 3, 9 },
    };
    // The unbroken pass runs first, because BreakTrainCheck is not undone.
    for (bool broken : { false, true }) {
        if (broken)
            BreakTrainCheck();
        for (const Case& c : cases) {
            ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
            manager->openings.clear();
            Answering(c.jump);
            ASSERT_EQ(Openings().size(), 1) << c.name << broken;
            if (broken) {
                EXPECT_EQ(boxes, QStringList { Text(2769) }) << c.name;
                EXPECT_EQ(Openings()[0].id, 30000) << c.name;
                EXPECT_EQ(Openings()[0].parameter, QVariant(c.dimensionsParameter)) << c.name;
            } else {
                EXPECT_TRUE(boxes.isEmpty()) << c.name;
                EXPECT_EQ(Openings()[0].id, c.window) << c.name;
                EXPECT_EQ(Openings()[0].parameter, QVariant(c.parameter)) << c.name;
            }
        }
    }
}

// Coupling index 3 lies between machines at indices 2 and 4; only the left one is put on a flange.
TEST_F(AllInOneScreenTest, FlangeCorrectionsOpenWithTheFlangeMachineCurrent)
{
    BuildTrain(4);
    Controller()->SetCurrentElementIndex(3);
    AllInOneScreenProbe* screen = OpenScreen();
    EXPECT_FALSE(screen->HasFlangeMachine());
    // The left neighbour of the second coupling stands on a flange.
    PutOnFlange(MachineAt(2), 1);
    // The screen is shown again after the flange change, before HasFlangeMachine is asked.
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
    manager->openings.clear();
    ASSERT_TRUE(screen->HasFlangeMachine());
    Answering([screen] { screen->GoToFlangeCorrections(); });
    ASSERT_EQ(Openings().size(), 1);
    EXPECT_EQ(Openings()[0].id, 14);
    // The corrections open with no parameter; the machine is passed by making it current.
    EXPECT_EQ(Openings()[0].parameter, QVariant());
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DRAWN), MachineAt(2));
    EXPECT_TRUE(boxes.isEmpty());
}

// Checks the static level functions directly: the measured result against the target gives 0 or 1
// per value, and a null coupling gives 2 for both values in each direction.
TEST_F(AllInOneScreenTest, ValueLevelsAreThoseOfTheMeasuredResultAgainstTheTarget)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    // Horizontal well inside; the vertical angle between the two limits, its
    // offset inside (the manual angles are per 100 mm).
    Measure(coupling, 7, 0.01, 1, 0.01);
    const struct {
        CBCoupling* coupling;
        EDirection direction;
        int first;
        int second;
    } cases[] = {
        { coupling, DIRECTION_X, 0, 0 },
        { coupling, DIRECTION_Y, 1, 0 },
        { nullptr, DIRECTION_X, 2, 2 },
        { nullptr, DIRECTION_Y, 2, 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSHAllInOneResults::GetFirstValueLevel(c.coupling, c.direction), c.first)
            << (c.coupling != nullptr) << c.direction;
        EXPECT_EQ(CSHAllInOneResults::GetSecondValueLevel(c.coupling, c.direction), c.second)
            << (c.coupling != nullptr) << c.direction;
    }
}

// Without a current coupling, updating leaves the labels and the title as they were.
TEST_F(AllInOneScreenTest, MissingTrainOrCouplingLeavesTheScreenAsItWas)
{
    BuildTrain(2);
    AllInOneScreenProbe* screen = OpenScreen();
    const QString shown = screen->m_pLVAngle->text();
    const QString title = screen->GetTitleLabel()->text();

    // The current element a machine: no current coupling.
    Controller()->SetCurrentElementIndex(0);
    screen->UpdateResults();
    EXPECT_EQ(screen->m_pLVAngle->text(), shown);
    EXPECT_EQ(screen->GetTitleLabel()->text(), title);

    // A train of one machine.
    Train()->RemoveAllTrainElements();
    ASSERT_NE(Train()->AddMachineAt(0), nullptr);
    Controller()->SetCurrentElementIndex(0);
    screen->UpdateResults();
    // Painting runs on this train too.
    screen->grab();
    EXPECT_EQ(screen->m_pLVAngle->text(), shown);
    // Item 5, offered with three couplings, must not appear.
    EXPECT_EQ(MenuIds(screen).contains(5), false);
    // The right key and key 0x3004 are pressed on a train without couplings; the test only needs
    // these presses to complete.
    Press(screen, 0x3001);
    Press(screen, 0x3004);
}
