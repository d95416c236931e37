// The straightness window manager, the screen base and its menu, and the
// setup and results screen switching with the tolerance LEDs.

#include "apps/straight/tests/StraightFixture.h"
#include "apps/straight/tests/StraightLevelTraits.h"

#include "apps/level/tests/LevelWindowsTests.h"
#include "apps/straight/app/CSTMenu.h"
#include "apps/straight/report/CSTReport.h"
#include "apps/straight/report/CSTReportResultsDetails.h"
#include "apps/straight/results/CSTResults.h"
#include "apps/straight/results/CSTTolerances.h"
#include "apps/straight/views/CSTLineResultWidget.h"
#include "reports/CRReport.h"
#include "devscreens/CMSXYView.h"
#include "frame/app/CJXHintWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXFileSaveWindow.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "apps/level/app/CLVResultsScreens.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEViewSingleLine.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelWindowsTest, StraightLevelTraits);

class StraightWindowsTest : public LevelWindowsFixture<StraightLevelTraits> {
protected:
    // A screen as the program's factory makes it, outside the window cache.
    // Asked of the test's manager: constructing another manager empties the
    // cache all managers share, and the windows in it would be lost.
    std::unique_ptr<CJXWindow> ProgramScreen(int id)
    {
        return std::unique_ptr<CJXWindow>(manager->CSTWindowManager::CreateWindow(id));
    }
};

TEST_F(StraightWindowsTest, TheFactoryHandsRangesToTheFrameworkAndTheDeviceScreens)
{
    CSTWindowManager factory;
    for (int id : { 30006, 30018, 40005, 30003, 30004, 12345 }) {
        CJXWindowManager plain;
        CMSWindowManager device;
        CJXWindow* ours = factory.CreateWindow(id);
        CJXWindow* theirs = id < 40000 ? plain.CreateWindow(id) : device.CreateWindow(id);
        EXPECT_EQ(ours == nullptr, theirs == nullptr) << id;
        if (ours && theirs) {
            EXPECT_STREQ(ours->metaObject()->className(), theirs->metaObject()->className()) << id;
        }
        delete ours;
        delete theirs;
    }
    CJXWindow* wizard = factory.CreateWindow(0);
    EXPECT_STREQ(wizard ? wizard->metaObject()->className() : "", "CSTNewLineWizard");
    delete wizard;
    CJXWindow* xy = factory.CreateWindow(8);
    EXPECT_NE(dynamic_cast<CMSXYView*>(xy), nullptr);
    delete xy;
    CJXWindow* menuOwner = factory.CreateWindow(0);
    CJXMenu* menu = factory.CreateMenuMethod(menuOwner);
    EXPECT_STREQ(menu->metaObject()->className(), "CSTMenu");
    delete menu;
    delete menuOwner;
}

TEST_F(StraightWindowsTest, BackIsGuardedAndApplicationKeysComeFromTheMenu)
{
    StartOn(manager, 4);
    StartOn(manager, 5);
    auto* window = Window<StraightTestScreen<CSTWindow>>(5);
    window->canClose = false;
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 5);
    window->canClose = true;
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 4);

    auto* other = Window<StraightTestScreen<CSTWindow>>(4);
    other->keys.clear();
    other->OnMenu(1347);
    EXPECT_EQ(other->keys, QList<int> { 0x300C });
    // Without a line the results key leads to the wizard.
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
    for (int key : { 0x3004, 0x3005, 0x3006, 0x3007 })
        EXPECT_FALSE(other->OnJoystickLong(key)) << key;
}

