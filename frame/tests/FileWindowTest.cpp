/*
 * Drives the open, save and information windows end to end through a test controller, a test
 * window manager and a script that answers modal popups. The controller takes a file as a document
 * only if it starts with FILE_WIN_MARKER. The manager builds window 1 as a plain starting screen
 * and 30018 as an information window over a header that the test keeps. Each test writes documents
 * into the user directory, switches to a window and sends keys or menu options, then checks the
 * files on disk, the table's names and selection, the status line, the hint and the popups the
 * script recorded. Steps must be handed to the script with Answer before the popups they answer
 * open.
 */
#include "frame/app/CJXDateTime.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXFileInfoTable.h"
#include "frame/popups/CJXFileInfoWindow.h"
#include "frame/popups/CJXFileOpenWindow.h"
#include "frame/popups/CJXFileSaveWindow.h"
#include "frame/popups/CJXFileTable.h"
#include "frame/popups/CJXFileWindow.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSaveFile>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTableWidgetItem>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// A file is loaded only if it starts with these bytes, which is how the unreadable-file cases are
// made: bytes without this prefix.
const QByteArray FILE_WIN_MARKER = "K4 TEST DOCUMENT\n";

// Key codes sent by the tests through CJXWidgetInterface::SendKeyEvent.
enum : int {
    FILE_WIN_KEY_UP = 0x3002,
    FILE_WIN_KEY_DOWN = 0x3003,
    FILE_WIN_KEY_ENTER = 0x3008,
    FILE_WIN_KEY_BACK = 0x3009,
    FILE_WIN_KEY_CLEAR = 0x300E,
    FILE_WIN_KEY_TWO = 0x3010,
    FILE_WIN_KEY_FIVE = 0x3013
};

// A program's document: a text file whose first line is the marker.
// Anything else is refused and leaves the document as it was.
class FileWinController : public CJXFileController {
public:
    // Open and save are always allowed, and IsModified always reports false.
    bool CanOpenSave() override { return true; }
    // Tests lower maxFiles to reach the file limit, e.g. 2 with two documents already in the
    // folder.
    int GetMaxFiles() override { return maxFiles; }
    QString GetDataFileExtension() const override { return QStringLiteral("E"); }
    bool IsModified() override { return false; }
    bool LoadBusinessObject(const QString& name) override
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The whole file is read, and an empty, garbage or unmarked file returns false before
        // document is touched, so the previous document stays.
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith(FILE_WIN_MARKER))
            return false;
        document = bytes.mid(FILE_WIN_MARKER.size());
        return true;
    }
    bool SaveBusinessObject(const QString& name) override
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // save leaves the old file as it was.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(FILE_WIN_MARKER + document);
        return file.commit();
    }
    bool LoadSampleBusinessObject() override
    {
        document = "sample";
        return true;
    }
    void SetCretionDateToNow() override { }
    // Sets the controller instance the framework uses; the fixture registers its member here and
    // clears it again in TearDown.
    static void Register(CJXFileController* controller) { s_pInstance = controller; }

    // The starting content, replaced by a load, by the sample, or directly by a test before
    // saving.
    QByteArray document = "new work";
    int maxFiles = 10;
};

// An information window over a header kept by the test.
class FileWinInfoWindow : public CJXFileInfoWindow {
public:
    // Both pointers lead into FileWinManager's members, so what a window stores is still there
    // when the window is opened again.
    FileWinInfoWindow(QStringList* header, int* saves)
        : m_pHeader(header)
        , m_pSaves(saves)
    {
    }
    // Reopening the window shows the last stored list, which is how the menu test tells storing
    // from leaving.
    QStringList ReadHeader() override { return *m_pHeader; }
    void SaveHeader(QStringList entries) override
    {
        *m_pHeader = entries;
        ++*m_pSaves;
    }

private:
    QStringList* m_pHeader;
    int* m_pSaves;
};

// Window 1 is a plain screen to come from; 30018 is the test's
// information window; the other framework ids go to the base factory.
class FileWinManager : public CJXWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 1)
            return new CJXWindow(nullptr, Qt::WindowFlags());
        if (id == 30018)
            return new FileWinInfoWindow(&header, &saves);
        return CJXWindowManager::CreateWindow(id);
    }
    QStringList header;
    int saves = 0;
};

// Answers the modal popups that open while a test runs, one step each in
// order, and records what each showed. An editor without a step is closed
// from outside; a message box without one runs to its time-out.
class FileWinScript {
public:
    using Step = std::function<void(CJXModalWindow*)>;

    // The timer repeats every millisecond, so Poll also runs inside any event loop a blocking call
    // spins, e.g. AskAboutFileSaving, which returns only after its popups are answered.
    FileWinScript()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    // Replaces any steps left from an earlier Answer and clears seen, so each check covers only
    // the popups opened since this call.
    void Answer(QList<Step> steps)
    {
        m_steps = std::move(steps);
        seen.clear();
    }

    // The box's text and default, or the editor's text once the key posted
    // to it before it ran has been handled.
    QStringList seen;
    // Popups found whose queued step has not run yet; Seen waits for this to reach zero.
    int pending = 0;

private:
    // Each popup is taken once, marked by the k4filewin property, and at most one new popup is
    // taken per tick, so the steps match the order the popups appear in.
    void Poll()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* modal = qobject_cast<CJXModalWindow*>(widget);
            if (!modal || !modal->IsModalWindowActive() || modal->property("k4filewin").toBool())
                continue;
            modal->setProperty("k4filewin", true);
            ++pending;
            // Steps are used up in order; once they run out, an empty step stands in.
            Step step = m_steps.isEmpty() ? Step() : m_steps.takeFirst();
            // Queued behind a key posted to the popup before it ran.
            QTimer::singleShot(0, modal, [this, modal, step] {
                // singleShot with the popup as its context drops the call if the popup is
                // destroyed first, so pending is decremented only when the lambda really runs.
                --pending;
                // The popup is recorded before its step runs, so seen shows it as it opened, e.g.
                // "Editor 2" for an editor pre-filled with the typed digit.
                auto* box = qobject_cast<CJXMessageBox*>(modal);
                if (box)
                    seen << QString("Box %1 default %2").arg(box->GetText()).arg(box->GetDefaultOption());
                else if (auto* editor = dynamic_cast<CJXEditorPopup*>(modal))
                    seen << "Editor " + editor->GetLineEditor()->text();
                if (step)
                    step(modal);
                else if (!box)
                    modal->ModalExit(-1);
            });
            return;
        }
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

