// The report screen: its rows and PDF switch, its menu and hints, the
// refusals before printing, and reports written to the fake memory stick.

#include "apps/flat/tests/FlatFixture.h"

#include "apps/flat/report/CFLReport.h"
#include "common/CJXPort.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwarePrinter.h"
#include "frame/hardware/CJXHardwareUnit.h"
#include "frame/hardware/CJXMountSystem.h"
#include "frame/hardware/CJXSystemClock.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/ChildRunSupport.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "hwaccess/hwaccess.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ReportText.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTableWidgetItem>
#include <QTime>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The memory stick on the first device, mounting as the test says.
class FlatReportStick : public CJXMountSystem {
public:
    int Mount(const QByteArray& device, const QByteArray& directory, const char*, unsigned long flags) override
    {
        ++mountCalls;
        if (!QFile::decodeName(device).endsWith("/dev/sda1"))
            return ENXIO;
        if (readOnly && !(flags & MS_RDONLY))
            return EROFS;
        if (failuresLeft > 0) {
            --failuresLeft;
            return ENXIO;
        }
        if (answer == 0) {
            directoryName = QFile::decodeName(directory);
            // A folder in the way of the report's file.
            if (!blockingFolder.isEmpty())
                QDir().mkpath(directoryName + "/" + blockingFolder);
        }
        return answer;
    }
    int Unmount(const QByteArray&) override { return 0; }
    bool FreeSpace(const QByteArray&, quint64& bytes) override
    {
        bytes = freeBytes;
        return true;
    }
    void Sync() override { }

    int answer = 0;
    bool readOnly = false;
    // Mountings of the stick that fail before it mounts.
    int failuresLeft = 0;
    quint64 freeBytes = 5000000;
    int mountCalls = 0;
    QString blockingFolder;
    QString directoryName;
};

int s_iFlatReportJobs = 0;
int FlatReportJobs(const char*)
{
    return s_iFlatReportJobs;
}

class FlatReportClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return QDateTime(QDate(2026, 7, 8), QTime(9, 10, 11)).toMSecsSinceEpoch(); }
};

// The texts of the hints as they are shown.
class FlatReportHints : public QObject {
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
// answer left end as their time-out would.
class FlatReportAnswers {
public:
    FlatReportAnswers()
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

class FlatReportScreenTest : public FlatTest {
protected:
    void SetUp() override
    {
        FlatTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n : { 1428, 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1563, 1564, 1567, 2031, 2254, 2394, 2509,
                 2510, 2511, 2530, 2534, 2535, 2549, 3057, 3068, 3135, 3136, 3137, 3208, 3209, 5057, 5088, 5089,
                 5090, 5258, 5259, 5260, 5261, 5400, 5401 })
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
        CJXMountSystem::SetInstance(&stick);
        CJXSystemClock::SetInstance(&clock);
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        m_iSavedUsbWait = CFLReport::s_iUsbPowerWaitMs;
        m_iSavedFinishedWait = CFLReport::s_iFinishedWaitMs;
        CFLReport::s_iUsbPowerWaitMs = 0;
        CFLReport::s_iFinishedWaitMs = 0;
        service = CJXHardwarePrinter::GetInstance();
        service->m_iUsbPowerWaitMs = 0;
        service->m_iMountRetryWaitMs = 0;
        printer = service->GetCurrentPrinter();
        printer->setOutputFileName(QString());
        service->Init();
        printer->setPrinterName("lp2");
        service->m_bPdfOutput = false;
        s_iFlatReportJobs = 0;
        CJXHardwarePrinter::s_pfnActiveJobs = &FlatReportJobs;
        CJXSingleton<CJXStatusBarWidget>::GetInstance();

        manager = UseTestManager();
        manager->screens.removeAll(30005);
        manager->screens << 30010;
        CFLFileController::CreateInstance();
        Files()->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/Plate 2.7ld";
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
        if (service) {
            service->m_bPdfOutput = false;
            service->m_iUsbPowerWaitMs = 1000;
            service->m_iMountRetryWaitMs = 10000;
            printer->setPrinterName(QString());
            service->Init();
        }
        CFLReport::s_iUsbPowerWaitMs = m_iSavedUsbWait;
        CFLReport::s_iFinishedWaitMs = m_iSavedFinishedWait;
        FlatTest::TearDown();
    }

