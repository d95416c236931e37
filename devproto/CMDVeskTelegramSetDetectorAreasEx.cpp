/*
 * Stages the extended area block in m_aBlock through setters and copies all 76 bytes into a
 * request under GetTelegramID, 0x031E here. Sizes and angle ranges are 32-bit words passed to
 * WriteScaledU32 with factor 1000000, and LED action codes are single bytes. Per-plane offsets
 * come from the offset helpers of CMDVeskTelegramGetAreas and CMDVeskTelegramGetDetectorAreasEx,
 * so both layouts follow one mapping. Setters may run in any order before CreateReqMDB, and the
 * block keeps its values between builds.
 */
#include "devproto/CMDVeskTelegramSetDetectorAreasEx.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDVeskTelegramGetAreas.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"

#include <QtGlobal>

#include <cstring>

CMDVeskTelegramSetDetectorAreasEx::CMDVeskTelegramSetDetectorAreasEx(
    unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramSetDetectorAreasEx");
    // Every field starts at 0, so a size, range or action never set is sent as zero.
    std::memset(m_aBlock, 0, sizeof m_aBlock);
    // Bytes 73 to 75, after the last action byte at 72, start as 0xFF and no setter touches them.
    std::memset(m_aBlock + 73, 0xFF, 3);
}

CMDVeskTelegramSetDetectorAreasEx::~CMDVeskTelegramSetDetectorAreasEx() = default;

CJXValueSet CMDVeskTelegramSetDetectorAreasEx::GetSupportedValuesSet()
{
    // Function-local static, built once on the first call and returned as a copy afterwards; it
    // lists the nine values this telegram can write.
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_CENTERED_AREA_WIDTH << JXCommonValues::MD_VALUE_CENTERED_AREA_HEIGHT
        << JXCommonValues::MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE
        << JXCommonValues::MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE << JXCommonValues::MD_VALUE_OK_AREA_WIDTH
        << JXCommonValues::MD_VALUE_OK_AREA_HEIGHT << JXCommonValues::MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE
        << JXCommonValues::MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE << JXCommonValues::MD_VALUE_AREA_SETTING;
    return values;
}

unsigned short CMDVeskTelegramSetDetectorAreasEx::GetTelegramID() const
{
    return REQUEST_ID;
}

CMDBuffer* CMDVeskTelegramSetDetectorAreasEx::CreateReqMDB()
{
    // GetTelegramID is virtual, so a subclass can send this same block under another id.
    unsigned char* data = BeginRequest(GetTelegramID(), BLOCK_SIZE);
    // If no request buffer is obtained, the wire buffer is emptied and returned, so callers see a
    // zero-length request rather than null.
    if (!data) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    std::memcpy(data, m_aBlock, sizeof m_aBlock);
    return FinishRequest();
}

int CMDVeskTelegramSetDetectorAreasEx::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}

void CMDVeskTelegramSetDetectorAreasEx::SetWord(int offset, double value)
{
    // A negative offset is dropped silently; there is no upper check, so offset + 4 must stay
    // within the 76-byte block.
    if (offset < 0)
        return;
    WriteScaledU32(value, 1000000, m_aBlock + offset);
}

void CMDVeskTelegramSetDetectorAreasEx::SetByte(int offset, unsigned char value)
{
    if (offset >= 0)
        m_aBlock[offset] = value;
}

