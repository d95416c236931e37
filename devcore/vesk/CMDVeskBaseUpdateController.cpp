/*
 * Carries out the firmware update task for either sensor family up to the point where requests
 * must be sent. ExecuteFwUpdate copies the task's file path and force flags into the data and has
 * m_Parser read the whole file. It then lets the family's GetDeviceInfo and PerformUpdate talk to
 * the sensor. ValidateUpdateProcess runs between those two calls: through IsSectionNewer it fills
 * the two section flags, which ShouldPartBeFlashed combines with the force flags. Update by
 * section type looks the type up among the parser's two sections and calls the family's range
 * overload. Progress goes to the shared update status and, as interim events, to the GUI.
 */
#include "devcore/vesk/CMDVeskBaseUpdateController.h"

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDUpdateStatus.h"

#include <QString>
#include <QtGlobal>

namespace {

using JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FILE_PATH;
using JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FORCE_APP;
using JXCommonValues::MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT;

// Progress points added after the file is read (5) and after validation (3). Whatever the progress
// is after PerformUpdate, a successful update sets it to 100 outright.
const double VESK_UPDATE_FILE_READ_SHARE = 5.0;
const double VESK_UPDATE_VALIDATION_SHARE = 3.0;

} // namespace

// The versions start at -1, and IsSectionNewer treats any value below 1 as unreported. Until the
// versions are set, no section counts as newer, and only a force flag makes a part flash.
CMDVeskBaseUpdateController::CMDVeskBaseUpdateController()
    : CMDDeviceController()
    , m_ucTCNumber(0)
    , m_iTaskId(-1)
    , m_usDeviceClassId(0)
    , m_iDeviceBootVersion(-1)
    , m_iDeviceAppVersion(-1)
    , m_bFlashFirstSection(false)
    , m_bFlashSecondSection(false)
    , m_bForceBoot(false)
    , m_bForceApp(false)
    , m_pAbortSource(nullptr)
{
}

CMDVeskBaseUpdateController::~CMDVeskBaseUpdateController() = default;

int CMDVeskBaseUpdateController::GetDeviceInitTime() const
{
    return 0;
}

// An abort of either this controller or the source counts. Without a source, only this
// controller's own flag does.
bool CMDVeskBaseUpdateController::GetAbort() const
{
    return CMDDeviceController::GetAbort() || (m_pAbortSource && m_pAbortSource->GetAbort());
}

void CMDVeskBaseUpdateController::SetTCNumber(unsigned char tcn)
{
    m_ucTCNumber = tcn;
}

unsigned char CMDVeskBaseUpdateController::GetTCNumber() const
{
    return m_ucTCNumber;
}

void CMDVeskBaseUpdateController::PostProgressEvent(const CMDTask& task, CMDDeviceMeasurementData* data)
{
    // The present-values mask is copied while the device is obtained, so the event carries a
    // snapshot. Without data, the event carries an empty set.
    CJXValueSet present;
    CMDDevice* device = GetDevice();
    if (device)
        device->Obtain();
    if (data)
        present = data->m_aValueSetMask[0];
    if (device)
        device->Release();
    PostEventSensor(
        new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, present, CJXEventSensor::TASK_STATUS_INTERIM));
}

CMDCommon::EError CMDVeskBaseUpdateController::ExecuteFwUpdate(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    m_iTaskId = task.m_iTaskId;
    const int cancelled = IsAbortOrCancel();
    if (cancelled != 0)
        return static_cast<CMDCommon::EError>(cancelled);
    // No event is posted here: a null data and every later error are only returned to the caller.
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    // Any other task kind stops the program through qFatal.
    if (task.m_iTaskType != CMDTask::TASK_FIRMWARE_UPDATE)
        qFatal("%s: unsupported task for update controller", Q_FUNC_INFO);
    CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    if (!status)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;

    QString path;
    CMDDevice* device = GetDevice();
    if (device)
        device->Obtain();
    if (task.m_Parameters.IsValueSet(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH)) {
        path = task.m_Parameters.GetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH);
        data->SetValue(path, MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, 1, 0);
    } else {
        qWarning("%s: firmware update file path was not set", Q_FUNC_INFO);
    }
    // A force flag becomes true only for the value 1. For example, 2 is stored in the data but
    // leaves the flag false. An unset parameter keeps the flag's earlier value.
    if (task.m_Parameters.IsValueSet(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT)) {
        const int force = task.m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT);
        m_bForceBoot = force == 1;
        data->SetValue(force, MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, 1, 0);
    }
    if (task.m_Parameters.IsValueSet(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP)) {
        const int force = task.m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP);
        m_bForceApp = force == 1;
        data->SetValue(force, MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, 1, 0);
    }
    if (device)
        device->Release();

    // The whole file is read and checked before the sensor hears of it.
    if (m_Parser.ParseHexFile(path) != 0)
        return CMDCommon::MDERROR_DATA_FORMAT;
    status->IncreaseUpdateProgress(VESK_UPDATE_FILE_READ_SHARE);
    PostProgressEvent(task, data);

    // ValidateUpdateProcess compares the class id and part versions held in the members, so the
    // sensor is asked before the check. Any error ends the update before flashing.
    CMDCommon::EError result = GetDeviceInfo(task, connection, data);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    result = ValidateUpdateProcess();
    if (result != CMDCommon::MDERROR_OK)
        return result;
    status->IncreaseUpdateProgress(VESK_UPDATE_VALIDATION_SHARE);
    PostProgressEvent(task, data);

    result = PerformUpdate(task, connection, data);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    status->SetUpdateProgress(100);
    return CMDCommon::MDERROR_OK;
}

