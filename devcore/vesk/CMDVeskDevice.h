#pragma once

#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/vesk/CMDVeskDeviceShared.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"

// The device object of the Vesk laser sensor (type 12): the family's
// answers to the capability questions, the detector areas that the
// controller sends to the sensor, the sweep marker and its current
// measurement data. It validates and queues requests; it never talks to the
// sensor.
class CMDVeskDevice : public CMDDevice {
public:
    using CMDDevice::SensorStartDataLogging;
    using CMDDevice::SetValue;

    CMDVeskDevice();
    ~CMDVeskDevice() override;

    // Clears the sweep marker and drops this device's tasks on its port.
    bool Abort() override;

    // The cable ports of the hardware unit; never a radio port.
    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    // Empty: a Vesk sensor has no address.
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    // The class-wide list; empty until the application sets one.
    Q3ValueList<double> GetAvailableAveragings() override;
    // An area setting in the request takes effect at once, before the set
    // task is queued; -2 for an axis or a value that cannot be set.
    int SetValue(CMDParameters& parameters, int axis) override;
    // -1 while a sweep runs or its task has not ended.
    int SensorStartDataLogging(const CJXValueSet& values, const CMDParameters& parameters) override;
    // The running sweep's id, or -1; queues nothing: the sweep task ends
    // itself once the marker is cleared.
    int SensorStopDataLogging() override;
    // -2: a Vesk sensor does not sleep.
    int SensorSleep() override;
    // Axis 0 gives the set of all axes, 1 to 3 that of the axis.
    CJXValueSet GetValuesSetMaskGet(int axis) const override;
    CJXValueSet GetValuesSetMaskSet(int axis) const override;
    CJXValueSet GetValuesSetMaskTake(int axis) const override;
    CMDStatusSet GetLaserStatusMask() const override;
    CMDStatusSet GetDeviceStatusMask() const override;
    CMDStatusSet GetMeasurementModeMask() const override;
    CJXValueSet GetDefaultEventMask() const override;
    CJXValueSet GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const override;
    // Plane 2.
    double GetAreaWidth(CMDCommon::ELaserPosition position) const override;
    double GetAreaHeight(CMDCommon::ELaserPosition position) const override;
    CMDCommon::EAreaShape GetAreaShape(CMDCommon::ELaserPosition position) const override;
    double GetLaserAngleRange(CMDCommon::ELaserPosition position) const override;
    int UpdateFirmware(QString& path, bool forceBoot, bool forceApp) override;
    int ResetDevice() override;
    CMDDeviceMeasurementData* GetActualMeasurement() override;
    const CMDDeviceMeasurementData* GetActualMeasurement() const override;
    // Only settable values, at least one, and no negative averaging.
    bool ValidateParameters(CMDParameters& parameters) override;
    CMDDeviceMeasurementData* CreateMeasurementData(int measurementId) override;
    // The ids of the system (0) or user (1) list; empty for another type.
    virtual Q3ValueList<int> GetMeasurementDataIds(CMDCommon::EMeaurementType type);
    // NaN for a position without an area; NaN and a warning for a plane
    // other than 1 and 2.
    virtual double GetAreaWidth(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const;
    virtual double GetAreaHeight(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const;
    virtual double GetXDirLaserAngleRange(CMDCommon::ELaserPosition position) const;
    virtual double GetYDirLaserAngleRange(CMDCommon::ELaserPosition position) const;

    void SetCenteredWidth(double value, CMDCommon::EAxis plane);
    void SetCenteredHeight(double value, CMDCommon::EAxis plane);
    void SetOkWidth(double value, CMDCommon::EAxis plane);
    void SetOkHeight(double value, CMDCommon::EAxis plane);
    void SetEndWidth(double value, CMDCommon::EAxis plane);
    void SetEndHeight(double value, CMDCommon::EAxis plane);
    void SetCenteredLaserAngleRange(double value);
    void SetCenteredXDirLaserAngleRange(double value);
    void SetCenteredYDirLaserAngleRange(double value);
    void SetOkLaserAngleRange(double value);
    void SetOkXDirLaserAngleRange(double value);
    void SetOkYDirLaserAngleRange(double value);
    int GetGeometrySetting() const;
    void SetGeometrySettings(CMDCommon::EAreaSetting setting);
    bool IsSweepInProgress() const;
    // Called by the sweep task when it ends: a new sweep may start.
    void RemoveSweepHandlingFlag();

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
    // The ports of a hardware unit's list that a Vesk sensor can use.
    static Q3ValueList<CJXPort::EPort> GetCablePorts(const Q3ValueList<CJXPort::EPort>& hardwarePorts);

private:
    CMDVeskMeasurementData m_ActualMeasurement;
    CMDVeskGeometry m_Geometry;
    CMDVeskSweepMarker m_SweepMarker;

    static Q3ValueList<double> s_AvailableAveragings;
};
