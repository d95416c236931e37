/*
 * Tests the coupling results screen (CSHResults) on a fixture that builds machine trains, measures
 * couplings and records the windows the screen asks to open. Each test builds a train, opens the
 * screen with OpenResults, changes the model, then calls UpdateResults, Reopen or a key press and
 * checks texts, colours, pictures, menu ids, LEDs and recorded openings. Pictures are told apart
 * by colour: AddScreenPictures writes one-colour files and records each colour's id in m_ids, and
 * PixelId maps a single pixel back to an id through PictureId. The manager's openings list is
 * cleared after every open, so later checks see only what the key or call under test opened.
 */
#include "apps/shaft/results/CSHFlangeDetailsPopup.h"
#include "apps/shaft/results/CSHResults.h"
#include "apps/shaft/tests/results/AllInOneFixture.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionListItem.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBFlange.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QPalette>
#include <QPoint>
#include <QStringList>
#include <QTimer>

// The coupling results screen, window 30002, on the all-in-one fixture: the
// real screen from the program's window factory, recording windows for the
// screens it opens (window 17 among them), and one-colour pictures for the
// screen's own picture ids.
class CouplingResultsTest : public AllInOneTest {
protected:
    // Replaces the fixture's window manager with a recording ShellTestWindowManager and registers
    // it as the global instance, so windows the screen switches to are recorded instead of shown.
    void SetUp() override
    {
        AllInOneTest::SetUp();
        // The base SetUp's manager is freed here; the static instance pointer is overwritten two
        // lines on, so nothing is left pointing at the deleted object.
        delete manager;
        manager = new ShellTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        manager->ids = { 1, 2, 5, 9, 11, 14, 15, 17, 18, 30000, 30001, 30003 };
        QMap<int, QString> texts = AllInOneTexts();
        // These three texts get the fixture's Text(n), so tests can compare whole strings. Texts
        // 1782 and 2398 keep a %1 for the coupling number, so the second coupling's title reads
        // "text 1782 2".
        for (int n : { 1783, 2399, 1806 })
            texts.insert(n, Text(n));
        texts.insert(1782, "text 1782 %1");
        texts.insert(2398, "text 2398 %1");
        k4test::UseEnglishTexts(texts);
        // Runs after the texts are installed, so both are ready before any test opens the screen.
        AddScreenPictures();
    }

    // The pictures only this screen uses, in colours apart from the
    // fixture's (blue 100 instead of 200).
    void AddScreenPictures()
    {
        QList<long> ids { 0x08004000, 0x0800407E, 0x08004010, 0x08004011, 0x08004012, 0x08004013, 0x08004024,
            0x08004025, 0x08004026 };
        // Appends the inclusive range 0x0800402F to 0x0800404F, 33 more ids.
        for (long id = 0x0800402F; id <= 0x0800404F; ++id)
            ids << id;
        int k = 1;
        for (long id : ids) {
            // Ids without a pixmap path are skipped before k is advanced, so the written pictures
            // get consecutive colour numbers.
            if (CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                continue;
            // Red steps through 40 values and green rises once every 40 pictures, so each picture
            // gets its own colour. For example, k = 1 gives (24, 40, 100) and k = 40 gives (20,
            // 44, 100).
            const QColor colour = QColor::fromRgb(20 + 4 * (k % 40), 40 + 4 * (k / 40), 100);
            ++k;
            QSize size(30, 20);
            // The two background ids are tested first because 0x0800407E is also above 0x08004024
            // and would otherwise get the 57 x 45 size.
            if (id == 0x08004000 || id == 0x0800407E)
                size = QSize(320, 240);
            else if (id >= 0x08004024)
                size = QSize(57, 45);
            WritePicture(id, size, colour);
            // Keyed by rgb() so that a colour read back from a pixel finds its id.
            m_ids.insert(colour.rgb(), id);
        }
    }

    // Runs a MessageBoxAnswerer around the switch, so boxes raised while the screen opens are
    // answered and their texts kept in boxes. The result is null if the cached window is not a
    // CSHResults.
    CSHResults* OpenResults()
    {
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        // The qualified call uses CJXWindowManager's own SwitchToMethod and skips any override in
        // the test manager.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(
            CSHWindowManager::WINDOW_COUPLING_RESULTS, QVariant(), -1));
        answerer.Stop();
        boxes = answerer.texts;
        // Clears the opening of the results screen itself, so tests count only later openings.
        manager->openings.clear();
        return qobject_cast<CSHResults*>(
            manager->GetWindowCache().Take(CSHWindowManager::WINDOW_COUPLING_RESULTS));
    }
    void Reopen()
    {
        // Uses ASSERT so a failed switch ends the calling test. No answerer runs here, so boxes is
        // left as it was.
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(
            CSHWindowManager::WINDOW_COUPLING_RESULTS, QVariant(), -1));
        manager->openings.clear();
    }
    // Builds a throwaway menu, lets the screen fill it and returns the option ids in menu order.
    QList<int> MenuIds(CSHResults* screen)
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    static QString HintText()
    {
        // Returns an empty string when no hint widget exists, so tests can compare with QString()
        // instead of dereferencing null.
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }
    static QString StatusText()
    {
        // Reads the status message only when a status bar instance exists.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    static void BreakTrainCheck()
    {
        // Sets reference distance -999.666 on fixation 1 of machine 2. The assertion confirms that
        // CheckTrainBeforeResults now fails before a test relies on it.
        MachineAt(2)->GetFixationAt(1)->SetReferenceDistance(-999.666, "");
        ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    }
    // The colour of a picture pixel as an id of the fixture, or 0 for a
    // transparent pixel.
    long PixelId(const QPixmap* pixmap, int x, int y) const
    {
        // Converting to ARGB32 keeps the alpha channel, so transparent pixels can be recognised.
        const QImage image = pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor colour = image.pixelColor(x, y);
        if (colour.alpha() == 0)
            return 0;
        // A 1 x 1 pixmap of the pixel's colour lets PictureId's colour lookup serve single pixels.
        QPixmap one(1, 1);
        one.fill(colour);
        return PictureId(&one);
    }
};

