/*
 * Tests the window's menu and its saving, exit, new-file and resume questions. While the command
 * under test runs, a 1 ms timer answers each modal window in turn. MenuTestWindow logs the
 * switches, options and file commands the menu leads to instead of carrying them out; clearing
 * recordFileCommands hands the file commands back to the base window. MenuTestController holds a
 * byte document that the questions compare with saved and autosaved copies on disk. SetUp installs
 * the fixture's manager and short box time-outs, and TearDown undoes both; Answer records every
 * modal it meets so tests can check what was asked and in which order.
 */
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXApplicationDetails.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/BytesFileController.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBatteryIcon.h"
#include "frame/widgets/CJXBatteryLabel.h"
#include "tests/support/ChildRun.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <functional>

namespace {

// Boxes left to their time-out count it in steps of this length.
constexpr int MENU_TEST_TIMEOUT_STEP_MS = 10;

// A window that records the commands its menu leads to.
class MenuTestWindow : public CJXWindow {
public:
    // Returning true tells the menu the switch succeeded; only the target id is logged, as in
    // "SwitchTo 30000".
    bool SwitchTo(int id, QVariant) override
    {
        log << QString("SwitchTo %1").arg(id);
        return true;
    }
    // The hook runs inside the modal switch, so anything it does, such as a save, is finished
    // before the caller reads the result; the result is true whether or not the hook saved.
    bool ModalSwitchTo(int id, QVariant) override
    {
        log << QString("ModalSwitchTo %1").arg(id);
        if (onModalSwitch)
            onModalSwitch();
        return true;
    }
    // Menu ids that lead to no command of their own arrive here, as 0 and 4711 do in the command
    // table.
    void OnMenuOption(int id) override { log << QString("Option %1").arg(id); }
    // Adds `items` entries with ids 100, 101, ...; the default 0 adds none, and the icon-row test
    // uses 7 and 8 to cross the battery-icon limit.
    void InitializeMenu(CJXMenu& menu) override
    {
        for (int i = 0; i < items; ++i)
            menu.AddItem(100 + i, QString("Item %1").arg(i));
    }
    // With recordFileCommands cleared the base's real exit path and its questions run; otherwise
    // only "Exit" is logged and true returned, so the command table sees the routing alone.
    bool ExitApplication() override
    {
        if (!recordFileCommands)
            return CJXWindow::ExitApplication();
        log << "Exit";
        return true;
    }
    // Same switch as ExitApplication: either the base's New with its save question, or just the
    // "New" log entry.
    void NewFile() override
    {
        if (!recordFileCommands)
            return CJXWindow::NewFile();
        log << "New";
    }
    // Same switch again for Resume, logging "Resume" unless the base path is wanted.
    void ResumeFile() override
    {
        if (!recordFileCommands)
            return CJXWindow::ResumeFile();
        log << "Resume";
    }