// Steps: type a name into the editor and accept it with Enter.
FileWinScript::Step FileWinType(const QString& text)
{
    // The text is replaced as a whole, then Enter is sent as a key event, so the editor accepts it
    // along the same path as a user's key.
    return [text](CJXModalWindow* modal) {
        auto* editor = dynamic_cast<CJXEditorPopup*>(modal);
        ASSERT_NE(editor, nullptr);
        editor->GetLineEditor()->setText(text);
        CJXWidgetInterface::SendKeyEvent(editor, FILE_WIN_KEY_ENTER, 1);
    };
}

// Steps: keys posted to a message box's list (joystick, Enter) or to the
// box itself (other keys).
FileWinScript::Step FileWinBoxKeys(const QList<int>& keys)
{
    return [keys](CJXModalWindow* modal) {
        auto* box = qobject_cast<CJXMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        for (int key : keys) {
            // Up, down and Enter go to the box's list m_pLWList to move through and pick its
            // options; Back, Clear and the rest go to the box.
            const bool listKey
                = key == FILE_WIN_KEY_UP || key == FILE_WIN_KEY_DOWN || key == FILE_WIN_KEY_ENTER;
            CJXWidgetInterface::SendKeyEvent(listKey ? static_cast<QWidget*>(box->m_pLWList) : box, key, 1);
        }
    };
}

// Named after where Yes and No sit in the box's list: up and Enter reach the Yes above a default
// No, down and Enter the No below a default Yes, and Enter alone takes the default.
const FileWinScript::Step FILE_WIN_YES_OVER_NO = FileWinBoxKeys({ FILE_WIN_KEY_UP, FILE_WIN_KEY_ENTER });
const FileWinScript::Step FILE_WIN_DEFAULT = FileWinBoxKeys({ FILE_WIN_KEY_ENTER });
const FileWinScript::Step FILE_WIN_NO_OVER_YES = FileWinBoxKeys({ FILE_WIN_KEY_DOWN, FILE_WIN_KEY_ENTER });

class FileWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The arrows and the skins are pictures of the generated data.
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(app->Initialize());
        // The English texts for every text id the windows use, so titles, status lines, questions
        // and hints can be compared as plain strings, with the windows filling in %1 and the other
        // markers.
        k4test::UseEnglishTexts({ { 1531, "No files" }, { 1532, "Rename" }, { 1533, "Rename hint" },
            { 1534, "Delete" }, { 1535, "Delete hint" }, { 1536, "Restore" }, { 1537, "Restore hint" },
            { 1538, "Sort" }, { 1539, "Sort hint" }, { 1540, "Newest" }, { 1541, "Newest hint" },
            { 1542, "By name" }, { 1543, "By name hint" }, { 1544, "Back" }, { 1545, "Back hint" },
            { 1546, "New name" }, { 1547, "%1 exists" }, { 1548, "Delete %1?" }, { 1549, "Restore %1?" },
            { 2390, "File %1 of %2, %3, %4" }, { 1576, "Open" }, { 9190, "Not opened" }, { 1578, "Open file" },
            { 1579, "Open hint" }, { 2674, "Opened %1" }, { 1568, "Save" }, { 1569, "Save as" },
            { 1570, "Overwrite %1?" }, { 1571, "Save file" }, { 1572, "Save hint" }, { 1972, "Not saved" },
            { 1973, "Saved %1" }, { 3366, "Edit" }, { 3367, "Edit hint" }, { 2127, "Store" },
            { 3368, "Store hint" }, { 2129, "Leave" }, { 3369, "Leave hint" }, { 3370, "Entry %1 text" },
            { 3371, "Information" }, { 3372, "Entry %1" }, { 3375, "Info %1:" } });
        // The files and autosave folders must exist before any window lists or saves documents.
        ASSERT_TRUE(QDir().mkpath(CSAApplicationProfile::GetUserDirectory()));
        ASSERT_TRUE(QDir().mkpath(CSAApplicationProfile::GetAutosaveDirectory()));
        // Needed for QSignalSpy on signals that carry a QFileInfo.
        qRegisterMetaType<QFileInfo>();
        // Creating the status bar up front lets Status() read the messages of the first window
        // opened.
        CJXStatusBarWidget::GetInstance();
        // A question nobody answers times out in 1.5 s.
        CJXMessageBox::s_iTimeoutStepMs = 50;
        // The controller and manager are installed as the framework's instances before the switch
        // to window 1, the screen each test starts from.
        FileWinController::Register(&controller);
        CJXWindowManager::s_pWindowManagerInstance = &manager;
        ASSERT_TRUE(CJXWindowManager::SwitchTo(1, QVariant()));
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        k4test::ForgetWindowManager(manager);
        FileWinController::Register(nullptr);
        // Puts the time-out step back to 1000 ms for whatever runs after this fixture.
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        CDSDisplayScheme::RemoveScheme();
        AppFixture::TearDown();
    }

    QString Doc(const QString& base) const
    {
        // cleanPath gives one canonical form, so the path compares equal with
        // controller.m_strCurrentFile and can be used with SelectFile.
        return QDir::cleanPath(CSAApplicationProfile::GetUserDirectory() + "/" + base + ".E");
    }
    // A document file changed `secondsAgo` before now.
    void WriteDoc(const QString& base, const QByteArray& content, int secondsAgo = 0)
    {
        // The marker comes first, so every document written here loads; secondsAgo fixes the
        // newest-first order, e.g. pump at 100 s lists above fan at 200 s.
        ASSERT_TRUE(k4test::WriteFile(Doc(base), FILE_WIN_MARKER + content));
        QFile file(Doc(base));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(
            QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    }
    QByteArray ReadDoc(const QString& base) const { return k4test::ReadFile(Doc(base)); }
    // Everything in the files folder, folders included.
    QStringList Files() const
    {
        // Sorted by name, so expectations such as fan.E, pump.E are stable; a leftover
        // fan.Edeleted or a folder is also listed.
        return QDir(CSAApplicationProfile::GetUserDirectory())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    template <class Window> Window* Open(int id)
    {
        EXPECT_TRUE(CJXWindowManager::SwitchTo(id, QVariant()));
        // After the switch the window is looked up in the manager's cache, and dynamic_cast gives
        // null if the id built another type, which each test asserts against.
        return dynamic_cast<Window*>(manager.GetWindowCache().Take(id));
    }
    // Spins until `count` popups were seen and none runs any more.
    bool Seen(int count)
    {
        // All three conditions are needed, because popups can be recorded while a later one is
        // still queued or still running.
        return WaitFor([&] {
            return script.seen.size() >= count && script.pending == 0
                && !k4test::RunningModal<CJXModalWindow>();
        });
    }
    static void Key(QWidget* target, int key) { CJXWidgetInterface::SendKeyEvent(target, key, 1); }
    static QString Status() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }
    static QString Hint()
    {
        // Empty when no hint widget exists or it is hidden, so a hidden earlier hint does not
        // count as shown.
        return CJXHintWidget::s_pCurrentHintWidget && CJXHintWidget::s_pCurrentHintWidget->isVisible()
            ? CJXHintWidget::s_pCurrentHintWidget->GetText()
            : QString();
    }
    static QStringList Names(const CJXFileTable* table)
    {
        QStringList names;
        for (int row = 0; row < table->GetFileCount(); ++row)
            names << table->item(row, 0)->text();
        return names;
    }
    static QString Selected(const CJXFileTable* table)
    {
        QFileInfo file;
        return table->GetSelectedFile(file) ? file.completeBaseName() : QString("<none>");
    }
    // Ids of the menu the window builds, "+" marking checked sub-items.
    static QStringList MenuIds(CJXWindow* window)
    {
        // Each call builds a new menu from the window's current state, so the ids follow the
        // selection and the sort order at that moment.
        CJXMenu menu(window);
        window->InitializeMenu(menu);
        QStringList ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            ids << QString::number(item.m_iId);
            if (const CJXOptionList* sub = item.GetSubItems())
                for (const CJXOptionListItem& subItem : sub->m_items)
                    ids << QString("%1%2")
                               .arg(subItem.m_iId)
                               .arg(subItem.m_eCheckState == Qt::Checked ? "+" : "");
        }
        return ids;
    }

    FileWinController controller;
    FileWinManager manager;
    FileWinScript script;
};

} // namespace

