/*
 * Builds the area-setting request from a block held in the object. The setters write scaled 32-bit
 * words at offsets from CMDVeskTelegramGetAreas::SizeOffset, and CreateReqMDB sends the whole
 * block, so words never set go out with their default values.
 */
#include "devproto/CMDVeskTelegramSetAreas.h"

#include "common/JXCommonValues.h"
#include "devproto/CMDVeskTelegramGetAreas.h"

#include <cstring>

CMDVeskTelegramSetAreas::CMDVeskTelegramSetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramSetAreas");
    // Every word starts at zero except the two laser angle range words at offsets 32 and 36, which
    // the two range setters overwrite.
    std::memset(m_aBlock, 0, sizeof m_aBlock);
    WriteU32(1500000, m_aBlock + 32);
    WriteU32(4000000, m_aBlock + 36);
}

CMDVeskTelegramSetAreas::~CMDVeskTelegramSetAreas() = default;

CJXValueSet CMDVeskTelegramSetAreas::GetSupportedValuesSet()
{
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_CENTERED_AREA_WIDTH << JXCommonValues::MD_VALUE_CENTERED_AREA_HEIGHT
        << JXCommonValues::MD_VALUE_CENTERED_LASER_ANGLE_RANGE << JXCommonValues::MD_VALUE_OK_AREA_WIDTH
        << JXCommonValues::MD_VALUE_OK_AREA_HEIGHT << JXCommonValues::MD_VALUE_OK_LASER_ANGLE_RANGE;
    return values;
}

unsigned short CMDVeskTelegramSetAreas::GetTelegramID() const
{
    return REQUEST_ID;
}

CMDBuffer* CMDVeskTelegramSetAreas::CreateReqMDB()
{
    // If BeginRequest gives no data area, an emptied wire buffer is returned instead of null.
    unsigned char* data = BeginRequest(GetTelegramID(), BLOCK_SIZE);
    if (!data) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    // The entire block is copied, including values left from earlier setter calls on this object.
    std::memcpy(data, m_aBlock, sizeof m_aBlock);
    return FinishRequest();
}

int CMDVeskTelegramSetAreas::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}

void CMDVeskTelegramSetAreas::SetWord(int offset, double value)
{
    // A negative offset leaves the block unchanged, so a setter does nothing when SizeOffset
    // returns one.
    if (offset < 0)
        return;
    WriteScaledU32(value, 1000000, m_aBlock + offset);
}

void CMDVeskTelegramSetAreas::SetXCenterArea(double value, CMDCommon::EAxis plane)
{
    // Center sizes use bases 0 and 4 and end sizes use 16 and 20, each moved by SizeOffset for the
    // plane.
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(0, plane), value);
}

void CMDVeskTelegramSetAreas::SetYCenterArea(double value, CMDCommon::EAxis plane)
{
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(4, plane), value);
}

void CMDVeskTelegramSetAreas::SetXEndArea(double value, CMDCommon::EAxis plane)
{
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(16, plane), value);
}

void CMDVeskTelegramSetAreas::SetYEndArea(double value, CMDCommon::EAxis plane)
{
    SetWord(CMDVeskTelegramGetAreas::SizeOffset(20, plane), value);
}

void CMDVeskTelegramSetAreas::SetCenteredLaserAngleRange(double value)
{
    SetWord(32, value);
}

void CMDVeskTelegramSetAreas::SetEndLaserAngleRange(double value)
{
    SetWord(36, value);
}
