#pragma once

// The measurement screen's tests: the real screen (window 30001) made by the
// program's factory, the other screens as recording test screens, a test
// device of type 1 or 14 on channel 0 whose point answers the test writes,
// and every class-wide state of the screen and its controllers reset.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/straight/measure/CSTMeasurement.h"
#include "apps/straight/measure/CSTMeasurementController.h"
#include "apps/straight/views/CSTLineMeasurementWidget.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDTask.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QDir>
#include <QTimer>

#include <functional>

class StraightMeasurementManager : public StraightTestWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 30001) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override
    {
        switches << id;
        return StraightTestWindowManager::SwitchToMethod(id, parameter, leaving);
    }
    QList<int> switches;
};

// Answers every message box with the option `choose` (else its default)
// and records the texts, as long as it lives.
class StraightMeasureBoxes {
public:
    explicit StraightMeasureBoxes(int choose)
        : m_iChoose(choose)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                texts << box->GetText();
                if (onOpen)
                    onOpen();
                const int index = box->GetOptionIds().indexOf(m_iChoose);
                if (index >= 0)
                    box->m_pLWList->SetSelectedItem(index);
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
            }
        });
        m_Timer.start();
    }
    QStringList texts;
    // Runs while a box is open, before it is answered.
    std::function<void()> onOpen;

private:
    int m_iChoose;
    QTimer m_Timer;
};

class StraightMeasurementTest : public StraightTest {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n :
            { 183, 269, 270, 271, 272, 1810, 1820, 1821, 1832, 1833, 1834, 1835, 1847, 1850, 1851, 1852, 1853,
                1854, 1855, 1861, 1934, 1938, 1939, 1940, 1950, 1955, 2344, 2801, 3557, 5002, 5068, 5070,
                5072, 5162, 5174, 5175, 5254, 5255, 5275, 5276, 5280, 5281, 5282, 5283, 5310, 5311, 5312 })
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5193; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        manager = new StraightMeasurementManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        CWEFileController::CreateInstance();
        ResetMeasurementState();
        CSTMeasurementController::s_iRouteDelayMs = 1;
        // The status bar that shows the controllers' messages.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        if (screen) {
            screen->hide();
            delete screen;
            screen = nullptr;
        }
        ResetMeasurementState();
        CSTMeasurementController::s_iRouteDelayMs = 2000;
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        StraightTest::TearDown();
    }
    static void ResetMeasurementState()
    {
        CSTMeasurement::s_bManualMeasurement = false;
        CJXApplication::s_bAllowSleepMode = true;
        CMSMeasurementView::s_bActiveMessageBox = false;
        CJXSensorApplication::s_dAveraging = -999.666;
    }

    // A test device of the type on channel 0 that takes points.
    devtest::TestDeviceController* PutPointSensor(int type)
    {
        using namespace JXCommonValues;
        devtest::TestDeviceScript script;
        script.reportedType = CMDCommon::EDeviceType(type);
        CJXValueSet coordinates;
        coordinates << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
        for (int axis : { 0, 1, 2 })
            script.takeMask[axis] << coordinates << MD_VALUE_VERSION << MD_VALUE_SERIAL_NUMBER;
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES] = coordinates;
        families.Install(CMDCommon::EDeviceType(type), script);
        const int id
            = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::EDeviceType(type), CJXPort::PORT_RS232_1);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        device = devtest::TestControllerOf(id);
        return device;
    }

    // A line of `points` points, 100 mm apart, focused on `focused`.
    static void Line(unsigned points, int focused)
    {
        MakeLine(points, 100.0 * (points - 1));
        CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(focused, 0));
    }
    static CBWMeasurementParameters& Parameters()
    {
        return Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    }
    static CBWPoint* Point(int i) { return Grid()->GetPoint(i, 0); }
    static int Focused() { return CWEViewSingleLine::GetInstance()->GetFocusedPosition().first; }

    // The screen opened as the window manager opens it; the sensor reports ready.
    CSTMeasurement* Open(bool ready = true)
    {
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(30001, QVariant(), -1));
        screen = dynamic_cast<CSTMeasurement*>(manager->Cached(30001));
        if (!screen)
            return nullptr;
        QApplication::setActiveWindow(screen);
        k4test::WaitFor([this] { return screen->m_pLineControl->hasFocus(); });
        if (ready) {
            Controller()->SetSensorStateOk(true);
            Controller()->SetState(CJXMeasurementController::SMS_READY);
        }
        return screen;
    }
    CSTMeasurementController* Controller() { return screen->GetCurrentMeasurementController(); }

    // The point requests the device has seen.
    QList<CMDTask> PointRequests()
    {
        QList<CMDTask> tasks;
        if (!device)
            return tasks;
        for (const devtest::RecordedTask& t : device->Tasks())
            if (t.task.m_iTaskType == CMDTask::TASK_TAKE_VALUE
                && t.task.m_ValueSet.IsSet(JXCommonValues::MD_VALUE_AVERAGED_POINT_Y))
                tasks << t.task;
        return tasks;
    }
    bool WaitForPointRequests(int count)
    {
        return device && device->WaitFor([&] { return PointRequests().size() >= count; });
    }

    // Enter on the line view; true once the device has the new point request.
    bool Measure()
    {
        const int before = PointRequests().size();
        Press(screen->m_pLineControl, 0x3008);
        return WaitForPointRequests(before + 1);
    }

    struct Answer {
        double x0, y0, x1, y1;
        QList<unsigned> statusBits;
    };
    // Writes the answer to the last point request and delivers its event
    // to the screen as the application does.
    void AnswerLastRequest(const Answer& answer)
    {
        using namespace JXCommonValues;
        ASSERT_TRUE(WaitForPointRequests(1));
        const CMDTask task = PointRequests().last();
        CMDDevice& d = device->Device();
        d.Obtain();
        CMDDeviceMeasurementData* data
            = d.AddMeasurementData(task.m_iTaskId, CMDCommon::MEASUREMENT_TYPE_USER);
        ASSERT_NE(data, nullptr);
        // What a real device files with its answer: the values it was asked for.
        data->m_aValueSetMask[0] = task.m_ValueSet;
        const double values[4] = { answer.x0, answer.y0, answer.x1, answer.y1 };
        const EMDValue ids[2] = { MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y };
        for (int i = 0; i < 4; ++i)
            if (values[i] != -999.666)
                data->SetValue(values[i], ids[i % 2], 1 + i / 2, 0);
        data->SetValue(0.0, MD_VALUE_ANGLE, 1, 0);
        data->SetValue(21.5, MD_VALUE_TEMPERATURE, 1, 0);
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        for (unsigned bit : answer.statusBits)
            status.Set(bit);
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        d.Release();
        screen->OnSensor(d.GetId(), task.m_iTaskId, task.m_ValueSet, true);
    }

    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QString HintText()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                   : QString();
    }
    static CBWSensorMeasurement* Reading(int point, int index)
    {
        return dynamic_cast<CBWSensorMeasurement*>(Point(point)->GetMeasurementAt(index));
    }

    StraightMeasurementManager* manager = nullptr;
    CSTMeasurement* screen = nullptr;
    devtest::TestDeviceController* device = nullptr;
};
