// The report screen: its rows and PDF switch, its menu, the refusals before
// printing and a graphical report written to the memory stick.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/straight/report/CSTReport.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwarePrinter.h"
#include "frame/hardware/CJXMountSystem.h"
#include "frame/hardware/CJXSystemClock.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "hwaccess/hwaccess.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEFileController.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ReportText.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidgetItem>
#include <QTime>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The memory stick on the first device, mounting as the test says.
class StraightStickMounts : public CJXMountSystem {
public:
    int Mount(const QByteArray& device, const QByteArray& directory, const char*, unsigned long) override
    {
        if (!QFile::decodeName(device).endsWith("/dev/sda1"))
            return ENXIO;
        if (stickAnswer == 0) {
            stickDirectory = QFile::decodeName(directory);
            // A folder in the way of the report's file.
            if (!blockingFolder.isEmpty())
                QDir().mkpath(stickDirectory + "/" + blockingFolder);
        }
        return stickAnswer;
    }
    int Unmount(const QByteArray&) override { return 0; }
    bool FreeSpace(const QByteArray&, quint64& bytes) override
    {
        bytes = stickFree;
        return true;
    }
    void Sync() override { }

    int stickAnswer = 0;
    quint64 stickFree = 5000000;
    QString stickDirectory;
    QString blockingFolder;
};

int s_iStraightReportJobs = 0;
int StraightReportJobs(const char*)
{
    return s_iStraightReportJobs;
}

class StraightReportClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return QDateTime(QDate(2026, 7, 8), QTime(9, 10, 11)).toMSecsSinceEpoch(); }
};

class StraightReportHints : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* hint = qobject_cast<CJXHintWidget*>(watched))
                texts << hint->GetText();
        return false;
    }
    QStringList texts;
};

// Answers each message box with the next option id; boxes without an
// answer left are left to their time-out.
class StraightReportAnswerer {
public:
    StraightReportAnswerer()
    {
        m_Timer.setInterval(0);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("seen").toBool())
                    continue;
                box->setProperty("seen", true);
                texts << box->GetText();
                if (answers.isEmpty()) {
                    k4test::EndAsTimedOut(box);
                    continue;
                }
                const int index = box->GetOptionIds().indexOf(answers.takeFirst());
                if (index >= 0)
                    box->m_pLWList->SetSelectedItem(index);
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
            }
        });
        m_Timer.start();
    }
    QList<int> answers;
    QStringList texts;

private:
    QTimer m_Timer;
};

