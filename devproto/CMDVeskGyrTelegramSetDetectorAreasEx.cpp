/*
 * Adapts the extended detector-area request to VeskGyr sensors. The constructor switches the
 * telegram to VeskGyr form, and building the request is left to the base class. Each LED-action
 * setter overridden here has an empty body, so a call that would set an action changes nothing in
 * this object.
 */
#include "devproto/CMDVeskGyrTelegramSetDetectorAreasEx.h"

// Runs after the base constructors, so SetVeskGyrForm's class ID, name and escaping are the ones
// the object keeps.
CMDVeskGyrTelegramSetDetectorAreasEx::CMDVeskGyrTelegramSetDetectorAreasEx(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramSetDetectorAreasEx(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramSetDetectorAreasEx"));
}

CMDVeskGyrTelegramSetDetectorAreasEx::~CMDVeskGyrTelegramSetDetectorAreasEx() = default;

// Delegates entirely to the base builder; the override adds no bytes of its own.
CMDBuffer* CMDVeskGyrTelegramSetDetectorAreasEx::CreateReqMDB()
{
    return CMDVeskTelegramSetDetectorAreasEx::CreateReqMDB();
}

// These sensors have no LED actions: the action bytes stay 0.
void CMDVeskGyrTelegramSetDetectorAreasEx::SetAllLedAction(CMDCommon::EAreaSetting) { }

// The centered action is dropped too; nothing is stored.
void CMDVeskGyrTelegramSetDetectorAreasEx::SetCenteredAction(unsigned char) { }

// The plane argument is ignored as well, so no axis is chosen.
void CMDVeskGyrTelegramSetDetectorAreasEx::SetXPosOkAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetXNegOkAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetYPosOkAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetYNegOkAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetXPosEndAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetXNegEndAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetYPosEndAction(unsigned char, CMDCommon::EAxis) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetYNegEndAction(unsigned char, CMDCommon::EAxis) { }

// The corner angle OK and end actions are likewise no-ops.
void CMDVeskGyrTelegramSetDetectorAreasEx::SetUpperLeftAngleOkAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetUpperRightAngleOkAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetLowerLeftAngleOkAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetLowerRightAngleOkAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetUpperLeftAngleEndAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetUpperRightAngleEndAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetLowerLeftAngleEndAction(unsigned char) { }

void CMDVeskGyrTelegramSetDetectorAreasEx::SetLowerRightAngleEndAction(unsigned char) { }