    CFLReport* OpenScreen()
    {
        StartOn(manager, 30000);
        EXPECT_TRUE(manager->SwitchToMethod(30005, QVariant(), 30000));
        CJXWindow* window = manager->Cached(30005);
        manager->GetWindowCache().Insert(30005, window);
        return qobject_cast<CFLReport*>(window);
    }
    static void Choose(CFLReport* screen, int row)
    {
        screen->m_pTableWidget->setCurrentCell(row, 0);
        k4test::PostKeys(screen->m_pTableWidget, { 0x3008 });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static QList<int> MenuIds(CFLReport* screen)
    {
        CJXMenu menu(nullptr);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    static QString RowText(CFLReport* screen, int row)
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
    QStringList StickFiles() const
    {
        return stick.directoryName.isEmpty()
            ? QStringList()
            : QDir(stick.directoryName).entryList({ "*.pdf" }, QDir::Files, QDir::Name);
    }
    // Surface pixels (the generated pictures' grey) on the PDF's pages.
    static int SurfacePixels(const QString& pdf)
    {
        const QString prefix = k4test::Sysroot() + "/flatreportscreen";
        RunTool("pdftoppm", { "-r", "50", "-png", pdf, prefix });
        int pixels = 0;
        for (const QString& name : QDir(k4test::Sysroot()).entryList({ "flatreportscreen*.png" }, QDir::Files)) {
            const QImage page(k4test::Sysroot() + "/" + name);
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    if (qAbs(c.red() - 196) <= 3 && qAbs(c.green() - 204) <= 3 && qAbs(c.blue() - 214) <= 3)
                        ++pixels;
                }
            QFile::remove(k4test::Sysroot() + "/" + name);
        }
        return pixels;
    }
    static void MeasuredSurface(unsigned columns, unsigned rows)
    {
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned r = 0; r < rows; ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                y = 0.01 * double((c + r) % 3);
                reading.SetValues(x, y);
                ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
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

    FlatTestWindowManager* manager = nullptr;
    FlatReportStick stick;
    FlatReportClock clock;
    FlatReportHints hints;
    k4test::McuDaemonSimulator daemon;
    CJXHardwarePrinter* service = nullptr;
    CJXPrinter* printer = nullptr;

private:
    int m_iKeyWriter = -1;
    int m_iSavedUsbWait = 8000;
    int m_iSavedFinishedWait = 3000;
};

TEST_F(FlatReportScreenTest, OutputRowSwitchesToPdfWhileTheScreenIsOpen)
{
    MeasuredSurface(3, 2);
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 3);
    EXPECT_EQ(RowText(screen, 0), Text(5258));
    EXPECT_EQ(RowText(screen, 1), Text(5259));
    EXPECT_EQ(RowText(screen, 2), Text(2530));
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1558) + " - lp2");
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        screen->grab().save(QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT")) + "screen.png");

    Choose(screen, 2);
    EXPECT_TRUE(service->m_bPdfOutput);
    EXPECT_EQ(RowText(screen, 2), "text 2529 lp2");
    EXPECT_EQ(StatusText(), Text(2534));
    // Not on the instrument's first edition: no warning.
    EXPECT_FALSE(hints.texts.contains(Text(3135)));
    // No print item on the output row.
    EXPECT_EQ(MenuIds(screen), QList<int>({ 2, 3 }));
    Choose(screen, 2);
    EXPECT_FALSE(service->m_bPdfOutput);
    EXPECT_EQ(RowText(screen, 2), Text(2530));
    EXPECT_EQ(StatusText(), Text(2535));
    Choose(screen, 2);
    ASSERT_TRUE(service->m_bPdfOutput);

    // Leaving the screen gives the printer back; the next opening has three
    // rows again.
    ASSERT_TRUE(manager->SwitchToMethod(30000, QVariant(), 30005));
    EXPECT_FALSE(service->m_bPdfOutput);
    screen = OpenScreen();
    EXPECT_EQ(screen->m_pTableWidget->GetRowCount(), 3);
    EXPECT_EQ(RowText(screen, 2), Text(2530));
    ASSERT_TRUE(manager->SwitchToMethod(30000, QVariant(), 30005));

    // PDF output on before: two rows, and it stays on after the screen.
    service->m_bPdfOutput = true;
    screen = OpenScreen();
    EXPECT_EQ(screen->m_pTableWidget->GetRowCount(), 2);
    ASSERT_TRUE(manager->SwitchToMethod(30000, QVariant(), 30005));
    EXPECT_TRUE(service->m_bPdfOutput);

    // Without a default printer the row switches nothing.
    service->m_bPdfOutput = false;
    printer->setPrinterName(QString());
    screen = OpenScreen();
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(1558));
    Choose(screen, 2);
    EXPECT_FALSE(service->m_bPdfOutput);
    EXPECT_EQ(RowText(screen, 2), Text(2530));
}

