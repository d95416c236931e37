/*
 * Gives each measurement-screen test a fresh, isolated world and puts it back afterwards. SetUp
 * rebuilds the display scheme, installs the member window manager and clock as the global
 * instances, saves five application statics and resets the view's class-wide state; TearDown
 * undoes these in reverse order, ending with the base fixture. Between the two, a test registers
 * devices, puts one on the channel, stores readings and opens a screen. It then checks the LED
 * masks and hint text, while an MvBoxAnswerer closes any message boxes that appear.
 */
#pragma once

// The measurement screens' tests: the hardware unit on the daemon simulator
// (its LED state), a clock the tests move, a window manager that records
// switches, the English texts of the screens and the class-wide state of the
// measurement view reset around every test.

#include "common/CJXPort.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "devscreens/tests/DevScreensFixture.h"
#include "devscreens/tests/UpgradeFixture.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/WindowManagerReset.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

// Both readings move only when told.
class MvClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return wall; }
    qint64 MonotonicMs() override { return monotonic; }
    // Both readings move by the same amount, so the gap between them stays fixed however far a
    // test advances the clock.
    void Advance(qint64 ms)
    {
        wall += ms;
        monotonic += ms;
    }
    // 2026-12-15 12:00 UTC: far from midnight in every time zone's day.
    qint64 wall = 1797336000000LL;
    qint64 monotonic = 7000000;
};

// Answers the message boxes as they run, each once, with the keys given
// for it in turn (Enter when none are left), and keeps their texts.
class MvBoxAnswerer {
public:
    // The timer starts at once and fires every 5 ms, but only while the event loop runs, which is
    // what a box's modal loop does while it waits for a key.
    explicit MvBoxAnswerer(const QList<QList<int>>& keys = {})
        : m_keys(keys)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                // The timer keeps firing while a box stays open, so the "answered" property is
                // what limits each box to one set of keys.
                if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                // The text and the flag are appended in the same step, so index i in both lists
                // refers to the same box.
                texts << box->GetText();
                viewBoxFlags << CMSMeasurementView::s_bActiveMessageBox;
                // Key lists are used up in the order the boxes are found. When two boxes are
                // active in one tick, that order is the order of allWidgets().
                k4test::PostKeys(box->m_pLWList, m_keys.isEmpty() ? QList<int> { 0x3008 } : m_keys.takeFirst());
            }
        });
        m_Timer.start();
    }
    QStringList texts;
    // The view's own-box flag while each box ran.
    QList<bool> viewBoxFlags;

private:
    // Key lists not yet used; each answered box takes the front one.
    QList<QList<int>> m_keys;
    QTimer m_Timer;
};

