/*
 * A scripted two-plane device stands in for the sensor. The test fills `samples`, sets `loggedId`
 * and the answer fields, and the device serves reads from them while counting or recording the
 * calls it gets. GyrentaOnScriptedDevice wraps a controller class and hands out its `device`
 * pointer as the device interface. It records single-point requests and answers them itself unless
 * `scriptPoints` is false. The test must assign `device` before the controller reaches its device.
 */
#pragma once

// A two-plane sensor of the Gyrenta or Vesk family whose values and logging
// the measurement tests script, and the controllers that see it.

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One logged sample; a failed read of any of its values is scripted with `broken`.
struct GyrentaTestSample {
    // The double GetValue picks by axis: axis 1 reads x1 and y1, any other axis reads x2 and y2,
    // and both planes share the angle.
    double x1, y1, x2, y2, angle;
    // When set, every double read of this sample fails with NOT_SUPPORTED but still adds to
    // sampleReads; the status read ignores it.
    bool broken = false;
    // The laser-position status of a Vesk sample; negative: cannot be read.
    int status = 4;
};

// A two-plane sensor whose values and logging the test scripts; the calls are recorded.
class GyrentaScriptedDevice : public devtest::TestDevice {
public:
    // The type goes both into the base's script and into GetDeviceType, so both report the same
    // family.
    explicit GyrentaScriptedDevice(CMDCommon::EDeviceType type = CMDCommon::DEVICE_TYPE_GYRENTA)
        : devtest::TestDevice(Script(type))
        , deviceType(type)
    {
    }
    // Only the reported type is set; every other script field keeps its default.
    static devtest::TestDeviceScript Script(CMDCommon::EDeviceType type)
    {
        devtest::TestDeviceScript script;
        script.reportedType = type;
        return script;
    }

    using devtest::TestDevice::GetValue;
    using devtest::TestDevice::SensorStartDataLogging;
    using devtest::TestDevice::SetValue;

    int GetId() const override { return 7; }
    CMDCommon::EDeviceType GetDeviceType() const override { return deviceType; }
    // Serves only the laser-position status of axis 1 for the logged measurement. For example,
    // with loggedId 3 and samples[2].status 4, GetValue(v, 3, status id, 1, 2) sets v to 4 and
    // returns 0. Any other id or axis, an index outside the list or a negative status returns
    // NOT_SUPPORTED without counting a read.
    int GetValue(int& value, int measurementId, EMDValue id, int axis, int index) override
    {
        if (id != JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS || measurementId != loggedId || axis != 1
            || index < 0 || index >= samples.size() || samples[index].status < 0)
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        ++sampleReads;
        value = samples[index].status;
        return 0;
    }
    // Records the axis and answers with takeAnswer whatever value set it is given.
    int TakeValue(const CJXValueSet&, int axis) override
    {
        takes << axis;
        return takeAnswer;
    }
    // Gives 0.25 at level 0 and 1.0 at any other level.
    double GetAveragingTime(int level) const override { return level == 0 ? 0.25 : 1.0; }
    int GetValue(double& value, int measurementId, EMDValue id, int axis, int index) override
    {
        // Plane distance is answered for any measurement id and index: axis 2 gives
        // secondPlaneDistance, any other axis planeDistance. planeDistanceAnswer is returned as
        // the result code, even when it is an error.
        if (id == JXCommonValues::MD_VALUE_PLAIN_DISTANCE) {
            value = axis == 2 ? secondPlaneDistance : planeDistance;
            return planeDistanceAnswer;
        }
        if (measurementId != loggedId || index < 0 || index >= samples.size())
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        // Counted before the broken check, so reads of broken samples show in sampleReads too.
        ++sampleReads;
        const GyrentaTestSample& s = samples[index];
        if (s.broken)
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        switch (id) {
        case JXCommonValues::MD_VALUE_SWEEP_POINT_X: value = axis == 1 ? s.x1 : s.x2; return 0;
        case JXCommonValues::MD_VALUE_SWEEP_POINT_Y: value = axis == 1 ? s.y1 : s.y2; return 0;
        case JXCommonValues::MD_VALUE_SWEEP_ANGLE: value = s.angle; return 0;
        default: return CMDCommon::MDERROR_NOT_SUPPORTED;
        }
    }
    // The sample count is reported only for the angle of axis 1 under the logged id; every other
    // query sees zero values.
    int GetValueCount(int measurementId, EMDValue id, int axis) override
    {
        if (measurementId == loggedId && id == JXCommonValues::MD_VALUE_SWEEP_ANGLE && axis == 1)
            return samples.size();
        return 0;
    }
    int SetValue(double value, EMDValue id, int axis) override
    {
        // Each write is kept as "value id axis" text, so tests can compare the whole sequence.
        writes << QString("%1 %2 %3").arg(value).arg(int(id)).arg(axis);
        return 0;
    }
    int ClearSensorBuffer(CMDCommon::EMeasurementMode mode, int axis) override
    {
        // Clears go into the same list prefixed "clear", which keeps their order relative to the
        // SetValue writes.
        writes << QString("clear %1 %2").arg(int(mode)).arg(axis);
        return 0;
    }
    int SensorStartDataLogging(const CJXValueSet&, const CMDParameters&) override
    {
        ++starts;
        return startAnswer;
    }
    int SensorStopDataLogging() override
    {
        ++stops;
        // A non-negative stopAnswer is offset by the number of stops so far: with 50, the first
        // stop returns 51 and the second 52. A negative answer comes back unchanged.
        return stopAnswer < 0 ? stopAnswer : stopAnswer + stops;
    }

    using devtest::TestDevice::TakeValue;
    CMDCommon::EDeviceType deviceType;
    QList<GyrentaTestSample> samples;
    // Stays -1 until the test names the logged measurement; until then, sample reads for any id
    // fail.
    int loggedId = -1;
    double planeDistance = 61.5;
    double secondPlaneDistance = 100.0;
    int takeAnswer = 60;
    QList<int> takes;
    int planeDistanceAnswer = 0;
    int startAnswer = 40;
    int stopAnswer = 50;
    int starts = 0;
    int stops = 0;
    int sampleReads = 0;
    QStringList writes;
};

// The controllers see the scripted device; their point requests are recorded.
template <typename Base> class GyrentaOnScriptedDevice : public Base {
public:
    explicit GyrentaOnScriptedDevice(QObject* parent)
        : Base(parent)
    {
    }
    CMDDeviceInterface* GetDeviceInterface() override { return device; }
    CMDDeviceInterface* GetDeviceInterface() const override { return device; }
    bool RequestSinglePointMeasurement() override
    {
        ++points;
        // The count grows either way; while scriptPoints is true, the base request never runs and
        // pointAnswer is returned.
        return scriptPoints ? pointAnswer : Base::RequestSinglePointMeasurement();
    }
    bool RequestSinglePointMeasurement(double angle) override
    {
        pointAngles << angle;
        return scriptPoints ? pointAnswer : Base::RequestSinglePointMeasurement(angle);
    }
    // Returned by both GetDeviceInterface overloads and stays null until the test assigns it.
    GyrentaScriptedDevice* device = nullptr;
    int points = 0;
    QList<double> pointAngles;
    bool pointAnswer = true;
    // False: the controller's own requests go to the device.
    bool scriptPoints = true;
};

