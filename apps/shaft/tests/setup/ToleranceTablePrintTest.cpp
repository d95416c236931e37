// The tolerance tables printed from window 10: refusals, the PDF on the
// stick and in the user directory with its name, text and finished hints,
// paper output, and on device edition 1 the USB power hint and the
// port-power block released after every run.

#include "apps/shaft/tests/setup/ToleranceTableFixture.h"
#include "hardware/CJXHardwareUnit.h"
#include "common/CJXPort.h"
#include "hardware/CJXHardware.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/ChildRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPageSize>
#include <QPrinter>

namespace {

class ToleranceTablePrintTest : public ToleranceTableTest {
protected:
    // Coupling 1 gets a five-speed table at 1480 rpm with table tolerance, and coupling 3 a
    // switched-on maximum-value tolerance. ClearState(true) then marks the document unmodified,
    // which is the baseline every later IsModified check compares against.
    CSHToleranceTableViewer* Prepare()
    {
        BuildMeasuredTrain(3);
        CBCoupling* coupling = CouplingAt(1);
        UseTable(coupling, { 600, 900, 1200, 1800, 3600 });
        coupling->SetRPM(1480, "1480");
        coupling->SetToleranceEnabled(true);
        CSHTrainController::SetToleranceType(coupling, CBTolerance::TOLERANCE_TABLE);
        CouplingAt(3)->SetToleranceEnabled(true);
        CSHTrainController::SetToleranceType(CouplingAt(3), CBTolerance::TOLERANCE_MAX_VALUE);
        // Element 1 is the first coupling, so the screen opens on the table coupling.
        Controller()->SetCurrentElementIndex(1);
        Train()->ClearState(true);
        return OpenViewer();
    }
    // Prints through the menu and waits for a finished hint when one comes.
    bool PrintAndWaitForFinished(CSHToleranceTableViewer* screen)
    {
        // The menu call returns before the printout is done. The wait polls for either finished
        // hint, 3313 or 3314, for the printout's finished delay plus two seconds, so a run that
        // never finishes gives false instead of hanging the test.
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        return k4test::WaitFor([this] { return hints.texts.contains(Text(3313)) || hints.texts.contains(Text(3314)); },
            CSHToleranceTablePrintout::s_iFinishedDelayMs + 2000);
    }
};

TEST_F(ToleranceTablePrintTest, PdfOnTheStickIsNamedAfterTheDocumentAndTimeAndHoldsTheTables)
{
    // A fixed clock makes the PDF name predictable: the time goes into the name with hyphens in
    // place of the colons.
    clock.now = QDateTime(QDate(2008, 5, 21), QTime(14, 3, 5)).toMSecsSinceEpoch();
    CSHToleranceTableViewer* screen = Prepare();
    ASSERT_NE(screen, nullptr);
    // Every message box would be recorded by the answerer; the stick print is expected to raise
    // none.
    ReportScreenAnswerer answerer;
    hints.texts.clear();
    ASSERT_TRUE(PrintAndWaitForFinished(screen));
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();
    EXPECT_TRUE(hints.texts.contains(Text(3209)));
    ASSERT_TRUE(hints.texts.contains(Text(2510)));
    // Hint 2510 must come before the finished hint, and the finished hint must be the very last
    // one.
    EXPECT_LT(hints.texts.indexOf(Text(2510)), hints.texts.indexOf(Text(3313)));
    EXPECT_EQ(hints.texts.last(), Text(3313));
    // Printing must leave the document, the coupling speed and the other coupling's tolerance type
    // as they were.
    EXPECT_FALSE(Train()->IsModified());
    EXPECT_EQ(CouplingAt(1)->GetRPM().GetValue(), 1480);
    EXPECT_EQ(CouplingAt(3)->GetToleranceType(), CBTolerance::TOLERANCE_MAX_VALUE);

    ASSERT_FALSE(mounts.stickDirectory.isEmpty());
    EXPECT_EQ(PdfFiles(mounts.stickDirectory), QStringList { "ToleranceTable Pump 3 a 2008-05-21 14-03-05.pdf" });
    const QString pdf = mounts.stickDirectory + "/ToleranceTable Pump 3 a 2008-05-21 14-03-05.pdf";
    // The first page must hold text 5348 and the speeds 600, 1200 and 3600, showing that the table
    // itself was rendered.
    ASSERT_GE(PagesOf(pdf), 1);
    const QString text = TextOf(pdf, 1);
    EXPECT_TRUE(text.contains(Text(5348))) << text.toStdString();
    for (const char* speed : { "600", "1200", "3600" })
        EXPECT_TRUE(text.contains(speed)) << speed << "\n" << text.toStdString();
}

TEST_F(ToleranceTablePrintTest, APdfThatCannotBeWrittenSaysSoAndNothingIsFinished)
{
    clock.now = QDateTime(QDate(2008, 5, 21), QTime(14, 3, 5)).toMSecsSinceEpoch();
    CSHToleranceTableViewer* screen = Prepare();
    ASSERT_NE(screen, nullptr);
    // A folder where the PDF would go: the file cannot be opened.
    mounts.blockFileName = [](const QString& directory) {
        return directory + "/ToleranceTable Pump 3 a 2008-05-21 14-03-05.pdf";
    };
    ReportScreenAnswerer answerer;
    // The single answer 0 closes the 9200 box saying nothing was written; no finished hint comes,
    // so the wait returns false.
    answerer.answers = { 0 };
    hints.texts.clear();
    EXPECT_FALSE(PrintAndWaitForFinished(screen));
    EXPECT_EQ(answerer.texts, QStringList({ Text(9200) }));
    EXPECT_TRUE(hints.texts.contains(Text(2510)));
    EXPECT_FALSE(Train()->IsModified());
    // The blocking folder is still there afterwards: the failed write neither replaced nor removed
    // it.
    EXPECT_TRUE(QFileInfo(mounts.blockFileName(mounts.stickDirectory)).isDir());
}

TEST_F(ToleranceTablePrintTest, WithoutAStickTheUserDirectoryTakesThePdfWhenThereIsRoom)
{
    CSHToleranceTableViewer* screen = Prepare();
    ASSERT_NE(screen, nullptr);
    // ENXIO as the stick answer makes the stick look absent, so the user directory is offered
    // instead.
    mounts.stickAnswer = ENXIO;
    {
        // With 1250000 free bytes, the 3308 question is followed by refusal 3309. The loop below
        // gives 1250001 and succeeds, so the room needed lies just above this figure.
        mounts.userFree = 1250000;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0, 0 };
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3308), Text(3309) }));
        EXPECT_TRUE(PdfFiles(UserDirectory()).isEmpty());
    }
    {
        // No: the stick is looked for again; Cancel ends, saying that
        // nothing was written. Time enough for the answers: left alone, the
        // question gives up.
        CJXMessageBox::s_iTimeoutStepMs = 200;
        ReportScreenAnswerer answerer;
        // Answers are used in order: 1 says No to the first 3308, 2 cancels the second 3308, and 0
        // closes 9200. Two 3209 hints result, one for each look for the stick.
        answerer.answers = { 1, 2, 0 };
        hints.texts.clear();
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3308), Text(3308), Text(9200) }));
        EXPECT_EQ(hints.texts.count(Text(3209)), 2);
        EXPECT_TRUE(PdfFiles(UserDirectory()).isEmpty());
        // Set back to the fast step. The checks above are EXPECTs, not ASSERTs, so this line is
        // always reached.
        CJXMessageBox::s_iTimeoutStepMs = 5;
    }
    // The same run for both page sizes; the page size is set first because the resolution expected
    // differs per size.
    for (QPageSize::PageSizeId size : { QPageSize::A5, QPageSize::A4 }) {
        m_pPrinter->setPageSize(QPageSize(size));
        mounts.userFree = 1250001;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        hints.texts.clear();
        // The size is streamed so that a failure names the page size.
        ASSERT_TRUE(PrintAndWaitForFinished(screen)) << size;
        EXPECT_EQ(answerer.texts, QStringList { Text(3308) });
        EXPECT_TRUE(hints.texts.contains(Text(3311)));
        EXPECT_EQ(hints.texts.last(), Text(3314));
        // No clock is set in this test, so the time in the name comes from the fixture's own
        // clock.
        const QString name = "ToleranceTable Pump 3 a 2026-07-08 09-10-11.pdf";
        EXPECT_EQ(PdfFiles(UserDirectory()), QStringList { name });
        // cleanPath on both sides, so a doubled or missing separator between directory and name
        // does not fail the comparison.
        EXPECT_EQ(QDir::cleanPath(m_pPrinter->outputFileName()), QDir::cleanPath(UserDirectory() + name));
        EXPECT_EQ(m_pPrinter->resolution(), size == QPageSize::A5 ? 195 : 170) << size;
        EXPECT_GE(PagesOf(UserDirectory() + name), 1);
        EXPECT_TRUE(TextOf(UserDirectory() + name, 1).contains(Text(5348)));
        EXPECT_FALSE(Train()->IsModified());
        // Removed so that the next page size again finds exactly one PDF.
        QFile::remove(UserDirectory() + name);
    }
}

