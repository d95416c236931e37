/*
 * Tests the configuration window, the only window the manager builds for real; every screen it
 * opens is a recording window whose switches appear in manager->log. Each test sets the program
 * with Profile()->Init before opening, because the grid names, menu ids and details depend on it.
 * The tests cover the grid layout and status-line hints, digit keys and Enter opening screens,
 * application details for programs other than shaft alignment, Back and LockScreen, and a rebuild
 * after a language change. SetUp and TearDown both set LockScreen(true), the state in which the
 * window can be switched to, so one test's lock change cannot leak into the next.
 */
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXApplicationDetails.h"
#include "frame/popups/CJXMenu.h"
#include "frame/settings/CJXMainConfiguration.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/SettingsScreenFixture.h"
#include "frame/widgets/CJXIconTable.h"
#include "frame/widgets/CJXIconTableDelegate.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QList>
#include <QStringList>

// The configuration is the framework's own window; every screen it opens is
// a recording window.
class MainConfigurationTest : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        // Listing the configuration id here makes the manager create the real window for it
        // instead of a recording one.
        manager->frameworkIds = { CJXWindowManager::WINDOW_MAIN_CONFIGURATION };
        CJXMainConfiguration::LockScreen(true);
    }
    void TearDown() override
    {
        CJXMainConfiguration::LockScreen(true);
        SettingsScreenFixture::TearDown();
    }

    CJXMainConfiguration* OpenFor(const QString& program)
    {
        // The profile is initialised first because the window builds its grid and menu from the
        // current program.
        Profile()->Init(program);
        return Open<CJXMainConfiguration>(CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    }
    static QList<int> MenuIds(CJXMainConfiguration* window) { return k4test::MenuIds(window); }
    static QString Status() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }

    // Runs `act` and gives whether the application details ran, and for
    // which program.
    static QString DetailsShownBy(const std::function<void()>& act)
    {
        QString shown = "<none>";
        QObject context;
        k4test::WhenModalRuns<CJXApplicationDetails>(&context, [&shown](CJXApplicationDetails* details) {
            shown = details->GetApplication();
            // Closing the dialog at once lets the modal call inside act return.
            details->ModalExit(0);
        });
        act();
        return shown;
    }
};

TEST_F(MainConfigurationTest, ShaftProgramShowsFiveAreas)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    CJXIconTable* table = window->tableWidget;
    EXPECT_EQ(window->objectName(), "CJXMainConfiguration");
    EXPECT_EQ(table->size(), QSize(305, 185));
    EXPECT_EQ(table->font().pointSize(), 9);
    EXPECT_TRUE(table->font().bold());
    // A 2 by 3 grid holds the five entries, leaving cell (1, 2) empty.
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 3);
    // Each name is its digit, a dot and the text of that entry.
    EXPECT_EQ(table->GetDelegate()->GetNames(),
        QStringList({ "1. t1580", "2. t1583", "3. t2558", "4. t1582", "5. t3229" }));
    EXPECT_EQ(table->GetDelegate()->GetNumberOfPixmaps(), 5);
    EXPECT_EQ(window->GetTitleLabel()->text(), T(1592));
    EXPECT_EQ(MenuIds(window), QList<int>({ 1, 2, 3, 4, 5 }));

    // The hint line follows the cursor; the empty cell leaves it alone.
    const struct {
        int key;
        QString hint;
    } moves[] = { { 0x3001, T(1591) }, { 0x3001, T(2560) }, { 0x3003, T(2560) }, { 0x3000, T(3230) },
        { 0x3000, T(1590) }, { 0x3000, T(1590) }, { 0x3002, T(1463) } };
    for (const auto& move : moves) {
        CJXWidgetInterface::SendKeyEvent(table, move.key, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(Status(), move.hint) << std::hex << move.key;
    }
}

// Coming from a screen whose last text stands in the status line, the line
// shows the hint of the current entry.
TEST_F(MainConfigurationTest, OpeningShowsTheHintOfTheCurrentEntry)
{
    Profile()->Init("shaftalignment");
    // Window 1 is a recording window whose message the test sets by hand before the configuration
    // opens.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    CJXStatusBarWidget::ShowMessage("No files");
    ASSERT_EQ(Status(), "No files");
    auto* window = Open<CJXMainConfiguration>(CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Status(), T(1463));

    // Again when the window comes back from the cache.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    CJXStatusBarWidget::ShowMessage("No files");
    // The second opening takes the cached window, and the hint is expected to be set again there.
    ASSERT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    EXPECT_EQ(Status(), T(1463));
}

TEST_F(MainConfigurationTest, OtherProgramsOfferTheApplicationDetails)
{
    auto* window = OpenFor("straightness");
    ASSERT_NE(window, nullptr);
    // For this program the fifth entry's text differs, and the menu has only ids 1 to 4.
    EXPECT_EQ(window->tableWidget->GetDelegate()->GetNames().value(4), "5. t2355");
    EXPECT_EQ(MenuIds(window), QList<int>({ 1, 2, 3, 4 }));

    // The key that opens the fifth screen for shaft alignment is expected to move the cursor to
    // (1, 1) and show the details instead.
    EXPECT_EQ(DetailsShownBy([window] { EXPECT_TRUE(window->OnNumericKey(0x3013)); }), "straightness");
    EXPECT_EQ(window->tableWidget->currentRow(), 1);
    EXPECT_EQ(window->tableWidget->currentColumn(), 1);
    EXPECT_EQ(DetailsShownBy([window] { window->slotUserChoose(1, 1); }), "straightness");
    EXPECT_EQ(DetailsShownBy([window] { window->OnMenuOption(5); }), "straightness");
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    // No window switches are expected while showing details.
    EXPECT_TRUE(manager->log.isEmpty()) << qPrintable(manager->log.join(", "));

    // A program without a name has no details to show.
    Profile()->Init(QString());
    EXPECT_EQ(DetailsShownBy([window] { window->OnMenuOption(5); }), "<none>");
}

