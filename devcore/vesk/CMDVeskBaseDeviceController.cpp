/*
 * Runs one queued task of a Vesk-family sensor. ExecuteTask records the task id, creates the
 * task's measurement data, checks for abort and cancel, and then dispatches by task type to the
 * Execute handlers; every path after the device check ends in FinishTask. Statuses are written as
 * MD_VALUE_DEVICE_STATUS into the device's data between Obtain and Release, and are posted as
 * CJXEventSensor events to the device's event receiver. m_iCurrentTaskId ties cancel checks and
 * delay reports to the running task, and m_bEndEventPosted keeps a cancel from posting a second
 * final event. The transmit helpers wrap TransmitTelegram with the port's line parameters and turn
 * abort, cancel, send errors and NACK answers into result codes.
 */
#include "devcore/vesk/CMDVeskBaseDeviceController.h"

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegram.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace {

using JXCommonValues::MD_VALUE_DEVICE_STATUS;

const int VESK_BASE_INIT_TIME_MS = 0;

// Every report of this class carries only the device status.
const CJXValueSet& VeskBaseStatusValues()
{
    // Built once on the first call; every status event shares this set.
    static const CJXValueSet s_Set = CJXValueSet() << MD_VALUE_DEVICE_STATUS;
    return s_Set;
}

CMDStatusSet VeskBaseStatusOf(CMDCommon::EDeviceStatus bit)
{
    // Only the given bit is set, so storing this replaces the earlier bits instead of adding to
    // them.
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    status << unsigned(bit);
    return status;
}

// The device status of the data; false when it holds none.
bool VeskBaseReadStatus(const CMDDeviceMeasurementData* data, CMDStatusSet& status)
{
    // Reads axis 1, index 0. Null data or any non-OK read yields false.
    return data && data->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0) == CMDCommon::MDERROR_OK;
}

// A data-logging task that ends before its sweep ran clears the device's
// sweep marker itself, before anything is reported: else the device would
// refuse every new sweep until aborted.
void VeskBaseRemoveSweepMarker(CMDDevice* device, const CMDTask& task)
{
    if (task.m_iTaskType != CMDTask::TASK_START_DATA_LOGGING)
        return;
    // Only these two device classes carry the marker; for any other device nothing happens.
    if (CMDVeskDevice* vesk = dynamic_cast<CMDVeskDevice*>(device))
        vesk->RemoveSweepHandlingFlag();
    else if (CMDVeskGyrDevice* veskGyr = dynamic_cast<CMDVeskGyrDevice*>(device))
        veskGyr->RemoveSweepHandlingFlag();
}

} // namespace

// A task id of -1 means no task is running, which makes IsAbortOrCancel skip the cancel check.
CMDVeskBaseDeviceController::CMDVeskBaseDeviceController()
    : CMDDeviceController()
    , m_iCurrentTaskId(-1)
    , m_bEndEventPosted(false)
{
}

CMDVeskBaseDeviceController::~CMDVeskBaseDeviceController() = default;

