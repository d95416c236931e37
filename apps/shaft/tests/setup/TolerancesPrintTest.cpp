// The tolerance table printed from the coupling tolerances screen: refusals
// (jobs waiting, no default printer, too little room), the PDF on the stick
// and in the user directory with its name, resolution, text and colour, and
// the document's modified state afterwards.

#include "apps/shaft/setup/CSHCouplingTolerances.h"
#include "apps/shaft/tests/reports/ReportScreenFixture.h"
#include "shaftmodel/measurements/CBTolerance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>

namespace {

class TolerancesPrintTest : public ReportScreenTest {
protected:
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        // Texts 2522 and 3266 carry "%1" so that arguments filled into them stay visible in the
        // recorded texts.
        QMap<int, QString> texts = PictureTexts();
        for (int number : { 1406, 1411, 1423, 1426, 1427, 2254, 2394, 2510, 2549, 3068, 3136, 3137, 3209, 3308,
                 3309, 3310, 3311, 3312, 3313, 3314, 5348 })
            texts.insert(number, Text(number));
        texts.insert(2522, "text 2522 %1");
        texts.insert(3266, "text 3266 %1");
        k4test::UseEnglishTexts(texts);
        // The printout's waits are static, so they outlive a test. They are saved here and
        // restored in TearDown. Meanwhile the USB and finished waits are zero and the finished
        // delay is kFinishedDelayMs.
        m_savedUsbWait = CSHToleranceTablePrintout::s_iUsbPowerWaitMs;
        m_savedFinishedDelay = CSHToleranceTablePrintout::s_iFinishedDelayMs;
        m_savedFinishedWait = CSHToleranceTablePrintout::s_iFinishedWaitMs;
        CSHToleranceTablePrintout::s_iUsbPowerWaitMs = 0;
        CSHToleranceTablePrintout::s_iFinishedDelayMs = kFinishedDelayMs;
        CSHToleranceTablePrintout::s_iFinishedWaitMs = 0;
    }
    void TearDown() override
    {
        CSHToleranceTablePrintout::s_iUsbPowerWaitMs = m_savedUsbWait;
        CSHToleranceTablePrintout::s_iFinishedDelayMs = m_savedFinishedDelay;
        CSHToleranceTablePrintout::s_iFinishedWaitMs = m_savedFinishedWait;
        ReportScreenTest::TearDown();
    }
    CSHCouplingTolerances* OpenTolerances()
    {
        Controller()->SetCurrentElementIndex(1);
        // The dimensions screen is opened first, and the tolerances screen is then opened from it.
        // Openings are cleared afterwards, so OpenedIds later shows only the screens a test itself
        // opens.
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSHWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
        EXPECT_TRUE(manager->SwitchToMethod(
            CSHCouplingTolerances::WINDOW_ID, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
        manager->openings.clear();
        CJXWindowCache& cache = manager->GetWindowCache();
        // Take followed by Insert reads the cached window while leaving it in the cache.
        CJXWindow* window = cache.Take(CSHCouplingTolerances::WINDOW_ID);
        cache.Insert(CSHCouplingTolerances::WINDOW_ID, window);
        return qobject_cast<CSHCouplingTolerances*>(window);
    }
    // Prints and lets the finished message run.
    void Print(CSHCouplingTolerances* screen)
    {
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        // The wait ends at whichever of hints 3313 and 3314 appears first. It gives up after the
        // finished delay plus 3000 ms.
        k4test::WaitFor([this] { return hints.texts.contains(Text(3313)) || hints.texts.contains(Text(3314)); },
            CSHToleranceTablePrintout::s_iFinishedDelayMs + 3000);
    }

private:
    int m_savedUsbWait = 8000;
    int m_savedFinishedDelay = 2000;
    int m_savedFinishedWait = 3000;
};

TEST_F(TolerancesPrintTest, TheTableOfEveryCouplingGoesOnTheStick)
{
    BuildMeasuredTrain(3);
    // Couplings 1 and 3 are enabled, and coupling 3 is switched to the table type. ClearState runs
    // after these changes, so IsModified afterwards shows whether printing changed the document.
    CouplingAt(1)->SetToleranceEnabled(true);
    CouplingAt(3)->SetToleranceEnabled(true);
    CSHTrainController::SetToleranceType(CouplingAt(3), CBTolerance::TOLERANCE_TABLE);
    Train()->ClearState(true);
    CSHCouplingTolerances* screen = OpenTolerances();
    ASSERT_NE(screen, nullptr);
    ReportScreenAnswerer answerer;
    hints.texts.clear();
    Print(screen);
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();
    EXPECT_TRUE(hints.texts.contains(Text(3209)));
    EXPECT_TRUE(hints.texts.contains(Text(2510)));
    EXPECT_EQ(hints.texts.last(), Text(3313));
    EXPECT_FALSE(Train()->IsModified());

    ASSERT_FALSE(mounts.stickDirectory.isEmpty());
    const QStringList files = PdfFiles(mounts.stickDirectory);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("ToleranceTable ")) << files.first().toStdString();
    const QString pdf = mounts.stickDirectory + "/" + files.first();
    ASSERT_GE(PagesOf(pdf), 1);
    const QString text = TextOf(pdf, 1);
    EXPECT_TRUE(text.contains(Text(5348))) << text.toStdString();
    EXPECT_TRUE(text.contains(Text(1426))) << text.toStdString();
    const QImage page = PictureOf(pdf, 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(HasColourArea(page, QColor(50, 127, 50), 200));
}

TEST_F(TolerancesPrintTest, WithoutAStickThePdfGoesIntoTheUserDirectoryWhenThereIsRoom)
{
    BuildMeasuredTrain(2);
    CouplingAt(1)->SetToleranceEnabled(true);
    // ENXIO as the stick's answer leaves only the user directory as a target.
    mounts.stickAnswer = ENXIO;
    CSHCouplingTolerances* screen = OpenTolerances();
    ASSERT_NE(screen, nullptr);
    {
        // 1000000 free is too little room. Two questions (3308 and 3309) are asked and answered,
        // and no PDF is written.
        mounts.userFree = 1000000;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0, 0 };
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3308), Text(3309) }));
        EXPECT_TRUE(PdfFiles(UserDirectory()).isEmpty());
    }
    struct SCase {
        const char* name;
        QString document;
        QString prefix;
    };
    const SCase cases[] = {
        { "named", m_dataDir + "/userfiles/datafiles/Pump 3-a.SHF", "ToleranceTable Pump 3 a " },
        { "never saved", QString(), "ToleranceTable " },
    };
    for (const SCase& c : cases) {
        Files()->m_strCurrentFile = c.document;
        mounts.userFree = 5000000;
        Train()->ClearState(true);
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        hints.texts.clear();
        Print(screen);
        EXPECT_EQ(answerer.texts, QStringList { Text(3308) }) << c.name;
        EXPECT_TRUE(hints.texts.contains(Text(3311))) << c.name;
        EXPECT_EQ(hints.texts.last(), Text(3314)) << c.name;
        const QString name = c.prefix + "2026-07-08 09-10-11.pdf";
        EXPECT_EQ(PdfFiles(UserDirectory()), QStringList { name }) << c.name;
        EXPECT_EQ(QDir::cleanPath(m_pPrinter->outputFileName()), QDir::cleanPath(UserDirectory() + name));
        // The resolution depends on the page size: 195 on A5, 170 on any other size.
        EXPECT_EQ(m_pPrinter->resolution(),
            m_pPrinter->pageLayout().pageSize().id() == QPageSize::A5 ? 195 : 170);
        EXPECT_GE(PagesOf(UserDirectory() + name), 1) << c.name;
        EXPECT_FALSE(Train()->IsModified()) << c.name;
        // Each file is removed so that the next case finds only its own file.
        QFile::remove(UserDirectory() + name);
    }
}