class StraightReportScreenTest : public StraightTest {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n : { 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1563, 1564, 1567, 2031, 2254, 2394, 2509, 2510,
                 2511, 2530, 2534, 2535, 2549, 3057, 3053, 3068, 3135, 3136, 3137, 3208, 3209, 5047, 5050, 5057,
                 5090, 5097, 5258, 5259, 5260, 5261 })
            texts.insert(n, Text(n));
        texts.insert(2529, "text 2529 %1");
        texts.insert(2032, "text 2032 %1");
        k4test::UseEnglishTexts(texts);

        CJXSingleton<CJXHardware>::DestroyInstance();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(MakeRegisters());
        ASSERT_TRUE(daemon.Start());
        m_iKeyWriter = MakeKeyFifo();
        ASSERT_GE(m_iKeyWriter, 0);
        CJXMountSystem::SetInstance(&mounts);
        CJXSystemClock::SetInstance(&clock);
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        m_savedUsbWait = CSTReport::s_iUsbPowerWaitMs;
        m_savedFinishedWait = CSTReport::s_iFinishedWaitMs;
        CSTReport::s_iUsbPowerWaitMs = 0;
        CSTReport::s_iFinishedWaitMs = 0;
        m_pService = CJXHardwarePrinter::GetInstance();
        m_pService->m_iUsbPowerWaitMs = 0;
        m_pService->m_iMountRetryWaitMs = 0;
        m_pPrinter = m_pService->GetCurrentPrinter();
        m_pPrinter->setOutputFileName(QString());
        m_pService->Init();
        m_pPrinter->setPrinterName("lp2");
        m_pService->m_bPdfOutput = false;
        s_iStraightReportJobs = 0;
        CJXHardwarePrinter::s_pfnActiveJobs = &StraightReportJobs;
        CJXSingleton<CJXStatusBarWidget>::GetInstance();

        manager = UseTestManager();
        manager->screens.removeAll(30005);
        manager->screens << 30010;
        CWEFileController::CreateInstance();
        CJXFileController::GetInstance()->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/Bed 2.STR";
        qApp->installEventFilter(&hints);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&hints);
        CJXHintWidget::HideMessage();
        ResetProgramSingletons();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CJXSingleton<CJXHardware>::DestroyInstance();
        CJXMountSystem::SetInstance(nullptr);
        CJXSystemClock::SetInstance(nullptr);
        daemon.Stop();
        if (m_iKeyWriter >= 0)
            close(m_iKeyWriter);
        CJXHardwarePrinter::s_pfnActiveJobs = &CJXHardwarePrinter::CountActiveJobs;
        m_pService->m_bPdfOutput = false;
        m_pService->m_iUsbPowerWaitMs = 1000;
        m_pService->m_iMountRetryWaitMs = 10000;
        m_pPrinter->setPrinterName(QString());
        m_pService->Init();
        CSTReport::s_iUsbPowerWaitMs = m_savedUsbWait;
        CSTReport::s_iFinishedWaitMs = m_savedFinishedWait;
        StraightTest::TearDown();
    }

    CSTReport* OpenScreen()
    {
        StartOn(manager, 30000);
        EXPECT_TRUE(manager->SwitchToMethod(30005, QVariant(), 30000));
        CJXWindow* window = manager->Cached(30005);
        manager->GetWindowCache().Insert(30005, window);
        return qobject_cast<CSTReport*>(window);
    }
    static void Choose(CSTReport* screen, int row)
    {
        screen->m_pTableWidget->setCurrentCell(row, 0);
        k4test::PostKeys(screen->m_pTableWidget, { 0x3008 });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static QList<int> MenuIds(CSTReport* screen)
    {
        CJXMenu menu(nullptr);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    static QString RowText(CSTReport* screen, int row)
    {
        QTableWidgetItem* item = screen->m_pTableWidget->item(row, 0);
        return item ? item->text() : QString("<none>");
    }
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QString RunTool(const QString& tool, const QStringList& arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            ADD_FAILURE() << tool.toStdString() << " failed";
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    static void MeasuredLine(unsigned count)
    {
        MakeLine(count, 100.0 * (count - 1));
        for (unsigned i = 0; i < count; ++i) {
            CBValue value;
            value = 0.01 * double(i % 3);
            CBWManualMeasurement reading;
            reading.SetValues(value, value);
            ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&reading, true, true), nullptr);
        }
    }
    static bool MakeRegisters()
    {
        QDir().mkpath(k4test::SysPath("/dev"));
        const QByteArray path = QFile::encodeName(k4test::SysPath("/dev/mem"));
        const int fd = open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
        if (fd >= 0)
            close(fd);
        return made;
    }
    static int MakeKeyFifo()
    {
        const QByteArray name = QFile::encodeName(k4test::SysPath("/dev/JXHardKeys"));
        if (mkfifo(name.constData(), 0600) != 0)
            return -1;
        const int readEnd = open(name.constData(), O_RDONLY | O_NONBLOCK);
        const int writeEnd = open(name.constData(), O_WRONLY | O_NONBLOCK);
        close(readEnd);
        return writeEnd;
    }

    StraightTestWindowManager* manager = nullptr;
    StraightStickMounts mounts;
    StraightReportClock clock;
    StraightReportHints hints;
    k4test::McuDaemonSimulator daemon;
    CJXHardwarePrinter* m_pService = nullptr;
    CJXPrinter* m_pPrinter = nullptr;

private:
    int m_iKeyWriter = -1;
    int m_savedUsbWait = 8000;
    int m_savedFinishedWait = 3000;
};

