/*
 * Provides the pieces the Vesk controllers share. CMDVeskGeometry keeps a table of detector-area
 * sizes and laser-angle ranges, indexed by field, that is filled from the family's defaults and
 * switched between two area settings. CMDVeskSweepMarker records, under a mutex, the task id of
 * the running sweep, plus a flag that reserves the slot while the start is being dispatched. The
 * VeskDeviceRequests functions check and forward set requests and validate parameters. They also
 * queue firmware-update and reset tasks on the task dispatcher, abort a device's tasks, and list
 * the cable ports.
 */
#include "devcore/vesk/CMDVeskDeviceShared.h"

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "hardware/CJXHardwareUnit.h"

#include <QMutexLocker>
#include <QtDebug>

namespace {

// The firmware-update task addresses the sensor itself.
const int VESK_SHARED_UPDATE_ADDRESS = 1;

// Only the two planes pass. Callers then add plane - 1 to a plane-1 field, so the plane-2 field of
// each pair must sit directly after its plane-1 field.
bool VeskSharedIsPlane(CMDCommon::EAxis plane)
{
    return plane == CMDCommon::AXIS_PLANE_1 || plane == CMDCommon::AXIS_PLANE_2;
}

} // namespace

// Each loop walks a contiguous run of the field enum. SetGeometrySettings below never writes the
// END fields, so the end sizes come only from the last loop, while the call rewrites every centred
// and ok value.
CMDVeskGeometry::CMDVeskGeometry(const char* className, const SDefaults& defaults)
    : m_pClassName(className)
    , m_Defaults(defaults)
    , m_iGeometrySetting(0)
{
    for (int field = CENTRED_WIDTH_1; field <= CENTRED_HEIGHT_2; ++field)
        m_adGeometry[field] = defaults.centredSize;
    for (int field = CENTRED_RANGE; field <= CENTRED_YDIR_RANGE; ++field)
        m_adGeometry[field] = defaults.centredRange;
    for (int field = OK_WIDTH_1; field <= OK_HEIGHT_2; ++field)
        m_adGeometry[field] = defaults.okSize;
    for (int field = OK_RANGE; field <= OK_YDIR_RANGE; ++field)
        m_adGeometry[field] = defaults.okRange;
    for (int field = END_WIDTH_1; field <= END_HEIGHT_2; ++field)
        m_adGeometry[field] = defaults.endSize;
    SetGeometrySettings(CMDCommon::AREA_SETTING_1);
}

// Shared by the six size setters. operation only names the caller in the warning. A plane other
// than 1 or 2 is logged and leaves the table unchanged. Example: SetOkHeight(v, AXIS_PLANE_2)
// writes field OK_HEIGHT_1 + 1.
void CMDVeskGeometry::SetPlaneField(
    EField plane1Field, double value, CMDCommon::EAxis plane, const char* operation)
{
    if (!VeskSharedIsPlane(plane)) {
        qWarning("ERROR. %s::%s() - unuspported plane %d", m_pClassName, operation, int(plane));
        return;
    }
    m_adGeometry[plane1Field + plane - 1] = value;
}

void CMDVeskGeometry::SetCenteredWidth(double value, CMDCommon::EAxis plane)
{
    SetPlaneField(CENTRED_WIDTH_1, value, plane, "SetCenteredWidth");
}

void CMDVeskGeometry::SetCenteredHeight(double value, CMDCommon::EAxis plane)
{
    SetPlaneField(CENTRED_HEIGHT_1, value, plane, "SetCenteredHeight");
}

void CMDVeskGeometry::SetOkWidth(double value, CMDCommon::EAxis plane)
{
    SetPlaneField(OK_WIDTH_1, value, plane, "SetOkWidth");
}

void CMDVeskGeometry::SetOkHeight(double value, CMDCommon::EAxis plane)
{
    SetPlaneField(OK_HEIGHT_1, value, plane, "SetOkHeight");
}

void CMDVeskGeometry::SetEndWidth(double value, CMDCommon::EAxis plane)
{
    SetPlaneField(END_WIDTH_1, value, plane, "SetEndWidth");
}

void CMDVeskGeometry::SetEndHeight(double value, CMDCommon::EAxis plane)
{
    SetPlaneField(END_HEIGHT_1, value, plane, "SetEndHeight");
}

