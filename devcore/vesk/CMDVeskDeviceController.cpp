/*
 * Runs the tasks of a Vesk laser sensor over an active connection: initialization, takes of
 * points, averaged points, version, laser info, detector areas and vibration, sweeps, settings,
 * reset and firmware update. Most task bodies live in the shared templates CMDVeskCommonTask,
 * CMDVeskSweepTask and CMDVeskSetTask, instantiated with this controller, which call back into its
 * Initialize steps, mask tables and result-transfer hooks. State shared across tasks includes the
 * device object m_Device, written only between Obtain and Release, and the plane calculator, whose
 * areas are copied from the device. The calls also use the sensor's application version
 * m_iAppVersion, which gates newer telegrams, and the mode0 fields that SendMode0 sends.
 */
#include "devcore/vesk/CMDVeskDeviceController.h"

#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskCommonTask.h"
#include "devcore/vesk/CMDVeskControllerShared.h"
#include "devcore/vesk/CMDVeskSetTask.h"
#include "devcore/vesk/CMDVeskSweepTask.h"
#include "devcore/vesk/CMDVeskUpdateController.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramGetAreas.h"
#include "devproto/CMDVeskTelegramGetBtMode.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskTelegramGetVibResult.h"
#include "devproto/CMDVeskTelegramLaserInfo.h"
#include "devproto/CMDVeskTelegramReset.h"
#include "devproto/CMDVeskTelegramResetPowerStatus.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramSetBtMode.h"
#include "devproto/CMDVeskTelegramSetMeasMode0.h"
#include "devproto/CMDVeskTelegramStartVibMeas.h"
#include "devproto/CMDVeskTelegramStatus.h"
#include "devproto/CMDVeskTelegramSweepResult.h"

#include <QtGlobal>

namespace {

using namespace JXCommonValues;
using VeskControllerShared::StatusOf;

// Extra read time in milliseconds that GetBTCommunicationReadExtendTime reports for Bluetooth
// communication.
const int VESKCTL_BT_READ_EXTEND_MS = 1000;
// A reset sensor restarts within this time.
const int VESKCTL_RESTART_WAIT_MS = 4000;
// Firmware versions (major * 100 + minor) from which the requests exist.
const int VESKCTL_BT_MODE_MIN_VERSION = 103;
// From this version on, ExecuteTakeAreas asks for the extended detector areas; a sensor reporting
// version 105 gets the basic GetAreas telegram instead.
const int VESKCTL_EXT_AREAS_MIN_VERSION = 112;
// Fallback poll interval in milliseconds, handed to PollIntervalMs together with the task when a
// vibration measurement is polled.
const int VESKCTL_VIBRATION_POLL_MS = 500;
// Flag values for CMDVeskTelegramStartVibMeas: one starts a measurement, the other cancels the
// running one.
const unsigned char VESKCTL_VIBRATION_START = 0;
const unsigned char VESKCTL_VIBRATION_CANCEL = 4;

// The value set named in status events, which carry only the device status.
CJXValueSet VeskCtlStatusValues()
{
    return CJXValueSet() << MD_VALUE_DEVICE_STATUS;
}

} // namespace

// Mode0 fields start at block averaging, an empty request mask and an averaging time of -1 until a
// task sets them.
CMDVeskDeviceController::CMDVeskDeviceController()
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
{
    // Seeds the plane calculator with the device's current areas, so coordinate results computed
    // before any area take still have areas; ExecuteTakeAreas repeats this after reading the
    // sensor's areas.
    m_PlaneCalculator.SetAreas(m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_END),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_END));
}

// The controller owns the update controller; deleting a null pointer does nothing.
CMDVeskDeviceController::~CMDVeskDeviceController()
{
    delete m_pUpdateController;
}

int CMDVeskDeviceController::GetBTCommunicationReadExtendTime() const
{
    return VESKCTL_BT_READ_EXTEND_MS;
}

// Both accessors return pointers to members, valid for as long as the controller lives.
CMDDevice* CMDVeskDeviceController::GetDevice()
{
    return &m_Device;
}

CMDDeviceMeasurementData* CMDVeskDeviceController::GetLatestData()
{
    return &m_LatestData;
}