TEST_F(FileWindowTest, StatusLineDescribesTheSelectedFile)
{
    // Padded so that marker and content make exactly 1024 bytes, which the status line shows as 1
    // kB.
    WriteDoc("pump", QByteArray(1024 - FILE_WIN_MARKER.size(), 'x'), 60);
    WriteDoc("fan", "f", 120);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    EXPECT_EQ(window->GetTitleLabel()->text(), "Open");
    // pump (60 s) is newer than fan (120 s), so newest first lists it first and the status starts
    // with File 1 of 2.
    EXPECT_EQ(Names(table), QStringList({ "pump", "fan" }));
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(Status(),
        QString("File 1 of 2, 1 kB, %1")
            .arg(CJXDateTime::ToString(QFileInfo(Doc("pump")).lastModified(), false)));

    Key(table, FILE_WIN_KEY_DOWN);
    // The status follows the key only once it has been handled, so the test waits for the new line
    // before comparing it.
    ASSERT_TRUE(WaitFor([&] { return Status().startsWith("File 2"); })) << Status().toStdString();
    const QFileInfo fan(Doc("fan"));
    EXPECT_EQ(Status(),
        QString("File 2 of 2, %1, %2")
            .arg(CJXFileController::FileSizeToString(fan.size()),
                CJXDateTime::ToString(fan.lastModified(), false)));
    Key(table, FILE_WIN_KEY_UP);
    ASSERT_TRUE(WaitFor([&] { return Status().startsWith("File 1"); }));
    EXPECT_EQ(Status(),
        QString("File 1 of 2, 1 kB, %1")
            .arg(CJXDateTime::ToString(QFileInfo(Doc("pump")).lastModified(), false)));
}

TEST_F(FileWindowTest, EmptyFolderOffersOnlySortBackAndRestore)
{
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    EXPECT_EQ(Status(), "No files");
    // With no files, ids 2 and 3 are missing from the menu, although they appear once files exist;
    // 4 appears only after a removal, and 7 is checked for newest first.
    EXPECT_EQ(MenuIds(window), QStringList({ "1", "5", "7+", "8", "6" }));

    // Clear asks nothing and a digit opens no editor: nothing ran by the
    // time a call queued behind the two keys comes.
    Key(table, FILE_WIN_KEY_CLEAR);
    Key(table, FILE_WIN_KEY_FIVE);
    bool handled = false;
    QTimer::singleShot(0, table, [&] { handled = true; });
    ASSERT_TRUE(WaitFor([&] { return handled; }));
    EXPECT_EQ(Status(), "No files");
    EXPECT_EQ(k4test::RunningModal<CJXModalWindow>(), nullptr);
    EXPECT_TRUE(script.seen.isEmpty()) << script.seen.join('|').toStdString();
    // Open without a file loads nothing.
    window->OnMenuOption(1);
    EXPECT_TRUE(controller.m_strCurrentFile.isEmpty());

    // A removed document brings the restore command.
    WriteDoc("pump", "p");
    // RemoveFile keeps an undo copy, and UpdateFiles reads the folder again, so restoring is
    // offered.
    ASSERT_TRUE(controller.RemoveFile(Doc("pump")));
    window->UpdateFiles();
    EXPECT_EQ(MenuIds(window), QStringList({ "1", "4", "5", "7+", "8", "6" }));
}

