#pragma once

#include "devcore/vesk/CMDVeskFamilyUpdateController.h"
#include "devcore/vesk/CMDVeskGyrMeasurementData.h"

class CMDVeskGyrDevice;

// The firmware update of a VeskGyr sensor. The port stays open after the
// end request, a block write is sent again unchanged on a retry, and on a
// radio port blocks and write requests stay within 512 bytes.
class CMDVeskGyrUpdateController : public CMDVeskFamilyUpdateController {
public:
    explicit CMDVeskGyrUpdateController(CMDVeskGyrDevice* device);
    ~CMDVeskGyrUpdateController() override;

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
    CMDVeskGyrDevice* m_pDevice;
    CMDVeskGyrMeasurementData m_LatestData;
};
