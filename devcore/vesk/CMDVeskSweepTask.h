/*
 * Runs a sweep measurement for a Vesk controller. ExecuteStartSweep checks the data and the
 * initialization, then calls RunSweepMeasurement. That method sends the measurement mode and the
 * sweep start, both filled by ParseSweepParameters, polls until the sweep ends, and sends the stop
 * request. Each poll goes through TransmitSweepAndCollectData, which keeps asking while the sensor
 * announces more points and hands every answer to Collect. Collect writes the current values and
 * appends the sweep points to the data under the device lock. Abort or cancel is checked after
 * every start request, every poll request and every wait slice, and it wins over transport errors.
 */
#pragma once

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskFamilyTraits.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegramStatus.h"

#include <QtGlobal>

#include <algorithm>

// The sweep task of both Vesk controllers, written once: the controllers'
// members of the same names call these with themselves. Controller is
// CMDVeskDeviceController or CMDVeskGyrDeviceController, each a friend;
// CMDVeskFamilyTraits<Controller> names its requests and texts.
template <class Controller> class CMDVeskSweepTask {
public:
    using Traits = CMDVeskFamilyTraits<Controller>;

    // The poll interval used when the task sets no MD_VALUE_TIME_EVENTS. That parameter is given
    // in seconds and replaces this value.
    static const int DEFAULT_POLL_MS = 500;
    // The longest piece of a poll wait: stop, abort and cancel are seen
    // within it.
    static const int WAIT_SLICE_MS = 100;

    // Every return path removes the device's sweep handling flag, either here or inside
    // RunSweepMeasurement. A cancel ends like a success, with a done event and the cancel status
    // added. Any other error posts an error event and returns that code.
    static CMDCommon::EError ExecuteStartSweep(Controller& c, const CMDTask& task,
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
    {
        if (!data) {
            // Freed here too: the device would refuse every new sweep.
            c.m_Device.RemoveSweepHandlingFlag();
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, nullptr);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        // A nonzero code from EnsureInitialized is returned as it is, and this method posts no
        // error event for it.
        if (const int code = c.EnsureInitialized(task, connection, data)) {
            c.m_Device.RemoveSweepHandlingFlag();
            return CMDCommon::EError(code);
        }
        const int result = RunSweepMeasurement(c, task, connection, data);
        // The cancel result is returned to the caller unchanged, but the data's device status
        // first gets DEVICE_STATUS_CANCEL. This lets readers of the data see why the sweep
        // stopped.
        if (result == CMDCommon::MDERROR_MEAS_CANCEL) {
            c.m_Device.Obtain();
            CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
            // If the data holds no status yet, the device's actual measurement supplies the base
            // status. The device lock is held for that read.
            if (data->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != 0)
                c.m_Device.GetActualMeasurement()->GetValue(
                    status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
            status << CMDCommon::DEVICE_STATUS_CANCEL;
            data->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
            c.m_Device.Release();
        } else if (result != CMDCommon::MDERROR_OK) {
            c.PostErrorComunicationEvent(task, CMDCommon::EError(result), data);
            return CMDCommon::EError(result);
        }
        // Both a normal end and a cancel reach this point, so both post the done event with the
        // values presented so far.
        c.PostEventSensor(
            VeskTaskCommon::PresentValuesEvent(c.m_Device, task, data, CJXEventSensor::TASK_STATUS_DONE));
        c.m_bEndEventPosted = true;
        return CMDCommon::EError(result);
    }

    // Returns MDERROR_OK or an error code, and removes the sweep handling flag before every
    // return. A refused or failed mode request means the start request is never sent.
    static int RunSweepMeasurement(Controller& c, const CMDTask& task, CMDActiveConnectionManager& connection,
        CMDDeviceMeasurementData* data)
    {
        const CJXValueSet values = task.m_ValueSet;
        c.m_uiMode0Mask = c.GetSweepMode0Mask(values);
        c.m_eAveragingMode = CMDCommon::AVERAGING_MODE_BLOCK;
        // Each telegram takes its own transaction number from NextTcn. All of them share the
        // controller's answer buffers.
        typename Traits::SetMeasMode0 mode(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        mode.SetAveragingMode(c.m_eAveragingMode);
        mode.SetResultRequestMask(c.m_uiMode0Mask);
        typename Traits::StartSweep start(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        c.ParseSweepParameters(task, mode, start);

        int result = SendStep(c, mode, connection);
        if (result == CMDCommon::MDERROR_OK)
            result = SendStep(c, start, connection);
        if (result != CMDCommon::MDERROR_OK) {
            c.m_Device.RemoveSweepHandlingFlag();
            return result;
        }

        int pollMs = DEFAULT_POLL_MS;
        // For example, 0.25 s gives 250 ms, and 0.0004 s truncates to 0 and is raised to 1 ms by
        // the max.
        if (task.m_Parameters.IsValueSet(JXCommonValues::MD_VALUE_TIME_EVENTS)) {
            const double seconds = task.m_Parameters.GetDouble(JXCommonValues::MD_VALUE_TIME_EVENTS);
            pollMs = std::max(1, TruncatedMs(seconds));
        }

        // Polls until the device no longer reports a sweep in progress, or until a poll answer
        // says the sweep has stopped.
        for (;;) {
            if (!c.m_Device.IsSweepInProgress())
                break;
            if (const int code = c.IsAbortOrCancel()) {
                c.m_Device.RemoveSweepHandlingFlag();
                return code;
            }
            // The wait is split so that abort and cancel are seen within 100 ms. For example, a
            // pollMs of 250 sleeps 100, 100 and then 50.
            for (int rest = pollMs; rest > 0;) {
                const int slice = std::min(rest, int(WAIT_SLICE_MS));
                CMDBaseDeviceController::MSleep(slice);
                rest -= slice;
                if (const int code = c.IsAbortOrCancel()) {
                    c.m_Device.RemoveSweepHandlingFlag();
                    return code;
                }
                // Leaving the wait early still runs one more poll below. That poll picks up the
                // points that came in before the end.
                if (!c.m_Device.IsSweepInProgress())
                    break;
            }
            bool finished = false;
            result = TransmitSweepAndCollectData(c, connection, task.m_Parameters, data, finished);
            if (const int code = c.IsAbortOrCancel()) {
                c.m_Device.RemoveSweepHandlingFlag();
                return code;
            }
            if (result != CMDCommon::MDERROR_OK) {
                c.m_Device.RemoveSweepHandlingFlag();
                return result;
            }
            // Interim events go out only after polls that did not end the sweep.
            if (finished)
                break;
            c.PostEventSensor(VeskTaskCommon::PresentValuesEvent(
                c.m_Device, task, data, CJXEventSensor::TASK_STATUS_INTERIM));
        }

        // The stop request is sent even when the device ended the sweep by itself. Its
        // transmission result becomes the task's result, and no abort check follows it.
        typename Traits::StopSweep stop(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        result = Transmit(c, stop, connection);
        c.m_Device.RemoveSweepHandlingFlag();
        return result;
    }

    // Puts the averaging time into the mode request and the new-sweep triggers into the start
    // request. It also stores the averaging time in m_dAveragingTime.
    static void ParseSweepParameters(Controller& c, const CMDTask& task, typename Traits::SetMeasMode0& mode,
        typename Traits::StartSweep& start)
    {
        using namespace JXCommonValues;
        const CMDParameters& parameters = task.m_Parameters;
        const int count = parameters.GetCount();
        const bool hasAveraging = parameters.IsValueSet(MD_VALUE_AVERAGING);
        const bool hasTime = parameters.IsValueSet(MD_VALUE_TIME_EVENTS);
        // Plain means the task carries nothing but averaging and/or the poll time. For example, a
        // count of 2 with both of those set is plain, while a count of 2 with averaging and a
        // sweep angle is not.
        const bool plain = count == 0 || (count == 1 && (hasAveraging || hasTime))
            || (count == 2 && hasAveraging && hasTime);

        double averaging = 0.0;
        if (hasAveraging) {
            averaging = parameters.GetDouble(MD_VALUE_AVERAGING);
        } else {
            // Without an averaging parameter, the value comes from the device's actual measurement
            // under the lock. If that value is missing too, 0.1 is written back into the
            // measurement, so the warning shows only once.
            c.m_Device.Obtain();
            CMDDeviceMeasurementData* actual = c.m_Device.GetActualMeasurement();
            if (actual->GetValue(averaging, MD_VALUE_AVERAGING, 1, 0) != 0) {
                qWarning("%s", Traits::MissingAveragingText());
                averaging = 0.1;
                actual->SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
            }
            c.m_Device.Release();
        }
        // An averaging of zero, whether from the task or from the device, is also replaced by 0.1.
        if (averaging == 0.0)
            averaging = 0.1;
        c.m_dAveragingTime = averaging;
        mode.SetAveragingTime(c.m_dAveragingTime);

        // A plain task gets a fixed sweep angle of 0.5 and no other trigger.
        if (plain) {
            start.SetNewSweepPointAngle(0.5);
            return;
        }
        // Averaging and time are counted as handled here, even though they are not start-request
        // triggers, so that the later comparison with count adds up.
        int handled = 0;
        if (hasAveraging)
            ++handled;
        if (hasTime)
            ++handled;
        if (parameters.IsValueSet(MD_VALUE_SWEEP_LASER_POSITION_STATUS)) {
            start.SetNewSweepOnLaserPosChange(true);
            ++handled;
        }
        if (parameters.IsValueSet(MD_VALUE_SWEEP_ANGLE)) {
            start.SetNewSweepPointAngle(parameters.GetDouble(MD_VALUE_SWEEP_ANGLE));
            ++handled;
        }
        // The V-angle and Z-acceleration triggers apply only to families whose traits set
        // HANDLES_V_AND_Z. For other families these parameters stay uncounted.
        if (Traits::HANDLES_V_AND_Z && parameters.IsValueSet(MD_VALUE_SWEEP_ANGLE_V)) {
            start.SetNewSweepPointAngleV(parameters.GetDouble(MD_VALUE_SWEEP_ANGLE_V));
            ++handled;
        }
        if (parameters.IsValueSet(MD_VALUE_SWEEP_POINT_X)) {
            start.SetNewSweepOnX(parameters.GetDouble(MD_VALUE_SWEEP_POINT_X));
            ++handled;
        }
        if (parameters.IsValueSet(MD_VALUE_SWEEP_POINT_Y)) {
            start.SetNewSweepOnY(parameters.GetDouble(MD_VALUE_SWEEP_POINT_Y));
            ++handled;
        }
        if (parameters.IsValueSet(MD_VALUE_SWEEP_ACCELERATION_X)) {
            start.SetNewSweepOnAccX(parameters.GetDouble(MD_VALUE_SWEEP_ACCELERATION_X));
            ++handled;
        }
        if (parameters.IsValueSet(MD_VALUE_SWEEP_ACCELERATION_Y)) {
            start.SetNewSweepOnAccY(parameters.GetDouble(MD_VALUE_SWEEP_ACCELERATION_Y));
            ++handled;
        }
        if (Traits::HANDLES_V_AND_Z && parameters.IsValueSet(MD_VALUE_SWEEP_ACCELERATION_Z)) {
            start.SetNewSweepOnAccZ(parameters.GetDouble(MD_VALUE_SWEEP_ACCELERATION_Z));
            ++handled;
        }
        // Example: a count of 3 with averaging, a sweep angle and MD_VALUE_SWEEP_ANGLE_V, on a
        // family without HANDLES_V_AND_Z, gives handled 2 and logs this warning. The sweep still
        // runs.
        if (handled != count)
            qWarning("!!!There are unhandled parameters set in SweepStart!!!");
    }

    // One poll, repeated at once while the sensor announces more points.
    static int TransmitSweepAndCollectData(Controller& c, CMDActiveConnectionManager& connection,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data, bool& finished)
    {
        if (!data)
            return CMDCommon::MDERROR_COMMUNICATION;
        // Each round sends a fresh SweepResult request without waiting. The loop ends on an error,
        // on a stopped sweep, or once an answer no longer announces more data.
        for (;;) {
            if (const int code = c.IsAbortOrCancel())
                return code;
            typename Traits::SweepResult answer(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
            int result = Transmit(c, answer, connection);
            if (const int code = c.IsAbortOrCancel())
                return code;
            if (result != CMDCommon::MDERROR_OK)
                return result;
            // A refusal that also reports the sweep as stopped is the normal end. It sets finished
            // and returns success without collecting anything.
            if (answer.IsAnswerNackAndSweepStopped()) {
                finished = true;
                return CMDCommon::MDERROR_OK;
            }
            if (answer.IsAnswerNack()) {
                // Once more with the same transaction number.
                result = Transmit(c, answer, connection);
                if (const int code = c.IsAbortOrCancel())
                    return code;
                if (result != CMDCommon::MDERROR_OK)
                    return result;
                // A second refusal of the same request ends the poll as a communication error.
                if (answer.IsAnswerNack())
                    return CMDCommon::MDERROR_COMMUNICATION;
            }
            // The more-data flag is read before collecting, and it is honoured only if collecting
            // succeeded.
            const bool more = answer.GetMoreDataAvailable();
            c.m_Device.Obtain();
            result = Collect(c, answer, parameters, data);
            c.m_Device.Release();
            if (result != CMDCommon::MDERROR_OK || !more)
                return result;
        }
    }

private:
    // The answer's current values and points into the data, under the
    // device lock.
    static int Collect(Controller& c, typename Traits::SweepResult& answer, const CMDParameters& parameters,
        CMDDeviceMeasurementData* data)
    {
        using namespace JXCommonValues;
        // The mask bits select the groups to write: 0x01 coordinates, 0x02 acceleration, 0x04
        // laser, 0x08 adaptation. The same bits apply to the current values and to each point.
        const unsigned int mask = answer.GetResultRequestMask();
        const CMDVeskTelegramStatus actual(answer.GetSystemStatus(), answer.GetActualResultStatus());
        // A sensor error in the current status wipes every value in the data and stops before any
        // point is appended.
        if (actual.IsSensorError()) {
            WriteSensorError(data);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        // The battery levels and the status, with DEVICE_STATUS_DEVICE_READY added, are written
        // even when the current result is not OK.
        data->SetValue(actual.GetSensorBattStatus(), MD_VALUE_BATTERY_LEVEL, 1, 0);
        data->SetValue(actual.GetLaserBattStatus(), MD_VALUE_LASER_BATTERY_LEVEL, 1, 0);
        data->SetValue(ReadyStatus(actual), MD_VALUE_DEVICE_STATUS, 1, 0);
        if (actual.IsResultOk()) {
            if (mask & 0x01)
                Traits::SetSweepActualCoordData(c, answer, actual, parameters, data);
            if (mask & 0x02)
                c.SetSweepActualAccData(answer, data);
            if (mask & 0x04)
                c.SetSweepActualLaserData(answer, data);
            if (mask & 0x08)
                c.SetSweepActualAdaptData(answer, data);
        } else {
            // When the current result is not OK, the family's listed current values are reset, so
            // stale readings do not remain.
            for (const auto& value : Traits::InvalidCurrentValues())
                data->Reset(value.first, value.second);
        }

        // New points are appended after the sweep angle values already stored. For example, with
        // 12 stored and 3 parts in this answer, the points go to indices 12, 13 and 14.
        const int base = data->GetValueCount(MD_VALUE_SWEEP_ANGLE, 1);
        for (int i = 0; i < answer.GetSweepPartsNumber(); ++i) {
            const CMDVeskTelegramStatus point(answer.GetSystemStatus(), answer.GetSweepResultStatus(i));
            if (point.IsSensorError()) {
                qWarning("Sensor error - it should be already set by actual value");
                WriteSensorError(data);
                return CMDCommon::MDERROR_COMMUNICATION;
            }
            const int index = base + i;
            data->SetValue(point.GetSensorBattStatus(), MD_VALUE_SWEEP_BATTERY_LEVEL, 1, index);
            data->SetValue(point.GetLaserBattStatus(), MD_VALUE_SWEEP_LASER_BATTERY_LEVEL, 1, index);
            data->SetValue(ReadyStatus(point), MD_VALUE_SWEEP_DEVICE_STATUS, 1, index);
            data->SetValue(int(answer.GetSweepTimestamp(i)), MD_VALUE_SWEEP_TIMESTAMP, 1, index);
            // A point whose result is not OK still gets its battery levels, status and timestamp,
            // but no measured values.
            if (!point.IsResultOk())
                continue;
            if (mask & 0x01)
                Traits::SetSweepCoordData(c, answer, point, parameters, i, base, data);
            if (mask & 0x02)
                c.SetSweepAccData(answer, i, base, data);
            if (mask & 0x04)
                c.SetSweepLaserData(answer, i, base, data);
            if (mask & 0x08)
                c.SetSweepAdaptData(answer, i, base, data);
        }
        return CMDCommon::MDERROR_OK;
    }

    // The telegram's device status with DEVICE_STATUS_DEVICE_READY added.
    static CMDStatusSet ReadyStatus(const CMDVeskTelegramStatus& status)
    {
        CMDStatusSet set = status.GetDeviceStatus();
        set << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        return set;
    }

    // Every value goes, the points collected so far included.
    static void WriteSensorError(CMDDeviceMeasurementData* data)
    {
        data->Reset();
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        // Only the ready and sensor-error flags remain, at index 0 of the device status.
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY << CMDCommon::DEVICE_STATUS_SENSOR_ERROR;
        data->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    }

    template <class Telegram>
    static int Transmit(Controller& c, Telegram& telegram, CMDActiveConnectionManager& connection)
    {
        // Every request of this task reaches the connection through the controller's TransmitVesk.
        return c.TransmitVesk(telegram, connection);
    }

    // A request of the start: abort or cancel first, then the transport's
    // error, then a refusal.
    template <class Telegram>
    static int SendStep(Controller& c, Telegram& telegram, CMDActiveConnectionManager& connection)
    {
        const int result = Transmit(c, telegram, connection);
        if (const int code = c.IsAbortOrCancel())
            return code;
        if (result != CMDCommon::MDERROR_OK)
            return result;
        return telegram.IsAnswerNack() ? int(CMDCommon::MDERROR_COMMUNICATION) : int(CMDCommon::MDERROR_OK);
    }

    // Seconds as whole milliseconds, truncated toward zero.
    static int TruncatedMs(double seconds)
    {
        // Out-of-range values are clamped before the int conversion, which would otherwise be
        // undefined. For example, 1e7 s gives 2147483647, any negative overflow gives 0, and NaN
        // fails both comparisons and gives 0.
        const double ms = seconds * 1000.0;
        if (!(ms > -2147483648.0 && ms < 2147483647.0))
            return ms > 0 ? 2147483647 : 0;
        return int(ms);
    }
};