TEST_F(FileWindowTest, MenuFollowsTheSelectionAndTheSortOrder)
{
    WriteDoc("Beta", "b", 300);
    WriteDoc("alpha", "a", 200);
    WriteDoc("gamma", "g", 100);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    // With files present the menu also offers ids 2 and 3, which act on the selected file.
    EXPECT_EQ(MenuIds(window), QStringList({ "1", "2", "3", "5", "7+", "8", "6" }));

    // Option 8 sorts by name and checks 8; option 7 goes back to newest first and checks 7 again.
    window->OnMenuOption(8);
    EXPECT_EQ(Names(table), QStringList({ "alpha", "Beta", "gamma" }));
    EXPECT_EQ(MenuIds(window), QStringList({ "1", "2", "3", "5", "7", "8+", "6" }));
    window->OnMenuOption(7);
    EXPECT_EQ(Names(table), QStringList({ "gamma", "alpha", "Beta" }));
    EXPECT_EQ(MenuIds(window).mid(4, 2), QStringList({ "7+", "8" }));
    // Orders set elsewhere check neither entry.
    for (auto order : { CJXFileTable::SORT_BY_DATE, CJXFileTable::SORT_BY_NAME_REVERSED }) {
        table->SetSortOrder(order);
        EXPECT_EQ(MenuIds(window).mid(4, 2), QStringList({ "7", "8" })) << order;
    }
    // The sort entry itself and unknown ids do nothing.
    window->OnMenuOption(5);
    window->OnMenuOption(99);
    EXPECT_EQ(table->GetSortOrder(), CJXFileTable::SORT_BY_NAME_REVERSED);
    EXPECT_EQ(manager.GetCurrentWindowId(), 30006);
    // Option 6 leaves for the window the test came from, window 1.
    window->OnMenuOption(6);
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
}

TEST_F(FileWindowTest, ArrowsShowWhereTheListCanScroll)
{
    // Twelve files doc00 to doc11, each 100 s older than the one before, so newest first puts
    // doc00 on row 0 and doc11 on row 11.
    for (int i = 0; i < 12; ++i)
        WriteDoc(QString("doc%1").arg(i, 2, 10, QChar('0')), "d", 100 * i);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    const QRect place = table->geometry();
    // On the first row nothing lies above, so the up arrow has no picture while the down arrow
    // shows one.
    EXPECT_TRUE(window->m_pLArrowUp->pixmap()->isNull());
    EXPECT_FALSE(window->m_pLArrowDown->pixmap()->isNull());
    Key(table, FILE_WIN_KEY_UP); // wraps to the last file
    ASSERT_TRUE(WaitFor([&] { return table->currentRow() == 11; }));
    ASSERT_TRUE(WaitFor([&] { return window->m_pLArrowDown->pixmap()->isNull(); }));
    EXPECT_FALSE(window->m_pLArrowUp->pixmap()->isNull());
    // Showing or hiding the arrows must not move or resize the table.
    EXPECT_EQ(table->geometry(), place);
}

TEST_F(FileWindowTest, DigitRenamesAndAnExistingNameReopensTheEditorWithTheDigit)
{
    WriteDoc("pump", "p", 100);
    WriteDoc("fan", "f", 200);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    // Its own name and another file's name are refused; the third is taken.
    script.Answer({ FileWinType("pump"), FILE_WIN_DEFAULT, FileWinType("fan"), FILE_WIN_DEFAULT,
        FileWinType("motor") });
    // The digit opens the rename editor for pump, the newest file and so the current one, with the
    // digit already typed. Each refused name brings a box and then the editor again with the
    // digit, as the recorded "Editor 2" entries show.
    Key(window->m_pTWFileTable, FILE_WIN_KEY_TWO);
    ASSERT_TRUE(Seen(5));
    EXPECT_EQ(script.seen,
        QStringList(
            { "Editor 2", "Box pump exists default 0", "Editor 2", "Box fan exists default 0", "Editor 2" }));
    // motor.E has taken pump.E's place, and it still lists first in newest-first order as the
    // renamed file.
    EXPECT_EQ(Files(), QStringList({ "fan.E", "motor.E" }));
    EXPECT_EQ(Names(window->m_pTWFileTable), QStringList({ "motor", "fan" }));
    EXPECT_EQ(Selected(window->m_pTWFileTable), "motor");
}

TEST_F(FileWindowTest, RenameKeepsTheSuffixAndSelectsTheNewName)
{
    WriteDoc("pump", "p", 300);
    WriteDoc("fan", "f", 100);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    Key(table, FILE_WIN_KEY_DOWN);
    ASSERT_TRUE(WaitFor([&] { return Selected(table) == "pump"; }));
    // The editor covers the current row, centred, and stays above the status bar.
    const int rowTop = table->mapTo(window, table->visualItemRect(table->item(1, 0)).topLeft()).y();
    QRect placed;
    script.Answer({ [&placed](CJXModalWindow* modal) {
        placed = modal->geometry();
        FileWinType("zebra")(modal);
    } });
    window->OnMenuOption(2);
    ASSERT_TRUE(Seen(1));
    // The editor is expected 310 pixels wide and centred. It sits at the row's top unless that
    // would put its bottom below y = 221, in which case it is raised.
    EXPECT_EQ(placed.x(), (window->width() - 310) / 2);
    EXPECT_EQ(placed.width(), 310);
    EXPECT_EQ(placed.y(), std::min(rowTop, 221 - placed.height()));
    EXPECT_EQ(script.seen, QStringList({ "Editor pump" }));
    EXPECT_EQ(Files(), QStringList({ "fan.E", "zebra.E" }));
    EXPECT_EQ(Selected(table), "zebra");
    // zebra stays on row 1, where pump (300 s, older than fan) was, and it becomes the selected
    // file.
    EXPECT_EQ(table->currentRow(), 1);

    // A cancelled editor renames nothing.
    script.Answer({});
    // With no steps left the editor is closed from outside, so it is seen once and nothing is
    // renamed.
    window->OnMenuOption(2);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Editor zebra" }));
    EXPECT_EQ(Files(), QStringList({ "fan.E", "zebra.E" }));
}

