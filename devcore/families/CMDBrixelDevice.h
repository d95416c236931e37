#pragma once

#include "devcore/families/CMDBrixelMeasurementData.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDevice.h"

// The device object of the Brixel laser sensor (type 1). Its device mode,
// read from the current data, chooses between the normal sets (mode 8) and
// those of flatness work. It never talks to the sensor.
class CMDBrixelDevice : public CMDDevice {
public:
    CMDBrixelDevice();
    ~CMDBrixelDevice() override;

    // Drops this device's tasks on its port's worker.
    bool Abort() override;
    // The cable ports of the hardware unit; never a radio port.
    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    Q3ValueList<double> GetAvailableAveragings() override;
    // Axes 0 and 1 by device mode; empty for other axes.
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
    // The smallest level whose time is at least the given one; -2 beyond the
    // table. A negative time gives level 1.
    int GetAveragingLevel(double averaging) const override;
    // -999.666 for a level outside the table.
    double GetAveragingTime(int level) const override;
    CMDDeviceMeasurementData* GetActualMeasurement() override;
    const CMDDeviceMeasurementData* GetActualMeasurement() const override;
    // False at the first item the sensor would refuse.
    bool ValidateParameters(CMDParameters& parameters) override;
    CMDDeviceMeasurementData* CreateMeasurementData(int measurementId) override;
    // The ids of the system (0) or user (1) list, oldest first; empty for
    // another list type.
    virtual Q3ValueList<int> GetMeasurementDataIds(CMDCommon::EMeaurementType type);

    // The device reports itself off until its controller has initialised it.
    void Init();
    // The stored device mode; 8 when none is stored.
    int GetDeviceMode() const;

    static const CMDCommunicationParameters& GetParams();

private:
    CMDBrixelMeasurementData m_ActualMeasurement;

    static const CJXValueSet s_ValueTypeMaskGet;
    static const CJXValueSet s_ValueTypeMaskSet;
    static const CJXValueSet s_ValueTypeMaskTake;
    static const CJXValueSet s_DefaultEventMask;
    static const CJXValueSet s_ParametersCoordinatesMask;
    static const CJXValueSet s_ParametersSweepMask;
    static const CJXValueSet s_ParametersXYViewMask;
    static const CMDStatusSet s_aSupportedMeasurementMask;
    static const CJXValueSet s_FlatnessValueTypeMaskGet;
    static const CJXValueSet s_FlatnessValueTypeMaskSet;
    static const CJXValueSet s_FlatnessValueTypeMaskTake;
    static const CJXValueSet s_FlatnessDefaultEventMask;
    static const CMDStatusSet s_LaserStatusMask;
    static const CMDStatusSet s_DeviceStatusMask;
    static const CMDCommunicationParameters s_CommunicationParameters;
};
