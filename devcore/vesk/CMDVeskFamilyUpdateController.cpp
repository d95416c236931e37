/*
 * Runs the firmware update of a Vesk-family sensor over an active connection, steered by an
 * SFamily record that supplies the class name for warnings and switches for closing the port after
 * the end request, limiting blocks on radio ports and resending an unchanged write. PerformUpdate
 * reads the running firmware id to choose which part goes first, then Update takes each selected
 * part through start, buffer-size query, erase, block writes, end, a wait and a CRC check, adding
 * a progress share after each step. Request is the shared send loop that retries a NACK up to
 * TRIES times. Around every step the device status is read from the task's data and then written
 * back with the ready flag, while CommunicationDelay marks a stall in that same status under the
 * device lock.
 */
#include "devcore/vesk/CMDVeskFamilyUpdateController.h"

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskTelegramCrc.h"
#include "devproto/CMDVeskTelegramDevInfoBoot.h"
#include "devproto/CMDVeskTelegramEndFwUpdate.h"
#include "devproto/CMDVeskTelegramEraseFlash.h"
#include "devproto/CMDVeskTelegramGetUpdInfo.h"
#include "devproto/CMDVeskTelegramStartFwUpdate.h"
#include "devproto/CMDVeskTelegramWriteFlash.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace {

using JXCommonValues::MD_VALUE_DEVICE_STATUS;

// The sensor is still busy with the previous flash operation.
const short VESK_UPDATE_BUSY_CODE = 14;
// Only a NACK that carries both code 14 and this detail makes StartFlashingProcedure wait
// BUSY_WAIT_MS and try again; any other NACK fails the start.
const short VESK_UPDATE_BUSY_DETAIL = 1;
// What a radio write request may carry besides the block.
const int VESK_UPDATE_RADIO_REQUEST_ROOM = 502;

// Progress shares of the steps of one part; halved when both parts go.
const double VESK_UPDATE_START_SHARE = 2.0;
// These shares are multiplied by Update's part factor: 0.5 when both parts are flashed, otherwise
// 1.
const double VESK_UPDATE_BUFFER_SHARE = 2.0;
const double VESK_UPDATE_ERASE_SHARE = 4.0;
const double VESK_UPDATE_WRITE_SHARE = 70.0;
// When both parts go, the write budgets 25 and 45 add up to the single-part 70, and each part adds
// half of the other steps. Either way a complete update adds 2+2+4+70+4+6+2 = 90, plus the
// firmware-id share of 1, which makes 91.
const double VESK_UPDATE_WRITE_BOOT_SHARE_OF_BOTH = 25.0;
const double VESK_UPDATE_WRITE_APP_SHARE_OF_BOTH = 45.0;
const double VESK_UPDATE_END_SHARE = 4.0;
const double VESK_UPDATE_WAIT_SHARE = 6.0;
const double VESK_UPDATE_CRC_SHARE = 2.0;
// Added once in PerformUpdate and never halved.
const double VESK_UPDATE_FIRMWARE_ID_SHARE = 1.0;
// A boot part reports every fifth block.
const int VESK_UPDATE_BOOT_EVENT_EVERY = 5;

} // namespace

// Static atomics, shared by every instance and readable while another thread changes them; erasing
// gets the longer 2000 ms.
std::atomic<int> CMDVeskFamilyUpdateController::s_iReadTimeoutMs { 1000 };
std::atomic<int> CMDVeskFamilyUpdateController::s_iEraseReadTimeoutMs { 2000 };

// The family record is read throughout: its class name goes into each warning and its three
// switches steer Update and WriteFlash.
CMDVeskFamilyUpdateController::CMDVeskFamilyUpdateController(const SFamily& family)
    : CMDVeskBaseUpdateController()
    , m_Family(family)
{
}

CMDVeskFamilyUpdateController::~CMDVeskFamilyUpdateController() = default;

// A fixed 1000 ms extension, whatever the family.
int CMDVeskFamilyUpdateController::GetBTCommunicationReadExtendTime() const
{
    return 1000;
}

