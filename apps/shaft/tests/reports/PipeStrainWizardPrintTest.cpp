// The pipe-strain wizard's result printed from its information screen: the
// file information and the pipe-strain sections as a PDF file on the memory
// stick or in the user directory, and every refusal on the way, each leaving
// the document's modified state as it was.

#include "apps/shaft/measure/CSHPipeMeasurementWizardInformation.h"
#include "apps/shaft/measure/CSHPipeStrainWizardController.h"
#include "apps/shaft/tests/reports/ReportScreenFixture.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"

namespace {

// The wizard's step, which is class-wide.
class PipeStrainPrintState : public CSHPipeStrainWizardController {
public:
    // The step and previous window are class-wide statics, so they are reset in both SetUp and
    // TearDown; otherwise a test would start at the step another test left behind.
    static void Clear()
    {
        m_eCurrentStep = STEP_NONE;
        m_iPreviousWindow = 0;
    }
    // Sets the wizard's step directly, without going through the wizard's screens.
    static void SetStep(EWizardStep step) { m_eCurrentStep = step; }
};

// Fills a measurement in mode 1 with two distances, five points at 0, 20, 40, 60 and 80, and fixed
// B parts. The A parts are moved by shift, so two sweeps with different shifts differ only there.
void PipeStrainPrintSweep(CBBrixelMeasurement& m, double shift)
{
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    m.SetDistanceFromSensorToCoupling(50.0, "50");
    m.SetDistanceFromSensorToLaser(120.0, "120");
    for (int i = 0; i < 5; ++i)
        m.AddMeasuredPoint(20.0 * i);
    m.SetARealPart(0.10 + shift);
    m.SetAImaginaryPart(-0.05 + shift);
    m.SetBRealPart(0.02);
    m.SetBImaginaryPart(0.01);
}

// The colour the printed PDF must show; it matches the pipe-strain report colour checked in the
// report-kinds tests.
const QColor kPipeStrainPrintColour(127, 255, 255);

} // namespace

class PipeStrainWizardPrintTest : public ReportScreenTest {
protected:
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        PipeStrainPrintState::Clear();
        // The finished-message delay and wait are statics, so their values are saved here and
        // restored in TearDown. The wait is set to zero so tests do not sit through it.
        m_savedFinishedDelay = CSHPipeMeasurementWizardInformation::s_iFinishedDelayMs;
        m_savedFinishedWait = CSHPipeMeasurementWizardInformation::s_iFinishedWaitMs;
        CSHPipeMeasurementWizardInformation::s_iFinishedDelayMs = kFinishedDelayMs;
        CSHPipeMeasurementWizardInformation::s_iFinishedWaitMs = 0;
        PutSensorOnChannel(CMDCommon::EDeviceType(1));
        BuildMeasuredTrain(2);
        // Element 1 is the coupling that the pipe-strain check below is added to.
        Controller()->SetCurrentElementIndex(1);
        CBBrixelMeasurement first;
        CBBrixelMeasurement second;
        PipeStrainPrintSweep(first, 0.0);
        PipeStrainPrintSweep(second, 0.03);
        CBPipeStrainMeasurement check;
        check.SetMeasurements(first, second);
        check.SetCoupling(CouplingAt(1));
        // The coupling must accept the check; otherwise the result screen has nothing to print.
        ASSERT_TRUE(CouplingAt(1)->AddPipeStrainMeasurement(check));
        // The document's base name appears in the expected PDF names, as "Report Pump 3 …" in the
        // tests shows.
        Files()->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/Pump 3.SHF";
    }
    void TearDown() override
    {
        CSHPipeMeasurementWizardInformation::s_iFinishedDelayMs = m_savedFinishedDelay;
        CSHPipeMeasurementWizardInformation::s_iFinishedWaitMs = m_savedFinishedWait;
        PipeStrainPrintState::Clear();
        ReportScreenTest::TearDown();
    }

    // The wizard's result, opened from the dimensions screen.
    CSHPipeMeasurementWizardInformation* OpenResult()
    {
        // The dimensions screen is opened first so the information screen opens with it as the
        // previous window.
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSHWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
        EXPECT_TRUE(manager->SwitchToMethod(CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION, QVariant(),
            CSHWindowManager::WINDOW_DIMENSIONS));
        // Openings are cleared so later checks see only what the print itself opens.
        manager->openings.clear();
        CJXWindowCache& cache = manager->GetWindowCache();
        if (!cache.Contains(15))
            return nullptr;
        // Taking window 15 and inserting it again gives the test its pointer while leaving the
        // window in the cache.
        CJXWindow* window = cache.Take(15);
        cache.Insert(15, window);
        auto* screen = qobject_cast<CSHPipeMeasurementWizardInformation*>(window);
        if (screen) {
            // Setting the step to the results and calling UpdateStep makes the screen show the
            // result without running the wizard.
            PipeStrainPrintState::SetStep(CSHPipeStrainWizardController::STEP_RESULTS);
            screen->UpdateStep();
        }
        return screen;
    }
    // OK on the left button, as the user prints.
    void PrintWithOk(CSHPipeMeasurementWizardInformation* screen)
    {
        // The joystick event is sent only when the left button is not already selected, so the
        // following key always presses the left button.
        if (screen->GetSelectedButton() != CSHPipeMeasurementWizardInformation::BUTTON_LEFT)
            screen->OnJoystick(0x3000);
        screen->OnHardKey(0x3008);
        // Processing events lets queued work started by the key press run before the test checks
        // its results.
        QCoreApplication::processEvents();
    }
    // Lets the finished message's timer run out.
    bool WaitForHint(int text)
    {
        // Polls for up to 5000 ms and returns false if the text never shows up.
        return k4test::WaitFor([this, text] { return hints.texts.contains(Text(text)); }, 5000);
    }

