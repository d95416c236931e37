/*
 * Frames the adapter box's requests and checks its answers for the request classes, which only set
 * m_RequestBody and pick a body length. CreateRequest(int) writes the header, the blank-padded
 * body and the checksum tail into m_Request and returns it by reference. CheckTelegram runs
 * FindBegin, IsComplete, ValidateBody and ValidateChecksum in that order and stops at the first
 * failure. Only after all of them pass does it copy the header, body and tail out of the received
 * bytes. ParseAcknowledgement and the derived ParseAnswer methods build on it.
 */
#include "devproto/CMDKobbelTelegram.h"

#include "common/CJXHexDigit.h"
#include "devproto/CMDCrcChecksum.h"

#include <QtGlobal>

namespace {

// Three zero bytes, the length byte, STX and the address.
const int KOBBEL_REQUEST_HEADER_SIZE = 6;
const int KOBBEL_TAIL_SIZE = 3;
// Three ';', a zero byte, the length byte, STX and the address.
const int KOBBEL_ANSWER_HEADER_SIZE = 7;
// Header and tail around the body of an answer.
const int KOBBEL_ANSWER_FRAME_SIZE = KOBBEL_ANSWER_HEADER_SIZE + KOBBEL_TAIL_SIZE;

} // namespace

// Out-of-class definitions of the constants initialised in the class, needed once any of them is
// odr-used.
const char CMDKobbelTelegram::ANSWER_ID_CHARACTER;
const char CMDKobbelTelegram::REQUEST_ID_CHARACTER;
const char CMDKobbelTelegram::DEVICE_KOBBEL_ADDRESS;
const char CMDKobbelTelegram::STX_BYTE;
const char CMDKobbelTelegram::TAIL_ID_CHARACTER;
const char* const CMDKobbelTelegram::ACK_PATTERN = "ACK";

CMDKobbelTelegram::CMDKobbelTelegram()
{
    m_iBufferForm = 0;
    FillRequestHeader();
    // The tail reads "+00" until SetRequestTail puts a checksum in.
    m_RequestTail = QByteArray(KOBBEL_TAIL_SIZE, '0');
    m_RequestTail[0] = TAIL_ID_CHARACTER;
}

CMDKobbelTelegram::~CMDKobbelTelegram() = default;

void CMDKobbelTelegram::FillRequestHeader()
{
    m_RequestHeader = QByteArray(KOBBEL_REQUEST_HEADER_SIZE, REQUEST_ID_CHARACTER);
    m_RequestHeader[4] = STX_BYTE;
    m_RequestHeader[5] = DEVICE_KOBBEL_ADDRESS;
}

QByteArray* CMDKobbelTelegram::CreateRequest()
{
    return CMDTelegram::CreateRequest();
}

int CMDKobbelTelegram::ParseAnswer(const QByteArray&)
{
    return ANSWER_INCOMPLETE;
}

QByteArray& CMDKobbelTelegram::CreateRequest(int bodyLength)
{
    // The length must fit its one header byte: 300 becomes 255, and -1 becomes 0.
    bodyLength = qBound(0, bodyLength, 255);
    // Nine frame bytes go around the body, prefilled with blanks so that a short body comes out
    // padded.
    m_Request = QByteArray(bodyLength + KOBBEL_REQUEST_HEADER_SIZE + KOBBEL_TAIL_SIZE, ' ');
    SetRequestHeader(char(bodyLength));
    m_Request.replace(0, KOBBEL_REQUEST_HEADER_SIZE, m_RequestHeader);
    // This writes the three blanks into m_RequestBody itself, so they stay for later calls.
    if (m_RequestBody.isEmpty())
        m_RequestBody = "   ";
    // Only the given length goes out; a shorter body is padded with blanks.
    const QByteArray body = m_RequestBody.left(bodyLength);
    m_Request.replace(KOBBEL_REQUEST_HEADER_SIZE, body.size(), body);
    // The checksum covers the length byte, STX, the address and the body: bodyLength + 3 bytes
    // from index 3. For "PING" that is 7 bytes in a 13-byte request.
    SetRequestTail(CMDCrcChecksum::ComputeChecksum(m_Request, 3, bodyLength + 3));
    m_Request.replace(bodyLength + KOBBEL_REQUEST_HEADER_SIZE, KOBBEL_TAIL_SIZE, m_RequestTail);
    return m_Request;
}

void CMDKobbelTelegram::SetRequestHeader(char length)
{
    if (m_RequestHeader.size() != KOBBEL_REQUEST_HEADER_SIZE)
        FillRequestHeader();
    m_RequestHeader[3] = length;
}