// Writes the same status to the device's own measurement and, when data is non-null, to the task's
// data, all under the device lock.
void CMDVeskDeviceController::StoreStatus(const CMDStatusSet& status, CMDDeviceMeasurementData* data)
{
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    if (data)
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
}

void CMDVeskDeviceController::PostStatusEvent(const CMDTask& task, CJXEventSensor::ETaskStatus status)
{
    // The event names only the device-status value, through VeskCtlStatusValues.
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, VeskCtlStatusValues(), status));
}

// Returns OK when no initialization is needed or when it succeeds; on failure a pending abort or
// cancel code wins over the communication error.
int CMDVeskDeviceController::EnsureInitialized(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    if (!VeskControllerShared::NeedsInitialization(m_Device) || InitializeDevice(task, conn, data))
        return CMDCommon::MDERROR_OK;
    const int code = IsAbortOrCancel();
    return code != 0 ? code : CMDCommon::MDERROR_COMMUNICATION;
}

bool CMDVeskDeviceController::InitializeDevice(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Filled by InitializeDeviceInfo and read at the end for the linearization flag; a second
    // device-info read after a mode change overwrites it.
    unsigned short systemStatus = 0;
    // The port must have power before any telegram; on failure both power and communication errors
    // are stored, the task ends with a DONE event and m_bEndEventPosted records that this end
    // event has been sent.
    if (!conn.IsPortPowered() && !conn.SetPortPower(true)) {
        StoreStatus(
            StatusOf({ CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }),
            data);
        PostStatusEvent(task, CJXEventSensor::TASK_STATUS_DONE);
        m_bEndEventPosted = true;
        return false;
    }
    if (!InitializeDeviceInfo(task, conn, data, systemStatus))
        return false;
    // InitializeBtMode checks the version again itself, so this check only keeps older sensors
    // from entering it.
    if (m_iAppVersion >= VESKCTL_BT_MODE_MIN_VERSION) {
        bool changed = false;
        if (!InitializeBtMode(task, conn, data, changed))
            return false;
        // The sensor restarted with its new mode: read it again.
        if (changed && !InitializeDeviceInfo(task, conn, data, systemStatus))
            return false;
    }
    // Short-circuit order: power bit, then plane areas, then averaging; the first failing step
    // stops initialization.
    if (!InitializePowerBit(task, conn, data) || !InitializePlaneAreas(task, conn, data)
        || !InitializeAveraging(task, conn, data))
        return false;

    // The device's own measurement gets READY plus NO_LINEARIZATION_DATA when the system status
    // reports a linearization error, while the task data below gets READY alone.
    CMDStatusSet ready = StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
    if (CMDVeskTelegramStatus(systemStatus, 0).IsLinearizationError())
        ready << CMDCommon::DEVICE_STATUS_NO_LINEARIZATION_DATA;
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->SetValue(ready, MD_VALUE_DEVICE_STATUS, 1, 0);
    if (data)
        data->SetValue(StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    // INTERIM rather than DONE, because the task that needed initialization still has its own work
    // to do.
    PostStatusEvent(task, CJXEventSensor::TASK_STATUS_INTERIM);
    return true;
}

bool CMDVeskDeviceController::InitializeDeviceInfo(const CMDTask& task, CMDActiveConnectionManager& conn,
    CMDDeviceMeasurementData* data, unsigned short& systemStatus)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::InitializeDeviceInfo(
        *this, task, conn, data, systemStatus);
}