TEST_F(TolerancesPrintTest, RefusalsPrintNothingAndLeaveTheDocument)
{
    BuildMeasuredTrain(2);
    Train()->ClearState(true);
    CSHCouplingTolerances* screen = OpenTolerances();
    ASSERT_NE(screen, nullptr);
    {
        // With five jobs waiting, text 2394 is shown and the stick is never mounted (the count
        // stays 0).
        s_iReportScreenJobs = 5;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0 };
        mounts.mounts = 0;
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList { Text(2394) });
        EXPECT_EQ(mounts.mounts, 0);
        s_iReportScreenJobs = 0;
    }
    {
        // A full stick, a read-only one.
        mounts.stickFree = 10;
        ReportScreenAnswerer answerer;
        answerer.answers = { 0, 0 };
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList { Text(3310) });
        mounts.stickFree = 5000000;
        mounts.readOnly = true;
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3310), Text(2549) }));
        mounts.readOnly = false;
        EXPECT_TRUE(PdfFiles(mounts.stickDirectory).isEmpty());
    }
    {
        // No default printer: No answers with the hint text, Yes opens the settings.
        m_pService->m_bPdfOutput = false;
        m_pPrinter->setPrinterName(QString());
        ReportScreenAnswerer answerer;
        // The first print takes answer 1 at text 3068, then answer 0 at hint 2254. The second
        // print takes answer 0 at 3068, which opens only the printer settings window.
        answerer.answers = { 1, 0, 0 };
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254) }));
        screen->OnMenu(CSHCouplingTolerances::MENU_PRINT);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254), Text(3068) }));
        EXPECT_EQ(manager->OpenedIds(), QList<int> { CSHCouplingTolerances::WINDOW_PRINTER_SETTINGS });
    }
    EXPECT_FALSE(Train()->IsModified());
}

} // namespace