// The six range setters take no plane. Like the size setters, they hold only until the next
// supported SetGeometrySettings, which rewrites every range.
void CMDVeskGeometry::SetCenteredLaserAngleRange(double value)
{
    m_adGeometry[CENTRED_RANGE] = value;
}

void CMDVeskGeometry::SetCenteredXDirLaserAngleRange(double value)
{
    m_adGeometry[CENTRED_XDIR_RANGE] = value;
}

void CMDVeskGeometry::SetCenteredYDirLaserAngleRange(double value)
{
    m_adGeometry[CENTRED_YDIR_RANGE] = value;
}

void CMDVeskGeometry::SetOkLaserAngleRange(double value)
{
    m_adGeometry[OK_RANGE] = value;
}

void CMDVeskGeometry::SetOkXDirLaserAngleRange(double value)
{
    m_adGeometry[OK_XDIR_RANGE] = value;
}

void CMDVeskGeometry::SetOkYDirLaserAngleRange(double value)
{
    m_adGeometry[OK_YDIR_RANGE] = value;
}

// Serves both GetAreaWidth and GetAreaHeight. A non-plane axis gives NaN with a warning. An
// unknown position gives NaN silently. LASER_POSITION_OFF reads the END area, so with plane 2 and
// width=true it returns END_WIDTH_1 + 1.
double CMDVeskGeometry::GetAreaField(
    CMDCommon::ELaserPosition position, CMDCommon::EAxis plane, bool width) const
{
    if (!VeskSharedIsPlane(plane)) {
        qWarning("ERROR. %s::%s() - unuspported value for area %d plane %d", m_pClassName,
            width ? "GetAreaWidth" : "GetAreaHeight", int(position), int(plane));
        return CMDCommon::GetNan();
    }
    EField plane1Field;
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_END:
        plane1Field = width ? END_WIDTH_1 : END_HEIGHT_1;
        break;
    case CMDCommon::LASER_POSITION_OK:
        plane1Field = width ? OK_WIDTH_1 : OK_HEIGHT_1;
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        plane1Field = width ? CENTRED_WIDTH_1 : CENTRED_HEIGHT_1;
        break;
    default:
        return CMDCommon::GetNan();
    }
    return m_adGeometry[plane1Field + plane - 1];
}

double CMDVeskGeometry::GetAreaWidth(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const
{
    return GetAreaField(position, plane, true);
}

double CMDVeskGeometry::GetAreaHeight(CMDCommon::ELaserPosition position, CMDCommon::EAxis plane) const
{
    return GetAreaField(position, plane, false);
}

// Only the OK and CENTERED positions have ranges. OFF, END and any other position give NaN.
double CMDVeskGeometry::GetRange(
    CMDCommon::ELaserPosition position, EField centredField, EField okField) const
{
    switch (position) {
    case CMDCommon::LASER_POSITION_OK:
        return m_adGeometry[okField];
    case CMDCommon::LASER_POSITION_CENTERED:
        return m_adGeometry[centredField];
    default:
        return CMDCommon::GetNan();
    }
}

double CMDVeskGeometry::GetLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return GetRange(position, CENTRED_RANGE, OK_RANGE);
}

double CMDVeskGeometry::GetXDirLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return GetRange(position, CENTRED_XDIR_RANGE, OK_XDIR_RANGE);
}

double CMDVeskGeometry::GetYDirLaserAngleRange(CMDCommon::ELaserPosition position) const
{
    return GetRange(position, CENTRED_YDIR_RANGE, OK_YDIR_RANGE);
}

int CMDVeskGeometry::GetGeometrySetting() const
{
    return m_iGeometrySetting;
}

