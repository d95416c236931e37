/*
 * Carries out a user settings request for a Vesk controller in up to two steps. The averaging
 * value is removed from the requested set and stored in the device's actual measurement and the
 * request data, without contacting the sensor. Any area values go to ExecuteSetAreas, which merges
 * the given parameters with the device's current geometry, sends an areas telegram and, when the
 * application version allows it, a detector-areas telegram, then writes the resulting geometry
 * into the data. Abort or cancel is checked before each step, and any value that neither step
 * handles stops the program.
 */
#pragma once

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskFamilyTraits.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QtGlobal>

// The settings task of both Vesk controllers, written once: the averaging
// time is kept for later measurement requests, the detector areas go to
// the sensor at once. Controller is CMDVeskDeviceController or
// CMDVeskGyrDeviceController, each a friend of it.
template <class Controller> class CMDVeskSetTask {
public:
    using Traits = CMDVeskFamilyTraits<Controller>;

    static CMDCommon::EError ExecuteSet(Controller& c, const CMDTask& task,
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
    {
        // An abort or cancel is returned as the error code before anything is checked or posted.
        if (const int code = c.IsAbortOrCancel())
            return CMDCommon::EError(code);
        if (!data) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, nullptr);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        // Only user-made settings requests are handled; any other measurement type stops the
        // program.
        if (task.m_eMeasurementType != CMDCommon::MEASUREMENT_TYPE_USER)
            qFatal("%s", Traits::SystemSetText());

        // A working copy: values are cleared from it as they are handled, and whatever remains at
        // the end counts as unsupported.
        CJXValueSet left = task.m_ValueSet;
        if (left.IsSet(JXCommonValues::MD_VALUE_AVERAGING)) {
            left.Clear(JXCommonValues::MD_VALUE_AVERAGING);
            const CMDCommon::EError averaging = ExecuteSetAveraging(c, task, data);
            // When other values follow, the averaging result is not returned; an abort is caught
            // by the checks further down.
            if (left.IsClear()) {
                // An aborted controller posts nothing here.
                PostFinalEvent(c, task, data);
                return averaging;
            }
        }

        // Only the area values need the connection, so initialization waits until the
        // averaging-only case has been ruled out.
        if (const int code = c.EnsureInitialized(task, connection, data))
            return CMDCommon::EError(code);
        int result = CMDCommon::MDERROR_OK;
        if (const int code = c.IsAbortOrCancel())
            return CMDCommon::EError(code);
        // These are the values either telegram can carry. If the request names any of them, all
        // are removed from left and the areas step runs once.
        CJXValueSet areaValues = Traits::SetAreas::GetSupportedValuesSet();
        areaValues << Traits::SetDetectorAreasEx::GetSupportedValuesSet();
        if (!(left * areaValues).IsClear()) {
            left -= areaValues;
            result = ExecuteSetAreas(c, task, connection, data);
        }
        // A communication failure is posted before the abort check; other errors are posted only
        // if the task was not aborted in the meantime.
        if (result == CMDCommon::MDERROR_COMMUNICATION) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, data);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        if (const int code = c.IsAbortOrCancel())
            return CMDCommon::EError(code);
        if (result != CMDCommon::MDERROR_OK) {
            c.PostErrorComunicationEvent(task, CMDCommon::EError(result), data);
            return CMDCommon::EError(result);
        }
        // Leftover values are requests that neither step handles; their names are logged before
        // the fatal stop.
        if (!left.IsClear()) {
            qDebug("typeSet: %s", qPrintable(left.DebugGetNames()));
            qFatal("%s", Traits::UnsupportedSetText());
        }
        // A request with neither averaging nor area values also ends here, after initialization,
        // and still posts a final event.
        PostFinalEvent(c, task, data);
        return CMDCommon::MDERROR_OK;
    }

    static CMDCommon::EError ExecuteSetAveraging(
        Controller& c, const CMDTask& task, CMDDeviceMeasurementData* data)
    {
        using JXCommonValues::MD_VALUE_AVERAGING;
        using JXCommonValues::MD_VALUE_DEVICE_STATUS;
        if (const int code = c.IsAbortOrCancel())
            return CMDCommon::EError(code);
        if (!data) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, nullptr);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        // 0.1 is the fallback both for a missing value and for a negative one; zero is accepted as
        // given.
        double averaging = 0.1;
        if (!task.m_Parameters.IsValueSet(MD_VALUE_AVERAGING)) {
            qWarning("%s", Traits::MissingSetAveragingText());
        } else {
            averaging = task.m_Parameters.GetDouble(MD_VALUE_AVERAGING);
            if (averaging < 0.0) {
                qWarning("%s", Traits::NegativeAveragingText());
                averaging = 0.1;
            }
        }
        // The actual measurement is read and written only between Obtain and Release, so the
        // status copied to the request data is the one seen when the averaging changed.
        c.m_Device.Obtain();
        CMDDeviceMeasurementData* actual = c.m_Device.GetActualMeasurement();
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        actual->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        actual->SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
        data->SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        c.m_Device.Release();
        return CMDCommon::MDERROR_OK;
    }

    static CMDCommon::EError ExecuteSetAreas(Controller& c, const CMDTask& task,
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
    {
        using namespace JXCommonValues;
        const CMDCommon::ELaserPosition centred = CMDCommon::LASER_POSITION_CENTERED;
        const CMDCommon::ELaserPosition ok = CMDCommon::LASER_POSITION_OK;
        const CMDCommon::EAxis planes[] = { CMDCommon::AXIS_PLANE_1, CMDCommon::AXIS_PLANE_2 };
        if (const int code = c.IsAbortOrCancel())
            return CMDCommon::EError(code);
        if (!data) {
            c.PostErrorComunicationEvent(task, CMDCommon::MDERROR_COMMUNICATION, nullptr);
            return CMDCommon::MDERROR_COMMUNICATION;
        }
        const CMDParameters& parameters = task.m_Parameters;
        auto& device = c.m_Device;
        typename Traits::SetAreas areas(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
        // The area setting is stored on the device only. It reaches the sensor through the
        // detector telegram below, via GetGeometrySetting.
        if (parameters.IsValueSet(MD_VALUE_AREA_SETTING))
            device.SetGeometrySettings(CMDCommon::EAreaSetting(parameters.GetInt(MD_VALUE_AREA_SETTING)));

        // A given value changes the device's geometry; the request carries
        // half sizes.
        if (parameters.IsValueSet(MD_VALUE_CENTERED_AREA_WIDTH)) {
            const double value = parameters.GetDouble(MD_VALUE_CENTERED_AREA_WIDTH);
            for (CMDCommon::EAxis plane : planes) {
                // A given width goes to both planes alike. For example, a width of 10 sends 5 as
                // the half size and stores 10 on the device for plane 1 and plane 2.
                areas.SetXCenterArea(0.5 * value, plane);
                device.SetCenteredWidth(value, plane);
            }
        } else {
            for (CMDCommon::EAxis plane : planes)
                areas.SetXCenterArea(0.5 * device.GetAreaWidth(centred), plane);
        }
        if (parameters.IsValueSet(MD_VALUE_CENTERED_AREA_HEIGHT)) {
            const double value = parameters.GetDouble(MD_VALUE_CENTERED_AREA_HEIGHT);
            for (CMDCommon::EAxis plane : planes) {
                areas.SetYCenterArea(0.5 * value, plane);
                device.SetCenteredHeight(value, plane);
            }
        } else {
            for (CMDCommon::EAxis plane : planes)
                areas.SetYCenterArea(0.5 * device.GetAreaHeight(centred), plane);
        }
        if (parameters.IsValueSet(MD_VALUE_CENTERED_LASER_ANGLE_RANGE)) {
            const double value = parameters.GetDouble(MD_VALUE_CENTERED_LASER_ANGLE_RANGE);
            areas.SetCenteredLaserAngleRange(value);
            device.SetCenteredLaserAngleRange(value);
        } else {
            areas.SetCenteredLaserAngleRange(device.GetLaserAngleRange(centred));
        }
        if (parameters.IsValueSet(MD_VALUE_OK_AREA_WIDTH)) {
            const double value = parameters.GetDouble(MD_VALUE_OK_AREA_WIDTH);
            for (CMDCommon::EAxis plane : planes) {
                // The ok area fills the telegram's end fields; the device's own end area is not
                // sent here.
                areas.SetXEndArea(0.5 * value, plane);
                device.SetOkWidth(value, plane);
            }
        } else {
            for (CMDCommon::EAxis plane : planes)
                areas.SetXEndArea(0.5 * device.GetAreaWidth(ok), plane);
        }
        if (parameters.IsValueSet(MD_VALUE_OK_AREA_HEIGHT)) {
            const double value = parameters.GetDouble(MD_VALUE_OK_AREA_HEIGHT);
            for (CMDCommon::EAxis plane : planes) {
                areas.SetYEndArea(0.5 * value, plane);
                device.SetOkHeight(value, plane);
            }
        } else {
            for (CMDCommon::EAxis plane : planes)
                areas.SetYEndArea(0.5 * device.GetAreaHeight(ok), plane);
        }
        if (parameters.IsValueSet(MD_VALUE_OK_LASER_ANGLE_RANGE)) {
            const double value = parameters.GetDouble(MD_VALUE_OK_LASER_ANGLE_RANGE);
            areas.SetEndLaserAngleRange(value);
            device.SetOkLaserAngleRange(value);
        } else {
            areas.SetEndLaserAngleRange(device.GetLaserAngleRange(ok));
        }

        // Later points are classified against these full sizes. The end area included here is not
        // changed by anything in this request.
        c.m_PlaneCalculator.SetAreas(device.GetAreaWidth(centred), device.GetAreaHeight(centred),
            device.GetAreaWidth(ok), device.GetAreaHeight(ok),
            device.GetAreaWidth(CMDCommon::LASER_POSITION_END),
            device.GetAreaHeight(CMDCommon::LASER_POSITION_END));

        // The status is read before sending and its delay flag dropped, so the status written at
        // the end carries no delay.
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        device.Obtain();
        data->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        device.Release();
        status.Clear(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);

        // A failed or refused areas telegram returns before anything is written to the data,
        // although the device geometry has already been changed above.
        int result = Transmit(c, areas, connection);
        if (result != CMDCommon::MDERROR_OK)
            return CMDCommon::EError(result);

        // Whether the detector telegram is sent depends only on the controller's application
        // version.
        const bool extended = Traits::SendsExtendedAreas(c.m_iAppVersion);
        if (extended) {
            typename Traits::SetDetectorAreasEx detector(c.NextTcn(), c.m_AnswerBuffer, c.m_SecondBuffer);
            for (CMDCommon::EAxis plane : planes) {
                // Per-plane getters are used here, so each plane's own stored sizes are sent.
                detector.SetXCenterArea(0.5 * device.GetAreaWidth(centred, plane), plane);
                detector.SetYCenterArea(0.5 * device.GetAreaHeight(centred, plane), plane);
                detector.SetXEndArea(0.5 * device.GetAreaWidth(ok, plane), plane);
                detector.SetYEndArea(0.5 * device.GetAreaHeight(ok, plane), plane);
            }
            // The direction ranges are stored on the device only when the extended telegram goes
            // out; otherwise these parameters are ignored.
            if (parameters.IsValueSet(MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE))
                device.SetCenteredXDirLaserAngleRange(
                    parameters.GetDouble(MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE));
            if (parameters.IsValueSet(MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE))
                device.SetCenteredYDirLaserAngleRange(
                    parameters.GetDouble(MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE));
            if (parameters.IsValueSet(MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE))
                device.SetOkXDirLaserAngleRange(parameters.GetDouble(MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE));
            if (parameters.IsValueSet(MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE))
                device.SetOkYDirLaserAngleRange(parameters.GetDouble(MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE));
            detector.SetXDirCenterLaserAngleRange(device.GetXDirLaserAngleRange(centred));
            detector.SetYDirCenterLaserAngleRange(device.GetYDirLaserAngleRange(centred));
            detector.SetXDirEndLaserAngleRange(device.GetXDirLaserAngleRange(ok));
            detector.SetYDirEndLaserAngleRange(device.GetYDirLaserAngleRange(ok));
            detector.SetAllLedAction(CMDCommon::EAreaSetting(device.GetGeometrySetting()));
            result = Transmit(c, detector, connection);
            if (result != CMDCommon::MDERROR_OK)
                return CMDCommon::EError(result);
        }

        // Ready is added only after every telegram has succeeded; the error returns above leave
        // the data untouched.
        status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
        device.Obtain();
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        data->SetValue(device.GetGeometrySetting(), MD_VALUE_AREA_SETTING, 1, 0);
        // Sizes are written with the plane as the axis index, while the angle ranges use axis 1.
        for (CMDCommon::EAxis plane : planes) {
            data->SetValue(device.GetAreaWidth(centred, plane), MD_VALUE_CENTERED_AREA_WIDTH, plane, 0);
            data->SetValue(device.GetAreaHeight(centred, plane), MD_VALUE_CENTERED_AREA_HEIGHT, plane, 0);
            data->SetValue(device.GetAreaWidth(ok, plane), MD_VALUE_OK_AREA_WIDTH, plane, 0);
            data->SetValue(device.GetAreaHeight(ok, plane), MD_VALUE_OK_AREA_HEIGHT, plane, 0);
        }
        data->SetValue(device.GetLaserAngleRange(centred), MD_VALUE_CENTERED_LASER_ANGLE_RANGE, 1, 0);
        data->SetValue(device.GetLaserAngleRange(ok), MD_VALUE_OK_LASER_ANGLE_RANGE, 1, 0);
        if (extended) {
            data->SetValue(
                device.GetXDirLaserAngleRange(centred), MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE, 1, 0);
            data->SetValue(
                device.GetYDirLaserAngleRange(centred), MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, 1, 0);
            data->SetValue(device.GetXDirLaserAngleRange(ok), MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE, 1, 0);
            data->SetValue(device.GetYDirLaserAngleRange(ok), MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE, 1, 0);
        }
        device.Release();
        return CMDCommon::MDERROR_OK;
    }

private:
    static void PostFinalEvent(Controller& c, const CMDTask& task, CMDDeviceMeasurementData* data)
    {
        c.PostEventSensor(
            VeskTaskCommon::PresentValuesEvent(c.m_Device, task, data, CJXEventSensor::TASK_STATUS_DONE));
        // Records that the task's end event has been posted.
        c.m_bEndEventPosted = true;
    }

    // A refused request fails like every other refused request.
    template <class Telegram>
    static int Transmit(Controller& c, Telegram& telegram, CMDActiveConnectionManager& connection)
    {
        const int result = c.TransmitVesk(telegram, connection);
        if (result != CMDCommon::MDERROR_OK)
            return result;
        // A transport error is passed on unchanged. Only a delivered request that the sensor
        // refuses becomes MDERROR_COMMUNICATION, which ExecuteSet reports before it checks for an
        // abort.
        return telegram.IsAnswerNack() ? CMDCommon::MDERROR_COMMUNICATION : CMDCommon::MDERROR_OK;
    }
};
