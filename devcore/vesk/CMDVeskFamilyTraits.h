/*
 * Defines one traits specialization per Vesk controller, so that sweep, settings and common task
 * bodies can be written once as templates over the controller and pull from the traits the
 * family's telegram classes, warning texts, firmware criteria and the current values an invalid
 * sweep result removes. The forwarders hide a signature difference: the Vesk controller's
 * coordinate and block setters take the task's parameters, while the VeskGyr ones are called
 * without them. Each take hook answers false for a group it does not own, so the caller can go on
 * with its shared groups. VeskTaskCommon adds an event builder that copies a data's present-value
 * mask under the device lock.
 */
#pragma once

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskControllerShared.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskGyrTelegramDevInfo.h"
#include "devproto/CMDVeskGyrTelegramGetAreas.h"
#include "devproto/CMDVeskGyrTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskGyrTelegramLaserInfo.h"
#include "devproto/CMDVeskGyrTelegramReset.h"
#include "devproto/CMDVeskGyrTelegramResult0.h"
#include "devproto/CMDVeskGyrTelegramSetAreas.h"
#include "devproto/CMDVeskGyrTelegramSetDetectorAreasEx.h"
#include "devproto/CMDVeskGyrTelegramSetMeasMode0.h"
#include "devproto/CMDVeskGyrTelegramStartSweep.h"
#include "devproto/CMDVeskGyrTelegramStopSweep.h"
#include "devproto/CMDVeskGyrTelegramSweepResult.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramGetAreas.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskTelegramGetVibResult.h"
#include "devproto/CMDVeskTelegramLaserInfo.h"
#include "devproto/CMDVeskTelegramReset.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramSetAreas.h"
#include "devproto/CMDVeskTelegramSetDetectorAreasEx.h"
#include "devproto/CMDVeskTelegramSetMeasMode0.h"
#include "devproto/CMDVeskTelegramStartSweep.h"
#include "devproto/CMDVeskTelegramStopSweep.h"
#include "devproto/CMDVeskTelegramSweepResult.h"

#include <QPair>
#include <QVector>

class CMDActiveConnectionManager;
class CMDParameters;
class CMDVeskDeviceController;
class CMDVeskGyrDeviceController;
class CMDVeskTelegramStatus;

// Helpers of the task bodies that do not depend on the family.
namespace VeskTaskCommon {

// An event of the task carrying the values its data holds; the data is in
// the device's list, so it is read under the device lock.
inline CJXEventSensor* PresentValuesEvent(CMDDevice& device, const CMDTask& task,
    CMDDeviceMeasurementData* data, CJXEventSensor::ETaskStatus status)
{
    // The Obtain/Release pair must bracket the read, because the GUI thread reads the same data
    // under this lock; only mask index 0 is consulted.
    device.Obtain();
    // The mask is copied by value, so the lock can be released before the event is allocated and
    // the event does not refer to the data afterwards.
    const CJXValueSet present = data->m_aValueSetMask[0];
    device.Release();
    // The caller receives a newly allocated event and has to post or delete it.
    return new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, present, status);
}

} // namespace VeskTaskCommon

// What the sweep, settings and common tasks of the two Vesk controllers do
// differently: their request classes, texts, criteria and the values they
// clear. The task bodies themselves are written once.
template <class Controller> struct CMDVeskFamilyTraits;