    // Filled by the overrides above; tests clear it before each row they check.
    QStringList log;
    int items = 0;
    // True by default so the command table never opens real file questions; the file tests set it
    // to false first.
    bool recordFileCommands = true;
    // Empty by default, in which case a modal switch only logs.
    std::function<void()> onModalSwitch;
};

// The document controller of these tests, on plain bytes.
class MenuTestController : public BytesFileController {
public:
    MenuTestController()
        : BytesFileController(QStringLiteral("MNU"))
    {
    }
};

class WindowMenuTest : public AppFixture {
protected:
    // Initialize must succeed before texts are installed. UseEnglishTexts maps text ids to the
    // English strings the assertions compare with, such as "Save before leaving?".
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(app->Initialize());
        k4test::UseEnglishTexts(
            { { 2634, "Save before leaving?" }, { 2636, "Save first?" }, { 1575, "Leave?" }, { 5239, "Save" },
                { 2635, "Don't" }, { 1544, "Cancel" }, { 3030, "Resume %1?" }, { 3031, "Or" } });
        // The user and autosave directories must exist before SavedAndChanged writes its files
        // into them.
        QDir().mkpath(CSAApplicationProfile::GetUserDirectory());
        QDir().mkpath(CSAApplicationProfile::GetAutosaveDirectory());
        // Boxes left to their time-out then finish quickly; Answer raises the step while answers
        // are still pending.
        CJXMessageBox::s_iTimeoutStepMs = MENU_TEST_TIMEOUT_STEP_MS;
        // Both exit-question switches are cleared so every test starts with the question enabled,
        // whatever an earlier test left set.
        CJXWindow::DisableExitApplicationQuestion(false);
        CJXApplication::DisableExitApplicationQuestion(false);
        // Static switches and modal switches go through the fixture's manager; TearDown clears the
        // pointer before the member is destroyed.
        CJXWindowManager::s_pWindowManagerInstance = &manager;
    }
    void TearDown() override
    {
        // The controller is a fixture member and dies with it, so it must not stay registered.
        MenuTestController::Register(nullptr);
        CJXWindowManager::s_pWindowManagerInstance = nullptr;
        // Puts back the one-second step for tests outside this fixture.
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        AppFixture::TearDown();
    }

    // Every modal window that opens while `body` runs gets the next answer
    // (none left: it stays open until its own time-out); each is recorded.
    void Answer(const QList<int>& answers, const std::function<void()>& body)
    {
        // A local copy that is consumed from the front, one entry for each modal met.
        QList<int> left = answers;
        // A box that is to be answered must not time out first, however late
        // this timer runs on a loaded machine; one left to its time-out ends
        // within a third of a second.
        CJXMessageBox::s_iTimeoutStepMs = left.isEmpty() ? MENU_TEST_TIMEOUT_STEP_MS : 1000;
        // The timer fires inside the nested event loops the modals run while `body` executes,
        // which is how a blocking ModalExec gets its answer.
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* modal = qobject_cast<CJXModalWindow*>(widget);
                // The property marks a modal as handled, so a window that stays active until its
                // loop ends is recorded and answered only once.
                if (!modal || !modal->IsModalWindowActive() || modal->property("k4menuanswered").toBool())
                    continue;
                modal->setProperty("k4menuanswered", true);
                Record(modal);
                // Answers go out in the order modals appear: with { 1358, 0 } the menu gets 1358
                // and the details popup that follows gets 0. With none left, the modal is only
                // recorded.
                if (!left.isEmpty())
                    modal->ModalExit(left.takeFirst());
                // Once the last answer is used, any later box falls back to the short step so it
                // times out quickly.
                if (left.isEmpty())
                    CJXMessageBox::s_iTimeoutStepMs = MENU_TEST_TIMEOUT_STEP_MS;
                // At most one new modal is handled per tick; the rest wait for the next one.
                return;
            }
        });
        timer.start();
        body();
        timer.stop();
        // Pending answers may have raised the step, so it is reset even when some answers went
        // unused.
        CJXMessageBox::s_iTimeoutStepMs = MENU_TEST_TIMEOUT_STEP_MS;
    }
    // Message boxes add their text, option ids and default option; menus add a summary line;
    // details popups add the application name. Any other modal is answered but not recorded. A
    // bool passed to arg prints as 1 or 0, giving lines such as "Menu icons 3 battery 1 sleep 1".
    void Record(CJXModalWindow* modal)
    {
        if (auto* box = qobject_cast<CJXMessageBox*>(modal)) {
            shown << "Box " + box->GetText();
            boxOptions << box->GetOptionIds();
            boxDefaults << box->GetDefaultOption();
        } else if (auto* menu = qobject_cast<CJXMenu*>(modal)) {
            bool batteryShown = false;
            // Any visible battery icon among the menu's children counts as shown.
            for (CJXBatteryIcon* icon : menu->findChildren<CJXBatteryIcon*>())
                batteryShown = batteryShown || !icon->isHidden();
            shown << QString("Menu icons %1 battery %2 sleep %3")
                         .arg(menu->GetIconCount())
                         .arg(batteryShown)
                         .arg(CJXApplication::s_bAllowSleepMode);
        } else if (auto* details = qobject_cast<CJXApplicationDetails*>(modal)) {
            shown << "Details " + details->GetApplication();
        }
    }
    // The window's menu answered with `id`.
    void Choose(int id)
    {
        // Opens the menu and gives it one answer; a negative id such as -1 closes it with nothing
        // logged.
        Answer({ id }, [&] { window.ShowMenu(false); });
    }

    // Builds a document path in the user directory; "pump" becomes the user directory followed by
    // "pump.MNU".
    QString Doc(const QString& base) const
    {
        return CSAApplicationProfile::GetUserDirectory() + base + ".MNU";
    }
    // Leaves a saved file "DOC saved", makes it the controller's last file, and writes a different
    // autosave "DOC autosaved", so the saved and autosaved states disagree; it also clears the
    // controller's just-initialised flag.
    void SavedAndChanged()
    {
        ASSERT_TRUE(k4test::WriteFile(Doc("pump"), "DOC saved"));
        controller.SetLastFileName(Doc("pump"));
        ASSERT_TRUE(k4test::WriteFile(controller.GetAutosaveFileName(), "DOC autosaved"));
        controller.m_bJustInitialised = false;
    }

    CJXWindowManager manager;
    MenuTestWindow window;
    MenuTestController controller;
    QStringList shown;
    // Never cleared by the shown code, so entries collect across rows and tests read only the last
    // one.
    QList<QList<int>> boxOptions;
    QList<int> boxDefaults;
};

