#pragma once

// The report screen on the program's window manager: a measured train as
// the document, the printer service with PDF output on a memory stick of
// fake mounts (the stick's free space and the user directory's free space
// set per test), every hint and message box recorded, questions answered
// by posted keys.

#include "apps/shaft/reports/CSHReport.h"
#include "apps/shaft/tests/reports/ReportPicturesFixture.h"
#include "apps/shaft/tests/shell/ShellNavigationSupport.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXMountSystem.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The memory stick on the first device: mounts as the test says; free bytes
// for the stick's folder and for the user directory.
class ReportScreenMounts : public CJXMountSystem {
public:
    int Mount(
        const QByteArray& device, const QByteArray& directory, const char*, unsigned long flags) override
    {
        ++mounts;
        if (onMount)
            onMount();
        if (!QFile::decodeName(device).endsWith("/dev/sda1"))
            return ENXIO;
        int answer = stickAnswer;
        if (readOnly)
            answer = (flags & MS_RDONLY) ? 0 : EROFS;
        if (answer == 0) {
            stickDirectory = QFile::decodeName(directory);
            if (blockFileName)
                QDir().mkpath(blockFileName(stickDirectory));
        }
        return answer;
    }
    int Unmount(const QByteArray&) override { return 0; }
    bool FreeSpace(const QByteArray& directory, quint64& bytes) override
    {
        const QString name = QFile::decodeName(directory);
        if (!stickDirectory.isEmpty() && name == stickDirectory) {
            bytes = stickFree;
            return true;
        }
        asked << name;
        if (userFree < 0)
            return false;
        bytes = quint64(userFree);
        return true;
    }
    void Sync() override { }

    int stickAnswer = 0;
    bool readOnly = false;
    quint64 stickFree = 5000000;
    qint64 userFree = 5000000;
    QString stickDirectory;
    QStringList asked;
    int mounts = 0;
    // A folder made where this file would go.
    std::function<QString(const QString&)> blockFileName;
    // Runs in every mount, on the thread that mounts (a slow stick).
    std::function<void()> onMount;
};

// The pending print jobs the printing system reports, as a test sets them.
inline int s_iReportScreenJobs = 0;
inline int ReportScreenJobs(const char*)
{
    return s_iReportScreenJobs;
}

// The time of day as the test sets it.
class ReportScreenClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return now; }
    qint64 now = QDateTime(QDate(2026, 7, 8), QTime(9, 10, 11)).toMSecsSinceEpoch();
};

// Every hint as it shows.
class ReportScreenHints : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* hint = qobject_cast<CJXHintWidget*>(watched))
                texts << hint->GetText();
        }
        return false;
    }
    QStringList texts;
};

// Answers each message box that runs with the next answer (the position of
// its button: 0 yes or OK, 1 no, 2 cancel), by selecting it and posting
// Enter; when the answers are used up, boxes are left to their time-out.
class ReportScreenAnswerer {
public:
    ReportScreenAnswerer()
    {
        // A look every tick: a timer of no interval kept the event loop from
        // ever sleeping while the answerer lives.
        m_Timer.setInterval(k4test::kWaitTickMs);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("seen").toBool())
                    continue;
                box->setProperty("seen", true);
                texts << box->GetText();
                if (answers.isEmpty() || leaveAlone-- > 0)
                    continue;
                box->m_pLWList->SetSelectedItem(answers.takeFirst());
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
            }
        });
        m_Timer.start();
    }

    QList<int> answers;
    QStringList texts;
    // So many boxes are left to their time-out before the answers apply.
    int leaveAlone = 0;

private:
    QTimer m_Timer;
};

class ReportScreenTest : public ReportPicturesTest {
protected:
    // From the end of printing to the finished message: short, yet long
    // after the checks of the busy screen that follow the end of printing.
    static constexpr int kFinishedDelayMs = 200;

