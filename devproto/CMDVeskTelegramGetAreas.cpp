/*
 * Reads the basic detector-area block of a Vesk sensor. ParseAnsMDB copies the whole 40-byte
 * payload. Each getter then picks an unsigned 32-bit word at a fixed offset and scales it from
 * millionths. SizeOffset maps a plane and its plane-1 offset to the word's position, and
 * CMDVeskTelegramGetDetectorAreasEx reuses it.
 */
#include "devproto/CMDVeskTelegramGetAreas.h"

#include "common/JXCommonValues.h"

#include <cstring>

CMDVeskTelegramGetAreas::CMDVeskTelegramGetAreas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramGetAreas");
    std::memset(m_aBlock, 0, sizeof m_aBlock);
}

CMDVeskTelegramGetAreas::~CMDVeskTelegramGetAreas() = default;

CJXValueSet CMDVeskTelegramGetAreas::GetSupportedValuesSet()
{
    static const CJXValueSet values = CJXValueSet()
        << JXCommonValues::MD_VALUE_CENTERED_AREA_WIDTH << JXCommonValues::MD_VALUE_CENTERED_AREA_HEIGHT
        << JXCommonValues::MD_VALUE_CENTERED_LASER_ANGLE_RANGE << JXCommonValues::MD_VALUE_OK_AREA_WIDTH
        << JXCommonValues::MD_VALUE_OK_AREA_HEIGHT << JXCommonValues::MD_VALUE_OK_LASER_ANGLE_RANGE
        << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

// Plane-2 sizes sit 8 bytes after plane 1. Centre X is at 0 for plane 1 and 8 for plane 2, centre
// Y at 4 and 12, end X at 16 and 24, and end Y at 20 and 28. Any other axis gives -1, which Word
// turns into NaN.
int CMDVeskTelegramGetAreas::SizeOffset(int planeOneOffset, CMDCommon::EAxis plane)
{
    switch (plane) {
    case CMDCommon::AXIS_PLANE_1:
        return planeOneOffset;
    case CMDCommon::AXIS_PLANE_2:
        return planeOneOffset + 8;
    default:
        return -1;
    }
}

CMDBuffer* CMDVeskTelegramGetAreas::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramGetAreas::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, BLOCK_SIZE, data);
    if (!data)
        return status;
    // The whole 40-byte block is kept raw; decoding happens in the getters.
    std::memcpy(m_aBlock, data, sizeof m_aBlock);
    return status;
}

double CMDVeskTelegramGetAreas::Word(int offset) const
{
    // The word is read unsigned and divided by one million, so 2500000 gives 2.5. A negative
    // offset gives NaN instead of a read outside the block.
    return offset < 0 ? CMDCommon::GetNan() : ReadU32(m_aBlock + offset) / 1000000.0;
}

double CMDVeskTelegramGetAreas::GetXCenterArea(CMDCommon::EAxis plane) const
{
    return Word(SizeOffset(0, plane));
}

double CMDVeskTelegramGetAreas::GetYCenterArea(CMDCommon::EAxis plane) const
{
    return Word(SizeOffset(4, plane));
}

double CMDVeskTelegramGetAreas::GetXEndArea(CMDCommon::EAxis plane) const
{
    return Word(SizeOffset(16, plane));
}

double CMDVeskTelegramGetAreas::GetYEndArea(CMDCommon::EAxis plane) const
{
    return Word(SizeOffset(20, plane));
}

double CMDVeskTelegramGetAreas::GetCenterLaserAngleRange() const
{
    // The angle ranges are not per plane: the centre range is at 32 and the end range at 36, the
    // last word of the block.
    return Word(32);
}

double CMDVeskTelegramGetAreas::GetEndLaserAngleRange() const
{
    return Word(36);
}
