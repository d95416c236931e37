/*
 * Declares the extended area telegram, request id 0x031E, whose 76-byte block holds scaled size
 * and angle-range words followed by one-byte LED action codes; every setter writes into that block
 * and CreateReqMDB sends it whole.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

// Writes the detector areas of a Vesk sensor in the extended form, with the
// LED action codes.
class CMDVeskTelegramSetDetectorAreasEx : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x031E;
    // Words fill bytes 0 to 47, action bytes 48 to 72, and bytes 73 to 75 stay 0xFF.
    static constexpr int BLOCK_SIZE = 76;

    CMDVeskTelegramSetDetectorAreasEx(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramSetDetectorAreasEx() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    // Virtual so that a subclass can reuse the block under another request id.
    virtual unsigned short GetTelegramID() const;
    // Every action code of a geometry setting (1 or 2).
    virtual void SetAllLedAction(CMDCommon::EAreaSetting setting);
    virtual void SetXCenterArea(double value, CMDCommon::EAxis plane);
    virtual void SetYCenterArea(double value, CMDCommon::EAxis plane);
    virtual void SetXEndArea(double value, CMDCommon::EAxis plane);
    virtual void SetYEndArea(double value, CMDCommon::EAxis plane);
    // One value each for both planes, unlike the per-plane size setters above.
    virtual void SetXDirCenterLaserAngleRange(double value);
    virtual void SetYDirCenterLaserAngleRange(double value);
    virtual void SetXDirEndLaserAngleRange(double value);
    virtual void SetYDirEndLaserAngleRange(double value);
    // Action codes are raw bytes written as given; no code is checked.
    virtual void SetCenteredAction(unsigned char action);
    virtual void SetXPosOkAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetXNegOkAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetYPosOkAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetYNegOkAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetXPosEndAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetXNegEndAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetYPosEndAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetYNegEndAction(unsigned char action, CMDCommon::EAxis plane);
    virtual void SetUpperLeftAngleOkAction(unsigned char action);
    virtual void SetUpperRightAngleOkAction(unsigned char action);
    virtual void SetLowerLeftAngleOkAction(unsigned char action);
    virtual void SetLowerRightAngleOkAction(unsigned char action);
    virtual void SetUpperLeftAngleEndAction(unsigned char action);
    virtual void SetUpperRightAngleEndAction(unsigned char action);
    virtual void SetLowerLeftAngleEndAction(unsigned char action);
    virtual void SetLowerRightAngleEndAction(unsigned char action);

    // Points into this object; valid only while the telegram lives.
    const unsigned char* GetBlock() const { return m_aBlock; }

protected:
    // Both ignore negative offsets and do not check the upper end of the block.
    void SetWord(int offset, double value);
    void SetByte(int offset, unsigned char value);

    // State shared by all setters; it persists across CreateReqMDB calls, so a value set once is
    // resent until changed.
    unsigned char m_aBlock[BLOCK_SIZE];
};
