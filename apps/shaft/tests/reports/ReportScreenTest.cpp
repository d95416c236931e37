// The report screen: its rows and PDF switch, title, menu and hints, and
// printing the four report kinds as PDF files on the memory stick or in the
// user directory, with the questions and refusals on the way.

#include "apps/shaft/tests/reports/ReportScreenFixture.h"

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXLayoutCheck.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "tests/support/ChildRun.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QSemaphore>
#include <QTimer>

#include <atomic>
#include <utility>

namespace {

// Header colour that the full report is expected to paint on its first page, looked for with
// HasColourArea and an area argument of 500.
const QColor kScreenFullColour(255, 255, 127);

// The ids of the menu's entries as the screen builds it.
QList<int> ScreenMenuIds(CSHReport* screen)
{
    // A menu with no parent, built on the stack and filled by the screen's own InitializeMenu, so
    // its entry ids can be read without opening a menu on screen.
    CJXMenu menu(nullptr);
    screen->InitializeMenu(menu);
    QList<int> ids;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items)
        ids << item.m_iId;
    return ids;
}

QString ScreenRowText(CSHReport* screen, int row)
{
    QTableWidgetItem* item = screen->tableWidget->item(row, 0);
    return item ? item->text() : QString("<none>");
}

// The stick file name of a report printed at that time.
QString ScreenStickName(const QString& document, const QDateTime& time)
{
    // The document part is passed in the form the stick name uses, for example "Pump 3 a " with
    // its trailing blank, so the result is "Report Pump 3 a " followed by the time as yyyy-MM-dd
    // hh-mm-ss and ".pdf"; no separator is added between name and time.
    return "Report " + document + time.toString("yyyy-MM-dd hh-mm-ss") + ".pdf";
}

} // namespace

// The fixture's clock is fixed, so the name, printing time and "Printed" line can be checked
// exactly; ClearState(true) must leave the document unmodified, and the last expectation holds
// that printing a full report does not change that.
TEST_F(ReportScreenTest, FullReportOnTheStickIsNamedAfterTheDocumentAndShowsTheDocument)
{
    BuildMeasuredTrain(3);
    Train()->ClearState(true);
    ASSERT_FALSE(Train()->IsModified());
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // The answerer records the text of each message box shown while it lives, so an empty record
    // after Choose means the print started without any question.
    ReportScreenAnswerer answerer;
    hints.texts.clear();

    Choose(screen, CSHReport::ROW_FULL);
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();

    // Written, and busy until the finished slot: every key is ignored.
    ASSERT_TRUE(screen->IsBusy());
    // At this point the writing hints are up but not the finished hint, because the PDF is
    // completed only after Choose has returned.
    EXPECT_TRUE(hints.texts.contains(Text(3209)));
    EXPECT_TRUE(hints.texts.contains(Text(2510)));
    EXPECT_FALSE(hints.texts.contains(Text(2511)));
    // Keys sent to both the screen and its table while busy; the report window must still be on
    // top afterwards.
    k4test::PostKeys(screen, { 0x3009 });
    k4test::PostKeys(screen->tableWidget, { 0x3009, 0x3008 });
    QCoreApplication::processEvents();
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), CSHWindowManager::WINDOW_REPORT);
    // Only after WaitUntilIdle has the finished slot run, so the finished hint must now be the
    // last hint shown.
    ASSERT_TRUE(WaitUntilIdle(screen));
    EXPECT_EQ(hints.texts.last(), Text(2511));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), CSHWindowManager::WINDOW_REPORT);

    // Named with the time printing started.
    EXPECT_EQ(m_pService->GetPrintingTime(), QDateTime::fromMSecsSinceEpoch(clock.now));
    ASSERT_FALSE(mounts.stickDirectory.isEmpty());
    const QStringList files = PdfFiles(mounts.stickDirectory);
    // The document "Pump 3-a" appears in the file name as "Pump 3 a ", while the first page below
    // must still show it as "Pump 3-a".
    ASSERT_EQ(files, QStringList { "Report Pump 3 a 2026-07-08 09-10-11.pdf" });
    const QString pdf = mounts.stickDirectory + "/" + files.first();
    // A three-machine train is expected to need more than one page.
    EXPECT_GT(PagesOf(pdf), 1);
    const QString first = TextOf(pdf, 1);
    for (const char* title : { "File information", "text 1243", "text 1244" })
        EXPECT_TRUE(first.contains(title)) << title << "\n" << first.toStdString();
    EXPECT_TRUE(first.contains("Pump 3-a")) << first.toStdString();
    EXPECT_TRUE(first.contains("Printed 2026-07-08")) << first.toStdString();
    // The header row in the report's colour.
    const QImage page = PictureOf(pdf, 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(HasColourArea(page, kScreenFullColour, 500));
    EXPECT_FALSE(Train()->IsModified());
}