// Every Qt message collected while MenuTestMessageHandler is installed.
QStringList s_menuTestMessages;

// Type and context are dropped; only the text is kept, for the search in the icon-row test.
void MenuTestMessageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_menuTestMessages << message;
}

} // namespace

TEST_F(WindowMenuTest, CommonCommandsFollowTheTable)
{
    struct Row {
        int id;
        QStringList log;
    } rows[] = {
        { 1345, { "SwitchTo 30000" } },
        { 1346, { "SwitchTo 30001" } },
        { 1347, { "SwitchTo 30002" } },
        { 1348, { "SwitchTo 30003" } },
        { 1349, { "Option 1349" } },
        { 1350, { "Exit" } },
        { 1351, { "SwitchTo 30007" } },
        { 1353, { "SwitchTo 30005" } },
        { 1354, { "SwitchTo 30008" } },
        { 1355, { "SwitchTo 30014" } },
        { 1356, { "New" } },
        { 1357, { "Resume" } },
        { 1359, { "SwitchTo 30018" } },
        { 0, { "Option 0" } },
        { 4711, { "Option 4711" } },
        { -1, {} },
        { -5, {} },
    };
    // Each row opens the menu, picks its id, and expects exactly that log: a switch, the option
    // hook, a file command, or nothing for negative ids.
    for (const Row& row : rows) {
        window.log.clear();
        Choose(row.id);
        EXPECT_EQ(window.log, row.log) << row.id;
    }
    // Every choice must have closed the menu again.
    EXPECT_FALSE(window.IsMenuShown());

    // The details popup only with an application name.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    shown.clear();
    // 1358 picks the details entry and 0 closes the popup. With the profile destroyed only the
    // menu is recorded, so no details popup opened.
    Answer({ 1358, 0 }, [&] { window.ShowMenu(false); });
    EXPECT_EQ(shown.size(), 1);
    // After Init the same choice records a second entry, the details popup with the profile's
    // name.
    ASSERT_TRUE(CJXSingleton<CSAApplicationProfile>::GetInstance()->Init("frametest"));
    shown.clear();
    Answer({ 1358, 0 }, [&] { window.ShowMenu(false); });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], "Details frametest");
}

