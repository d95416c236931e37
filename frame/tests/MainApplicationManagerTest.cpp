/*
 * Tests for CJXMainApplicationManager, the screen listing the installed programs with a
 * configuration row, using SettingsScreenFixture helpers. Open<> brings the window up through the
 * window manager, and T(n) gives the expected texts. Tests drive it with key events, direct slot
 * calls and modal-popup hooks, then check the table, the grabbed background, the window manager's
 * current window and stack, and StubLog. StubLog stays empty when nothing was launched. Launching
 * another program is checked in a separate helper process via ChooseInHelper, so the launch
 * happens outside the test process.
 */
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/settings/CJXMainApplicationManager.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "frame/widgets/CJXSelectionTableDelegate.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QProcess>

class MainApplicationManagerTest : public SettingsScreenFixture {
protected:
    // The helper program choosing a row of the screen; its exit code.
    static int ChooseInHelper(int row)
    {
        QProcess helper;
        helper.setProgram(K4_FRAME_APP_HELPER);
        helper.setArguments({ "manager", QString::number(row) });
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start();
        if (!helper.waitForFinished(30000)) {
            helper.kill();
            helper.waitForFinished();
            return -2;
        }
        return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    }
};

TEST_F(MainApplicationManagerTest, ListsTheProgramsAndTheConfiguration)
{
    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    // Titled as the menu entry "Programs" that opens it.
    EXPECT_EQ(window->GetTitleLabel()->text(), T(2191));
    CJXSelectionTable* table = window->tableWidget;
    // Five rows: four programs and the configuration row at index 4.
    ASSERT_EQ(table->rowCount(), 5);
    const QStringList expected { T(9001), T(9002), T(9003), T(9004), T(1470) };
    for (int row = 0; row < 5; ++row) {
        ASSERT_NE(table->item(row, 0), nullptr) << row;
        EXPECT_EQ(table->item(row, 0)->text(), expected.at(row)) << row;
        EXPECT_FALSE(table->item(row, 0)->icon().isNull()) << row;
        // Each row carries opaque black in the delegate's colour role.
        EXPECT_EQ(table->item(row, 0)->data(CJXSelectionTableDelegate::COLOUR_ROLE).value<QColor>(),
            QColor(0, 0, 0, 255))
            << row;
    }
    // All five rows fit, so both scroll arrows stay hidden.
    EXPECT_TRUE(window->m_pLArrowUp->isHidden());
    EXPECT_TRUE(window->m_pLArrowDown->isHidden());
    EXPECT_EQ(window->gridLayout->contentsMargins().left(), 9);
    EXPECT_EQ(table->width(), 210);
    EXPECT_EQ(table->height(), 155);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_TRUE(table->hasFocus() || QApplication::focusWidget() == table);

    // A language change translates every row again.
    QMap<int, QString> texts;
    for (int number : { 9001, 9002, 9003, 9004, 1470 })
        texts.insert(number, QString("u%1").arg(number));
    // Replaces the texts with "u<number>" so that a repeated translation by OnLanguageChange can
    // be seen in the rows.
    k4test::UseEnglishTexts(texts);
    window->OnLanguageChange();
    EXPECT_EQ(table->item(0, 0)->text(), "u9001");
    EXPECT_EQ(table->item(4, 0)->text(), "u1470");
}

TEST_F(MainApplicationManagerTest, TheBackgroundFollowsTheHighlightedRow)
{
    // One-colour pictures of our own for the five backgrounds.
    CDSDisplayScheme::RemoveScheme();
    const QString data = k4test::Sysroot() + "/pictures";
    QDir().mkpath(data + "/images");
    qputenv("DBDIR", data.toLocal8Bit());
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    const QList<QPair<long, QColor>> backgrounds { { 0x300003C, QColor(200, 0, 0) },
        { 0x300003D, QColor(0, 200, 0) }, { 0x3000046, QColor(0, 0, 200) }, { 0x3000047, QColor(200, 200, 0) },
        { 0x3000040, QColor(0, 200, 200) } };
    // Each background id gets a 320x240 single-colour image at the path the scheme resolves for
    // it. One grabbed pixel then tells which background is shown; the list order matches the row
    // order.
    for (const auto& picture : backgrounds)
        ASSERT_TRUE(k4test::WriteImage(
            CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(picture.first).toLatin1().constData()),
            QSize(320, 240), picture.second));

    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    for (int row = 0; row < 5; ++row) {
        // Each 0x3003 moves the highlight one row down; the test waits for the row before
        // grabbing.
        if (row > 0)
            CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3003, 0);
        ASSERT_TRUE(k4test::WaitFor([&] { return window->tableWidget->currentRow() == row; })) << row;
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(3, 120)), backgrounds.at(row).second) << row;
    }
    // The list stops at its last row.
    CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3003, 0);
    QCoreApplication::processEvents();
    // A further 0x3003 on row 4 leaves the highlight there.
    EXPECT_EQ(window->tableWidget->currentRow(), 4);
}