TEST_F(StraightWindowsTest, CommonFileCommandsOfTheProgram)
{
    // Just initialised: resume, but no new document.
    CWEFileController::CreateInstance();
    MakeLine(3, 100.0);
    Grid()->SetModified();
    CJXFileController::SetJustInitialised(true);
    const QList<QPair<int, int>> justInitialised = CommonEntries();
    EXPECT_FALSE(justInitialised.contains(qMakePair(1356, 3)));
    EXPECT_TRUE(justInitialised.contains(qMakePair(1357, 4)));
}
TEST_F(StraightWindowsTest, SetupAndResultsKeysCycleThroughTheirPairs)
{
    MakeLine(3, 100.0);
    StartOn(manager, 1);
    auto* tolerances = Window<CSTWindow>(1);
    tolerances->OnHardKey(0x300A);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    Window<CSTWindow>(30000)->OnHardKey(0x300A);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 6);
    EXPECT_EQ(CSTSetupWindow::s_eCurrentScreen, 1);
    Window<CSTWindow>(6)->OnHardKey(0x300A);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_EQ(CSTSetupWindow::s_eCurrentScreen, 0);

    // The results key returns to the results screen shown last.
    EXPECT_TRUE(CSTResultsWindow::SwitchToScreen(1));
    Window<CSTWindow>(3)->OnHardKey(0x300A);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    Window<CSTWindow>(30000)->OnHardKey(0x300C);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    Window<CSTWindow>(3)->OnHardKey(0x300C);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);

    // Out of range: nothing switches and the memory stays.
    EXPECT_FALSE(CSTSetupWindow::SwitchToScreen(5));
    EXPECT_FALSE(CSTResultsWindow::SwitchToScreen(-1));
    EXPECT_EQ(CSTSetupWindow::s_eCurrentScreen, 0);
    EXPECT_EQ(CSTResultsWindow::s_eCurrentScreen, 0);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
}

TEST_F(StraightWindowsTest, SetupMenuUnknownIdsAndRemovingTheLastPoint)
{
    MakeLine(3, 100.0);
    StartOn(manager, 30000);
    auto* setup = Window<StraightTestSetupScreen>(30000);
    setup->OnMenuOption(777);
    setup->OnMenu(777);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);

    CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(2, 0));
    QStringList texts;
    k4test::WhenModalRuns<CJXMessageBox>(setup, [&texts](CJXMessageBox* box) {
        texts << box->GetText();
        box->ModalExit(CJXMessageBox::BUTTON_YES);
    });
    EXPECT_TRUE(setup->OnHardKey(0x300E));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(Grid()->GetPointCount(), 2u);
    EXPECT_EQ(CWEViewController::GetInstance()->GetFocusedPosition().first, 1);
    EXPECT_EQ(setup->updates, 1);
    // Back stays on a setup screen.
    EXPECT_TRUE(setup->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(StraightWindowsTest, MoveWithThePlaneReferenceNeedsTwoFixedPoints)
{
    MakeLine(4, 300.0);
    StartOn(manager, 30002);
    auto* results = Window<StraightTestResultsScreen>(30002);
    results->OnMenuOption(CSTResultsWindow::MENU_REFERENCE_TWO);
    EXPECT_EQ(results->updates, 1);
    ASSERT_FALSE(CSTResultsWindow::IsResultReferenceOne());
    ASSERT_TRUE(Grid()->GetPoint(0, 0)->SetFixed(true));
    QStringList texts;
    k4test::WhenModalRuns<CJXMessageBox>(results, [&texts](CJXMessageBox* box) {
        texts << box->GetText();
        box->ModalExit(CJXMessageBox::BUTTON_OK);
    });
    results->OnMenuOption(CSTResultsWindow::MENU_MOVE);
    EXPECT_EQ(texts, QStringList { Text(5272) });
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    ASSERT_TRUE(Grid()->GetPoint(3, 0)->SetFixed(true));
    results->OnMenuOption(CSTResultsWindow::MENU_MOVE);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 7);
}

TEST_F(StraightWindowsTest, SaveWithoutANameOpensTheSaveWindow)
{
    MakeLine(3, 100.0);
    StartOn(manager, 30002);
    auto* results = Window<StraightTestResultsScreen>(30002);
    EXPECT_FALSE(results->SaveFile());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    CWEFileController::CreateInstance();
    EXPECT_FALSE(results->SaveFile());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30007);
}

