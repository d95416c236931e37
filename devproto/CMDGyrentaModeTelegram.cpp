/*
 * Builds "?MODE " requests from the values given to the setters, and decodes the sensor's
 * fixed-column answer back into the same members. The numbered options use -1 as "not set". Each
 * of their setters stores only values inside its range, and CreateRequest sends only options whose
 * value is non-negative or whose flag is raised. ParseAnswer calls ResetValues before
 * DecodeAnswer, so after a parse the members describe the answer. A request built right after a
 * parse therefore repeats the numbered values and the logic option that were read.
 */
#include "devproto/CMDGyrentaModeTelegram.h"

#include "common/JXCommonValues.h"

namespace {

// Unsigned range test: negative values are outside every range.
bool GyrentaModeInRange(int value, unsigned int maximum)
{
    return static_cast<unsigned int>(value) <= maximum;
}

} // namespace

const CJXValueSet CMDGyrentaModeTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_AVERAGING << JXCommonValues::MD_VALUE_DEVICE_MODE;

CMDGyrentaModeTelegram::CMDGyrentaModeTelegram()
{
    Init();
}

CMDGyrentaModeTelegram::~CMDGyrentaModeTelegram() = default;

void CMDGyrentaModeTelegram::Init()
{
    ResetValues();
    SetRequestData("?MODE ");
}

CJXValueSet CMDGyrentaModeTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDGyrentaModeTelegram::GetAnswerTimeout() const
{
    return 200;
}

int CMDGyrentaModeTelegram::GetAnswerHeaderType() const
{
    return 0;
}

int CMDGyrentaModeTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CRC;
}

void CMDGyrentaModeTelegram::ResetValues()
{
    m_iMeasurementMode = 0;
    m_iSMode = 0;
    m_iRMode = 0;
    m_iVMode = 0;
    // S, R and V accept any int and have their own flags, so only the numbered options use -1 as
    // "unsent".
    m_iPlanesAveragingLevel = -1;
    m_iInclinometerAveragingLevel = -1;
    m_iLinearization = -1;
    m_iPacketSize = -1;
    m_iTStep = -1;
    m_iKStep = -1;
    m_iBandRange = -1;
    m_bSFlag = false;
    m_bRFlag = false;
    m_bVFlag = false;
    m_bAndOption = false;
    m_bOrOption = false;
    m_bClearStatWords = false;
}

void CMDGyrentaModeTelegram::SetMeasurementMode(int mode)
{
    m_iMeasurementMode = (mode == 1 || mode == 2 || mode == 4) ? mode : 0;
}

void CMDGyrentaModeTelegram::SetSMode(int value)
{
    m_iSMode = value;
    // The flag makes the option go out even when the value is 0.
    m_bSFlag = true;
}

void CMDGyrentaModeTelegram::SetRMode(int value)
{
    m_iRMode = value;
    m_bRFlag = true;
}

void CMDGyrentaModeTelegram::SetVMode(int value)
{
    m_iVMode = value;
    m_bVFlag = true;
}

void CMDGyrentaModeTelegram::SetPlanesAveragingLevel(int level)
{
    // An out-of-range level leaves the previous value in place instead of clearing it.
    if (GyrentaModeInRange(level, 15))
        m_iPlanesAveragingLevel = level;
}

void CMDGyrentaModeTelegram::SetInclinometerAveragingLevel(int level)
{
    if (GyrentaModeInRange(level, 15))
        m_iInclinometerAveragingLevel = level;
}

void CMDGyrentaModeTelegram::SetLinearization(bool wanted)
{
    // The sensor's switch counts the other way round.
    m_iLinearization = wanted ? 0 : 1;
}

void CMDGyrentaModeTelegram::SetPacketSize(int size)
{
    if (GyrentaModeInRange(size, 778))
        m_iPacketSize = size;
}

void CMDGyrentaModeTelegram::SetTStep(int step)
{
    if (GyrentaModeInRange(step, 65535))
        m_iTStep = step;
}

void CMDGyrentaModeTelegram::SetKStep(int step)
{
    if (GyrentaModeInRange(step, 8000))
        m_iKStep = step;
}

void CMDGyrentaModeTelegram::SetBandRange(int range)
{
    if (GyrentaModeInRange(range, 8000))
        m_iBandRange = range;
}

void CMDGyrentaModeTelegram::SetAndOption()
{
    m_bAndOption = true;
}

void CMDGyrentaModeTelegram::SetOrOption()
{
    m_bOrOption = true;
}

void CMDGyrentaModeTelegram::SetClearStatWords()
{
    m_bClearStatWords = true;
}

