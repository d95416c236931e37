/*
 * Sends the one-letter request "s" with a plain checksum and decodes the longer measurement answer
 * at fixed offsets. A table drives the first twelve fields: transmissions, then each plane's X and
 * Y, each followed by its deviation, then the inclinometer. Separate reads follow for the two
 * lettered int fields, the temperature, the status words and the two last fields. Decoding stops
 * at the first field that does not read.
 */
#include "devproto/CMDGyrentaSingleDataTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDGyrentaSingleDataTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
    << JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X << JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y
    << JXCommonValues::MD_VALUE_INCLINOMETER_X << JXCommonValues::MD_VALUE_INCLINOMETER_Y
    << JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
    << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS
    << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_TEMPERATURE;

CMDGyrentaSingleDataTelegram::CMDGyrentaSingleDataTelegram()
    : m_dDeviationX1(0)
    , m_dDeviationY1(0)
    , m_dDeviationX2(0)
    , m_dDeviationY2(0)
    , m_iFieldA(0)
    , m_iFieldB(0)
    , m_iFieldD(0)
    , m_dTransmission1(0)
    , m_dTransmission2(0)
    , m_dTemperature(0)
    , m_dX1(0)
    , m_dY1(0)
    , m_dX2(0)
    , m_dY2(0)
    , m_dInclinometerX(0)
    , m_dInclinometerY(0)
    , m_dFieldC(0)
{
    Init();
}

CMDGyrentaSingleDataTelegram::~CMDGyrentaSingleDataTelegram() = default;

void CMDGyrentaSingleDataTelegram::Init()
{
    m_RequestData = "s";
}

CJXValueSet CMDGyrentaSingleDataTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaSingleDataTelegram::GetAnswerTimeout() const
{
    return 200;
}

int CMDGyrentaSingleDataTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaSingleDataTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CHECKSUM;
}

QByteArray* CMDGyrentaSingleDataTelegram::CreateRequest()
{
    return BuildRequest(CRC_TYPE_CHECKSUM, 0);
}

int CMDGyrentaSingleDataTelegram::DecodeAnswer()
{
    // Thousandths of the stored unit, or taken as they are.
    const struct {
        int position;
        double* member;
        double divisor;
    } fields[] = { { 0, &m_dTransmission1, 1 }, { 5, &m_dTransmission2, 1 }, { 10, &m_dX1, 1000 },
        { 15, &m_dDeviationX1, 1000 }, { 20, &m_dY1, 1000 }, { 25, &m_dDeviationY1, 1000 },
        { 30, &m_dX2, 1000 }, { 35, &m_dDeviationX2, 1000 }, { 40, &m_dY2, 1000 },
        { 45, &m_dDeviationY2, 1000 }, { 50, &m_dInclinometerX, 1000 }, { 55, &m_dInclinometerY, 1000 } };
    int value = 0;
    // A failing field returns at once; the members it and the later fields would fill keep their
    // previous values.
    for (const auto& field : fields) {
        if (!ReadDecimalField(value, field.position))
            return ANSWER_UNKNOWN;
        *field.member = value / field.divisor;
    }
    // After the table ends at 55, reading continues at 65, 75 and 80.
    if (!ReadDecimalField(m_iFieldA, 65) || !ReadDecimalField(m_iFieldB, 75))
        return ANSWER_UNKNOWN;
    if (!ReadDecimalField(value, 80))
        return ANSWER_UNKNOWN;
    // Here the temperature is in thousandths: 23500 gives 23.5. The short reading uses tenths.
    m_dTemperature = value / 1000.0;
    if (!ReadStatusWord(m_usFirstStatusWord, 86) || !ReadStatusWord(m_usSecondStatusWord, 91))
        return ANSWER_UNKNOWN;
    if (!ReadDecimalField(value, 95))
        return ANSWER_UNKNOWN;
    // Tenths: 125 gives 12.5.
    m_dFieldC = value / 10.0;
    if (!ReadDecimalField(m_iFieldD, 100))
        return ANSWER_UNKNOWN;
    return ANSWER_OK;
}

int CMDGyrentaSingleDataTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    const int decoded = DecodeAnswer();
    if (decoded < 0)
        return decoded;
    return start + length + 8;
}