TEST_F(FileWindowTest, OverlongNameFailsTheRenameAndTheListKeepsTheOldName)
{
    WriteDoc("pump", "p");
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    // A 300-character name is expected to fail the rename, leaving the file, its content and the
    // listed name as they were.
    script.Answer({ FileWinType(QString(300, 'n')) });
    window->OnMenuOption(2);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(Files(), QStringList({ "pump.E" }));
    EXPECT_EQ(ReadDoc("pump"), FILE_WIN_MARKER + "p");
    EXPECT_EQ(Names(window->m_pTWFileTable), QStringList({ "pump" }));
    EXPECT_EQ(Selected(window->m_pTWFileTable), "pump");
}

TEST_F(FileWindowTest, DeleteAsksWithNoAsDefaultAndKeepsOneUndo)
{
    WriteDoc("pump", "p", 100);
    WriteDoc("fan", "f", 200);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;

    // Three ways of not answering Yes: no step, so the box times out; Back; and Enter on the
    // default.
    const struct {
        const char* what;
        FileWinScript::Step answer;
    } keeps[] = { { "time-out", FileWinScript::Step() }, { "Back", FileWinBoxKeys({ FILE_WIN_KEY_BACK }) },
        { "No", FILE_WIN_DEFAULT } };
    for (const auto& c : keeps) {
        script.Answer({ c.answer });
        Key(table, FILE_WIN_KEY_CLEAR);
        ASSERT_TRUE(Seen(1)) << c.what;
        // Clear on row 0 asks about pump, the newest file, and none of these answers removes it.
        EXPECT_EQ(script.seen, QStringList({ "Box Delete pump? default 3" })) << c.what;
        EXPECT_EQ(Files(), QStringList({ "fan.E", "pump.E" })) << c.what;
    }

    // Yes on the second row removes it with undo; the first row is selected.
    Key(table, FILE_WIN_KEY_DOWN);
    ASSERT_TRUE(WaitFor([&] { return Selected(table) == "fan"; }));
    script.Answer({ FILE_WIN_YES_OVER_NO });
    window->OnMenuOption(3);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Box Delete fan? default 3" }));
    // The removal renames the document with a "deleted" suffix, which is what Restore brings back;
    // only the remaining file is listed, and row 0 becomes current.
    EXPECT_EQ(Files(), QStringList({ "fan.Edeleted", "pump.E" }));
    EXPECT_EQ(Names(table), QStringList({ "pump" }));
    EXPECT_EQ(table->currentRow(), 0);

    // Restore names the removed document; No keeps it removed, Yes brings it back.
    script.Answer({ FILE_WIN_DEFAULT });
    window->OnMenuOption(4);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Box Restore fan? default 3" }));
    EXPECT_EQ(Files(), QStringList({ "fan.Edeleted", "pump.E" }));
    script.Answer({ FILE_WIN_YES_OVER_NO });
    window->OnMenuOption(4);
    ASSERT_TRUE(Seen(1));
    // fan comes back with its age unchanged, so it lists after pump again and the current row
    // stays 0.
    EXPECT_EQ(Files(), QStringList({ "fan.E", "pump.E" }));
    EXPECT_EQ(Names(table), QStringList({ "pump", "fan" }));
    EXPECT_EQ(table->currentRow(), 0);
}

TEST_F(FileWindowTest, RemovalThatCannotKeepAnUndoLeavesTheFileListed)
{
    WriteDoc("pump", "p");
    // A folder already named like the undo copy, pump.Edeleted, is in the way, so the removal
    // cannot keep an undo; the document must then stay on disk and in the list.
    ASSERT_TRUE(QDir().mkpath(Doc("pump") + "deleted"));
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    script.Answer({ FILE_WIN_YES_OVER_NO });
    Key(window->m_pTWFileTable, FILE_WIN_KEY_CLEAR);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(ReadDoc("pump"), FILE_WIN_MARKER + "p");
    EXPECT_EQ(Names(window->m_pTWFileTable), QStringList({ "pump" }));
}

TEST_F(FileWindowTest, EnterOpensTheFileAndNamesItInAHint)
{
    WriteDoc("pump", "pump work", 100);
    WriteDoc("fan", "fan work", 200);
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    QSignalSpy loaded(&controller, &CJXFileController::signalLoadedBusinessObject);
    // Down and Enter pick fan, the older file on row 1; the load runs once the keys are handled,
    // so the test waits for the signal.
    Key(table, FILE_WIN_KEY_DOWN);
    Key(table, FILE_WIN_KEY_ENTER);
    ASSERT_TRUE(WaitFor([&] { return loaded.count() == 1; }));
    EXPECT_EQ(controller.document, "fan work");
    EXPECT_EQ(controller.m_strCurrentFile, Doc("fan"));
    EXPECT_EQ(Hint(), "Opened fan");
    EXPECT_EQ(manager.GetCurrentWindowId(), 30006);

    // The menu's open item opens the selected file too.
    Key(table, FILE_WIN_KEY_UP);
    ASSERT_TRUE(WaitFor([&] { return Selected(table) == "pump"; }));
    // The menu option opens the file at once: the load count is checked without waiting.
    window->OnMenuOption(1);
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_EQ(controller.document, "pump work");
    EXPECT_EQ(Hint(), "Opened pump");
}