TEST_F(FlatReportScreenTest, PendingJobsGiveTheFirstHintAndTheCancelItem)
{
    MeasuredSurface(3, 2);
    s_iFlatReportJobs = 2;
    hints.texts.clear();
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); }));
    EXPECT_EQ(hints.texts.first(), Text(1567));
    EXPECT_EQ(StatusText(), Text(5260));
    // Later hints follow the row.
    CJXHintWidget::HideMessage();
    screen->m_pTableWidget->setCurrentCell(1, 0);
    ASSERT_TRUE(k4test::WaitFor([this] { return hints.texts.size() >= 2; }));
    EXPECT_EQ(hints.texts.last(), Text(5401));
    EXPECT_EQ(StatusText(), Text(5261));

    EXPECT_EQ(MenuIds(screen), QList<int>({ 1, 2, 3, 4 }));
    CJXMenu menu(nullptr);
    screen->InitializeMenu(menu);
    const CJXOptionListItem* cancel = menu.GetOptions().ItemById(4);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->m_strHint, "text 2032 2");
    s_iFlatReportJobs = 0;
    EXPECT_EQ(MenuIds(screen), QList<int>({ 1, 2, 3 }));

    // Without jobs the first hint is the row's own.
    ASSERT_TRUE(manager->SwitchToMethod(30000, QVariant(), 30005));
    CJXHintWidget::HideMessage();
    hints.texts.clear();
    screen = OpenScreen();
    screen->m_pTableWidget->setCurrentCell(0, 0);
    screen->slotUpdateStatusBar(0, 0, 0, 0);
    ASSERT_TRUE(k4test::WaitFor([this] { return !hints.texts.isEmpty(); }));
    EXPECT_EQ(hints.texts.first(), Text(5400));
}

TEST_F(FlatReportScreenTest, RefusalsBeforePrintingLeaveNoFile)
{
    MeasuredSurface(3, 2);
    service->m_bPdfOutput = true;
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);

    // Too many pending jobs: the stick is not even tried.
    s_iFlatReportJobs = 4;
    {
        FlatReportAnswers answers;
        Choose(screen, 0);
        EXPECT_EQ(answers.texts, QStringList({ Text(2394) }));
        EXPECT_EQ(stick.mountCalls, 0);
    }
    s_iFlatReportJobs = 0;

    // No stick: one retry (the box's time-out answer) that finds none ends
    // the run; nothing asks again.
    stick.answer = ENXIO;
    {
        FlatReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_5 };
        Choose(screen, 0);
        EXPECT_EQ(answers.texts, QStringList({ Text(3208) }));
    }
    EXPECT_FALSE(screen->m_bPrintingLocked);
    // Found on the second asking (each preparation tries twice): printed.
    stick.answer = 0;
    stick.failuresLeft = 2;
    {
        FlatReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_5 };
        Choose(screen, 0);
        EXPECT_EQ(answers.texts, QStringList({ Text(3208) }));
    }
    ASSERT_TRUE(k4test::WaitFor([screen] { return !screen->m_bPrintingLocked; }, 10000));
    EXPECT_EQ(StickFiles().size(), 1);
    QFile::remove(stick.directoryName + "/" + StickFiles().value(0));

    // A full stick and a write-protected one.
    stick.freeBytes = 10;
    {
        FlatReportAnswers answers;
        Choose(screen, 1);
        EXPECT_EQ(answers.texts, QStringList({ Text(2509) }));
    }
    stick.freeBytes = 5000000;
    stick.readOnly = true;
    {
        FlatReportAnswers answers;
        Choose(screen, 1);
        EXPECT_EQ(answers.texts, QStringList({ Text(2549) }));
    }
    stick.readOnly = false;
    EXPECT_TRUE(StickFiles().isEmpty());
    EXPECT_FALSE(screen->m_bPrintingLocked);

    // No default printer: Yes opens the printer settings, No says why.
    printer->setPrinterName(QString());
    service->m_bPdfOutput = false;
    {
        FlatReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_NO };
        screen->OnMenuOption(CFLReport::MENU_PRINT);
        EXPECT_EQ(answers.texts, QStringList({ Text(3068), Text(2254) }));
    }
    {
        FlatReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_YES };
        manager->openings.clear();
        screen->OnMenuOption(CFLReport::MENU_PRINT);
        EXPECT_EQ(answers.texts, QStringList({ Text(3068) }));
        EXPECT_EQ(manager->openings, QList<int>({ 30010 }));
    }
}

