#pragma once

// The report screen of both levelling programs: its rows and PDF switch, its
// menu and hints, the refusals before printing, and reports written to a
// fake memory stick. Each program's test program instantiates the suite
// with its traits, a class derived from the program's fixture for its
// helpers and from the program's levelling traits for Fixture (Text, Texts,
// Grid, UseTestManager, StartOn, ResetProgramSingletons, m_dataDir),
// TestWindowManager and MakeFileController(); besides:
//   Screen    the report screen class
//   SAMPLE    the program's LevelReportSample
//   Locked(screen)        the screen's key lock
//   Measured(bool large)  a measured document, small or large
//   CheckGraphical(pdf, text, graphical)  what only the graphical report shows

#include "apps/level/tests/LevelReportPrinting.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "hardware/CJXMountSystem.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "hwaccess/hwaccess.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelviews/CWEGridController.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QTableWidgetItem>
#include <QTime>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The memory stick on the first device, mounting as the test says.
class LevelReportStick : public CJXMountSystem {
public:
    int Mount(const QByteArray& device, const QByteArray& directory, const char*, unsigned long flags) override
    {
        ++mountCalls;
        if (onMount)
            onMount();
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
    // Runs at the start of every mounting, on the thread that mounts.
    std::function<void()> onMount;
};

inline int s_iLevelReportJobs = 0;
inline int LevelReportJobs(const char*)
{
    return s_iLevelReportJobs;
}

class LevelReportClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return QDateTime(QDate(2026, 7, 8), QTime(9, 10, 11)).toMSecsSinceEpoch(); }
};

// The texts of the hints as they are shown.
class LevelReportHints : public QObject {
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
class LevelReportAnswers {
public:
    LevelReportAnswers()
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

// A program's report sample: the test source file beside which the kept
// report texts are, the data file's name in the user files, the PDF's
// name, the hints of the text and graphical report rows and the kept texts
// of the two.
struct LevelReportSample {
    const char* sourceFile;
    const char* document;
    const char* report;
    int textHint;
    int graphicalHint;
    const char* textKept;
    const char* graphicalKept;
    // The title of the section that describes the line or the grid.
    int descriptionTitle;
};

template <class T>
class LevelReportScreenTest : public T::Fixture {
protected:
    using Screen = typename T::Screen;
    using Base = typename T::Fixture;

    void SetUp() override
    {
        Base::SetUp();
        QMap<int, QString> texts = Base::Texts();
        for (int n : { 1428, 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1563, 1564, 1567, 2031, 2254, 2394,
                 1590, 2509, 2510, 2511, 2530, 2534, 2535, 2549, 3053, 3057, 3068, 3135, 3136, 3137, 3208, 3209,
                 5057, 5089, 5090, 5097, 9007, 9200, 5258, 5259, 5260, 5261, T::SAMPLE.textHint,
                 T::SAMPLE.graphicalHint, T::SAMPLE.descriptionTitle })
            texts.insert(n, Base::Text(n));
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
        m_iSavedUsbWait = Screen::s_iUsbPowerWaitMs;
        m_iSavedFinishedDelay = Screen::s_iFinishedDelayMs;
        m_iSavedFinishedWait = Screen::s_iFinishedWaitMs;
        Screen::s_iUsbPowerWaitMs = 0;
        // Short, yet long after the checks of the locked screen that follow
        // the end of printing.
        Screen::s_iFinishedDelayMs = 200;
        Screen::s_iFinishedWaitMs = 0;
        service = CJXHardwarePrinter::GetInstance();
        service->m_iUsbPowerWaitMs = 0;
        service->m_iMountRetryWaitMs = 0;
        printer = service->GetCurrentPrinter();
        printer->setOutputFileName(QString());
        service->Init();
        printer->setPrinterName("lp2");
        service->m_bPdfOutput = false;
        s_iLevelReportJobs = 0;
        CJXHardwarePrinter::s_pfnActiveJobs = &LevelReportJobs;
        CJXSingleton<CJXStatusBarWidget>::GetInstance();

        manager = this->UseTestManager();
        manager->screens.removeAll(30005);
        manager->screens << 30010;
        T::MakeFileController();
        CJXFileController::GetInstance()->m_strCurrentFile
            = this->m_dataDir + "/userfiles/datafiles/" + QString::fromUtf8(T::SAMPLE.document);
        qApp->installEventFilter(&hints);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&hints);
        CJXHintWidget::HideMessage();
        Base::ResetProgramSingletons();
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
        Screen::s_iUsbPowerWaitMs = m_iSavedUsbWait;
        Screen::s_iFinishedDelayMs = m_iSavedFinishedDelay;
        Screen::s_iFinishedWaitMs = m_iSavedFinishedWait;
        Base::TearDown();
    }