TEST_F(CouplingResultsTest, FactoryRowAndOpeningPlacesTheForm)
{
    // BuildTrain(2) gives a single coupling, which is why the title is expected without a number.
    BuildTrain(2);
    CSHResults* screen = OpenResults();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "CSHResults");
    // Fixes the layout: icons at x 7, result captions at x 32, and value labels at x 198 and 108
    // wide.
    EXPECT_EQ(screen->m_pLVerticalIcon->geometry(), QRect(7, 25, 25, 25));
    EXPECT_EQ(screen->m_pLHorizontalIcon->geometry(), QRect(7, 123, 25, 25));
    EXPECT_EQ(screen->m_pLVerticalResult->pos(), QPoint(32, 25));
    EXPECT_EQ(screen->m_pLHorizontalResult->pos(), QPoint(32, 125));
    EXPECT_EQ(screen->m_pLIconThermal->geometry(), QRect(270, 25, 18, 18));
    EXPECT_EQ(screen->m_pLIconTargets->geometry(), QRect(288, 25, 18, 18));
    EXPECT_EQ(screen->m_pLVSmiley->pos(), QPoint(119, 64));
    EXPECT_EQ(screen->m_pLHSmiley->pos(), QPoint(119, 162));
    EXPECT_EQ(screen->m_pLVAngle->geometry(), QRect(198, 48, 108, 26));
    EXPECT_EQ(screen->m_pLHOffset->geometry(), QRect(198, 182, 108, 26));
    EXPECT_EQ(screen->m_pLHCouplings->geometry(), QRect(24, 151, 86, 60));
    EXPECT_EQ(screen->m_pLVOffsetIcon->pos(), QPoint(156, 82));
    EXPECT_EQ(screen->m_pLVAngle->font().pointSize(), 10);
    EXPECT_TRUE(screen->m_pLVAngle->font().bold());

    // One coupling: no number in the title.
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1783));
    EXPECT_EQ(screen->m_pLVerticalResult->text(), Text(1804));
    EXPECT_EQ(screen->m_pLHorizontalResult->text(), Text(1807));
    EXPECT_EQ(StatusText(), Text(1787));
    EXPECT_EQ(PictureOf(screen->m_pLVerticalIcon), 0x080050B6);
    EXPECT_EQ(PictureOf(screen->m_pLIconThermal), 0x08004021);
    EXPECT_EQ(PictureOf(screen->m_pLIconTargets), 0x08004023);
    EXPECT_EQ(HintText(), QString());

    // Pixel (4, 100) lies left of every label placed above, whose leftmost edge is x 7, so it
    // shows the background picture 0x08004000.
    const QImage shot = screen->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(4, 100)).rgb(), QColor(ColourOf(0x08004000)).rgb());
    // Saves the grabbed screen under the sysroot as couplingresults.png.
    shot.save(k4test::Sysroot() + "/couplingresults.png");
}