TEST_F(FileWindowTest, UnreadableFileWarnsAndLeavesDocumentAndAutosave)
{
    // Three ways to fail the marker check: arbitrary bytes, no bytes, and text without the marker.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "garbage", QByteArray("\x00\xff\x13garbage", 10) },
        { "empty", QByteArray() },
        { "nomarker", QByteArray("just text\n") },
    };
    WriteDoc("good", "good work");
    // A good document is loaded first so that an autosave exists, and its bytes can be compared
    // after each failed open.
    ASSERT_TRUE(controller.Load(Doc("good")));
    const QByteArray autosave = k4test::ReadFile(controller.GetAutosaveFileName());
    ASSERT_FALSE(autosave.isEmpty());
    for (const auto& c : cases)
        ASSERT_TRUE(k4test::WriteFile(Doc(c.name), c.bytes));
    auto* window = Open<CJXFileOpenWindow>(CJXWindowManager::WINDOW_FILE_OPEN);
    ASSERT_NE(window, nullptr);
    CJXFileTable* table = window->m_pTWFileTable;
    QSignalSpy loaded(&controller, &CJXFileController::signalLoadedBusinessObject);
    for (const auto& c : cases) {
        ASSERT_TRUE(table->SelectFile(Doc(c.name)));
        const QStringList before = Names(table);
        script.Answer({ FILE_WIN_DEFAULT });
        Key(table, FILE_WIN_KEY_ENTER);
        ASSERT_TRUE(Seen(1)) << c.name;
        // Each failed open shows one warning box, answered with Enter. The loaded document, the
        // autosave, the list, the selection and the current window all stay as they were.
        EXPECT_EQ(script.seen, QStringList({ "Box Not opened default 0" })) << c.name;
        EXPECT_EQ(controller.document, "good work") << c.name;
        EXPECT_EQ(k4test::ReadFile(controller.GetAutosaveFileName()), autosave) << c.name;
        EXPECT_EQ(Names(table), before) << c.name;
        EXPECT_EQ(Selected(table), c.name);
        EXPECT_EQ(manager.GetCurrentWindowId(), 30006);
    }
    // The loaded signal never fires for a refused file.
    EXPECT_EQ(loaded.count(), 0);
}

TEST_F(FileWindowTest, SaveWindowProposesTheLoadedFileAndYesOverwrites)
{
    WriteDoc("pump", "old pump", 300);
    WriteDoc("fan", "fan", 100);
    ASSERT_TRUE(controller.Load(Doc("pump")));
    // The document now differs from the file on disk, so an overwrite shows in the file's content.
    controller.document = "new pump";
    // The loaded file is selected when the editor opens.
    QString selected;
    // The first step runs in the editor the save window opens on being shown, and it reads the
    // selection through the editor's parent window before typing the name.
    script.Answer({ [&selected](CJXModalWindow* modal) {
                       auto* window = dynamic_cast<CJXFileWindow*>(modal->parentWidget());
                       ASSERT_NE(window, nullptr);
                       selected = Selected(window->m_pTWFileTable);
                       FileWinType("pump")(modal);
                   },
        FILE_WIN_DEFAULT });
    auto* window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitleLabel()->text(), "Save");
    ASSERT_TRUE(Seen(2));
    EXPECT_EQ(selected, "pump");
    // Typing the existing name pump brings the overwrite question, and Enter on its default
    // answers Yes.
    EXPECT_EQ(script.seen, QStringList({ "Editor pump", "Box Overwrite pump? default 2" }));
    EXPECT_EQ(ReadDoc("pump"), FILE_WIN_MARKER + "new pump");
    EXPECT_EQ(ReadDoc("fan"), FILE_WIN_MARKER + "fan");
    // A successful save returns to window 1 and names the file in a hint.
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
    EXPECT_EQ(Hint(), "Saved pump");
}

// A name longer than a line of the question or of the hint breaks across
// lines instead of losing both its ends.
TEST_F(FileWindowTest, LongNamesBreakInTheOverwriteQuestionAndTheSavedHint)
{
    // A name long enough to exceed one line of the question and of the hint.
    const QString name = "pump_station_north_december_alignment_check";
    WriteDoc(name, "old pump", 300);
    ASSERT_TRUE(controller.Load(Doc(name)));
    controller.document = "new pump";
    QStringList findings;
    QString question;
    // The second step runs while the overwrite question is shown. It checks the popup's layout and
    // keeps the visible label that holds zero-width spaces, the break points that let the name
    // wrap.
    script.Answer({ FileWinType(name), [&](CJXModalWindow* modal) {
                       findings = CJXLayoutCheck::Check({ modal });
                       for (QLabel* label : modal->findChildren<QLabel*>())
                           if (label->isVisible() && label->text().contains(QChar(0x200B)))
                               question = label->text();
                       FILE_WIN_DEFAULT(modal);
                   } });
    ASSERT_NE(Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE), nullptr);
    ASSERT_TRUE(Seen(2));
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
    // With the break points removed, the label holds exactly the plain question.
    EXPECT_EQ(question.remove(QChar(0x200B)), "Overwrite " + name + "?");
    EXPECT_EQ(ReadDoc(name), FILE_WIN_MARKER + "new pump");

    // The hint strip's text wraps within the panel's width.
    QString hint = Hint();
    ASSERT_FALSE(hint.isEmpty());
    const QFontMetrics metrics(CJXHintWidget::s_pCurrentHintWidget->font());
    // The hint's word-wrapped bounding box, measured in a 300-pixel column, must stay within 300
    // pixels, which only the break points inside the name allow.
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, 300, 1000), Qt::AlignHCenter | Qt::TextWordWrap, hint).width(), 300);
    EXPECT_EQ(hint.remove(QChar(0x200B)), "Saved " + name);
}

