#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

// Reads the detector areas of a Vesk sensor in the basic form: the centre
// and end area of each plane and a laser angle range for each kind of area,
// in millionths (read unsigned).
class CMDVeskTelegramGetAreas : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x0305;
    static constexpr unsigned short ANSWER_ID = 0x0306;
    static constexpr int BLOCK_SIZE = 40;
    static constexpr int ANSWER_MAX_LENGTH = 104;

    CMDVeskTelegramGetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramGetAreas() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    double GetXCenterArea(CMDCommon::EAxis plane) const;
    double GetYCenterArea(CMDCommon::EAxis plane) const;
    double GetXEndArea(CMDCommon::EAxis plane) const;
    double GetYEndArea(CMDCommon::EAxis plane) const;
    virtual double GetCenterLaserAngleRange() const;
    virtual double GetEndLaserAngleRange() const;

    // The offset of a plane's size in the block; -1 for another plane.
    static int SizeOffset(int planeOneOffset, CMDCommon::EAxis plane);

private:
    double Word(int offset) const;

    unsigned char m_aBlock[BLOCK_SIZE];
};
