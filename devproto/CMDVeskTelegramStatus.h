#pragma once

#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

// The 16-bit system status word and the 32-bit result status word of a
// Vesk answer in the device layer's vocabulary.
class CMDVeskTelegramStatus {
public:
    CMDVeskTelegramStatus();
    CMDVeskTelegramStatus(unsigned short system, unsigned int result);
    virtual ~CMDVeskTelegramStatus();

    bool IsResetBit() const;
    bool IsSensorError() const;
    bool IsLinearizationError() const;
    int GetSensorBattStatus() const;
    int GetLaserBattStatus() const;

    bool IsResultOk() const;
    bool IsPlane1DataValid() const;
    bool IsPlane2DataValid() const;
    // 0 to 3 as they come; 4 for every higher type.
    int GetLaserType() const;
    // The worse of the two planes.
    CMDCommon::ELaserPosition GetLaserPosition() const;
    CMDCommon::ELaserPosition GetLaserPositionPlane(CMDCommon::EAxis axis) const;
    CMDStatusSet GetLaserStatus() const;
    CMDStatusSet GetDeviceStatus() const;
    CMDStatusSet GetAngleStatus() const;

private:
    static CMDCommon::ELaserPosition PositionOfPlaneCode(unsigned int code);
    unsigned int Plane1Code() const { return m_uiResult & 0x3; }
    unsigned int Plane2Code() const { return (m_uiResult >> 2) & 0x3; }

    unsigned short m_usSystem;
    unsigned int m_uiResult;
};