void CMDVeskFamilyUpdateController::Warn(const char* operation) const
{
    // Called only on the branches where GetDevice returned null, so the text always matches the
    // cause.
    qWarning("%s::%s - null pointer to device class.", m_Family.pszClassName, operation);
}

// Worked example: a 256-byte block whose request came to 600 bytes gives 256 - 600 + 502 = 158,
// rounded down to 156. A 100-byte block in a 700-byte request gives -98, so the floor min(100, 4)
// = 4 applies.
int CMDVeskFamilyUpdateController::RadioBlockLength(int length, int requestLength)
{
    int corrected = length - requestLength + VESK_UPDATE_RADIO_REQUEST_ROOM;
    // The value is rounded down to a multiple of 4 only above 3, so a result of 1 to 3 is kept as
    // it is rather than dropping to 0.
    if (corrected > 3)
        corrected -= corrected % 4;
    // A block full of escaped bytes could leave nothing to send, and the
    // writes would never get on.
    if (corrected < 1)
        corrected = std::min(length, 4);
    return corrected;
}

// Each attempt builds a fresh telegram through make with a new TC number; a null telegram gives
// MDERROR_OUT_OF_MEMORY. A transport error is returned at once without a retry, and TRIES NACKs
// give MDERROR_COMMUNICATION. answered is set only on success.
template <class T, class Make>
CMDCommon::EError CMDVeskFamilyUpdateController::Request(
    CMDActiveConnectionManager& connection, int readTimeout, Make make, std::unique_ptr<T>& answered)
{
    const CMDCommunicationParameters parameters = GetUpdateParams(GetCommunicationPort());
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        // The telegram of an attempt that got a NACK is freed when the loop body ends.
        std::unique_ptr<T> request(make(NextTCNumber()));
        if (!request)
            return CMDCommon::MDERROR_OUT_OF_MEMORY;
        const int result = TransmitTelegram(*request, connection, parameters, readTimeout, true);
        if (result != CMDCommon::MDERROR_OK)
            return static_cast<CMDCommon::EError>(result);
        // Any answer other than a NACK counts as success; whether it was an ACK is not checked
        // here.
        if (request->IsAnswerNack()) {
            MSleep(NACK_WAIT_MS);
            continue;
        }
        answered = std::move(request);
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_COMMUNICATION;
}

// Reads the status under the device lock (or without it when there is no device). Missing data or
// a failed read leaves an empty set instead.
CMDStatusSet CMDVeskFamilyUpdateController::RefreshStatus(CMDDeviceMeasurementData* data)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    CMDDevice* device = GetDevice();
    if (device)
        device->Obtain();
    if (!data || data->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0) != CMDCommon::MDERROR_OK)
        status = CMDStatusSet(CMDCommon::DEVICE_STATUS_COUNT);
    if (device)
        device->Release();
    // The snapshot is returned without the delay flag. Writing it back through
    // SetDeviceStatusDeviceReady after the step therefore drops a delay that CommunicationDelay
    // marked in the meantime.
    status.Clear(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    return status;
}