    Screen* OpenScreen()
    {
        Base::StartOn(manager, CLVWindowManager::WINDOW_DIMENSIONS);
        EXPECT_TRUE(manager->SwitchToMethod(
            CLVWindowManager::WINDOW_REPORT, QVariant(), CLVWindowManager::WINDOW_DIMENSIONS));
        CJXWindow* window = manager->Cached(CLVWindowManager::WINDOW_REPORT);
        manager->GetWindowCache().Insert(CLVWindowManager::WINDOW_REPORT, window);
        return qobject_cast<Screen*>(window);
    }
    static void Choose(Screen* screen, int row)
    {
        screen->m_pTableWidget->setCurrentCell(row, 0);
        k4test::PostKeys(screen->m_pTableWidget, { 0x3008 });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static QList<int> MenuIds(Screen* screen)
    {
        CJXMenu menu(nullptr);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    static QString RowText(Screen* screen, int row)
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
        return leveltest::RunTool(tool, arguments);
    }
    // Pixels of the colour on the PDF's first page.
    static int ColourPixels(const QString& pdf, const QColor& colour)
    {
        const QString prefix = k4test::Sysroot() + "/levelreportpage";
        RunTool("pdftoppm", { "-f", "1", "-l", "1", "-r", "50", "-png", "-singlefile", pdf, prefix });
        const QImage page(prefix + ".png");
        QFile::remove(prefix + ".png");
        int pixels = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) <= 3 && qAbs(c.green() - colour.green()) <= 3
                    && qAbs(c.blue() - colour.blue()) <= 3)
                    ++pixels;
            }
        return pixels;
    }
    QStringList StickFiles() const
    {
        return stick.directoryName.isEmpty()
            ? QStringList()
            : QDir(stick.directoryName).entryList({ "*.pdf" }, QDir::Files, QDir::Name);
    }
    static QString ReportFile() { return QString::fromUtf8(T::SAMPLE.report) + " 2026-07-08 09-10-11.pdf"; }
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

    typename T::TestWindowManager* manager = nullptr;
    LevelReportStick stick;
    LevelReportClock clock;
    LevelReportHints hints;
    k4test::McuDaemonSimulator daemon;
    CJXHardwarePrinter* service = nullptr;
    CJXPrinter* printer = nullptr;

private:
    int m_iKeyWriter = -1;
    int m_iSavedUsbWait = 8000;
    int m_iSavedFinishedDelay = 2000;
    int m_iSavedFinishedWait = 3000;
};

TYPED_TEST_SUITE_P(LevelReportScreenTest);