TEST_F(CouplingResultsTest, TitlesCaptionsAndWarnings)
{
    BuildTrain(2, false);
    CSHResults* screen = OpenResults();
    // Right after opening, the hint shows text 2783, the angle shows "---" and the vertical smiley
    // is 0x08004058.
    EXPECT_EQ(HintText(), Text(2783));
    EXPECT_TRUE(screen->m_pLVAngle->text().startsWith("---"));
    EXPECT_EQ(PictureOf(screen->m_pLVSmiley), 0x08004058);

    // The only measurement is taken and then excluded from averaging; after reopening, the hint
    // changes to 3433.
    Measure(CouplingAt(1), 0.02, 0.01, 0.02, 0.01);
    CouplingAt(1)->GetMeasurementAt(0)->SetUsedToAverage(false);
    Reopen();
    EXPECT_EQ(HintText(), Text(3433));

    // Hides the hint so it does not carry into the checks that follow.
    CJXHintWidget::HideMessage();
    BuildTrain(4);
    // With four elements, index 3 is the second coupling, so the title carries the number 2.
    Controller()->SetCurrentElementIndex(3);
    screen->UpdateResults();
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1782 2");
    // A move measurement on the current coupling switches the title from text 1782 to text 2398
    // and keeps the number.
    ASSERT_NE(CouplingAt(3)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true), nullptr);
    screen->UpdateResults();
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 2398 2");

    // A vertical train changes both captions and both direction icons and drops the rotate-view
    // menu item.
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
    Reopen();
    EXPECT_EQ(screen->m_pLVerticalResult->text(), Text(2219));
    EXPECT_EQ(screen->m_pLHorizontalResult->text(), Text(2220));
    EXPECT_EQ(PictureOf(screen->m_pLVerticalIcon), 0x080050B8);
    EXPECT_EQ(PictureOf(screen->m_pLHorizontalIcon), 0x080050B9);
    EXPECT_FALSE(MenuIds(screen).contains(CSHResults::MENU_ROTATE_VIEW));
    Train()->SetTrainType(CBTrain::TRAIN_TYPE_HORIZONTAL);
    // Back on a horizontal train, a failed train check makes the status read 1788 instead of 1787.
    BreakTrainCheck();
    screen->UpdateResults();
    EXPECT_EQ(StatusText(), Text(1788));
}

