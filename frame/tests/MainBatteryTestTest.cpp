/*
 * Tests drive the battery test screen through the fixture's window manager. Each test opens the
 * screen from the device settings window, feeds readings with SetBattery and waits until the
 * properties table shows them, then presses keys or calls slots directly. It then checks
 * message-box texts, the graph model, the power-management profile and the files under /data.
 * SetUp installs the interval overrides through the manager's onCreate hook, so every screen must
 * be created by the manager after SetUp. While started, the MessageBoxAnswerer records each box
 * text and gives the Yes that Start relies on.
 */
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainBatteryTest.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXGraph.h"
#include "frame/widgets/CJXGraphModel.h"
#include "frame/widgets/CJXPropertiesTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTableWidgetItem>

namespace {

// Raw flags of the microcontroller's battery record.
const uint8_t BATTERY_SCREEN_TEST_EMPTY = 0x02; // status bit 1
const uint8_t BATTERY_SCREEN_TEST_DRY_CELLS = 0x04; // status bit 4
const uint8_t BATTERY_SCREEN_TEST_EXTERNAL = 0x10; // status bit 16

// Gives the bytes the up-time file is expected to hold: QDataStream writes a double as eight IEEE
// bytes, so 1.5 minutes becomes those eight bytes with the most significant byte first.
QByteArray BatteryScreenTestMinutes(double minutes)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The byte order is set here so the expected bytes stay big-endian whatever the stream's
    // defaults are.
    stream.setByteOrder(QDataStream::BigEndian);
    stream << minutes;
    return bytes;
}

} // namespace

class MainBatteryTestTest : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        // The hook runs for every window the manager creates, and only a battery screen is
        // changed. measureMs is read when the window is created, so a test must set it before
        // OpenScreen. The 10 ms update interval keeps the WaitFor loops short.
        manager->onCreate = [this](CJXWindow* window) {
            if (auto* screen = qobject_cast<CJXMainBatteryTest*>(window)) {
                screen->m_iMeasureIntervalMs = measureMs;
                screen->m_iUpdateIntervalMs = 10;
            }
        };
        hardware = CJXHardware::GetInstance();
        // A nonzero saved profile lets the tests tell the profile 0 of a running test apart from
        // the restored one; the assertion guarantees that difference.
        savedProfile = hardware->GetCurrentPMProfile();
        ASSERT_NE(savedProfile, 0);
        // The screen is opened from device settings, so it has a window to go back to when it is
        // left.
        ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_DEVICE_SETTINGS, QVariant()));
    }
    void TearDown() override
    {
        // The answerer is stopped before the fixture tears down its windows.
        boxes.Stop();
        SettingsScreenFixture::TearDown();
    }

    CJXMainBatteryTest* OpenScreen()
    {
        return Open<CJXMainBatteryTest>(CJXWindowManager::WINDOW_BATTERY_TEST);
    }

    static QString Value(CJXMainBatteryTest* window, int row)
    {
        QTableWidgetItem* item = window->m_pOtherInformations->item(row, 1);
        return item ? item->text() : QString("<none>");
    }
    static QString Path(const QString& devicePath) { return k4test::SysPath(devicePath); }
    int Points(CJXMainBatteryTest* window)
    {
        // Gives -1 when the screen holds no model, as after WindowClose.
        return window->GetModel() ? window->GetModel()->GetNumberOfPoints() : -1;
    }
    // Starts a test with Enter and a Yes.
    void Start(CJXMainBatteryTest* window)
    {
        boxes.Start();
        EXPECT_TRUE(window->OnHardKey(0x3008));
        EXPECT_TRUE(window->IsTestRunning());
    }
    // The battery as the next readings give it; waits until the screen saw it.
    bool Reading(CJXMainBatteryTest* window, uint8_t charge, uint8_t flags)
    {
        SetBattery(6000, charge, flags);
        const QString expected = QString("%1/100").arg(charge);
        // For a charge of 80 this polls until row 0 reads "80/100". It gives false on timeout,
        // which callers turn into a failed assertion.
        return k4test::WaitFor([&] { return Value(window, 0) == expected; });
    }

    CJXHardware* hardware = nullptr;
    int savedProfile = -1;
    int measureMs = 30000;
    k4test::MessageBoxAnswerer boxes;
};

