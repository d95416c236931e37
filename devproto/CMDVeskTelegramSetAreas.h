/*
 * Declares the basic area telegram of a Vesk sensor: request id 0x0313 with a 40-byte block
 * exposed by GetBlock. GetTelegramID is virtual, and CMDVeskTelegramSetAreasRot overrides it to
 * send the same block under 0x0315.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

// Writes the detector areas of a Vesk sensor in the basic form.
class CMDVeskTelegramSetAreas : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0313;
    static constexpr int BLOCK_SIZE = 40;

    CMDVeskTelegramSetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramSetAreas() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    virtual unsigned short GetTelegramID() const;
    virtual void SetXCenterArea(double value, CMDCommon::EAxis plane);
    virtual void SetYCenterArea(double value, CMDCommon::EAxis plane);
    virtual void SetXEndArea(double value, CMDCommon::EAxis plane);
    virtual void SetYEndArea(double value, CMDCommon::EAxis plane);
    virtual void SetCenteredLaserAngleRange(double value);
    virtual void SetEndLaserAngleRange(double value);

    const unsigned char* GetBlock() const { return m_aBlock; }

protected:
    void SetWord(int offset, double value);

    // Staged request data; the pointer from GetBlock stays valid only while this telegram object
    // lives.
    unsigned char m_aBlock[BLOCK_SIZE];
};