bool CMDVeskDeviceController::InitializeBtMode(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, bool& changed)
{
    // Cleared first so that every early return reports that the sensor was not restarted.
    changed = false;
    if (m_iAppVersion < VESKCTL_BT_MODE_MIN_VERSION)
        return true;
    CMDVeskTelegramGetBtMode get(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    if (!InitExchange(get, task, conn, data))
        return false;
    const CMDCommon::EBluetoothMode mode = CMDSensorModel::GetBluetoothMode();
    // The sensor's mode already matches the model's mode, so nothing is written and no restart
    // happens.
    if (get.GetBluetoothMode() == static_cast<unsigned int>(mode))
        return true;

    changed = true;
    // Writes the new mode, then resets the sensor; changed stays true even if one of these
    // exchanges fails.
    CMDVeskTelegramSetBtMode set(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    set.SetBluetoothMode(mode);
    if (!InitExchange(set, task, conn, data))
        return false;
    CMDVeskTelegramReset reset(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    if (!InitExchange(reset, task, conn, data))
        return false;
    // The sensor restarts after the reset, so the port is closed and the controller waits
    // VESKCTL_RESTART_WAIT_MS (4000 ms) before the caller reads the device information again.
    conn.ClosePort();
    MSleep(VESKCTL_RESTART_WAIT_MS);
    return true;
}

bool CMDVeskDeviceController::InitializePowerBit(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Sent on every initialization, after the optional mode change.
    CMDVeskTelegramResetPowerStatus telegram(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    return InitExchange(telegram, task, conn, data);
}

bool CMDVeskDeviceController::InitializePlaneAreas(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::InitializePlaneAreas(*this, task, conn, data);
}

bool CMDVeskDeviceController::InitializeAveraging(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::InitializeAveraging(*this, task, conn, data);
}

CMDCommon::EError CMDVeskDeviceController::ExecuteReset(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteReset(*this, task, conn, data);
}

CMDCommon::EError CMDVeskDeviceController::ExecuteClear(
    const CMDTask&, CMDActiveConnectionManager&, CMDDeviceMeasurementData*)
{
    // In Qt's default message handler qFatal ends the program, so a TASK_CLEAR task must never be
    // routed to this controller; the return only satisfies the signature.
    qFatal("CMDVeskDeviceController::ExecuteCLear(). Unsupported task TASK_CLEAR for VESK sensor");
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDVeskDeviceController::GetAveragingMode0(const CMDTask& task) const
{
    // Without an averaging mode in the task parameters, mode 0 is used.
    if (task.m_Parameters.IsValueSet(MD_VALUE_AVERAGING_MODE))
        return task.m_Parameters.GetInt(MD_VALUE_AVERAGING_MODE);
    return 0;
}

unsigned int CMDVeskDeviceController::GetMode0Mask(const CJXValueSet& values) const
{
    // The table pairs each mode0 request bit with value ids; bit 1 covers the largest group, and
    // bit 64 is paired only with ids 39 and 147.
    return VeskControllerShared::MaskOf(values,
        { { 1,
              { 0, 1, 35, 36, 37, 38, 40, 44, 45, 47, 99, 112, 134, 139, 140, 141, 142, 143, 144, 145, 146,
                  148, 150, 159, 169 } },
            { 2, { 107, 108, 109, 154, 155, 156 } }, { 4, { 100, 110, 111, 151, 157, 158 } },
            { 8, { 113, 114, 115, 116, 117, 153, 161, 162, 163, 164, 165 } },
            { 16, { 118, 119, 120, 166, 167, 168 } }, { 64, { 39, 147 } } });
}

unsigned int CMDVeskDeviceController::GetSweepMode0Mask(const CJXValueSet& values) const
{
    // The sweep table uses bits 1, 2, 4 and 8 only, with value ids from 170 to 197.
    return VeskControllerShared::MaskOf(values,
        { { 1, { 170, 171, 172, 173, 176, 177, 178, 179, 180, 182, 190, 197 } }, { 2, { 185, 186, 187 } },
            { 4, { 188, 189 } }, { 8, { 184, 192, 193, 194, 195, 196 } } });
}

// Result transfer.

void CMDVeskDeviceController::SetActualCoordData(const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters& parameters, CMDDeviceMeasurementData* data)
{
    // Coordinate transfers also need the task parameters and the plane calculator; every hook
    // passes FAMILY_VESK where the transfer function takes a family.
    CMDVeskResultTransfer::ActualCoord(
        CMDVeskResultTransfer::FAMILY_VESK, telegram, status, &parameters, &m_PlaneCalculator, data);
}

void CMDVeskDeviceController::SetAverageCoordData(const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters& parameters, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageCoord(
        CMDVeskResultTransfer::FAMILY_VESK, telegram, status, &parameters, &m_PlaneCalculator, data);
}

void CMDVeskDeviceController::SetActualAccData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualAcc(CMDVeskResultTransfer::FAMILY_VESK, telegram, data);
}

void CMDVeskDeviceController::SetAverageAccData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageAcc(CMDVeskResultTransfer::FAMILY_VESK, telegram, data);
}

void CMDVeskDeviceController::SetActualLaserData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    // Laser, vibration and LED transfers take no family argument.
    CMDVeskResultTransfer::ActualLaser(telegram, data);
}

void CMDVeskDeviceController::SetAverageLaserData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageLaser(telegram, data);
}

void CMDVeskDeviceController::SetActualAdaptData(const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualAdapt(CMDVeskResultTransfer::FAMILY_VESK, telegram, status, data);
}

void CMDVeskDeviceController::SetAverageAdaptData(const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageAdapt(CMDVeskResultTransfer::FAMILY_VESK, telegram, status, data);
}

void CMDVeskDeviceController::SetActualVibData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualVib(telegram, data);
}