TEST_F(ToleranceTablePrintTest, RefusalsPrintNothing)
{
    CSHToleranceTableViewer* screen = Prepare();
    ASSERT_NE(screen, nullptr);
    struct SCase {
        const char* name;
        int jobs;
        quint64 stickFree;
        bool readOnly;
        QStringList boxes;
        bool prints;
    };
    // Three open jobs still print while four are refused with 2394, so the limit lies between
    // them. Ten free bytes trip 3310, and a read-only stick trips 2549.
    const SCase cases[] = {
        { "four jobs", 4, 5000000, false, { Text(2394) }, false },
        { "three jobs", 3, 5000000, false, {}, true },
        { "full stick", 0, 10, false, { Text(3310) }, false },
        { "read-only stick", 0, 5000000, true, { Text(2549) }, false },
    };
    for (const SCase& c : cases) {
        s_iReportScreenJobs = c.jobs;
        mounts.stickFree = c.stickFree;
        mounts.readOnly = c.readOnly;
        // The mount count is reset per case, so the job-limit case can show that nothing was
        // mounted before the refusal.
        mounts.mounts = 0;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        EXPECT_EQ(answerer.texts, c.boxes) << c.name;
        const QStringList files = PdfFiles(mounts.stickDirectory);
        EXPECT_EQ(files.size(), c.prints ? 1 : 0) << c.name;
        if (c.jobs > 3) {
            EXPECT_EQ(mounts.mounts, 0) << c.name;
        }
        // Any PDF is removed so that each case counts files from zero.
        for (const QString& file : files)
            QFile::remove(mounts.stickDirectory + "/" + file);
    }
    // Restored so the printer part below starts with no open jobs and a writable stick with room.
    s_iReportScreenJobs = 0;
    mounts.readOnly = false;
    mounts.stickFree = 5000000;
    {
        // No default printer: No answers with 2254, Yes opens the settings.
        m_pService->m_bPdfOutput = false;
        m_pPrinter->setPrinterName(QString());
        ReportScreenAnswerer answerer;
        // Answers run in order across both prints: 1 to the first 3068, 0 to 2254, then 0 to the
        // second 3068.
        answerer.answers = { 1, 0, 0 };
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254) }));
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254), Text(3068) }));
        // Only the settings window may be opened; its id is among those the fixture gives the
        // manager.
        EXPECT_EQ(manager->OpenedIds(), QList<int> { CSHToleranceTablePrintout::WINDOW_PRINTER_SETTINGS });
    }
    EXPECT_FALSE(Train()->IsModified());
}