TEST_F(ReportScreenTest, EachRowPrintsItsKindAndKeepsTheDocumentState)
{
    // One case per remaining report kind: the sections page 1 must hold, one section that must be
    // missing, the header colour, and whether the document is modified before printing.
    struct SCase {
        int row;
        QStringList sections;
        QString absent;
        QColor colour;
        bool modified;
    };
    const SCase cases[] = {
        { CSHReport::ROW_GRAPHIC, { "File information", "text 5161" }, "text 1244", QColor(255, 127, 127),
            true },
        { CSHReport::ROW_TEXT, { "File information", "text 1243", "text 1244" }, "text 5161",
            QColor(127, 255, 127), false },
        { CSHReport::ROW_PIPE_STRAIN, { "File information", "text 3176" }, "text 1244", QColor(127, 255, 255),
            true },
    };
    BuildMeasuredTrain(2);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    for (const SCase& c : cases) {
        // Reset to unmodified first and set modified only where the case asks, so each case starts
        // from a known state whatever the previous print did.
        Train()->ClearState(true);
        if (c.modified)
            Train()->SetState(CBObject::STATE_MODIFIED, false);
        ASSERT_EQ(Train()->IsModified(), c.modified);
        // Cleared so that a directory seen afterwards comes from this case's own mount.
        mounts.stickDirectory.clear();
        Choose(screen, c.row);
        ASSERT_TRUE(WaitUntilIdle(screen));
        ASSERT_FALSE(mounts.stickDirectory.isEmpty()) << c.row;
        const QStringList files = PdfFiles(mounts.stickDirectory);
        ASSERT_EQ(files.size(), 1) << c.row;
        const QString pdf = mounts.stickDirectory + "/" + files.first();
        const QString text = TextOf(pdf, 1);
        for (const QString& section : c.sections)
            EXPECT_TRUE(text.contains(section)) << c.row << " " << section.toStdString();
        EXPECT_FALSE(text.contains(c.absent)) << c.row;
        EXPECT_TRUE(HasColourArea(PictureOf(pdf, 1), c.colour, 500)) << c.row;
        // Both a modified and an unmodified document are tried, and the print must leave either
        // state as it found it.
        EXPECT_EQ(Train()->IsModified(), c.modified) << c.row;
        // Removed so the next case finds exactly one PDF in the stick directory.
        QFile::remove(pdf);
    }
    // One finished hint per case: three prints, three hints.
    EXPECT_EQ(hints.texts.filter(Text(2511)).size(), 3);
}