TEST_F(CouplingResultsTest, ValueColoursFollowTheLevelsOnlyWhileEvaluationIsOn)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    // Measure takes the vertical angle and offset first, then the horizontal pair. Vertical angle
    // 7 shows dark green, and horizontal 1 / 0.01 shows blue.
    UseToleranceTable(coupling);
    Measure(coupling, 7, 0.01, 1, 0.01);
    CSHResults* screen = OpenResults();
    EXPECT_EQ(TextColour(screen->m_pLHAngle), QColor(0, 0, 255));
    EXPECT_EQ(TextColour(screen->m_pLHOffset), QColor(0, 0, 255));
    EXPECT_EQ(TextColour(screen->m_pLVAngle), QColor(Qt::darkGreen));
    EXPECT_EQ(PictureOf(screen->m_pLHSmiley), 0x08004004);
    EXPECT_EQ(PictureOf(screen->m_pLVSmiley), 0x08004067);
    EXPECT_EQ(screen->m_pLVSmiley->size(), QSize(26, 26));
    QString first;
    QString second;
    double a = 0;
    double b = 0;
    // The labels must equal the coupling's own formatted strings, each followed by a space and its
    // unit name.
    ASSERT_TRUE(coupling->GetResultInCurrentUnits(DIRECTION_Y, first, second, a, b, RESULT_MEASURED_TO_TARGET));
    EXPECT_EQ(screen->m_pLVAngle->text(), first + " " + coupling->GetFirstValueUnitName());
    EXPECT_EQ(screen->m_pLVOffset->text(), second + " " + coupling->GetSecondValueUnitName());

    // Each switch removes one condition for evaluation: the tolerance, the RPM (set to 1500 or
    // made undefined) and the averaged measurement.
    const std::function<void(bool)> switches[] = {
        [coupling](bool on) { coupling->SetToleranceEnabled(on); },
        [coupling](bool on) { on ? coupling->SetRPM(1500, "1500") : coupling->GetRPM().SetUndefined(); },
        [coupling](bool on) { coupling->GetMeasurementAt(0)->SetUsedToAverage(on); },
    };
    // Each condition is turned back on before the next loop, so only one is off at a time. Any
    // single one off turns all four values black and both smileys to 0x08004058.
    for (const auto& change : switches) {
        change(false);
        screen->UpdateResults();
        for (QLabel* label : { screen->m_pLHAngle, screen->m_pLHOffset, screen->m_pLVAngle, screen->m_pLVOffset })
            EXPECT_EQ(TextColour(label), QColor(Qt::black)) << label->objectName().toStdString();
        EXPECT_EQ(PictureOf(screen->m_pLHSmiley), 0x08004058);
        EXPECT_EQ(PictureOf(screen->m_pLVSmiley), 0x08004058);
        change(true);
        screen->UpdateResults();
        EXPECT_EQ(TextColour(screen->m_pLVAngle), QColor(Qt::darkGreen));
    }
}

TEST_F(CouplingResultsTest, VerticalValuesThatReadZeroShowNoMinus)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    // Vertically a hair below zero, horizontally clearly negative.
    Measure(coupling, -0.000004, -0.004, -0.05, -0.05);
    CSHResults* screen = OpenResults();
    // -0.000004 and -0.004 must read as "0.0..." with no minus sign.
    for (QLabel* label : { screen->m_pLVAngle, screen->m_pLVOffset }) {
        EXPECT_TRUE(label->text().startsWith("0.0")) << label->text().toStdString();
        EXPECT_FALSE(label->text().contains('-')) << label->text().toStdString();
    }
    // -0.05 in both horizontal values stays visibly negative.
    for (QLabel* label : { screen->m_pLHAngle, screen->m_pLHOffset })
        EXPECT_TRUE(label->text().startsWith('-')) << label->text().toStdString();
}

TEST_F(CouplingResultsTest, SmileysFollowTheToleranceType)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    // Max-value tolerance; the dynamic_cast checks that the coupling really holds a
    // CBToleranceMaxValue.
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    auto* maxValues = dynamic_cast<CBToleranceMaxValue*>(coupling->GetTolerance());
    ASSERT_NE(maxValues, nullptr);
    Measure(coupling, 1, 0.01, 1, 0.01);
    // IsInTolerances gives 0, 1 or 2, which indexes the three-picture arrays below.
    const int h = coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET);
    const int v = coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    CSHResults* screen = OpenResults();
    // Shared tolerances use the together set for both directions; separate ones use a set per
    // direction.
    const long together[3] = { 0x08004059, 0x08004068, 0x0800405A };
    const long horizontal[3] = { 0x0800405B, 0x08004069, 0x0800405D };
    const long vertical[3] = { 0x0800405C, 0x0800406A, 0x0800405E };
    EXPECT_EQ(PictureOf(screen->m_pLHSmiley), together[h]);
    EXPECT_EQ(PictureOf(screen->m_pLVSmiley), together[v]);
    maxValues->SetSeparateVHTolerances(true);
    screen->UpdateResults();
    // Read again after the switch, because the expected picture depends on the level computed
    // under the new setting.
    const int hSeparate = coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET);
    const int vSeparate = coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    EXPECT_EQ(PictureOf(screen->m_pLHSmiley), horizontal[hSeparate]);
    EXPECT_EQ(PictureOf(screen->m_pLVSmiley), vertical[vSeparate]);
}