void CMDVeskDeviceController::SetAverageVibData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageVib(telegram, data);
}

void CMDVeskDeviceController::SetActualLedData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::ActualLed(telegram, data);
}

void CMDVeskDeviceController::SetAverageLedData(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::AverageLed(telegram, data);
}

void CMDVeskDeviceController::SetSweepActualCoordData(const CMDVeskTelegramSweepResult& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters& parameters, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualCoord(
        CMDVeskResultTransfer::FAMILY_VESK, telegram, status, &parameters, &m_PlaneCalculator, data);
}

// The parameters are not used for sweep points; the point index i and base are passed on
// unchanged.
void CMDVeskDeviceController::SetSweepCoordData(const CMDVeskTelegramSweepResult& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters&, int i, int base,
    CMDDeviceMeasurementData* data)
{
    // Unlike SetSweepActualCoordData, this call gets no plane calculator.
    CMDVeskResultTransfer::SweepCoord(CMDVeskResultTransfer::FAMILY_VESK, telegram, status, i, base, data);
}

void CMDVeskDeviceController::SetSweepActualAccData(
    const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualAcc(CMDVeskResultTransfer::FAMILY_VESK, telegram, data);
}

void CMDVeskDeviceController::SetSweepActualLaserData(
    const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualLaser(telegram, data);
}

void CMDVeskDeviceController::SetSweepActualAdaptData(
    const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepActualAdapt(CMDVeskResultTransfer::FAMILY_VESK, telegram, data);
}

void CMDVeskDeviceController::SetSweepAccData(
    const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepAcc(CMDVeskResultTransfer::FAMILY_VESK, telegram, i, base, data);
}

void CMDVeskDeviceController::SetSweepLaserData(
    const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepLaser(telegram, i, base, data);
}

void CMDVeskDeviceController::SetSweepAdaptData(
    const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    CMDVeskResultTransfer::SweepAdapt(CMDVeskResultTransfer::FAMILY_VESK, telegram, i, base, data);
}

// Take tasks.

const int CMDVeskDeviceController::m_aValuesCheckOrder[87] = { 139, 140, 141, 142, 169, 143, 144, 145, 146,
    147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 167, 168,
    166, 0, 1, 44, 45, 134, 35, 36, 37, 38, 39, 47, 97, 99, 100, 106, 107, 108, 109, 110, 111, 112, 113, 114,
    115, 116, 117, 119, 120, 118, 79, 80, 41, 55, 56, 57, 58, 62, 60, 101, 102, 103, 104, 105, 121, 122, 123,
    124, 125, 128, 129, 130, 126, 127, 131, 132, 40 };

