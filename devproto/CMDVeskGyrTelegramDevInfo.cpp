#include "devproto/CMDVeskGyrTelegramDevInfo.h"

CMDVeskGyrTelegramDevInfo::CMDVeskGyrTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramDevInfo(tcn, wire, work)
{
    m_eDeviceType = DEVICE_CLASS_VESKGYR;
    m_RequestHeader.DeviceClassID = DEVICE_CLASS_VESKGYR;
    m_strClassName = QStringLiteral("CMDVeskGyrTelegramDevInfo");
    m_bZeroRunEscaping = true;
}

CMDVeskGyrTelegramDevInfo::~CMDVeskGyrTelegramDevInfo() = default;
