#pragma once

// The test family of the device layer: a measurement data that keeps what it
// is given, a device with scripted masks, and a controller that records its
// tasks, can block until aborted or released and posts sensor events. The
// registry creates them through the rows a test installs.

#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

namespace devtest {

using JXCommonValues::EMDValue;

// The waits' default limit: what they wait for must happen, and on a loaded
// machine it may take seconds; the limit only ends a hang. A wait for what
// must not happen passes its own short limit.
constexpr int kDeviceWaitMs = 30000;

// Values by identifier, axis and index, each kind in its own store.
class TestMeasurementData : public CMDDeviceMeasurementData {
public:
    TestMeasurementData(int measurementId, int axisCount);

    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    int GetValueCount(EMDValue id, int axis) const override;
    void Reset() override;
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

private:
    using Key = std::tuple<int, int, int>;
    template <typename T>
    int Read(const std::map<Key, T>& store, const CJXValueSet& kind, T& value, EMDValue id, int axis,
        int index) const;
    template <typename T>
    int Write(
        std::map<Key, T>& store, const CJXValueSet& kind, const T& value, EMDValue id, int axis, int index);

    int m_iAxisCount;
    std::map<Key, double> m_Doubles;
    std::map<Key, int> m_Ints;
    std::map<Key, QString> m_Strings;
    std::map<Key, CMDStatusSet> m_StatusSets;
};

// What a test device answers.
struct TestDeviceScript {
    TestDeviceScript();

    CMDCommon::EDeviceType reportedType;
    int axisCount;
    // Per axis 0 to 3; other axes give the empty set.
    CJXValueSet takeMask[4];
    CJXValueSet setMask[4];
    CJXValueSet getMask;
    CJXValueSet defaultEventMask;
    // By CMDCommon::ESpecificMask 0 to 3; other kinds give the empty set.
    CJXValueSet specificMask[4];
    Q3ValueList<CJXPort::EPort> ports;
    Q3ValueList<double> averagings;
    bool validateParameters;
    // By CMDCommon::ELaserPosition 0 to 6; by default 10 + position wide,
    // a circle for the centred area and rectangles otherwise.
    double areaWidths[7];
    CMDCommon::EAreaShape areaShapes[7];
};

class TestDevice : public CMDDevice {
public:
    explicit TestDevice(const TestDeviceScript& script = TestDeviceScript());

    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    Q3ValueList<double> GetAvailableAveragings() override;
    CJXValueSet GetValuesSetMaskGet(int axis) const override;
    CJXValueSet GetValuesSetMaskSet(int axis) const override;
    CJXValueSet GetValuesSetMaskTake(int axis) const override;
    CMDStatusSet GetLaserStatusMask() const override;
    CMDStatusSet GetDeviceStatusMask() const override;
    CMDStatusSet GetMeasurementModeMask() const override;
    CJXValueSet GetDefaultEventMask() const override;
    CJXValueSet GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const override;
    double GetAreaWidth(CMDCommon::ELaserPosition position) const override;
    double GetAreaHeight(CMDCommon::ELaserPosition position) const override;
    CMDCommon::EAreaShape GetAreaShape(CMDCommon::ELaserPosition position) const override;
    CMDDeviceMeasurementData* GetActualMeasurement() override;
    const CMDDeviceMeasurementData* GetActualMeasurement() const override;
    bool ValidateParameters(CMDParameters& parameters) override;
    CMDDeviceMeasurementData* CreateMeasurementData(int measurementId) override;

private:
    TestDeviceScript m_Script;
    TestMeasurementData m_Actual;
};

// One task as the controller saw it.
struct RecordedTask {
    CMDTask task;
    QPointer<QThread> thread;
    // Order across all test controllers of the process.
    int sequence;
};

class TestDeviceController : public CMDDeviceController {
public:
    explicit TestDeviceController(const TestDeviceScript& script = TestDeviceScript());
    ~TestDeviceController() override;

    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection) override;
    void SetAbort(bool abort) override;
    CMDDevice* GetDevice() override;
    void SetPowerOff() override;
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

    TestDevice& Device() { return m_Device; }

    // Tasks of this kind wait, once started, until the abort flag is set or
    // the test releases them.
    void BlockTasksOfKind(int kind);
    void Release();
    // Waits until a blocking task runs.
    bool WaitUntilBlocked(int timeoutMs = kDeviceWaitMs);
    // Runs on the worker after a blocked task was aborted or released.
    void SetAfterBlocked(const std::function<void()>& hook);

    // Waits until the predicate holds, evaluated under the recorder's lock.
    bool WaitFor(const std::function<bool()>& predicate, int timeoutMs = kDeviceWaitMs);

    QList<RecordedTask> Tasks();
    int TaskCount();
    int PowerOffCount();
    // The abort flag values set, in order.
    QList<bool> AbortCalls();
    // How many blocked tasks have returned.
    int BlockedTasksEnded();

private:
    TestDevice m_Device;
    TestMeasurementData m_Latest;
    // Recursive: the predicates of WaitFor use the accessors.
    std::recursive_mutex m_Mutex;
    std::condition_variable_any m_Changed;
    QList<RecordedTask> m_Tasks;
    QList<bool> m_AbortCalls;
    int m_iBlockKind;
    bool m_bReleased;
    bool m_bBlocked;
    int m_iBlockedEnded;
    int m_iPowerOffs;
    int m_iTakeCounter;
    std::function<void()> m_AfterBlocked;
};

// Installs test families in rows of the registry's table and restores the
// previous rows when it goes.
class TestFamilies {
public:
    TestFamilies() = default;
    ~TestFamilies();

    // withController false: a row that only makes devices (as the manual
    // device's row does).
    void Install(CMDCommon::EDeviceType type, const TestDeviceScript& script = TestDeviceScript(),
        bool withController = true);

private:
    TestFamilies(const TestFamilies&) = delete;
    TestFamilies& operator=(const TestFamilies&) = delete;

    QMap<int, CMDDeviceManager::SDeviceFamily> m_Previous;
};

// The registry's controller of an id as the test family's.
TestDeviceController* TestControllerOf(int deviceId);

// A test device of the type on a cable port, created through the registry.
TestDeviceController* AddCableDevice(CMDCommon::EDeviceType type, CJXPort::EPort port);
// A test device of the type on a radio port, registered by description and
// created through the registry.
TestDeviceController* AddRadioDevice(CMDCommon::EDeviceType type, long long address, const QString& name);

// Collects every message of every thread while it lives.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();

    QStringList Messages();
    int Count(const QString& fragment);
    bool WaitFor(const QString& fragment, int timeoutMs = kDeviceWaitMs);
    // Waits until that many messages hold the fragment.
    bool WaitForCount(const QString& fragment, int count, int timeoutMs = kDeviceWaitMs);

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_Previous;
};

// Receives sensor events on the GUI thread.
class SensorEventReceiver : public QObject {
public:
    struct Received {
        int deviceId;
        int taskId;
        CJXValueSet values;
        CJXEventSensor::ETaskStatus status;
    };

    bool event(QEvent* event) override;
    // Runs the event loop until count events arrived or the time is up.
    bool WaitForEvents(int count, int timeoutMs = kDeviceWaitMs);

    QList<Received> events;
};

// Fixture of the device-layer tests: lowered waits stay local to a test, and
// every singleton of the device layer is deleted at its end, the dispatcher
// first so that every worker has ended.
class DeviceLayerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestFamilies families;
};

void DeleteDeviceLayer();

// A clock for the workers' periodic events that moves only when told.
void UseManualClock(qint64 start = 1000000);
void SetManualClock(qint64 now);

} // namespace devtest