TYPED_TEST_P(LevelReportScreenTest, OutputRowSwitchesToPdfWhileTheScreenIsOpen)
{
    using F = TestFixture;
    TypeParam::Measured(false);
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 3);
    EXPECT_EQ(F::RowText(screen, 0), F::Text(5258));
    EXPECT_EQ(F::RowText(screen, 1), F::Text(5259));
    EXPECT_EQ(F::RowText(screen, 2), F::Text(2530));
    EXPECT_EQ(screen->GetTitleLabel()->text(), F::Text(1558) + " - lp2");

    F::Choose(screen, 2);
    EXPECT_TRUE(this->service->m_bPdfOutput);
    EXPECT_EQ(F::RowText(screen, 2), "text 2529 lp2");
    EXPECT_EQ(F::StatusText(), F::Text(2534));
    // Not on the instrument's first edition: no warning.
    EXPECT_FALSE(this->hints.texts.contains(F::Text(3135)));
    // No print item on the output row.
    EXPECT_EQ(F::MenuIds(screen), QList<int>({ 2, 3 }));
    F::Choose(screen, 2);
    EXPECT_FALSE(this->service->m_bPdfOutput);
    EXPECT_EQ(F::RowText(screen, 2), F::Text(2530));
    EXPECT_EQ(F::StatusText(), F::Text(2535));
    F::Choose(screen, 2);
    ASSERT_TRUE(this->service->m_bPdfOutput);

    // Leaving the screen gives the printer back; the next opening has three
    // rows again.
    ASSERT_TRUE(this->manager->SwitchToMethod(
        CLVWindowManager::WINDOW_DIMENSIONS, QVariant(), CLVWindowManager::WINDOW_REPORT));
    EXPECT_FALSE(this->service->m_bPdfOutput);
    screen = this->OpenScreen();
    EXPECT_EQ(screen->m_pTableWidget->GetRowCount(), 3);
    EXPECT_EQ(F::RowText(screen, 2), F::Text(2530));
    ASSERT_TRUE(this->manager->SwitchToMethod(
        CLVWindowManager::WINDOW_DIMENSIONS, QVariant(), CLVWindowManager::WINDOW_REPORT));

    // PDF output on before: two rows, and it stays on after the screen.
    this->service->m_bPdfOutput = true;
    screen = this->OpenScreen();
    EXPECT_EQ(screen->m_pTableWidget->GetRowCount(), 2);
    ASSERT_TRUE(this->manager->SwitchToMethod(
        CLVWindowManager::WINDOW_DIMENSIONS, QVariant(), CLVWindowManager::WINDOW_REPORT));
    EXPECT_TRUE(this->service->m_bPdfOutput);

    // Without a default printer the row switches nothing, and Enter on it
    // says so as the report rows do: No tells why, Yes opens the printer
    // settings.
    this->service->m_bPdfOutput = false;
    this->printer->setPrinterName(QString());
    screen = this->OpenScreen();
    EXPECT_EQ(screen->GetTitleLabel()->text(), F::Text(1558));
    // The row's status says what Enter does there: it offers to set one up.
    screen->m_pTableWidget->setCurrentCell(0, 0);
    screen->m_pTableWidget->setCurrentCell(2, 0);
    EXPECT_EQ(F::StatusText(), F::Text(1590));
    {
        LevelReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_NO };
        F::Choose(screen, 2);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(3068), F::Text(2254) }));
    }
    EXPECT_FALSE(this->service->m_bPdfOutput);
    EXPECT_EQ(F::RowText(screen, 2), F::Text(2530));
    {
        LevelReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_YES };
        this->manager->openings.clear();
        F::Choose(screen, 2);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(3068) }));
        EXPECT_EQ(this->manager->openings, QList<int>({ 30010 }));
    }
    EXPECT_FALSE(this->service->m_bPdfOutput);
}

