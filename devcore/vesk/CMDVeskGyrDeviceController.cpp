/*
 * Implements the controller of one VeskGyr sensor, reached over a cable or a radio port with an
 * adapter box in front. Most task bodies (take, set, sweep, reset, firmware update) are written
 * once in the CMDVeskCommonTask, CMDVeskSetTask and CMDVeskSweepTask templates; this class
 * forwards to them with *this, and they call back into its protected helpers and members. Before a
 * task is served, EnsureInitialized runs the initialisation chain, whose steps stop at the first
 * failure. Results from the sensor's answers reach measurement data through CMDVeskResultTransfer,
 * one block at a time. Every write to the device's actual measurement happens between
 * m_Device.Obtain() and m_Device.Release().
 */
#include "devcore/vesk/CMDVeskGyrDeviceController.h"

#include "common/CJXBluetoothName.h"
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskCommonTask.h"
#include "devcore/vesk/CMDVeskControllerShared.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskGyrUpdateController.h"
#include "devcore/vesk/CMDVeskSetTask.h"
#include "devcore/vesk/CMDVeskSweepTask.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskGyrTelegramDevInfo.h"
#include "devproto/CMDVeskGyrTelegramGetAreas.h"
#include "devproto/CMDVeskGyrTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskGyrTelegramLaserInfo.h"
#include "devproto/CMDVeskGyrTelegramResetPowerStatus.h"
#include "devproto/CMDVeskGyrTelegramResult0.h"
#include "devproto/CMDVeskGyrTelegramSetMeasMode0.h"
#include "devproto/CMDVeskGyrTelegramSweepResult.h"
#include "devproto/CMDVeskTelegramStatus.h"

#include <QtGlobal>

namespace {

using namespace JXCommonValues;
using VeskControllerShared::StatusOf;

// Returned by GetBTCommunicationReadExtendTime; the header describes it as added to answer
// time-outs on a radio port.
const int VESKGYRCTL_BT_READ_EXTEND_MS = 1000;
// Settling time after the radio port has been connected.
const int VESKGYRCTL_INIT_TIME_MS = 1500;
// The automatic takes read the adapter box's battery at most this often.
const long long VESKGYRCTL_CHARGE_STATE_PERIOD_MS = 599999;
// One day in milliseconds (24 * 60 * 60 * 1000). The charge timer works modulo this value, because
// a QTime only holds a time of day.
const long long VESKGYRCTL_DAY_MS = 86400000;

// The value set for status-only events, which names just the device status. PostStatusEvent builds
// a fresh copy for each event.
CJXValueSet VeskGyrCtlStatusValues()
{
    return CJXValueSet() << MD_VALUE_DEVICE_STATUS;
}

} // namespace

// Starts with no update controller, the first transaction number at 0, block averaging, an empty
// result mask and an averaging time of -1.0. A default QTime is null, so the first system take
// after construction reads the box's charge.
CMDVeskGyrDeviceController::CMDVeskGyrDeviceController()
    : CMDVeskBaseDeviceController()
    , m_Device()
    , m_PlaneCalculator()
    , m_pUpdateController(nullptr)
    , m_LatestData()
    , m_ucTcn(0)
    , m_iAppVersion(0)
    , m_eAveragingMode(CMDCommon::AVERAGING_MODE_BLOCK)
    , m_uiMode0Mask(0)
    , m_dAveragingTime(-1.0)
    , m_ChargeStateTimer()
{
    // Seeds the plane calculator with the device's default area sizes for the three laser
    // positions. ExecuteTakeAreas refreshes it once the sensor has reported its own areas.
    m_PlaneCalculator.SetAreas(m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_END),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_END));
}

CMDVeskGyrDeviceController::~CMDVeskGyrDeviceController()
{
    // Owns the update controller; deleting a null pointer does nothing.
    delete m_pUpdateController;
}

int CMDVeskGyrDeviceController::GetBTCommunicationReadExtendTime() const
{
    return VESKGYRCTL_BT_READ_EXTEND_MS;
}

int CMDVeskGyrDeviceController::GetDeviceInitTime() const
{
    return VESKGYRCTL_INIT_TIME_MS;
}

CMDDevice* CMDVeskGyrDeviceController::GetDevice()
{
    return &m_Device;
}