TEST_F(WindowMenuTest, IconRowAndASecondMenuWhileOneIsShown)
{
    // Adds the Bluetooth picture to the icon row that the first two menus count.
    CJXSensorApplication::s_bIsBluetoothAllowed = true;
    window.items = 7;
    Choose(-1);
    window.items = 8;
    Choose(-1);
    // Label, icon and the Bluetooth picture; over seven entries the battery hides.
    EXPECT_EQ(shown, (QStringList { "Menu icons 3 battery 1 sleep 1", "Menu icons 3 battery 0 sleep 1" }));

    s_menuTestMessages.clear();
    shown.clear();
    // The handler captures the warning the second ShowMenu call is expected to print; the previous
    // handler is put back before the checks.
    const QtMessageHandler previous = qInstallMessageHandler(&MenuTestMessageHandler);
    // Five milliseconds in, while the first menu's loop is running, a second menu opens from
    // inside it and is given -1.
    QTimer::singleShot(5, [&] { Answer({ -1 }, [&] { window.ShowMenu(true); }); });
    Answer({}, [&] {
        // Both menus end once both were shown, however late the timers run
        // on a loaded machine.
        QTimer end;
        end.setInterval(1);
        // Until both menus have been recorded, nothing is done; after that, each menu still active
        // is closed with -1 so neither loop waits for its time-out.
        QObject::connect(&end, &QTimer::timeout, [&] {
            if (shown.size() < 2)
                return;
            end.stop();
            for (CJXMenu* menu : window.findChildren<CJXMenu*>())
                if (menu->IsModalWindowActive())
                    menu->ModalExit(-1);
        });
        end.start();
        window.ShowMenu(false);
    });
    qInstallMessageHandler(previous);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(s_menuTestMessages.contains("DANGER! CJXWindow::ShowMenu() called while menu already shown!"))
        << s_menuTestMessages.join("\n").toStdString();
    EXPECT_FALSE(window.IsMenuShown());
}