TYPED_TEST_P(LevelReportScreenTest, PendingJobsGiveTheFirstHintAndTheCancelItem)
{
    using F = TestFixture;
    TypeParam::Measured(false);
    s_iLevelReportJobs = 2;
    this->hints.texts.clear();
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(k4test::WaitFor([this] { return !this->hints.texts.isEmpty(); }));
    EXPECT_EQ(this->hints.texts.first(), F::Text(1567));
    EXPECT_EQ(F::StatusText(), F::Text(5260));
    // Later hints follow the row.
    CJXHintWidget::HideMessage();
    screen->m_pTableWidget->setCurrentCell(1, 0);
    ASSERT_TRUE(k4test::WaitFor([this] { return this->hints.texts.size() >= 2; }));
    EXPECT_EQ(this->hints.texts.last(), F::Text(TypeParam::SAMPLE.graphicalHint));
    EXPECT_EQ(F::StatusText(), F::Text(5261));

    EXPECT_EQ(F::MenuIds(screen), QList<int>({ 1, 2, 3, 4 }));
    CJXMenu menu(nullptr);
    screen->InitializeMenu(menu);
    const CJXOptionListItem* cancel = menu.GetOptions().ItemById(4);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->m_strHint, "text 2032 2");
    s_iLevelReportJobs = 0;
    EXPECT_EQ(F::MenuIds(screen), QList<int>({ 1, 2, 3 }));

    // Without jobs the first hint is the row's own.
    ASSERT_TRUE(this->manager->SwitchToMethod(
        CLVWindowManager::WINDOW_DIMENSIONS, QVariant(), CLVWindowManager::WINDOW_REPORT));
    CJXHintWidget::HideMessage();
    this->hints.texts.clear();
    screen = this->OpenScreen();
    screen->m_pTableWidget->setCurrentCell(0, 0);
    screen->slotUpdateStatusBar(0, 0, 0, 0);
    ASSERT_TRUE(k4test::WaitFor([this] { return !this->hints.texts.isEmpty(); }));
    EXPECT_EQ(this->hints.texts.first(), F::Text(TypeParam::SAMPLE.textHint));
}

TYPED_TEST_P(LevelReportScreenTest, RefusalsBeforePrintingLeaveNoFile)
{
    using F = TestFixture;
    TypeParam::Measured(false);
    this->service->m_bPdfOutput = true;
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);

    // Too many pending jobs: the stick is not even tried.
    s_iLevelReportJobs = 4;
    {
        LevelReportAnswers answers;
        F::Choose(screen, 0);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(2394) }));
        EXPECT_EQ(this->stick.mountCalls, 0);
    }
    s_iLevelReportJobs = 0;

    // No stick: one retry (the box's time-out answer) that finds none ends
    // the run; nothing asks again, and the screen says that nothing was
    // written. So does a Cancel.
    this->stick.answer = ENXIO;
    for (const int answer : { int(CJXMessageBox::BUTTON_5), int(CJXMessageBox::BUTTON_CANCEL) }) {
        LevelReportAnswers answers;
        answers.answers = { answer, CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_5 };
        F::Choose(screen, 0);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(3208), F::Text(9200) })) << answer;
    }
    EXPECT_FALSE(TypeParam::Locked(screen));
    // Found on the second asking (each preparation tries twice): printed.
    this->stick.answer = 0;
    this->stick.failuresLeft = 2;
    {
        LevelReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_5 };
        F::Choose(screen, 0);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(3208) }));
    }
    ASSERT_TRUE(k4test::WaitFor([screen] { return !TypeParam::Locked(screen); }, 10000));
    EXPECT_EQ(this->StickFiles().size(), 1);
    QFile::remove(this->stick.directoryName + "/" + this->StickFiles().value(0));

    // A full stick and a write-protected one.
    this->stick.freeBytes = 10;
    {
        LevelReportAnswers answers;
        F::Choose(screen, 1);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(2509) }));
    }
    this->stick.freeBytes = 5000000;
    this->stick.readOnly = true;
    {
        LevelReportAnswers answers;
        F::Choose(screen, 1);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(2549) }));
    }
    this->stick.readOnly = false;
    EXPECT_TRUE(this->StickFiles().isEmpty());
    EXPECT_FALSE(TypeParam::Locked(screen));

    // No default printer: Yes opens the printer settings, No says why.
    this->printer->setPrinterName(QString());
    this->service->m_bPdfOutput = false;
    {
        LevelReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_NO };
        screen->OnMenuOption(F::Screen::MENU_PRINT);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(3068), F::Text(2254) }));
    }
    {
        LevelReportAnswers answers;
        answers.answers = { CJXMessageBox::BUTTON_YES };
        this->manager->openings.clear();
        screen->OnMenuOption(F::Screen::MENU_PRINT);
        EXPECT_EQ(answers.texts, QStringList({ F::Text(3068) }));
        EXPECT_EQ(this->manager->openings, QList<int>({ 30010 }));
    }
}

