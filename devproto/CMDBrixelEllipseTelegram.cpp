/*
 * Asks for the ellipse fit with "elli" and reads it from the answer. ParseAnswer tells three cases
 * apart. "elli " with nine integers and status words fills the ellipse fields and sets m_bResult.
 * A bare "elli" is a valid answer without an ellipse. Anything else is ANSWER_UNKNOWN.
 */
#include "devproto/CMDBrixelEllipseTelegram.h"

#include "common/JXCommonValues.h"

const CJXValueSet CMDBrixelEllipseTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_ELLIPSE_A_RE << JXCommonValues::MD_VALUE_ELLIPSE_A_IM
    << JXCommonValues::MD_VALUE_ELLIPSE_B_RE << JXCommonValues::MD_VALUE_ELLIPSE_B_IM
    << JXCommonValues::MD_VALUE_ELLIPSE_K_RE << JXCommonValues::MD_VALUE_ELLIPSE_K_IM
    << JXCommonValues::MD_VALUE_ELLIPSE_CONST << JXCommonValues::MD_VALUE_ELLIPSE_POINTS
    << JXCommonValues::MD_VALUE_ELLIPSE_STD_DEVIATION << JXCommonValues::MD_VALUE_LASER_STATUS
    << JXCommonValues::MD_VALUE_DEVICE_STATUS << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelEllipseTelegram::CMDBrixelEllipseTelegram()
    : m_dARe(0)
    , m_dAIm(0)
    , m_dBRe(0)
    , m_dBIm(0)
    , m_dKRe(0)
    , m_dKIm(0)
    , m_dConstant(0)
    , m_dStdDeviation(0)
    , m_iPointCount(0)
    , m_bResult(false)
{
    Init();
}

CMDBrixelEllipseTelegram::~CMDBrixelEllipseTelegram() = default;

void CMDBrixelEllipseTelegram::Init()
{
    m_CommandText = "elli";
}

CJXValueSet CMDBrixelEllipseTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelEllipseTelegram::GetAnswerTimeout() const
{
    return 1000;
}

QByteArray* CMDBrixelEllipseTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelEllipseTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // Cleared before each parse, so a bare "elli" answer leaves it false.
    m_bResult = false;
    if (m_AnswerData.startsWith("elli ")) {
        m_bResult = true;
        int values[9] = {};
        int position = 5;
        if (DecodeNumbers(position, values, 9) < 0)
            return ANSWER_UNKNOWN;
        // The six coefficients come in millionths, e.g. 1500000 gives 1.5. The constant and the
        // standard deviation come in thousandths, and the point count is taken as is.
        m_dARe = values[0] / 1000000.0;
        m_dAIm = values[1] / 1000000.0;
        m_dBRe = values[2] / 1000000.0;
        m_dBIm = values[3] / 1000000.0;
        m_dKRe = values[4] / 1000000.0;
        m_dKIm = values[5] / 1000000.0;
        m_dConstant = values[6] / 1000.0;
        m_iPointCount = values[7];
        m_dStdDeviation = values[8] / 1000.0;
        const int words = DecodeJoinedStatusWords(position);
        // A negative status result is passed on as the answer's error.
        if (words < 0)
            return words;
        return start + length + 14;
    }
    // No ellipse yet: a valid exchange without values.
    if (m_AnswerData.startsWith("elli"))
        return start + length + 14;
    return ANSWER_UNKNOWN;
}