TEST_F(WindowMenuTest, OnEditionOneTheMenuKeepsTheDeviceAwakeAndRestoresThePermission)
{
    // The device-type variable and the sleep settings are changed inside RunInChild. Result bits
    // name the failed check: 1 for the menu summary, 2 for the sleep state after a run that began
    // disabled, 4 after one that began enabled.
    const int code = k4test::RunInChild([&] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        int result = 0;
        for (bool before : { false, true }) {
            CJXApplication::s_bAllowSleepMode = before;
            if (before)
                CJXHardware::GetInstance()->EnableSleepMode();
            else
                CJXHardware::DisableSleepMode();
            shown.clear();
            Choose(-1);
            // "sleep 0" means the menu turned sleep permission off while it was shown, whatever
            // the value before.
            if (shown != QStringList { "Menu icons 3 battery 1 sleep 0" })
                result |= 1;
            // After the menu closes, both the application flag and the hardware state must be back
            // to the value the run started with.
            if (CJXApplication::s_bAllowSleepMode != before || CJXHardware::IsSleepModeEnabled() != before)
                result |= before ? 4 : 2;
        }
        return result;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(WindowMenuTest, SavingQuestion)
{
    struct Row {
        QList<int> answers;
        bool goOn;
        QStringList log;
    } rows[] = {
        { { 0 }, true, { "ModalSwitchTo 30007" } },
        { { 1 }, true, {} },
        { { 2 }, false, {} },
        { { -1 }, false, {} },
        // Left to its time-out: saved.
        { {}, true, { "ModalSwitchTo 30007" } },
    };
    // Answer 0 saves through the modal switch and goes on; 1 goes on without saving; 2 and -1
    // stop; a box left to time out acts like 0.
    for (const Row& row : rows) {
        window.log.clear();
        shown.clear();
        // Starting from the opposite value makes a result that was never assigned fail the check.
        bool goOn = !row.goOn;
        Answer(row.answers, [&] { goOn = window.AskAboutFileSaving("Really?"); });
        EXPECT_EQ(goOn, row.goOn);
        EXPECT_EQ(window.log, row.log);
        EXPECT_EQ(shown, QStringList { "Box Really?" });
    }
    // The box offers options 0, 1 and 2, with 0 as the default, which is why the time-out row
    // saves.
    EXPECT_EQ(boxOptions.last(), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(boxDefaults.last(), 0);
}

TEST_F(WindowMenuTest, ExitQuestions)
{
    // From here on, the base's real exit path runs, with its questions.
    window.recordFileCommands = false;
    // Without a file controller nothing is asked.
    EXPECT_TRUE(window.ExitApplication());
    EXPECT_TRUE(shown.isEmpty());
    MenuTestController::Register(&controller);

    // A modified document: the saving question; cancel stays.
    controller.modified = true;
    bool result = true;
    // Answer 2 cancels: ExitApplication returns false and the application is not asked to save all
    // files.
    Answer({ 2 }, [&] { result = window.ExitApplication(); });
    EXPECT_FALSE(result);
    EXPECT_FALSE(app->calls.contains("SaveAllFiles"));
    // Answer 1 leaves, and SaveAllFiles still appears among the application's calls.
    Answer({ 1 }, [&] { result = window.ExitApplication(); });
    EXPECT_TRUE(result);
    EXPECT_TRUE(app->calls.contains("SaveAllFiles"));
    EXPECT_EQ(shown, (QStringList { "Box Save before leaving?", "Box Save before leaving?" }));

    // Unmodified: the yes-no question, Yes the default.
    controller.modified = false;
    app->calls.clear();
    shown.clear();
    // An unmodified document gets the yes-no box; No stays and makes no application call.
    Answer({ CJXMessageBox::BUTTON_NO }, [&] { result = window.ExitApplication(); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(app->calls.isEmpty());
    Answer({ CJXMessageBox::BUTTON_YES }, [&] { result = window.ExitApplication(); });
    EXPECT_TRUE(result);
    EXPECT_TRUE(app->calls.contains("SaveAllFiles"));
    EXPECT_EQ(shown, (QStringList { "Box Leave?", "Box Leave?" }));
    EXPECT_EQ(boxDefaults.last(), int(CJXMessageBox::BUTTON_YES));

    // A quit that is immediate is the application's; the other one asks.
    shown.clear();
    // An immediate quit shows no question; a non-immediate one shows the "Leave?" box.
    window.OnQuitApplication(true);
    EXPECT_TRUE(shown.isEmpty());
    Answer({ CJXMessageBox::BUTTON_NO }, [&] { window.OnQuitApplication(false); });
    EXPECT_EQ(shown, QStringList { "Box Leave?" });

    // While a question is open a second request goes through without asking.
    shown.clear();
    CJXWindow::DisableExitApplicationQuestion(true);
    EXPECT_TRUE(window.ExitApplication());
    EXPECT_TRUE(shown.isEmpty());
    CJXWindow::DisableExitApplicationQuestion(false);
}

TEST_F(WindowMenuTest, ExitQuestionWaitsForTheUser)
{
    // Real exit path, with an unmodified document so the yes-no box opens.
    window.recordFileCommands = false;
    MenuTestController::Register(&controller);
    controller.modified = false;
    // Each second of a time-out passes in a millisecond.
    CJXMessageBox::s_iTimeoutStepMs = 1;
    bool openLate = false;
    QElapsedTimer shown;
    // When the box's loop starts, the clock starts and a check is scheduled 100 ms later on the
    // box itself.
    k4test::WhenModalRuns<CJXMessageBox>(&window, [&](CJXMessageBox* box) {
        shown.start();
        QTimer::singleShot(100, box, [&, box] {
            // With a 1 ms step, openLate is true only if the box is still open after more than 30
            // steps, so the exit question must not close itself on a time-out at that pace. This
            // local `shown` hides the fixture's list of the same name.
            openLate = box->IsModalWindowActive() && shown.elapsed() > 30 * CJXMessageBox::s_iTimeoutStepMs;
            // Over to No, then Enter.
            k4test::PostKeys(box->m_pLWList, { 0x3003, 0x3008 });
        });
    });
    // No was chosen by keys, so the window stays and no application call is made.
    EXPECT_FALSE(window.ExitApplication());
    EXPECT_TRUE(openLate);
    EXPECT_TRUE(app->calls.isEmpty());
}

TEST_F(WindowMenuTest, NewFileAsksWhenTheAutosaveDiffers)
{
    window.recordFileCommands = false;
    MenuTestController::Register(&controller);
    // The autosave differs from the saved file, so New asks first.
    SavedAndChanged();
    controller.document = "DOC work";
    // Cancel: nothing new.
    Answer({ 2 }, [&] { window.NewFile(); });
    EXPECT_EQ(controller.document, "DOC work");
    // Answer 1 discards the work: the controller holds "DOC sample" and has no current file.
    Answer({ 1 }, [&] { window.NewFile(); });
    EXPECT_EQ(controller.document, "DOC sample");
    EXPECT_TRUE(controller.m_strCurrentFile.isNull());
    EXPECT_EQ(shown, (QStringList { "Box Save first?", "Box Save first?" }));

    // Equal to the saved file: no question.
    ASSERT_TRUE(controller.Load(Doc("pump")));
    shown.clear();
    Answer({}, [&] { window.NewFile(); });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(controller.document, "DOC sample");
}

TEST_F(WindowMenuTest, ResumeFileKeepsTheStateToBeResumed)
{
    window.recordFileCommands = false;
    MenuTestController::Register(&controller);
    SavedAndChanged();
    controller.modified = true;
    controller.document = "DOC work";
    // Saving in the question writes another file, its autosave copy and last file.
    window.onModalSwitch = [&] { ASSERT_TRUE(controller.Save(Doc("other"))); };
    // Answer 0 goes to the save question and its modal switch; answer 2 goes to the resume
    // question that follows.
    Answer({ 0, 2 }, [&] { window.ResumeFile(); });
    EXPECT_EQ(k4test::ReadFile(Doc("other")), "DOC work");
    // The last-file question of the document to resume, answered with its autosave.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], "Box Resume <i>pump</i>?<br><br>Or");
    EXPECT_EQ(controller.document, "DOC autosaved");
    EXPECT_EQ(controller.m_strCurrentFile, Doc("pump"));
    // The resume must not leave a backup of the autosave behind.
    EXPECT_FALSE(QFile::exists(controller.GetAutosaveFileName() + ".BAK"));

    // Cancelled: nothing resumed, no backup left.
    SavedAndChanged();
    controller.document = "DOC work";
    shown.clear();
    // Cancelling the save question ends the command before the resume question appears.
    Answer({ 2 }, [&] { window.ResumeFile(); });
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(controller.document, "DOC work");
    EXPECT_FALSE(QFile::exists(controller.GetAutosaveFileName() + ".BAK"));
}

// Resume > Continue brings back work that no saved file holds: opening
// another file asks for it first, and the autosave file keeps it until the
// user has answered.
TEST_F(WindowMenuTest, OpenAfterAResumeAsksForTheResumedWork)
{
    window.recordFileCommands = false;
    MenuTestController::Register(&controller);
    // The save window writes the current document back to its own file, "pump".
    window.onModalSwitch = [&] { ASSERT_TRUE(controller.Save(controller.m_strCurrentFile)); };
    struct Row {
        const char* what;
        int answer;
        QByteArray savedFile;
        int opened;
    } rows[] = {
        { "cancel", 2, "DOC saved", 0 },
        { "save", 0, "DOC autosaved", 1 },
        { "do not save", 1, "DOC saved", 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts again from the saved-and-changed files with an unmodified "DOC start".
        SavedAndChanged();
        controller.modified = false;
        controller.document = "DOC start";
        shown.clear();
        // The last-file question answered with the autosaved state.
        Answer({ 2 }, [&] { window.ResumeFile(); });
        ASSERT_EQ(controller.document, "DOC autosaved");
        // Opening asks "Save first?": cancel opens nothing and leaves "pump" as saved; save writes
        // the autosaved work into "pump" and opens; do not save opens with "pump" untouched.
        Answer({ row.answer }, [&] { window.OpenFile(); });
        EXPECT_EQ(shown, (QStringList { "Box Resume <i>pump</i>?<br><br>Or", "Box Save first?" }));
        // The count of open switches grows across rows as 0, 1, 2, so each row waits until at
        // least its own total has been logged.
        EXPECT_TRUE(k4test::WaitFor([&] { return window.log.count("SwitchTo 30006") >= row.opened; }));
        EXPECT_EQ(k4test::ReadFile(Doc("pump")), row.savedFile);
        // In every row the autosave file still holds the resumed work after the answer.
        EXPECT_EQ(k4test::ReadFile(controller.GetAutosaveFileName()), "DOC autosaved");
        EXPECT_EQ(controller.document, "DOC autosaved");
    }
    // Only the save and do-not-save rows opened.
    EXPECT_EQ(window.log.count("SwitchTo 30006"), 2);
}

// "Save" goes on only when the document was saved: leaving the save window
// without saving keeps the work, as Cancel does.
TEST_F(WindowMenuTest, SaveThatLeavesTheSaveWindowUnsavedGoesNoFurther)
{
    window.recordFileCommands = false;
    MenuTestController::Register(&controller);
    SavedAndChanged();
    struct Row {
        const char* what;
        bool saves;
    } rows[] = { { "saved", true }, { "left unsaved", false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row resets the document to modified "DOC work" and clears the hook, so only the
        // saving row's modal switch writes a file.
        controller.modified = true;
        controller.document = "DOC work";
        window.onModalSwitch = nullptr;
        if (row.saves)
            window.onModalSwitch = [&] { ASSERT_TRUE(controller.Save(Doc("other"))); };
        // The opposite start value again catches a result that was never assigned.
        bool goOn = !row.saves;
        Answer({ 0 }, [&] { goOn = window.AskAboutFileSaving("Save first?"); });
        EXPECT_EQ(goOn, row.saves);
        // New replaces the document only after a save.
        Answer({ 0 }, [&] { window.NewFile(); });
        EXPECT_EQ(controller.document, row.saves ? QByteArray("DOC sample") : QByteArray("DOC work"));
    }
}

// The other ways of leaving resumed work ask as well.
TEST_F(WindowMenuTest, NewAndExitAfterAResumeAsk)
{
    window.recordFileCommands = false;
    MenuTestController::Register(&controller);
    SavedAndChanged();
    // The document is unmodified, yet after the resume its autosaved work is still unsaved.
    controller.modified = false;
    // Answer 2 for the resume question loads the autosave, as in the tests above.
    Answer({ 2 }, [&] { window.ResumeFile(); });
    ASSERT_EQ(controller.document, "DOC autosaved");
    shown.clear();
    Answer({ 2 }, [&] { window.NewFile(); });
    bool left = true;
    // Both New and Exit ask and are cancelled with 2, so the resumed document stays and
    // SaveAllFiles is not called.
    Answer({ 2 }, [&] { left = window.ExitApplication(); });
    EXPECT_FALSE(left);
    EXPECT_EQ(shown, (QStringList { "Box Save first?", "Box Save before leaving?" }));
    EXPECT_EQ(controller.document, "DOC autosaved");
    EXPECT_FALSE(app->calls.contains("SaveAllFiles"));
}