QByteArray* CMDGyrentaModeTelegram::CreateRequest()
{
    QByteArray options;
    if (m_iMeasurementMode == 1)
        options += "-n";
    else if (m_iMeasurementMode == 2)
        options += "-c";
    else if (m_iMeasurementMode == 4)
        options += "-g";
    if (m_bSFlag)
        options += "-s" + QByteArray::number(m_iSMode);
    if (m_bRFlag)
        options += "-r" + QByteArray::number(m_iRMode);
    if (m_bVFlag)
        options += "-v" + QByteArray::number(m_iVMode);
    // The table order fixes the order of the options in the request: level 3 and packet size 100
    // give "-m3-b100".
    const struct {
        const char* option;
        int value;
    } numbered[] = { { "-m", m_iPlanesAveragingLevel }, { "-i", m_iInclinometerAveragingLevel },
        { "-l", m_iLinearization }, { "-b", m_iPacketSize }, { "-t", m_iTStep }, { "-k", m_iKStep },
        { "-f", m_iBandRange } };
    for (const auto& entry : numbered) {
        if (entry.value >= 0)
            options += entry.option + QByteArray::number(entry.value);
    }
    if (m_bClearStatWords)
        options += "-e";
    if (m_bOrOption)
        options += "-o";
    if (m_bAndOption)
        options += "-a";
    // The request data is rebuilt on every call, so repeated calls do not pile up options.
    SetRequestData("?MODE ");
    m_RequestData += options;
    return BuildRequest(CRC_TYPE_CRC, 0);
}

bool CMDGyrentaModeTelegram::ReadLetterField(int& target, char letter, int position) const
{
    // Five characters must fit from position onward. A wrong letter or a number that does not read
    // fails and leaves target untouched.
    if (position < 0 || position > m_AnswerData.size() - 5 || m_AnswerData.at(position) != letter)
        return false;
    int value = 0;
    if (!SetInteger(value, m_AnswerData, position + 1, 4))
        return false;
    target = value;
    return true;
}

int CMDGyrentaModeTelegram::DecodeAnswer()
{
    if (!ReadLetterField(m_iTStep, 'T', 0) || !ReadLetterField(m_iKStep, 'K', 5)
        || !ReadLetterField(m_iBandRange, 'F', 10))
        return ANSWER_UNKNOWN;
    const QByteArray logic = m_AnswerData.mid(15, 5);
    if (logic == "..AND")
        m_bAndOption = true;
    else if (logic == "+++OR")
        m_bOrOption = true;
    else
        return ANSWER_UNKNOWN;
    int linearization = 0;
    if (!ReadLetterField(linearization, 'L', 20))
        return ANSWER_UNKNOWN;
    // Any positive value collapses to 1, so "L0002" reads as 1.
    m_iLinearization = linearization > 0 ? 1 : 0;
    if (!ReadLetterField(m_iPlanesAveragingLevel, 'M', 25) || !ReadLetterField(m_iPacketSize, 'B', 30)
        || !ReadLetterField(m_iInclinometerAveragingLevel, 'I', 35))
        return ANSWER_UNKNOWN;
    // Ensures that offsets 40 and 42, which the short form reads, lie inside the data.
    if (m_AnswerData.size() < 45)
        return ANSWER_UNKNOWN;
    if (m_AnswerData.at(40) == '.') {
        // Short form: the mode field follows directly.
        const char kind = m_AnswerData.at(42);
        if (kind == 'T')
            m_iMeasurementMode = 1;
        else if (kind == 'C')
            m_iMeasurementMode = 2;
        else
            return ANSWER_UNKNOWN;
        return ANSWER_OK;
    }
    if (!ReadLetterField(m_iRMode, 'R', 40) || !ReadLetterField(m_iSMode, 'S', 45)
        || !ReadLetterField(m_iVMode, 'V', 50))
        return ANSWER_UNKNOWN;
    if (m_AnswerData.size() < 60 || m_AnswerData.at(55) != '.')
        return ANSWER_UNKNOWN;
    // The long form has R, S and V at 40, 45 and 50 and a '.' at 55. 'C' here gives 6, a value
    // that SetMeasurementMode does not accept, so a request built afterwards carries no mode
    // option.
    const char kind = m_AnswerData.at(57);
    if (kind == 'R')
        m_iMeasurementMode = 4;
    else if (kind == 'C')
        m_iMeasurementMode = 6;
    else
        return ANSWER_UNKNOWN;
    return ANSWER_OK;
}

int CMDGyrentaModeTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    ResetValues();
    const int decoded = DecodeAnswer();
    // On failure the members keep whatever was decoded before the failing field, on top of the
    // reset values.
    if (decoded < 0)
        return decoded;
    return start + length + 8;
}
