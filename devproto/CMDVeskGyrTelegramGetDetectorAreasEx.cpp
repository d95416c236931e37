/*
 * Builds the extended detector-areas request like the other VeskGyr classes: it hands tcn, wire
 * and work to the Vesk base and calls SetVeskGyrForm with its own name. Answers are still parsed
 * by the base, so every value other than the actions comes from there. Each action getter returns
 * the constant 0, whatever is parsed and whatever plane is asked for.
 */
#include "devproto/CMDVeskGyrTelegramGetDetectorAreasEx.h"

CMDVeskGyrTelegramGetDetectorAreasEx::CMDVeskGyrTelegramGetDetectorAreasEx(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegramGetDetectorAreasEx(tcn, wire, work)
{
    SetVeskGyrForm(QStringLiteral("CMDVeskGyrTelegramGetDetectorAreasEx"));
}

CMDVeskGyrTelegramGetDetectorAreasEx::~CMDVeskGyrTelegramGetDetectorAreasEx() = default;

int CMDVeskGyrTelegramGetDetectorAreasEx::ParseAnsMDB(const CMDBuffer& answer)
{
    // Only forwards; any change to how answers are parsed belongs in the base class.
    return CMDVeskTelegramGetDetectorAreasEx::ParseAnsMDB(answer);
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetCenteredAction() const
{
    // A constant, independent of the parsed answer.
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetXPosOkAction(CMDCommon::EAxis) const
{
    // The plane parameter is unnamed and ignored; every plane gives 0.
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetXNegOkAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetYPosOkAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetYNegOkAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetXPosEndAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetXNegEndAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetYPosEndAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetYNegEndAction(CMDCommon::EAxis) const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetUpperLeftAngleOkAction() const
{
    // The corner actions take no plane and give 0 like the axis actions.
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetUpperRightAngleOkAction() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetLowerLeftAngleOkAction() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetLowerRightAngleOkAction() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetUpperLeftAngleEndAction() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetUpperRightAngleEndAction() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetLowerLeftAngleEndAction() const
{
    return 0;
}

unsigned char CMDVeskGyrTelegramGetDetectorAreasEx::GetLowerRightAngleEndAction() const
{
    return 0;
}