TEST_F(FlatReportScreenTest, ReportsAreWrittenToTheStickAndKeysWaitForTheFinishedHint)
{
    MeasuredSurface(5, 3);
    service->m_bPdfOutput = true;
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 2);

    struct {
        int row;
        bool graphical;
    } cases[] = { { CFLReport::ROW_TEXT, false }, { CFLReport::ROW_GRAPHICAL, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        FlatReportAnswers answers;
        hints.texts.clear();
        Choose(screen, c.row);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("; ").toStdString();
        ASSERT_TRUE(screen->m_bPrintingLocked);
        EXPECT_TRUE(screen->OnHardKey(0x3009));
        EXPECT_TRUE(screen->OnHardKey(0x300B));
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30005);
        EXPECT_TRUE(hints.texts.contains(Text(2510)));
        ASSERT_TRUE(k4test::WaitFor([screen] { return !screen->m_bPrintingLocked; }, 10000));
        EXPECT_EQ(hints.texts.last(), Text(2511));

        const QStringList files = StickFiles();
        ASSERT_EQ(files, QStringList({ "Report Plate 2 2026-07-08 09-10-11.pdf" }));
        const QString pdf = stick.directoryName + "/" + files.first();
        const QString text = RunTool("pdftotext", { "-layout", pdf, "-" });
        // The footer carries the time printing started.
        EXPECT_TRUE(text.contains("09:10:11")) << text.toStdString();
        int at = -1;
        for (int title : { 1428, 5088, 5089, 5090 }) {
            const int next = text.indexOf(Text(title));
            EXPECT_GT(next, at) << title;
            at = next;
        }
        EXPECT_EQ(text.indexOf(Text(5057)) > at, c.graphical);
        EXPECT_EQ(SurfacePixels(pdf) > 100, c.graphical);
        if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
            QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT")) + QString::number(c.row) + ".pdf");
        QFile::remove(pdf);
    }
    // Keys work again.
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TEST_F(FlatReportScreenTest, OnTheFirstEditionPdfIsWarnedAndAFailedPreparationReleasesThePortPower)
{
    MeasuredSurface(3, 2);
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    const int code = k4test::RunInChild([this, screen] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        if (CJXHardware::GetDeviceType() != 1)
            return 32;
        int failures = 0;
        hints.texts.clear();
        Choose(screen, CFLReport::ROW_OUTPUT);
        if (!service->m_bPdfOutput || !hints.texts.contains(Text(3135)))
            failures |= 1;
        hints.texts.clear();
        Choose(screen, CFLReport::ROW_OUTPUT);
        if (service->m_bPdfOutput || hints.texts.contains(Text(3135)))
            failures |= 2;
        // The stick does not mount: nothing printed, the port power free again.
        CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
        if (!unit || !unit->SetPortPower(CJXPort::PORT_RS232_1, false))
            return 64;
        Choose(screen, CFLReport::ROW_OUTPUT);
        stick.answer = ENXIO;
        FlatReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_CANCEL };
        hints.texts.clear();
        Choose(screen, CFLReport::ROW_TEXT);
        if (answers.texts != QStringList({ Text(3208) }) || screen->m_bPrintingLocked)
            failures |= 4;
        if (!hints.texts.contains(Text(3209)))
            failures |= 8;
        bool on = false;
        if (!unit->SetPortPower(CJXPort::PORT_RS232_1, true) || !unit->GetPortPower(on, CJXPort::PORT_RS232_1)
            || !on)
            failures |= 16;
        return failures;
    });
    EXPECT_EQ(code, 0);
}

} // namespace

TEST_F(FlatReportScreenTest, APdfThatCannotBeWrittenIsNotReportedAsWritten)
{
    MeasuredSurface(3, 3);
    service->m_bPdfOutput = true;
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    FlatReportAnswers answers;
    // A folder of the report's name on the stick: the PDF cannot be opened.
    stick.blockingFolder = "Report Plate 2 2026-07-08 09-10-11.pdf";
    hints.texts.clear();
    Choose(screen, CFLReport::ROW_TEXT);
    stick.blockingFolder.clear();
    EXPECT_FALSE(screen->m_bPrintingLocked);
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_FALSE(hints.texts.contains(Text(2511)));
    EXPECT_TRUE(QFileInfo(stick.directoryName + "/" + "Report Plate 2 2026-07-08 09-10-11.pdf").isDir());
    EXPECT_TRUE(StickFiles().isEmpty());
}

TEST_F(FlatReportScreenTest, EveryKindPrintsTheKeptText)
{
    k4test::UseNumberedReportTexts();
    MeasuredSurface(5, 3);
    const k4test::FreshPdfMargins margins(*printer);
    service->m_bPdfOutput = true;
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    const struct {
        int row;
        const char* name;
    } kinds[]
        = { { CFLReport::ROW_TEXT, "flat-text.txt" }, { CFLReport::ROW_GRAPHICAL, "flat-graphical.txt" } };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        FlatReportAnswers answers;
        Choose(screen, kind.row);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("; ").toStdString();
        ASSERT_TRUE(k4test::WaitFor([screen] { return !screen->m_bPrintingLocked; }, 10000));
        const QStringList files = StickFiles();
        ASSERT_EQ(files.size(), 1);
        const QString pdf = stick.directoryName + "/" + files.first();
        EXPECT_TRUE(k4test::IsKeptReportText(__FILE__, kind.name, k4test::PdfLayoutText(pdf)));
        QFile::remove(pdf);
    }
}