TEST_F(MainApplicationManagerTest, TheRunningProgramGoesToItsFirstScreen)
{
    // Marks the running program as "straightness" and opens the measurement window before the
    // manager screen.
    app->internalName = "straightness";
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MEASUREMENT, QVariant()));
    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3003, 0);
    ASSERT_TRUE(k4test::WaitFor([&] { return window->tableWidget->currentRow() == 1; }));
    CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3008, 0);
    // Enter on row 1 switches within this process to window 30000, leaving it alone on the stack,
    // and StubLog shows nothing launched.
    ASSERT_TRUE(k4test::WaitFor([&] { return manager->GetCurrentWindowId() == 30000; }));
    EXPECT_EQ(manager->GetWindowStack(), QVector<int>({ 30000 }));
    EXPECT_TRUE(k4test::StubLog().isEmpty());
}

TEST_F(MainApplicationManagerTest, CancellingTheSaveQuestionKeepsTheScreen)
{
    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    // With unsaved files, choosing row 0 first asks the save question.
    files.modified = true;
    QObject context;
    QString asked;
    k4test::WhenModalRuns<CJXMessageBox>(&context, [&asked](CJXMessageBox* box) {
        asked = box->GetText();
        // The box is left with 2, which this test treats as cancelling.
        box->ModalExit(2);
    });
    window->slotUserChoose(0);
    EXPECT_EQ(asked, T(2634));
    // After cancelling, the screen stays, the status-bar hint is still visible and nothing is
    // launched.
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    EXPECT_TRUE(CJXStatusBarWidget::IsHintVisible());
    EXPECT_TRUE(k4test::StubLog().isEmpty());
}

TEST_F(MainApplicationManagerTest, EnterOnTheConfigurationRow)
{
    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    window->tableWidget->setCurrentCell(4, 0);
    // Enter that reaches the window: only a hint.
    EXPECT_TRUE(window->OnHardKey(0x3008));
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), T(2174));
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    // The table's Enter opens the configuration.
    CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3008, 0);
    ASSERT_TRUE(k4test::WaitFor([&] { return manager->GetCurrentWindowId() == 30008; }));
}

TEST_F(MainApplicationManagerTest, MenuKeyOpensTheMenuAndASecondPressClosesIt)
{
    // The measurement window is opened first so that the manager screen is not the only window.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MEASUREMENT, QVariant()));
    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    bool closed = false;
    SettingsShownList shown;
    {
        QObject context;
        // Runs while the menu is modal: records what it shows, checks the window reports this
        // popup as its menu, then presses the menu key again. closed records whether that second
        // press cleared the menu.
        k4test::WhenModalRuns<CJXListPopup>(&context, [&](CJXListPopup* popup) {
            Record(popup, shown);
            EXPECT_EQ(window->GetMenuPopup(), popup);
            window->OnHardKey(0x300D);
            closed = window->GetMenuPopup() == nullptr;
        });
        // The braces end context's life here, so this hook does not answer the RunListPopup
        // further down.
        window->OnHardKey(0x300D);
    }
    EXPECT_TRUE(closed);
    // The menu offers ids 0, 2 and 3, highlighted on the first, at (80, 120). Closing it leaves
    // the screen and calls no PowerDown.
    EXPECT_EQ(shown.ids, QList<int>({ 0, 2, 3 }));
    EXPECT_EQ(shown.texts, QStringList({ T(1603), T(1609), T(1611) }));
    EXPECT_EQ(shown.highlighted, 0);
    EXPECT_EQ(shown.position, QPoint(80, 120));
    EXPECT_EQ(window->GetMenuPopup(), nullptr);
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    EXPECT_FALSE(app->calls.contains("PowerDown"));

    // Item 2 opens the configuration.
    RunListPopup([&] { window->OnHardKey(0x300D); }, 2);
    EXPECT_EQ(manager->GetCurrentWindowId(), 30008);
}

TEST_F(MainApplicationManagerTest, RowsStayWithoutAProfile)
{
    // Without the application profile the five rows are still built, the configuration row
    // included.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    auto* window = Open<CJXMainApplicationManager>(CJXWindowManager::WINDOW_APPLICATION_MANAGER);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->tableWidget->rowCount(), 5);
    EXPECT_EQ(window->tableWidget->item(4, 0)->text(), T(1470));
}

TEST_F(MainApplicationManagerTest, AnotherProgramReplacesTheRunningOne)
{
    // The helper's PC link waits for ours to let go of the process lock.
    if (CJXSingleton<CPCCommunicationManager>::CheckInstance()) {
        CPCCommunicationManager* link = CJXSingleton<CPCCommunicationManager>::GetInstance();
        link->SetAppAboutToClose(true);
        link->Stop();
    }
    CJXSingleton<CPCCommunicationManager>::DestroyInstance();
    // Only the splash script exists: the helper exits with 8 and nothing is launched.
    ASSERT_TRUE(k4test::PlaceStubCommand("/usb/splashcast.sh"));
    // Not installed: the screen stays and nothing starts.
    EXPECT_EQ(ChooseInHelper(1), 8);
    EXPECT_TRUE(k4test::StubLog().isEmpty());

    // With the program's executable present, the helper exits 0 and the stub logs the launch with
    // these arguments.
    ASSERT_TRUE(k4test::PlaceStubCommand("/kantro/app/k4straightness.exe/k4straightness.exe"));
    EXPECT_EQ(ChooseInHelper(1), 0);
    EXPECT_TRUE(WaitForStubLine("k4straightness.exe "));
    EXPECT_TRUE(k4test::StubLog().contains("k4straightness.exe -qws -nomouse -nokeyboard"))
        << k4test::StubLog().join("\n").toStdString();
}