CMDDeviceMeasurementData* CMDVeskGyrDeviceController::GetLatestData()
{
    return &m_LatestData;
}

void CMDVeskGyrDeviceController::StoreStatus(const CMDStatusSet& status, CMDDeviceMeasurementData* data)
{
    // Takes the device lock so that other threads never see the actual measurement and data with
    // only one of them updated.
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    if (data)
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
}

void CMDVeskGyrDeviceController::PostStatusEvent(const CMDTask& task, CJXEventSensor::ETaskStatus status)
{
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, VeskGyrCtlStatusValues(), status));
}

// Returns MDERROR_OK when the device needs no initialisation or when InitializeDevice succeeds.
// Otherwise an abort or cancel code takes precedence over the generic communication error, so
// callers can tell a stop from a fault.
int CMDVeskGyrDeviceController::EnsureInitialized(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    if (!VeskControllerShared::NeedsInitialization(m_Device) || InitializeDevice(task, conn, data))
        return CMDCommon::MDERROR_OK;
    const int code = IsAbortOrCancel();
    return code != 0 ? code : CMDCommon::MDERROR_COMMUNICATION;
}

bool CMDVeskGyrDeviceController::InitializeDevice(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Filled by InitializeDeviceInfo. It is read only after every step has succeeded, to flag
    // missing linearisation data.
    unsigned short systemStatus = 0;
    // Powering is attempted only when the port is unpowered. On failure, power and communication
    // errors are stored, a DONE event ends the task, and m_bEndEventPosted records that the end
    // event has already gone out.
    if (!conn.IsPortPowered() && !conn.SetPortPower(true)) {
        StoreStatus(
            StatusOf({ CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }),
            data);
        PostStatusEvent(task, CJXEventSensor::TASK_STATUS_DONE);
        m_bEndEventPosted = true;
        return false;
    }
    // The steps run in order and stop at the first false. The adapter box must be set up before
    // any telegram reaches the sensor behind it, and the device information must be read before
    // the status word can be inspected.
    if (!InitializeKobbelModule(task, conn, data) || !InitializeDeviceInfo(task, conn, data, systemStatus))
        return false;
    if (!InitializePowerBit(task, conn, data) || !InitializePlaneAreas(task, conn, data)
        || !InitializeAveraging(task, conn, data))
        return false;

    CMDStatusSet ready = StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
    // Only the device's actual measurement gets the no-linearisation flag; data receives the bare
    // ready status.
    if (CMDVeskTelegramStatus(systemStatus, 0).IsLinearizationError())
        ready << CMDCommon::DEVICE_STATUS_NO_LINEARIZATION_DATA;
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->SetValue(ready, MD_VALUE_DEVICE_STATUS, 1, 0);
    if (data)
        data->SetValue(StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
    // The box's charge is read anew by the next take.
    m_Device.GetActualMeasurement()->Reset(MD_VALUE_KOBBEL_BATTERY_LEVEL, 1);
    // Sets the timer to midnight, which is not a null QTime. The next system take then sees the
    // clock's time of day as the elapsed time. For example, at 12:00 that is 43,200,000 ms, beyond
    // the 599,999 ms period, so the charge is read.
    m_ChargeStateTimer = QTime(0, 0, 0, 0);
    m_Device.Release();
    // An INTERIM event, not DONE, because the task that triggered the initialisation still has to
    // run.
    PostStatusEvent(task, CJXEventSensor::TASK_STATUS_INTERIM);
    return true;
}

bool CMDVeskGyrDeviceController::InitializeDeviceInfo(const CMDTask& task, CMDActiveConnectionManager& conn,
    CMDDeviceMeasurementData* data, unsigned short& systemStatus)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::InitializeDeviceInfo(
        *this, task, conn, data, systemStatus);
}

