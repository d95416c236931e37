#pragma once

#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDManualMeasurementData.h"

// A measuring device the instrument does not talk to (type 7, also the
// prototype of types 3 to 6): it keeps one measurement data of its own and
// answers the capability questions.
class CMDManualDevice : public CMDDevice {
public:
    CMDManualDevice();
    ~CMDManualDevice() override;

    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    Q3ValueList<double> GetAvailableAveragings() override;
    CJXValueSet GetValuesSetMaskGet(int axis) const override;
    CJXValueSet GetValuesSetMaskSet(int axis) const override;
    CJXValueSet GetValuesSetMaskTake(int axis) const override;
    CMDStatusSet GetLaserStatusMask() const override;
    CMDStatusSet GetDeviceStatusMask() const override;
    CMDStatusSet GetMeasurementModeMask() const override;
    CJXValueSet GetDefaultEventMask() const override;
    CJXValueSet GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const override;
    double GetAreaWidth(CMDCommon::ELaserPosition position) const override;
    double GetAreaHeight(CMDCommon::ELaserPosition position) const override;
    CMDCommon::EAreaShape GetAreaShape(CMDCommon::ELaserPosition position) const override;
    CMDDeviceMeasurementData* GetActualMeasurement() override;
    const CMDDeviceMeasurementData* GetActualMeasurement() const override;
    // A new data object the caller owns.
    CMDDeviceMeasurementData* CreateMeasurementData(int measurementId) override;
    // Only the user list: the device takes no system measurements.
    virtual Q3ValueList<int> GetMeasurementDataIds(CMDCommon::EMeaurementType type);

    // The device starts switched off.
    void Init();

    static const CMDCommunicationParameters& GetParams();

private:
    CMDManualMeasurementData m_ActualMeasurement;
};