TEST_F(StraightReportScreenTest, OutputRowSwitchesToPdfWhileTheScreenIsOpen)
{
    MeasuredLine(3);
    CSTReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 3);
    EXPECT_EQ(RowText(screen, 0), Text(5258));
    EXPECT_EQ(RowText(screen, 1), Text(5259));
    EXPECT_EQ(RowText(screen, 2), Text(2530));

    Choose(screen, 2);
    EXPECT_TRUE(m_pService->m_bPdfOutput);
    EXPECT_EQ(RowText(screen, 2), "text 2529 lp2");
    EXPECT_EQ(StatusText(), Text(2534));
    // No print item on the output row.
    EXPECT_FALSE(MenuIds(screen).contains(1));
    Choose(screen, 2);
    EXPECT_FALSE(m_pService->m_bPdfOutput);
    EXPECT_EQ(StatusText(), Text(2535));
    Choose(screen, 2);
    ASSERT_TRUE(m_pService->m_bPdfOutput);

    // Leaving the screen gives the printer back.
    ASSERT_TRUE(manager->SwitchToMethod(30000, QVariant(), 30005));
    EXPECT_FALSE(m_pService->m_bPdfOutput);

    // PDF output on before: two rows, and it stays on after the screen.
    m_pService->m_bPdfOutput = true;
    screen = OpenScreen();
    EXPECT_EQ(screen->m_pTableWidget->GetRowCount(), 2);
    ASSERT_TRUE(manager->SwitchToMethod(30000, QVariant(), 30005));
    EXPECT_TRUE(m_pService->m_bPdfOutput);
}

TEST_F(StraightReportScreenTest, MenuOffersCancellingOnlyWithPendingJobs)
{
    MeasuredLine(3);
    CSTReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(MenuIds(screen), QList<int>({ 1, 2, 3 }));
    s_iStraightReportJobs = 2;
    EXPECT_EQ(MenuIds(screen), QList<int>({ 1, 2, 3, 4 }));
    CJXMenu menu(nullptr);
    screen->InitializeMenu(menu);
    const CJXOptionListItem* cancel = menu.GetOptions().ItemById(4);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->m_strHint, "text 2032 2");
}

TEST_F(StraightReportScreenTest, RefusalsBeforePrintingLeaveNoFile)
{
    MeasuredLine(3);
    m_pService->m_bPdfOutput = true;
    CSTReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);

    // Too many pending jobs.
    s_iStraightReportJobs = 4;
    {
        StraightReportAnswerer answerer;
        Choose(screen, 0);
        EXPECT_EQ(answerer.texts, QStringList({ Text(2394) }));
    }
    s_iStraightReportJobs = 0;

    // No stick: one retry (the box's time-out answer) that finds none ends
    // the run; nothing asks again.
    mounts.stickAnswer = ENXIO;
    {
        StraightReportAnswerer answerer;
        answerer.answers = { CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_5 };
        Choose(screen, 0);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3208) }));
    }
    EXPECT_FALSE(screen->m_bKeysLocked);

    // A full stick.
    mounts.stickAnswer = 0;
    mounts.stickFree = 10;
    {
        StraightReportAnswerer answerer;
        Choose(screen, 0);
        EXPECT_EQ(answerer.texts, QStringList({ Text(2509) }));
    }
    if (!mounts.stickDirectory.isEmpty()) {
        EXPECT_TRUE(QDir(mounts.stickDirectory).entryList({ "*.pdf" }, QDir::Files).isEmpty());
    }

    // No default printer: Yes opens the printer settings, No says why.
    mounts.stickFree = 5000000;
    m_pPrinter->setPrinterName(QString());
    m_pService->m_bPdfOutput = false;
    {
        StraightReportAnswerer answerer;
        answerer.answers = { CJXMessageBox::BUTTON_NO };
        screen->OnMenuOption(1);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068), Text(2254) }));
    }
    {
        StraightReportAnswerer answerer;
        answerer.answers = { CJXMessageBox::BUTTON_YES };
        manager->openings.clear();
        screen->OnMenuOption(1);
        EXPECT_EQ(answerer.texts, QStringList({ Text(3068) }));
        EXPECT_EQ(manager->openings, QList<int>({ 30010 }));
    }
}

