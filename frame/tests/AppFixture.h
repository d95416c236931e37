/*
 * A test application that stands in for the real one: it answers the identity questions from
 * fields and logs the calls the base class makes into a list, plus the thread each cross-thread
 * change arrived on. AppFixture builds on the hardware fixture: SetUp resets that one application
 * object, opens the hard-key input FIFO, sets the battery and saves the power profiles and the
 * font; TearDown undoes these in order, stopping the PC link before the hardware singletons go.
 * Two waiting helpers run the event loop until a condition holds or a stub log line appears.
 */
#pragma once

#include "common/CJXSingleton.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/tests/HardwareFixture.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCDateTimeServer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QFont>
#include <QSignalSpy>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>

#include <unistd.h>

// The application object of the frame tests: records what the base calls.
class FrameTestApplication : public CJXApplication {
public:
    FrameTestApplication(int& argc, char** argv)
        : CJXApplication(argc, argv)
    {
    }
    // Read from fields so a test can change them; SetUp puts both back.
    const char* GetInternalName() override { return internalName; }
    QString GetDisplayName() override { return QStringLiteral("Frame test"); }
    const char* GetVersion() override { return "1.0"; }
    int GetVersionNumber() override { return 1; }
    const char* GetBuildDate() override { return "2026-12-14"; }
    const char* GetReleaseState() override { return releaseState; }
    void DisplayDateTimeWarning() override { calls << "DisplayDateTimeWarning"; }
    void OfferSensorFirmwareUpdate() override { calls << "OfferSensorFirmwareUpdate"; }
    void RestartAfterFlashing() override { calls << "RestartAfterFlashing"; }
    void FirmwareUpgradeHandler(int first, int second) override
    {
        calls << QString("FirmwareUpgradeHandler %1 %2").arg(first).arg(second);
    }
    // Whatever window manager is current at class level, possibly null.
    CJXWindowManager* GetWindowManager() override { return CJXWindowManager::s_pWindowManagerInstance; }
    bool SaveAllFiles() override
    {
        // Logged first, then the real save runs, so tests see both the call and its effects.
        calls << "SaveAllFiles";
        return CJXApplication::SaveAllFiles();
    }
    bool PowerDown() override
    {
        // Logs, runs the test's hook if set, and answers with powerDown, false unless a test sets
        // it.
        calls << "PowerDown";
        if (onPowerDown)
            onPowerDown();
        return powerDown;
    }
    bool LoadApplicationInitialState(bool resume) override
    {
        // Logs the resume flag and always reports success without loading anything.
        calls << QString("LoadApplicationInitialState %1").arg(resume);
        return true;
    }
    void ClearWindowStackCache() override { calls << "ClearWindowStackCache"; }
    void SwitchToTheFirstScreen() override { calls << "SwitchToTheFirstScreen"; }
    // Changes handed to the application by other threads, with the thread
    // they ran on.
    void OnLanguageChange() override
    {
        // Records the calling thread, so a test can check the change reached the application's
        // thread, then lets the base class act on it.
        handedOver.append({ QStringLiteral("OnLanguageChange"), QThread::currentThread() });
        CJXApplication::OnLanguageChange();
    }
    void ChangeBusinessSettings() override
    {
        // Only recorded; the base class is never called here.
        handedOver.append({ QStringLiteral("ChangeBusinessSettings"), QThread::currentThread() });
    }

    QStringList calls;
    QList<QPair<QString, QThread*>> handedOver;
    bool powerDown = false;
    std::function<void()> onPowerDown;
    const char* releaseState = "test";
    const char* internalName = "frametest";
};

inline FrameTestApplication* FrameTestApp()
{
    // Assumes the running application is a FrameTestApplication; the cast is not checked.
    return static_cast<FrameTestApplication*>(CJXApplication::GetApp());
}