// Does nothing when data or device is null; otherwise it writes the same status to the task's data
// and to the actual measurement.
void CMDVeskFamilyUpdateController::SetDeviceStatusDeviceReady(
    CMDStatusSet& status, CMDDeviceMeasurementData* data)
{
    CMDDevice* device = GetDevice();
    if (!data || !device)
        return;
    status.Clear(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    status << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    // The task's data sits in the device's list, read by the GUI thread
    // under the device lock.
    device->Obtain();
    data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    device->GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    device->Release();
}

void CMDVeskFamilyUpdateController::ReportStep(
    const CMDTask& task, CMDDeviceMeasurementData* data, double share)
{
    // Progress grows only when the update-status instance exists, but the progress event is posted
    // in every case.
    if (CMDUpdateStatus* status = CMDUpdateStatus::GetInstance())
        status->IncreaseUpdateProgress(share);
    PostProgressEvent(task, data);
}

bool CMDVeskFamilyUpdateController::FlashesBothParts()
{
    return ShouldPartBeFlashed(CMDVeskHexFileParser::SECTION_BOOT)
        && ShouldPartBeFlashed(CMDVeskHexFileParser::SECTION_APP);
}

CMDCommon::EError CMDVeskFamilyUpdateController::GetDeviceInfo(
    const CMDTask&, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    // Null data gives MDERROR_COMMUNICATION, a missing device gives MDERROR_OUT_OF_MEMORY with a
    // warning; the other steps follow the same pattern.
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    if (!GetDevice()) {
        Warn("GetDeviceInfo");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    std::unique_ptr<CMDVeskTelegramDevInfoBoot> info;
    const CMDCommon::EError result = Request(
        connection, s_iReadTimeoutMs, [this](unsigned char tcn) { return NewDevInfoBoot(tcn); }, info);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    m_usDeviceClassId = info->GetAnswerDeviceClass();
    m_iDeviceBootVersion = info->GetBootPartVersion();
    m_iDeviceAppVersion = info->GetApplicationPartVersion();
    // The ready status starts from an empty set, so every other flag held in the data's status is
    // overwritten.
    CMDStatusSet ready(CMDCommon::DEVICE_STATUS_COUNT);
    SetDeviceStatusDeviceReady(ready, data);
    return CMDCommon::MDERROR_OK;
}

CMDCommon::EError CMDVeskFamilyUpdateController::PerformUpdate(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    if (!GetDevice()) {
        Warn("PerformUpdate");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    CMDStatusSet status = RefreshStatus(data);
    std::unique_ptr<CMDVeskTelegramGetUpdInfo> info;
    CMDCommon::EError result = Request(
        connection, s_iReadTimeoutMs, [this](unsigned char tcn) { return NewGetUpdInfo(tcn); }, info);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    const unsigned char firmwareId = info->GetFwId();
    SetDeviceStatusDeviceReady(status, data);
    // This guard means that without the update-status instance no event is posted either, unlike a
    // bare ReportStep.
    if (CMDUpdateStatus::GetInstance())
        ReportStep(task, data, VESK_UPDATE_FIRMWARE_ID_SHARE);

    // The firmware running now decides which part goes first.
    bool bootFirst = false;
    // Firmware id 2 puts the boot part first and 1 puts the app part first; any other id stops the
    // update before anything is erased.
    if (firmwareId == 2)
        bootFirst = true;
    else if (firmwareId != 1)
        return CMDCommon::MDERROR_COMMUNICATION;
    const CMDVeskHexFileParser::ESectionType order[2] = {
        bootFirst ? CMDVeskHexFileParser::SECTION_BOOT : CMDVeskHexFileParser::SECTION_APP,
        bootFirst ? CMDVeskHexFileParser::SECTION_APP : CMDVeskHexFileParser::SECTION_BOOT,
    };
    // Parts not selected for flashing are skipped; the first failure returns at once, so the
    // second part is then never started.
    for (CMDVeskHexFileParser::ESectionType type : order) {
        if (!ShouldPartBeFlashed(type))
            continue;
        result = type == CMDVeskHexFileParser::SECTION_BOOT ? UpdateBootPart(task, connection, data)
                                                            : UpdateAppPart(task, connection, data);
        if (result != CMDCommon::MDERROR_OK)
            return result;
    }
    return CMDCommon::MDERROR_OK;
}

CMDCommon::EError CMDVeskFamilyUpdateController::Update(const CMDTask& task,
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, unsigned int startAddress,
    unsigned int endAddress, CMDVeskHexFileParser::ESectionType type, const CMDHexDataSegmentList& segments)
{
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    // A missing update-status instance stops the update before any telegram is sent.
    if (!CMDUpdateStatus::GetInstance())
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    const double part = FlashesBothParts() ? 0.5 : 1.0;

    CMDStatusSet status = RefreshStatus(data);
    CMDCommon::EError result = StartFlashingProcedure(connection, startAddress, endAddress);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    SetDeviceStatusDeviceReady(status, data);
    ReportStep(task, data, VESK_UPDATE_START_SHARE * part);

    status = RefreshStatus(data);
    int rxBufferSize = 0;
    result = GetRxBufferSize(connection, rxBufferSize);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    // A zero size would make every WriteFlash block 0 bytes long, so its offset would never
    // advance.
    if (rxBufferSize <= 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    SetDeviceStatusDeviceReady(status, data);
    ReportStep(task, data, VESK_UPDATE_BUFFER_SHARE * part);

    status = RefreshStatus(data);
    result = EraseFlash(connection, startAddress, endAddress);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    SetDeviceStatusDeviceReady(status, data);
    ReportStep(task, data, VESK_UPDATE_ERASE_SHARE * part);

    result = WriteFlash(task, connection, data, segments, rxBufferSize, type);
    if (result != CMDCommon::MDERROR_OK)
        return result;

    status = RefreshStatus(data);
    result = EndUpdateProcedure(connection);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    SetDeviceStatusDeviceReady(status, data);
    ReportStep(task, data, VESK_UPDATE_END_SHARE * part);

    // The sensor restarts into its new firmware.
    if (m_Family.bClosePortAfterEnd)
        connection.ClosePort();
    // The wait runs whether or not the port was closed; after it, the CRC check queries the
    // restarted sensor.
    MSleep(END_WAIT_MS);
    ReportStep(task, data, VESK_UPDATE_WAIT_SHARE * part);

    status = RefreshStatus(data);
    result = CheckFirmwareCrc(connection, type);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    SetDeviceStatusDeviceReady(status, data);
    ReportStep(task, data, VESK_UPDATE_CRC_SHARE * part);
    return CMDCommon::MDERROR_OK;
}

// Uses its own loop instead of Request because success here needs an explicit ACK, and only the
// busy NACK is worth a retry.
CMDCommon::EError CMDVeskFamilyUpdateController::StartFlashingProcedure(
    CMDActiveConnectionManager& connection, unsigned int startAddress, unsigned int endAddress)
{
    if (!GetDevice()) {
        Warn("StartFlashingProcedure");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    const CMDCommunicationParameters parameters = GetUpdateParams(GetCommunicationPort());
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        std::unique_ptr<CMDVeskTelegramStartFwUpdate> request(NewStartFwUpdate(NextTCNumber()));
        if (!request)
            return CMDCommon::MDERROR_OUT_OF_MEMORY;
        request->SetStartAddress(startAddress);
        request->SetEndAddress(endAddress);
        const int result = TransmitTelegram(*request, connection, parameters, s_iReadTimeoutMs, true);
        if (result != CMDCommon::MDERROR_OK)
            return static_cast<CMDCommon::EError>(result);
        if (request->IsAnswerAck())
            return CMDCommon::MDERROR_OK;
        // An answer that is neither an ACK nor the busy NACK fails at once, without using the
        // remaining tries.
        if (!request->IsAnswerNack() || request->GetNackCode() != VESK_UPDATE_BUSY_CODE
            || request->GetNackDetail() != VESK_UPDATE_BUSY_DETAIL)
            return CMDCommon::MDERROR_COMMUNICATION;
        MSleep(BUSY_WAIT_MS);
    }
    return CMDCommon::MDERROR_COMMUNICATION;
}

// Queries the update info with Request and, on success, hands back its receive-buffer size through
// size.
CMDCommon::EError CMDVeskFamilyUpdateController::GetRxBufferSize(
    CMDActiveConnectionManager& connection, int& size)
{
    if (!GetDevice()) {
        Warn("GetRxBufferSize");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    std::unique_ptr<CMDVeskTelegramGetUpdInfo> info;
    const CMDCommon::EError result = Request(
        connection, s_iReadTimeoutMs, [this](unsigned char tcn) { return NewGetUpdInfo(tcn); }, info);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    // A size beyond the signed range counts as none.
    size = static_cast<int>(info->GetRxBufferSize());
    return CMDCommon::MDERROR_OK;
}

// Each retry calls the lambda again, so every erase telegram carries the captured addresses; a
// null from NewEraseFlash reaches Request as MDERROR_OUT_OF_MEMORY.
CMDCommon::EError CMDVeskFamilyUpdateController::EraseFlash(
    CMDActiveConnectionManager& connection, unsigned int startAddress, unsigned int endAddress)
{
    if (!GetDevice()) {
        Warn("EraseFlash");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    std::unique_ptr<CMDVeskTelegramEraseFlash> erase;
    return Request(
        connection, s_iEraseReadTimeoutMs,
        [this, startAddress, endAddress](unsigned char tcn) {
            CMDVeskTelegramEraseFlash* request = NewEraseFlash(tcn);
            if (request) {
                request->SetStartAddress(startAddress);
                request->SetEndAddress(endAddress);
            }
            return request;
        },
        erase);
}

CMDCommon::EError CMDVeskFamilyUpdateController::BuildWrite(
    std::unique_ptr<CMDVeskTelegramWriteFlash>& request, const CMDHexDataSegment& segment,
    unsigned int address, int offset, int length)
{
    // reset frees the previous telegram, and each build takes a new TC number.
    request.reset(NewWriteFlash(NextTCNumber()));
    CMDBuffer block(length);
    // A size mismatch means the buffer could not be allocated; callers keep offset + length within
    // the segment.
    if (!request || block.Size() != length)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    std::memcpy(block.GetData(), segment.m_Data.GetData() + offset, static_cast<size_t>(length));
    request->SetStartAddress(address);
    request->SetData(block);
    return CMDCommon::MDERROR_OK;
}

// Writes every non-null segment in blocks no larger than the sensor's receive buffer. Progress is
// spread over the bytes of all segments: with 10000 bytes in total, a 70 budget and a 256-byte
// block, one block adds 70 * 256 / 10000 = 1.792.
CMDCommon::EError CMDVeskFamilyUpdateController::WriteFlash(const CMDTask& task,
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data,
    const CMDHexDataSegmentList& segments, int rxBufferSize, CMDVeskHexFileParser::ESectionType type)
{
    if (!data)
        return CMDCommon::MDERROR_COMMUNICATION;
    if (!GetDevice()) {
        Warn("WriteFlash");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    double budget = VESK_UPDATE_WRITE_SHARE;
    if (FlashesBothParts())
        budget = type == CMDVeskHexFileParser::SECTION_BOOT ? VESK_UPDATE_WRITE_BOOT_SHARE_OF_BOTH
                                                            : VESK_UPDATE_WRITE_APP_SHARE_OF_BOTH;
    long long total = 0;
    for (uint i = 0; i < segments.count(); ++i) {
        if (segments[i])
            total += segments[i]->m_Data.Size();
    }
    const CMDCommunicationParameters parameters = GetUpdateParams(GetCommunicationPort());
    // Blocks are capped only on radio ports, and only for families that ask for it.
    const bool limitBlocks = m_Family.bLimitRadioBlocks && CJXPort::IsRadioPort(GetCommunicationPort());

    for (uint i = 0; i < segments.count(); ++i) {
        const CMDHexDataSegment* segment = segments[i];
        if (!segment)
            continue;
        // For example, upper 1 and lower 8192 give the start address 65536 + 8192 = 73728.
        const unsigned int address = segment->m_usUpperAddress * 65536u + segment->m_usLowerAddress;
        const int size = segment->m_Data.Size();
        int offset = 0;
        for (int block = 0; offset < size; ++block) {
            int length = std::min(size - offset, rxBufferSize);
            if (limitBlocks)
                length = std::min(length, RADIO_BLOCK_LIMIT);
            CMDStatusSet status = RefreshStatus(data);

            std::unique_ptr<CMDVeskTelegramWriteFlash> request;
            // With this switch the telegram is built once and resent as it is on every try.
            // Without it, each try builds it again with a new TC number.
            if (m_Family.bResendWriteUnchanged) {
                CMDCommon::EError built
                    = BuildWrite(request, *segment, address + unsigned(offset), offset, length);
                if (built != CMDCommon::MDERROR_OK)
                    return built;
                const CMDBuffer* wire = limitBlocks ? request->CreateReqMDB() : nullptr;
                if (wire && wire->Size() > RADIO_BLOCK_LIMIT) {
                    // The length shrinks once and the request is rebuilt; the rebuilt size is not
                    // checked again.
                    length = RadioBlockLength(length, wire->Size());
                    built = BuildWrite(request, *segment, address + unsigned(offset), offset, length);
                    if (built != CMDCommon::MDERROR_OK)
                        return built;
                }
            }
            int lastResult = CMDCommon::MDERROR_OK;
            bool written = false;
            // A try counts only with a transport result of OK and an ACK; anything else waits
            // NACK_WAIT_MS and tries again.
            for (int attempt = 0; attempt < TRIES && !written; ++attempt) {
                if (!m_Family.bResendWriteUnchanged) {
                    const CMDCommon::EError built
                        = BuildWrite(request, *segment, address + unsigned(offset), offset, length);
                    if (built != CMDCommon::MDERROR_OK)
                        return built;
                }
                lastResult = TransmitTelegram(*request, connection, parameters, s_iReadTimeoutMs, true);
                written = lastResult == CMDCommon::MDERROR_OK && request->IsAnswerAck();
                // Another try cannot pass an abort.
                if (lastResult == CMDCommon::MDERROR_ABORT)
                    return CMDCommon::MDERROR_ABORT;
                if (!written)
                    MSleep(NACK_WAIT_MS);
            }
            // The last transport error is returned, or MDERROR_COMMUNICATION when transport worked
            // but no ACK ever came.
            if (!written)
                return lastResult != CMDCommon::MDERROR_OK ? static_cast<CMDCommon::EError>(lastResult)
                                                           : CMDCommon::MDERROR_COMMUNICATION;

            // Without the update-status instance, neither the ready status nor the progress is
            // written.
            if (CMDUpdateStatus* update = CMDUpdateStatus::GetInstance()) {
                SetDeviceStatusDeviceReady(status, data);
                update->IncreaseUpdateProgress(budget * length / double(total));
                // An app part posts an event for every block, a boot part only for blocks 0, 5, 10
                // and so on.
                if (type == CMDVeskHexFileParser::SECTION_APP || block % VESK_UPDATE_BOOT_EVENT_EVERY == 0)
                    PostProgressEvent(task, data);
            }
            // The offset moves by the possibly shrunken length, so the next block starts right
            // after the bytes actually sent.
            offset += length;
        }
    }
    return CMDCommon::MDERROR_OK;
}

// Like erasing, any answer other than a NACK counts as a finished end request.
CMDCommon::EError CMDVeskFamilyUpdateController::EndUpdateProcedure(CMDActiveConnectionManager& connection)
{
    if (!GetDevice()) {
        Warn("EndUpdateProcedure");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    std::unique_ptr<CMDVeskTelegramEndFwUpdate> end;
    return Request(
        connection, s_iReadTimeoutMs, [this](unsigned char tcn) { return NewEndFwUpdate(tcn); }, end);
}

// Compares the boot info's CRC of the chosen part with the CRC telegram's value for that part; a
// mismatch gives MDERROR_COMMUNICATION.
CMDCommon::EError CMDVeskFamilyUpdateController::CheckFirmwareCrc(
    CMDActiveConnectionManager& connection, CMDVeskHexFileParser::ESectionType type)
{
    if (!GetDevice()) {
        Warn("CheckFirmwareCrc");
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    std::unique_ptr<CMDVeskTelegramDevInfoBoot> info;
    CMDCommon::EError result = Request(
        connection, s_iReadTimeoutMs, [this](unsigned char tcn) { return NewDevInfoBoot(tcn); }, info);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    const bool app = type == CMDVeskHexFileParser::SECTION_APP;
    const unsigned short expected = app ? info->GetAppPartCrc() : info->GetBootPartCrc();

    std::unique_ptr<CMDVeskTelegramCrc> crc;
    result = Request(
        connection, s_iReadTimeoutMs, [this](unsigned char tcn) { return NewCrc(tcn); }, crc);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    const unsigned short reported = app ? crc->GetAppPartCrc() : crc->GetBootPartCrc();
    return expected == reported ? CMDCommon::MDERROR_OK : CMDCommon::MDERROR_COMMUNICATION;
}

// Does nothing during an abort or cancel. The delay flag is only added when the status can be read
// and already has the ready flag set.
void CMDVeskFamilyUpdateController::CommunicationDelay()
{
    if (IsAbortOrCancel() != 0)
        return;
    CMDDevice* device = GetDevice();
    if (!device) {
        Warn("CommunicationDelay");
        return;
    }
    device->Obtain();
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    CMDDeviceMeasurementData* actual = device->GetActualMeasurement();
    if (actual->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0) != CMDCommon::MDERROR_OK
        || !status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
        device->Release();
        return;
    }
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY;
    actual->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    // The user measurement of the task is tried first, then the system one.
    CMDDeviceMeasurementData* data = device->GetMeasurementData(m_iTaskId, CMDCommon::MEASUREMENT_TYPE_USER);
    if (!data)
        data = device->GetMeasurementData(m_iTaskId, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    int measurementId = -1;
    if (data) {
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        measurementId = data->m_iMeasurementId;
    }
    const int deviceId = device->GetId();
    device->Release();
    // The event is posted after the lock is released, and only when the task's data was found.
    if (data)
        PostEventSensor(new CJXEventSensor(deviceId, measurementId, CJXValueSet() << MD_VALUE_DEVICE_STATUS,
            CJXEventSensor::TASK_STATUS_INTERIM));
}

// Replaces the whole actual status with a set holding only the off flag.
void CMDVeskFamilyUpdateController::SetPowerOff()
{
    CMDDevice* device = GetDevice();
    if (!device)
        return;
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    device->Obtain();
    device->GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    device->Release();
}

// Null when there is no device; the measurement is added under the device lock.
CMDDeviceMeasurementData* CMDVeskFamilyUpdateController::AddDeviceMeasurement(const CMDTask& task)
{
    CMDDevice* device = GetDevice();
    if (!device)
        return nullptr;
    device->Obtain();
    CMDDeviceMeasurementData* data = device->AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
    device->Release();
    return data;
}

// Takes ownership of the event: each failure path deletes it, and on success Qt's postEvent takes
// it over.
bool CMDVeskFamilyUpdateController::PostEventSensor(CJXEventSensor* event)
{
    CMDDevice* device = GetDevice();
    if (!event || !device) {
        qWarning("%s::PostEventSensor: null pointer!", m_Family.pszClassName);
        delete event;
        return false;
    }
    // Only an abort stops posting; a cancelled measurement still gets its events.
    if (IsAbortOrCancel() == CMDCommon::MDERROR_ABORT) {
        delete event;
        return false;
    }
    QObject* receiver = device->GetEventReceiver();
    if (!receiver) {
        delete event;
        qWarning("%s::PostEventSensor: null event receiver list!", m_Family.pszClassName);
        return false;
    }
    QCoreApplication::postEvent(receiver, event);
    return true;
}

// The abort flag wins over everything else. With no device or a negative task id the answer is
// MDERROR_OK, and a cancelled task id gives MDERROR_MEAS_CANCEL.
int CMDVeskFamilyUpdateController::IsAbortOrCancel()
{
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    CMDDevice* device = GetDevice();
    if (!device || m_iTaskId < 0)
        return CMDCommon::MDERROR_OK;
    if (device->CheckCancelledMeasurementId(m_iTaskId))
        return CMDCommon::MDERROR_MEAS_CANCEL;
    return CMDCommon::MDERROR_OK;
}
