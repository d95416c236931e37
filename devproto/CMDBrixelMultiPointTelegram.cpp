/*
 * Asks the sensor for the averaged multipoint reading and reads its answer: CreateRequest frames
 * the fixed text "mpoint", and ParseAnswer verifies the frame through the base class before taking
 * x, y and angle from fixed columns into the public members.
 */
#include "devproto/CMDBrixelMultiPointTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelMultiPointTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
    << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelMultiPointTelegram::CMDBrixelMultiPointTelegram()
    : m_dX(0)
    , m_dY(0)
    , m_dAngle(0)
{
    Init();
}

CMDBrixelMultiPointTelegram::~CMDBrixelMultiPointTelegram() = default;

void CMDBrixelMultiPointTelegram::Init()
{
    m_CommandText = "mpoint";
}

CJXValueSet CMDBrixelMultiPointTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelMultiPointTelegram::GetAnswerTimeout() const
{
    return 730;
}

QByteArray* CMDBrixelMultiPointTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelMultiPointTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    const int decoded = DecodeColumnPoint("mpoint ", m_dX, m_dY, m_dAngle);
    if (decoded < 0)
        return decoded;
    // Offset just past this answer: 9 header bytes, the data and a 5-byte tail; start 3 with 35
    // data bytes gives 52.
    return start + length + 14;
}