TEST_F(MainBatteryTestTest, ATestRunsUntilTwoPercent)
{
    // With 20 ms between measurements, several points arrive within one WaitFor.
    measureMs = 20;
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, 0));
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(2499));
    EXPECT_EQ(Value(window, 1), "---/--- " + T(2501));
    Start(window);
    EXPECT_EQ(boxes.texts, QStringList({ T(2494) }));
    // A running test sets profile 0, unlike the saved profile.
    EXPECT_EQ(hardware->GetCurrentPMProfile(), 0);
    // The first point at once, at 0 seconds and 80 %.
    ASSERT_GE(Points(window), 1);
    double x = -1;
    double y = -1;
    int first = 0;
    ASSERT_TRUE(window->GetModel()->GetPoint(first, x, y));
    // Exact comparison holds because the first point is taken at the start, at elapsed time zero.
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 80.0);
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), T(2666));
    EXPECT_TRUE(k4test::WaitFor([&] { return Points(window) >= 3; }));
    EXPECT_TRUE(k4test::WaitFor(
        [&] { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage() == T(2498); }));

    // 3 % stores graph and up-time and goes on.
    ASSERT_TRUE(Reading(window, 3, 0));
    // Reaching 3 % is expected to write both files while the test keeps running.
    EXPECT_TRUE(k4test::WaitFor([&] { return QFile::exists(Path("/data/dataBatteryUpTime.bin")); }));
    EXPECT_TRUE(QFile::exists(Path("/data/dataForModel.bin")));
    EXPECT_TRUE(window->IsTestRunning());
    // 2 % stores and stops; the profile of before comes back.
    ASSERT_TRUE(Reading(window, 2, 0));
    EXPECT_TRUE(k4test::WaitFor([&] { return !window->IsTestRunning(); }));
    EXPECT_EQ(hardware->GetCurrentPMProfile(), savedProfile);
    CJXGraphModel stored;
    EXPECT_TRUE(stored.LoadModel(Path("/data/dataForModel.bin")));
    // At least 5 points are expected because runs with fewer points are not kept, as
    // FewPointsAreClearedAtTheStop shows.
    EXPECT_GE(stored.GetNumberOfPoints(), 5);
}

TEST_F(MainBatteryTestTest, AnEmptyGraphShowsItsAxesUnscaledAndNoCurve)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    // A freshly opened screen is expected to hold an empty model.
    ASSERT_EQ(Points(window), 0);
    CJXGraph* graph = window->m_pBatteryGraph;
    // Drawn at its own size, the picture is not blurred by scaling.
    EXPECT_EQ(CDSDisplayScheme::GetPixmap(0x300004A).size(), graph->size());

    // Inside the axes only the texts stand: every other row of the plot is
    // one colour, with no curve that reads as readings.
    const QImage image = graph->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    const QFontMetrics chartFont(CDSDisplayScheme::GetFont(9));
    const QFontMetrics labelFont(CDSDisplayScheme::GetFont(0x100));
    // The centre text band spans from its ascent above the middle row to its descent below it,
    // plus one pixel on each side. Those rows are skipped because the text is drawn there.
    const int textTop = h / 2 - chartFont.ascent() - 1;
    const int textBottom = h / 2 + chartFont.descent() + 1;
    // The label's baseline is taken at y 22, so rows down to its descent plus one pixel are left
    // out of the check.
    const int labelBottom = 22 + labelFont.descent() + 1;
    // Rows below the label down to 32 pixels above the bottom, and columns from 45 to 12 short of
    // the right edge, are each expected to hold a single colour.
    for (int y = labelBottom + 1; y < h - 32; ++y) {
        if (y >= textTop && y <= textBottom)
            continue;
        QSet<QRgb> colours;
        for (int x = 45; x < w - 12; ++x)
            colours.insert(image.pixel(x, y));
        EXPECT_EQ(colours.size(), 1) << "row " << y;
    }
}

TEST_F(MainBatteryTestTest, TheUpTimeFileHoldsMinutesAsABigEndianDouble)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, 0));
    Start(window);
    // 90000 ms is 1.5 minutes, the value expected in the file and from GetLastUpTime.
    clock.Advance(90000);
    // A second Enter while running shows a second box and, answered Yes, stops the test.
    EXPECT_TRUE(window->OnHardKey(0x3008));
    EXPECT_EQ(boxes.texts, QStringList({ T(2494), T(2493) }));
    EXPECT_FALSE(window->IsTestRunning());
    EXPECT_EQ(k4test::ReadFile(Path("/data/dataBatteryUpTime.bin")), BatteryScreenTestMinutes(1.5));
    EXPECT_EQ(window->GetLastUpTime(), 1.5);
    EXPECT_TRUE(k4test::WaitFor([&] { return Value(window, 1) == "---/1.5 " + T(2501); }));

    // Read back at the next opening.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_DEVICE_SETTINGS, QVariant()));
    // A new opening is expected to read the up-time back from the file.
    window = OpenScreen();
    EXPECT_EQ(window->GetLastUpTime(), 1.5);
}