TEST_F(ReportScreenTest, WithoutAUsableStickTheQuestionRetriesCancelsOrWritesIntoTheUserDirectory)
{
    BuildMeasuredTrain(2);
    // With ENXIO for the stick every attempt to use it fails, so the stick question is asked each
    // time.
    mounts.stickAnswer = ENXIO;
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    {
        // Time enough for the answers: left alone, the question gives up.
        CJXMessageBox::s_iTimeoutStepMs = 200;
        ReportScreenAnswerer answerer;
        // Traced from the expected texts: answer 1 brings the same question back for a second try
        // at the stick, answer 2 ends the attempt and the nothing-written box follows, which
        // answer 0 closes.
        answerer.answers = { 1, 2, 0 };
        hints.texts.clear();
        Choose(screen, CSHReport::ROW_FULL);
        // Given up: the screen says that nothing was written.
        EXPECT_EQ(answerer.texts, QStringList({ Text(3333), Text(3333), Text(9200) }));
        // The search hint appears once per attempt at the stick, two attempts in all.
        EXPECT_EQ(hints.texts.filter(Text(3209)).size(), 2);
        EXPECT_FALSE(screen->IsBusy());
        EXPECT_TRUE(PdfFiles(UserDirectory()).isEmpty());
        CJXMessageBox::s_iTimeoutStepMs = 5;
    }
    struct SCase {
        const char* name;
        QString document;
        qint64 free;
        QString prefix;
        bool written;
    };
    // Free space of exactly 1250000 is refused while 1250001 writes, and an unknown amount (-1) is
    // refused too; a missing or punctuation-only document name gives an empty prefix, so the file
    // is named by the time alone.
    const SCase cases[] = {
        { "room", m_dataDir + "/userfiles/datafiles/Pump 3-a.SHF", 1250001, "Pump 3 a ", true },
        { "no name", QString(), 5000000, "", true },
        { "punctuation only", m_dataDir + "/userfiles/datafiles/-+-.SHF", 5000000, "", true },
        { "too little room", m_dataDir + "/userfiles/datafiles/Pump 3-a.SHF", 1250000, "", false },
        { "no free space known", m_dataDir + "/userfiles/datafiles/Pump 3-a.SHF", -1, "", false },
    };
    for (const SCase& c : cases) {
        // The current file decides the prefix of the name written into the user directory.
        Files()->m_strCurrentFile = c.document;
        mounts.userFree = c.free;
        // asked records each directory whose free space was queried; every case must query only
        // the user directory.
        mounts.asked.clear();
        ReportScreenAnswerer answerer;
        // The first 0 chooses the user directory; the second 0 closes the refusal box that follows
        // when room is short.
        answerer.answers = { 0, 0 };
        hints.texts.clear();
        Choose(screen, CSHReport::ROW_FULL);
        EXPECT_EQ(mounts.asked, QStringList { UserDirectory() }) << c.name;
        const QStringList files = PdfFiles(UserDirectory());
        if (!c.written) {
            // Too little or unknown room: a second box follows the question and nothing is
            // written.
            EXPECT_EQ(answerer.texts, QStringList({ Text(3333), Text(3334) })) << c.name;
            EXPECT_TRUE(files.isEmpty()) << c.name;
            EXPECT_FALSE(screen->IsBusy()) << c.name;
            continue;
        }
        EXPECT_EQ(answerer.texts, QStringList { Text(3333) }) << c.name;
        EXPECT_TRUE(hints.texts.contains(Text(3311))) << c.name;
        ASSERT_TRUE(WaitUntilIdle(screen)) << c.name;
        EXPECT_EQ(hints.texts.last(), Text(3335)) << c.name;
        // For example "Pump 3 a " followed by the formatted time and ".pdf", or the time and
        // ".pdf" alone when the prefix is empty.
        const QString name = c.prefix + "2026-07-08 09-10-11.pdf";
        ASSERT_EQ(files, QStringList { name }) << c.name;
        EXPECT_GE(PagesOf(UserDirectory() + name), 1) << c.name;
        QFile::remove(UserDirectory() + name);
    }
}