void CMDKobbelTelegram::SetRequestTail(unsigned short checksum)
{
    // Only the low eight bits are written, high nibble first: 0x1A7 gives "+A7".
    m_RequestTail = QByteArray(KOBBEL_TAIL_SIZE, TAIL_ID_CHARACTER);
    m_RequestTail[1] = CharToAsciiHex(char((checksum >> 4) & 0x0F));
    m_RequestTail[2] = CharToAsciiHex(char(checksum & 0x0F));
}

char CMDKobbelTelegram::CharToAsciiHex(char value) const
{
    if (value >= 0 && value <= 9)
        return char('0' + value);
    if (value >= 10 && value <= 15)
        return char('A' + value - 10);
    qWarning("CharToAsciiHex: Value %d out of range <0,15>!", int(value));
    return 0;
}

int CMDKobbelTelegram::CheckTelegram(const QByteArray& received, int& begin, int& bodyLength)
{
    m_AnswerBody.clear();
    if (received.isEmpty())
        return ANSWER_NO_BUFFER;
    begin = FindBegin(received);
    if (begin < 0)
        return ANSWER_INCOMPLETE;
    // IsComplete runs first so the later checks can index into the frame; each check runs only
    // while the status is still OK.
    int status = IsComplete(received, begin);
    if (status == ANSWER_OK)
        status = ValidateBody(received, begin);
    if (status == ANSWER_OK)
        status = ValidateChecksum(received, begin);
    if (status != ANSWER_OK)
        return status;
    // Read as unsigned so that lengths 128..255 do not turn negative.
    bodyLength = static_cast<unsigned char>(received.at(begin + 4));
    SetAnswerHeader(received, begin);
    SetAnswerBody(received, begin);
    SetAnswerTail(received, begin);
    return ANSWER_OK;
}

int CMDKobbelTelegram::FindBegin(const QByteArray& received) const
{
    const int n = received.size();
    // A frame needs at least 11 bytes (7 header, 1 body, 3 tail), so the scan stops where none can
    // fit. Noise before the first ";;;" and zero byte is skipped.
    for (int p = 0; p <= n - 11; ++p) {
        if (received.at(p) == ANSWER_ID_CHARACTER && received.at(p + 1) == ANSWER_ID_CHARACTER
            && received.at(p + 2) == ANSWER_ID_CHARACTER && received.at(p + 3) == REQUEST_ID_CHARACTER)
            return p;
    }
    return ANSWER_INCOMPLETE;
}

int CMDKobbelTelegram::IsComplete(const QByteArray& received, int begin) const
{
    const int n = received.size();
    // More than ten bytes from begin are needed, that is, at least one body byte.
    if (begin < 0 || n - begin <= KOBBEL_ANSWER_FRAME_SIZE)
        return ANSWER_INCOMPLETE;
    const int length = static_cast<unsigned char>(received.at(begin + 4));
    if (n < begin + length)
        return ANSWER_INCOMPLETE;
    if (length == 0)
        return ANSWER_WRONG_SIZE;
    // Example: begin 2 and length 3 put the '+' at index 12.
    const int tailAt = begin + KOBBEL_ANSWER_HEADER_SIZE + length;
    const int plus = received.indexOf(TAIL_ID_CHARACTER, begin);
    // The tail's '+' may still be on its way; a '+' anywhere else (in the
    // body, or as the length byte) means the frame cannot be right.
    if (plus < 0 && n <= tailAt)
        return ANSWER_INCOMPLETE;
    if (plus != tailAt)
        return ANSWER_WRONG_SIZE;
    // The two checksum digits after the '+' must also have arrived.
    if (n - begin < (plus - begin) + KOBBEL_TAIL_SIZE)
        return ANSWER_INCOMPLETE;
    if (received.at(begin + 5) != STX_BYTE || received.at(begin + 6) != DEVICE_KOBBEL_ADDRESS)
        return ANSWER_INVALID_HEADER;
    return ANSWER_OK;
}

int CMDKobbelTelegram::ValidateBody(const QByteArray& received, int begin) const
{
    if (begin < 0 || begin + 4 >= received.size())
        return ANSWER_INCOMPLETE;
    const int length = static_cast<unsigned char>(received.at(begin + 4));
    if (received.size() < begin + KOBBEL_ANSWER_HEADER_SIZE + length)
        return ANSWER_INCOMPLETE;
    for (int i = begin + KOBBEL_ANSWER_HEADER_SIZE; i < begin + KOBBEL_ANSWER_HEADER_SIZE + length; ++i) {
        // Answer bodies are text; any zero byte in them refuses the frame.
        if (received.at(i) == 0)
            return ANSWER_INVALID_CHAR;
    }
    return ANSWER_OK;
}

