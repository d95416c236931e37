#pragma once

// The measurement screen's tests: the program's fixture (application object,
// generated pictures, fresh program singletons, the sensor's test family),
// the hardware unit on the daemon simulator, a clock the tests move, a
// window manager whose dimensions and laser views are plain test windows, a
// train of two machines whose coupling has its distances, texts that read
// "text n", and every class-wide state of the screens reset around a test.

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/shell/CSHWindow.h"
#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/tests/ShaftShellFixture.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDSensorController.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

// Both readings move only when told, or by the screen's own pauses.
class MeasureClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return wall; }
    qint64 MonotonicMs() override { return monotonic; }
    qint64 wall = 1797336000000LL;
    qint64 monotonic = 5000000;
};

// A window that stands in for the screens other issues build.
class MeasureTestWindow : public CSHWindow {
public:
    explicit MeasureTestWindow(int id)
        : windowId(id)
    {
    }
    int windowId;
};

// The program's navigation rules with test windows for the dimensions
// screen and the laser views; the switches are recorded.
class MeasureWindowManager : public CSHWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == WINDOW_DIMENSIONS || id == 40000 || id == 40001)
            return new MeasureTestWindow(id);
        return CSHWindowManager::CreateWindow(id);
    }
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override
    {
        switches << id;
        parameters << parameter;
        return CSHWindowManager::SwitchToMethod(id, parameter, leaving);
    }
    QList<int> switches;
    QList<QVariant> parameters;
};