TEST_F(CouplingResultsTest, CardanShowsOnlyTheFirstValueAndSwitchesTheBackgroundOnce)
{
    // BuildTrain(3) gives couplings at indices 1 and 3; only the second is made cardan.
    BuildTrain(3);
    CouplingAt(3)->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    CSHResults* screen = OpenResults();
    // The screen opens on coupling 1, so the cardan background is not shown yet.
    EXPECT_FALSE(screen->IsCardanBackgroundShown());
    screen->SwitchToCoupling(3);
    EXPECT_TRUE(screen->IsCardanBackgroundShown());
    // A cardan coupling blanks both offsets to a single space but keeps the angle.
    EXPECT_EQ(screen->m_pLVOffset->text(), " ");
    EXPECT_EQ(screen->m_pLHOffset->text(), " ");
    EXPECT_FALSE(screen->m_pLVAngle->text().trimmed().isEmpty());
    // The background pixel now has the colour of 0x0800407E instead of 0x08004000, and the
    // vertical coupling picture is 0x08004024.
    EXPECT_EQ(QColor(screen->grab().toImage().pixel(4, 100)).rgb(), QColor(ColourOf(0x0800407E)).rgb());
    EXPECT_EQ(PictureOf(screen->m_pLVCouplings), 0x08004024);
    // An update on the same cardan coupling keeps its background; only switching back to coupling
    // 1 restores the normal one.
    screen->UpdateResults();
    EXPECT_TRUE(screen->IsCardanBackgroundShown());
    screen->SwitchToCoupling(1);
    EXPECT_FALSE(screen->IsCardanBackgroundShown());
    EXPECT_EQ(QColor(screen->grab().toImage().pixel(4, 100)).rgb(), QColor(ColourOf(0x08004000)).rgb());
}

TEST_F(CouplingResultsTest, StandardCouplingPictureShiftsAndTiltsOnlyOutsideTheTighterLimit)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    CSHResults* screen = OpenResults();
    // dy is the vertical pixel shift expected for the right shaft. rightShaft is its picture,
    // which changes with the sign of the angle: 0x08004012 for positive, 0x08004013 for negative.
    struct Case {
        double vAngle;
        double vOffset;
        long rightShaft;
        int dy;
    } const cases[] = {
        { 1, 0.01, 0x08004011, 0 }, // within the tighter limits
        { 1, 0.5, 0x08004011, -10 }, // offset up
        { 1, -0.5, 0x08004011, 10 }, // offset down
        { 20, 0.01, 0x08004012, 0 }, // angle positive
        { -20, -0.5, 0x08004013, 10 },
    };
    for (const Case& c : cases) {
        // Clears earlier cases so only the current measurement feeds the result.
        RemoveMeasurements(coupling);
        Measure(coupling, c.vAngle, c.vOffset, 1, 0.01);
        screen->UpdateResults();
        const QPixmap* picture = screen->m_pLVCouplings->pixmap();
        ASSERT_NE(picture, nullptr);
        // Picture size 86 x 60 matches the m_pLHCouplings label geometry checked in the first
        // test.
        ASSERT_EQ(picture->size(), QSize(86, 60));
        // Left shaft 30 x 20 at (11, 20); right shaft at (45, 20 + dy).
        EXPECT_EQ(PixelId(picture, 20, 30), 0x08004010);
        // The probes sit at the shaft's middle row and 5 pixels outside each edge. With dy = -10
        // the shaft covers rows 10..29, so row 20 must be the shaft while rows 5 and 35 are
        // transparent.
        EXPECT_EQ(PixelId(picture, 60, 30 + c.dy), c.rightShaft) << c.vAngle << " " << c.vOffset;
        EXPECT_EQ(PixelId(picture, 60, 15 + c.dy), 0) << c.vAngle << " " << c.vOffset;
        EXPECT_EQ(PixelId(picture, 60, 45 + c.dy), 0) << c.vAngle << " " << c.vOffset;
    }
    // The horizontal direction stays straight.
    EXPECT_EQ(PixelId(screen->m_pLHCouplings->pixmap(), 60, 30), 0x08004011);
    EXPECT_EQ(PixelId(screen->m_pLHCouplings->pixmap(), 60, 15), 0);
}