TEST_F(ReportScreenTest, ASlowStickLeavesTheScreenServingAndAnUnansweredQuestionGivesUp)
{
    BuildMeasuredTrain(2);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);

    // Each mount of the slow stick lasts until the GUI thread has served a
    // timer during it: a mount on the GUI thread waits in vain.
    std::atomic<bool> mounting { false };
    // The GUI-thread timer releases a permit only while a mount is running, and each mount waits
    // up to ten seconds for one; a mount that blocked the GUI thread could never get it and
    // records false.
    QSemaphore served;
    QList<bool> servedDuringMount;
    mounts.onMount = [&] {
        mounting = true;
        servedDuringMount << served.tryAcquire(1, 10000);
        mounting = false;
    };
    QTimer gui;
    gui.setInterval(1);
    QObject::connect(&gui, &QTimer::timeout, [&] {
        // Releasing only when no permit is left keeps at most one permit outstanding.
        if (mounting && served.available() == 0)
            served.release();
    });
    gui.start();
    hints.texts.clear();
    Choose(screen, CSHReport::ROW_FULL);
    ASSERT_TRUE(WaitUntilIdle(screen));
    // At least one mount must have run, and none of them may have timed out waiting for the GUI
    // thread.
    ASSERT_FALSE(servedDuringMount.isEmpty());
    EXPECT_FALSE(servedDuringMount.contains(false));
    ASSERT_FALSE(mounts.stickDirectory.isEmpty());
    EXPECT_EQ(PdfFiles(mounts.stickDirectory).size(), 1);
    // Timer stopped and hook cleared so later mounts in this test do not wait.
    gui.stop();
    mounts.onMount = nullptr;

    // No stick, and nobody answers: the time-out ends the attempt instead
    // of trying (and asking) again for ever, and says that nothing was
    // written; a second question is answered Cancel so that the test ends
    // either way. The seconds count down on Cancel, the answer the time-out
    // gives, while No stays preselected. A key pressed during the search
    // leaves its hint up until the question comes.
    mounts.stickAnswer = ENXIO;
    // Drains any permit left over, so the next mount waits for a fresh release.
    served.tryAcquire(served.available());
    ReportScreenAnswerer answerer;
    // The first box is left to its own time-out; the remaining boxes get answer 2.
    answerer.leaveAlone = 1;
    answerer.answers = { 2, 2, 2 };
    QStringList captions;
    int selected = -1;
    bool hintUnderQuestion = true;
    QList<bool> hintKeptThroughKey;
    QTimer watch;
    watch.setInterval(1);
    // Runs on the GUI thread: during a mount it sends a hard key, notes whether the search hint
    // survived it, then lets the mount finish; once the stick question is up it notes its
    // captions, preselected option and whether the search hint is still visible.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QPointer<CJXHintWidget> hint = CJXHintWidget::s_pCurrentHintWidget;
        if (mounting && served.available() == 0) {
            // The key goes through the hardware events receiver, the same signal a hardware key
            // press uses.
            emit CJXApplication::GetApp()->GetHardwareEventsReceiver()->signalHardKeyPressed(0x3008, 1);
            hintKeptThroughKey << (hint && hint->isVisible() && hint->GetText() == Text(3209));
            served.release();
        }
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CJXMessageBox*>(widget);
            // captions.isEmpty() lets only the first sighting count, so later ticks cannot
            // overwrite what was read while the countdown ran.
            if (box && box->IsModalWindowActive() && box->GetText() == Text(3333) && captions.isEmpty()) {
                for (const CJXOptionListItem& item : box->m_pLWList->GetContent().m_items)
                    captions << item.m_strText;
                selected = box->m_pLWList->GetSelectedItem();
                hintUnderQuestion = hint && hint->isVisible() && hint->GetText() == Text(3209);
            }
        }
    });
    mounts.onMount = [&] {
        mounting = true;
        served.tryAcquire(1, 10000);
        mounting = false;
    };
    watch.start();
    Choose(screen, CSHReport::ROW_FULL);
    watch.stop();
    mounts.onMount = nullptr;
    EXPECT_EQ(answerer.texts, QStringList({ Text(3333), Text(9200) }));
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_TRUE(PdfFiles(UserDirectory()).isEmpty());
    // Three options: option 1 preselected and without a countdown, option 2 ending with the
    // countdown in parentheses.
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(captions[1].endsWith(")")) << captions.join(", ").toStdString();
    EXPECT_TRUE(captions[2].endsWith(")")) << captions.join(", ").toStdString();
    ASSERT_FALSE(hintKeptThroughKey.isEmpty());
    EXPECT_FALSE(hintKeptThroughKey.contains(false));
    // The search hint that outlived the key press must be gone once the question is shown.
    EXPECT_FALSE(hintUnderQuestion);
}

TEST_F(ReportScreenTest, StickProblemsAndRefusedSetUpsPrintNothing)
{
    BuildMeasuredTrain(2);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    struct SCase {
        const char* name;
        quint64 stickFree;
        bool readOnly;
        QStringList boxes;
    };
    // One byte short of 4000000 on the stick is refused as full; with room enough, a read-only
    // stick gets its own refusal box.
    const SCase cases[] = {
        { "full", 3999999, false, { Text(2509) } },
        { "read-only", 5000000, true, { Text(2549) } },
    };
    for (const SCase& c : cases) {
        mounts.stickFree = c.stickFree;
        mounts.readOnly = c.readOnly;
        ReportScreenAnswerer answerer;
        // A single answer closes the one refusal box.
        answerer.answers = { 0 };
        hints.texts.clear();
        Choose(screen, CSHReport::ROW_TEXT);
        EXPECT_EQ(answerer.texts, c.boxes) << c.name;
        EXPECT_FALSE(screen->IsBusy()) << c.name;
        EXPECT_TRUE(PdfFiles(mounts.stickDirectory).isEmpty()) << c.name;
    }

    // No memory-stick service: the set-up fails without a message.
    mounts.stickFree = 5000000;
    mounts.readOnly = false;
    // Destroying the hardware singleton removes the memory-stick service: the set-up then fails
    // before any mount, message box or writing hint.
    CJXSingleton<CJXHardware>::DestroyInstance();
    ReportScreenAnswerer answerer;
    hints.texts.clear();
    // Reset so the count covers only this attempt.
    mounts.mounts = 0;
    Choose(screen, CSHReport::ROW_FULL);
    // Lets any queued box or hint appear before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_EQ(mounts.mounts, 0);
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_FALSE(hints.texts.contains(Text(2510)));
}