TEST_F(StraightWindowsTest, SaveUnderTheDocumentsNameSaysWhetherItWorked)
{
    MakeLine(3, 100.0);
    StartOn(manager, 30002);
    auto* results = Window<StraightTestResultsScreen>(30002);
    QApplication::setActiveWindow(results);
    CWEFileController::CreateInstance();
    CJXFileController* files = CJXFileController::GetInstance();
    ASSERT_NE(files, nullptr);
    QStringList boxes;
    k4test::WhenModalRuns<CJXMessageBox>(results, [&boxes](CJXMessageBox* box) {
        boxes << box->GetText();
        box->ModalExit(CJXMessageBox::BUTTON_OK);
    });
    const auto hint = [] {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                   : QString();
    };

    // Saved: the hint names the document, as after the save window.
    files->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/Bed.7td";
    EXPECT_TRUE(results->SaveFile());
    EXPECT_TRUE(QFile::exists(files->m_strCurrentFile));
    EXPECT_EQ(hint(), CITranslator::Str(CJXFileSaveWindow::TEXT_SAVED).arg("Bed"));
    EXPECT_TRUE(boxes.isEmpty());
    CJXHintWidget::HideMessage();

    // A folder that is gone: the warning, never the hint of a save.
    files->m_strCurrentFile = m_dataDir + "/userfiles/gone/Bed.7td";
    EXPECT_FALSE(results->SaveFile());
    EXPECT_FALSE(QFile::exists(files->m_strCurrentFile));
    EXPECT_EQ(boxes, QStringList { CITranslator::Str(CJXFileSaveWindow::TEXT_NOT_SAVED) });
    EXPECT_EQ(hint(), QString());
    CJXHintWidget::HideMessage();
}

// The texts of the questions Open asks about the document, each answered
// Cancel.
QStringList WindowsOpenFileQuestions()
{
    QStringList asked;
    CJXWindow window;
    k4test::WhenModalRuns<CJXMessageBox>(&window, [&asked](CJXMessageBox* box) {
        asked << box->GetText();
        box->ModalExit(2);
    });
    window.OpenFile();
    return asked;
}

// A saved line opened with the two-axis sensor on the channel: the screens
// that judge it in both directions leave it unchanged, so Open asks
// nothing; a change made on the tolerances screen is one.
TEST_F(StraightWindowsTest, ScreensShowingTheSensorsDirectionsLeaveAnOpenedLineUnchanged)
{
    QMap<int, QString> texts = Texts();
    texts.insert(CJXWindow::TEXT_SAVE_BEFORE_REPLACE, "replace?");
    k4test::UseEnglishTexts(texts);
    PutSensorOnChannel(14);
    ASSERT_EQ(CSTApplication::LineToleranceAxis(), CBWTolerance::AXIS_BOTH);
    CWEFileController::CreateInstance();
    CWEFileController* files = CWEFileController::GetInstance();
    ASSERT_NE(files, nullptr);
    MakeLine(3, 200.0);
    const QString path = m_dataDir + "/userfiles/datafiles/Line.7td";
    ASSERT_TRUE(files->Save(path));
    const auto parameters = [] { return &Grid()->GetWork()->GetParameters().m_ResultsParameters; };
    // Opened, the line is judged vertically until a screen shows it.
    const auto open = [&] {
        ASSERT_TRUE(files->LoadBusinessObject(path));
        ASSERT_EQ(parameters()->GetToleranceAxis(), CBWTolerance::AXIS_SECOND);
        ASSERT_FALSE(files->IsModified());
    };
    const auto show = [this](int id) {
        std::unique_ptr<CJXWindow> window = ProgramScreen(id);
        ASSERT_NE(window, nullptr);
        window->WindowCreated();
        window->WindowOpen();
        window->WindowClose();
    };

    const std::function<void()> screens[] = {
        [&] { show(CSTWindowManager::WINDOW_RESULTS); },
        [&] { show(CSTWindowManager::WINDOW_RESULTS_TABLE); },
        [&] { show(CSTWindowManager::WINDOW_TOLERANCES); },
        [] {
            CRReport report(nullptr, 15, 15);
            CSTReport::BuildTextReport(&report, QFont());
        },
    };
    for (size_t i = 0; i < sizeof(screens) / sizeof(screens[0]); ++i) {
        SCOPED_TRACE(i);
        open();
        screens[i]();
        EXPECT_EQ(parameters()->GetToleranceAxis(), CBWTolerance::AXIS_BOTH);
        EXPECT_FALSE(files->IsModified());
        EXPECT_EQ(WindowsOpenFileQuestions(), QStringList());
    }

    // The tolerance made manual on the tolerances screen is a change.
    open();
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    {
        std::unique_ptr<CJXWindow> window = ProgramScreen(CSTWindowManager::WINDOW_TOLERANCES);
        auto* tolerances = qobject_cast<CSTTolerances*>(window.get());
        ASSERT_NE(tolerances, nullptr);
        tolerances->WindowCreated();
        tolerances->WindowOpen();
        tolerances->OnMenuOption(CSTTolerances::MENU_MANUAL);
        tolerances->WindowClose();
    }
    EXPECT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(files->IsModified());
    EXPECT_EQ(WindowsOpenFileQuestions(), QStringList { "replace?" });
    // Shown again, it stays changed.
    show(CSTWindowManager::WINDOW_RESULTS);
    EXPECT_TRUE(files->IsModified());
}