    void SetUp() override
    {
        ReportPicturesTest::SetUp();
        QMap<int, QString> texts = PictureTexts();
        for (int number : { 464, 465, 1243, 1244, 1245, 1247, 1248, 1249, 1250, 1252, 1253, 1346, 1467, 1468,
                 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1563, 1564, 1565, 1567, 2031, 2157, 2254, 2394,
                 2509, 2510, 2511, 2527, 1590, 2530, 2532, 2534, 2535, 2537, 2549, 3067, 3068, 3069, 3135, 3136,
                 3137, 3176, 3209, 3210, 3211, 3212, 3311, 3333, 3334, 3335, 3455, 5050, 5161, 5258, 5259,
                 5260, 5261, 5348, 9200 })
            texts.insert(number, Text(number));
        texts.insert(2529, "text 2529 %1");
        texts.insert(2032, "text 2032 %1");
        k4test::UseEnglishTexts(texts);

        // The board: registers, the microcontroller daemon, the key device.
        CJXSingleton<CJXHardware>::DestroyInstance();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(MakeRegisters(false));
        ASSERT_TRUE(daemon.Start());
        m_iKeyWriter = MakeKeyFifo();
        ASSERT_GE(m_iKeyWriter, 0);
        CJXMountSystem::SetInstance(&mounts);
        CJXSystemClock::SetInstance(&clock);
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        m_savedUsbWait = CSHReport::s_iUsbPowerWaitMs;
        m_savedFinishedDelay = CSHReport::s_iFinishedDelayMs;
        m_savedFinishedWait = CSHReport::s_iFinishedWaitMs;
        CSHReport::s_iUsbPowerWaitMs = 0;
        CSHReport::s_iFinishedDelayMs = kFinishedDelayMs;
        CSHReport::s_iFinishedWaitMs = 0;
        m_pService->m_iUsbPowerWaitMs = 0;
        m_pService->m_iMountRetryWaitMs = 0;
        // The printer as the settings give it: A4, a printer named.
        m_pPrinter->setOutputFileName(QString());
        m_pService->Init();
        m_pPrinter->setPrinterName("lp2");
        m_pService->m_bPdfOutput = true;

        s_iReportScreenJobs = 0;
        CJXHardwarePrinter::s_pfnActiveJobs = &ReportScreenJobs;

        // The status bar that moves from screen to screen, as the program makes it.
        m_bOwnStatusBar = !CJXStatusBarWidget::CheckInstance();
        CJXStatusBarWidget::GetInstance()->ShowMessage(QString());

        manager = new ShellTestWindowManager;
        manager->ids = { 30000, WINDOW_PRINTER_SETTINGS };
        CJXWindowManager::s_pWindowManagerInstance = manager;
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        Files()->m_strCurrentFile = m_dataDir + "/userfiles/datafiles/Pump 3-a.SHF";
        qApp->installEventFilter(&hints);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&hints);
        CJXHintWidget::HideMessage();
        ResetProgramSingletons();
        manager = nullptr;
        if (m_bOwnStatusBar)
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
        CSHReport::s_iUsbPowerWaitMs = m_savedUsbWait;
        CSHReport::s_iFinishedDelayMs = m_savedFinishedDelay;
        CSHReport::s_iFinishedWaitMs = m_savedFinishedWait;
        ReportPicturesTest::TearDown();
    }

    static constexpr int WINDOW_PRINTER_SETTINGS = CSHReport::WINDOW_PRINTER_SETTINGS;

    // The screen opened from the dimensions screen, as the menu command does.
    CSHReport* OpenScreen()
    {
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSHWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
        EXPECT_TRUE(manager->SwitchToMethod(
            CSHWindowManager::WINDOW_REPORT, QVariant(), CSHWindowManager::WINDOW_DIMENSIONS));
        manager->openings.clear();
        return Screen();
    }
    CSHReport* Screen()
    {
        CJXWindowCache& cache = manager->GetWindowCache();
        if (!cache.Contains(CSHWindowManager::WINDOW_REPORT))
            return nullptr;
        CJXWindow* window = cache.Take(CSHWindowManager::WINDOW_REPORT);
        cache.Insert(CSHWindowManager::WINDOW_REPORT, window);
        return qobject_cast<CSHReport*>(window);
    }
    // Chooses a row with Enter, as the user does; returns once the screen
    // has handled it (printing, when it prints, runs inside).
    void Choose(CSHReport* screen, int row)
    {
        screen->tableWidget->setCurrentCell(row, 0);
        k4test::PostKeys(screen->tableWidget, { 0x3008 });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static bool WaitUntilIdle(CSHReport* screen)
    {
        return k4test::WaitFor([screen] { return !screen->IsBusy(); }, 10000);
    }
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }

    // What a PDF file shows: pages, a page's text and picture.
    static int PagesOf(const QString& pdf)
    {
        const QRegularExpressionMatch match
            = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", { pdf }));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    static QString TextOf(const QString& pdf, int page)
    {
        return RunTool(
            "pdftotext", { "-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
    }
    static QImage PictureOf(const QString& pdf, int page)
    {
        const QString prefix = k4test::Sysroot() + QStringLiteral("/reportscreen%1").arg(page);
        RunTool("pdftoppm",
            { "-f", QString::number(page), "-l", QString::number(page), "-r", "50", "-png", "-singlefile",
                pdf, prefix });
        return QImage(prefix + ".png");
    }
    // The PDF files in a folder.
    static QStringList PdfFiles(const QString& folder)
    {
        return QDir(folder).entryList({ "*.pdf" }, QDir::Files, QDir::Name);
    }
    QString UserDirectory() const { return m_dataDir + "/userfiles/datafiles/"; }

    // The register file of the board; `usbSwitchable`: a board whose USB
    // power can be switched, found off.
    static bool MakeRegisters(bool usbSwitchable)
    {
        QDir().mkpath(k4test::SysPath("/dev"));
        const QByteArray path = QFile::encodeName(k4test::SysPath("/dev/mem"));
        const int fd = open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
        if (made && usbSwitchable) {
            const uint32_t variant = 1u << 15;
            made = pwrite(fd, &variant, 4, off_t(REG_GPIO_BASE)) == 4;
        }
        if (fd >= 0)
            close(fd);
        return made;
    }
    static uint32_t RegisterAt(uint32_t address)
    {
        uint32_t value = 0xDEADBEEF;
        const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
        if (fd < 0 || pread(fd, &value, 4, off_t(address)) != 4)
            value = 0xDEADBEEF;
        if (fd >= 0)
            close(fd);
        return value;
    }
    // The key device, its write end held open while the test runs.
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

    ShellTestWindowManager* manager = nullptr;
    ReportScreenMounts mounts;
    ReportScreenClock clock;
    ReportScreenHints hints;
    k4test::McuDaemonSimulator daemon;

private:
    int m_iKeyWriter = -1;
    bool m_bOwnStatusBar = false;
    int m_savedUsbWait = 8000;
    int m_savedFinishedDelay = 2000;
    int m_savedFinishedWait = 3000;
};