bool CMDVeskGyrDeviceController::InitializeKobbelModule(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // On a cable port there is no adapter box, so this step succeeds without doing anything.
    if (!CJXPort::IsRadioPort(GetCommunicationPort()))
        return true;
    m_Device.Obtain();
    // The name is copied under the device lock and matched after the lock is released.
    const QString name = m_Device.GetBluetoothName();
    m_Device.Release();
    const char* const prefixes[] = { CJXBluetoothName::GetKobbelPrefixName(),
        CJXBluetoothName::GetEXKobbelPrefixName(), CJXBluetoothName::GetTarvixWirelessPrefixName() };
    bool boxed = false;
    // A case-sensitive match of any of the three prefixes anywhere in the name counts as an
    // adapter box. The short-circuit stops further searching once one prefix has matched.
    for (const char* prefix : prefixes)
        boxed = boxed || name.contains(QLatin1String(prefix), Qt::CaseSensitive);
    // A radio port without an adapter box in front of the sensor.
    if (!boxed) {
        PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
        return false;
    }
    CMDKobbelDeviceController* box = m_Device.GetKobbelController();
    if (!box) {
        PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
        return false;
    }
    // The box reports success with 0. On any other result the port is inactivated before the error
    // is posted, so the next task starts from a fresh connection.
    if (box->InitializeKobbel(conn, CMDCommon::DEVICE_TYPE_VESKGYR) == 0)
        return true;
    conn.InactivatePort();
    PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
    return false;
}