void CMDVeskTelegramSetDetectorAreasEx::SetAllLedAction(CMDCommon::EAreaSetting setting)
{
    // Centred, OK and end edge actions of plane 1 and 2 (X+, X-, Y+, Y-),
    // then the corner OK and end actions (upper-left, upper-right,
    // lower-left, lower-right).
    static const unsigned char kFirst[25] = { 0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
        0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x01, 0x02, 0x04, 0x08, 0x11, 0x12, 0x14, 0x18 };
    static const unsigned char kSecond[25] = { 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x20, 0x00, 0x00, 0x55,
        0x5A, 0x53, 0x5C, 0x30, 0x30, 0x30, 0x30, 0x01, 0x02, 0x04, 0x08, 0x11, 0x12, 0x14, 0x18 };
    // Index layout of both tables, traced from the loop below: 0 centred; 1-4 plane 1 OK and 5-8
    // plane 2 OK (X+, X-, Y+, Y-); 9-12 plane 1 end and 13-16 plane 2 end; 17-20 corner OK; 21-24
    // corner end. For p = 1, ok starts at codes[5] and end at codes[13].
    const unsigned char* codes = nullptr;
    if (setting == CMDCommon::AREA_SETTING_1)
        codes = kFirst;
    else if (setting == CMDCommon::AREA_SETTING_2)
        codes = kSecond;
    // Any setting other than 1 or 2 only logs a warning; the block keeps whatever codes it had.
    if (!codes) {
        qWarning("CMDVeskTelegramSetDetectorAreasEx::SetAllLedAction - not supported geometry setting %d",
            int(setting));
        return;
    }
    // Each code goes through the virtual setter, so a subclass override of a single action also
    // applies here.
    SetCenteredAction(codes[0]);
    const CMDCommon::EAxis planes[2] = { CMDCommon::AXIS_PLANE_1, CMDCommon::AXIS_PLANE_2 };
    for (int p = 0; p < 2; ++p) {
        const unsigned char* ok = codes + 1 + 4 * p;
        SetXPosOkAction(ok[0], planes[p]);
        SetXNegOkAction(ok[1], planes[p]);
        SetYPosOkAction(ok[2], planes[p]);
        SetYNegOkAction(ok[3], planes[p]);
        const unsigned char* end = codes + 9 + 4 * p;
        SetXPosEndAction(end[0], planes[p]);
        SetXNegEndAction(end[1], planes[p]);
        SetYPosEndAction(end[2], planes[p]);
        SetYNegEndAction(end[3], planes[p]);
    }
    SetUpperLeftAngleOkAction(codes[17]);
    SetUpperRightAngleOkAction(codes[18]);
    SetLowerLeftAngleOkAction(codes[19]);
    SetLowerRightAngleOkAction(codes[20]);
    SetUpperLeftAngleEndAction(codes[21]);
    SetUpperRightAngleEndAction(codes[22]);
    SetLowerLeftAngleEndAction(codes[23]);
    SetLowerRightAngleEndAction(codes[24]);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXCenterArea(double value, CMDCommon::EAxis plane)
{
    // The base offsets 0, 4, 16 and 20 of the four size setters are mapped per plane by
    // CMDVeskTelegramGetAreas::SizeOffset; an offset it returns below 0 makes SetWord skip the
    // write.
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(0, plane), value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYCenterArea(double value, CMDCommon::EAxis plane)
{
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(4, plane), value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXEndArea(double value, CMDCommon::EAxis plane)
{
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(16, plane), value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYEndArea(double value, CMDCommon::EAxis plane)
{
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(20, plane), value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXDirCenterLaserAngleRange(double value)
{
    // The four angle ranges use fixed offsets 32, 36, 40 and 44 shared by both planes; the last
    // word ends at byte 47, just before the centred action at 48.
    SetWord(32, value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYDirCenterLaserAngleRange(double value)
{
    SetWord(36, value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXDirEndLaserAngleRange(double value)
{
    SetWord(40, value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYDirEndLaserAngleRange(double value)
{
    SetWord(44, value);
}

void CMDVeskTelegramSetDetectorAreasEx::SetCenteredAction(unsigned char action)
{
    SetByte(48, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXPosOkAction(unsigned char action, CMDCommon::EAxis plane)
{
    // Edge actions use base offsets 49 to 52 for OK and 57 to 60 for end, mapped per plane by
    // CMDVeskTelegramGetDetectorAreasEx::EdgeOffset.
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(49, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXNegOkAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(50, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYPosOkAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(51, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYNegOkAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(52, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXPosEndAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(57, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetXNegEndAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(58, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYPosEndAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(59, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetYNegEndAction(unsigned char action, CMDCommon::EAxis plane)
{
    SetByte(CMDVeskTelegramGetDetectorAreasEx::EdgeOffset(60, plane), action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetUpperLeftAngleOkAction(unsigned char action)
{
    // Corner actions are plane-independent at bytes 65 to 72, OK corners first, then end corners.
    SetByte(65, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetUpperRightAngleOkAction(unsigned char action)
{
    SetByte(66, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetLowerLeftAngleOkAction(unsigned char action)
{
    SetByte(67, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetLowerRightAngleOkAction(unsigned char action)
{
    SetByte(68, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetUpperLeftAngleEndAction(unsigned char action)
{
    SetByte(69, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetUpperRightAngleEndAction(unsigned char action)
{
    SetByte(70, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetLowerLeftAngleEndAction(unsigned char action)
{
    SetByte(71, action);
}

void CMDVeskTelegramSetDetectorAreasEx::SetLowerRightAngleEndAction(unsigned char action)
{
    SetByte(72, action);
}