// The Vesk family; each alias names the telegram class that a shared task body instantiates for
// this controller.
template <> struct CMDVeskFamilyTraits<CMDVeskDeviceController> {
    using SetMeasMode0 = CMDVeskTelegramSetMeasMode0;
    using StartSweep = CMDVeskTelegramStartSweep;
    using StopSweep = CMDVeskTelegramStopSweep;
    using SweepResult = CMDVeskTelegramSweepResult;
    using SetAreas = CMDVeskTelegramSetAreas;
    using SetDetectorAreasEx = CMDVeskTelegramSetDetectorAreasEx;
    using Reset = CMDVeskTelegramReset;
    using DevInfo = CMDVeskTelegramDevInfo;
    using LaserInfo = CMDVeskTelegramLaserInfo;
    using Result0 = CMDVeskTelegramResult0;
    using GetAreas = CMDVeskTelegramGetAreas;
    using GetDetectorAreasEx = CMDVeskTelegramGetDetectorAreasEx;

    static const char* TakeGroupUnsupportedText()
    {
        return "CMDVeskDeviceController::ExecuteTake - Take value that is not suported.";
    }
    static const char* TakeValuesUnsupportedText() { return "Not all of MD_VALUEs supported by VESK"; }
    // The take step only this family has: the vibration measurement.
    template <class C>
    static bool TakeFamilyGroup(C& c, int group, CJXValueSet& request, const CMDTask& task,
        CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, int& result)
    {
        // For any other group, request and result are left untouched and false tells the caller
        // the group was not handled here.
        if (group != VeskControllerShared::TAKE_GROUP_VIBRATION)
            return false;
        // Every value the vibration telegram supports is removed from the request before the take
        // runs, so those values are gone from it even when the take fails.
        request -= CMDVeskTelegramGetVibResult::GetSupportedValuesSet();
        // The true return only means the group was handled; success or failure of the take travels
        // in result.
        result = c.ExecuteTakeVibration(task, conn, data);
        return true;
    }

    // The angle-V and Z-acceleration criteria of a sweep.
    static constexpr bool HANDLES_V_AND_Z = true;
    // Older firmware knows only the basic area request.
    static bool SendsExtendedAreas(int appVersion) { return appVersion > 111; }

    // Each text names its family, so a warning shows which controller raised it.
    static const char* MissingAveragingText()
    {
        return "The averaging value must be set in initialization for VESK sensor. There must be an error.";
    }
    static const char* SystemSetText()
    {
        return "VESK. The set functionality cannot be a SYSTEM MEASUREMENT.";
    }
    static const char* UnsupportedSetText() { return "Not all of set MD_VALUEs supported by VESK"; }
    static const char* NegativeAveragingText()
    {
        return "VESK. The Averaging cannot be less then zero. Setting default averaging value";
    }
    static const char* MissingSetAveragingText()
    {
        return "VESK. The Averaging value was not set. Setting default averaging value";
    }

    // Current values that an invalid current sweep result removes, in order.
    static const QVector<QPair<JXCommonValues::EMDValue, int>>& InvalidCurrentValues()
    {
        using namespace JXCommonValues;
        // A function-local static, built on the first call and shared by later calls; each pair is
        // a value id and its index. This list has 28 entries, including plane 3, index 3 of the
        // points, angle V, laser angle, Z acceleration and distrust angle V.
        static const QVector<QPair<EMDValue, int>> s_Values = { { MD_VALUE_LASER_POSITION_STATUS, 1 },
            { MD_VALUE_LASER_POSITION_STATUS_PLANE, 1 }, { MD_VALUE_LASER_POSITION_STATUS_PLANE, 2 },
            { MD_VALUE_LASER_POSITION_STATUS_PLANE, 3 }, { MD_VALUE_LASER_TYPE, 1 }, { MD_VALUE_POINT_X, 1 },
            { MD_VALUE_POINT_X, 2 }, { MD_VALUE_POINT_X, 3 }, { MD_VALUE_POINT_Y, 1 },
            { MD_VALUE_POINT_Y, 2 }, { MD_VALUE_POINT_Y, 3 }, { MD_VALUE_ANGLE, 1 }, { MD_VALUE_ANGLE_V, 1 },
            { MD_VALUE_LASER_ANGLE, 1 }, { MD_VALUE_LASER_POWER, 1 }, { MD_VALUE_LASER_POWER, 2 },
            { MD_VALUE_ACCELERATION_X, 1 }, { MD_VALUE_ACCELERATION_Y, 1 }, { MD_VALUE_ACCELERATION_Z, 1 },
            { MD_VALUE_LASER_ACCELERATION_X, 1 }, { MD_VALUE_LASER_ACCELERATION_Y, 1 },
            { MD_VALUE_VARIANCE_X, 1 }, { MD_VALUE_VARIANCE_X, 2 }, { MD_VALUE_VARIANCE_Y, 1 },
            { MD_VALUE_VARIANCE_Y, 2 }, { MD_VALUE_DISTRUST_ANGLE, 1 }, { MD_VALUE_DISTRUST_ANGLE_V, 1 },
            { MD_VALUE_DISTRUST_LASER_ANGLE, 1 } };
        // The reference stays valid for the whole run because the vector is static.
        return s_Values;
    }

    // The coordinate transfers of the Vesk controller take the task's
    // parameters (the virtual plane's distance).
    template <class C>
    static void SetSweepActualCoordData(C& c, SweepResult& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data)
    {
        // The parameters are passed on so the controller can use the virtual plane's distance.
        c.SetSweepActualCoordData(answer, status, parameters, data);
    }
    template <class C>
    static void SetSweepCoordData(C& c, SweepResult& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, int i, int base, CMDDeviceMeasurementData* data)
    {
        // i and base pass through unchanged; the controller decides what they index.
        c.SetSweepCoordData(answer, status, parameters, i, base, data);
    }
    template <class C>
    static void SetActualBlocks(C& c, Result0& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data)
    {
        // The actual and average block setters forward the same way, parameters included.
        c.SetActualBlocks(answer, status, parameters, data);
    }
    template <class C>
    static void SetAverageBlocks(C& c, Result0& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data)
    {
        c.SetAverageBlocks(answer, status, parameters, data);
    }
};

