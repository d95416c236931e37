#pragma once

#include "common/compat/Q3ValueList.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"

// The device object of the Vesk laser sensor (type 12): the family's
// answers to the capability questions and its current measurement data.
class CMDVeskDevice : public CMDDevice {
public:
    CMDVeskDevice();
    ~CMDVeskDevice() override;

    // The cable ports of the hardware unit; never a radio port.
    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    // Empty: a Vesk sensor has no address.
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    // The class-wide list; empty until the application sets one.
    Q3ValueList<double> GetAvailableAveragings() override;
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

    static void SetAvailableAveragings(const Q3ValueList<double>& averagings);
    // 57600 Bd on a data-interface port, 115200 Bd on any other.
    static const CMDCommunicationParameters& GetParams(CJXPort::EPort port);

    // The value sets of the family, shared with the VeskGyr device.
    static const CJXValueSet& GetVeskTakeMask();
    static const CJXValueSet& GetVeskGetExtras();
    static const CJXValueSet& GetVeskSetMask();
    static const CJXValueSet& GetVeskTakeMaskPlane2();
    static const CJXValueSet& GetVeskGetMaskPlane2();
    static const CJXValueSet& GetVeskMaskVirtualPlane();
    static const CMDStatusSet& GetVeskLaserStatusMask();
    static const CMDStatusSet& GetVeskDeviceStatusMask();
    static const CMDCommunicationParameters& GetParamsIData();
    static const CMDCommunicationParameters& GetParamsRS232();

private:
    CMDVeskMeasurementData m_ActualMeasurement;

    static Q3ValueList<double> s_AvailableAveragings;
};
