/*
 * Requests an averaged point with "apoint" plus one level character. DecodeColumnPoint then fills
 * m_dX, m_dY and m_dAngle from the answer.
 */
#include "devproto/CMDBrixelAveragePointTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelAveragePointTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
    << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS << JXCommonValues::MD_VALUE_LASER_STATUS
    << JXCommonValues::MD_VALUE_DEVICE_STATUS << JXCommonValues::MD_VALUE_ANGLE
    << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelAveragePointTelegram::CMDBrixelAveragePointTelegram()
    : m_dX(0)
    , m_dY(0)
    , m_dAngle(0)
    , m_iAverageLevel(0)
{
    Init();
}

CMDBrixelAveragePointTelegram::~CMDBrixelAveragePointTelegram() = default;

void CMDBrixelAveragePointTelegram::Init()
{
    m_CommandText = "apoint 0 ";
}

CJXValueSet CMDBrixelAveragePointTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelAveragePointTelegram::GetAnswerTimeout() const
{
    return 750;
}

QByteArray* CMDBrixelAveragePointTelegram::CreateRequest()
{
    // The text is rebuilt before every request, so only the current level appears in it.
    m_CommandText = "apoint 0 ";
    // Index 7 is the character after "apoint ", which is replaced by the level as a hex digit. For
    // example, level 12 gives "apoint C ".
    m_CommandText[7] = "0123456789ABCDEF"[m_iAverageLevel & 0xF];
    return BuildRequest();
}

int CMDBrixelAveragePointTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    const int decoded = DecodeColumnPoint("apoint ", m_dX, m_dY, m_dAngle);
    if (decoded < 0)
        return decoded;
    return start + length + 14;
}

void CMDBrixelAveragePointTelegram::SetAverageLevel(unsigned int level)
{
    // Levels above 15 are ignored and the previous level is kept, so the 0xF mask above never cuts
    // a stored level.
    if (level <= 15)
        m_iAverageLevel = static_cast<int>(level);
}