// The number is stored before the switch, so an unsupported setting is still reported by
// GetGeometrySetting while the table stays untouched. A supported setting overwrites every centred
// and ok size and all six ranges, discarding earlier setter values. Only the end sizes survive.
void CMDVeskGeometry::SetGeometrySettings(CMDCommon::EAreaSetting setting)
{
    m_iGeometrySetting = setting;
    const SDefaults& d = m_Defaults;
    switch (setting) {
    case CMDCommon::AREA_SETTING_1:
        m_adGeometry[CENTRED_WIDTH_1] = d.centredSize;
        m_adGeometry[CENTRED_HEIGHT_1] = d.centredSize;
        m_adGeometry[CENTRED_HEIGHT_2] = d.centredSize;
        m_adGeometry[CENTRED_YDIR_RANGE] = d.centredRange;
        m_adGeometry[OK_YDIR_RANGE] = d.okRange;
        break;
    case CMDCommon::AREA_SETTING_2:
        // The centred area takes the ok size, except for its width on plane 2.
        m_adGeometry[CENTRED_WIDTH_1] = d.okSize;
        m_adGeometry[CENTRED_HEIGHT_1] = d.okSize;
        m_adGeometry[CENTRED_HEIGHT_2] = d.okSize;
        m_adGeometry[CENTRED_YDIR_RANGE] = d.centredYRangeSetting2;
        m_adGeometry[OK_YDIR_RANGE] = d.okYRangeSetting2;
        break;
    default:
        qWarning(
            "ERROR. %s::SetGeometrySettings unsupported geometry setting %d", m_pClassName, int(setting));
        return;
    }
    // Common to both settings: the plane-2 centred width, the centred X and overall ranges, and
    // all ok sizes and ranges.
    m_adGeometry[CENTRED_WIDTH_2] = d.centredSize;
    m_adGeometry[CENTRED_RANGE] = d.centredRange;
    m_adGeometry[CENTRED_XDIR_RANGE] = d.centredRange;
    for (int field = OK_WIDTH_1; field <= OK_HEIGHT_2; ++field)
        m_adGeometry[field] = d.okSize;
    m_adGeometry[OK_RANGE] = d.okRange;
    m_adGeometry[OK_XDIR_RANGE] = d.okRange;
}

// An id of -1 means no sweep is recorded.
CMDVeskSweepMarker::CMDVeskSweepMarker()
    : m_iSweepTaskId(-1)
    , m_bSweepHandling(false)
{
}

// Two phases. The slot is reserved under the lock, the dispatcher is asked without holding it, and
// the result is then recorded. A start while a sweep is recorded or reserved returns
// MDERROR_NOT_SET.
int CMDVeskSweepMarker::Start(CMDDevice& device, const CJXValueSet& values, const CMDParameters& parameters)
{
    {
        QMutexLocker locker(&m_Lock);
        if (m_iSweepTaskId >= 0 || m_bSweepHandling)
            return CMDCommon::MDERROR_NOT_SET;
        // Reserved, so that a second start cannot slip in while the
        // dispatcher is asked.
        m_bSweepHandling = true;
    }
    // The qualified call reaches the CMDDevice version without virtual dispatch. The lock is free
    // here, and the reservation flag keeps a second Start out.
    const int id = device.CMDDevice::SensorStartDataLogging(values, parameters);
    QMutexLocker locker(&m_Lock);
    m_iSweepTaskId = id;
    // A failed start (negative id) drops the reservation, so a later Start may try again. A
    // successful one keeps the flag set alongside the id.
    m_bSweepHandling = id >= 0;
    return id;
}

// Returns the recorded id and forgets it. A second Stop returns MDERROR_NOT_SET. m_bSweepHandling
// is left set, so Start keeps refusing until Clear runs.
int CMDVeskSweepMarker::Stop()
{
    QMutexLocker locker(&m_Lock);
    const int id = m_iSweepTaskId;
    if (id < 0)
        return CMDCommon::MDERROR_NOT_SET;
    m_iSweepTaskId = -1;
    return id;
}

// A reservation whose dispatch has not yet returned does not count as in progress.
bool CMDVeskSweepMarker::IsSweepInProgress() const
{
    QMutexLocker locker(&m_Lock);
    return m_iSweepTaskId >= 0;
}

void CMDVeskSweepMarker::Clear()
{
    QMutexLocker locker(&m_Lock);
    m_iSweepTaskId = -1;
    m_bSweepHandling = false;
}