TEST_F(MainConfigurationTest, DigitsOneToFiveOpenTheirScreens)
{
    const struct {
        int key;
        int window;
    } cases[]
        = { { 0x300F, 30009 }, { 0x3010, 30012 }, { 0x3011, 30016 }, { 0x3012, 30010 }, { 0x3013, 30017 } };
    for (const auto& c : cases) {
        auto* window = OpenFor("shaftalignment");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->OnNumericKey(c.key));
        EXPECT_EQ(manager->GetCurrentWindowId(), c.window) << std::hex << c.key;
        // Take removes the opened window from the cache so the next iteration starts clean, and
        // the screen is expected to have no parameter.
        auto* opened = qobject_cast<CJXWindow*>(manager->GetWindowCache().Take(c.window));
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->GetParameter().isValid());
    }
    // The same screens by Enter on their cells.
    const struct {
        int row;
        int column;
        int window;
    } cells[] = { { 0, 0, 30009 }, { 0, 1, 30012 }, { 0, 2, 30016 }, { 1, 0, 30010 }, { 1, 1, 30017 } };
    for (const auto& c : cells) {
        auto* window = OpenFor("shaftalignment");
        window->tableWidget->setCurrentCell(c.row, c.column);
        CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3008, 0);
        // Enter arrives as a key event, so the switch is waited for rather than checked at once.
        EXPECT_TRUE(k4test::WaitFor([&] { return manager->GetCurrentWindowId() == c.window; })) << c.window;
    }

    // Other digits, the minus and the point key are swallowed.
    auto* window = OpenFor("shaftalignment");
    manager->log.clear();
    for (int key : { 0x3014, 0x3017, 0x3018, 0x3019, 0x301A }) {
        // These keys are consumed, returning true, but switch nothing.
        EXPECT_TRUE(window->OnNumericKey(key)) << std::hex << key;
        EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    }
    EXPECT_TRUE(manager->log.isEmpty()) << qPrintable(manager->log.join(", "));
}

TEST_F(MainConfigurationTest, EmptyCellDoesNothing)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    // Cell (1, 1) sets its hint, and the move to the empty cell (1, 2) keeps it.
    window->tableWidget->setCurrentCell(1, 1);
    const QString hint = Status();
    EXPECT_EQ(hint, T(3230));
    window->tableWidget->setCurrentCell(1, 2);
    EXPECT_EQ(Status(), hint);
    manager->log.clear();
    // Neither choosing the empty cell nor pressing Enter on it switches windows.
    window->slotUserChoose(1, 2);
    CJXWidgetInterface::SendKeyEvent(window->tableWidget, 0x3008, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    EXPECT_TRUE(manager->log.isEmpty()) << qPrintable(manager->log.join(", "));
}

TEST_F(MainConfigurationTest, BackGoesOneWindowBackAndTheLockKeepsItShut)
{
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    ASSERT_TRUE(CJXWindowManager::SwitchTo(2, QVariant()));
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    // Back returns to window 2, the one open before the configuration.
    EXPECT_TRUE(window->OnHardKey(0x3009));
    EXPECT_EQ(manager->GetCurrentWindowId(), 2);

    // With LockScreen(false), SwitchTo to the configuration is refused and the current window
    // stays.
    CJXMainConfiguration::LockScreen(false);
    EXPECT_FALSE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    EXPECT_EQ(manager->GetCurrentWindowId(), 2);
    CJXMainConfiguration::LockScreen(true);
    EXPECT_TRUE(CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant()));
    EXPECT_EQ(manager->GetCurrentWindowId(), CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
}

TEST_F(MainConfigurationTest, LanguageChangeRebuildsTheGridAtTheNextOpening)
{
    auto* window = OpenFor("shaftalignment");
    ASSERT_NE(window, nullptr);
    window->tableWidget->setCurrentCell(1, 0);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    // Without a change the cursor stays where it was left.
    window = Open<CJXMainConfiguration>(CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    EXPECT_EQ(window->tableWidget->currentRow(), 1);
    EXPECT_EQ(window->tableWidget->currentColumn(), 0);
    ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));

    QMap<int, QString> texts;
    // Every text number from 1 to 9999 is mapped, so each lookup gives "new" followed by its
    // number.
    for (int number = 1; number < 10000; ++number)
        texts.insert(number, QString("new%1").arg(number));
    k4test::UseEnglishTexts(texts);
    emit app->signalLanguageChanged();
    // Nothing is redrawn while the screen is closed.
    EXPECT_EQ(window->tableWidget->GetDelegate()->GetNames().value(0), "1. t1580");

    window = Open<CJXMainConfiguration>(CJXWindowManager::WINDOW_MAIN_CONFIGURATION);
    EXPECT_EQ(window->tableWidget->GetDelegate()->GetNames(),
        QStringList({ "1. new1580", "2. new1583", "3. new2558", "4. new1582", "5. new3229" }));
    EXPECT_EQ(window->GetTitleLabel()->text(), "new1592");
    // The rebuild puts the cursor back at (0, 0), shows that entry's hint and clears the
    // language-changed flag.
    EXPECT_EQ(window->tableWidget->currentRow(), 0);
    EXPECT_EQ(window->tableWidget->currentColumn(), 0);
    EXPECT_EQ(Status(), "new1463");
    EXPECT_FALSE(CJXMainConfiguration::IsLanguageChanged());
}
