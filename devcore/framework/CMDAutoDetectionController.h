#pragma once

#include "common/CJXBluetoothName.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devproto/CMDCommon.h"

#include <QDateTime>
#include <QLinkedList>
#include <QMutex>

#include <atomic>

class CJXEventSensor;
class CMDBrixelCommandSoftwareTypeTelegram;
class CMDDeviceDescription;
class CMDGyrentaVersionTelegram;
class QObject;

// Finds the sensors attached to a port; runs detection tasks on the port's
// worker. The GUI thread reads its status and results, hence the lock.
class CMDAutoDetectionController : public CMDBaseDeviceController {
public:
    enum EStatus : int { STATUS_IDLE = 0, STATUS_QUEUED = 1, STATUS_RUNNING = 2, STATUS_FINISHED = 3 };

    CMDAutoDetectionController();
    ~CMDAutoDetectionController() override;

    // The instance, created on first use under s_LockPrivate.
    static CMDAutoDetectionController* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    int GetAutodetectionStatus() const;
    // Queued, unless a detection runs.
    void SetAutodectionStatusTaskInQueue();
    // Takes back a queued mark whose task could not be queued.
    void RestoreAutodetectionStatus(int previous);
    QObject* GetAutodetectEventReceiver() const;
    void SetAutodetectEventReceiver(QObject* receiver);
    int GetNumberOfAutodetectedDevices() const;
    QLinkedList<int> GetAutodetectedDevices() const;
    QDateTime GetScanDate() const;
    // Stops a running detection and waits until it has; returns at once when
    // none runs.
    void AbortAutoDetection();

    // Registers what a probe found (a known device keeps its id and becomes
    // available): the registry's id, -1 when refused.
    int AddAutodetectedDeviceDescription(const CMDDeviceDescription& description);
    // Posts to the receiver, which takes the event; false, and the event
    // deleted, without application or receiver.
    bool PostEventSensor(CJXEventSensor* event);
    // Sleeps, unless an abort is requested or comes meanwhile.
    void MSleep(int ms);
    // Sleeps in any case.
    void MSleepForced(int ms);

    // The detection run on the port worker: 0 when it ended (status
    // finished), -3 without the Bluetooth service, -17 when aborted while
    // probing (both status idle). Each posts the detection event.
    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection) override;

    // The wait after connecting a Bluetooth link before the first request.
    virtual int GetDeviceInitTime(int type) const;
    // Probes one Bluetooth device for a type: the registry id, or -1.
    virtual int DetectBluetoothDevice(
        CMDActiveConnectionManager& connection, const CJXBluetoothItem& device, int type);
    // Puts an adapter box into the mode of the type: 0, else negative.
    virtual int SetBluetoothDeviceMode(
        CMDActiveConnectionManager& connection, const CJXBluetoothItem& device, int type);
    // Probes the cable port for a type, the given time after it was powered.
    virtual int DetectCableDevice(CMDActiveConnectionManager& connection, int type, int msSincePowerOn);
    virtual int DetectBluetoothBrixel(CMDActiveConnectionManager& connection, const CJXBluetoothItem& device);
    virtual int DetectBluetoothGyrenta(
        CMDActiveConnectionManager& connection, const CJXBluetoothItem& device);
    virtual int DetectBluetoothVeskGyrDevice(
        CMDActiveConnectionManager& connection, const CJXBluetoothItem& device);

    // A Brixel answers with one of its known software types.
    bool CheckBrixelCommandSoftwareTypeTelegram(const CMDBrixelCommandSoftwareTypeTelegram& telegram) const;
    // A Gyrenta of the current generation names it in its version text.
    bool CheckGyrentaVersionTelegram(const CMDGyrentaVersionTelegram& telegram) const;

    // The step in which AbortAutoDetection looks again.
    static std::atomic<int> s_iAbortPollMs;
    // Least time after switching the cable port on before a probe, per
    // family, and the pause after each Bluetooth probe; tests lower them.
    static std::atomic<int> s_iBrixelPowerOnWaitMs; // 1500
    static std::atomic<int> s_iGyrentaPowerOnWaitMs; // 3000
    static std::atomic<int> s_iVeskGyrPowerOnWaitMs; // 2500
    static std::atomic<int> s_iBluetoothProbePauseMs; // 1000
    // How MSleep waits: until the time is over or the flag is set. Tests put
    // a recorder here.
    static void (*s_pfnSleepUntilAbortMs)(int ms, const std::atomic<bool>& abortRequested);

    static const int DETECTION_DEVICE_ID = -100;
    static const int CABLE_ANSWER_TIMEOUT_MS = 500;

    static CMDAutoDetectionController* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    bool IsAbortRequested() const { return m_bAbortRequested; }
    // The result of a run that an abort request cut short.
    int AbortRun();
    // Every way out of a run: the status, the event the listeners wait for,
    // then the running flag cleared.
    void EndRun(int taskId, int status);
    void AppendDetected(int id);
    void PostDetectionEvent(int taskId);
    // A description of the type on the connection's port, found now.
    int RegisterFound(
        CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type, const CJXBluetoothItem* device);
    int DetectCableBrixel(CMDActiveConnectionManager& connection, int msSincePowerOn);
    int DetectCableGyrenta(CMDActiveConnectionManager& connection, int msSincePowerOn);
    int DetectCableVeskGyr(CMDActiveConnectionManager& connection, int msSincePowerOn);
    void WaitForPowerOn(int thresholdMs, int msSincePowerOn);
    int RunCableDetection(const CMDTask& task, CMDActiveConnectionManager& connection);
    int RunRadioDetection(const CMDTask& task, CMDActiveConnectionManager& connection);

    int m_iStatus;
    QLinkedList<int> m_DetectedDevices;
    QDateTime m_ScanDate;
    QObject* m_pEventReceiver;
    mutable QMutex m_Lock;
    CMDKobbelDeviceController m_KobbelController;
    // Shared between the GUI thread and the detection on the worker.
    std::atomic<bool> m_bAbortRequested;
    std::atomic<bool> m_bRunning;
};