TEST_F(ToleranceTablePrintTest, PaperShowsItsHintAndNoFinishedMessageAndLeavesThePrinterUsable)
{
    CSHToleranceTableViewer* screen = Prepare();
    ASSERT_NE(screen, nullptr);
    // The printer named is unknown here: Qt falls back to a PDF without a
    // file, nothing is printed, and the user is told so.
    m_pService->m_bPdfOutput = false;
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    hints.texts.clear();
    EXPECT_FALSE(PrintAndWaitForFinished(screen));
    EXPECT_EQ(answerer.texts, QStringList({ Text(9200) }));
    // The paper hint 3312 must come, and the stick hint 3209 seen in the stick tests must not.
    EXPECT_TRUE(hints.texts.contains(Text(3312)));
    EXPECT_FALSE(hints.texts.contains(Text(3209)));
    EXPECT_FALSE(Train()->IsModified());
    // The printer is not left Active, so it can start another job, as the PDF run below shows.
    EXPECT_NE(m_pPrinter->printerState(), QPrinter::Active);
    // The next printout as PDF still comes out.
    m_pService->m_bPdfOutput = true;
    hints.texts.clear();
    EXPECT_TRUE(PrintAndWaitForFinished(screen));
    EXPECT_EQ(PdfFiles(mounts.stickDirectory).size(), 1);
}