int CMDKobbelTelegram::ValidateChecksum(const QByteArray& received, int begin) const
{
    if (begin < 0 || begin + 4 >= received.size())
        return ANSWER_INCOMPLETE;
    const int length = static_cast<unsigned char>(received.at(begin + 4));
    if (received.size() < begin + length + KOBBEL_ANSWER_FRAME_SIZE)
        return ANSWER_INCOMPLETE;
    const int digits = begin + KOBBEL_ANSWER_HEADER_SIZE + length + 1;
    const int high = JXHexDigitValue(received.at(digits));
    const int low = JXHexDigitValue(received.at(digits + 1));
    // A negative value from JXHexDigitValue is taken as a non-hex character.
    if (high < 0 || low < 0)
        return ANSWER_INVALID_CHAR;
    // The sum covers the zero byte, the length byte, STX, the address and the body: length + 4
    // bytes from begin + 3. The two digits give 0..255 to compare with it.
    const unsigned short sum = CMDCrcChecksum::ComputeChecksum(received, begin + 3, length + 4);
    if (((high << 4) | low) != sum)
        return ANSWER_CRC_ERROR;
    return ANSWER_OK;
}

void CMDKobbelTelegram::SetAnswerHeader(const QByteArray& received, int begin)
{
    // After CheckTelegram's checks this guard and those of the two other setters always pass; the
    // warnings show only when a setter is called on its own.
    if (begin < 0 || received.size() < begin + KOBBEL_ANSWER_HEADER_SIZE) {
        m_AnswerHeader.clear();
        qWarning(
            "SetAnswerHeader: Passed QByteArray is to small to contain complete header.\nCheck QByteArray "
            "with IsComplete() method first.");
        return;
    }
    m_AnswerHeader = received.mid(begin, KOBBEL_ANSWER_HEADER_SIZE);
}

void CMDKobbelTelegram::SetAnswerBody(const QByteArray& received, int begin)
{
    const int length
        = begin >= 0 && begin + 4 < received.size() ? static_cast<unsigned char>(received.at(begin + 4)) : -1;
    if (length < 0 || received.size() < begin + KOBBEL_ANSWER_HEADER_SIZE + length) {
        m_AnswerBody.clear();
        qWarning(
            "SetAnswerBody: Passed QByteArray is to small to contain complete body.\nCheck QByteArray with "
            "IsComplete() method first.");
        return;
    }
    m_AnswerBody = received.mid(begin + KOBBEL_ANSWER_HEADER_SIZE, length);
}

void CMDKobbelTelegram::SetAnswerTail(const QByteArray& received, int begin)
{
    const int length
        = begin >= 0 && begin + 4 < received.size() ? static_cast<unsigned char>(received.at(begin + 4)) : -1;
    if (length < 0 || received.size() < begin + length + KOBBEL_ANSWER_FRAME_SIZE) {
        m_AnswerTail.clear();
        qWarning(
            "SetAnswerTail: Passed QByteArray is to small to contain complete tail.\nCheck QByteArray with "
            "IsComplete() method first.");
        return;
    }
    m_AnswerTail = received.mid(begin + KOBBEL_ANSWER_HEADER_SIZE + length, KOBBEL_TAIL_SIZE);
}

int CMDKobbelTelegram::ParseAcknowledgement(const QByteArray& received)
{
    int begin = 0;
    int length = 0;
    const int status = CheckTelegram(received, begin, length);
    if (status != ANSWER_OK)
        return status;
    // The body must be exactly the three bytes "ACK". Any other body is still stored but gives
    // ANSWER_UNKNOWN.
    if (length != 3 || m_AnswerBody != ACK_PATTERN)
        return ANSWER_UNKNOWN;
    // The index just past the frame: with two noise bytes before it, 2 + 3 + 10 = 15.
    return begin + length + KOBBEL_ANSWER_FRAME_SIZE;
}

bool CMDKobbelTelegram::IsAcknowledged() const
{
    // Reads the stored body, so it reflects the last CheckTelegram; a refused frame left it empty.
    return !m_AnswerBody.isEmpty() && m_AnswerBody.startsWith(ACK_PATTERN);
}