// A board with the test application object: undoes what start-up and the
// tests leave in the one application object and the class-wide state.
class AppFixture : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        ASSERT_NE(FrameTestApp(), nullptr);
        app = FrameTestApp();
        app->calls.clear();
        app->handedOver.clear();
        app->powerDown = false;
        app->onPowerDown = nullptr;
        app->releaseState = "test";
        app->internalName = "frametest";
        // Start-up and tests can change these; each test begins with the same wake-up delay and
        // sleep allowed.
        app->m_iEnableAfterSleepDelayMs = 1000;
        CJXApplication::s_bAllowSleepMode = true;
        receiver = app->GetHardwareEventsReceiver();
        ASSERT_NE(receiver, nullptr);
        // The descriptor tests write hard keys into; TearDown closes it.
        keyWriter = MakeInputFifo("/dev/JXHardKeys");
        ASSERT_GE(keyWriter, 0);
        SetBattery(6000, 80, 0);
        // The power profiles are class-wide; TearDown copies these back.
        std::memcpy(m_savedProfiles, CJXHardware::s_aPMProfiles, sizeof(m_savedProfiles));
        m_savedFont = QApplication::font();
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        // Runs pending deferred deletions now, so objects a test scheduled for deletion go before
        // the singletons they may use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->removeEventFilter(app);
        app->onPowerDown = nullptr;
        receiver->disconnect();
        // Windows a test leaves behind must not hear the next test's signals.
        QObject::disconnect(app, &CJXApplication::signalFocusChanged, nullptr, nullptr);
        QObject::disconnect(app, &CJXApplication::signalUnitsChanged, nullptr, nullptr);
        QObject::disconnect(app, &CJXApplication::signalLanguageChanged, nullptr, nullptr);
        // Only when a hardware object exists; CheckInstance avoids creating one here.
        if (CJXHardware::CheckInstance())
            CJXHardware::GetInstance()->EnableSleepMode();
        // The dimmed flag is class-wide: leave it as a fresh program has it.
        if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
            unit->DimScreen(false);
        // The PC link first: its thread reads the hardware services.
        if (CJXSingleton<CPCCommunicationManager>::CheckInstance()) {
            // Stopped before any singleton is destroyed: its thread reads the hardware services,
            // which go right after.
            CPCCommunicationManager* link = CJXSingleton<CPCCommunicationManager>::GetInstance();
            link->SetAppAboutToClose(true);
            link->Stop();
        }
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CJXSingleton<CJXHardware>::DestroyInstance();
        CMDSensorModel::DeleteInstance();
        // Class-wide switches back to their defaults for the next test.
        CJXStatusBarWidget::SetHintVisible(true);
        CJXListWidget::ShowNumericalShortcuts(true);
        CJXWindowManager::EnableWindowSwitching(true);
        // Clears any time zone a test left for the PC date server to set.
        CPCDateTimeServer::SetTimeZoneToBeSet(CPCDateTimeServer::NO_TIME_ZONE);
        std::memcpy(CJXHardware::s_aPMProfiles, m_savedProfiles, sizeof(m_savedProfiles));
        // The settings' fonts are application-wide; tests that draw text
        // after this one expect the font they started with.
        QApplication::setFont(m_savedFont);
        // Closed before the base teardown, which runs last.
        close(keyWriter);
        HardwareFixture::TearDown();
    }

    // Runs the event loop until the condition holds or the time is up
    // (k4test::WaitFor).
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        return k4test::WaitFor(condition, timeoutMs);
    }

    // Waits until a stub logged a line that starts with `start`: wakes on
    // every change of the sysroot folder or the log.
    static bool WaitForStubLine(const QString& start, int timeoutMs = 10000)
    {
        QFileSystemWatcher watcher;
        // The sysroot folder is watched from the start because the log may not exist yet; a
        // watcher cannot watch a missing file.
        watcher.addPath(k4test::Sysroot());
        QElapsedTimer timer;
        timer.start();
        const QString log = QString::fromLocal8Bit(qgetenv("K4_STUB_LOG"));
        for (;;) {
            // Added once it appears; the check keeps it from being added on every pass.
            if (QFile::exists(log) && !watcher.files().contains(log))
                watcher.addPath(log);
            // The whole log is rescanned each pass, so a line written before the call also counts.
            for (const QString& line : k4test::StubLog())
                if (line.startsWith(start))
                    return true;
            const qint64 left = timeoutMs - timer.elapsed();
            // With a timeout of 0 the log is read once and the result returned.
            if (left <= 0)
                return false;
            // A fresh loop per pass; it ends on a folder or log change or when the remaining time
            // runs out, whichever comes first.
            QEventLoop loop;
            QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
            QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, &QEventLoop::quit);
            // The loop is the timer's context, so the timer dies with the loop when a file change
            // ends it first.
            QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    FrameTestApplication* app = nullptr;
    CJXHardwareEventsReceiver* receiver = nullptr;
    int keyWriter = -1;

private:
    // Same shape as CJXHardware::s_aPMProfiles: both memcpy calls copy the size of this array, so
    // the two must match.
    uint32_t m_savedProfiles[CJXHardware::s_iProfileCount][4];
    QFont m_savedFont;
};
