/*
 * Builds a "?MODE " request from the settings the setters store and parses the sensor's
 * fixed-layout answer into the same fields. Setters keep a value only inside its range. Numbered
 * settings left at -1 and flags left false are left out of the request. ParseAnswer resets all
 * fields before DecodeAnswer reads eight five-character fields at fixed offsets, the AND/OR marker
 * and the trailing measurement kind.
 */
#include "devproto/CMDBrixelModeTelegram.h"

#include "common/JXCommonValues.h"

namespace {

// Unsigned range test: negative values are outside every range.
bool BrixelModeInRange(int value, unsigned int maximum)
{
    // e.g. -1 converts to the largest unsigned value and so fails any maximum.
    return static_cast<unsigned int>(value) <= maximum;
}

} // namespace

const CJXValueSet CMDBrixelModeTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_DEVICE_MODE;

CMDBrixelModeTelegram::CMDBrixelModeTelegram()
{
    Init();
}

CMDBrixelModeTelegram::~CMDBrixelModeTelegram() = default;

void CMDBrixelModeTelegram::Init()
{
    ResetValues();
    SetRequestData("?MODE ");
}

CJXValueSet CMDBrixelModeTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelModeTelegram::GetAnswerTimeout() const
{
    return 100;
}

int CMDBrixelModeTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDBrixelModeTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CRC;
}

void CMDBrixelModeTelegram::ResetValues()
{
    m_iMeasurementMode = 0;
    // -1 marks a numbered option as unset; measurement mode 0 sends no mode option.
    m_iPlanesAveragingLevel = -1;
    m_iLinearization = -1;
    m_iPacketSize = -1;
    m_iTStep = -1;
    m_iKStep = -1;
    m_iBandRange = -1;
    m_bAndOption = false;
    m_bOrOption = false;
    m_bClearStatWords = false;
}

void CMDBrixelModeTelegram::SetMeasurementMode(int mode)
{
    m_iMeasurementMode = (mode >= 1 && mode <= 5) ? mode : 0;
}

void CMDBrixelModeTelegram::SetPlanesAveragingLevel(int level)
{
    if (BrixelModeInRange(level, 15))
        m_iPlanesAveragingLevel = level;
}

void CMDBrixelModeTelegram::SetLinearization(bool wanted)
{
    m_iLinearization = wanted ? 1 : 0;
}

void CMDBrixelModeTelegram::SetPacketSize(int size)
{
    if (BrixelModeInRange(size, 778))
        m_iPacketSize = size;
}

void CMDBrixelModeTelegram::SetTStep(int step)
{
    if (BrixelModeInRange(step, 65535))
        m_iTStep = step;
}

void CMDBrixelModeTelegram::SetKStep(int step)
{
    if (BrixelModeInRange(step, 8000))
        m_iKStep = step;
}

void CMDBrixelModeTelegram::SetBandRange(int range)
{
    if (BrixelModeInRange(range, 8000))
        m_iBandRange = range;
}

void CMDBrixelModeTelegram::SetAndOption()
{
    m_bAndOption = true;
}

void CMDBrixelModeTelegram::SetOrOption()
{
    m_bOrOption = true;
}

void CMDBrixelModeTelegram::SetClearStatWords()
{
    m_bClearStatWords = true;
}

QByteArray* CMDBrixelModeTelegram::CreateRequest()
{
    static const char* const modeOptions[] = { "", "-e", "-c", "-g", "-v", "-r" };
    QByteArray options;
    if (BrixelModeInRange(m_iMeasurementMode, 5))
        options += modeOptions[m_iMeasurementMode];
    // Options are appended without separators, e.g. mode 2 with level 4 and K step 100 gives
    // "-c-m4-k100".
    const struct {
        const char* option;
        int value;
    } numbered[] = { { "-m", m_iPlanesAveragingLevel }, { "-l", m_iLinearization }, { "-b", m_iPacketSize },
        { "-t", m_iTStep }, { "-k", m_iKStep }, { "-f", m_iBandRange } };
    for (const auto& entry : numbered) {
        if (entry.value >= 0)
            options += entry.option + QByteArray::number(entry.value);
    }
    // The clear flag uses "-e", the same text as mode 1.
    if (m_bClearStatWords)
        options += "-e";
    if (m_bOrOption)
        options += "-o";
    if (m_bAndOption)
        options += "-a";
    // The request data is rebuilt on each call, so options from an earlier request do not pile up.
    SetRequestData("?MODE ");
    m_RequestData += options;
    return BuildRequest(CRC_TYPE_CRC, 0);
}

int CMDBrixelModeTelegram::ParseParameterIntValue(int& target, char letter, QByteArray& data, int position)
{
    // A field is a letter and four characters; the bound keeps position + 5 inside the data.
    if (position < 0 || position > data.size() - 5 || data.at(position) != letter)
        return ANSWER_UNKNOWN;
    int value = 0;
    if (!SetInteger(value, data, position + 1, 4))
        return ANSWER_UNKNOWN;
    target = value;
    return ANSWER_OK;
}

int CMDBrixelModeTelegram::DecodeAnswer()
{
    QByteArray& data = m_AnswerData;
    if (ParseParameterIntValue(m_iTStep, 'T', data, 0) < 0
        || ParseParameterIntValue(m_iKStep, 'K', data, 5) < 0
        || ParseParameterIntValue(m_iBandRange, 'F', data, 10) < 0)
        return ANSWER_UNKNOWN;
    const QByteArray logic = data.mid(15, 5);
    if (logic == "..AND")
        m_bAndOption = true;
    else if (logic == "+++OR")
        m_bOrOption = true;
    else
        return ANSWER_UNKNOWN;
    int inclinometerLevel = 0;
    if (ParseParameterIntValue(m_iLinearization, 'L', data, 20) < 0
        || ParseParameterIntValue(m_iPlanesAveragingLevel, 'M', data, 25) < 0
        || ParseParameterIntValue(m_iPacketSize, 'B', data, 30) < 0
        || ParseParameterIntValue(inclinometerLevel, 'I', data, 35) < 0)
        return ANSWER_UNKNOWN;
    const QByteArray field = data.mid(40);
    // The kind is enclosed by ".." on both sides, e.g. "..ZC.." gives ZC and mode 3.
    if (field.size() <= 4 || !field.startsWith("..") || !field.endsWith(".."))
        return ANSWER_UNKNOWN;
    const QByteArray kind = field.mid(2, field.size() - 4);
    static const char* const kinds[] = { "L", "ZS", "ZC", "RS", "RC" };
    for (int mode = 1; mode <= 5; ++mode) {
        if (kind == kinds[mode - 1]) {
            m_iMeasurementMode = mode;
            return ANSWER_OK;
        }
    }
    m_iMeasurementMode = 0;
    return ANSWER_UNKNOWN;
}

int CMDBrixelModeTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // Reset before decoding, so any field the decoder does not reach keeps its reset value instead
    // of one from an earlier answer.
    ResetValues();
    const int decoded = DecodeAnswer();
    if (decoded < 0)
        return decoded;
    return start + length + 8;
}
