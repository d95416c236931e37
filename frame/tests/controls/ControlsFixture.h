/*
 * Provides the application object and the base fixture for the controls tests.
 * ControlsTestApplication fixes the identity strings and records PowerDown, RestartAfterFlashing
 * and DisplayDateTimeWarning in calls without running the base code. It offers no window manager
 * and decides sensor permission from allowed, unless useBase selects the base rule. Before each
 * test, ControlsFixture puts the sensor application's class-wide statics and the message box
 * time-out step back to start values; afterwards it deletes the device-layer singletons, the PC
 * link, the status bar and the hardware object. AnswerBoxes runs a test body while a 1 ms timer
 * answers and records each modal CJXMessageBox it finds.
 */
#pragma once

#include "common/CJXSingleton.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDResourceFighter.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "frame/app/CJXControlsApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/HardwareFixture.h"
#include "frame/tests/ModalTestSupport.h"
#include "pclink/CPCCommunicationManager.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <unistd.h>

// The application object of these tests: a program on the controls
// application that allows the sensor types a test chooses.
class ControlsTestApplication : public CJXControlsApplication {
public:
    ControlsTestApplication(int& argc, char** argv)
        : CJXControlsApplication(argc, argv)
    {
    }
    // Matches the profile name that ControlsApplicationTest passes to Init.
    const char* GetInternalName() override { return "controlstest"; }
    QString GetDisplayName() override { return QStringLiteral("Controls test"); }
    const char* GetVersion() override { return "1.0"; }
    int GetVersionNumber() override { return 1; }
    const char* GetBuildDate() override { return "2026-12-14"; }
    const char* GetReleaseState() override { return "test"; }
    void DisplayDateTimeWarning() override { calls << "DisplayDateTimeWarning"; }
    void OfferSensorFirmwareUpdate() override { }
    void RestartAfterFlashing() override { calls << "RestartAfterFlashing"; }
    CJXWindowManager* GetWindowManager() override { return nullptr; }
    // SetUp resets allowed to { 1 } and useBase to false, so a test allows more types by assigning
    // allowed; SmallQueries sets useBase to reach the base class answer.
    bool IsSensorAllowedForMeasurementMethod(int type) override
    {
        return useBase ? CJXControlsApplication::IsSensorAllowedForMeasurementMethod(type)
                       : allowed.contains(type);
    }
    // Returns false without calling the base, so the test process keeps running; ExitQuestion
    // looks for this entry in calls.
    bool PowerDown() override
    {
        calls << "PowerDown";
        return false;
    }
    bool SetDefaultDeviceInDataSetAccordingToProfile() override
    {
        calls << "SetDefaultDevice";
        return CJXControlsApplication::SetDefaultDeviceInDataSetAccordingToProfile();
    }

    QStringList calls;
    QSet<int> allowed { 1 };
    bool useBase = false;
};

// Relies on ControlsTestMain's factory having made a ControlsTestApplication the application
// object; static_cast does no type check.
inline ControlsTestApplication* ControlsTestApp()
{
    return static_cast<ControlsTestApplication*>(CJXApplication::GetApp());
}