bool CMDVeskGyrDeviceController::InitializePowerBit(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Every new telegram takes the next transaction number, so consecutive requests carry distinct
    // numbers until the counter wraps at 255.
    CMDVeskGyrTelegramResetPowerStatus telegram(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    return InitExchange(telegram, task, conn, data);
}

bool CMDVeskGyrDeviceController::InitializePlaneAreas(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::InitializePlaneAreas(*this, task, conn, data);
}

bool CMDVeskGyrDeviceController::InitializeAveraging(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::InitializeAveraging(*this, task, conn, data);
}

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteReset(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Forwarded to the shared template. Its friendship gives it access to the protected helpers
    // and members used below.
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteReset(*this, task, conn, data);
}

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteClear(
    const CMDTask&, CMDActiveConnectionManager&, CMDDeviceMeasurementData*)
{
    // qFatal ends the program, so a clear task reaching this controller is a programming error,
    // not a runtime failure.
    qFatal("CMDVeskGyrDeviceController::ExecuteCLear(). Unsupported task TASK_CLEAR for VESK Gyr sensor");
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDVeskGyrDeviceController::GetAveragingMode0(const CMDTask& task) const
{
    // Falls back to 0 when the task does not set MD_VALUE_AVERAGING_MODE.
    if (task.m_Parameters.IsValueSet(MD_VALUE_AVERAGING_MODE))
        return task.m_Parameters.GetInt(MD_VALUE_AVERAGING_MODE);
    return 0;
}

unsigned int CMDVeskGyrDeviceController::GetMode0Mask(const CJXValueSet& values) const
{
    // Passes VeskControllerShared::MaskOf a table of the bits 1, 2, 4 and 8, each paired with the
    // value identifiers listed beside it. Adding a value that the sensor reports in a new result
    // block means adding its identifier to the matching bit's list.
    return VeskControllerShared::MaskOf(values,
        { { 1,
              { 0, 1, 35, 36, 37, 38, 40, 44, 47, 112, 134, 139, 140, 141, 143, 144, 145, 146, 148, 159,
                  169 } },
            { 2, { 107, 108, 154, 155 } }, { 4, { 100, 110, 111, 151, 157, 158 } },
            { 8, { 113, 114, 115, 117, 153, 161, 162, 163 } } });
}

unsigned int CMDVeskGyrDeviceController::GetSweepMode0Mask(const CJXValueSet& values) const
{
    // The same kind of table as GetMode0Mask, for the identifiers a sweep can deliver.
    return VeskControllerShared::MaskOf(values,
        { { 1, { 170, 171, 172, 176, 177, 178, 179, 180, 190, 197 } }, { 2, { 185, 186 } },
            { 4, { 188, 189 } }, { 8, { 184, 192, 193, 194 } } });
}

// Result transfer.

void CMDVeskGyrDeviceController::SetActualCoordData(const CMDVeskGyrTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    // The two null arguments are handed to the shared transfer in both the actual and average
    // coordinate variants. The family tag selects the VeskGyr layout.
    CMDVeskResultTransfer::ActualCoord(
        CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, status, nullptr, nullptr, data);
}

void CMDVeskGyrDeviceController::SetAverageCoordData(const CMDVeskGyrTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageCoord(
        CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, status, nullptr, nullptr, data);
}

void CMDVeskGyrDeviceController::SetActualAccData(
    const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualAcc(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, data);
}

void CMDVeskGyrDeviceController::SetAverageAccData(
    const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageAcc(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, data);
}

void CMDVeskGyrDeviceController::SetActualLaserData(
    const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualLaser(telegram, data);
}

void CMDVeskGyrDeviceController::SetAverageLaserData(
    const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageLaser(telegram, data);
}

void CMDVeskGyrDeviceController::SetActualAdaptData(const CMDVeskGyrTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualAdapt(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, status, data);
}

void CMDVeskGyrDeviceController::SetAverageAdaptData(const CMDVeskGyrTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageAdapt(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, status, data);
}

void CMDVeskGyrDeviceController::SetSweepActualCoordData(const CMDVeskGyrTelegramSweepResult& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualCoord(
        CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, status, nullptr, nullptr, data);
}

// i is the point's position within this answer and base is the offset of the answer's first point,
// so that points from successive polls follow one another in data.
void CMDVeskGyrDeviceController::SetSweepCoordData(const CMDVeskGyrTelegramSweepResult& telegram,
    const CMDVeskTelegramStatus& status, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepCoord(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, status, i, base, data);
}

void CMDVeskGyrDeviceController::SetSweepActualAccData(
    const CMDVeskGyrTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualAcc(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, data);
}

void CMDVeskGyrDeviceController::SetSweepActualLaserData(
    const CMDVeskGyrTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualLaser(telegram, data);
}

void CMDVeskGyrDeviceController::SetSweepActualAdaptData(
    const CMDVeskGyrTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualAdapt(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, data);
}

void CMDVeskGyrDeviceController::SetSweepAccData(
    const CMDVeskGyrTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepAcc(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, i, base, data);
}

void CMDVeskGyrDeviceController::SetSweepLaserData(
    const CMDVeskGyrTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepLaser(telegram, i, base, data);
}

void CMDVeskGyrDeviceController::SetSweepAdaptData(
    const CMDVeskGyrTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepAdapt(CMDVeskResultTransfer::FAMILY_VESKGYR, telegram, i, base, data);
}

// Take tasks.

const int CMDVeskGyrDeviceController::m_aValuesCheckOrder[71] = { 139, 140, 141, 169, 143, 144, 145, 146, 148,
    149, 150, 151, 152, 153, 154, 155, 157, 158, 159, 160, 161, 162, 163, 165, 0, 1, 44, 134, 35, 36, 37, 38,
    47, 97, 99, 100, 106, 138, 107, 108, 110, 111, 112, 113, 114, 115, 117, 55, 56, 57, 58, 62, 60, 101, 102,
    103, 104, 105, 121, 122, 123, 124, 125, 126, 127, 128, 129, 131, 132, 130, 40 };

int CMDVeskGyrDeviceController::SendMode0(CMDActiveConnectionManager& conn)
{
    // Built from the members, not the task, so the averaging mode, mask and averaging time must be
    // set before this is called. The constant -1.0 from the constructor is sent as it stands if
    // nothing has set the time.
    CMDVeskGyrTelegramSetMeasMode0 mode(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    mode.SetAveragingMode(m_eAveragingMode);
    mode.SetResultRequestMask(m_uiMode0Mask);
    mode.SetAveragingTime(m_dAveragingTime);
    return ExchangeVesk(mode, conn, false);
}

void CMDVeskGyrDeviceController::SetActualBlocks(const CMDVeskGyrTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    // Fills coordinates, acceleration, laser and adapter values from one answer.
    SetActualCoordData(telegram, status, data);
    SetActualAccData(telegram, data);
    SetActualLaserData(telegram, data);
    SetActualAdaptData(telegram, status, data);
}

void CMDVeskGyrDeviceController::SetAverageBlocks(const CMDVeskGyrTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    // Same four blocks as SetActualBlocks, with laser before acceleration.
    SetAverageCoordData(telegram, status, data);
    SetAverageLaserData(telegram, data);
    SetAverageAccData(telegram, data);
    SetAverageAdaptData(telegram, status, data);
}

void CMDVeskGyrDeviceController::RemoveActualValues(CMDDeviceMeasurementData& data)
{
    // Each pair is a value identifier and an index. Only these entries are removed; every other
    // value in data stays as it is.
    VeskControllerShared::RemovePairs(data,
        { { 35, 1 }, { 36, 1 }, { 36, 2 }, { 37, 1 }, { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 }, { 44, 1 },
            { 38, 1 }, { 100, 1 }, { 112, 1 }, { 112, 2 }, { 110, 1 }, { 111, 1 }, { 107, 1 }, { 108, 1 },
            { 113, 1 }, { 114, 1 }, { 113, 2 }, { 114, 2 }, { 115, 1 }, { 117, 1 } });
}

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteTake(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // The take template walks m_aValuesCheckOrder and calls the sub-take members below for the
    // requested values.
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteTake(*this, task, conn, data);
}

int CMDVeskGyrDeviceController::ExecuteTakePoint(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, CJXValueSet sub)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteTakePoint(*this, task, conn, data, sub);
}

int CMDVeskGyrDeviceController::ExecuteTakeAveragedPoint(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, CJXValueSet sub)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteTakeAveragedPoint(
        *this, task, conn, data, sub);
}

int CMDVeskGyrDeviceController::ExecuteTakeVersion(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteTakeVersion(*this, conn, data);
}

int CMDVeskGyrDeviceController::ExecuteTakeLaserInfo(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteTakeLaserInfo(*this, conn, data);
}

int CMDVeskGyrDeviceController::ExecuteTakeAreas(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // A pending abort or cancel ends the sub-take before anything is sent.
    int result = IsAbortOrCancel();
    if (result != 0)
        return result;
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    CMDStatusSet status = VeskControllerShared::SubTakeStatus(data);
    // The writer copies the answered areas into m_Device and data through its Extended or Basic
    // member.
    VeskControllerShared::VeskAreaWriter<CMDVeskGyrDevice> writer(m_Device, *data);
    // The extended request first; a sensor that cannot answer it gets the
    // basic one.
    CMDVeskGyrTelegramGetDetectorAreasEx extended(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    // TransmitVesk's result decides the branch. The abort check that follows wins over that
    // result, so a stopped task returns its stop code even after a successful transmit.
    result = TransmitVesk(extended, conn);
    int stop = IsAbortOrCancel();
    if (stop != 0)
        return stop;
    if (result == 0) {
        // A negative acknowledgement to the extended request is answered by exchanging the same
        // extended telegram again; any failure of that exchange is returned.
        if (extended.IsAnswerNack()) {
            result = ExchangeVesk(extended, conn, false);
            if (result != 0)
                return result;
        }
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        // The lock is taken in each branch only after every early return, so no path leaves the
        // device locked. The single release below covers both branches.
        m_Device.Obtain();
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        writer.Extended(extended);
    } else {
        // Used when the extended transmit did not succeed. Its exchange is called with true,
        // unlike the extended one.
        CMDVeskGyrTelegramGetAreas basic(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
        result = ExchangeVesk(basic, conn, true);
        if (result != 0)
            return result;
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        m_Device.Obtain();
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        writer.Basic(basic);
    }
    m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    // Runs after the lock is released and re-reads the areas the writer has just stored, so later
    // plane calculations use the sensor's own sizes.
    m_PlaneCalculator.SetAreas(m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_END),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_END));
    return CMDCommon::MDERROR_OK;
}

int CMDVeskGyrDeviceController::ExecuteTakeKobbelPower(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Stays -1 unless ExecuteChargeState supplies a level. The value is stored only when the
    // charge call returns 0.
    int level = -1;
    int result = IsAbortOrCancel();
    if (result != 0)
        return result;
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    CMDStatusSet status = VeskControllerShared::SubTakeStatus(data);
    status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    // Decided by the task's port. On a cable the battery level is cleared in both targets and the
    // ready status is stored.
    if (!CJXPort::IsRadioPort(task.m_ePort)) {
        // No adapter box on the cable.
        m_Device.Obtain();
        m_Device.GetActualMeasurement()->Reset(MD_VALUE_KOBBEL_BATTERY_LEVEL, 1);
        data->Reset(MD_VALUE_KOBBEL_BATTERY_LEVEL, 1);
        m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        m_Device.Release();
        return CMDCommon::MDERROR_OK;
    }
    // The automatic takes read the box's battery only every ten minutes.
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM && !m_ChargeStateTimer.isNull()
        && ChargeStateElapsedMs() <= VESKGYRCTL_CHARGE_STATE_PERIOD_MS) {
        m_Device.Obtain();
        m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        m_Device.Release();
        return CMDCommon::MDERROR_OK;
    }
    CMDDevice* device = GetDevice();
    CMDKobbelDeviceController* box = device ? device->GetKobbelController() : nullptr;
    // A missing box controller is reported as MDERROR_OUT_OF_MEMORY.
    if (!box)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    const int charge = box->ExecuteChargeState(conn, level);
    // An abort or cancel during the read returns before the timer restarts, so the next system
    // take tries again.
    result = IsAbortOrCancel();
    if (result != 0)
        return result;
    // Restarted whether or not the read succeeded, so a failing box is also asked again only after
    // the period.
    RestartChargeStateTimer();
    m_Device.Obtain();
    // Writes the same outcome into the actual measurement and into data: the level on success,
    // otherwise a reset so that no stale level remains.
    for (CMDDeviceMeasurementData* target : { m_Device.GetActualMeasurement(), data }) {
        if (charge == 0)
            target->SetValue(level, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0);
        else
            target->Reset(MD_VALUE_KOBBEL_BATTERY_LEVEL, 1);
    }
    m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    return CMDCommon::MDERROR_OK;
}