TEST_F(FileWindowTest, OnlyYesOverwritesAndTheQuestionNeverAnswersItself)
{
    WriteDoc("pump", "old pump", 300);
    ASSERT_TRUE(controller.Load(Doc("pump")));
    controller.document = "new pump";
    const struct {
        const char* what;
        FileWinScript::Step answer;
        bool overwritten;
    } cases[] = {
        { "No", FILE_WIN_NO_OVER_YES, false },
        { "Back", FileWinBoxKeys({ FILE_WIN_KEY_BACK }), false },
        { "Clear", FileWinBoxKeys({ FILE_WIN_KEY_CLEAR }), false },
        { "Yes", FILE_WIN_DEFAULT, true },
    };
    // Kept across the cases: after a refusal the save window stays current and is reused through
    // its menu.
    CJXFileSaveWindow* window = nullptr;
    for (const auto& c : cases) {
        // Each case starts again from the old content, so an overwrite can be detected.
        ASSERT_TRUE(k4test::WriteFile(Doc("pump"), FILE_WIN_MARKER + "old pump"));
        script.Answer({ FileWinType("pump"), c.answer });
        // Shown, the window starts the dialogue itself; still shown after
        // a refusal, its menu item starts it again.
        if (manager.GetCurrentWindowId() != 30007)
            window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
        else
            window->OnMenuOption(1);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Seen(2)) << c.what;
        // value(1) is the second popup, the question, and it gives an empty string if the question
        // never appeared.
        EXPECT_EQ(script.seen.value(1), "Box Overwrite pump? default 2") << c.what;
        EXPECT_EQ(ReadDoc("pump"), FILE_WIN_MARKER + (c.overwritten ? "new pump" : "old pump")) << c.what;
        EXPECT_EQ(manager.GetCurrentWindowId(), c.overwritten ? 1 : 30007) << c.what;
    }

    // Left alone, the question waits instead of overwriting the file.
    ASSERT_TRUE(k4test::WriteFile(Doc("pump"), FILE_WIN_MARKER + "old pump"));
    // Starts at -2, a value the check does not accept, so a step that never ran fails the test.
    int alone = -2;
    script.Answer({ FileWinType("pump"), [&alone](CJXModalWindow* modal) {
                       auto* box = qobject_cast<CJXMessageBox*>(modal);
                       ASSERT_NE(box, nullptr);
                       alone = k4test::UnattendedAnswer(*box);
                       FILE_WIN_NO_OVER_YES(modal);
                   } });
    window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Seen(2));
    EXPECT_EQ(alone, -1);
    EXPECT_EQ(ReadDoc("pump"), FILE_WIN_MARKER + "old pump");
}

TEST_F(FileWindowTest, NewDocumentIsSavedUnderANewNameInTheFilesFolder)
{
    WriteDoc("pump", "p");
    // New leaves no current file, so the editor opens empty, as "Editor " shows, and the typed
    // name makes a new file.
    ASSERT_TRUE(controller.New());
    controller.document = "fresh work";
    script.Answer({ FileWinType("motor") });
    auto* window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Editor " }));
    EXPECT_EQ(ReadDoc("motor"), FILE_WIN_MARKER + "fresh work");
    EXPECT_EQ(controller.m_strCurrentFile, Doc("motor"));
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
    EXPECT_EQ(Hint(), "Saved motor");
}

TEST_F(FileWindowTest, AWindowLeftBeforeItsFocusReclaimKeepsNoKeys)
{
    // A quick save leaves the save window within the second after which a
    // file window takes the focus back. Taken then, the keys typed next
    // would act on the window left behind the screen now shown (its menu
    // opening unseen under it, Clear deleting a file).
    controller.document = "fresh work";
    script.Answer({ FileWinType("motor") });
    auto* window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
    ASSERT_NE(window, nullptr);
    // The reclaim was scheduled as the window opened: this comes after it.
    bool reclaimDue = false;
    // Fires after RECLAIM_FOCUS_MS plus a margin, so by then the focus reclaim scheduled when the
    // save window opened has had its chance to run.
    QTimer::singleShot(CJXFileWindow::RECLAIM_FOCUS_MS + 100, [&reclaimDue] { reclaimDue = true; });
    ASSERT_TRUE(Seen(1));
    ASSERT_EQ(manager.GetCurrentWindowId(), 1);
    CJXWindow* shown = manager.GetWindowCache().Take(1);
    // The window system activates the window raised, as the instrument's
    // frame-buffer server does (the test platform raises nothing).
    ASSERT_NE(shown->windowHandle(), nullptr);
    shown->windowHandle()->requestActivate();
    ASSERT_TRUE(WaitFor([shown] { return QGuiApplication::focusWindow() == shown->windowHandle(); }));
    ASSERT_TRUE(WaitFor([&reclaimDue] { return reclaimDue; }));
    // Activation reaches the application through the platform, a moment later.
    WaitFor([shown] { return QApplication::activeWindow() != shown; }, 200);
    // The wait above may time out, since staying on the shown window is the expected outcome; only
    // the active window after it is checked.
    EXPECT_EQ(QApplication::activeWindow(), shown);
    const QWidget* focus = QApplication::focusWidget();
    // No focus at all, or focus inside the shown window, passes; focus in the save window would
    // mean it took the keys back.
    EXPECT_TRUE(!focus || focus->window() == shown) << focus->window()->metaObject()->className();
}

TEST_F(FileWindowTest, SaveItemWithoutASelectedFileSavesANewFile)
{
    controller.document = "fresh work";
    auto* window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Seen(1)); // the dialogue of the opening is given up
    script.Answer({ FileWinType("motor") });
    // With no file selected, the save option opens an empty name editor and saves a new file.
    window->OnMenuOption(1);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Editor " }));
    EXPECT_EQ(ReadDoc("motor"), FILE_WIN_MARKER + "fresh work");
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
}

