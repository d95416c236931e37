/*
 * Reads the internal parameter block, whose answer length is found from its content. IsComplete
 * finds the header, then GetAnswerDataLength walks the buffer with CheckParameter, section by
 * section, until the Det1, Inkl and ST names each have their expected count of numbers behind
 * them. ParseAnswer then checks the telegram, clears both tables and lets DecodeAnswer read the
 * fields in a fixed order: serial number, date, distance, two integers, 14 detector values, the
 * inclinometer count with 32 values, and the software type.
 */
#include "devproto/CMDBrixelInternalParametersTelegram.h"

#include "common/JXCommonValues.h"

#include <QtGlobal>

namespace {

// These are the counts of values after "Det1" and after the count that follows "Inkl"; the
// completeness scan and DecodeAnswer both rely on them.
const int BRIXEL_DETECTOR_COUNT = 14;
const int BRIXEL_INCLINOMETER_COUNT = 32;

bool BrixelParamsIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const char* const CMDBrixelInternalParametersTelegram::DETECTOR1_STRING = "Det1";
const char* const CMDBrixelInternalParametersTelegram::INKLINOMETER_STRING = "Inkl";
const char* const CMDBrixelInternalParametersTelegram::SOFTWARE_TYPE_STRING = "ST";
const CJXValueSet CMDBrixelInternalParametersTelegram::m_ValueTypeMask = CJXValueSet()
    << JXCommonValues::MD_VALUE_PLAIN_DISTANCE << JXCommonValues::MD_VALUE_SERIAL_NUMBER
    << JXCommonValues::MD_VALUE_LINEARIZATION_DATE;

CMDBrixelInternalParametersTelegram::CMDBrixelInternalParametersTelegram()
    : m_dPlainDistance(0)
    , m_iFirstInteger(0)
    , m_iSecondInteger(0)
    , m_iInclinometerCount(0)
    , m_iSoftwareType(0)
{
    Init();
}

CMDBrixelInternalParametersTelegram::~CMDBrixelInternalParametersTelegram() = default;

void CMDBrixelInternalParametersTelegram::Init()
{
    SetRequestData("?VIEW_PARA");
}

CJXValueSet CMDBrixelInternalParametersTelegram::GetSupportedValuesSet()
{
    return m_ValueTypeMask;
}

int CMDBrixelInternalParametersTelegram::GetAnswerTimeout() const
{
    return 100;
}

int CMDBrixelInternalParametersTelegram::GetAnswerHeaderType() const
{
    return 1;
}

int CMDBrixelInternalParametersTelegram::GetAnswerCrcChecksumType() const
{
    return CRC_TYPE_CRC;
}

QByteArray* CMDBrixelInternalParametersTelegram::CreateRequest()
{
    // Framed with a CRC, the same checksum type the answer is expected to carry.
    return BuildRequest(CRC_TYPE_CRC, 0);
}

bool CMDBrixelInternalParametersTelegram::CheckParameter(
    const QByteArray* buffer, int& position, const char* name, int count) const
{
    if (!buffer || !name)
        return false;
    const int found = FindString(*buffer, position, name);
    if (found < 0)
        return false;
    // Scanning starts after the name. A number is a digit followed by digits and dots, and any
    // other byte is skipped, so e.g. " 1.25 -3" counts two numbers, with the minus skipped.
    int p = found + int(qstrlen(name));
    int numbers = 0;
    const int size = buffer->size();
    while (p < size && numbers < count) {
        if (BrixelParamsIsDigit(buffer->at(p))) {
            ++numbers;
            ++p;
            while (p < size && (BrixelParamsIsDigit(buffer->at(p)) || buffer->at(p) == '.'))
                ++p;
        } else {
            ++p;
        }
    }
    // At least one byte must follow the last number, so a number at the buffer's end, which may
    // still be arriving, is not taken as finished.
    if (p >= size)
        return false;
    position = p;
    return true;
}

int CMDBrixelInternalParametersTelegram::GetAnswerDataLength(const QByteArray* buffer, int& start) const
{
    if (!buffer || buffer->isEmpty() || start < 0)
        return 0;
    int position = start;
    // Inkl gets one extra number for the count that precedes its 32 values. Each check resumes
    // where the previous one stopped, so the sections must arrive in this order.
    if (!CheckParameter(buffer, position, DETECTOR1_STRING, BRIXEL_DETECTOR_COUNT)
        || !CheckParameter(buffer, position, INKLINOMETER_STRING, BRIXEL_INCLINOMETER_COUNT + 1)
        || !CheckParameter(buffer, position, SOFTWARE_TYPE_STRING, 1))
        return 0;
    // One blank after the software type still counts as data, and a further byte must follow it.
    if (position < buffer->size() && QChar::isSpace(static_cast<unsigned char>(buffer->at(position))))
        ++position;
    if (position >= buffer->size())
        return 0;
    return position - start;
}

bool CMDBrixelInternalParametersTelegram::IsComplete(const QByteArray* buffer, int& start, int& length)
{
    if (!buffer || start < 0)
        return false;
    if (SetAnswerHeader(buffer, start) < 0)
        return false;
    // The data begins 5 bytes after the header start. The buffer must hold 8 bytes beyond the data
    // length from start, matching the start + length + 8 that ParseAnswer returns.
    int dataStart = start + 5;
    length = GetAnswerDataLength(buffer, dataStart);
    return length > 0 && qint64(buffer->size()) >= qint64(start) + length + 8;
}

int CMDBrixelInternalParametersTelegram::DecodeAnswer()
{
    const QByteArray* data = &m_AnswerData;
    // A leading blank in the data is skipped.
    int position = m_AnswerData.at(0) == ' ' ? 1 : 0;
    QString text;
    int integer = 0;
    double number = 0;
    if (!ParseStringValue(text, data, position))
        return ANSWER_INVALID_CHAR;
    m_SerialNumber = text;
    if (!ParseStringValue(text, data, position))
        return ANSWER_INVALID_CHAR;
    m_LinearizationDate = text;
    if (!ParseDoubleValue(number, data, position))
        return ANSWER_INVALID_CHAR;
    m_dPlainDistance = number;
    if (!ParseIntegerValue(integer, data, position))
        return ANSWER_INVALID_CHAR;
    m_iFirstInteger = integer;
    if (!ParseIntegerValue(integer, data, position))
        return ANSWER_INVALID_CHAR;
    m_iSecondInteger = integer;
    text.clear();
    // Each section name must match exactly, or the block is rejected as ANSWER_INVALID_CHAR.
    if (!ParseStringValue(text, data, position) || text != QLatin1String(DETECTOR1_STRING))
        return ANSWER_INVALID_CHAR;
    for (int i = 0; i < BRIXEL_DETECTOR_COUNT; ++i) {
        if (!ParseDoubleValue(number, data, position))
            return ANSWER_INVALID_CHAR;
        m_DetectorTable.append(number);
    }
    text.clear();
    if (!ParseStringValue(text, data, position) || text != QLatin1String(INKLINOMETER_STRING))
        return ANSWER_INVALID_CHAR;
    if (!ParseIntegerValue(integer, data, position))
        return ANSWER_INVALID_CHAR;
    m_iInclinometerCount = integer;
    for (int i = 0; i < BRIXEL_INCLINOMETER_COUNT; ++i) {
        if (!ParseDoubleValue(number, data, position))
            return ANSWER_INVALID_CHAR;
        m_InclinometerTable.append(number);
    }
    text.clear();
    if (!ParseStringValue(text, data, position) || text != QLatin1String(SOFTWARE_TYPE_STRING))
        return ANSWER_INVALID_CHAR;
    if (!ParseIntegerValue(integer, data, position))
        return ANSWER_INVALID_CHAR;
    m_iSoftwareType = integer;
    return ANSWER_OK;
}

int CMDBrixelInternalParametersTelegram::ParseAnswer(const QByteArray& answer)
{
    int start = 0;
    int length = 0;
    const int result = CheckTelegram(&answer, start, length);
    if (result < 0)
        return result;
    // Cleared after every successful check because DecodeAnswer appends to them; an answer with no
    // data leaves them empty.
    m_DetectorTable.clear();
    m_InclinometerTable.clear();
    if (length <= 0)
        return start + length + 8;
    const int decoded = DecodeAnswer();
    if (decoded < 0)
        return decoded;
    return start + length + 8;
}
