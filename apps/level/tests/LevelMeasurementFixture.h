#pragma once

// What the measurement screens' tests of both levelling programs share: the
// state a test starts and ends with, a message box answerer, and the test
// device on channel 0 with its point requests, the answers filed to them and
// the texts the screens show.

#include "apps/level/measure/CLVMeasurementController.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelviews/CWEFileController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

// The measurement screens' class-wide state a test starts with: sensor
// entry, sleep allowed, no box open, no averaging chosen.
template <class Screen> void LevelResetMeasurementState()
{
    Screen::s_bManualMeasurement = false;
    CJXApplication::s_bAllowSleepMode = true;
    CMSMeasurementView::s_bActiveMessageBox = false;
    CJXSensorApplication::s_dAveraging = -999.666;
}

// After the texts: the test's window manager, a file controller, route
// steps at once and the status bar that shows the controllers' messages.
template <class Screen> void LevelStartMeasurementTest(CJXWindowManager* manager)
{
    CJXWindowManager::s_pWindowManagerInstance = manager;
    CWEFileController::CreateInstance();
    LevelResetMeasurementState<Screen>();
    CLVMeasurementController::s_iRouteDelayMs = 1;
    CJXSingleton<CJXStatusBarWidget>::GetInstance();
}

// The screen the test opened goes, and the state is as it was.
template <class Screen> void LevelEndMeasurementTest(Screen*& screen)
{
    CJXHintWidget::HideMessage();
    if (screen) {
        screen->hide();
        delete screen;
        screen = nullptr;
    }
    LevelResetMeasurementState<Screen>();
    CLVMeasurementController::s_iRouteDelayMs = 2000;
    CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
}

// The ids of a menu's entries, in order.
inline QList<int> LevelOptionIds(const CJXOptionList& list)
{
    QList<int> ids;
    for (const CJXOptionListItem& item : list.m_items)
        ids << item.m_iId;
    return ids;
}

// One extension tube of 50 mm, switched on.
inline void LevelTubesOn(CBWMeasurementParameters& parameters)
{
    CBWExtend tubes;
    CBValue tube;
    tube = 50.0;
    tubes.AddOffsetTube(tube);
    parameters.SetExtendByTubeList(tubes);
    parameters.SetExtendByTubeEnabled(true);
}

// Answers every message box with the option `choose` (else its default)
// and records the texts, as long as it lives.
class LevelMeasureBoxes {
public:
    explicit LevelMeasureBoxes(int choose)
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

// The test device that answers the measurement screen's point requests.
class LevelSensorAnswers {
protected:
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

    // Files the answer to the last point request in the device: X and Y of
    // plane 1, 2, ... in turn (-999.666 left out), the angle, 21.5 °C and the
    // status bits. False, with a failure, when there is nothing to answer.
    bool FileLastAnswer(
        const QVector<double>& planeValues, double angle, const QList<unsigned>& statusBits, CMDTask& task)
    {
        using namespace JXCommonValues;
        if (!WaitForPointRequests(1)) {
            ADD_FAILURE() << "no point request to answer";
            return false;
        }
        task = PointRequests().last();
        CMDDevice& d = device->Device();
        d.Obtain();
        CMDDeviceMeasurementData* data = d.AddMeasurementData(task.m_iTaskId, CMDCommon::MEASUREMENT_TYPE_USER);
        if (!data) {
            d.Release();
            ADD_FAILURE() << "no measurement data for the answer";
            return false;
        }
        // What a real device files with its answer: the values it was asked for.
        data->m_aValueSetMask[0] = task.m_ValueSet;
        const EMDValue ids[2] = { MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y };
        for (int i = 0; i < planeValues.size(); ++i)
            if (planeValues[i] != -999.666)
                data->SetValue(planeValues[i], ids[i % 2], 1 + i / 2, 0);
        data->SetValue(angle, MD_VALUE_ANGLE, 1, 0);
        data->SetValue(21.5, MD_VALUE_TEMPERATURE, 1, 0);
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        for (unsigned bit : statusBits)
            status.Set(bit);
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        d.Release();
        return true;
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

    devtest::TestDeviceController* device = nullptr;
};