// The LEDs as the microcontroller daemon receives them.
class StraightLedsTest : public StraightWindowsTest {
protected:
    void SetUp() override
    {
        StraightWindowsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/dev")));
        const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 0x2000000), 0);
        close(fd);
        ASSERT_TRUE(daemon.Start());
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        CJXSingleton<CJXHardware>::DestroyInstance();
        daemon.Stop();
        StraightWindowsTest::TearDown();
    }
    // (mask, on time) of the LED requests since `from`, one a call: a try
    // that timed out on a loaded machine writes the same record again
    // before the call's close.
    QList<QPair<int, int>> LedRequests(int from) const
    {
        QList<QPair<int, int>> requests;
        const QList<QByteArray> records = daemon.Records();
        bool taken = false;
        for (int i = from; i < records.size(); ++i) {
            const uint16_t id = k4test::McuDaemonSimulator::Id(records[i]);
            if (id == k4test::McuDaemonSimulator::OPEN)
                taken = false;
            if (id != 0x0300 || taken)
                continue;
            taken = true;
            const QByteArray data = k4test::McuDaemonSimulator::Data(records[i]);
            auto le32 = [&data](int at) {
                uint32_t v = 0;
                for (int k = 0; k < 4; ++k)
                    v |= uint32_t(uint8_t(data[at + k])) << (8 * k);
                return int(v);
            };
            requests << qMakePair(le32(0), le32(4));
        }
        return requests;
    }

    // A 3-point line of 200 whose middle point reads (x, v), the ends 0,
    // and its tolerance: automatic, or 1 for both directions as the
    // tolerances screen enters one value.
    CBWTolerance* MeasureMiddlePoint(double x, double v, bool automatic)
    {
        MakeLine(3, 200.0);
        CBValue zero;
        zero = 0.0;
        CBValue across;
        across = x;
        CBValue up;
        up = v;
        CBWManualMeasurement end;
        end.SetValues(zero, zero);
        CBWManualMeasurement middle;
        middle.SetValues(across, up);
        const bool added = Grid()->GetPoint(0, 0)->AddMeasurement(&end, true, true) != nullptr
            && Grid()->GetPoint(1, 0)->AddMeasurement(&middle, true, true) != nullptr
            && Grid()->GetPoint(2, 0)->AddMeasurement(&end, true, true) != nullptr;
        EXPECT_TRUE(added);
        CBWTolerance* tolerance = Grid()->GetWork()->GetCurrentGrid()->GetCurrentTolerance();
        EXPECT_NE(tolerance, nullptr);
        if (!added || tolerance == nullptr)
            return nullptr;
        tolerance->SetAuto(automatic);
        tolerance->SetToleranceManualValue(1.0, CBWTolerance::STORED_FIRST);
        tolerance->SetToleranceManualValue(1.0, CBWTolerance::STORED_SECOND);
        return tolerance;
    }

    k4test::McuDaemonSimulator daemon;
    CJXHardwareUnit* unit = nullptr;
};

