/*
 * Sends the one-letter request "c" with a plain checksum and decodes the answer at fixed offsets.
 * DecodeAnswer reads decimal fields starting every five characters from 0 to 50, two status words
 * at 56 and 61, and a last field at 65, scaling each one into its member. ParseAnswer checks the
 * frame first and then returns the decode error or the offset past the telegram.
 */
#include "devproto/CMDGyrentaShortDataTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaShortDataTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
    << JXCommonValues::MD_VALUE_INCLINOMETER_X << JXCommonValues::MD_VALUE_INCLINOMETER_Y
    << JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS
    << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_TEMPERATURE;

// The results are left unset until an answer defines them; zero keeps them
// from being read uninitialised all the same.
CMDGyrentaShortDataTelegram::CMDGyrentaShortDataTelegram()
    : m_iFieldE(0)
    , m_iTransmission1(0)
    , m_iTransmission2(0)
    , m_iFieldF(0)
    , m_dTemperature(0)
    , m_dX1(0)
    , m_dY1(0)
    , m_dX2(0)
    , m_dY2(0)
    , m_dInclinometerX(0)
    , m_dInclinometerY(0)
    , m_dFieldG(0)
{
    Init();
}

CMDGyrentaShortDataTelegram::~CMDGyrentaShortDataTelegram() = default;

void CMDGyrentaShortDataTelegram::Init()
{
    m_RequestData = "c";
}

CJXValueSet CMDGyrentaShortDataTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaShortDataTelegram::GetAnswerTimeout() const
{
    return 200;
}

int CMDGyrentaShortDataTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaShortDataTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

QByteArray* CMDGyrentaShortDataTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDGyrentaShortDataTelegram::DecodeAnswer()
{
    int value = 0;
    // The temperature is in tenths: 235 gives 23.5. The positions and inclinometer values below
    // are in thousandths: 1234 gives 1.234.
    if (!ReadDecimalField(m_iFieldE, 0) || !ReadDecimalField(value, 5))
        return ANSWER_UNKNOWN;
    m_dTemperature = value / 10.0;
    if (!ReadDecimalField(m_iTransmission1, 10) || !ReadDecimalField(value, 15))
        return ANSWER_UNKNOWN;
    m_dX1 = value / 1000.0;
    if (!ReadDecimalField(value, 20))
        return ANSWER_UNKNOWN;
    m_dY1 = value / 1000.0;
    if (!ReadDecimalField(m_iTransmission2, 25) || !ReadDecimalField(value, 30))
        return ANSWER_UNKNOWN;
    m_dX2 = value / 1000.0;
    if (!ReadDecimalField(value, 35))
        return ANSWER_UNKNOWN;
    m_dY2 = value / 1000.0;
    if (!ReadDecimalField(m_iFieldF, 40) || !ReadDecimalField(value, 45))
        return ANSWER_UNKNOWN;
    m_dInclinometerX = value / 1000.0;
    if (!ReadDecimalField(value, 50))
        return ANSWER_UNKNOWN;
    m_dInclinometerY = value / 1000.0;
    // The status words start at 56 and 61, so the character at 55 is skipped after the field at
    // 50.
    if (!ReadStatusWord(m_usFirstStatusWord, 56) || !ReadStatusWord(m_usSecondStatusWord, 61))
        return ANSWER_UNKNOWN;
    if (!ReadDecimalField(value, 65))
        return ANSWER_UNKNOWN;
    // The last field, at 65, is in tenths, like the temperature.
    m_dFieldG = value / 10.0;
    return ANSWER_OK;
}

int CMDGyrentaShortDataTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // Decoding stops at the first field that does not read. Members before it then hold this
    // answer's values, and those after it keep the previous ones.
    const int decoded = DecodeAnswer();
    if (decoded < 0)
        return decoded;
    return start + length + 8;
}