TEST_F(StraightReportScreenTest, GraphicalReportIsWrittenToTheStickAndKeysWaitForTheFinishedHint)
{
    MeasuredLine(5);
    m_pService->m_bPdfOutput = true;
    CSTReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 2);
    StraightReportAnswerer answerer;
    hints.texts.clear();
    Choose(screen, 1);
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();
    ASSERT_TRUE(screen->m_bKeysLocked);
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30005);
    EXPECT_TRUE(hints.texts.contains(Text(2510)));
    ASSERT_TRUE(k4test::WaitFor([screen] { return !screen->m_bKeysLocked; }, 10000));
    EXPECT_EQ(hints.texts.last(), Text(2511));

    ASSERT_FALSE(mounts.stickDirectory.isEmpty());
    const QStringList files = QDir(mounts.stickDirectory).entryList({ "*.pdf" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("Report Bed 2"));
    EXPECT_TRUE(files.first().endsWith("2026-07-08 09-10-11.pdf")) << files.first().toStdString();
    const QString pdf = mounts.stickDirectory + "/" + files.first();
    const QString text = RunTool("pdftotext", { "-layout", pdf, "-" });
    EXPECT_TRUE(text.contains(Text(5090)));
    EXPECT_TRUE(text.contains(Text(5097)));
    const QString prefix = k4test::Sysroot() + "/stickpage";
    RunTool("pdftoppm", { "-f", "1", "-l", "1", "-r", "50", "-png", "-singlefile", pdf, prefix });
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    int titlePixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qAbs(c.red() - 170) <= 3 && qAbs(c.green() - 170) <= 3 && qAbs(c.blue() - 255) <= 3)
                ++titlePixels;
        }
    EXPECT_GT(titlePixels, 500);
}

} // namespace

TEST_F(StraightReportScreenTest, APdfThatCannotBeWrittenIsNotReportedAsWritten)
{
    MeasuredLine(3);
    m_pService->m_bPdfOutput = true;
    CSTReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    StraightReportAnswerer answerer;
    // A folder of the report's name on the stick: the PDF cannot be opened.
    mounts.blockingFolder = "Report Bed 2 2026-07-08 09-10-11.pdf";
    hints.texts.clear();
    Choose(screen, 0);
    mounts.blockingFolder.clear();
    EXPECT_FALSE(screen->m_bKeysLocked);
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_NE(CJXWindowManager::GetTopWindowId(), 30005);
    EXPECT_FALSE(hints.texts.contains(Text(2511)));
    ASSERT_FALSE(mounts.stickDirectory.isEmpty());
    EXPECT_TRUE(QFileInfo(mounts.stickDirectory + "/Report Bed 2 2026-07-08 09-10-11.pdf").isDir());
    EXPECT_TRUE(QDir(mounts.stickDirectory).entryList({ "*.pdf" }, QDir::Files).isEmpty());
}

TEST_F(StraightReportScreenTest, EveryKindPrintsTheKeptText)
{
    k4test::UseNumberedReportTexts();
    MeasuredLine(5);
    const k4test::FreshPdfMargins margins(*m_pPrinter);
    m_pService->m_bPdfOutput = true;
    CSTReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    const struct {
        int row;
        const char* name;
    } kinds[] = { { CSTReport::ROW_TEXT, "straight-text.txt" },
        { CSTReport::ROW_GRAPHICAL, "straight-graphical.txt" } };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        mounts.stickDirectory.clear();
        StraightReportAnswerer answerer;
        Choose(screen, kind.row);
        EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();
        ASSERT_TRUE(k4test::WaitFor([screen] { return !screen->m_bKeysLocked; }, 10000));
        ASSERT_FALSE(mounts.stickDirectory.isEmpty());
        const QStringList files = QDir(mounts.stickDirectory).entryList({ "*.pdf" }, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QString pdf = mounts.stickDirectory + "/" + files.first();
        EXPECT_TRUE(k4test::IsKeptReportText(__FILE__, kind.name, k4test::PdfLayoutText(pdf)));
        QFile::remove(pdf);
    }
}