// Every test starts from the class-wide state of a fresh program and ends
// with the device layer, the hardware object and the PC link torn down.
class ControlsFixture : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        app = ControlsTestApp();
        ASSERT_NE(app, nullptr);
        app->calls.clear();
        app->allowed = { 1 };
        app->useBase = false;
        // These statics outlive a test in this process, so each one starts from a known value. A
        // default-devices wait of 0 makes the defaults come at once unless a test sets a wait.
        CJXSensorApplication::s_eCurrentMeasurementChannel = CJXSensorApplication::CHANNEL_0;
        CJXSensorApplication::s_bIsBluetoothAllowed = true;
        CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
        CJXSensorApplication::s_bAutodetectionInProgress = false;
        CJXSensorApplication::s_dAveraging = 0.4;
        CJXSensorApplication::s_iAveragingEventId = CJXSensorApplication::AVERAGING_REFUSED;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
        // The instrument's second: a box a test answers never times out first,
        // however loaded the machine (k4test::EndAsTimedOut for the others).
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        CJXApplication::DisableExitApplicationQuestion(false);
        m_keyWriter = MakeInputFifo("/dev/JXHardKeys");
    }
    void TearDown() override
    {
        // Objects scheduled with deleteLater are removed first, before the singletons below are
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removes the application's own event filter and all connections from the events receiver,
        // so nothing set up by this test reacts to events in the next one.
        app->removeEventFilter(app);
        app->GetHardwareEventsReceiver()->disconnect();
        CMDTaskThread::DeleteInstance();
        CMDAutoDetectionController::DeleteInstance();
        CMDDeviceManager::DeleteInstance();
        CMDResourceFighter::DeleteInstance();
        CMDUpdateStatus::DeleteInstance();
        CMDSensorModel::DeleteInstance();
        // The PC link first: its thread reads the hardware services.
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CJXSingleton<CJXHardware>::DestroyInstance();
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        if (m_keyWriter >= 0)
            close(m_keyWriter);
        HardwareFixture::TearDown();
    }

    CMDSensorModel* Model() { return CMDSensorModel::GetInstance(); }
    const CMDDeviceDescription* ChannelDescription()
    {
        return Model()->GetDeviceDescription(Model()->GetChannelInterfaceId(0));
    }
    // Gives -1 when channel 0 yields no device description.
    int ChannelType()
    {
        const CMDDeviceDescription* description = ChannelDescription();
        return description ? int(description->m_eDeviceType) : -1;
    }
    // Types and ports of the listed devices, in list order.
    QList<QPair<int, int>> Devices()
    {
        QList<QPair<int, int>> found;
        // Example: a model holding only a cable Brixel gives { (1, 1) }, which is type 1 on port
        // 1.
        for (int id : Model()->GetAvailableDevices()) {
            const CMDDeviceDescription* description = Model()->GetDeviceDescription(id);
            found.append({ int(description->m_eDeviceType), int(description->GetCommunicationPort()) });
        }
        return found;
    }

    // The message box that runs now, or null.
    static CJXMessageBox* RunningBox()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CJXMessageBox*>(widget);
            // Only a box inside its modal loop counts, so a box that has been created but is not
            // running is skipped.
            if (box && box->IsModalWindowActive())
                return box;
        }
        return nullptr;
    }
    // Answers every message box that opens while `body` runs with the next
    // of `answers` (none left: it ends as its time-out would); records each box's text.
    void AnswerBoxes(const QList<int>& answers, const std::function<void()>& body)
    {
        QList<int> left = answers;
        QTimer timer;
        // The timer also fires inside a box's own modal event loop, which is how a box opened by
        // body gets answered while body waits in it.
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            CJXMessageBox* box = RunningBox();
            // The k4answered property marks a box as recorded, so a box still running on later
            // ticks is neither recorded nor answered twice.
            if (!box || box->property("k4answered").toBool())
                return;
            box->setProperty("k4answered", true);
            boxTexts << box->GetText();
            boxDefaults << box->GetDefaultOption();
            boxOptions << box->GetOptionIds();
            // Answers go to boxes in the order the boxes open; once the answers run out, each
            // further box is ended through k4test::EndAsTimedOut.
            if (!left.isEmpty())
                box->ModalExit(left.takeFirst());
            else
                k4test::EndAsTimedOut(box);
        });
        timer.start();
        body();
        timer.stop();
    }

    ControlsTestApplication* app = nullptr;
    // These lists grow across AnswerBoxes calls within one test; a test clears boxTexts when it
    // wants the boxes of a single call only.
    QStringList boxTexts;
    QList<int> boxDefaults;
    QList<QList<int>> boxOptions;

private:
    // Stays -1 until SetUp opens the hard-key FIFO writer; TearDown closes it only when it is not
    // negative.
    int m_keyWriter = -1;
};