TYPED_TEST_P(LevelReportScreenTest, ReportsAreWrittenToTheStickAndKeysWaitForTheFinishedHint)
{
    using F = TestFixture;
    TypeParam::Measured(true);
    this->service->m_bPdfOutput = true;
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 2);

    const struct {
        int row;
        bool graphical;
    } cases[] = { { F::Screen::ROW_TEXT, false }, { F::Screen::ROW_GRAPHICAL, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        LevelReportAnswers answers;
        this->hints.texts.clear();
        F::Choose(screen, c.row);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("; ").toStdString();
        ASSERT_TRUE(TypeParam::Locked(screen));
        EXPECT_TRUE(screen->OnHardKey(0x3009));
        EXPECT_TRUE(screen->OnHardKey(0x300B));
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30005);
        EXPECT_TRUE(this->hints.texts.contains(F::Text(2510)));
        ASSERT_TRUE(k4test::WaitFor([screen] { return !TypeParam::Locked(screen); }, 10000));
        EXPECT_EQ(this->hints.texts.last(), F::Text(2511));

        const QStringList files = this->StickFiles();
        ASSERT_EQ(files, QStringList({ F::ReportFile() }));
        const QString pdf = this->stick.directoryName + "/" + files.first();
        const QString text = F::RunTool("pdftotext", { "-layout", pdf, "-" });
        // The footer carries the time printing started.
        EXPECT_TRUE(text.contains("09:10:11")) << text.toStdString();
        int at = -1;
        for (int title : { 1428, TypeParam::SAMPLE.descriptionTitle, 5089, 5090 }) {
            const int next = text.indexOf(F::Text(title));
            EXPECT_GT(next, at) << title;
            at = next;
        }
        EXPECT_EQ(text.indexOf(F::Text(5057)) > at, c.graphical);
        // The PDF keeps the report colour of the title bars.
        EXPECT_GT(F::ColourPixels(pdf, F::Screen::STANDARD_REPORT_COLOR), 500);
        TypeParam::CheckGraphical(pdf, text, c.graphical);
        QFile::remove(pdf);
    }
    // Keys work again.
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TYPED_TEST_P(LevelReportScreenTest, APdfThatCannotBeWrittenIsNotReportedAsWritten)
{
    using F = TestFixture;
    TypeParam::Measured(false);
    this->service->m_bPdfOutput = true;
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    LevelReportAnswers answers;
    // A folder of the report's name on the stick: the PDF cannot be opened.
    this->stick.blockingFolder = F::ReportFile();
    this->hints.texts.clear();
    F::Choose(screen, F::Screen::ROW_TEXT);
    this->stick.blockingFolder.clear();
    EXPECT_EQ(answers.texts, QStringList({ F::Text(9200) }));
    EXPECT_FALSE(TypeParam::Locked(screen));
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
    EXPECT_FALSE(this->hints.texts.contains(F::Text(2511)));
    EXPECT_TRUE(QFileInfo(this->stick.directoryName + "/" + F::ReportFile()).isDir());
    EXPECT_TRUE(this->StickFiles().isEmpty());
}

// The stick search takes seconds while the screen serves its events: a key
// pressed meanwhile neither takes its hint away nor starts a second job.
TYPED_TEST_P(LevelReportScreenTest, AKeyDuringTheStickSearchKeepsItsHintAndStartsNothing)
{
    using F = TestFixture;
    TypeParam::Measured(false);
    this->service->m_bPdfOutput = true;
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    this->stick.answer = ENXIO;
    std::atomic<bool> mounting { false };
    std::atomic<int> mountings { 0 };
    QSemaphore pressed;
    QList<bool> hintKept;
    // The first mounting waits until the key has been pressed.
    this->stick.onMount = [&] {
        if (mountings++ > 0)
            return;
        mounting = true;
        pressed.tryAcquire(1, 10000);
        mounting = false;
    };
    QTimer keys;
    keys.setInterval(1);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (!mounting || pressed.available() > 0)
            return;
        const QPointer<CJXHintWidget> hint = CJXHintWidget::s_pCurrentHintWidget;
        // A hard key reaches the hint and, as a key event, the table.
        emit CJXApplication::GetApp()->GetHardwareEventsReceiver()->signalHardKeyPressed(0x3008, 1);
        k4test::PostKeys(screen->m_pTableWidget, { 0x3008 });
        hintKept << (hint && hint->isVisible() && hint->GetText() == F::Text(3209));
        pressed.release();
    });
    keys.start();
    LevelReportAnswers answers;
    answers.answers = { CJXMessageBox::BUTTON_CANCEL, CJXMessageBox::BUTTON_5 };
    F::Choose(screen, F::Screen::ROW_TEXT);
    keys.stop();
    this->stick.onMount = nullptr;
    EXPECT_EQ(hintKept, QList<bool> { true });
    // One search, one question, one word.
    EXPECT_EQ(answers.texts, QStringList({ F::Text(3208), F::Text(9200) }));
    EXPECT_FALSE(TypeParam::Locked(screen));
    EXPECT_TRUE(this->StickFiles().isEmpty());
}

