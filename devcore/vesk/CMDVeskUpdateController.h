#pragma once

#include "devcore/vesk/CMDVeskFamilyUpdateController.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"

class CMDVeskDevice;

// The firmware update of a Vesk sensor. It closes the port after the end
// request and sends every try of a block write as a new request.
class CMDVeskUpdateController : public CMDVeskFamilyUpdateController {
public:
    explicit CMDVeskUpdateController(CMDVeskDevice* device);
    ~CMDVeskUpdateController() override;

    CMDDevice* GetDevice() override;
    CMDDeviceMeasurementData* GetLatestData() override;

protected:
    CMDCommunicationParameters GetUpdateParams(CJXPort::EPort port) override;
    CMDVeskTelegramDevInfoBoot* NewDevInfoBoot(unsigned char tcn) override;
    CMDVeskTelegramGetUpdInfo* NewGetUpdInfo(unsigned char tcn) override;
    CMDVeskTelegramStartFwUpdate* NewStartFwUpdate(unsigned char tcn) override;
    CMDVeskTelegramEraseFlash* NewEraseFlash(unsigned char tcn) override;
    CMDVeskTelegramWriteFlash* NewWriteFlash(unsigned char tcn) override;
    CMDVeskTelegramEndFwUpdate* NewEndFwUpdate(unsigned char tcn) override;
    CMDVeskTelegramCrc* NewCrc(unsigned char tcn) override;

private:
    CMDVeskDevice* m_pDevice;
    CMDVeskMeasurementData m_LatestData;
};