// Example: a sensor app version of 3 and a file section of 4 give true; 4 and 4 give false. A type
// other than boot or app is never newer.
bool CMDVeskBaseUpdateController::IsSectionNewer(CMDVeskHexFileParser::ESectionType type, int version) const
{
    // A part whose version the sensor did not report is never newer.
    if (type == CMDVeskHexFileParser::SECTION_BOOT)
        return m_iDeviceBootVersion >= 1 && m_iDeviceBootVersion < version;
    if (type == CMDVeskHexFileParser::SECTION_APP)
        return m_iDeviceAppVersion >= 1 && m_iDeviceAppVersion < version;
    return false;
}

CMDCommon::EError CMDVeskBaseUpdateController::ValidateUpdateProcess()
{
    // A class mismatch rejects the file as a data-format error before either section flag is
    // touched, so the flags keep their earlier values.
    if (int(m_usDeviceClassId) != m_Parser.GetDeviceClassId())
        return CMDCommon::MDERROR_DATA_FORMAT;
    m_bFlashFirstSection = IsSectionNewer(m_Parser.GetFirstSectionType(), m_Parser.GetFirstSectionVersion());
    m_bFlashSecondSection
        = IsSectionNewer(m_Parser.GetSecondSectionType(), m_Parser.GetSecondSectionVersion());
    return CMDCommon::MDERROR_OK;
}

bool CMDVeskBaseUpdateController::ShouldPartBeFlashed(CMDVeskHexFileParser::ESectionType type)
{
    // Example: the file holds a boot then an app section, the first flag is false, the second
    // true, and force boot is 0. Then boot gives false and app gives true. Force boot 1 makes boot
    // true whatever the versions.
    if (type != CMDVeskHexFileParser::SECTION_BOOT && type != CMDVeskHexFileParser::SECTION_APP)
        return false;
    const bool forced = type == CMDVeskHexFileParser::SECTION_BOOT ? m_bForceBoot : m_bForceApp;
    return forced || (m_Parser.GetFirstSectionType() == type && m_bFlashFirstSection)
        || (m_Parser.GetSecondSectionType() == type && m_bFlashSecondSection);
}

CMDCommon::EError CMDVeskBaseUpdateController::Update(const CMDTask& task,
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data,
    CMDVeskHexFileParser::ESectionType type)
{
    // The first section is checked first. When both sections carry the type, the second is never
    // flashed through this path.
    if (m_Parser.GetFirstSectionType() == type)
        return Update(task, connection, data, m_Parser.GetFirstSectionStartAddress(),
            m_Parser.GetFirstSectionEndAddress(), type, m_Parser.GetFirstPartSegments());
    if (m_Parser.GetSecondSectionType() == type)
        return Update(task, connection, data, m_Parser.GetSecondSectionStartAddress(),
            m_Parser.GetSecondSectionEndAddress(), type, m_Parser.GetSecondPartSegments());
    return CMDCommon::MDERROR_DATA_FORMAT;
}

CMDCommon::EError CMDVeskBaseUpdateController::UpdateBootPart(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    return Update(task, connection, data, CMDVeskHexFileParser::SECTION_BOOT);
}

CMDCommon::EError CMDVeskBaseUpdateController::UpdateAppPart(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    return Update(task, connection, data, CMDVeskHexFileParser::SECTION_APP);
}