TEST_F(ReportScreenTest, APdfThatCannotBeWrittenIsNotReportedAsFinished)
{
    BuildMeasuredTrain(2);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // The stick's folder cannot take a file: the report's name is a folder.
    mounts.blockFileName = [this](const QString& directory) {
        return directory + "/" + ScreenStickName("Pump 3 a ", m_pService->GetPrintingTime());
    };
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    hints.texts.clear();
    Choose(screen, CSHReport::ROW_FULL);
    EXPECT_FALSE(screen->IsBusy());
    // Told at once, not left with the writing hint.
    EXPECT_EQ(answerer.texts, QStringList({ Text(9200) }));
    // A condition that is never true turns this into a plain 2300 ms wait, long enough for a late
    // finished hint to show up.
    k4test::WaitFor([] { return false; }, 2300);
    EXPECT_FALSE(hints.texts.contains(Text(2511))) << hints.texts.join("; ").toStdString();
    // The folder is still there afterwards: the failed write did not replace it.
    EXPECT_TRUE(QFileInfo(mounts.blockFileName(mounts.stickDirectory)).isDir());
}

TEST_F(ReportScreenTest, WithoutADefaultPrinterTheQuestionLeadsToThePrinterSettings)
{
    BuildMeasuredTrain(2);
    // Paper output with no default printer: the title has no " - " part and no printer name.
    m_pService->m_bPdfOutput = false;
    m_pPrinter->setPrinterName(QString());
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1558));
    {
        ReportScreenAnswerer answerer;
        // Answer 1 declines: an explanation box follows and the report screen stays on top.
        answerer.answers = { 1, 0 };
        Choose(screen, CSHReport::ROW_FULL);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254) }));
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), CSHWindowManager::WINDOW_REPORT);
    }
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    // Answer 0 opens the printer settings, and no mount shows that no report was started.
    Choose(screen, CSHReport::ROW_FULL);
    EXPECT_EQ(answerer.texts, QStringList { Text(3068) });
    EXPECT_EQ(manager->OpenedIds(), QList<int> { WINDOW_PRINTER_SETTINGS });
    EXPECT_EQ(mounts.mounts, 0);
}

TEST_F(ReportScreenTest, PrinterRowStatusSaysWhatEnterDoesThere)
{
    BuildMeasuredTrain(2);
    m_pService->m_bPdfOutput = false;
    // With a printer Enter switches to PDF files; without one it offers to
    // set one up.
    for (const auto& [printer, status] : { std::pair<QString, int> { "lp2", 2535 }, { QString(), 1590 } }) {
        m_pPrinter->setPrinterName(printer);
        CSHReport* screen = OpenScreen();
        ASSERT_NE(screen, nullptr);
        // Moving from another row first makes sure the current cell really changes, since setting
        // the cell that is already current emits no change and the status would not be refreshed.
        screen->tableWidget->setCurrentCell(CSHReport::ROW_FULL, 0);
        screen->tableWidget->setCurrentCell(CSHReport::ROW_PDF, 0);
        EXPECT_EQ(StatusText(), Text(status)) << printer.toStdString();
    }
}