class MeasurementViewFixture : public UpgradeFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything here sits on top of
        // its state.
        UpgradeFixture::SetUp();
        // The generated pictures: the laser displays and popups take their
        // sizes from them.
        CDSDisplayScheme::RemoveScheme();
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        k4test::UseEnglishTexts(Texts());
        // The manager is a member, so the global pointer is valid only during this test; TearDown
        // calls ForgetWindowManager before the member goes away.
        CJXWindowManager::s_pWindowManagerInstance = &manager;
        CJXSystemClock::SetInstance(&clock);
        // These statics are saved even where SetUp does not change them, because tests may, and
        // TearDown restores all five.
        m_savedBluetooth = CJXSensorApplication::s_bIsBluetoothAllowed;
        m_savedAveraging = CJXSensorApplication::s_dAveraging;
        m_savedDetectionId = CJXSensorApplication::s_iAutodetectionEventId;
        m_savedDetecting = CJXSensorApplication::s_bAutodetectionInProgress;
        m_savedAveragingId = CJXSensorApplication::s_iAveragingEventId;
        CJXSensorApplication::s_bIsBluetoothAllowed = true;
        CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
        // The device-list save counter starts at zero so a test can count the saves it caused.
        DevScreensTestApplication::s_allowedTypes = { 1, 2, 14 };
        DevScreensTestApplication::s_iSavedDeviceLists = 0;
        // Called in both SetUp and TearDown, so a test starts from known values even if earlier
        // code changed them, and leaves none behind.
        ResetViewState();
    }
    void TearDown() override
    {
        // Removes any hint a test left showing before the state it ran under is reset.
        CJXHintWidget::HideMessage();
        ResetViewState();
        DevScreensTestApplication::s_allowedTypes.clear();
        CJXSensorApplication::s_bIsBluetoothAllowed = m_savedBluetooth;
        CJXSensorApplication::s_dAveraging = m_savedAveraging;
        CJXSensorApplication::s_iAutodetectionEventId = m_savedDetectionId;
        CJXSensorApplication::s_bAutodetectionInProgress = m_savedDetecting;
        CJXSensorApplication::s_iAveragingEventId = m_savedAveragingId;
        // The global clock is cleared before the member clock it points to is destroyed.
        CJXSystemClock::SetInstance(nullptr);
        k4test::ForgetWindowManager(manager);
        CDSDisplayScheme::RemoveScheme();
        UpgradeFixture::TearDown();
    }

    // Every class-wide flag, counter and time stamp of the view and the XY controller goes back to
    // a fixed value; both time stamps become NO_TIME.
    static void ResetViewState()
    {
        using V = CMSMeasurementView;
        V::s_dMinimumAveragingLevel = 0.39;
        V::s_dMaximumAveragingLevel = 13.0;
        V::s_bSensorFirmwareRetrived = false;
        V::s_bBTModuleBatteryHint25Shown = false;
        V::s_bBTModuleBatteryHint50Shown = false;
        V::s_bActiveMessageBox = false;
        V::s_bActiveAveragingPopup = false;
        V::s_bActiveSensorSelectionPopup = false;
        V::s_iCommunicationErrorCounter = 0;
        V::s_lLastCommunicationErrorTime = V::NO_TIME;
        V::s_lLastBluetoothCommunicationTime = V::NO_TIME;
        V::s_bAllowCableProbe = false;
        V::s_bBTScanAfterCableProbe = false;
        V::s_bNoSensorFound = false;
        CMSXYViewController::s_bAllowAveragingChanging = true;
        CMSXYViewController::s_dLastSetAveraging = -999.666;
        CJXHardwareBluetooth::SetBluetoothLedHandling(false);
    }

    static QMap<int, QString> Texts()
    {
        // Maps text ids to the English strings the screens look up; %1 is filled in by the
        // screens. Some strings appear under more than one id, for example "Absolute values" under
        // 2421 and 2424, so matching a text does not identify its id.
        return { { 183, "Laser off" }, { 270, "Laser at the end" }, { 1679, "Sensor changed" },
            { 1826, "Laser setup" }, { 1827, "Adjust the laser" }, { 1832, "Averaging" },
            { 1833, "Choose the averaging" }, { 1834, "Sensor" }, { 1835, "Choose the sensor" },
            { 1842, "Search" }, { 1843, "Search for sensors" }, { 1844, "Use %1" }, { 1845, "Averaging %1" },
            { 1847, "Too much light" }, { 1849, "Beam deformed" }, { 1850, "Link lost" }, { 1853, "Sensor error" },
            { 1855, "Sensor off" }, { 1953, "Searching..." }, { 1954, " s" }, { 1956, "%1 found" },
            { 2000, "Sensor on" }, { 2234, "Centred" }, { 2235, "OK" }, { 2238, "Sensor values" },
            { 2239, "X" }, { 2240, "Y" }, { 2241, "Angle" }, { 2242, "Temperature" }, { 2243, "Serial" },
            { 2244, "Calibrated" }, { 2245, "Firmware" }, { 2418, "Relative" }, { 2419, "Relative values" },
            { 2420, "Absolute" }, { 2421, "Absolute values" }, { 2422, "X abs" }, { 2423, "Y abs" },
            { 2424, "Absolute values" }, { 2436, "Absolute on" }, { 2437, "Absolute off" }, { 2507, "Other type" },
            { 2583, "Firmware" }, { 2584, "Update firmware" }, { 2585, "Delete %1?" }, { 2586, "List saved" },
            { 2587, "Sensor in use" }, { 2588, "Now on %1" }, { 2638, "Upgrade the sensor firmware?" },
            { 2649, "Unknown sensor" }, { 2798, "Sensor ready" }, { 2801, "Too weak" }, { 3013, "Check" },
            { 3014, "Check the sensor" }, { 3394, "Averaging now %1" }, { 3457, "Bluetooth is off" },
            { 3519, "Search running" }, { 3549, "Adapter battery below %1 %" }, { 5096, "Average" },
            { 5181, "Sensor" }, { 1661, "Sensor changed while measuring" }, { 215, "Booting" } };
    }

    // Makes the widget the active window, as the hints and popups need it.
    static bool Activate(QWidget* window)
    {
        // The window is shown first, because a hidden widget cannot become the active window.
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // Returns WaitFor's result: false if Qt never reports the window as active.
        return k4test::WaitFor([window] { return QApplication::activeWindow() == window; });
    }

    // The screen, given its parameter, activated, created and opened.
    static void OpenScreen(CJXWindow* window, const QVariant& parameter)
    {
        // The parameter is set before creation so the screen has it when WindowCreated runs.
        // ASSERT_TRUE returns only from this helper; the caller continues unless it checks
        // HasFatalFailure.
        window->SetParameter(parameter);
        ASSERT_TRUE(Activate(window));
        window->WindowCreated();
        window->WindowOpen();
    }

    // A registered device that is not on the channel.
    int Register(CMDCommon::EDeviceType type, CJXPort::EPort port, const QString& name = QString(),
        long long address = 0)
    {
        // The device family gets its script before the description is added, so the manager can
        // find the type's behaviour for the new id.
        devtest::TestDeviceScript script = ScriptOf(type);
        families.Install(type, script);
        CMDDeviceDescription description(type);
        description.StorePort(port);
        // The Bluetooth name and address are stored only when a name is given; otherwise the
        // address argument is ignored.
        if (!name.isEmpty()) {
            description.StoreBluetoothName(name);
            description.StoreBluetoothAddress(address);
        }
        return CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
    }

    // Puts the device with this id on interface 0 and returns whether the assignment succeeded.
    static bool OnChannel(int id) { return CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id); }

    // A value the device's current reading holds.
    template <typename T> static void Store(devtest::TestDeviceController* device, JXCommonValues::EMDValue id, T value)
    {
        // Obtain and Release bracket the write to the current reading. Release still runs after a
        // failed EXPECT_EQ, because EXPECT does not return.
        device->Device().Obtain();
        EXPECT_EQ(device->Device().GetActualMeasurement()->SetValue(value, id, 1, 0), 0);
        device->Device().Release();
    }

    static int LedsOn() { return CJXHardware::GetHardwareUnit()->GetLedsOnMask(); }
    static int LedsBlinking() { return CJXHardware::GetHardwareUnit()->GetLedsBlinkingMask(); }

    static const CJXHintWidget* Hint() { return CJXHintWidget::s_pCurrentHintWidget; }
    // Gives an empty string when no hint is shown, so tests can compare against an empty string.
    static QString HintText() { return Hint() ? Hint()->GetText() : QString(); }

    // Public to the tests. As members, both outlive TearDown, which unhooks them from the globals.
    DevScreensWindowManager manager;
    MvClock clock;

private:
    // Saved application values, used only by TearDown to restore them.
    bool m_savedBluetooth = false;
    double m_savedAveraging = 0.0;
    int m_savedDetectionId = 0;
    bool m_savedDetecting = false;
    int m_savedAveragingId = 0;
};
