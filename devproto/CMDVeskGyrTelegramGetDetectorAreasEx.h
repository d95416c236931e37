/*
 * Declares the VeskGyr form of the extended detector-areas request. It derives from the Vesk
 * extended telegram and overrides the answer parser and all 17 action getters: the centred action,
 * eight axis actions that take a plane, and eight corner actions without one. Because they
 * override virtual members, a caller holding the base type gets this class's results.
 */
#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"

// The extended detector areas read in VeskGyr form: these sensors have no
// LED actions, every action reads 0.
class CMDVeskGyrTelegramGetDetectorAreasEx : public CMDVeskTelegramGetDetectorAreasEx {
public:
    CMDVeskGyrTelegramGetDetectorAreasEx(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work);
    ~CMDVeskGyrTelegramGetDetectorAreasEx() override;

    // Declared so this class has its own entry point; the definition only calls the base.
    int ParseAnsMDB(const CMDBuffer& answer) override;
    unsigned char GetCenteredAction() const override;
    // The plane is part of the base's signature; these overrides ignore it.
    unsigned char GetXPosOkAction(CMDCommon::EAxis plane) const override;
    unsigned char GetXNegOkAction(CMDCommon::EAxis plane) const override;
    unsigned char GetYPosOkAction(CMDCommon::EAxis plane) const override;
    unsigned char GetYNegOkAction(CMDCommon::EAxis plane) const override;
    unsigned char GetXPosEndAction(CMDCommon::EAxis plane) const override;
    unsigned char GetXNegEndAction(CMDCommon::EAxis plane) const override;
    unsigned char GetYPosEndAction(CMDCommon::EAxis plane) const override;
    unsigned char GetYNegEndAction(CMDCommon::EAxis plane) const override;
    unsigned char GetUpperLeftAngleOkAction() const override;
    unsigned char GetUpperRightAngleOkAction() const override;
    unsigned char GetLowerLeftAngleOkAction() const override;
    unsigned char GetLowerRightAngleOkAction() const override;
    unsigned char GetUpperLeftAngleEndAction() const override;
    unsigned char GetUpperRightAngleEndAction() const override;
    unsigned char GetLowerLeftAngleEndAction() const override;
    unsigned char GetLowerRightAngleEndAction() const override;
};
