#pragma once

#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDParameters.h"
#include "devproto/CMDCommon.h"

#include <QMutex>
#include <QString>

#include <atomic>

// The detector areas of a Vesk-family sensor: centred, ok and end area on
// planes 1 and 2, and the angle ranges of the centred and ok areas. The GUI
// thread applies settings while the port worker reads and writes sizes, so
// every field is atomic.
class CMDVeskGeometry {
public:
    // The sizes of one family; the Y-direction ranges that setting 2 opens.
    struct SDefaults {
        double centredSize;
        double okSize;
        double endSize;
        double centredRange;
        double okRange;
        double centredYRangeSetting2;
        double okYRangeSetting2;
    };

    // The class name goes into the warnings.
    CMDVeskGeometry(const char* className, const SDefaults& defaults);

    // Plane 1 or 2; another plane changes nothing and warns.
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

    // NaN for a position without an area; NaN and a warning for a plane
    // other than 1 and 2.
    double GetAreaWidth(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const;
    double GetAreaHeight(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const;
    // The ok (4) and centred (5) areas have ranges; NaN for the others.
    double GetLaserAngleRange(CMDCommon::ELaserPosition position) const;
    double GetXDirLaserAngleRange(CMDCommon::ELaserPosition position) const;
    double GetYDirLaserAngleRange(CMDCommon::ELaserPosition position) const;

    int GetGeometrySetting() const;
    // Stores the setting whatever it is; settings 1 and 2 rewrite the centred
    // and ok areas, any other warns. The end area is never touched.
    void SetGeometrySettings(CMDCommon::EAreaSetting setting);

private:
    enum EField {
        CENTRED_WIDTH_1,
        CENTRED_WIDTH_2,
        CENTRED_HEIGHT_1,
        CENTRED_HEIGHT_2,
        CENTRED_RANGE,
        CENTRED_XDIR_RANGE,
        CENTRED_YDIR_RANGE,
        OK_WIDTH_1,
        OK_WIDTH_2,
        OK_HEIGHT_1,
        OK_HEIGHT_2,
        OK_RANGE,
        OK_XDIR_RANGE,
        OK_YDIR_RANGE,
        END_WIDTH_1,
        END_WIDTH_2,
        END_HEIGHT_1,
        END_HEIGHT_2,
        FIELD_COUNT
    };

    void SetPlaneField(EField plane1Field, double value, CMDCommon::EAxis plane, const char* operation);
    double GetAreaField(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane, bool width) const;
    double GetRange(CMDCommon::ELaserPosition position, EField centredField, EField okField) const;

    const char* m_pClassName;
    const SDefaults m_Defaults;
    std::atomic<double> m_adGeometry[FIELD_COUNT];
    std::atomic<int> m_iGeometrySetting;
};

// The marker of a running sweep: the id of its data-logging task, and the
// flag that stays set until that task has ended. The GUI thread starts and
// stops it, the port worker clears it.
class CMDVeskSweepMarker {
public:
    CMDVeskSweepMarker();

    // -1 while a sweep runs or its task has not ended; else the start's
    // answer (the dispatcher is called without the marker's lock).
    int Start(CMDDevice& device, const CJXValueSet& values, const CMDParameters& parameters);
    // The running sweep's id, or -1; the flag stays.
    int Stop();
    bool IsSweepInProgress() const;
    void Clear();

private:
    mutable QMutex m_Lock;
    int m_iSweepTaskId;
    bool m_bSweepHandling;
};

// The requests that both Vesk devices build the same way.
namespace VeskDeviceRequests {

// Checks the axis and the set mask, applies an area setting at once and
// queues the set task through the framework.
int SetValue(CMDDevice& device, CMDVeskGeometry& geometry, CMDParameters& parameters, int axis);
// Only settable values, at least one, and no negative averaging; the
// warnings carry the class and the family name.
bool ValidateParameters(
    const CMDDevice& device, CMDParameters& parameters, const char* className, const char* familyName);
// Queues the update task; once the dispatcher accepts it, the update is
// recorded as requested and every other task is refused.
int UpdateFirmware(CMDDevice& device, const QString& path, bool forceBoot, bool forceApp);
int ResetDevice(CMDDevice& device);
// The dispatcher's abort of the device's tasks on its port.
bool Abort(CMDDevice& device);
// The ports of a hardware unit's list that a cable sensor can use, in that
// list's order: the RS-232 and data-interface ports.
Q3ValueList<CJXPort::EPort> GetCablePorts(const Q3ValueList<CJXPort::EPort>& hardwarePorts);
// The cable ports of this system's hardware unit.
Q3ValueList<CJXPort::EPort> GetAvailableCablePorts();

} // namespace VeskDeviceRequests
