/*
 * Supplies named, read-only value sets built by chaining JXCommonValues identifiers into a
 * CJXValueSet with <<. Each accessor keeps its set in a function-local static and returns a
 * reference to it, so every caller shares one instance and nothing is rebuilt on later calls.
 */
#include "devproto/CMDValueSetPool.h"

#include "common/JXCommonValues.h"

CMDValueSetPool::~CMDValueSetPool() = default;

// Built on first use, so no load order matters; a function-local static is
// complete before any thread can read it.

const CJXValueSet& CMDValueSetPool::Empty()
{
    // Default-constructed; CMDTelegram::GetSupportedValuesSet returns it.
    static const CJXValueSet s_Empty;
    return s_Empty;
}

const CJXValueSet& CMDValueSetPool::XYAngle()
{
    using namespace JXCommonValues;
    static const CJXValueSet s_XYAngle = CJXValueSet()
        << MD_VALUE_POINT_X << MD_VALUE_POINT_Y << MD_VALUE_ANGLE;
    return s_XYAngle;
}

const CJXValueSet& CMDValueSetPool::XYAveraged()
{
    using namespace JXCommonValues;
    static const CJXValueSet s_XYAveraged = CJXValueSet()
        << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
    return s_XYAveraged;
}

const CJXValueSet& CMDValueSetPool::LaserDeviceStatus()
{
    using namespace JXCommonValues;
    static const CJXValueSet s_LaserDeviceStatus = CJXValueSet()
        << MD_VALUE_LASER_TRANSMISSION_MV << MD_VALUE_LASER_POSITION_STATUS << MD_VALUE_LASER_STATUS
        << MD_VALUE_DEVICE_STATUS;
    return s_LaserDeviceStatus;
}

const CJXValueSet& CMDValueSetPool::MaskAllCoordinates()
{
    using namespace JXCommonValues;
    // The point values of XYAngle and XYAveraged together; the angle is kept separately in
    // MaskAllAngles.
    static const CJXValueSet s_AllCoordinates = CJXValueSet()
        << MD_VALUE_POINT_X << MD_VALUE_POINT_Y << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
    return s_AllCoordinates;
}

const CJXValueSet& CMDValueSetPool::MaskAllAngles()
{
    using namespace JXCommonValues;
    static const CJXValueSet s_AllAngles = CJXValueSet() << MD_VALUE_ANGLE;
    return s_AllAngles;
}

const CJXValueSet& CMDValueSetPool::MaskAllResults()
{
    using namespace JXCommonValues;
    static const CJXValueSet s_AllResults = CJXValueSet()
        << MD_VALUE_ELLIPSE_A_RE << MD_VALUE_ELLIPSE_A_IM << MD_VALUE_ELLIPSE_B_RE << MD_VALUE_ELLIPSE_B_IM
        << MD_VALUE_ELLIPSE_K_RE << MD_VALUE_ELLIPSE_K_IM << MD_VALUE_ELLIPSE_CONST << MD_VALUE_ELLIPSE_POINTS
        << MD_VALUE_ELLIPSE_STD_DEVIATION;
    return s_AllResults;
}

const CJXValueSet& CMDValueSetPool::MaskAllStatuses()
{
    using namespace JXCommonValues;
    // LaserDeviceStatus without the laser transmission value.
    static const CJXValueSet s_AllStatuses = CJXValueSet()
        << MD_VALUE_LASER_POSITION_STATUS << MD_VALUE_LASER_STATUS << MD_VALUE_DEVICE_STATUS;
    return s_AllStatuses;
}