int CMDVeskBaseDeviceController::ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    CMDDevice* device = GetDevice();
    if (!device)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    // Set before the abort and cancel checks, which look up cancels by this id.
    m_iCurrentTaskId = task.m_iTaskId;
    m_bEndEventPosted = false;
    // A cancel that names an older task no longer applies.
    device->RemoveCancelHistoricalMeasurementId(task.m_iTaskId);

    // On failure the error status goes only to the actual measurement, since data is null, and a
    // final event still marks the task as done.
    CMDDeviceMeasurementData* data = AddDeviceMeasurement(task);
    if (!data) {
        VeskBaseRemoveSweepMarker(device, task);
        PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, nullptr);
        qWarning("CMDVeskBaseDeviceController::ExecuteTask - No Memory.");
        FinishTask();
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }

    // Checked after the data exists, so a cancel can still write its status into it.
    int result = IsAbortOrCancel();
    if (result != CMDCommon::MDERROR_OK)
        VeskBaseRemoveSweepMarker(device, task);
    // Abort reports nothing, because PostEventSensor drops every event while aborting.
    if (result == CMDCommon::MDERROR_ABORT) {
        FinishTask();
        return result;
    }
    if (result == CMDCommon::MDERROR_MEAS_CANCEL) {
        // Passing true makes ReportCancel take the status from the actual measurement, since the
        // fresh data holds none yet.
        ReportCancel(task, data, true);
        FinishTask();
        return result;
    }

    switch (task.m_iTaskType) {
    case CMDTask::TASK_START_EVENTS:
        // The task's value set becomes the auto-measure mask; a stop task resets it to an empty
        // set.
        GetAutoMeasureMask() = task.m_ValueSet;
        PrepareStartEvents(task, connection, data);
        WriteSingleStatus(data, CMDCommon::DEVICE_STATUS_AUTO_START);
        PostFinalStatusEvent(task);
        result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_STOP_EVENTS:
        GetAutoMeasureMask() = CJXValueSet();
        WriteSingleStatus(data, CMDCommon::DEVICE_STATUS_AUTO_STOP);
        PostFinalStatusEvent(task);
        result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_TAKE_VALUE:
        result = ExecuteTake(task, connection, data);
        break;
    case CMDTask::TASK_SET_VALUE:
        result = ExecuteSet(task, connection, data);
        // Runs after every set task, whatever ExecuteSet returned.
        DecreaseOrderedSetTask();
        break;
    case CMDTask::TASK_START_DATA_LOGGING:
        result = ExecuteStartSweep(task, connection, data);
        break;
    case CMDTask::TASK_STOP_DATA_LOGGING:
        // A sweep ends through the device's sweep marker, not a task.
        qWarning("Error. Stop task created for VESK family sensor.");
        result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_CLEAR_BUFFER:
        result = ExecuteClear(task, connection, data);
        break;
    case CMDTask::TASK_RESET:
        result = ExecuteReset(task, connection, data);
        break;
    case CMDTask::TASK_FIRMWARE_UPDATE:
        result = ExecuteFwUpdate(task, connection, data);
        break;
    default:
        // The worker hands no other kind to a controller, and the Vesk
        // devices queue no sleep task.
        qFatal("CMDVeskBaseDeviceController::ExecuteTask(). Unsupported task for VESK family sensor");
        // qFatal ends the process by default, so this return is normally not reached.
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }

    // Passing false lets ReportCancel reuse the status the handler wrote and skip the event if the
    // handler already posted a final one.
    if (result == CMDCommon::MDERROR_MEAS_CANCEL)
        ReportCancel(task, data, false);
    FinishTask();
    return result;
}

void CMDVeskBaseDeviceController::FinishTask()
{
    // Clears this task's cancel entry and returns to the idle id, so IsAbortOrCancel between tasks
    // reports only abort.
    if (CMDDevice* device = GetDevice())
        device->RemoveCancelledMeasurementId(m_iCurrentTaskId);
    m_bEndEventPosted = false;
    m_iCurrentTaskId = -1;
}

void CMDVeskBaseDeviceController::ReportCancel(
    const CMDTask& task, CMDDeviceMeasurementData* data, bool beforeTask)
{
    CMDDevice* device = GetDevice();
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    // Starts from the data's own status; when the task never ran, or the data holds no status, it
    // uses the actual measurement's status, read under the device lock.
    if (beforeTask || !VeskBaseReadStatus(data, status)) {
        status = CMDStatusSet(CMDCommon::DEVICE_STATUS_COUNT);
        device->Obtain();
        VeskBaseReadStatus(device->GetActualMeasurement(), status);
        device->Release();
    }
    // Adds CANCEL to the bits that were read; for example, a DEVICE_READY status is stored as
    // DEVICE_READY plus CANCEL.
    status << CMDCommon::DEVICE_STATUS_CANCEL;
    device->Obtain();
    data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    device->Release();
    if (beforeTask || !m_bEndEventPosted)
        PostFinalStatusEvent(task);
}