TEST_F(MainBatteryTestTest, FewPointsAreClearedAtTheStop)
{
    // 1 and 4 points fall below the kept minimum, and 5 is the smallest count that is kept.
    for (int points : { 1, 4, 5 }) {
        auto* window = OpenScreen();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Reading(window, 80, 0));
        Start(window);
        for (int i = 1; i < points; ++i)
            window->slotMeasureBattery();
        ASSERT_EQ(Points(window), points);
        window->StopTest();
        EXPECT_EQ(Points(window), points == 5 ? 5 : 0) << points;
        // Written when the window closes; read again at the next opening.
        ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_DEVICE_SETTINGS, QVariant()));
        CJXGraphModel stored;
        // For counts below 5 no loadable model file is expected.
        EXPECT_EQ(stored.LoadModel(Path("/data/dataForModel.bin")), points == 5) << points;
        window = OpenScreen();
        EXPECT_EQ(Points(window), points == 5 ? 5 : 0) << points;
        // Going back to settings makes the next iteration open the screen afresh.
        ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_DEVICE_SETTINGS, QVariant()));
    }
}

TEST_F(MainBatteryTestTest, DamagedFilesReadAsNothing)
{
    // Neither file holds valid data: "abc" is shorter than an eight-byte double, and 40 bytes of
    // 0x7f are not a valid model. Both are expected to read as empty.
    ASSERT_TRUE(k4test::WriteFile(Path("/data/dataBatteryUpTime.bin"), "abc"));
    ASSERT_TRUE(k4test::WriteFile(Path("/data/dataForModel.bin"), QByteArray(40, '\x7f')));
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLastUpTime(), 0.0);
    EXPECT_EQ(Points(window), 0);
    EXPECT_TRUE(k4test::WaitFor([&] { return Value(window, 1) == "---/0.0 " + T(2501); }));
}

TEST_F(MainBatteryTestTest, ExternalSupplyStopsTheTestOnce)
{
    measureMs = 20;
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, BATTERY_SCREEN_TEST_DRY_CELLS));
    // Dry cells: no hint about the charger. The status is handed over here
    // since the framework's battery events (0 normal) also set it.
    boxes.Start();
    // 4 is the same value as the dry-cell flag.
    window->slotBatteryChanged(4);
    // StartTest is called directly, so no start question is recorded.
    window->StartTest();
    ASSERT_TRUE(window->IsTestRunning());
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    ASSERT_TRUE(Reading(window, 80, BATTERY_SCREEN_TEST_EXTERNAL));
    EXPECT_TRUE(k4test::WaitFor([&] { return boxes.texts.contains(T(2500)); }));
    EXPECT_FALSE(window->IsTestRunning());
    EXPECT_EQ(hardware->GetCurrentPMProfile(), savedProfile);
    // More readings with the supply still there: no second box.
    const int seen = boxes.texts.size();
    // The 200 ms WaitFor is expected to time out, because no further box appears.
    EXPECT_FALSE(k4test::WaitFor([&] { return boxes.texts.size() > seen; }, 200));
    EXPECT_EQ(boxes.texts.count(T(2500)), 1);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), T(9005));

    // Enter now only explains, and the menu offers no start.
    boxes.texts.clear();
    EXPECT_TRUE(window->OnHardKey(0x3008));
    EXPECT_EQ(boxes.texts, QStringList({ T(2492) }));
    CJXMenu menu(window);
    window->InitializeMenu(menu);
    // After the external-supply stop the menu holds only the item with id 3.
    ASSERT_EQ(menu.GetItemCount(), 1);
    EXPECT_EQ(menu.GetOptions().m_items.at(0).m_iId, 3);
}

