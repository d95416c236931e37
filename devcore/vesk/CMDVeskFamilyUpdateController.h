#pragma once

#include "common/CJXPort.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/vesk/CMDVeskBaseUpdateController.h"
#include "devproto/CMDStatusSet.h"

#include <atomic>
#include <memory>

class CMDDevice;
class CMDVeskTelegram;
class CMDVeskTelegramCrc;
class CMDVeskTelegramDevInfoBoot;
class CMDVeskTelegramEndFwUpdate;
class CMDVeskTelegramEraseFlash;
class CMDVeskTelegramGetUpdInfo;
class CMDVeskTelegramStartFwUpdate;
class CMDVeskTelegramWriteFlash;

// The sensor side of a firmware update, the same for the Vesk and VeskGyr
// twins: part versions, the order of the firmware parts, and per part start,
// receive-buffer size, erase, block writes, end and the CRC check. The twins
// give their telegram classes, line parameters and the few steps in which
// they differ.
class CMDVeskFamilyUpdateController : public CMDVeskBaseUpdateController {
public:
    ~CMDVeskFamilyUpdateController() override;

    using CMDVeskBaseUpdateController::Update;

    int GetBTCommunicationReadExtendTime() const override;
    void CommunicationDelay() override;
    void SetPowerOff() override;
    bool PostEventSensor(CJXEventSensor* event) override;
    CMDCommon::EError GetDeviceInfo(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError PerformUpdate(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError Update(const CMDTask& task, CMDActiveConnectionManager& connection,
        CMDDeviceMeasurementData* data, unsigned int startAddress, unsigned int endAddress,
        CMDVeskHexFileParser::ESectionType type, const CMDHexDataSegmentList& segments) override;
    int IsAbortOrCancel() override;
    // The device's data of the task's id in the task's list, created when
    // missing; null without a device.
    virtual CMDDeviceMeasurementData* AddDeviceMeasurement(const CMDTask& task);

    CMDCommon::EError StartFlashingProcedure(
        CMDActiveConnectionManager& connection, unsigned int startAddress, unsigned int endAddress);
    CMDCommon::EError GetRxBufferSize(CMDActiveConnectionManager& connection, int& size);
    CMDCommon::EError EraseFlash(
        CMDActiveConnectionManager& connection, unsigned int startAddress, unsigned int endAddress);
    CMDCommon::EError WriteFlash(const CMDTask& task, CMDActiveConnectionManager& connection,
        CMDDeviceMeasurementData* data, const CMDHexDataSegmentList& segments, int rxBufferSize,
        CMDVeskHexFileParser::ESectionType type);
    CMDCommon::EError EndUpdateProcedure(CMDActiveConnectionManager& connection);
    CMDCommon::EError CheckFirmwareCrc(
        CMDActiveConnectionManager& connection, CMDVeskHexFileParser::ESectionType type);
    // The ready status in the data and the device's actual measurement.
    void SetDeviceStatusDeviceReady(CMDStatusSet& status, CMDDeviceMeasurementData* data);

    static constexpr int TRIES = 3;
    static constexpr int RADIO_BLOCK_LIMIT = 512;
    // Read time-outs of the requests and the waits between them, in
    // milliseconds; tests lower the time-outs.
    static std::atomic<int> s_iReadTimeoutMs; // 1000
    static std::atomic<int> s_iEraseReadTimeoutMs; // 2000
    static constexpr int NACK_WAIT_MS = 1000;
    static constexpr int BUSY_WAIT_MS = 4000; // after NACK 14/1 to the start request
    static constexpr int END_WAIT_MS = 4000; // after the end request, before the CRC check

    // The corrected length of a block whose write request came out longer
    // than the radio limit; never below one byte, so the writes go on.
    static int RadioBlockLength(int length, int requestLength);

protected:
    // What tells the twins apart.
    struct SFamily {
        const char* pszClassName; // in the warnings
        bool bClosePortAfterEnd;
        bool bResendWriteUnchanged; // one write request (one counter) per block
        bool bLimitRadioBlocks; // blocks and write requests of at most 512 bytes on a radio port
    };

    explicit CMDVeskFamilyUpdateController(const SFamily& family);

    virtual CMDCommunicationParameters GetUpdateParams(CJXPort::EPort port) = 0;
    virtual CMDVeskTelegramDevInfoBoot* NewDevInfoBoot(unsigned char tcn) = 0;
    virtual CMDVeskTelegramGetUpdInfo* NewGetUpdInfo(unsigned char tcn) = 0;
    virtual CMDVeskTelegramStartFwUpdate* NewStartFwUpdate(unsigned char tcn) = 0;
    virtual CMDVeskTelegramEraseFlash* NewEraseFlash(unsigned char tcn) = 0;
    virtual CMDVeskTelegramWriteFlash* NewWriteFlash(unsigned char tcn) = 0;
    virtual CMDVeskTelegramEndFwUpdate* NewEndFwUpdate(unsigned char tcn) = 0;
    virtual CMDVeskTelegramCrc* NewCrc(unsigned char tcn) = 0;

private:
    // Up to three tries, each with a new request from make: a transport
    // error ends at once, a NACK waits and tries again, any other answer
    // succeeds; -5 after three NACKs. The answered request stays in answered.
    template <class T, class Make>
    CMDCommon::EError Request(
        CMDActiveConnectionManager& connection, int readTimeout, Make make, std::unique_ptr<T>& answered);
    // The device status of the data without the delay bit.
    CMDStatusSet RefreshStatus(CMDDeviceMeasurementData* data);
    // Progress and a running-task event.
    void ReportStep(const CMDTask& task, CMDDeviceMeasurementData* data, double share);
    // Both parts are flashed: every share is halved.
    bool FlashesBothParts();
    void Warn(const char* operation) const;
    // The block at the offset in its own write request; -3 when the bytes
    // cannot be copied.
    CMDCommon::EError BuildWrite(std::unique_ptr<CMDVeskTelegramWriteFlash>& request,
        const CMDHexDataSegment& segment, unsigned int address, int offset, int length);

    SFamily m_Family;
};