private:
    // These defaults are overwritten in SetUp before TearDown reads them.
    int m_savedFinishedDelay = 2000;
    int m_savedFinishedWait = 3000;
};

// Two rounds: an unmodified document printed with OK and a modified one printed from the menu.
// Both must end with the modified flag unchanged.
TEST_F(PipeStrainWizardPrintTest, TheResultLandsOnTheStickWithBothSectionsInTheReportColour)
{
    CSHPipeMeasurementWizardInformation* screen = OpenResult();
    ASSERT_NE(screen, nullptr);
    for (bool modified : { false, true }) {
        // The state is cleared every round so the second round starts from the same state as the
        // first.
        Train()->ClearState(true);
        if (modified)
            Train()->SetState(CBObject::STATE_MODIFIED, false);
        ReportScreenAnswerer answerer;
        // Hints and the stick directory are cleared so each round sees only its own.
        hints.texts.clear();
        mounts.stickDirectory.clear();
        if (modified)
            screen->OnMenuOption(CSHPipeMeasurementWizardInformation::MENU_PRINT);
        else
            PrintWithOk(screen);
        EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();
        EXPECT_TRUE(hints.texts.contains(Text(3209)));
        EXPECT_TRUE(hints.texts.contains(Text(2510)));
        // The finished hint arrives only after the shortened delay, so the test waits for it
        // before checking the file.
        ASSERT_TRUE(WaitForHint(2511));
        EXPECT_EQ(Train()->IsModified(), modified);

        ASSERT_FALSE(mounts.stickDirectory.isEmpty());
        const QStringList files = PdfFiles(mounts.stickDirectory);
        // Exactly one file is expected, because the file from the previous round is removed at the
        // end of that round.
        ASSERT_EQ(files, QStringList { "Report Pump 3 2026-07-08 09-10-11.pdf" });
        const QString pdf = mounts.stickDirectory + "/" + files.first();
        EXPECT_EQ(PagesOf(pdf), 1);
        const QString text = TextOf(pdf, 1);
        for (const char* section : { "File information", "Pump 3", "Pipe-strain measurement 1" })
            EXPECT_TRUE(text.contains(section)) << section << "\n" << text.toStdString();
        // The first page's picture must hold at least 500 of area in the report colour, as
        // HasColourArea measures it.
        EXPECT_TRUE(HasColourArea(PictureOf(pdf, 1), kPipeStrainPrintColour, 500));
        QFile::remove(pdf);
    }
    // After both prints the result screen, window 15, is still on top.
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 15);
}