TYPED_TEST_P(LevelReportScreenTest, EveryKindPrintsTheKeptText)
{
    using F = TestFixture;
    k4test::UseNumberedReportTexts();
    TypeParam::Measured(true);
    // The document's creation date is printed: a fixed one.
    ASSERT_NE(this->Grid()->GetWork(), nullptr);
    CBMeasurementWork::SSaveStamp stamp = this->Grid()->GetWork()->GetSaveStamp();
    stamp.creationDate = QDateTime(QDate(2026, 7, 1), QTime(8, 30));
    this->Grid()->GetWork()->RestoreSaveStamp(stamp);
    const k4test::FreshPdfMargins margins(*this->printer);
    this->service->m_bPdfOutput = true;
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    const struct {
        int row;
        const char* name;
    } kinds[] = { { F::Screen::ROW_TEXT, TypeParam::SAMPLE.textKept },
        { F::Screen::ROW_GRAPHICAL, TypeParam::SAMPLE.graphicalKept } };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        LevelReportAnswers answers;
        F::Choose(screen, kind.row);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("; ").toStdString();
        ASSERT_TRUE(k4test::WaitFor([screen] { return !TypeParam::Locked(screen); }, 10000));
        const QStringList files = this->StickFiles();
        ASSERT_EQ(files.size(), 1);
        const QString pdf = this->stick.directoryName + "/" + files.first();
        EXPECT_TRUE(k4test::IsKeptReportText(TypeParam::SAMPLE.sourceFile, kind.name, k4test::PdfLayoutText(pdf)));
        QFile::remove(pdf);
    }
}

// The text report, the graphical report and the output each show a picture
// of their own (the printer on the output row).
TYPED_TEST_P(LevelReportScreenTest, EachRowShowsAPictureOfItsOwn)
{
    TypeParam::Measured(false);
    auto* screen = this->OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_pTableWidget->GetRowCount(), 3);
    QList<QImage> pictures;
    for (int row = 0; row < 3; ++row) {
        const QVariant decoration = screen->m_pTableWidget->item(row, 0)->data(Qt::DecorationRole);
        pictures << (decoration.canConvert<QIcon>() ? decoration.value<QIcon>().pixmap(QSize(30, 30)).toImage()
                                                    : decoration.value<QPixmap>().toImage());
        ASSERT_FALSE(pictures.last().isNull()) << row;
    }
    EXPECT_NE(pictures.at(0), pictures.at(1));
    EXPECT_NE(pictures.at(0), pictures.at(2));
    EXPECT_NE(pictures.at(1), pictures.at(2));
}

REGISTER_TYPED_TEST_SUITE_P(LevelReportScreenTest, OutputRowSwitchesToPdfWhileTheScreenIsOpen, EachRowShowsAPictureOfItsOwn,
    PendingJobsGiveTheFirstHintAndTheCancelItem, RefusalsBeforePrintingLeaveNoFile,
    ReportsAreWrittenToTheStickAndKeysWaitForTheFinishedHint, APdfThatCannotBeWrittenIsNotReportedAsWritten,
    AKeyDuringTheStickSearchKeepsItsHintAndStartsNothing, EveryKindPrintsTheKeptText);