namespace VeskDeviceRequests {

// The axis may range from 0 to GetAxisCount() inclusive. Every parameter must be settable on that
// axis and pass the device's validation before anything changes.
int SetValue(CMDDevice& device, CMDVeskGeometry& geometry, CMDParameters& parameters, int axis)
{
    if (axis < 0 || axis > device.GetAxisCount())
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CJXValueSet settable = device.GetValuesSetMaskSet(axis);
    for (int i = 0; i < parameters.GetCount(); ++i) {
        // Warns about identifiers outside the table.
        if (!settable.IsSet(parameters.GetAt(i).GetValueType()))
            return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
    if (!device.ValidateParameters(parameters))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    // The worker sends the areas of the new setting with the set task.
    if (parameters.IsValueSet(JXCommonValues::MD_VALUE_AREA_SETTING)) {
        // The geometry switches before the base SetValue runs, and stays switched whatever that
        // call returns.
        geometry.SetGeometrySettings(
            static_cast<CMDCommon::EAreaSetting>(parameters.GetInt(JXCommonValues::MD_VALUE_AREA_SETTING)));
    }
    return device.CMDDevice::SetValue(parameters, axis);
}

// Checks run in a fixed order against axis 0's mask: identifiers the family does not support, then
// an empty list, then a negative averaging value. An averaging value of 0.0 is accepted.
bool ValidateParameters(
    const CMDDevice& device, CMDParameters& parameters, const char* className, const char* familyName)
{
    CJXValueSet requested = parameters.GetValueSet();
    const CJXValueSet allowed = device.GetValuesSetMaskSet(0);
    if (!allowed.IsIncluded(requested)) {
        // Leaves only the rejected identifiers, so the warning lists just those.
        requested -= allowed;
        qWarning().noquote() << QString::fromLatin1(
            "%1::ValidateParameters - Not all of MD_VALUESs supported by %2: \nvalueSet %3")
                                    .arg(QLatin1String(className), QLatin1String(familyName),
                                        requested.DebugGetNames());
        return false;
    }
    if (parameters.GetCount() == 0) {
        qWarning("%s::ValidateParameters - empty parameters.", className);
        return false;
    }
    if (parameters.IsValueSet(JXCommonValues::MD_VALUE_AVERAGING)
        && parameters.GetDouble(JXCommonValues::MD_VALUE_AVERAGING) < 0.0) {
        qWarning("%s::ValidateParameters - invalid parameter MD_VALUE_AVERAGING.", className);
        return false;
    }
    return true;
}

// Only queues the update. The worker runs it later. A missing dispatcher or status singleton gives
// MDERROR_OUT_OF_MEMORY. The shared status moves to requested with progress 0 only when AddTask
// returns a non-negative result, and that result is returned either way.
int UpdateFirmware(CMDDevice& device, const QString& path, bool forceBoot, bool forceApp)
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    if (!status)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDParameters parameters;
    parameters.SetString(JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, path);
    parameters.SetInt(JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, forceBoot ? 1 : 0);
    parameters.SetInt(JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, forceApp ? 1 : 0);
    CMDTask task;
    task.m_iTaskType = CMDTask::TASK_FIRMWARE_UPDATE;
    task.m_iDeviceId = device.GetId();
    // The task carries the sensor's address in its argument.
    task.m_iArgument = VESK_SHARED_UPDATE_ADDRESS;
    task.m_ePort = device.GetCommunicationPort();
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    task.m_Parameters = parameters;
    // The value set mirrors the three parameters just written, so the task asks for exactly those
    // values.
    task.m_ValueSet = parameters.GetValueSet();
    const int result = dispatcher->AddTask(task);
    if (result >= 0) {
        status->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_REQUESTED;
        status->SetUpdateProgress(0);
    }
    return result;
}

// A reset task carries no parameters and no argument. The dispatcher's result is returned
// unchanged.
int ResetDevice(CMDDevice& device)
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDTask task;
    task.m_iTaskType = CMDTask::TASK_RESET;
    task.m_iDeviceId = device.GetId();
    task.m_ePort = device.GetCommunicationPort();
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    return dispatcher->AddTask(task);
}

// Without a dispatcher nothing can be aborted, so false is returned. Otherwise the dispatcher's
// answer for this device id and port is returned.
bool Abort(CMDDevice& device)
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return false;
    return dispatcher->Abort(device.GetId(), device.GetCommunicationPort());
}

// Keeps only those hardware ports that also appear in CJXPort::GetPortList(true, true).
Q3ValueList<CJXPort::EPort> GetCablePorts(const Q3ValueList<CJXPort::EPort>& hardwarePorts)
{
    return CJXPort::Intersection(hardwarePorts, CJXPort::GetPortList(true, true));
}

Q3ValueList<CJXPort::EPort> GetAvailableCablePorts()
{
    Q3ValueList<CJXPort::EPort> hardware;
    // Copies the hardware unit's list into the Q3ValueList form that GetCablePorts takes.
    for (CJXPort::EPort port : CJXHardwareUnit::GetAvailablePorts())
        hardware.append(port);
    return GetCablePorts(hardware);
}

} // namespace VeskDeviceRequests