// Sweep tasks.

// Nothing to prepare for a VeskGyr sensor.
CMDCommon::EError CMDVeskGyrDeviceController::PrepareStartEvents(
    const CMDTask&, CMDActiveConnectionManager&, CMDDeviceMeasurementData*)
{
    return CMDCommon::MDERROR_OK;
}

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteStartSweep(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskSweepTask<CMDVeskGyrDeviceController>::ExecuteStartSweep(*this, task, conn, data);
}

int CMDVeskGyrDeviceController::RunSweepMeasurement(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskSweepTask<CMDVeskGyrDeviceController>::RunSweepMeasurement(*this, task, conn, data);
}

int CMDVeskGyrDeviceController::TransmitSweepAndCollectData(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, bool& finished)
{
    // Passes a default-constructed CMDParameters for each poll.
    return CMDVeskSweepTask<CMDVeskGyrDeviceController>::TransmitSweepAndCollectData(
        *this, conn, CMDParameters(), data, finished);
}

void CMDVeskGyrDeviceController::ParseSweepParameters(
    const CMDTask& task, CMDVeskGyrTelegramSetMeasMode0& mode, CMDVeskGyrTelegramStartSweep& start)
{
    CMDVeskSweepTask<CMDVeskGyrDeviceController>::ParseSweepParameters(*this, task, mode, start);
}