// The VeskGyr family; the same alias names map to the Gyr telegram classes, so the shared code
// never names a concrete telegram.
template <> struct CMDVeskFamilyTraits<CMDVeskGyrDeviceController> {
    using SetMeasMode0 = CMDVeskGyrTelegramSetMeasMode0;
    using StartSweep = CMDVeskGyrTelegramStartSweep;
    using StopSweep = CMDVeskGyrTelegramStopSweep;
    using SweepResult = CMDVeskGyrTelegramSweepResult;
    using SetAreas = CMDVeskGyrTelegramSetAreas;
    using SetDetectorAreasEx = CMDVeskGyrTelegramSetDetectorAreasEx;
    using Reset = CMDVeskGyrTelegramReset;
    using DevInfo = CMDVeskGyrTelegramDevInfo;
    using LaserInfo = CMDVeskGyrTelegramLaserInfo;
    using Result0 = CMDVeskGyrTelegramResult0;
    using GetAreas = CMDVeskGyrTelegramGetAreas;
    using GetDetectorAreasEx = CMDVeskGyrTelegramGetDetectorAreasEx;

    static const char* TakeGroupUnsupportedText()
    {
        return "CMDVeskGyrDeviceController::ExecuteTake - Take value that is not supported.";
    }
    static const char* TakeValuesUnsupportedText() { return "Not all of MD_VALUEs supported by VeskGyr"; }
    // The take step only this family has: the Kobbel module's battery.
    template <class C>
    static bool TakeFamilyGroup(C& c, int group, CJXValueSet& request, const CMDTask& task,
        CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, int& result)
    {
        // The Kobbel battery group; false for every other group, as in the Vesk hook.
        if (group != VeskControllerShared::TAKE_GROUP_KOBBEL_POWER)
            return false;
        // Unlike the Vesk hook, which removes a whole supported set, only the battery level value
        // is cleared from the request.
        request.Clear(JXCommonValues::MD_VALUE_KOBBEL_BATTERY_LEVEL);
        result = c.ExecuteTakeKobbelPower(task, conn, data);
        return true;
    }

    // Sweep tasks instantiated for this family skip the angle-V and Z-acceleration criteria.
    static constexpr bool HANDLES_V_AND_Z = false;
    // Every firmware version gets the extended area request; the version argument is ignored.
    static bool SendsExtendedAreas(int) { return true; }

    static const char* MissingAveragingText()
    {
        return "The averaging value must be set in initialization for VeskGyr sensor. There must be an "
               "error.";
    }
    static const char* SystemSetText()
    {
        return "VeskGyr. The set functionality cannot be a SYSTEM MEASUREMENT.";
    }
    // The VeskGyr warnings mirror the Vesk ones word for word apart from the family name.
    static const char* UnsupportedSetText() { return "Not all of set MD_VALUEs supported by VESK_GYR"; }
    static const char* NegativeAveragingText()
    {
        return "VeskGyr. The Averaging cannot be less then zero. Setting default averaging value";
    }
    static const char* MissingSetAveragingText()
    {
        return "VeskGyr. The Averaging value was not set. Setting default averaging value";
    }

    static const QVector<QPair<JXCommonValues::EMDValue, int>>& InvalidCurrentValues()
    {
        using namespace JXCommonValues;
        // 21 entries: compared with the Vesk list, plane 3, index 3 of the points, angle V, laser
        // angle, Z acceleration and distrust angle V are absent.
        static const QVector<QPair<EMDValue, int>> s_Values = { { MD_VALUE_LASER_POSITION_STATUS, 1 },
            { MD_VALUE_LASER_POSITION_STATUS_PLANE, 1 }, { MD_VALUE_LASER_POSITION_STATUS_PLANE, 2 },
            { MD_VALUE_LASER_TYPE, 1 }, { MD_VALUE_POINT_X, 1 }, { MD_VALUE_POINT_X, 2 },
            { MD_VALUE_POINT_Y, 1 }, { MD_VALUE_POINT_Y, 2 }, { MD_VALUE_ANGLE, 1 },
            { MD_VALUE_LASER_POWER, 1 }, { MD_VALUE_LASER_POWER, 2 }, { MD_VALUE_ACCELERATION_X, 1 },
            { MD_VALUE_ACCELERATION_Y, 1 }, { MD_VALUE_LASER_ACCELERATION_X, 1 },
            { MD_VALUE_LASER_ACCELERATION_Y, 1 }, { MD_VALUE_VARIANCE_X, 1 }, { MD_VALUE_VARIANCE_X, 2 },
            { MD_VALUE_VARIANCE_Y, 1 }, { MD_VALUE_VARIANCE_Y, 2 }, { MD_VALUE_DISTRUST_ANGLE, 1 },
            { MD_VALUE_DISTRUST_LASER_ANGLE, 1 } };
        return s_Values;
    }

    // Without the task's parameters: the VeskGyr has no virtual plane.
    template <class C>
    static void SetSweepActualCoordData(C& c, SweepResult& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters&, CMDDeviceMeasurementData* data)
    {
        // The parameters argument is dropped here; the same holds for the three forwarders below.
        c.SetSweepActualCoordData(answer, status, data);
    }
    template <class C>
    static void SetSweepCoordData(C& c, SweepResult& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters&, int i, int base, CMDDeviceMeasurementData* data)
    {
        c.SetSweepCoordData(answer, status, i, base, data);
    }
    template <class C>
    static void SetActualBlocks(C& c, Result0& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters&, CMDDeviceMeasurementData* data)
    {
        c.SetActualBlocks(answer, status, data);
    }
    template <class C>
    static void SetAverageBlocks(C& c, Result0& answer, const CMDVeskTelegramStatus& status,
        const CMDParameters&, CMDDeviceMeasurementData* data)
    {
        c.SetAverageBlocks(answer, status, data);
    }
};