class MeasureTest : public ShaftShellTest {
protected:
    void SetUp() override
    {
        ShaftShellTest::SetUp();
        k4test::UseEnglishTexts(MeasureTexts());
        ResetMeasureState();
        CJXSystemClock::SetInstance(&clock);
        CSHMeasurement::s_pfnSleepMs = &MeasureTest::Pause;
        s_pClock = &clock;

        QDir().mkpath(k4test::SysPath("/tmp"));
        ASSERT_TRUE(devtest::MakeRegisterFile());
        m_daemon.reset(new k4test::McuDaemonSimulator);
        ASSERT_TRUE(m_daemon->Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
        m_savedBeepPause = CJXHardwareUnit::s_iErrorBeepPauseMs;
        CJXHardwareUnit::s_iErrorBeepPauseMs = 0;
        SetBattery(7000);

        manager = new MeasureWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        // Two machines: the coupling between them is current, with its distances.
        CBTrain* train = Train();
        ASSERT_NE(train, nullptr);
        while (train->GetNumberOfElements() < 3)
            ASSERT_NE(train->AddMachineAt(train->GetNumberOfElements()), nullptr);
        Controller()->SetCurrentElementIndex(1);
        Coupling()->SetDistFromSensorToCoupling(100.0, "100");
        Coupling()->SetDistFromSensorToLaser(200.0, "200");
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        delete screen;
        screen = nullptr;
        ResetMeasureState();
        CJXHardwareUnit::s_iErrorBeepPauseMs = m_savedBeepPause;
        ShaftShellTest::TearDown();
        manager = nullptr;
        CSHMeasurement::s_pfnSleepMs = s_pfnSavedSleep;
        s_pClock = nullptr;
        CJXSystemClock::SetInstance(nullptr);
        if (m_daemon)
            m_daemon->Stop();
        m_daemon.reset();
    }

    static void ResetMeasureState()
    {
        CSHMeasurementOvalController::s_bLaserAdjustment = false;
        CSHMeasurement::m_iBatteryCheckingCounter = 0;
        CMDSensorController::SetAveragingLevel(0.0);
        CJXApplication::s_bAllowSleepMode = true;
        CMSXYViewController::s_dLastSetAveraging = -999.666;
        CJXSensorApplication::s_dAveraging = -999.666;
        CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
        CJXSensorApplication::s_bAutodetectionInProgress = false;
        CJXSensorApplication::s_iAveragingEventId = CJXSensorApplication::AVERAGING_REFUSED;
        CMSMeasurementView::s_bAllowCableProbe = false;
        CMSMeasurementView::s_iCommunicationErrorCounter = 0;
        CMSMeasurementView::s_bActiveMessageBox = false;
        CMSMeasurementView::s_bNoSensorFound = false;
    }

    // Text n reads "text n", with its placeholder where it has one.
    static QMap<int, QString> MeasureTexts()
    {
        QMap<int, QString> texts = ShaftShellTest::Texts();
        for (int n : { 183, 268, 269, 270, 271, 272, 1661, 1682, 1808, 1809, 1810, 1847, 1850, 1851, 1853,
                 1854, 1855, 1856, 1861, 1862, 1863, 1875, 1876, 1926, 1927, 1932, 1933, 1934, 1935, 1936,
                 1937, 1938, 1939, 1940, 1946, 1950, 1953, 1957, 2222, 2556, 2633, 2649, 2783, 2801, 3201,
                 3251, 3252, 3377, 3395, 3558 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n : { 1874, 1877, 1878, 1941, 3376, 3394, 3396 })
            texts.insert(n, QString("text %1 %2").arg(n).arg("%1"));
        return texts;
    }

    // The screen's pause moves the clock instead of blocking.
    static void Pause(int ms)
    {
        ++s_iPauses;
        if (s_pClock)
            s_pClock->monotonic += ms;
    }

    // The battery record of the microcontroller with the given voltage.
    void SetBattery(int millivolts)
    {
        QByteArray record;
        record.append(char(millivolts & 0xFF)).append(char((millivolts >> 8) & 0xFF));
        record.append(QByteArray::fromHex("2c015318"));
        record.append(QByteArray(22, '\0'));
        m_daemon->SetAnswerData(0x040B, record);
    }
    int DaemonRequests(uint16_t id) const
    {
        int count = 0;
        for (const QByteArray& record : m_daemon->Records())
            count += k4test::McuDaemonSimulator::Id(record) == id ? 1 : 0;
        return count;
    }

    CBCoupling* Coupling() { return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT); }

    // The first machine, made current, on two feet 400 mm apart with a
    // soft-foot record of its own: what the soft-foot screen measures. Null
    // when the record cannot be added.
    CBSFFeetState* FirstMachineOnTwoFeet()
    {
        Controller()->SetCurrentElementIndex(0);
        CBMachine* machine = CSHTrainController::GetCurrentMachine(0);
        if (!machine)
            return nullptr;
        if (machine->GetNumberOfFixations() > 0)
            machine->RemoveFixations(0, machine->GetNumberOfFixations() - 1);
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "400");
        CBSFFeetState feet(machine, nullptr, nullptr);
        return machine->AddSoftFoot(feet) ? machine->GetCurrentSoftFoot() : nullptr;
    }

    // A screen made by the program's window factory.
    CSHMeasurement* MakeScreen()
    {
        screen = dynamic_cast<CSHMeasurement*>(manager->CreateWindow(CSHWindow::WINDOW_MEASUREMENT));
        if (screen)
            screen->WindowCreated();
        return screen;
    }
    // A screen opened as the window manager opens it, with its battery
    // checks lowered.
    CSHMeasurement* OpenScreen()
    {
        if (!MakeScreen())
            return nullptr;
        screen->m_iFirstBatteryCheckMs = 60000;
        screen->show();
        screen->WindowOpen();
        return screen;
    }

    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                    : QString();
    }
    static QString HintText()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }

    MeasureClock clock;
    MeasureWindowManager* manager = nullptr;
    CSHMeasurement* screen = nullptr;
    static inline int s_iPauses = 0;
    static inline MeasureClock* s_pClock = nullptr;
    static inline void (*s_pfnSavedSleep)(int) = CSHMeasurement::s_pfnSleepMs;

    k4test::McuDaemonSimulator& daemon() { return *m_daemon; }

private:
    std::unique_ptr<k4test::McuDaemonSimulator> m_daemon;
    int m_savedBeepPause = 0;
};
