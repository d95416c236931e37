/*
 * Reads the extended detector-area block of a Vesk sensor into one 76-byte buffer. Sizes reuse the
 * basic telegram's offsets 0 to 28, but are read signed. Four laser angle ranges follow at 32 to
 * 44, and single-byte action codes start at 48. EdgeOffset places the plane-dependent edge
 * actions; the centred and corner actions have fixed offsets.
 */
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDVeskTelegramGetAreas.h"

#include <cstring>

CMDVeskTelegramGetDetectorAreasEx::CMDVeskTelegramGetDetectorAreasEx(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramGetDetectorAreasEx");
    std::memset(m_aBlock, 0, sizeof m_aBlock);
}

CMDVeskTelegramGetDetectorAreasEx::~CMDVeskTelegramGetDetectorAreasEx() = default;

CJXValueSet CMDVeskTelegramGetDetectorAreasEx::GetSupportedValuesSet()
{
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_CENTERED_AREA_WIDTH << JXCommonValues::MD_VALUE_CENTERED_AREA_HEIGHT
        << JXCommonValues::MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE
        << JXCommonValues::MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE << JXCommonValues::MD_VALUE_OK_AREA_WIDTH
        << JXCommonValues::MD_VALUE_OK_AREA_HEIGHT << JXCommonValues::MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE
        << JXCommonValues::MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

// Plane-2 edge actions sit 4 bytes after plane 1. For example, X-positive OK is at 49 for plane 1
// and at 53 for plane 2. Any other axis gives -1, which Byte turns into 0.
int CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(int planeOneOffset, CMDCommon::EAxis plane)
{
    switch (plane) {
    case CMDCommon::AXIS_PLANE_1:
        return planeOneOffset;
    case CMDCommon::AXIS_PLANE_2:
        return planeOneOffset + 4;
    default:
        return -1;
    }
}

CMDBuffer* CMDVeskTelegramGetDetectorAreasEx::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramGetDetectorAreasEx::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    // The payload must match BLOCK_SIZE (76). A rejected answer leaves the previous block in
    // place.
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, BLOCK_SIZE, data);
    if (!data)
        return status;
    std::memcpy(m_aBlock, data, sizeof m_aBlock);
    return status;
}

double CMDVeskTelegramGetDetectorAreasEx::Word(int offset) const
{
    // Unlike the basic telegram, the word is cast to int first, so 0xFFFFFFFF reads as -1 and
    // gives -0.000001. A negative offset gives NaN.
    return offset < 0 ? CMDCommon::GetNan() : static_cast<int>(ReadU32(m_aBlock + offset)) / 1000000.0;
}

double CMDVeskTelegramGetDetectorAreasEx::GetXCenterArea(CMDCommon::EAxis plane) const
{
    // Sizes share CMDVeskTelegramGetAreas' offsets: plane 1 at 0, 4, 16 and 20, and plane 2 eight
    // bytes further.
    return Word(CMDVeskTelegramGetAreas::SizeOffset(0, plane));
}

double CMDVeskTelegramGetDetectorAreasEx::GetYCenterArea(CMDCommon::EAxis plane) const
{
    return Word(CMDVeskTelegramGetAreas::SizeOffset(4, plane));
}

double CMDVeskTelegramGetDetectorAreasEx::GetXEndArea(CMDCommon::EAxis plane) const
{
    return Word(CMDVeskTelegramGetAreas::SizeOffset(16, plane));
}

double CMDVeskTelegramGetDetectorAreasEx::GetYEndArea(CMDCommon::EAxis plane) const
{
    return Word(CMDVeskTelegramGetAreas::SizeOffset(20, plane));
}

double CMDVeskTelegramGetDetectorAreasEx::GetXDirCenterLaserAngleRange() const
{
    // The range words come in X/Y pairs: centre at 32 and 36, end at 40 and 44.
    return Word(32);
}

double CMDVeskTelegramGetDetectorAreasEx::GetYDirCenterLaserAngleRange() const
{
    return Word(36);
}

double CMDVeskTelegramGetDetectorAreasEx::GetXDirEndLaserAngleRange() const
{
    return Word(40);
}

double CMDVeskTelegramGetDetectorAreasEx::GetYDirEndLaserAngleRange() const
{
    return Word(44);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetCenteredAction() const
{
    // The single centred action byte at 48 sits just before the per-plane edge actions.
    return Byte(48);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetXPosOkAction(CMDCommon::EAxis plane) const
{
    // OK-area edge actions: plane 1 uses 49 to 52 (X+, X-, Y+, Y-), plane 2 uses 53 to 56.
    return Byte(EdgeOffset(49, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetXNegOkAction(CMDCommon::EAxis plane) const
{
    return Byte(EdgeOffset(50, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetYPosOkAction(CMDCommon::EAxis plane) const
{
    return Byte(EdgeOffset(51, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetYNegOkAction(CMDCommon::EAxis plane) const
{
    return Byte(EdgeOffset(52, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetXPosEndAction(CMDCommon::EAxis plane) const
{
    // End-area edge actions: plane 1 uses 57 to 60, plane 2 uses 61 to 64.
    return Byte(EdgeOffset(57, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetXNegEndAction(CMDCommon::EAxis plane) const
{
    return Byte(EdgeOffset(58, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetYPosEndAction(CMDCommon::EAxis plane) const
{
    return Byte(EdgeOffset(59, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetYNegEndAction(CMDCommon::EAxis plane) const
{
    return Byte(EdgeOffset(60, plane));
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetUpperLeftAngleOkAction() const
{
    // Corner actions are not per plane: OK corners are at 65 to 68 and end corners at 69 to 72,
    // each ordered upper-left, upper-right, lower-left, lower-right.
    return Byte(65);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetUpperRightAngleOkAction() const
{
    return Byte(66);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetLowerLeftAngleOkAction() const
{
    return Byte(67);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetLowerRightAngleOkAction() const
{
    return Byte(68);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetUpperLeftAngleEndAction() const
{
    return Byte(69);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetUpperRightAngleEndAction() const
{
    return Byte(70);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetLowerLeftAngleEndAction() const
{
    return Byte(71);
}

unsigned char CMDVeskTelegramGetDetectorAreasEx::GetLowerRightAngleEndAction() const
{
    return Byte(72);
}