TEST_F(FileWindowTest, RefusedSaveWarnsAndTheWindowStays)
{
    WriteDoc("pump", "old pump", 300);
    WriteDoc("fan", "old fan", 100);
    controller.document = "new work";
    // Two files exist, so a limit of 2 refuses a third, while the 300-character name is refused
    // under the usual limit of 10.
    const struct {
        const char* what;
        QString name;
        int maxFiles;
    } cases[] = {
        { "at the file limit", QStringLiteral("motor"), 2 },
        { "overlong name", QString(300, 'n'), 10 },
    };
    // The dialogue of the opening is given up.
    auto* window = Open<CJXFileSaveWindow>(CJXWindowManager::WINDOW_FILE_SAVE);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Seen(1));
    for (const auto& c : cases) {
        controller.maxFiles = c.maxFiles;
        script.Answer({ FileWinType(c.name), FILE_WIN_DEFAULT });
        // slotSaveNewFile starts the naming dialogue directly. Each refusal shows Not saved and
        // leaves both files untouched, with the save window still current.
        window->slotSaveNewFile();
        ASSERT_TRUE(Seen(2)) << c.what;
        EXPECT_EQ(script.seen, QStringList({ "Editor ", "Box Not saved default 0" })) << c.what;
        EXPECT_EQ(Files(), QStringList({ "fan.E", "pump.E" })) << c.what;
        EXPECT_EQ(ReadDoc("pump"), FILE_WIN_MARKER + "old pump") << c.what;
        EXPECT_EQ(ReadDoc("fan"), FILE_WIN_MARKER + "old fan") << c.what;
        EXPECT_EQ(manager.GetCurrentWindowId(), 30007) << c.what;
    }
    // Overwriting makes no new file: the limit does not stop it.
    controller.maxFiles = 2;
    // fan is an existing name, and Enter on the overwrite question's default writes the new work
    // into it.
    script.Answer({ FileWinType("fan"), FILE_WIN_DEFAULT });
    window->slotSaveNewFile();
    ASSERT_TRUE(Seen(2));
    EXPECT_EQ(ReadDoc("fan"), FILE_WIN_MARKER + "new work");
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
}

TEST_F(FileWindowTest, InformationWindowEditsAndStoresTheSevenEntries)
{
    manager.header = QStringList({ "north", "south", "east" });
    auto* window = Open<CJXFileInfoWindow>(CJXWindowManager::WINDOW_FILE_INFO);
    ASSERT_NE(window, nullptr);
    CJXFileInfoTable* table = window->m_pEntryTable;
    EXPECT_EQ(window->GetTitleLabel()->text(), "Information");
    // Three stored entries fill rows 0 to 2, and the other four are empty, seven values in all.
    EXPECT_EQ(table->GetData(), QStringList({ "north", "south", "east", "", "", "", "" }));
    EXPECT_EQ(table->item(6, 0)->text(), "Info 8:");

    // The status names the entry two above its row, like the labels: down to row 1 shows Entry 3,
    // and up to row 0 shows Entry 2.
    Key(table, FILE_WIN_KEY_DOWN);
    ASSERT_TRUE(WaitFor([&] { return Status() == "Entry 3"; })) << Status().toStdString();
    Key(table, FILE_WIN_KEY_UP);
    ASSERT_TRUE(WaitFor([&] { return Status() == "Entry 2"; })) << Status().toStdString();

    // Clear empties the current value at once.
    Key(table, FILE_WIN_KEY_CLEAR);
    ASSERT_TRUE(WaitFor([&] { return table->item(0, 1)->text().isEmpty(); }));
    // A digit opens the editor with it typed; Enter edits the current text.
    Key(table, FILE_WIN_KEY_DOWN);
    ASSERT_TRUE(WaitFor([&] { return table->currentRow() == 1; }));
    script.Answer({ FileWinType("5 west") });
    // The digit opens the editor with "5" typed, and the step replaces it with "5 west".
    Key(table, FILE_WIN_KEY_FIVE);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Editor 5" }));
    script.Answer({ FileWinType("SOUTH") });
    Key(table, FILE_WIN_KEY_ENTER);
    ASSERT_TRUE(Seen(1));
    EXPECT_EQ(script.seen, QStringList({ "Editor 5 west" }));
    // Enter opened the editor with the current text "5 west", and SOUTH replaced it; nothing has
    // been stored yet.
    EXPECT_EQ(table->item(1, 1)->text(), "SOUTH");
    EXPECT_EQ(manager.saves, 0);

    // Back stores the seven values and leaves.
    Key(table, FILE_WIN_KEY_BACK);
    ASSERT_TRUE(WaitFor([&] { return manager.GetCurrentWindowId() == 1; }));
    EXPECT_EQ(manager.saves, 1);
    // Back stores once: the cleared first entry, the edited second and the untouched rest.
    EXPECT_EQ(manager.header, QStringList({ "", "SOUTH", "east", "", "", "", "" }));
}

TEST_F(FileWindowTest, InformationMenuLeavesWithOrWithoutStoring)
{
    manager.header = QStringList({ "north" });
    auto* window = Open<CJXFileInfoWindow>(CJXWindowManager::WINDOW_FILE_INFO);
    ASSERT_NE(window, nullptr);
    // The menu offers three options; option 2 leaves without storing, and option 1 stores and then
    // leaves.
    EXPECT_EQ(MenuIds(window), QStringList({ "0", "1", "2" }));

    window->m_pEntryTable->item(0, 1)->setText("changed");
    // The edit in the cell is dropped: saves stays 0, and reopening shows "north".
    window->OnMenuOption(2);
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
    EXPECT_EQ(manager.saves, 0);
    // Opened again, it shows what is stored.
    window = Open<CJXFileInfoWindow>(CJXWindowManager::WINDOW_FILE_INFO);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_pEntryTable->item(0, 1)->text(), "north");

    window->m_pEntryTable->item(0, 1)->setText("changed");
    window->OnMenuOption(1);
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
    EXPECT_EQ(manager.saves, 1);
    EXPECT_EQ(manager.header.value(0), "changed");
}

TEST_F(FileWindowTest, SavingBeforeGoingOnRunsTheSaveWindowUntilItIsLeft)
{
    controller.document = "unsaved work";
    // The starting screen from the cache asks the question itself.
    auto* start = manager.GetWindowCache().Take(1);
    ASSERT_NE(start, nullptr);
    script.Answer({ FILE_WIN_DEFAULT, FileWinType("motor") });
    // Enter on the question's default runs the save window, and the name typed in its editor saves
    // the work before AskAboutFileSaving returns true.
    EXPECT_TRUE(start->AskAboutFileSaving("Save first?"));
    EXPECT_EQ(script.seen, QStringList({ "Box Save first? default 0", "Editor " }));
    EXPECT_EQ(ReadDoc("motor"), FILE_WIN_MARKER + "unsaved work");
    EXPECT_EQ(manager.GetCurrentWindowId(), 1);
    EXPECT_EQ(Hint(), "Saved motor");
}
