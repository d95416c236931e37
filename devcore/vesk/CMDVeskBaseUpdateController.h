#pragma once

#include "devcore/framework/CMDDeviceController.h"
#include "devcore/vesk/CMDVeskHexFileParser.h"
#include "devproto/CMDCommon.h"

#include <atomic>

class CJXEventSensor;
class CMDActiveConnectionManager;
class CMDDeviceMeasurementData;
class CMDTask;

// The firmware update of a Vesk or VeskGyr sensor, common to both families:
// reads the task's parameters and the whole update file, asks the sensor
// for its part versions, decides which parts to flash and reports progress.
// The families send the requests. One controller serves one update task.
class CMDVeskBaseUpdateController : public CMDDeviceController {
public:
    CMDVeskBaseUpdateController();
    ~CMDVeskBaseUpdateController() override;

    int GetDeviceInitTime() const override;
    // Also true while the controller named by SetAbortSource is aborted:
    // the port worker aborts the device controller that runs the update.
    bool GetAbort() const override;
    void SetAbortSource(const CMDBaseDeviceController* source) { m_pAbortSource = source; }

    // The whole update of the task (kind 13): 0, or the first error.
    virtual CMDCommon::EError ExecuteFwUpdate(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    virtual void SetTCNumber(unsigned char tcn);
    virtual unsigned char GetTCNumber() const;
    // Takes the event in every case; true when posted.
    virtual bool PostEventSensor(CJXEventSensor* event) = 0;
    // The sensor's class against the file's, and which sections are newer.
    virtual CMDCommon::EError ValidateUpdateProcess();
    virtual CMDCommon::EError GetDeviceInfo(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    virtual CMDCommon::EError PerformUpdate(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
        = 0;
    // Flashes one part: its address range and segments.
    virtual CMDCommon::EError Update(const CMDTask& task, CMDActiveConnectionManager& connection,
        CMDDeviceMeasurementData* data, unsigned int startAddress, unsigned int endAddress,
        CMDVeskHexFileParser::ESectionType type, const CMDHexDataSegmentList& segments)
        = 0;
    // Flashes the file's section of the type; -8 when the file has none.
    virtual CMDCommon::EError Update(const CMDTask& task, CMDActiveConnectionManager& connection,
        CMDDeviceMeasurementData* data, CMDVeskHexFileParser::ESectionType type);
    virtual bool ShouldPartBeFlashed(CMDVeskHexFileParser::ESectionType type);
    virtual CMDCommon::EError UpdateBootPart(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    virtual CMDCommon::EError UpdateAppPart(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    // 0, -17 aborted or -18 the task was cancelled.
    virtual int IsAbortOrCancel() = 0;

    const CMDVeskHexFileParser& GetParser() const { return m_Parser; }

protected:
    // The counter for the next request; it advances, wrapping at 255.
    unsigned char NextTCNumber() { return m_ucTCNumber++; }
    // A running-task event (status 0) with the data's present values.
    void PostProgressEvent(const CMDTask& task, CMDDeviceMeasurementData* data);

    CMDVeskHexFileParser m_Parser;
    unsigned char m_ucTCNumber;
    int m_iTaskId;
    unsigned short m_usDeviceClassId;
    int m_iDeviceBootVersion;
    int m_iDeviceAppVersion;
    bool m_bFlashFirstSection;
    bool m_bFlashSecondSection;
    bool m_bForceBoot;
    bool m_bForceApp;

private:
    // Whether the section of the parser is newer than the sensor's part.
    bool IsSectionNewer(CMDVeskHexFileParser::ESectionType type, int version) const;

    const CMDBaseDeviceController* m_pAbortSource;
};
