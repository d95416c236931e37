/*
 * Declares the VeskGyr extended detector-area request. It overrides CreateReqMDB and the
 * LED-action setters it lists, keeping the base signatures, so callers holding a base pointer
 * reach the empty VeskGyr versions through virtual dispatch.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramSetDetectorAreasEx.h"

// The extended detector areas written in VeskGyr form: the LED actions stay
// 0, whatever is set.
class CMDVeskGyrTelegramSetDetectorAreasEx : public CMDVeskTelegramSetDetectorAreasEx {
public:
    CMDVeskGyrTelegramSetDetectorAreasEx(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramSetDetectorAreasEx() override;

    // Overridden only to forward; it remains the single entry point that produces the request
    // buffer.
    CMDBuffer* CreateReqMDB() override;
    // Takes a whole area setting at once; here it changes nothing, like the per-area setters
    // below.
    void SetAllLedAction(CMDCommon::EAreaSetting setting) override;
    void SetCenteredAction(unsigned char action) override;
    // The per-axis setters take a plane as the base does, but both arguments are ignored.
    void SetXPosOkAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetXNegOkAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetYPosOkAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetYNegOkAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetXPosEndAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetXNegEndAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetYPosEndAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetYNegEndAction(unsigned char action, CMDCommon::EAxis plane) override;
    void SetUpperLeftAngleOkAction(unsigned char action) override;
    void SetUpperRightAngleOkAction(unsigned char action) override;
    void SetLowerLeftAngleOkAction(unsigned char action) override;
    void SetLowerRightAngleOkAction(unsigned char action) override;
    void SetUpperLeftAngleEndAction(unsigned char action) override;
    void SetUpperRightAngleEndAction(unsigned char action) override;
    void SetLowerLeftAngleEndAction(unsigned char action) override;
    void SetLowerRightAngleEndAction(unsigned char action) override;
};