TEST_F(StraightLedsTest, ToleranceRangesLightOneLed)
{
    struct Case {
        int range;
        int led;
    };
    const Case cases[] = { { 0, 4 }, { 256, 4 }, { 1, 8 }, { 257, 8 }, { 2, 16 }, { 258, 16 }, { 3, 64 }, { 4, 64 },
        { 259, 64 }, { -1, 0 }, { 260, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ASSERT_TRUE(unit->SetLedsOn(92));
        CSTResultsWindow::ShowToleranceRange(c.range);
        EXPECT_EQ(unit->GetLedsOnMask() & 92, c.led);
    }
    // On the wire: the others off, then the one on.
    ASSERT_TRUE(unit->SetLedsOn(4));
    const int from = daemon.Records().size();
    CSTResultsWindow::ShowToleranceRange(1);
    EXPECT_EQ(LedRequests(from), (QList<QPair<int, int>> { { 92 & ~8, 0 }, { 8, -1 } }));
}

TEST_F(StraightLedsTest, ToleranceLedJudgesTheExtremeOfTheToleratedDirection)
{
    // The middle point reads 2.0 across and 0.4 up (the ends 0): with a
    // tolerance of 1 the horizontal extreme is outside it, the vertical one
    // within half of it.
    CBWTolerance* tolerance = MeasureMiddlePoint(2.0, 0.4, false);
    ASSERT_NE(tolerance, nullptr);
    CWEViewSingleLine::GetInstance();

    CBWResultsCalculator* calculator = Grid()->GetResultsCalculator();
    const int horizontal = int(
        calculator->CheckToleranceRange(calculator->GetExtremeResultValue(DIRECTION_X, true), DIRECTION_X));
    const int vertical = int(
        calculator->CheckToleranceRange(calculator->GetExtremeResultValue(DIRECTION_Y, true), DIRECTION_Y));
    ASSERT_EQ(horizontal & 0xff, 0);
    ASSERT_EQ(vertical & 0xff, 2);
    struct Case {
        CBWTolerance::EToleranceAxis axis;
        int led;
    };
    const Case cases[] = { { CBWTolerance::AXIS_SECOND, CLVResultsScreens::LedOfRange(vertical) },
        { CBWTolerance::AXIS_FIRST, CLVResultsScreens::LedOfRange(horizontal) },
        { CBWTolerance::AXIS_BOTH, CLVResultsScreens::LedOfRange(horizontal) } };
    QList<int> openings;
    StraightTestResultsScreen screen(30002, &openings);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.axis));
        Grid()->GetWork()->GetParameters().m_ResultsParameters.SetToleranceAxis(c.axis);
        ASSERT_TRUE(unit->SetLedsOn(92));
        screen.UpdateToleranceLeds();
        EXPECT_EQ(unit->GetLedsOnMask() & 92, c.led);
    }
}

// The report's results details as the report prints them.
class LedsReportDetails : public CSTReportResultsDetails {
public:
    LedsReportDetails()
        : CSTReportResultsDetails(QFont(), nullptr, QColor())
    {
    }
    QString ToleranceText()
    {
        QString label;
        QString value;
        GetRowTexts(3, label, value);
        return value;
    }
};

// The range picture the graph draws for a point, -1 for none: each range
// picture is painted in a colour of its own.
int LedsDrawnRange(CSTLineResultWidget& graph, CBWPoint* point)
{
    const auto colour = [](int i) { return QColor(0, 20 * i + 10, 0); };
    for (int i = 0; i < CSTLineResultWidget::RANGE_PIXMAP_COUNT; ++i) {
        QPixmap picture(15, 15);
        picture.fill(colour(i));
        graph.m_aRangePixmaps[i] = picture;
    }
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        graph.DrawPoint(painter, point, 20, 20, false);
    }
    for (int i = 0; i < CSTLineResultWidget::RANGE_PIXMAP_COUNT; ++i)
        if (image.pixelColor(20, 20) == colour(i))
            return i < 5 ? i : 0x100 + i - 5;
    return -1;
}

// A line judges its tolerance in the directions its sensor measures: the
// vertical one alone, or both with the two-axis sensor. The LED judges the
// extremes of those directions, each graph colours its own direction, and
// the report names what was judged, whatever direction the work held before
// (a loaded document holds the vertical one, a line fresh from the model
// both).
TEST_F(StraightLedsTest, LampGraphsAndReportJudgeTheDirectionsOfTheLine)
{
    QMap<int, QString> texts = Texts();
    texts.insert(5054, "T5054");
    texts.insert(9230, "%1 T9230");
    texts.insert(9231, "%1 T9231 %2");
    k4test::UseEnglishTexts(texts);
    enum { NONE = -2 };
    struct Case {
        int sensor;
        bool automatic;
        double x;
        double v;
        int led;
        int verticalRange;
        int horizontalRange;
        const char* note;
    };
    const Case cases[] = {
        // One axis: the horizontal readings are not judged, and there is no
        // horizontal graph.
        { 1, false, 2.0, 0.4, 16, 2, NONE, "T5054" },
        { 1, false, 0.4, 2.0, 4, 0, NONE, "T5054" },
        // Two axes: the worse direction lights the LED.
        { 14, false, 2.0, 0.4, 4, 2, 0, "T9230" },
        { 14, false, 0.4, 2.0, 4, 0, 2, "T9230" },
        { 14, false, 0.4, 0.2, 16, 3, 2, "T9230" },
        // Automatic: each direction's own largest result is its tolerance.
        { 14, true, 2.0, 0.4, 8, 1, 1, "T9231" },
    };
    CWEViewSingleLine::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensor " << c.sensor << ", x " << c.x << ", v " << c.v
                                        << (c.automatic ? ", automatic" : ""));
        PutSensorOnChannel(c.sensor);
        CBWTolerance* tolerance = MeasureMiddlePoint(c.x, c.v, c.automatic);
        ASSERT_NE(tolerance, nullptr);