TEST_F(ReportScreenTest, PdfRowSwitchesPdfOnForThisVisitOnly)
{
    BuildMeasuredTrain(2);
    m_pService->m_bPdfOutput = false;
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // Paper output: four report rows and the PDF switch as the last row.
    ASSERT_EQ(screen->tableWidget->rowCount(), 5);
    EXPECT_EQ(ScreenRowText(screen, 4), Text(2530));
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1558) + " - lp2");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ScreenRowText(screen, row), Text(QList<int> { 3067, 5259, 5258, 3176 }.at(row)));

    Choose(screen, CSHReport::ROW_PDF);
    EXPECT_TRUE(m_pService->m_bPdfOutput);
    // With PDF on, the row offers a return to the printer and names it.
    EXPECT_EQ(ScreenRowText(screen, 4), "text 2529 lp2");
    EXPECT_EQ(StatusText(), Text(2534));
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1558) + " - PDF file");
    // Menu entry 1, present with paper output, is dropped while PDF is on.
    EXPECT_EQ(ScreenMenuIds(screen), QList<int>({ 2, 3 }));
    Choose(screen, CSHReport::ROW_PDF);
    EXPECT_FALSE(m_pService->m_bPdfOutput);
    EXPECT_EQ(ScreenRowText(screen, 4), Text(2530));
    EXPECT_EQ(StatusText(), Text(2535));

    // Switched on here, off again when the screen is left.
    Choose(screen, CSHReport::ROW_PDF);
    ASSERT_TRUE(m_pService->m_bPdfOutput);
    k4test::PostKeys(screen, { 0x3009 });
    ASSERT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30000; }));
    EXPECT_FALSE(m_pService->m_bPdfOutput);
    // Reopened after leaving: the row offers switching PDF on again.
    screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScreenRowText(screen, 4), Text(2530));

    // Without a default printer the row changes nothing, and Enter on it
    // says so as the report rows do: No tells why, Yes opens the printer
    // settings.
    m_pPrinter->setPrinterName(QString());
    {
        ReportScreenAnswerer answerer;
        answerer.answers = { 1, 0 };
        Choose(screen, CSHReport::ROW_PDF);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254) }));
    }
    // Neither answer switches PDF on nor changes the row.
    EXPECT_FALSE(m_pService->m_bPdfOutput);
    EXPECT_EQ(ScreenRowText(screen, 4), Text(2530));
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    Choose(screen, CSHReport::ROW_PDF);
    EXPECT_EQ(answerer.texts, QStringList { Text(3068) });
    EXPECT_EQ(manager->OpenedIds(), QList<int> { WINDOW_PRINTER_SETTINGS });
    EXPECT_FALSE(m_pService->m_bPdfOutput);
}

TEST_F(ReportScreenTest, WithPdfAlreadyOnTheTableHasFourRowsAndKeepsPdfOnWhenLeft)
{
    BuildMeasuredTrain(2);
    m_pService->m_bPdfOutput = false;
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->tableWidget->rowCount(), 5);
    k4test::PostKeys(screen, { 0x3009 });
    ASSERT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30000; }));

    // PDF already on when the screen opens: the switch row is left out, and leaving keeps PDF on,
    // unlike a switch made on the screen.
    m_pService->m_bPdfOutput = true;
    screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tableWidget->rowCount(), 4);
    QStringList statuses;
    for (int row = 0; row < 4; ++row) {
        screen->tableWidget->setCurrentCell(row, 0);
        statuses << StatusText();
    }
    // Each report row has its own PDF status text.
    EXPECT_EQ(statuses, QStringList({ Text(2532), Text(5261), Text(5260), Text(3210) }));
    k4test::PostKeys(screen, { 0x3009 });
    ASSERT_TRUE(k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30000; }));
    EXPECT_TRUE(m_pService->m_bPdfOutput);
}

TEST_F(ReportScreenTest, HintsFollowTheRowsAndTheMenuItsCommands)
{
    BuildMeasuredTrain(2);
    m_pService->m_bPdfOutput = false;
    hints.texts.clear();
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); }));
    EXPECT_EQ(hints.texts.first(), Text(2537));
    // Indexed by row; the loop visits 1, 2, 3 and then 0 so that every row, row 0 included, is a
    // real change of the current cell.
    const int hintsOf[] = { 2537, 5050, 3069, 3212 };
    for (int row : { 1, 2, 3, 0 }) {
        hints.texts.clear();
        screen->tableWidget->setCurrentCell(row, 0);
        ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); })) << row;
        EXPECT_EQ(hints.texts, QStringList { Text(hintsOf[row]) }) << row;
        EXPECT_EQ(screen->GetCurrentRow(), row);
    }
    hints.texts.clear();
    screen->tableWidget->setCurrentCell(4, 0);
    // The wait gives a hint 50 ms to show up; row 4 shows a status instead.
    k4test::WaitFor([] { return false; }, 50);
    EXPECT_TRUE(hints.texts.isEmpty());
    EXPECT_EQ(StatusText(), Text(2535));

    screen->tableWidget->setCurrentCell(0, 0);
    // The cancel entry only while jobs are pending, with their number.
    EXPECT_EQ(ScreenMenuIds(screen), QList<int>({ 1, 2, 3 }));
    // Two pending jobs: a fourth entry appears and its hint carries the count, "text 2032 2".
    s_iReportScreenJobs = 2;
    {
        CJXMenu menu(nullptr);
        screen->InitializeMenu(menu);
        ASSERT_EQ(menu.GetOptions().m_items.size(), 4);
        EXPECT_EQ(menu.GetOptions().m_items.last().m_iId, CSHReport::MENU_CANCEL_JOBS);
        EXPECT_EQ(menu.GetOptions().m_items.last().m_strHint, "text 2032 2");
    }
    s_iReportScreenJobs = 0;
    screen->OnMenuOption(CSHReport::MENU_PRINTER_SETTINGS);
    EXPECT_EQ(manager->OpenedIds(), QList<int> { WINDOW_PRINTER_SETTINGS });
    // Openings cleared so the next check starts from none.
    manager->openings.clear();
    screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    screen->OnMenuOption(CSHReport::MENU_BACK);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

