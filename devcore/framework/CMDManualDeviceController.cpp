/*
 * Serves a manual device without any telegram. InitializeDevice marks the device ready, copies its
 * actual measurement into m_LatestData and posts a done event. ExecuteTake creates data for the
 * task, files it in the device's list, copies m_LatestData back into the actual measurement and
 * posts a done event. Each change to the device sits between Obtain and Release, and events reach
 * the device's receiver through the Qt event queue.
 */
#include "devcore/framework/CMDManualDeviceController.h"

#include "common/CJXEventSensor.h"
#include "devcore/framework/CMDTask.h"

#include <QCoreApplication>
#include <QtDebug>

#include <new>

CMDManualDeviceController::CMDManualDeviceController()
    : CMDDeviceController()
    , m_Device()
    , m_LatestData(0)
{
    Init();
}

CMDManualDeviceController::~CMDManualDeviceController() = default;

void CMDManualDeviceController::Init() { }

CMDDevice* CMDManualDeviceController::GetDevice()
{
    return &m_Device;
}

int CMDManualDeviceController::GetDeviceInitTime() const
{
    return 0;
}

CMDDeviceMeasurementData* CMDManualDeviceController::GetLatestData()
{
    return &m_LatestData;
}

bool CMDManualDeviceController::PostEventSensor(CJXEventSensor* event)
{
    if (!event) {
        qWarning("MANUAL CONTROLLER: null sensor event!");
        return false;
    }
    QObject* receiver = m_Device.GetEventReceiver();
    if (receiver) {
        // Qt's postEvent takes ownership of a heap event and deletes it after delivery.
        QCoreApplication::postEvent(receiver, event);
        return true;
    }
    // No one else owns the event on this path, so it is freed here.
    delete event;
    qWarning("MANUAL CONTROLLER: null event receiver list!");
    return false;
}

int CMDManualDeviceController::InitializeDevice(const CMDTask& task, CMDActiveConnectionManager&)
{
    // Device state is only changed between Obtain and Release, and the event is posted after
    // Release.
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    // The copy uses the assignment of CMDDeviceMeasurementData, the type named in the cast.
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();

    CJXValueSet values;
    values.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    // Measurement id 0, and only the device status is marked as changed.
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, 0, values, CJXEventSensor::TASK_STATUS_DONE));
    // The result is 1 whatever the event posting gave.
    return 1;
}

int CMDManualDeviceController::ExecuteTake(const CMDTask& task, CMDActiveConnectionManager&)
{
    // System takes finish with 0 without creating data or posting an event.
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM)
        return 0;
    m_Device.Obtain();
    CMDDeviceMeasurementData* data = m_Device.CreateMeasurementData(task.m_iTaskId);
    if (!data) {
        // Release before returning, so a failed allocation does not leave the device obtained.
        m_Device.Release();
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    m_Device.AddMeasurementData(data, task.m_eMeasurementType);
    *m_Device.GetActualMeasurement() = m_LatestData;
    m_Device.Release();

    PostEventSensor(new CJXEventSensor(
        task.m_iDeviceId, task.m_iTaskId, task.m_ValueSet, CJXEventSensor::TASK_STATUS_DONE));
    return 0;
}

int CMDManualDeviceController::ExecuteSet(const CMDTask&, CMDActiveConnectionManager&)
{
    // Sets succeed without any effect.
    return 0;
}