const auto other = c.sensor == 14 ? CBWTolerance::AXIS_SECOND : CBWTolerance::AXIS_BOTH;

        // The report printed first.
        Grid()->ShowToleranceAxis(other);
        CRReport report(nullptr, 15, 15);
        CSTReport::BuildTextReport(&report, QFont());
        const QString note = LedsReportDetails().ToleranceText();
        const bool vertical = QString(c.note) == "T5054";
        EXPECT_TRUE(note.contains(c.note)) << note.toStdString();
        EXPECT_EQ(note.contains("T5054"), vertical) << note.toStdString();
        EXPECT_EQ(note.contains("T923"), !vertical) << note.toStdString();

        // The graphical results opened first.
        Grid()->ShowToleranceAxis(other);
        std::unique_ptr<CJXWindow> window = ProgramScreen(CSTWindowManager::WINDOW_RESULTS);
        auto* screen = qobject_cast<CSTResults*>(window.get());
        ASSERT_NE(screen, nullptr);
        screen->WindowCreated();
        ASSERT_TRUE(unit->SetLedsOn(92));
        screen->WindowOpen();
        EXPECT_EQ(unit->GetLedsOnMask() & 92, c.led);
        EXPECT_EQ(LedsDrawnRange(*screen->m_pLineControl, Grid()->GetPoint(1, 0)), c.verticalRange);
        EXPECT_EQ(LedsDrawnRange(*screen->m_pLineControl, Grid()->GetPoint(0, 0)), 4);
        if (c.horizontalRange != NONE) {
            ASSERT_TRUE(screen->OnNumericKey(0x3018));
            ASSERT_EQ(screen->m_pLineControl->GetDirection(), 0);
            EXPECT_EQ(LedsDrawnRange(*screen->m_pLineControl, Grid()->GetPoint(1, 0)), c.horizontalRange);
            // The LED stays with the line, not with the direction shown.
            EXPECT_EQ(unit->GetLedsOnMask() & 92, c.led);
        } else {
            EXPECT_FALSE(screen->OnNumericKey(0x3018));
        }
        // The report printed after the screens says the same.
        CRReport again(nullptr, 15, 15);
        CSTReport::BuildTextReport(&again, QFont());
        EXPECT_EQ(LedsReportDetails().ToleranceText(), note);
        screen->WindowClose();
    }
}

TEST_F(StraightLedsTest, ResultsScreensSwitchTheLedsOffWhenTheyClose)
{
    MakeLine(3, 100.0);
    CWEViewSingleLine::GetInstance();
    StartOn(manager, 30002);
    // No results yet: no LED.
    EXPECT_EQ(unit->GetLedsOnMask() & 92, 0);
    ASSERT_TRUE(unit->SetLedsOn(16));
    const int from = daemon.Records().size();
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    EXPECT_EQ(LedRequests(from), (QList<QPair<int, int>> { { 92, 0 } }));
    EXPECT_EQ(unit->GetLedsOnMask() & 92, 0);
}

TEST_F(StraightLedsTest, BlinkingNeverReachesTheBluetoothLed)
{
    ASSERT_TRUE(unit->SetLedsOn(0x58));
    const int from = daemon.Records().size();
    EXPECT_TRUE(CSTWindow::SetLedsBlinking(0x24));
    const QList<QPair<int, int>> sent = LedRequests(from);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], qMakePair(0x58, 0));
    EXPECT_EQ(sent[1], qMakePair(0x04, 400));
    EXPECT_EQ(unit->GetLedsBlinkingMask(), 0x04);

    CJXSingleton<CJXHardware>::DestroyInstance();
    EXPECT_FALSE(CSTWindow::SetLedsOff(92));
    EXPECT_FALSE(CSTWindow::SetOnlyTheseLedsOn(4));
}

} // namespace
