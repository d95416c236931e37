/*
 * Sends "angs" and decodes the answer into m_AngleMap, one bit per whole degree 0-359, which
 * CreateAnglesList turns into an ascending list.
 */
#include "devproto/CMDBrixelAngsTelegram.h"

#include "common/JXCommonValues.h"

#include <cstring>

const CJXValueSet CMDBrixelAngsTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_ANGLE_DISTRIBUTION << JXCommonValues::MD_VALUE_ADDRESS;

CMDBrixelAngsTelegram::CMDBrixelAngsTelegram()
{
    Init();
}

CMDBrixelAngsTelegram::~CMDBrixelAngsTelegram() = default;

void CMDBrixelAngsTelegram::Init()
{
    ClearRadiusArray();
    m_CommandText = "angs";
}

CJXValueSet CMDBrixelAngsTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelAngsTelegram::GetAnswerTimeout() const
{
    return 100;
}

QByteArray* CMDBrixelAngsTelegram::CreateRequest()
{
    return BuildRequest();
}

int CMDBrixelAngsTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckApplicationTelegram(&answer, start, length);
    if (result < 0)
        return result;
    if (!m_AnswerData.startsWith("angs "))
        return ANSWER_UNKNOWN;
    // The map is cleared before the length check, so an answer of unknown length leaves it empty.
    ClearRadiusArray();
    // In a 96-long answer, the 45 map bytes start after the five-character "angs " prefix, two
    // characters per byte.
    if (length == 96) {
        for (int i = 0; i < 45; ++i)
            m_AngleMap[i] = Ascii2Byte(m_AnswerData.constData() + 5 + 2 * i);
    } else if (length == 8) {
        // An 8-long answer carries one byte whose bit k marks degree 45·k. For example, 0x05 sets
        // degrees 0 and 90.
        const unsigned char eighths = Ascii2Byte(m_AnswerData.constData() + 5);
        for (int k = 0; k < 8; ++k) {
            if (eighths & (1u << k))
                SetRadiusBit(45 * k);
        }
    } else {
        return ANSWER_UNKNOWN;
    }
    return start + length + 14;
}

void CMDBrixelAngsTelegram::ClearRadiusArray()
{
    std::memset(m_AngleMap, 0, sizeof m_AngleMap);
}

void CMDBrixelAngsTelegram::SetRadiusBit(int degree)
{
    if (degree >= 0 && degree < 360)
        m_AngleMap[degree / 8] = static_cast<unsigned char>(m_AngleMap[degree / 8] | (1u << (degree % 8)));
}

bool CMDBrixelAngsTelegram::IsAnswerDegreeMeasured(int degree) const
{
    return degree >= 0 && degree < 360 && (m_AngleMap[degree / 8] & (1u << (degree % 8)));
}

QLinkedList<double> CMDBrixelAngsTelegram::CreateAnglesList()
{
    QLinkedList<double> angles;
    for (int degree = 0; degree < 360; ++degree) {
        if (IsAnswerDegreeMeasured(degree))
            angles.append(degree);
    }
    return angles;
}
