#pragma once

#include "devcore/framework/CMDDeviceController.h"
#include "devproto/CMDCommon.h"

class CJXEventSensor;
class CMDActiveConnectionManager;
class CMDCommunicationParameters;
class CMDDeviceMeasurementData;
class CMDStatusSet;
class CMDTask;
class CMDVeskTelegram;

// The common base of the Vesk and VeskGyr controllers: runs a task on the
// port worker through the family operation of its kind, and reports what
// every operation reports the same way (cancellation, communication errors
// and delays, the automatic start and stop). Every task ends with exactly
// one final event, except an aborted task and a stop-data-logging task.
class CMDVeskBaseDeviceController : public CMDDeviceController {
public:
    CMDVeskBaseDeviceController();
    ~CMDVeskBaseDeviceController() override;

    // The task's result code: -3 without a device or data, -17 aborted,
    // -18 cancelled, else what the family operation returned.
    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection) override;
    // The transport waits and repeats a transmission: a ready sensor's
    // status shows the delay.
    void CommunicationDelay() override;
    // The actual status becomes "device off" alone.
    void SetPowerOff() override;
    int GetDeviceInitTime() const override;
    // Removes the delay, off, initialisation and ready bits; errors and
    // warnings stay.
    void ClearNonErrorStatuses(CMDStatusSet& status) override;

    // The family operations of the task kinds; each returns a result code,
    // posts its own final event (setting the end-event flag) or reports
    // failure through PostErrorComunicationEvent.
    virtual CMDCommon::EError ExecuteTake(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    virtual CMDCommon::EError ExecuteSet(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    virtual CMDCommon::EError ExecuteStartSweep(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    virtual CMDCommon::EError ExecuteFwUpdate(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    virtual CMDCommon::EError ExecuteReset(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    virtual CMDCommon::EError ExecuteClear(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    // Its result is not used: the automatic start is reported regardless.
    virtual CMDCommon::EError PrepareStartEvents(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;

    // The device status of from, when it holds one, becomes that of to.
    virtual void CopyDeviceStatus(const CMDDeviceMeasurementData& from, CMDDeviceMeasurementData& to);
    // The device's data of the task in the task's list, created when
    // missing; null without a device.
    virtual CMDDeviceMeasurementData* AddDeviceMeasurement(const CMDTask& task);
    // Hands the event to the GUI thread; true when posted. The event is
    // taken in every case.
    virtual bool PostEventSensor(CJXEventSensor* event);
    // Reports a failed task: the communication-error status in the actual
    // measurement and the data (which may be null), and the final event.
    virtual void PostErrorComunicationEvent(
        const CMDTask& task, CMDCommon::EError error, CMDDeviceMeasurementData* data);
    // -17 aborted, -18 the running task is cancelled, else 0.
    virtual int IsAbortOrCancel();

protected:
    // The line parameters for the connection's port.
    CMDCommunicationParameters GetLineParams(const CMDActiveConnectionManager& conn);
    // One exchange of a request with the answer time-out of its own; the
    // transmission result (a NACK answer is tested by the caller).
    int TransmitVesk(CMDVeskTelegram& telegram, CMDActiveConnectionManager& conn);
    // An exchange as the initialisation steps run it: false after an abort
    // or cancel (nothing reported), a failed transmission or a NACK (both
    // reported as -5).
    bool InitExchange(CMDVeskTelegram& telegram, const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data);
    // A take's exchange: the abort or cancel code, the transmission result,
    // -5 for a NACK (the second one when a NACK is repeated), else 0.
    int ExchangeVesk(CMDVeskTelegram& telegram, CMDActiveConnectionManager& conn, bool repeatOnNack);

    // The task that ExecuteTask runs; -1 outside a task.
    int m_iCurrentTaskId;
    // The running task's final event has been posted.
    bool m_bEndEventPosted;

private:
    // Adds the cancel bit to the status and posts the final event. Before
    // the task ran the status is the actual one and the event always goes;
    // after it the data's status counts and an event already posted stays
    // the only one.
    void ReportCancel(const CMDTask& task, CMDDeviceMeasurementData* data, bool beforeTask);
    void FinishTask();
    // The device status of the data replaced by a set of that one bit,
    // under the device lock.
    void WriteSingleStatus(CMDDeviceMeasurementData* data, CMDCommon::EDeviceStatus bit);
    void PostFinalStatusEvent(const CMDTask& task);
};
