#pragma once

#include "common/compat/Q3ValueList.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/vesk/CMDVeskGyrMeasurementData.h"

// The device object of the VeskGyr sensor (type 14), the rotating-shaft
// variant of the Vesk: two detector planes, an averaging list that the
// application sets, and line parameters that also serve a sensor behind
// the adapter box.
class CMDVeskGyrDevice : public CMDDevice {
public:
    CMDVeskGyrDevice();
    ~CMDVeskGyrDevice() override;

    // The cable ports of the hardware unit; never a radio port.
    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    // Empty: a VeskGyr sensor has no address.
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    // The class-wide list; empty until the application sets one.
    Q3ValueList<double> GetAvailableAveragings() override;
    // The index of the nearest entry of the list (a tie goes to the longer
    // averaging); -2 for an empty list.
    int GetAveragingLevel(double averaging) const override;
    // Axis 0 gives the set of all axes, 1 to 3 that of the axis.
    CJXValueSet GetValuesSetMaskGet(int axis) const override;
    CJXValueSet GetValuesSetMaskSet(int axis) const override;
    CJXValueSet GetValuesSetMaskTake(int axis) const override;
    CMDStatusSet GetLaserStatusMask() const override;
    CMDStatusSet GetDeviceStatusMask() const override;
    CMDStatusSet GetMeasurementModeMask() const override;
    CJXValueSet GetDefaultEventMask() const override;
    CJXValueSet GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const override;
    CMDDeviceMeasurementData* GetActualMeasurement() override;
    const CMDDeviceMeasurementData* GetActualMeasurement() const override;
    // Only settable values, at least one, and no negative averaging.
    bool ValidateParameters(CMDParameters& parameters) override;
    CMDDeviceMeasurementData* CreateMeasurementData(int measurementId) override;

    // 57600 Bd on a data-interface port; on a radio port the adapter box's
    // parameters towards the sensor when the device has a box; else 115200 Bd.
    CMDCommunicationParameters GetParams(CJXPort::EPort port);

    static void SetAvailableAveragings(const Q3ValueList<double>& averagings);

private:
    CMDVeskGyrMeasurementData m_ActualMeasurement;

    static Q3ValueList<double> s_AvailableAveragings;
};
