/*
 * Supplies the task steps both Vesk families share, as static members that take the controller as
 * their first argument. The family's telegram types and special steps come from
 * CMDVeskFamilyTraits. Each step reads and writes the controller's state directly: the transaction
 * counter through NextTcn, the answer buffers every telegram shares, the device and its actual
 * measurement under Obtain and Release, the last sent mode-0 settings and the application version.
 * A take dispatches each requested group to a sub-take that fills the data and returns a code. The
 * task-level members post the error or final event and set m_bEndEventPosted. Abort and cancel are
 * checked around each exchange so they win over a failed answer.
 */
#pragma once

#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskControllerShared.h"
#include "devcore/vesk/CMDVeskFamilyTraits.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegramStatus.h"

#include <QtGlobal>

#include <type_traits>

// The device information, the reset and firmware-update tasks, the take's
// point, averaged-point, version and laser-info sub-takes and the area and
// averaging steps of the initialisation of both Vesk controllers, written
// once: the controllers' members of the same
// names call these with themselves. Controller is CMDVeskDeviceController
// or CMDVeskGyrDeviceController, each a friend.
template <class Controller> class CMDVeskCommonTask {
public:
    using Traits = CMDVeskFamilyTraits<Controller>;

    // The pause after the reset answer, with the port closed, before InitializeDevice sets the
    // sensor up again.
    static const int RESTART_WAIT_MS = 4000;
    // The sensor gets this long to answer again after a failed device information.
    static const int DEVINFO_RETRY_WAIT_MS = 3000;
    // The averaging time in seconds that is used, and written back into the actual measurement,
    // when none is stored. A time of 0 would select automatic averaging instead.
    static constexpr double DEFAULT_AVERAGING_S = 0.1;
    // The polling pause that PollIntervalMs falls back to for averaged takes.
    static const int AVERAGED_POLL_MS = 500;

    static CMDCommon::EError ExecuteReset(
        Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        // Checked before anything else, so a cancelled task sends nothing and posts nothing here.
        int result = c.IsAbortOrCancel();
        if (result != 0)
            return static_cast<CMDCommon::EError>(result);
        if (!data) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, nullptr);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        // The sensor is set up before the reset request; a failure returns its code unchanged.
        result = c.EnsureInitialized(task, conn, data);
        if (result != 0)
            return static_cast<CMDCommon::EError>(result);

        typename Traits::Reset reset(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        result = c.TransmitVesk(reset, conn);
        // The stop check comes between the transmission and its result. A task stopped during the
        // exchange therefore returns its abort or cancel code rather than a communication error.
        const int stop = c.IsAbortOrCancel();
        if (stop != 0)
            return static_cast<CMDCommon::EError>(stop);
        if (result != 0) {
            c.PostErrorComunicationEvent(task, static_cast<CMDCommon::EError>(result), data);
            return static_cast<CMDCommon::EError>(result);
        }
        if (reset.IsAnswerNack()) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        // The port is closed and the sensor gets RESTART_WAIT_MS to restart, then it is set up
        // anew. A failed set-up returns the abort code when there is one, else a communication
        // error, with no event posted here.
        conn.ClosePort();
        c.MSleep(RESTART_WAIT_MS);
        if (!c.InitializeDevice(task, conn, data)) {
            const int code = c.IsAbortOrCancel();
            return static_cast<CMDCommon::EError>(code != 0 ? code : CMDCommon::MDERROR_COMMUNICATION);
        }
        // Success posts the done event with the data's present values and marks it as the task's
        // final event.
        c.PostEventSensor(new CJXEventSensor(
            task.m_iDeviceId, task.m_iTaskId, data->m_aValueSetMask[0], CJXEventSensor::TASK_STATUS_DONE));
        c.m_bEndEventPosted = true;
        return CMDCommon::MDERROR_OK;
    }

    static bool InitializeDeviceInfo(Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, unsigned short& systemStatus)
    {
        // The port decides the retry: a radio link fails at once, while a cable gets one more try.
        const CJXPort::EPort port = c.GetCommunicationPort();
        bool announce = false;
        bool hadCommError = false;
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        c.m_Device.Obtain();
        // An off or ready sensor is announced as initialising at once. One left with a
        // communication error is announced only after it answers below. The event is posted after
        // Release, outside the device lock.
        if (VeskControllerShared::ReadStatus(c.m_Device.GetActualMeasurement(), status)) {
            if (status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)
                || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
                c.StoreStatus(
                    VeskControllerShared::StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }), data);
                announce = true;
            } else {
                hadCommError = status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
            }
        }
        c.m_Device.Release();
        if (announce)
            c.PostStatusEvent(task, CJXEventSensor::TASK_STATUS_INTERIM);
        if (c.IsAbortOrCancel() != 0)
            return false;

        // Cleared before the request, so a failed request leaves 0 rather than the version of an
        // earlier answer.
        c.m_iAppVersion = 0;
        typename Traits::DevInfo telegram(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        int result = c.TransmitVesk(telegram, conn);
        // An abort or cancel returns false with nothing reported.
        if (c.IsAbortOrCancel() != 0)
            return false;
        if (result != 0 || telegram.IsAnswerNack()) {
            if (CJXPort::IsRadioPort(port)) {
                c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
                return false;
            }
            // Once more on the cable, with the same transaction number.
            c.MSleep(DEVINFO_RETRY_WAIT_MS);
            result = c.TransmitVesk(telegram, conn);
            if (c.IsAbortOrCancel() != 0)
                return false;
            if (result != 0 || telegram.IsAnswerNack()) {
                c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
                return false;
            }
        }
        // The raw application version is kept on the controller; the readable versions go to the
        // actual measurement below.
        c.m_iAppVersion = telegram.GetRawAppSoftwareVersion();
        systemStatus = telegram.GetSystemStatus();

        // Only now, with the sensor answering, is the earlier communication error replaced by the
        // initialisation status.
        if (hadCommError) {
            c.StoreStatus(
                VeskControllerShared::StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }), data);
            c.PostStatusEvent(task, CJXEventSensor::TASK_STATUS_INTERIM);
        }

        const double plane1 = telegram.GetPlaneDistance(CMDCommon::AXIS_PLANE_1);
        const double plane2 = telegram.GetPlaneDistance(CMDCommon::AXIS_PLANE_2);
        c.m_Device.Obtain();
        CMDDeviceMeasurementData* actual = c.m_Device.GetActualMeasurement();
        actual->SetValue(telegram.GetSensorVersion(), JXCommonValues::MD_VALUE_VERSION, 1, 0);
        actual->SetValue(telegram.GetHardwareVersion(), JXCommonValues::MD_VALUE_VERSION_HW, 1, 0);
        actual->SetValue(telegram.GetAppSoftwareVersion(), JXCommonValues::MD_VALUE_VERSION_FW_APP, 1, 0);
        actual->SetValue(telegram.GetBootSoftwareVersion(), JXCommonValues::MD_VALUE_VERSION_FW_BOOT, 1, 0);
        actual->SetValue(telegram.GetSerialNumber(), JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
        // The plane calculator takes both distances even when NaN. The actual measurement stores
        // only the distances that are numbers, so a NaN leaves whatever value was stored before.
        c.m_PlaneCalculator.SetPlane1Distance(plane1);
        if (!CMDCommon::IsNan(plane1))
            actual->SetValue(plane1, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, CMDCommon::AXIS_PLANE_1, 0);
        c.m_PlaneCalculator.SetPlane2Distance(plane2);
        if (!CMDCommon::IsNan(plane2))
            actual->SetValue(plane2, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, CMDCommon::AXIS_PLANE_2, 0);
        actual->SetValue(telegram.GetCalibarationDate(), JXCommonValues::MD_VALUE_CALIBRATION_DATE, 1, 0);
        c.m_Device.Release();
        return true;
    }

    static bool InitializePlaneAreas(
        Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        const CMDCommon::ELaserPosition LASER_POSITION_CENTERED = CMDCommon::LASER_POSITION_CENTERED;
        const CMDCommon::ELaserPosition LASER_POSITION_OK = CMDCommon::LASER_POSITION_OK;
        const CMDCommon::ELaserPosition LASER_POSITION_END = CMDCommon::LASER_POSITION_END;
        auto& device = c.m_Device;
        // The sensor takes half sizes; the ok area is its end area.
        typename Traits::SetAreas areas(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        // The basic telegram gets the same sizes on both axes, read without an axis; the extended
        // telegram below uses the per-axis sizes. Example: a centred area 4 wide is sent as 2.
        for (CMDCommon::EAxis axis : { CMDCommon::AXIS_PLANE_1, CMDCommon::AXIS_PLANE_2 }) {
            areas.SetXCenterArea(device.GetAreaWidth(LASER_POSITION_CENTERED) * 0.5, axis);
            areas.SetYCenterArea(device.GetAreaHeight(LASER_POSITION_CENTERED) * 0.5, axis);
            areas.SetXEndArea(device.GetAreaWidth(LASER_POSITION_OK) * 0.5, axis);
            areas.SetYEndArea(device.GetAreaHeight(LASER_POSITION_OK) * 0.5, axis);
        }
        areas.SetCenteredLaserAngleRange(device.GetLaserAngleRange(LASER_POSITION_CENTERED));
        areas.SetEndLaserAngleRange(device.GetLaserAngleRange(LASER_POSITION_OK));
        // The plane calculator keeps the full sizes, including the end area that neither telegram
        // carries.
        c.m_PlaneCalculator.SetAreas(device.GetAreaWidth(LASER_POSITION_CENTERED),
            device.GetAreaHeight(LASER_POSITION_CENTERED), device.GetAreaWidth(LASER_POSITION_OK),
            device.GetAreaHeight(LASER_POSITION_OK), device.GetAreaWidth(LASER_POSITION_END),
            device.GetAreaHeight(LASER_POSITION_END));
        // A failed first telegram means the extended one is not sent.
        if (!c.InitExchange(areas, task, conn, data))
            return false;
        // Whether the extended telegram goes out depends on the application version read during
        // the device information step.
        if (!Traits::SendsExtendedAreas(c.m_iAppVersion))
            return true;

        typename Traits::SetDetectorAreasEx extended(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        for (CMDCommon::EAxis axis : { CMDCommon::AXIS_PLANE_1, CMDCommon::AXIS_PLANE_2 }) {
            extended.SetXCenterArea(device.GetAreaWidth(LASER_POSITION_CENTERED, axis) * 0.5, axis);
            extended.SetYCenterArea(device.GetAreaHeight(LASER_POSITION_CENTERED, axis) * 0.5, axis);
            extended.SetXEndArea(device.GetAreaWidth(LASER_POSITION_OK, axis) * 0.5, axis);
            extended.SetYEndArea(device.GetAreaHeight(LASER_POSITION_OK, axis) * 0.5, axis);
        }
        extended.SetXDirCenterLaserAngleRange(device.GetXDirLaserAngleRange(LASER_POSITION_CENTERED));
        extended.SetYDirCenterLaserAngleRange(device.GetYDirLaserAngleRange(LASER_POSITION_CENTERED));
        extended.SetXDirEndLaserAngleRange(device.GetXDirLaserAngleRange(LASER_POSITION_OK));
        extended.SetYDirEndLaserAngleRange(device.GetYDirLaserAngleRange(LASER_POSITION_OK));
        // The geometry setting is sent, cast, as the LED action for all areas.
        extended.SetAllLedAction(static_cast<CMDCommon::EAreaSetting>(device.GetGeometrySetting()));
        return c.InitExchange(extended, task, conn, data);
    }

    static bool InitializeAveraging(
        Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        double averaging = -1.0;
        c.m_Device.Obtain();
        CMDDeviceMeasurementData* actual = c.m_Device.GetActualMeasurement();
        // A missing averaging value is replaced by 0.1 s and stored, so later takes find it.
        if (actual->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0) != CMDCommon::MDERROR_OK) {
            averaging = DEFAULT_AVERAGING_S;
            actual->SetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
        }
        c.m_Device.Release();
        // Example: 0.1 gives block averaging of 0.1 s, and 0 gives automatic. The result mask
        // restarts at 1. Mode, mask and time are remembered as what the sensor was last sent, and
        // the takes compare against them.
        c.m_eAveragingMode
            = averaging == 0.0 ? CMDCommon::AVERAGING_MODE_AUTOMATIC : CMDCommon::AVERAGING_MODE_BLOCK;
        c.m_uiMode0Mask = 1;
        c.m_dAveragingTime = averaging;

        typename Traits::SetMeasMode0 mode(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        mode.SetAveragingMode(c.m_eAveragingMode);
        mode.SetAveragingTime(c.m_dAveragingTime);
        mode.SetResultRequestMask(c.m_uiMode0Mask);
        return c.InitExchange(mode, task, conn, data);
    }

    static int ExecuteTakePoint(Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, CJXValueSet sub)
    {
        int result = c.IsAbortOrCancel();
        if (result != 0)
            return result;
        if (!data)
            return CMDCommon::MDERROR_COMMUNICATION;
        // Mode 0 is sent only when the requested mask differs from the one last sent.
        const unsigned int mask = c.GetMode0Mask(sub);
        if (mask != c.m_uiMode0Mask) {
            c.m_uiMode0Mask = mask;
            result = c.SendMode0(conn);
            if (result != 0)
                return result;
        }
        typename Traits::Result0 answer(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        // The true argument makes ExchangeVesk repeat the request on a NACK.
        result = c.ExchangeVesk(answer, conn, true);
        if (result != 0)
            return result;
        CMDVeskTelegramStatus status(answer.GetSystemStatus(), answer.GetResultStatus());

        if (status.IsResetBit()) {
            // The sensor restarted: set it up again and ask once more.
            if (!c.InitializeDevice(task, conn, data)) {
                const int stop = c.IsAbortOrCancel();
                return stop != 0 ? stop : CMDCommon::MDERROR_COMMUNICATION;
            }
            // Mode 0 is sent again without comparing masks. The same telegram then goes out under
            // a new transaction number as one TransmitVesk exchange.
            c.m_uiMode0Mask = c.GetMode0Mask(sub);
            result = c.SendMode0(conn);
            if (result != 0)
                return result;
            answer.SetRequestTcnNum(c.NextTcn());
            result = c.TransmitVesk(answer, conn);
            const int stop = c.IsAbortOrCancel();
            if (stop != 0)
                return stop;
            if (result != 0)
                return result;
            status = CMDVeskTelegramStatus(answer.GetSystemStatus(), answer.GetResultStatus());
            // A second reset in a row ends the take as a communication error.
            if (status.IsResetBit())
                return CMDCommon::MDERROR_COMMUNICATION;
        }

        // A sensor error stores ready plus sensor error in StoreStatus with the data, and fails
        // the take. Otherwise ready goes to StoreStatus without the data. The data's own status is
        // written last, with the telegram's status bits added.
        CMDStatusSet deviceStatus = VeskControllerShared::StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        if (status.IsSensorError()) {
            deviceStatus << CMDCommon::DEVICE_STATUS_SENSOR_ERROR;
            c.StoreStatus(deviceStatus, data);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        c.StoreStatus(deviceStatus, nullptr);
        data->SetValue(status.GetSensorBattStatus(), JXCommonValues::MD_VALUE_BATTERY_LEVEL, 1, 0);
        data->SetValue(status.GetLaserBattStatus(), JXCommonValues::MD_VALUE_LASER_BATTERY_LEVEL, 1, 0);
        // Measured values are stored only for a valid result; the battery levels and status are
        // written either way.
        if (status.IsResultOk())
            Traits::SetActualBlocks(c, answer, status, task.m_Parameters, data);
        deviceStatus << status.GetDeviceStatus();
        data->SetValue(deviceStatus, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        return CMDCommon::MDERROR_OK;
    }

    static int ExecuteTakeAveragedPoint(Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, CJXValueSet sub)
    {
        int result = c.IsAbortOrCancel();
        if (result != 0)
            return result;
        if (!data)
            return CMDCommon::MDERROR_COMMUNICATION;

        double averaging = DEFAULT_AVERAGING_S;
        c.m_Device.Obtain();
        if (c.m_Device.GetActualMeasurement()->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0)
            != CMDCommon::MDERROR_OK) {
            qWarning("%s", Traits::MissingAveragingText());
            averaging = DEFAULT_AVERAGING_S;
            c.m_Device.GetActualMeasurement()->SetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
        }
        c.m_Device.Release();
        // The task's averaging mode is overridden to automatic when the stored time is 0.
        int mode = c.GetAveragingMode0(task);
        const unsigned int mask = c.GetMode0Mask(sub);
        if (averaging == 0.0)
            mode = CMDCommon::AVERAGING_MODE_AUTOMATIC;
        // Block and automatic averaging start anew with every request.
        const bool restart
            = mode == CMDCommon::AVERAGING_MODE_BLOCK || mode == CMDCommon::AVERAGING_MODE_AUTOMATIC;
        // Example: with mode, mask and time all unchanged, a block mode still sends mode 0. Any
        // other mode resends only when one of the three has changed.
        if (restart || mode != c.m_eAveragingMode || mask != c.m_uiMode0Mask
            || averaging != c.m_dAveragingTime) {
            c.m_eAveragingMode = static_cast<CMDCommon::EAveragingMode>(mode);
            c.m_uiMode0Mask = mask;
            c.m_dAveragingTime = averaging;
            result = c.SendMode0(conn);
            if (result != 0)
                return result;
        }

        // The schedule is built from the task's poll interval (or AVERAGED_POLL_MS), the averaging
        // time and the mode. Its pause is waited before every request, and Next decides whether
        // another round follows.
        VeskControllerShared::SAveragedSchedule schedule(
            VeskControllerShared::PollIntervalMs(task, AVERAGED_POLL_MS), averaging, c.m_eAveragingMode);
        CMDVeskTelegramStatus last(0, 0);
        do {
            CMDStatusSet deviceStatus(CMDCommon::DEVICE_STATUS_COUNT);
            result = c.IsAbortOrCancel();
            if (result != 0)
                return result;
            c.MSleep(schedule.pause);
            typename Traits::Result0 answer(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
            result = c.ExchangeVesk(answer, conn, true);
            if (result != 0)
                return result;
            const CMDVeskTelegramStatus actual(answer.GetSystemStatus(), answer.GetResultStatus());
            const CMDVeskTelegramStatus average(answer.GetSystemStatus(), answer.GetAvgResultStatus());
            // A sensor error clears the data and leaves only the sensor-error status in it,
            // without ready, and fails the take.
            if (actual.IsSensorError()) {
                data->Reset();
                deviceStatus << CMDCommon::DEVICE_STATUS_SENSOR_ERROR;
                data->SetValue(deviceStatus, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
                return CMDCommon::MDERROR_COMMUNICATION;
            }
            data->SetValue(actual.GetSensorBattStatus(), JXCommonValues::MD_VALUE_BATTERY_LEVEL, 1, 0);
            data->SetValue(actual.GetLaserBattStatus(), JXCommonValues::MD_VALUE_LASER_BATTERY_LEVEL, 1, 0);
            // A valid averaged result ends the take. The averaged values and status go in, and the
            // actual values are stored when valid or removed when not.
            if (average.IsResultOk()) {
                deviceStatus << CMDCommon::DEVICE_STATUS_DEVICE_READY;
                data->SetValue(
                    average.GetSensorBattStatus(), JXCommonValues::MD_VALUE_AVERAGED_BATTERY_LEVEL, 1, 0);
                data->SetValue(average.GetLaserBattStatus(),
                    JXCommonValues::MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL, 1, 0);
                data->SetValue(static_cast<int>(answer.GetAvgTimestamp()),
                    JXCommonValues::MD_VALUE_AVERAGED_TIMESTAMP, 1, 0);
                Traits::SetAverageBlocks(c, answer, average, task.m_Parameters, data);
                deviceStatus << average.GetDeviceStatus();
                data->SetValue(deviceStatus, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
                if (actual.IsResultOk())
                    Traits::SetActualBlocks(c, answer, actual, task.m_Parameters, data);
                else
                    c.RemoveActualValues(*data);
                return CMDCommon::MDERROR_OK;
            }
            // With no averaged result yet, a valid actual result is stored and posted as an
            // interim event, and the loop polls again.
            if (actual.IsResultOk()) {
                deviceStatus << CMDCommon::DEVICE_STATUS_DEVICE_READY;
                Traits::SetActualBlocks(c, answer, actual, task.m_Parameters, data);
                deviceStatus << actual.GetDeviceStatus();
                data->SetValue(deviceStatus, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
                c.PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId,
                    data->m_aValueSetMask[0], CJXEventSensor::TASK_STATUS_INTERIM));
            } else {
                c.RemoveActualValues(*data);
            }
            result = c.IsAbortOrCancel();
            if (result != 0)
                return result;
            // The latest averaged status is kept in case the schedule runs out.
            last = average;
        } while (schedule.Next());

        // When the schedule ends without a valid averaged result, the take still succeeds. It
        // stores ready, the last averaged battery levels and the last status bits, but no averaged
        // values.
        qWarning("There is Invalid bit marked for too long - this situation should not happen");
        CMDStatusSet deviceStatus = VeskControllerShared::StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        data->SetValue(last.GetSensorBattStatus(), JXCommonValues::MD_VALUE_AVERAGED_BATTERY_LEVEL, 1, 0);
        data->SetValue(
            last.GetLaserBattStatus(), JXCommonValues::MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL, 1, 0);
        deviceStatus << last.GetDeviceStatus();
        data->SetValue(deviceStatus, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        return CMDCommon::MDERROR_OK;
    }

    static int ExecuteTakeVersion(
        Controller& c, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        // The raw application version is refreshed on the controller too. The version is written
        // to both the data and the actual measurement, inside TakeInfo's device lock.
        return TakeInfo<typename Traits::DevInfo>(
            c, conn, data, [&c, data](const typename Traits::DevInfo& answer, const CMDStatusSet& status) {
                c.m_iAppVersion = answer.GetRawAppSoftwareVersion();
                VeskControllerShared::StoreVersion(answer, status, *data);
                VeskControllerShared::StoreVersion(answer, status, *c.m_Device.GetActualMeasurement());
            });
    }

    static int ExecuteTakeLaserInfo(
        Controller& c, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        return TakeInfo<typename Traits::LaserInfo>(
            c, conn, data, [data](const typename Traits::LaserInfo& answer, const CMDStatusSet& status) {
                VeskControllerShared::StoreLaserInfo(answer, status, *data);
            });
    }

    // The take task: each requested group of values in the check order,
    // with the step only one family has left to its traits.
    static CMDCommon::EError ExecuteTake(
        Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        using namespace VeskControllerShared;
        int stop = c.IsAbortOrCancel();
        if (stop != 0)
            return static_cast<CMDCommon::EError>(stop);
        // A system take serves the automatic events.
        CJXValueSet request = task.m_eMeasurementType != CMDCommon::MEASUREMENT_TYPE_SYSTEM
            ? task.m_ValueSet
            : c.GetAutoMeasureMask();
        // Set-up is ensured once per take, before the first group.
        const int ready = c.EnsureInitialized(task, conn, data);
        if (ready != 0)
            return static_cast<CMDCommon::EError>(ready);

        int result = CMDCommon::MDERROR_OK;
        // The check order decides which group runs first. Each group removes every value its
        // request serves, so later ids of the same group are skipped. The loop stops on the first
        // error or once nothing is left. Example: two values both served by Result0 are taken by
        // one point request, and the request is then empty.
        for (int id : c.m_aValuesCheckOrder) {
            stop = c.IsAbortOrCancel();
            if (stop != 0)
                return static_cast<CMDCommon::EError>(stop);
            if (result != 0 || request.IsClear())
                break;
            const JXCommonValues::EMDValue value = static_cast<JXCommonValues::EMDValue>(id);
            if (!request.IsSet(value))
                continue;
            const ETakeGroup group = TakeGroupOf(id);
            switch (group) {
            case TAKE_GROUP_POINT:
            case TAKE_GROUP_AVERAGED_POINT: {
                const CJXValueSet served = Traits::Result0::GetSupportedValuesSet();
                // sub is what the request asks of the served set; the point takes derive their
                // mode-0 mask from it.
                const CJXValueSet sub = request * served;
                request -= served;
                result = group == TAKE_GROUP_POINT ? c.ExecuteTakePoint(task, conn, data, sub)
                                                   : c.ExecuteTakeAveragedPoint(task, conn, data, sub);
                break;
            }
            case TAKE_GROUP_VERSION:
                request -= Traits::DevInfo::GetSupportedValuesSet();
                result = c.ExecuteTakeVersion(conn, data);
                break;
            case TAKE_GROUP_LASER_INFO:
                request -= Traits::LaserInfo::GetSupportedValuesSet();
                result = c.ExecuteTakeLaserInfo(conn, data);
                break;
            case TAKE_GROUP_AREAS:
                request -= Traits::GetAreas::GetSupportedValuesSet();
                request -= Traits::GetDetectorAreasEx::GetSupportedValuesSet();
                result = c.ExecuteTakeAreas(conn, data);
                break;
            // Any group the shared code does not handle goes to the family traits; a group they
            // also refuse stops the program.
            default:
                if (!Traits::TakeFamilyGroup(c, group, request, task, conn, data, result))
                    qFatal("%s", Traits::TakeGroupUnsupportedText());
                break;
            }
        }
        // A communication error is reported before the stop check, so it posts its error event
        // even when a stop is pending. Other errors yield to abort or cancel.
        if (result == CMDCommon::MDERROR_COMMUNICATION) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        stop = c.IsAbortOrCancel();
        if (stop != 0)
            return static_cast<CMDCommon::EError>(stop);
        if (result != 0) {
            c.PostErrorComunicationEvent(task, static_cast<CMDCommon::EError>(result), data);
            return static_cast<CMDCommon::EError>(result);
        }
        // Values left in the request that no group served stop the program.
        if (!request.IsClear()) {
            qDebug("typeSet %s", qPrintable(request.DebugGetNames()));
            qFatal("%s", Traits::TakeValuesUnsupportedText());
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        }
        // The done event needs data; the end flag is set either way.
        if (data)
            c.PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, data->m_aValueSetMask[0],
                CJXEventSensor::TASK_STATUS_DONE));
        c.m_bEndEventPosted = true;
        return CMDCommon::MDERROR_OK;
    }

    // The firmware update task; the update controller does the flashing.
    static CMDCommon::EError ExecuteFwUpdate(
        Controller& c, const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data)
    {
        using UpdateController = std::remove_pointer_t<decltype(c.m_pUpdateController)>;
        // The dispatcher refuses every task while an update is requested or
        // running: every way out leaves the update state at 3 or 0.
        const auto endUpdateState = [](int state) {
            // Without the update record, the state cannot be set and nothing is done.
            if (CMDUpdateStatus* status = CMDUpdateStatus::GetInstance())
                status->m_iUpdateState = state;
        };
        const int cancelled = c.IsAbortOrCancel();
        if (cancelled != 0) {
            endUpdateState(CMDUpdateStatus::UPDATE_STATE_IDLE);
            return static_cast<CMDCommon::EError>(cancelled);
        }
        if (!data) {
            endUpdateState(CMDUpdateStatus::UPDATE_STATE_IDLE);
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
            return CMDCommon::MDERROR_COMMUNICATION;
        }

        // The actual status is copied into the data, as an empty set when none can be read. It
        // decides whether the sensor must be set up before the update.
        CMDStatusSet current(CMDCommon::DEVICE_STATUS_COUNT);
        c.m_Device.Obtain();
        if (c.m_Device.GetActualMeasurement()->GetValue(current, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0)
            != 0)
            current = CMDStatusSet(CMDCommon::DEVICE_STATUS_COUNT);
        data->SetValue(current, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        c.m_Device.Release();
        if (current.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR)
            || current.IsSet(CMDCommon::DEVICE_STATUS_POWER_ERROR)
            || current.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)
            || current.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION)) {
            // A failed set-up returns to idle with the abort code or a communication error, and no
            // event is posted here.
            if (!c.InitializeDevice(task, conn, data)) {
                endUpdateState(CMDUpdateStatus::UPDATE_STATE_IDLE);
                const int stopped = c.IsAbortOrCancel();
                return stopped != 0 ? static_cast<CMDCommon::EError>(stopped)
                                    : CMDCommon::MDERROR_COMMUNICATION;
            }
        }

        // Without the update record nothing can be flashed or followed: that
        // is a failure, not a success.
        CMDCommon::EError result = CMDCommon::MDERROR_OUT_OF_MEMORY;
        if (CMDUpdateStatus* status = CMDUpdateStatus::GetInstance()) {
            status->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_RUNNING;
            // An update controller on this controller's device is created when none exists, and
            // deleted after the update. Its abort source is this controller. The transaction
            // counter is handed over and taken back, so the sequence of numbers continues across
            // the update.
            if (!c.m_pUpdateController)
                c.m_pUpdateController = new UpdateController(&c.m_Device);
            c.m_pUpdateController->SetAbortSource(&c);
            c.m_pUpdateController->SetTCNumber(c.m_ucTcn);
            result = c.m_pUpdateController->ExecuteFwUpdate(task, conn, data);
            c.m_ucTcn = c.m_pUpdateController->GetTCNumber();
            status->m_iUpdateState = result == CMDCommon::MDERROR_OK ? CMDUpdateStatus::UPDATE_STATE_SUCCEEDED
                                                                     : CMDUpdateStatus::UPDATE_STATE_IDLE;
            delete c.m_pUpdateController;
            c.m_pUpdateController = nullptr;
        }

        // An abort or cancel after the update returns its code with no event; an update error is
        // posted as the final error event.
        const int stopped = c.IsAbortOrCancel();
        if (stopped != 0)
            return static_cast<CMDCommon::EError>(stopped);
        if (result != CMDCommon::MDERROR_OK) {
            c.PostErrorComunicationEvent(task, result, data);
            return result;
        }
        // The end flag is set before the done event, which carries the present values through
        // PresentValuesEvent.
        c.m_bEndEventPosted = true;
        c.PostEventSensor(
            VeskTaskCommon::PresentValuesEvent(c.m_Device, task, data, CJXEventSensor::TASK_STATUS_DONE));
        return CMDCommon::MDERROR_OK;
    }

private:
    // One information request of a take; store runs with the answer and
    // the ready status under the device lock.
    template <class Answer, class Store>
    static int TakeInfo(
        Controller& c, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, const Store& store)
    {
        int result = c.IsAbortOrCancel();
        if (result != 0)
            return result;
        if (!data)
            return CMDCommon::MDERROR_COMMUNICATION;
        Answer answer(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        // The status is read from the data before the exchange and gains ready only after a
        // successful answer. store then runs with both under the device lock.
        CMDStatusSet status = VeskControllerShared::SubTakeStatus(data);
        result = c.ExchangeVesk(answer, conn, true);
        if (result != 0)
            return result;
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        c.m_Device.Obtain();
        store(answer, status);
        c.m_Device.Release();
        return CMDCommon::MDERROR_OK;
    }
};