// Settings tasks.

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteSet(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskSetTask<CMDVeskGyrDeviceController>::ExecuteSet(*this, task, conn, data);
}

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteSetAveraging(
    const CMDTask& task, CMDDeviceMeasurementData* data)
{
    return CMDVeskSetTask<CMDVeskGyrDeviceController>::ExecuteSetAveraging(*this, task, data);
}

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteSetAreas(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskSetTask<CMDVeskGyrDeviceController>::ExecuteSetAreas(*this, task, conn, data);
}

// Firmware update.

CMDCommon::EError CMDVeskGyrDeviceController::ExecuteFwUpdate(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskGyrDeviceController>::ExecuteFwUpdate(*this, task, conn, data);
}

void CMDVeskGyrDeviceController::RestartChargeStateTimer()
{
    // Stores the clock's time of day. The value is below 86,400,000, so it fits in an int and is
    // valid for a QTime.
    m_ChargeStateTimer = QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(CMDCpuTaskThread::s_pfnClockMs() % VESKGYRCTL_DAY_MS));
}

long long CMDVeskGyrDeviceController::ChargeStateElapsedMs() const
{
    const long long now = CMDCpuTaskThread::s_pfnClockMs() % VESKGYRCTL_DAY_MS;
    // Adds a day before the modulo so that a read which crossed midnight gives a positive result.
    // For example, a timer at 86,399,000 and a time of day of 500 give (500 - 86,399,000 +
    // 86,400,000) % 86,400,000 = 1,500 ms.
    return (now - m_ChargeStateTimer.msecsSinceStartOfDay() + VESKGYRCTL_DAY_MS) % VESKGYRCTL_DAY_MS;
}