TEST_F(CouplingResultsTest, SpacerPicturesAndSignIconsByFormat)
{
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    Measure(coupling, -1, -1, 0.01, 0.01);
    CSHResults* screen = OpenResults();
    // A manual measurement has no spacer results: the undefined values are
    // outside the tighter limit and count as 0, so as positive, in the
    // picture, and as negative for the sign icons.
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    // Switching to spacer gives the offset-left / offset-right format. It is asserted because the
    // expected pictures depend on it.
    ASSERT_EQ(coupling->GetCouplingFormat(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    screen->UpdateResults();
    QString first;
    QString second;
    double a = 0;
    double b = 0;
    ASSERT_TRUE(coupling->GetResultInCurrentUnits(DIRECTION_Y, first, second, a, b, RESULT_MEASURED_TO_TARGET));
    // The spacer result of a manual measurement reads -999.666 and level 2, as the comment above
    // explains.
    ASSERT_EQ(a, -999.666);
    ASSERT_EQ(coupling->IsFirstValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 2);
    EXPECT_EQ(PictureOf(screen->m_pLVCouplings), 0x08004037); // pp of the spacer set
    EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), 0x0800402A);
    EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), 0x08004028);

    // Without measurements: zz and the positive signs.
    coupling->GetMeasurementAt(0)->SetUsedToAverage(false);
    RemoveMeasurements(coupling);
    screen->UpdateResults();
    EXPECT_EQ(PictureOf(screen->m_pLVCouplings), 0x08004033);
    EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), 0x08004029);
    EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), 0x08004027);

    // Negative values (undefined ones too) by format; angle-only formats
    // show no second sign.
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    // Short flex with -1 / -1, so both vertical values are negative for every case below.
    Measure(coupling, -1, -1, 0.01, 0.01);
    struct Case {
        int type;
        int format;
        long firstNegative;
        // -1 is the expected value when the format shows no second sign.
        long secondNegative;
    } const cases[] = { { CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CF_ANGLE, 0x0800400E, -1 },
        { CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_GAP, 0x0800400E, -1 },
        { CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_ANGLE_OFFSET, 0x0800400E, 0x0800400C },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT, 0x0800402C, 0x0800402E },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, 0x08004089, 0x0800408B },
        { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_OFFSET_LEFT, 0x0800400E, 0x0800400C } };
    for (const Case& c : cases) {
        // The type is set before the format, and the format is asserted, so the case's format is
        // the one in force when the screen updates.
        coupling->SetCouplingType(CBBaseCoupling::ECouplingType(c.type));
        coupling->SetCouplingFormat(CBBaseCoupling::ECouplingFormat(c.format));
        ASSERT_EQ(coupling->GetCouplingFormat(), c.format);
        screen->UpdateResults();
        EXPECT_EQ(PictureOf(screen->m_pLVAngleIcon), c.firstNegative) << c.format;
        EXPECT_EQ(PictureOf(screen->m_pLVOffsetIcon), c.secondNegative) << c.format;
    }
}

TEST_F(CouplingResultsTest, ToleranceLedsShowTheWorstDirection)
{
    // Hardware is started before the screen opens, so the shared CheckToleranceLeds helper can
    // read the LEDs it drives.
    StartHardwareUnit();
    BuildTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    UseToleranceTable(coupling);
    CSHResults* screen = OpenResults();
    CheckToleranceLeds(screen, coupling);
}