TEST_F(ToleranceTablePrintTest, OnEditionOneEveryRunReleasesThePortPowerBlock)
{
    CSHToleranceTableViewer* screen = Prepare();
    ASSERT_NE(screen, nullptr);
    // Everything in the lambda, including the environment variable, runs through RunInChild, and
    // the lambda's return value is the code that is compared with zero.
    const int code = k4test::RunInChild([this, screen] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        // Codes 64 and 65 flag setup failures. The failure bits below add up to at most 63, so the
        // two kinds of code cannot be confused.
        if (CJXHardware::GetDeviceType() != 1 || !MakeRegisters(true) || CJXHardwareUnit::GetUSBPower())
            return 64;
        CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
        if (!unit)
            return 65;
        // Whether a change of the sensors' supply is taken now.
        const auto powerFollows = [unit] {
            // Reads the supply, asks for the opposite and reads again; a difference means no block
            // holds the port. Each call leaves the port flipped, which does no harm because only
            // the change is compared.
            bool on = false;
            unit->GetPortPower(on, CJXPort::PORT_RS232_1);
            unit->SetPortPower(CJXPort::PORT_RS232_1, !on);
            bool after = on;
            unit->GetPortPower(after, CJXPort::PORT_RS232_1);
            return after != on;
        };
        int failures = 0;
        // Printed on the stick, USB power found off: the hint before the wait.
        hints.texts.clear();
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        // Hint 3136 must come, and come before 2510, and the PDF must exist on the stick.
        if (!hints.texts.contains(Text(3136)) || hints.texts.indexOf(Text(3136)) > hints.texts.indexOf(Text(2510))
            || PdfFiles(mounts.stickDirectory).isEmpty())
            failures |= 1;
        // Each check ORs in its own bit, so the returned code names every step that failed.
        if (!powerFollows())
            failures |= 2;
        // Cancelled at the stick question, refused for room, read-only.
        mounts.stickAnswer = ENXIO;
        {
            ReportScreenAnswerer answerer;
            // 2 cancels the 3308 question, and 0 closes 9200.
            answerer.answers = { 2, 0 };
            screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
            if (answerer.texts != QStringList({ Text(3308), Text(9200) }) || !powerFollows())
                failures |= 4;
        }
        {
            // 1000 free bytes is far below the room needed, so answering Yes to 3308 ends in 3309.
            mounts.userFree = 1000;
            ReportScreenAnswerer answerer;
            answerer.answers = { 0, 0 };
            screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
            if (answerer.texts != QStringList({ Text(3308), Text(3309) }) || !powerFollows())
                failures |= 8;
        }
        // The stick is present again but read-only, so the print is refused with 2549.
        mounts.stickAnswer = 0;
        mounts.readOnly = true;
        {
            ReportScreenAnswerer answerer;
            answerer.answers = { 0 };
            screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
            if (answerer.texts != QStringList { Text(2549) } || !powerFollows())
                failures |= 16;
        }
        // Paper: the printer's hint; the printer is unknown here, which the
        // user is told.
        mounts.readOnly = false;
        m_pService->m_bPdfOutput = false;
        hints.texts.clear();
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        screen->OnMenuOption(CSHToleranceTableViewer::MENU_PRINT);
        // 3137 is the paper hint on this edition; the unknown printer still produces 9200.
        if (!hints.texts.contains(Text(3137)) || answerer.texts != QStringList { Text(9200) } || !powerFollows())
            failures |= 32;
        return failures;
    });
    EXPECT_EQ(code, 0);
}

} // namespace