TEST_F(PipeStrainWizardPrintTest, WithoutAStickTheReportRetriesOnceOrGoesToTheUserDirectory)
{
    CSHPipeMeasurementWizardInformation* screen = OpenResult();
    ASSERT_NE(screen, nullptr);
    // Every stick mount fails with ENXIO.
    mounts.stickAnswer = ENXIO;
    Train()->ClearState(true);
    {
        // No: one more try, which finds no stick either: the screen says
        // that nothing was written.
        ReportScreenAnswerer answerer;
        // The first box (3333) is answered with 1, which leads to one more try. When that also
        // fails, box 9200 is answered with 0.
        answerer.answers = { 1, 0 };
        hints.texts.clear();
        PrintWithOk(screen);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3333), Text(9200) }));
        // Hint 3209 appears once per attempt, so twice here.
        EXPECT_EQ(hints.texts.filter(Text(3209)).size(), 2);
        EXPECT_FALSE(hints.texts.contains(Text(2510)));
        EXPECT_TRUE(PdfFiles(UserDirectory()).isEmpty());
        EXPECT_FALSE(Train()->IsModified());
    }
    // Each case sets the document name, the free space of the user directory and the file expected
    // there, where an empty file means a refusal.
    struct SCase {
        const char* name;
        QString document;
        qint64 free;
        QString file;
    };
    const SCase cases[] = {
        { "exactly too little room", m_dataDir + "/userfiles/datafiles/Pump 3.SHF", 1250000, QString() },
        { "room", m_dataDir + "/userfiles/datafiles/Pump 3.SHF", 1250001, "Pump 3 2026-07-08 09-10-11.pdf" },
        { "no name", QString(), 5000000, "2026-07-08 09-10-11.pdf" },
    };
    for (const SCase& c : cases) {
        Files()->m_strCurrentFile = c.document;
        mounts.userFree = c.free;
        // The document is marked modified so the check below shows that printing keeps that state.
        Train()->SetState(CBObject::STATE_MODIFIED, false);
        ReportScreenAnswerer answerer;
        // Both boxes are answered with 0: the first accepts the user directory, and the second,
        // shown only when there is too little room, closes the refusal.
        answerer.answers = { 0, 0 };
        hints.texts.clear();
        PrintWithOk(screen);
        EXPECT_TRUE(Train()->IsModified()) << c.name;
        const QStringList files = PdfFiles(UserDirectory());
        if (c.file.isEmpty()) {
            EXPECT_EQ(answerer.texts, QStringList({ Text(3333), Text(3334) })) << c.name;
            EXPECT_TRUE(files.isEmpty()) << c.name;
            EXPECT_FALSE(hints.texts.contains(Text(2510))) << c.name;
            continue;
        }
        EXPECT_EQ(answerer.texts, QStringList { Text(3333) }) << c.name;
        // A report written to the user directory ends with hint 3335 instead of 2511.
        ASSERT_TRUE(WaitForHint(3335)) << c.name;
        ASSERT_EQ(files, QStringList { c.file }) << c.name;
        const QString text = TextOf(UserDirectory() + c.file, 1);
        EXPECT_TRUE(text.contains("File information")) << c.name;
        EXPECT_TRUE(text.contains("Pipe-strain measurement 1")) << c.name;
        // The file is removed so the next case again expects a single file.
        QFile::remove(UserDirectory() + c.file);
    }
}