TEST_F(CouplingResultsTest, KeysStepCouplingsAndOpenTheOtherViews)
{
    // Four elements give couplings at element indices 1, 3 and 5.
    BuildTrain(4);
    CSHResults* screen = OpenResults();
    // Digits 6, 7 and 8 are taken and do nothing.
    for (int key : { 0x3014, 0x3015, 0x3016 }) {
        // These keys are consumed (true) but open nothing and leave the current coupling at index
        // 1.
        EXPECT_TRUE(screen->OnNumericKey(key));
        EXPECT_TRUE(manager->openings.isEmpty());
        EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    }
    Press(screen, 0x3010); // digit 2
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    Press(screen, 0x3001); // right: next
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 5);
    Press(screen, 0x3004); // long left: previous
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    EXPECT_EQ(screen->GetTitleLabel()->text(), "text 1782 2");
    // More than one coupling adds the next-coupling menu item.
    EXPECT_TRUE(MenuIds(screen).contains(CSHResults::MENU_NEXT_COUPLING));

    // Rotated: left and right, short and long, exchange their directions.
    Controller()->SetViewRotated(true);
    struct Step {
        int key;
        int document;
    } const steps[] = { { 0x3000, 5 }, { 0x3004, 5 }, { 0x3001, 1 }, { 0x3005, 1 } };
    for (const Step& step : steps) {
        // Resets to the middle coupling before each key, so every step starts at index 3 and leads
        // to 5 or 1.
        Controller()->SetCurrentElementIndex(3);
        Press(screen, step.key);
        EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), step.document)
            << std::hex << step.key;
    }
    // Rotation is turned off again so the jumps below use normal directions.
    Controller()->SetViewRotated(false);

    // Up with several couplings: the enhanced overview; down and the
    // results keys the feet results.
    struct Jump {
        int key;
        int id;
        int parameter;
    } const jumps[] = { { 0x3002, 9, 1 }, { 0x3003, 1, 0 }, { 0x3009, 1, 0 }, { 0x300C, 1, 0 }, { 0x3019, 1, 0 },
        { 0x301A, 9, 0 } };
    for (const Jump& jump : jumps) {
        // Each jump starts from a fresh open with cleared openings, so exactly one recorded
        // opening, with its id and parameter, belongs to the key.
        Reopen();
        Press(screen, jump.key);
        ASSERT_EQ(manager->openings.size(), 1) << std::hex << jump.key;
        EXPECT_EQ(manager->openings[0].id, jump.id) << std::hex << jump.key;
        EXPECT_EQ(manager->openings[0].parameter, QVariant(jump.parameter)) << std::hex << jump.key;
    }

    // With the overview setting stepping goes on to the all-in-one screen.
    SetProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 1);
    Reopen();
    Press(screen, 0x3001);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 17 });
    SetProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 0);

    // A train that fails its check: information, then the dimensions.
    Reopen();
    // The train is broken after reopening, so only the key press meets the failed check. It shows
    // message 2769 and then opens window 30000 with parameter 1.
    BreakTrainCheck();
    Press(screen, 0x3003);
    EXPECT_EQ(boxes, QStringList { Text(2769) });
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 30000);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(1));
}

TEST_F(CouplingResultsTest, OneCouplingHasNoNumberNoSteppingItemAndUpFindsTheFlangeMachine)
{
    BuildTrain(2);
    // Both outer machines sit on flanges, and only the right one is returned by
    // GetFlangeMachine(false).
    PutOnFlange(MachineAt(0), 1);
    PutOnFlange(MachineAt(2), 1);
    MachineAt(0)->SetName("Left", false);
    MachineAt(2)->SetName("Right", false);
    CSHResults* screen = OpenResults();
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1783));
    EXPECT_FALSE(MenuIds(screen).contains(CSHResults::MENU_NEXT_COUPLING));
    EXPECT_TRUE(MenuIds(screen).contains(CSHResults::MENU_FLANGE_CORRECTIONS));
    EXPECT_EQ(screen->GetFlangeMachine(false), MachineAt(2));

    // Two flange neighbours: the question; cancelling takes the left one.
    EXPECT_EQ(PressCancellingBoxes(screen, 0x3002), QStringList { Text(2405) });
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 14);
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DRAWN), MachineAt(0));
}

TEST_F(CouplingResultsTest, FlangeCorrectionsWithoutAFlangeMachineEndAfterOneRound)
{
    BuildTrain(3);
    CSHResults* screen = OpenResults();
    // No machine is on a flange here, but the flange-corrections call still opens window 14
    // exactly once.
    ASSERT_FALSE(screen->IsFlangeDetailsAvailable());
    screen->SwitchToFlangeCorrections();
    EXPECT_EQ(manager->OpenedIds(), QList<int> { 14 });

    // Up without flange machine and one coupling: the feet results.
    BuildTrain(2);
    Reopen();
    Press(screen, 0x3002);
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 1);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(1));
}