void CMDVeskBaseDeviceController::WriteSingleStatus(
    CMDDeviceMeasurementData* data, CMDCommon::EDeviceStatus bit)
{
    // The task's data sits in the device's list, where the GUI thread
    // reads it under the device lock.
    CMDDevice* device = GetDevice();
    device->Obtain();
    // The single bit replaces whatever status the data held.
    data->SetValue(VeskBaseStatusOf(bit), MD_VALUE_DEVICE_STATUS, 1, 0);
    device->Release();
}

void CMDVeskBaseDeviceController::PostFinalStatusEvent(const CMDTask& task)
{
    // The flag is set even if PostEventSensor then drops the event, so ReportCancel will not post
    // another.
    m_bEndEventPosted = true;
    PostEventSensor(new CJXEventSensor(
        task.m_iDeviceId, task.m_iTaskId, VeskBaseStatusValues(), CJXEventSensor::TASK_STATUS_DONE));
}

void CMDVeskBaseDeviceController::CommunicationDelay()
{
    CMDDevice* device = GetDevice();
    // No report is made during an abort or cancel, or without a device.
    if (IsAbortOrCancel() != CMDCommon::MDERROR_OK || !device)
        return;
    // The lock is held across both writes and released before the event is posted.
    device->Obtain();
    CMDDeviceMeasurementData* actual = device->GetActualMeasurement();
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    // A sensor that is not ready yet gets no delay report.
    if (!VeskBaseReadStatus(actual, status) || !status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
        device->Release();
        return;
    }
    // Adds the delay bit to the actual status and keeps its other bits.
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY;
    actual->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    // The user-type data is looked up first, then the system-type data.
    CMDDeviceMeasurementData* data
        = device->GetMeasurementData(m_iCurrentTaskId, CMDCommon::MEASUREMENT_TYPE_USER);
    if (!data)
        data = device->GetMeasurementData(m_iCurrentTaskId, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    // Without the task's data there is no measurement to report it for.
    if (!data) {
        device->Release();
        return;
    }
    data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    // Both ids are read while the lock is still held.
    const int measurementId = data->m_iMeasurementId;
    const int deviceId = device->GetId();
    device->Release();
    // An interim event does not end the task, so m_bEndEventPosted stays as it was.
    PostEventSensor(new CJXEventSensor(
        deviceId, measurementId, VeskBaseStatusValues(), CJXEventSensor::TASK_STATUS_INTERIM));
}

void CMDVeskBaseDeviceController::SetPowerOff()
{
    CMDDevice* device = GetDevice();
    if (!device)
        return;
    device->Obtain();
    // The whole status becomes DEVICE_OFF alone.
    device->GetActualMeasurement()->SetValue(
        VeskBaseStatusOf(CMDCommon::DEVICE_STATUS_DEVICE_OFF), MD_VALUE_DEVICE_STATUS, 1, 0);
    device->Release();
}

int CMDVeskBaseDeviceController::GetDeviceInitTime() const
{
    return VESK_BASE_INIT_TIME_MS;
}

void CMDVeskBaseDeviceController::ClearNonErrorStatuses(CMDStatusSet& status)
{
    // Only these four state bits are removed; any other bit, such as COMMUNICATION_ERROR or
    // CANCEL, stays.
    status.Clear(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    status.Clear(CMDCommon::DEVICE_STATUS_DEVICE_OFF);
    status.Clear(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION);
    status.Clear(CMDCommon::DEVICE_STATUS_DEVICE_READY);
}

void CMDVeskBaseDeviceController::CopyDeviceStatus(
    const CMDDeviceMeasurementData& from, CMDDeviceMeasurementData& to)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    // If from holds no status, to is left unchanged.
    if (VeskBaseReadStatus(&from, status))
        to.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

CMDDeviceMeasurementData* CMDVeskBaseDeviceController::AddDeviceMeasurement(const CMDTask& task)
{
    CMDDevice* device = GetDevice();
    if (!device)
        return nullptr;
    // Locked because the GUI thread reads the device's measurement list under the same lock.
    device->Obtain();
    CMDDeviceMeasurementData* data = device->AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
    device->Release();
    return data;
}

bool CMDVeskBaseDeviceController::PostEventSensor(CJXEventSensor* event)
{
    // Every path either hands the event to postEvent, which takes ownership of it, or deletes it,
    // so the caller never owns it after this call.
    if (!event) {
        qWarning("CMDVeskBaseDeviceController::PostEventSensor - null sensor event!");
        return false;
    }
    CMDDevice* device = GetDevice();
    // A cancelled task still reports; an aborted one does not.
    if (!device || IsAbortOrCancel() == CMDCommon::MDERROR_ABORT) {
        delete event;
        return false;
    }
    QObject* receiver = device->GetEventReceiver();
    if (!receiver) {
        delete event;
        qWarning("CMDVeskBaseDeviceController::PostEventSensor - null event receiver list!");
        return false;
    }
    QCoreApplication::postEvent(receiver, event);
    return true;
}

void CMDVeskBaseDeviceController::PostErrorComunicationEvent(
    const CMDTask& task, CMDCommon::EError error, CMDDeviceMeasurementData* data)
{
    // On abort, nothing is written and nothing is posted.
    if (IsAbortOrCancel() == CMDCommon::MDERROR_ABORT)
        return;
    CMDDevice* device = GetDevice();
    if (!device)
        return;
    // Other codes only log a warning; the status written is still COMMUNICATION_ERROR.
    if (error != CMDCommon::MDERROR_COMMUNICATION && error != CMDCommon::MDERROR_ACCESS_PORT
        && error != CMDCommon::MDERROR_TIMEOUT)
        qWarning("No valid VESK error code: %d", int(error));
    // The single error bit replaces the whole status of the actual measurement and of the task's
    // data.
    const CMDStatusSet status = VeskBaseStatusOf(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
    device->Obtain();
    device->GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    if (data)
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    device->Release();
    PostFinalStatusEvent(task);
}

int CMDVeskBaseDeviceController::IsAbortOrCancel()
{
    // Abort is checked before cancel.
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    CMDDevice* device = GetDevice();
    // Cancel is checked only while a task id is set.
    if (device && m_iCurrentTaskId >= 0 && device->CheckCancelledMeasurementId(m_iCurrentTaskId))
        return CMDCommon::MDERROR_MEAS_CANCEL;
    return CMDCommon::MDERROR_OK;
}

CMDCommunicationParameters CMDVeskBaseDeviceController::GetLineParams(const CMDActiveConnectionManager& conn)
{
    return CMDVeskDevice::GetParams(conn.GetCommunicationPort());
}

int CMDVeskBaseDeviceController::TransmitVesk(CMDVeskTelegram& telegram, CMDActiveConnectionManager& conn)
{
    // Uses the telegram's own answer timeout.
    return TransmitTelegram(telegram, conn, GetLineParams(conn), telegram.GetAnswerTimeout(), true);
}

bool CMDVeskBaseDeviceController::InitExchange(CMDVeskTelegram& telegram, const CMDTask& task,
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    const int result = TransmitVesk(telegram, conn);
    // On abort or cancel it returns false without posting an error event.
    if (IsAbortOrCancel() != 0)
        return false;
    // A send failure or a NACK answer posts the error status, and with it the final event.
    if (result != 0 || telegram.IsAnswerNack()) {
        PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
        return false;
    }
    return true;
}

int CMDVeskBaseDeviceController::ExchangeVesk(
    CMDVeskTelegram& telegram, CMDActiveConnectionManager& conn, bool repeatOnNack)
{
    // At most two transmits: a NACK is retried once, and only when repeatOnNack is set. For
    // example, two NACKs in a row return MDERROR_COMMUNICATION after attempt 1. Send errors are
    // never retried.
    for (int attempt = 0;; ++attempt) {
        const int result = TransmitVesk(telegram, conn);
        // Stop is checked before the send result, so a cancel during the send returns MEAS_CANCEL
        // even when the send also failed.
        const int stop = IsAbortOrCancel();
        if (stop != 0)
            return stop;
        if (result != 0)
            return result;
        if (!telegram.IsAnswerNack())
            return CMDCommon::MDERROR_OK;
        if (!repeatOnNack || attempt > 0)
            return CMDCommon::MDERROR_COMMUNICATION;
    }
}