TEST_F(MainBatteryTestTest, AnEmptyBatteryStartsNoTest)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 1, BATTERY_SCREEN_TEST_EMPTY));
    boxes.Start();
    EXPECT_TRUE(window->OnHardKey(0x3008));
    // The start question is answered Yes, and the refusal for the empty battery follows it.
    EXPECT_EQ(boxes.texts, QStringList({ T(2494), T(2502) }));
    EXPECT_FALSE(window->IsTestRunning());
    EXPECT_EQ(hardware->GetCurrentPMProfile(), savedProfile);
}

TEST_F(MainBatteryTestTest, LeavingDuringATestAsksFirst)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, 0));
    Start(window);
    // Automatic answering stops so the block below can answer No itself.
    boxes.Stop();
    CJXMenu menu(window);
    window->InitializeMenu(menu);
    ASSERT_EQ(menu.GetItemCount(), 1);
    // While a test runs, the menu holds only the item with id 2.
    EXPECT_EQ(menu.GetOptions().m_items.at(0).m_iId, 2);

    // No: the window stays and the test goes on.
    QString asked;
    {
        // The handler is tied to this context, which dies at the end of the block, so later boxes
        // no longer get No.
        QObject context;
        k4test::WhenModalRuns<CJXMessageBox>(&context, [&asked](CJXMessageBox* box) {
            asked = box->GetText();
            box->ModalExit(CJXMessageBox::BUTTON_NO);
        });
        EXPECT_TRUE(window->OnHardKey(0x3009));
    }
    EXPECT_EQ(asked, T(2490));
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_BATTERY_TEST);
    EXPECT_TRUE(window->IsTestRunning());
    // Yes: the test stops and the window goes.
    boxes.texts.clear();
    boxes.Start();
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(boxes.texts, QStringList({ T(2490) }));
    // Answered Yes, the screen is left for the window it was opened from.
    EXPECT_EQ(manager->GetCurrentWindowId(), 30009);
    EXPECT_FALSE(window->IsTestRunning());
    EXPECT_EQ(hardware->GetCurrentPMProfile(), savedProfile);
}

TEST_F(MainBatteryTestTest, ClosingARunningTestRestoresThePowerProfile)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, 0));
    Start(window);
    ASSERT_EQ(hardware->GetCurrentPMProfile(), 0);
    // 60000 ms is 1.0 minute, the value expected in the up-time file.
    clock.Advance(60000);
    // The program ends or the stack is cleared: no question.
    window->WindowClose();
    EXPECT_FALSE(window->IsTestRunning());
    EXPECT_EQ(hardware->GetCurrentPMProfile(), savedProfile);
    EXPECT_EQ(k4test::ReadFile(Path("/data/dataBatteryUpTime.bin")), BatteryScreenTestMinutes(1.0));
    // After the close the screen no longer holds a model.
    EXPECT_EQ(window->GetModel(), nullptr);
}

TEST_F(MainBatteryTestTest, ClearAsksWhenIdleAndRefusesDuringATest)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, 0));
    Start(window);
    boxes.texts.clear();
    // While running, the clear key only shows a refusal, and the single point stays.
    EXPECT_TRUE(window->OnHardKey(0x300E));
    EXPECT_EQ(boxes.texts, QStringList({ T(2496) }));
    EXPECT_EQ(Points(window), 1);
    window->StopTest();
    boxes.texts.clear();
    // When idle the same key asks first; the Yes answer clears the graph to 0 points.
    EXPECT_TRUE(window->OnHardKey(0x300E));
    EXPECT_EQ(boxes.texts, QStringList({ T(2495) }));
    EXPECT_EQ(Points(window), 0);
}

TEST_F(MainBatteryTestTest, CommonMenuCommandsAskDuringATest)
{
    auto* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Reading(window, 80, 0));
    Start(window);
    boxes.Stop();
    {
        QObject context;
        k4test::WhenModalRuns<CJXMessageBox>(
            &context, [](CJXMessageBox* box) { box->ModalExit(CJXMessageBox::BUTTON_NO); });
        // Answered No, the menu command keeps both the test and the window.
        window->OnMenu(CJXWindow::MENU_FIRST_SCREEN);
    }
    EXPECT_TRUE(window->IsTestRunning());
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_BATTERY_TEST);
    boxes.texts.clear();
    boxes.Start();
    window->OnMenu(CJXWindow::MENU_FIRST_SCREEN);
    EXPECT_EQ(boxes.texts, QStringList({ T(2490) }));
    EXPECT_FALSE(window->IsTestRunning());
    EXPECT_EQ(manager->GetCurrentWindowId(), 30000);
}