int CMDVeskDeviceController::SendMode0(CMDActiveConnectionManager& conn)
{
    // Sends the current averaging mode, request mask and averaging time in one telegram, so the
    // three fields must be set before calling.
    CMDVeskTelegramSetMeasMode0 mode(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    mode.SetAveragingMode(m_eAveragingMode);
    mode.SetResultRequestMask(m_uiMode0Mask);
    mode.SetAveragingTime(m_dAveragingTime);
    // Returns the exchange's code; any nonzero value is passed on to the caller.
    return ExchangeVesk(mode, conn, false);
}

void CMDVeskDeviceController::SetActualBlocks(const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters& parameters, CMDDeviceMeasurementData* data)
{
    // Writes every result block of one Result0 telegram into data; each hook goes to the matching
    // CMDVeskResultTransfer function.
    SetActualCoordData(telegram, status, parameters, data);
    SetActualAccData(telegram, data);
    SetActualLaserData(telegram, data);
    SetActualAdaptData(telegram, status, data);
    SetActualVibData(telegram, data);
    SetActualLedData(telegram, data);
}

void CMDVeskDeviceController::SetAverageBlocks(const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters& parameters, CMDDeviceMeasurementData* data)
{
    // Same blocks as SetActualBlocks but from the averaged fields, with the laser block written
    // before the acceleration block.
    SetAverageCoordData(telegram, status, parameters, data);
    SetAverageLaserData(telegram, data);
    SetAverageAccData(telegram, data);
    SetAverageAdaptData(telegram, status, data);
    SetAverageVibData(telegram, data);
    SetAverageLedData(telegram, data);
}

void CMDVeskDeviceController::RemoveActualValues(CMDDeviceMeasurementData& data)
{
    // Removes exactly these listed pairs from data; value 36 appears with 1, 2 and 3, values 0 and
    // 1 also with 1 to 3, and 112, 113 and 114 with 1 and 2.
    VeskControllerShared::RemovePairs(data,
        { { 35, 1 }, { 36, 1 }, { 36, 2 }, { 36, 3 }, { 39, 1 }, { 37, 1 }, { 0, 1 }, { 1, 1 }, { 0, 2 },
            { 1, 2 }, { 0, 3 }, { 1, 3 }, { 44, 1 }, { 45, 1 }, { 99, 1 }, { 38, 1 }, { 100, 1 }, { 112, 1 },
            { 112, 2 }, { 110, 1 }, { 111, 1 }, { 107, 1 }, { 108, 1 }, { 109, 1 }, { 113, 1 }, { 114, 1 },
            { 113, 2 }, { 114, 2 }, { 115, 1 }, { 116, 1 }, { 117, 1 }, { 119, 1 }, { 120, 1 }, { 118, 1 } });
}

CMDCommon::EError CMDVeskDeviceController::ExecuteTake(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteTake(*this, task, conn, data);
}

int CMDVeskDeviceController::ExecuteTakePoint(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, CJXValueSet sub)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteTakePoint(*this, task, conn, data, sub);
}

int CMDVeskDeviceController::ExecuteTakeAveragedPoint(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, CJXValueSet sub)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteTakeAveragedPoint(*this, task, conn, data, sub);
}

int CMDVeskDeviceController::ExecuteTakeVersion(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteTakeVersion(*this, conn, data);
}

int CMDVeskDeviceController::ExecuteTakeLaserInfo(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteTakeLaserInfo(*this, conn, data);
}

