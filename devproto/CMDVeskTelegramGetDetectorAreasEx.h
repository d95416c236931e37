/*
 * Declares the extended detector-area telegram: request 0x031F, answer 0x0320 with a 76-byte
 * block. Signed size and range words are scaled from millionths, and action codes are read as raw
 * bytes. The per-plane getters need AXIS_PLANE_1 or AXIS_PLANE_2; any other axis gives NaN for
 * sizes and 0 for actions.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegram.h"

// Reads the detector areas of a Vesk sensor in the extended form: the area
// sizes, laser angle ranges per direction and the LED action codes (sizes
// and ranges in millionths, read signed).
class CMDVeskTelegramGetDetectorAreasEx : public CMDVeskTelegram {
public:
    static constexpr unsigned short REQUEST_ID = 0x031F;
    static constexpr unsigned short ANSWER_ID = 0x0320;
    // 76 bytes: ten 32-bit words (0 to 39), then action bytes from 48.
    static constexpr int BLOCK_SIZE = 76;
    static constexpr int ANSWER_MAX_LENGTH = 176;

    CMDVeskTelegramGetDetectorAreasEx(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskTelegramGetDetectorAreasEx() override;

    CMDBuffer* CreateReqMDB() override;
    int ParseAnsMDB(const CMDBuffer& answer) override;
    static CJXValueSet GetSupportedValuesSet();

    double GetXCenterArea(CMDCommon::EAxis plane) const;
    double GetYCenterArea(CMDCommon::EAxis plane) const;
    double GetXEndArea(CMDCommon::EAxis plane) const;
    double GetYEndArea(CMDCommon::EAxis plane) const;
    // The range and action getters are virtual, so a subclass can answer from other data.
    virtual double GetXDirCenterLaserAngleRange() const;
    virtual double GetYDirCenterLaserAngleRange() const;
    virtual double GetXDirEndLaserAngleRange() const;
    virtual double GetYDirEndLaserAngleRange() const;
    virtual unsigned char GetCenteredAction() const;
    virtual unsigned char GetXPosOkAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetXNegOkAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetYPosOkAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetYNegOkAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetXPosEndAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetXNegEndAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetYPosEndAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetYNegEndAction(CMDCommon::EAxis plane) const;
    virtual unsigned char GetUpperLeftAngleOkAction() const;
    virtual unsigned char GetUpperRightAngleOkAction() const;
    virtual unsigned char GetLowerLeftAngleOkAction() const;
    virtual unsigned char GetLowerRightAngleOkAction() const;
    virtual unsigned char GetUpperLeftAngleEndAction() const;
    virtual unsigned char GetUpperRightAngleEndAction() const;
    virtual unsigned char GetLowerLeftAngleEndAction() const;
    virtual unsigned char GetLowerRightAngleEndAction() const;

    // The offset of an edge action in the block; -1 for another plane.
    static int EdgeOffset(int planeOneOffset, CMDCommon::EAxis plane);

private:
    double Word(int offset) const;
    // A bad plane yields 0, which looks the same as a real action code of 0.
    unsigned char Byte(int offset) const { return offset < 0 ? 0 : m_aBlock[offset]; }

    // Filled only by ParseAnsMDB and zeroed at construction, so every getter returns 0 or 0.0
    // before the first accepted answer.
    unsigned char m_aBlock[BLOCK_SIZE];
};