// Each row shows the picture of its own report (the printer on the output
// row), and the hint strip shown on opening leaves all five rows readable.
TEST_F(ReportScreenTest, EachRowHasItsOwnPictureAndNoRowLiesUnderTheHint)
{
    // Each resource id gets a picture in its own hue (0, 60, up to 240), so the centre pixel of a
    // row's decoration tells which picture the row shows.
    UseOwnPictures();
    const long ids[] = { 0x3000033, 0x9010000, 0x9010001, 0x3000035, 0x300000c };
    for (int i = 0; i < 5; ++i)
        WritePicture(ids[i], QSize(26, 26), QColor::fromHsv(i * 60, 255, 255));
    BuildMeasuredTrain(2);
    m_pService->m_bPdfOutput = false;
    hints.texts.clear();
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->tableWidget->rowCount(), 5);
    QList<QRgb> colours;
    for (int row = 0; row < 5; ++row) {
        // The decoration may be an icon or a pixmap; either is turned into an image at 26 by 26
        // and sampled at its centre, 13,13.
        const QVariant decoration = screen->tableWidget->item(row, 0)->data(Qt::DecorationRole);
        const QImage picture = decoration.canConvert<QIcon>()
            ? decoration.value<QIcon>().pixmap(QSize(26, 26)).toImage()
            : decoration.value<QPixmap>().toImage();
        ASSERT_FALSE(picture.isNull()) << row;
        colours << picture.pixel(13, 13);
    }
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(colours.at(row), QColor::fromHsv(row * 60, 255, 255).rgb()) << row;

    ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); }));
    // Any layout finding that names the hint widget means the hint strip covers a row.
    for (const QString& finding : CJXLayoutCheck::Check({ screen }))
        EXPECT_FALSE(finding.contains("CJXHintWidget")) << finding.toStdString();
}

TEST_F(ReportScreenTest, OddDocumentsPrintWithoutCrashing)
{
    struct SCase {
        const char* name;
        // prepare runs after the screen was opened on a two-machine train, so the odd state only
        // comes into play while printing.
        std::function<void()> prepare;
    };
    const SCase cases[] = {
        { "one machine, no coupling", [] { BuildMeasuredTrain(1); } },
        { "no train controller", [] { CJXSingleton<CSHTrainController>::DestroyInstance(); } },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(2);
        CSHReport* screen = OpenScreen();
        ASSERT_NE(screen, nullptr) << c.name;
        c.prepare();
        // Rows 0 to 3: every report kind must still give a PDF with the file-information section.
        for (int row = 0; row < 4; ++row) {
            mounts.stickDirectory.clear();
            Choose(screen, row);
            ASSERT_TRUE(WaitUntilIdle(screen)) << c.name;
            const QStringList files = PdfFiles(mounts.stickDirectory);
            ASSERT_EQ(files.size(), 1) << c.name << " " << row;
            const QString pdf = mounts.stickDirectory + "/" + files.first();
            EXPECT_GE(PagesOf(pdf), 1) << c.name << " " << row;
            EXPECT_TRUE(TextOf(pdf, 1).contains("File information")) << c.name << " " << row;
            QFile::remove(pdf);
        }
    }
}