int CMDVeskDeviceController::ExecuteTakeAreas(
    CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // A pending abort or cancel stops the take before any telegram is sent.
    int result = IsAbortOrCancel();
    if (result != 0)
        return result;
    // Without a data object the answer would have nowhere to go, so the take fails as a
    // communication error.
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    // Starts from the status returned by SubTakeStatus for the data object, then adds DEVICE_READY
    // once the sensor has answered.
    CMDStatusSet status = VeskControllerShared::SubTakeStatus(data);
    VeskControllerShared::VeskAreaWriter<CMDVeskDevice> writer(m_Device, *data);
    // Sensors from version 112 get the extended detector-area telegram; older ones get the basic
    // one.
    if (m_iAppVersion >= VESKCTL_EXT_AREAS_MIN_VERSION) {
        CMDVeskTelegramGetDetectorAreasEx answer(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
        result = ExchangeVesk(answer, conn, true);
        // A failed exchange returns before Obtain, so the device lock is never left held.
        if (result != 0)
            return result;
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        // The lock taken here is held through the writer and the device's own status write until
        // the Release below.
        m_Device.Obtain();
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        writer.Extended(answer);
    } else {
        CMDVeskTelegramGetAreas answer(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
        result = ExchangeVesk(answer, conn, true);
        if (result != 0)
            return result;
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        m_Device.Obtain();
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        writer.Basic(answer);
    }
    // The device's own measurement receives the same status as the task data.
    m_Device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    // Runs after Release and copies the newly written areas into the plane calculator, so later
    // coordinate results use the sensor's areas.
    m_PlaneCalculator.SetAreas(m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_OK),
        m_Device.GetAreaWidth(CMDCommon::LASER_POSITION_END),
        m_Device.GetAreaHeight(CMDCommon::LASER_POSITION_END));
    return CMDCommon::MDERROR_OK;
}

int CMDVeskDeviceController::ExecuteTakeVibration(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    int result = IsAbortOrCancel();
    if (result != 0)
        return result;
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    // Interval between result polls, derived from the task with 500 ms as the fallback.
    const int poll = VeskControllerShared::PollIntervalMs(task, VESKCTL_VIBRATION_POLL_MS);

    CMDVeskTelegramStartVibMeas start(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    start.SetFlags(VESKCTL_VIBRATION_START);
    // The start is sent with TransmitVesk, and abort or cancel is checked right after it.
    result = TransmitVesk(start, conn);
    int stop = IsAbortOrCancel();
    // Only a cancel also tells the sensor to stop; an abort returns without it. Either code wins
    // over the transmit result.
    if (stop == CMDCommon::MDERROR_MEAS_CANCEL)
        CancelVibration(conn);
    if (stop != 0)
        return stop;
    if (result != 0)
        return result;

    // No time limit of its own: the sensor ends the measurement.
    for (;;) {
        // Abort and cancel are checked both before and after each sleep, so a request is noticed
        // without a further wait.
        result = IsAbortOrCancel();
        if (result != 0)
            return result;
        MSleep(poll);
        result = IsAbortOrCancel();
        if (result != 0)
            return result;
        // A fresh telegram with a new transaction number is built for each poll.
        CMDVeskTelegramGetVibResult answer(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
        bool answered = false;
        // One retry on a NACK: attempt 0 with a NACK loops again, and a second NACK at attempt 1
        // ends the take with a communication error.
        for (int attempt = 0; !answered; ++attempt) {
            result = TransmitVesk(answer, conn);
            stop = IsAbortOrCancel();
            // As after the start, a cancel sends the cancel telegram before returning, and a
            // transmit error counts only when no abort or cancel is pending.
            if (stop == CMDCommon::MDERROR_MEAS_CANCEL)
                CancelVibration(conn);
            if (stop != 0)
                return stop;
            if (result != 0)
                return result;
            answered = !answer.IsAnswerNack();
            if (!answered && attempt > 0)
                return CMDCommon::MDERROR_COMMUNICATION;
        }
        // Each answered poll marks the device as ready in the task data.
        data->SetValue(StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
        const CMDStatusSet measurement = answer.GetStatus();
        // Both velocities are the telegram's values divided by 1000; a raw 2500 becomes 2.5.
        const double rms = answer.GetRmsVelocity() / 1000.0;
        const double zeroPeak = answer.GetZeroPeakVelocity() / 1000.0;
        // The case is chosen from the status by VibrationCaseOf; PENDING and RUNNING keep polling,
        // READY, OVERFLOW and UNSTABLE end with velocities, and any other case ends with the
        // status alone.
        switch (VeskControllerShared::VibrationCaseOf(measurement)) {
        case CMDCommon::MEASUREMENT_STATUS_PENDING: {
            CMDStatusSet stored;
            // When PENDING is already stored, the poll is skipped silently, so a long pending
            // phase posts a single interim event.
            if (data->GetValue(stored, MD_VALUE_MEASUREMENT_STATUS, 1, 0) == CMDCommon::MDERROR_OK
                && stored.IsSet(CMDCommon::MEASUREMENT_STATUS_PENDING))
                break;
            data->SetValue(measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0);
            // The event names the value set in data->m_aValueSetMask[0].
            PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, data->m_aValueSetMask[0],
                CJXEventSensor::TASK_STATUS_INTERIM));
            break;
        }
        // Running results are stored and posted as interim events on every poll until the sensor
        // reports a final state.
        case CMDCommon::MEASUREMENT_STATUS_RUNNING:
            data->SetValue(measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0);
            data->SetValue(rms, MD_VALUE_VELOCITY, 1, 0);
            data->SetValue(zeroPeak, MD_VALUE_VELOCITY_ZERO_PEAK, 1, 0);
            PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, data->m_aValueSetMask[0],
                CJXEventSensor::TASK_STATUS_INTERIM));
            break;
        // Final states store the status and both velocities and end the take successfully.
        case CMDCommon::MEASUREMENT_STATUS_READY:
        case CMDCommon::MEASUREMENT_STATUS_OVERFLOW:
        case CMDCommon::MEASUREMENT_STATUS_UNSTABLE:
            data->SetValue(measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0);
            data->SetValue(rms, MD_VALUE_VELOCITY, 1, 0);
            data->SetValue(zeroPeak, MD_VALUE_VELOCITY_ZERO_PEAK, 1, 0);
            return CMDCommon::MDERROR_OK;
        // Any other state ends the take with OK, storing only the measurement status without
        // velocities.
        default:
            data->SetValue(measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0);
            return CMDCommon::MDERROR_OK;
        }
    }
}