TEST_F(CouplingResultsTest, MissingCouplingKeepsTheValuesAndTurnsTheLedsOff)
{
    StartHardwareUnit();
    BuildTrain(2);
    UseToleranceTable(CouplingAt(1));
    CSHResults* screen = OpenResults();
    // LEDs in mask 0x5C must be on before the train changes, so the check after the change is
    // meaningful.
    ASSERT_NE(LedsOn() & 0x5C, 0);
    const QString shown = screen->m_pLVAngle->text();
    const long smiley = PictureOf(screen->m_pLVSmiley);
    // Leaves a train with a single machine and no coupling, then points the controller at it.
    Train()->RemoveAllTrainElements();
    ASSERT_NE(Train()->AddMachineAt(0), nullptr);
    Controller()->SetCurrentElementIndex(0);
    screen->UpdateResults();
    // With no coupling, the screen keeps the last values and smiley, switches those LEDs off and
    // sizes both coupling pictures to zero.
    EXPECT_EQ(screen->m_pLVAngle->text(), shown);
    EXPECT_EQ(PictureOf(screen->m_pLVSmiley), smiley);
    EXPECT_EQ(LedsOn() & 0x5C, 0);
    // Both coupling pictures empty and of no size.
    EXPECT_EQ(screen->m_pLVCouplings->size(), QSize(0, 0));
    EXPECT_EQ(screen->m_pLHCouplings->size(), QSize(0, 0));
    EXPECT_FALSE(screen->IsFlangeDetailsAvailable());
    // The stepping keys do nothing without a coupling: no opening is recorded.
    Press(screen, 0x3001);
    Press(screen, 0x3004);
    EXPECT_TRUE(manager->openings.isEmpty());
}

TEST_F(CouplingResultsTest, FlangeDetailsOpenOnTheSideOfTheFlangeMachine)
{
    CSHResults* screen = OpenResults();
    struct Case {
        long couplingAt;
        long flangeAt;
        QPoint position;
    };
    // Flange machine 0 is left of coupling 1 and gives the left popup position; flange machine 4
    // is right of coupling 3 and gives the right position.
    for (const Case& c : { Case { 1, 0, CSHResults::FLANGEDETAILS_POPUP_POS_LEFT },
             Case { 3, 4, CSHResults::FLANGEDETAILS_POPUP_POS_RIGHT } }) {
        BuildTrain(3);
        PutOnFlange(MachineAt(c.flangeAt), 1);
        Controller()->SetCurrentElementIndex(c.couplingAt);
        Reopen();
        ASSERT_TRUE(screen->IsFlangeDetailsAvailable());
        bool shown = false;
        QPoint position;
        int rows = -1;
        // Queued before ShowFlangeDetails, so it runs inside the popup's modal loop. It records
        // the popup's state and presses 0x3009, after which no popup child is left.
        QTimer::singleShot(0, screen, [&] {
            auto* popup = screen->findChild<CSHFlangeDetailsPopup*>();
            if (!popup)
                return;
            shown = popup->IsModalWindowActive();
            position = popup->pos();
            rows = popup->m_pLWBoltList->count();
            popup->OnHardKey(0x3009);
        });
        screen->ShowFlangeDetails();
        EXPECT_TRUE(shown) << c.flangeAt;
        EXPECT_EQ(position, c.position) << c.flangeAt;
        auto* flange = qobject_cast<CBFlange*>(MachineAt(c.flangeAt)->GetFixationAt(0));
        ASSERT_NE(flange, nullptr);
        // The bolt list has one row per bolt of the flange machine's first fixation.
        EXPECT_EQ(rows, flange->GetNumberOfBolts()) << c.flangeAt;
        EXPECT_EQ(screen->findChild<CSHFlangeDetailsPopup*>(), nullptr);
        EXPECT_TRUE(manager->openings.isEmpty());
    }

    // A static flange machine or feet machines only: no popup.
    for (bool staticFlange : { true, false }) {
        BuildTrain(3);
        if (staticFlange) {
            PutOnFlange(MachineAt(0), 1);
            // A static flange machine counts as having no flange details, just like feet machines.
            MachineAt(0)->SetStatic(true);
        }
        Reopen();
        EXPECT_FALSE(screen->IsFlangeDetailsAvailable()) << staticFlange;
        bool shown = false;
        QTimer::singleShot(0, screen, [&] {
            if (auto* popup = screen->findChild<CSHFlangeDetailsPopup*>()) {
                shown = true;
                popup->OnHardKey(0x3009);
            }
        });
        screen->ShowFlangeDetails();
        // Runs the queued timer, since no modal loop ran to fire it. Without this, shown would
        // stay false even if a popup had appeared.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown) << staticFlange;
    }
}
