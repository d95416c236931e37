/*
 * Adapts the straightness measurement controller to the two-axis sensor. Each point request passes
 * through GyrentaAddParameters, which adds the virtual plane distance and averaging mode 0 before
 * the base TakePointMethod sends it. Each accepted request id is recorded with AddRequestedId.
 * Translated single and automatic points have Y negated on both planes, and FillTemplate negates
 * plane 0's Y again when it stores the averaged point. Sweeps are driven through the device's data
 * logging, and a sweep stop then requests the sweep values.
 */
#include "apps/straight/measure/CSTGyrentaMeasurementController.h"

#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devproto/CMDValueSetPool.h"

using namespace JXCommonValues;

namespace {

// Marks an undefined value. Comparisons against it are exact, so only this value is left
// unnegated.
const double kGyrentaUndefined = -999.666;

// Negates Y of both planes where it is defined.
void GyrentaNegateY(CMDSensorPointData& point)
{
    // Both planes are handled the same way, so plane 1's Y is negated as well as plane 0's.
    for (auto plane : { CMDSensorPointData::PLANE_NUMBER_0, CMDSensorPointData::PLANE_NUMBER_1 }) {
        const double y = point.GetY(plane);
        if (y != kGyrentaUndefined)
            point.SetY(-y, plane);
    }
}

void GyrentaAddParameters(CMDParameters& parameters)
{
    parameters.SetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE,
        CMSMeasurementController::GEOMETRICAL_APPLICATIONS_VESK_VIRTUAL_PLANE_POSITION);
    parameters.SetInt(MD_VALUE_AVERAGING_MODE, 0);
}

} // namespace

CSTGyrentaMeasurementController::CSTGyrentaMeasurementController(QObject* parent)
    : CSTMeasurementController(parent)
{
}

CSTGyrentaMeasurementController::~CSTGyrentaMeasurementController() = default;

bool CSTGyrentaMeasurementController::RequestSinglePointMeasurement()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Value set mask 0 is used. A negative id means the device refused the request, and nothing is
    // recorded.
    const int id = TakePointMethod(device, device->GetValuesSetMaskTake(0));
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CSTGyrentaMeasurementController::RequestSinglePointMeasurement(double angle)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    CMDParameters parameters;
    parameters.SetDouble(MD_VALUE_ANGLE, angle);
    // The angle goes into the parameter set first; the override below adds the virtual plane and
    // averaging keys to the same set.
    const int id = TakePointMethod(device, device->GetValuesSetMaskTake(0), parameters);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CSTGyrentaMeasurementController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Fails without a device. Only a positive return from starting data logging counts as success.
    return device && SensorStartDataLogging(device, DATA_LOGGING_MODE_0) > 0;
}

bool CSTGyrentaMeasurementController::RequestSweepStop()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Without a device a stop counts as done and nothing is requested.
    if (!device)
        return true;
    // Logging must stop before the sweep values are taken. A negative result ends here, but zero
    // passes on.
    if (device->SensorStopDataLogging() < 0)
        return false;
    // The sweep values are requested by the device's sweep-specific parameter mask, and the id is
    // tracked like a point request.
    const int id = device->TakeValue(device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP), 0);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CSTGyrentaMeasurementController::RequestSweepCancel()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Unlike a stop, a cancel needs a positive result and fails without a device.
    return device && device->SensorStopDataLogging() > 0;
}

bool CSTGyrentaMeasurementController::RequestStaticStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Without a device the start succeeds. Otherwise clearing the sensor buffer must not return a
    // negative value.
    return !device || device->ClearSensorBuffer(CMDCommon::MEASUREMENT_MODE_0, 0) >= 0;
}

bool CSTGyrentaMeasurementController::RequestStaticEnd()
{
    return true;
}

// Multipoint measurement starts the same way as static, by clearing the sensor buffer.
bool CSTGyrentaMeasurementController::RequestMultipointStart()
{
    return RequestStaticStart();
}

bool CSTGyrentaMeasurementController::RequestMultipointEnd()
{
    return true;
}

int CSTGyrentaMeasurementController::TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values)
{
    CMDParameters parameters;
    GyrentaAddParameters(parameters);
    // Starts from an empty parameter set, so the request carries only the two parameters that
    // GyrentaAddParameters adds.
    return CSTMeasurementController::TakePointMethod(device, values, parameters);
}

int CSTGyrentaMeasurementController::TakePointMethod(
    CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters)
{
    // Writes into the caller's set, so the caller's parameters hold the virtual plane and
    // averaging values after the call.
    GyrentaAddParameters(parameters);
    return CSTMeasurementController::TakePointMethod(device, values, parameters);
}

CJXValueSet CSTGyrentaMeasurementController::GetValueSetAutomatic() const
{
    CJXValueSet values = CSTMeasurementController::GetValueSetAutomatic();
    // The averaged XY set is appended to whatever the base controller asks for in automatic mode.
    values << CMDValueSetPool::XYAveraged();
    return values;
}

bool CSTGyrentaMeasurementController::TranslateSinglePoint(
    CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point)
{
    // Y is negated after the base translation and whatever it returned, so a failed translation
    // still has its Y negated.
    const bool translated = CSTMeasurementController::TranslateSinglePoint(device, measurementId, point);
    GyrentaNegateY(point);
    return translated;
}

bool CSTGyrentaMeasurementController::TranslateAutomaticPoint(
    CMDDeviceInterface& device, long measurementId, CMDSensorPointData& point)
{
    const bool translated = CSTMeasurementController::TranslateAutomaticPoint(device, measurementId, point);
    GyrentaNegateY(point);
    return translated;
}

void CSTGyrentaMeasurementController::FillTemplate(const CMDSensorPointData& point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    // X, angle and temperature come from plane 0, and averaging comes from m_dAveraging. The
    // remaining slots are filled with the undefined marker.
    const double y = point.GetY(plane0);
    // An undefined Y stays undefined rather than becoming +999.666.
    m_Measurement.SetMeasuredPointAvg(point.GetX(plane0), y != kGyrentaUndefined ? -y : kGyrentaUndefined,
        point.GetAngle(plane0), kGyrentaUndefined, point.GetTemperature(plane0), m_dAveraging,
        kGyrentaUndefined, kGyrentaUndefined, kGyrentaUndefined);
}