// Table of refusals. Four queued jobs are refused while three still print; a missing default
// printer asks first; a stick one byte under 4000000 free is refused; accepting the printer
// question opens window 30010.
TEST_F(PipeStrainWizardPrintTest, RefusalsPrintNothingAndKeepTheDocumentState)
{
    CSHPipeMeasurementWizardInformation* screen = OpenResult();
    ASSERT_NE(screen, nullptr);
    struct SCase {
        const char* name;
        int jobs;
        bool printerNamed;
        quint64 stickFree;
        QList<int> answers;
        QStringList boxes;
        int top;
    };
    const SCase cases[] = {
        { "four jobs waiting", 4, true, 5000000, { 0 }, { Text(2394) }, 15 },
        { "three jobs waiting print", 3, true, 5000000, {}, {}, 15 },
        { "no default printer, no", 0, false, 5000000, { 1, 0 }, { Text(3068), Text(2254) }, 15 },
        { "stick too full", 0, true, 3999999, { 0 }, { Text(2509) }, 15 },
        { "no default printer, yes", 0, false, 5000000, { 0 }, { Text(3068) }, 30010 },
    };
    for (const SCase& c : cases) {
        // The number of jobs the report screen finds waiting.
        s_iReportScreenJobs = c.jobs;
        m_pService->m_bPdfOutput = c.printerNamed;
        // PDF output and the printer name both follow printerNamed, so "no default printer" means
        // both are off.
        m_pPrinter->setPrinterName(c.printerNamed ? "lp2" : QString());
        mounts.stickFree = c.stickFree;
        mounts.stickDirectory.clear();
        // The state is cleared each round so any change to the modified flag would be seen.
        Train()->ClearState(true);
        ReportScreenAnswerer answerer;
        answerer.answers = c.answers;
        hints.texts.clear();
        PrintWithOk(screen);
        EXPECT_EQ(answerer.texts, c.boxes) << c.name;
        EXPECT_FALSE(Train()->IsModified()) << c.name;
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), c.top) << c.name;
        // A case prints exactly when it shows no box.
        const bool printed = c.boxes.isEmpty();
        EXPECT_EQ(hints.texts.contains(Text(2510)), printed) << c.name;
        // The stick directory is set only when a stick was mounted, so the file count is checked
        // only then.
        if (!mounts.stickDirectory.isEmpty()) {
            EXPECT_EQ(PdfFiles(mounts.stickDirectory).size(), printed ? 1 : 0) << c.name;
        }
        if (printed) {
            // The test waits for the finished hint so its timer does not fire during the next
            // case.
            ASSERT_TRUE(WaitForHint(2511)) << c.name;
        }
    }
}

TEST_F(PipeStrainWizardPrintTest, APdfThatCannotBeWrittenSaysSoAndNothingIsFinished)
{
    CSHPipeMeasurementWizardInformation* screen = OpenResult();
    ASSERT_NE(screen, nullptr);
    // A folder where the PDF would go: the file cannot be opened.
    mounts.blockFileName = [](const QString& directory) {
        return directory + "/Report Pump 3 2026-07-08 09-10-11.pdf";
    };
    Train()->ClearState(true);
    ReportScreenAnswerer answerer;
    answerer.answers = { 0 };
    hints.texts.clear();
    PrintWithOk(screen);
    // The write error is reported with box 9200 after hint 2510 has already been shown.
    EXPECT_EQ(answerer.texts, QStringList({ Text(9200) }));
    EXPECT_TRUE(hints.texts.contains(Text(2510)));
    // No finished hint arrives within 5000 ms.
    EXPECT_FALSE(WaitForHint(2511));
    EXPECT_FALSE(Train()->IsModified());
    // The blocking directory is still there, so it was neither removed nor written over.
    EXPECT_TRUE(QFileInfo(mounts.blockFileName(mounts.stickDirectory)).isDir());
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 15);
}

TEST_F(PipeStrainWizardPrintTest, WithoutACouplingNothingIsPrinted)
{
    CSHPipeMeasurementWizardInformation* screen = OpenResult();
    ASSERT_NE(screen, nullptr);
    // With every train element removed there is no coupling, so PrintReport returns before any
    // box, hint or mount.
    Train()->RemoveAllTrainElements();
    Train()->SetState(CBObject::STATE_MODIFIED, false);
    ReportScreenAnswerer answerer;
    hints.texts.clear();
    // The mount counter starts at zero, so a zero afterwards proves no mount was tried.
    mounts.mounts = 0;
    screen->PrintReport();
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_TRUE(hints.texts.isEmpty());
    EXPECT_EQ(mounts.mounts, 0);
    EXPECT_TRUE(Train()->IsModified());
}