TEST_F(ReportScreenTest, OnEditionOneUsbPowerIsSwitchedOnForPrintingAndStaysOn)
{
    BuildMeasuredTrain(2);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // Bit 19 is looked up in two register words: it must be set at offset 0x20 and clear at offset
    // 0x2C.
    const uint32_t digitalOutput = 1u << 19;
    // The lambda's return becomes the child's result: 0 when every check passes, otherwise an OR
    // of the failure bits 1, 2, 4, 8 and 16, or 20 when the preconditions do not hold.
    const int code = k4test::RunInChild([this, screen, digitalOutput] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        // Preconditions: device type 1, the registers were made, and USB power starts out off.
        if (CJXHardware::GetDeviceType() != 1 || !MakeRegisters(true) || CJXHardwareUnit::GetUSBPower())
            return 20;
        int failures = 0;
        // PDF output: the hint to insert the stick.
        hints.texts.clear();
        Choose(screen, CSHReport::ROW_TEXT);
        if (!WaitUntilIdle(screen) || !hints.texts.contains(Text(3136))
            || PdfFiles(mounts.stickDirectory).isEmpty())
            failures |= 1;
        const bool switchedOn = (RegisterAt(REG_GPIO_BASE + 0x20) & digitalOutput) != 0;
        const bool switchedOff = (RegisterAt(REG_GPIO_BASE + 0x2C) & digitalOutput) != 0;
        if (!switchedOn || switchedOff)
            failures |= 2;
        // Paper: the hint to switch the printer on; the printer is unknown
        // here, which the user is told.
        m_pService->m_bPdfOutput = false;
        hints.texts.clear();
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        Choose(screen, CSHReport::ROW_TEXT);
        WaitUntilIdle(screen);
        if (!hints.texts.contains(Text(3137)) || hints.texts.contains(Text(3136))
            || answerer.texts != QStringList { Text(9200) })
            failures |= 4;
        // After the paper attempt the bit must still be clear at offset 0x2C.
        if ((RegisterAt(REG_GPIO_BASE + 0x2C) & digitalOutput) != 0)
            failures |= 8;
        // Choosing PDF output here warns about the stick.
        k4test::PostKeys(screen, { 0x3009 });
        k4test::WaitFor([] { return CJXWindowManager::GetTopWindowId() == 30000; });
        CSHReport* again = OpenScreen();
        hints.texts.clear();
        Choose(again, CSHReport::ROW_PDF);
        if (!hints.texts.contains(Text(3135)) || !m_pService->m_bPdfOutput)
            failures |= 16;
        return failures;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ReportScreenTest, JobsThatCannotBeCountedRefuseAPrintButNotAPdf)
{
    BuildMeasuredTrain(2);
    // The printing system does not answer.
    s_iReportScreenJobs = -1;
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);

    m_pService->m_bPdfOutput = false;
    hints.texts.clear();
    {
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        Choose(screen, CSHReport::ROW_TEXT);
        ASSERT_TRUE(WaitUntilIdle(screen));
        // Paper output is refused with one box, and the pending-jobs hint is not shown.
        EXPECT_EQ(answerer.texts, QStringList { Text(2254) });
        EXPECT_FALSE(hints.texts.contains(Text(1567)));
    }

    // A PDF file needs no printing system.
    m_pService->m_bPdfOutput = true;
    mounts.stickDirectory.clear();
    // Reset so that the single PDF found can only come from this attempt.
    mounts.mounts = 0;
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    Choose(screen, CSHReport::ROW_TEXT);
    ASSERT_TRUE(WaitUntilIdle(screen));
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("|").toStdString();
    EXPECT_EQ(PdfFiles(mounts.stickDirectory).size(), 1);
}

TEST_F(ReportScreenTest, PendingJobsAreHintedAtOpeningAndMoreThanThreeRefuseAReport)
{
    BuildMeasuredTrain(2);
    s_iReportScreenJobs = 1;
    hints.texts.clear();
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); }));
    // With one pending job the opening hint is 1567 instead of row 0's hint.
    EXPECT_EQ(hints.texts.first(), Text(1567));
    // Once only: the next row shows its own hint.
    hints.texts.clear();
    screen->tableWidget->setCurrentCell(1, 0);
    ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); }));
    EXPECT_EQ(hints.texts, QStringList { Text(5050) });

    struct SCase {
        int jobs;
        bool prints;
    };
    // Three pending jobs still print and four are refused with text 2394; a mount only happens
    // when the print goes ahead.
    for (const SCase& c : { SCase { 3, true }, SCase { 4, false } }) {
        s_iReportScreenJobs = c.jobs;
        mounts.stickDirectory.clear();
        mounts.mounts = 0;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        Choose(screen, CSHReport::ROW_PIPE_STRAIN);
        ASSERT_TRUE(WaitUntilIdle(screen));
        EXPECT_EQ(answerer.texts, c.prints ? QStringList() : QStringList { Text(2394) }) << c.jobs;
        EXPECT_EQ(mounts.mounts > 0, c.prints) << c.jobs;
        EXPECT_EQ(PdfFiles(mounts.stickDirectory).size(), c.prints ? 1 : 0) << c.jobs;
    }
}