int CMDVeskDeviceController::CancelVibration(CMDActiveConnectionManager& conn)
{
    // Uses the same start telegram with the cancel flag; callers ignore the returned code.
    CMDVeskTelegramStartVibMeas cancel(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    cancel.SetFlags(VESKCTL_VIBRATION_CANCEL);
    return TransmitVesk(cancel, conn);
}

// Sweep tasks.

// The sensor is asked for its device information; the answer is not used.
// A failed exchange closes the port and records the sensor as off.
CMDCommon::EError CMDVeskDeviceController::PrepareStartEvents(
    const CMDTask&, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData*)
{
    CMDVeskTelegramDevInfo telegram(NextTcn(), m_AnswerBuffer, m_SecondBuffer);
    const int result = TransmitVesk(telegram, conn);
    if (result != CMDCommon::MDERROR_OK) {
        conn.ClosePort();
        SetPowerOff();
    }
    // The int code from TransmitVesk is returned cast to EError.
    return static_cast<CMDCommon::EError>(result);
}

CMDCommon::EError CMDVeskDeviceController::ExecuteStartSweep(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // The sweep start, the measurement loop, the data collection and the parameter parsing are all
    // done by CMDVeskSweepTask, which calls back into this controller.
    return CMDVeskSweepTask<CMDVeskDeviceController>::ExecuteStartSweep(*this, task, conn, data);
}

int CMDVeskDeviceController::RunSweepMeasurement(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskSweepTask<CMDVeskDeviceController>::RunSweepMeasurement(*this, task, conn, data);
}

int CMDVeskDeviceController::TransmitSweepAndCollectData(CMDActiveConnectionManager& conn,
    const CMDParameters& parameters, CMDDeviceMeasurementData* data, bool& finished)
{
    return CMDVeskSweepTask<CMDVeskDeviceController>::TransmitSweepAndCollectData(
        *this, conn, parameters, data, finished);
}

void CMDVeskDeviceController::ParseSweepParameters(
    const CMDTask& task, CMDVeskTelegramSetMeasMode0& mode, CMDVeskTelegramStartSweep& start)
{
    CMDVeskSweepTask<CMDVeskDeviceController>::ParseSweepParameters(*this, task, mode, start);
}

// Settings tasks.

CMDCommon::EError CMDVeskDeviceController::ExecuteSet(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // Set tasks, averaging and areas, are run by CMDVeskSetTask with this controller as its
    // target.
    return CMDVeskSetTask<CMDVeskDeviceController>::ExecuteSet(*this, task, conn, data);
}

CMDCommon::EError CMDVeskDeviceController::ExecuteSetAveraging(
    const CMDTask& task, CMDDeviceMeasurementData* data)
{
    return CMDVeskSetTask<CMDVeskDeviceController>::ExecuteSetAveraging(*this, task, data);
}

CMDCommon::EError CMDVeskDeviceController::ExecuteSetAreas(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    return CMDVeskSetTask<CMDVeskDeviceController>::ExecuteSetAreas(*this, task, conn, data);
}

// Firmware update.

CMDCommon::EError CMDVeskDeviceController::ExecuteFwUpdate(
    const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
{
    // The firmware update is run by CMDVeskCommonTask, like the reset and the other common takes.
    return CMDVeskCommonTask<CMDVeskDeviceController>::ExecuteFwUpdate(*this, task, conn, data);
}
