/*
 * Frames, checks and unframes the telegrams of the VESK family. A request is built in the work
 * buffer: BeginRequest writes the header fields and returns the data area, the caller fills it,
 * and FinishRequest adds a CRC and byte-stuffs everything into the wire buffer between START_BYTE
 * and END_BYTE. An answer is found and unstuffed into the work buffer by ParseHeader, whose
 * header, CRC and length checks ParseBasicAns and ParseDataAns extend with a telegram-ID test.
 * Both buffers belong to the caller, so each step overwrites the bytes of the last.
 */
#include "devproto/CMDVeskTelegram.h"

#include "devproto/CMDCommon.h"
#include "devproto/CMDCrcChecksum.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QtGlobal>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Fixed timeout, in milliseconds, returned by GetAnswerTimeout.
const int VESKTELEGRAM_ANSWER_TIMEOUT_MS = 200;
// Exact data lengths ParseHeader demands of ACK and NACK answers, whatever length the caller
// passes.
const int VESKTELEGRAM_ACK_DATA_LENGTH = 2;
const int VESKTELEGRAM_NACK_DATA_LENGTH = 6;
// Added after ESCAPE_BYTE when stuffing and subtracted again by Decode; after two zeros and
// ESCAPE_BYTE it marks a zero run, which Decode restores as the third zero.
const unsigned char VESKTELEGRAM_STUFF_OFFSET = 0x40;

bool VeskTelegramNeedsStuffing(unsigned char byte)
{
    return byte >= CMDVeskTelegram::START_BYTE && byte <= CMDVeskTelegram::END_BYTE;
}

// Whether a zero run to escape starts at the index: three zeros, all inside.
bool VeskTelegramZeroRunAt(const unsigned char* raw, int size, int index)
{
    return index + 2 < size && raw[index] == 0 && raw[index + 1] == 0 && raw[index + 2] == 0;
}

} // namespace

// Keeps references to the caller's wire and work buffers, which must outlive the telegram; it
// starts in VESK form without zero-run escaping.
CMDVeskTelegram::CMDVeskTelegram(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : m_rWireBuffer(wire)
    , m_rWorkBuffer(work)
    , m_RequestHeader()
    , m_AnswerHeader()
    , m_sNackCode(0)
    , m_sNackDetail(0)
    , m_eDeviceType(DEVICE_CLASS_VESK)
    , m_strClassName(QStringLiteral("CMDVeskTelegram"))
    , m_bZeroRunEscaping(false)
{
    m_RequestHeader.DeviceClassID = DEVICE_CLASS_VESK;
    m_RequestHeader.TCN = tcn;
}

CMDVeskTelegram::~CMDVeskTelegram() = default;

int CMDVeskTelegram::GetAnswerTimeout() const
{
    return VESKTELEGRAM_ANSWER_TIMEOUT_MS;
}

QString CMDVeskTelegram::GetClassName() const
{
    return m_strClassName;
}

void CMDVeskTelegram::SetRequestSerialNum(unsigned int serial)
{
    m_RequestHeader.Serial = serial;
}

void CMDVeskTelegram::SetRequestTcnNum(unsigned char tcn)
{
    m_RequestHeader.TCN = tcn;
}

// Changes both the outgoing class ID and the class ParseHeader expects in answers.
void CMDVeskTelegram::SetCommunicationTypeToLaser()
{
    m_eDeviceType = DEVICE_CLASS_LASER;
    m_RequestHeader.DeviceClassID = DEVICE_CLASS_LASER;
}

// Called by the VeskGyr constructors; zero-run escaping affects Encode only, as Decode's one
// escape rule undoes both forms.
void CMDVeskTelegram::SetVeskGyrForm(const QString& className)
{
    m_eDeviceType = DEVICE_CLASS_VESKGYR;
    m_RequestHeader.DeviceClassID = DEVICE_CLASS_VESKGYR;
    m_strClassName = className;
    m_bZeroRunEscaping = true;
}

unsigned int CMDVeskTelegram::GetAnswerSerialNum() const
{
    return m_AnswerHeader.Serial;
}

// Reads the last header ParseHeader decoded, even one it then refused.
bool CMDVeskTelegram::IsAnswerAck() const
{
    return m_AnswerHeader.TelegramId == ANSWER_ID_ACK;
}

bool CMDVeskTelegram::IsAnswerNack() const
{
    return m_AnswerHeader.TelegramId == ANSWER_ID_NACK;
}

// Changes only when a NACK of full length is parsed, so it can still hold an earlier answer's
// code.
short CMDVeskTelegram::GetNackCode() const
{
    return m_sNackCode;
}

short CMDVeskTelegram::GetNackDetail() const
{
    return m_sNackDetail;
}

// Little-endian: bytes 34 12 give 0x1234.
unsigned short CMDVeskTelegram::ReadU16(const unsigned char* source)
{
    return static_cast<unsigned short>(source[0] | (source[1] << 8));
}

unsigned int CMDVeskTelegram::ReadU32(const unsigned char* source)
{
    return static_cast<unsigned int>(source[0]) | (static_cast<unsigned int>(source[1]) << 8)
        | (static_cast<unsigned int>(source[2]) << 16) | (static_cast<unsigned int>(source[3]) << 24);
}

void CMDVeskTelegram::WriteU16(unsigned short value, unsigned char* destination)
{
    destination[0] = static_cast<unsigned char>(value & 0xFF);
    destination[1] = static_cast<unsigned char>(value >> 8);
}

void CMDVeskTelegram::WriteU32(unsigned int value, unsigned char* destination)
{
    for (int i = 0; i < 4; ++i)
        destination[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// Byte offsets: serial 0–3, class ID 4–5, telegram ID 6–7, TCN 8, reserved 9–11, all
// little-endian; ReadHeader must stay its exact inverse.
void CMDVeskTelegram::WriteHeader(const sHeader& header, unsigned char* destination)
{
    WriteU32(header.Serial, destination);
    WriteU16(header.DeviceClassID, destination + 4);
    WriteU16(header.TelegramId, destination + 6);
    destination[8] = header.TCN;
    destination[9] = header.Res1;
    destination[10] = header.Res2;
    destination[11] = header.Res3;
}

void CMDVeskTelegram::ReadHeader(const unsigned char* source, sHeader& header)
{
    header.Serial = ReadU32(source);
    header.DeviceClassID = ReadU16(source + 4);
    header.TelegramId = ReadU16(source + 6);
    header.TCN = source[8];
    header.Res1 = source[9];
    header.Res2 = source[10];
    header.Res3 = source[11];
}

// Sizes the work buffer for header, data and CRC and returns the data area, or null on a bad
// length or a short resize; fill it, then call FinishRequest.
unsigned char* CMDVeskTelegram::BeginRequest(unsigned short telegramId, int dataLength)
{
    if (dataLength < 0 || dataLength > INT_MAX / 2 - FRAME_OVERHEAD)
        return nullptr;
    const int size = FRAME_OVERHEAD + dataLength;
    m_rWorkBuffer.Resize(size);
    if (m_rWorkBuffer.Size() != size)
        return nullptr;
    // The ID stays in m_RequestHeader, so the debug dump shows the last request built.
    m_RequestHeader.TelegramId = telegramId;
    WriteHeader(m_RequestHeader, m_rWorkBuffer.GetData());
    return m_rWorkBuffer.GetData() + HEADER_SIZE;
}

// Without a full frame in the work buffer it returns the wire buffer emptied.
CMDBuffer* CMDVeskTelegram::FinishRequest()
{
    const int size = m_rWorkBuffer.Size();
    unsigned char* raw = m_rWorkBuffer.GetData();
    if (!raw || size < FRAME_OVERHEAD) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    // The CRC covers header and data and is stored little-endian in the last CRC_SIZE bytes, the
    // same way ParseHeader checks it in answers.
    WriteU16(CMDCrcChecksum::ComputeCrc(raw, size - CRC_SIZE), raw + size - CRC_SIZE);
    // The returned pointer is the caller's wire buffer, overwritten by the next request.
    Encode(m_rWorkBuffer, m_rWireBuffer);
    return &m_rWireBuffer;
}

// The data is each word as four little-endian bytes, then the tail; e.g. words {1, 0x0A0B} and a
// 3-byte tail give 01 00 00 00 0B 0A 00 00 followed by the tail.
CMDBuffer* CMDVeskTelegram::CreateWordsReq(
    unsigned short telegramId, std::initializer_list<unsigned int> words, const CMDBuffer* tail)
{
    const int tailSize = tail && tail->GetData() ? tail->Size() : 0;
    // Checked before adding, since the sum itself could overflow int.
    if (tailSize > INT_MAX / 2 - FRAME_OVERHEAD - 4 * int(words.size())) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    unsigned char* data = BeginRequest(telegramId, 4 * int(words.size()) + tailSize);
    if (!data) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    for (unsigned int word : words) {
        WriteU32(word, data);
        data += 4;
    }
    if (tailSize > 0)
        std::memcpy(data, tail->GetData(), size_t(tailSize));
    return FinishRequest();
}

CMDBuffer* CMDVeskTelegram::CreateBasicReq(unsigned short telegramId)
{
    if (!BeginRequest(telegramId, 0)) {
        // Nothing to send: the transport refuses an empty request.
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    return FinishRequest();
}

// An empty raw buffer still gives a two-byte frame, START_BYTE and END_BYTE.
void CMDVeskTelegram::Encode(const CMDBuffer& raw, CMDBuffer& frame) const
{
    if (&raw == &frame) {
        // One buffer lent for both: frame a copy.
        const CMDBuffer copy(raw);
        Encode(copy, frame);
        return;
    }
    const unsigned char* bytes = raw.GetData();
    const int size = bytes ? raw.Size() : 0;

    // Counted first, so the frame is resized once.
    long long length = 2;
    for (int i = 0; i < size;) {
        if (m_bZeroRunEscaping && VeskTelegramZeroRunAt(bytes, size, i)) {
            length += 4;
            i += 3;
        } else {
            length += VeskTelegramNeedsStuffing(bytes[i]) ? 2 : 1;
            ++i;
        }
    }
    // A count too long for int, or a short resize, leaves an empty frame rather than a cut one.
    if (length > INT_MAX) {
        frame.Resize(0);
        return;
    }
    frame.Resize(int(length));
    if (frame.Size() != int(length)) {
        frame.Resize(0);
        return;
    }

    unsigned char* out = frame.GetData();
    int position = 0;
    out[position++] = START_BYTE;
    // This pass must make exactly the counting pass's choices, or position would run past the
    // sized frame.
    for (int i = 0; i < size;) {
        if (m_bZeroRunEscaping && VeskTelegramZeroRunAt(bytes, size, i)) {
            out[position++] = 0;
            out[position++] = 0;
            out[position++] = ESCAPE_BYTE;
            out[position++] = VESKTELEGRAM_STUFF_OFFSET;
            i += 3;
        } else if (VeskTelegramNeedsStuffing(bytes[i])) {
            out[position++] = ESCAPE_BYTE;
            out[position++] = static_cast<unsigned char>(bytes[i] + VESKTELEGRAM_STUFF_OFFSET);
            ++i;
        } else {
            out[position++] = bytes[i++];
        }
    }
    out[position] = END_BYTE;
}

// Skips the first and last bytes unchecked; returns the raw length, or -1 for a null or
// under-two-byte frame, a trailing escape or a short resize.
int CMDVeskTelegram::Decode(const char* frame, int length, CMDBuffer& raw) const
{
    if (!frame || length < 2) {
        raw.Resize(0);
        return -1;
    }
    const unsigned char* storage = raw.GetData();
    const std::less<const char*> before;
    const char* first = reinterpret_cast<const char*>(storage);
    if (storage && !before(frame, first) && before(frame, first + raw.Size())) {
        // The frame lies in the buffer it is decoded into: decode a copy.
        const QByteArray copy(frame, length);
        return Decode(copy.constData(), copy.size(), raw);
    }
    const unsigned char* inner = reinterpret_cast<const unsigned char*>(frame) + 1;
    const int innerLength = length - 2;

    int rawLength = 0;
    // Counts first, so raw is resized once; each escape pair yields one byte.
    for (int i = 0; i < innerLength; ++i) {
        if (inner[i] == ESCAPE_BYTE) {
            // An escape needs the byte it modifies inside the frame.
            if (++i >= innerLength) {
                raw.Resize(0);
                return -1;
            }
        }
        ++rawLength;
    }
    raw.Resize(rawLength);
    if (raw.Size() != rawLength) {
        raw.Resize(0);
        return -1;
    }
    unsigned char* out = raw.GetData();
    int position = 0;
    for (int i = 0; i < innerLength; ++i) {
        // Each escape pair is restored by subtracting the offset, so ESCAPE_BYTE followed by 0x40
        // gives 0.
        if (inner[i] == ESCAPE_BYTE)
            out[position++] = static_cast<unsigned char>(inner[++i] - VESKTELEGRAM_STUFF_OFFSET);
        else
            out[position++] = inner[i];
    }
    return rawLength;
}

// Returns the index just past the first frame's END_BYTE, e.g. 21 for a frame at 3 to 20, or an
// ANSWER_ error code.
int CMDVeskTelegram::ParseHeader(const CMDBuffer& received, int maxLength, int dataLength)
{
    if (&received == &m_rWorkBuffer) {
        // The answer is unstuffed into the work buffer: read from a copy.
        const CMDBuffer copy(received);
        return ParseHeader(copy, maxLength, dataLength);
    }
    const int size = received.GetData() ? received.Size() : 0;
    if (size > maxLength)
        return ANSWER_WRONG_SIZE;

    const unsigned char* bytes = received.GetData();
    int start = -1;
    int end = -1;
    // Leading noise and an END_BYTE before any START_BYTE are skipped; a second START_BYTE before
    // the end fails.
    for (int i = 0; i < size; ++i) {
        if (bytes[i] == START_BYTE) {
            if (start >= 0)
                return ANSWER_INVALID_CHAR;
            start = i;
        } else if (bytes[i] == END_BYTE && start >= 0) {
            end = i;
            break;
        }
    }
    if (start < 0 || end < 0)
        return ANSWER_INCOMPLETE;

    // Decoding replaces the work buffer's contents, including any request built there.
    const int rawLength
        = Decode(reinterpret_cast<const char*>(bytes + start), end - start + 1, m_rWorkBuffer);
    // Too short for a header and a CRC, or cut inside an escape.
    if (rawLength < FRAME_OVERHEAD)
        return ANSWER_INVALID_CHAR;
    const unsigned char* raw = m_rWorkBuffer.GetData();
    // Stored before any check, so the answer getters see it even when parsing fails.
    ReadHeader(raw, m_AnswerHeader);

    // A VESK answer is refused by a VeskGyr telegram, and the other way round.
    if (m_AnswerHeader.DeviceClassID != m_eDeviceType) {
        qDebug("DCI From answer: %x is different then m_eDeviceType %x", m_AnswerHeader.DeviceClassID,
            m_eDeviceType);
        return ANSWER_INVALID_HEADER;
    }
    if (m_AnswerHeader.TCN != m_RequestHeader.TCN) {
        qDebug("TCN From answer: %d is different then request: %d", m_AnswerHeader.TCN, m_RequestHeader.TCN);
        return ANSWER_INVALID_HEADER;
    }
    // A request serial of 0 accepts any answer serial.
    if (m_RequestHeader.Serial != 0 && m_RequestHeader.Serial != m_AnswerHeader.Serial) {
        qDebug("Serial number from request header: %x is different then serial from answer header %x",
            m_RequestHeader.Serial, m_AnswerHeader.Serial);
        return ANSWER_INVALID_HEADER;
    }

    const unsigned short crc = ReadU16(raw + rawLength - CRC_SIZE);
    if (crc != CMDCrcChecksum::ComputeCrc(raw, rawLength - CRC_SIZE))
        return ANSWER_CRC_ERROR;

    // The data length is what lies between header and CRC; a negative dataLength skips the check,
    // except for ACK and NACK.
    int expected = dataLength;
    if (m_AnswerHeader.TelegramId == ANSWER_ID_ACK)
        expected = VESKTELEGRAM_ACK_DATA_LENGTH;
    else if (m_AnswerHeader.TelegramId == ANSWER_ID_NACK)
        expected = VESKTELEGRAM_NACK_DATA_LENGTH;
    if (expected >= 0 && rawLength - FRAME_OVERHEAD != expected)
        return ANSWER_INVALID_CHAR;
    // Read only once the length shows the codes are there.
    if (m_AnswerHeader.TelegramId == ANSWER_ID_NACK) {
        m_sNackCode = static_cast<short>(ReadU16(raw + HEADER_SIZE));
        m_sNackDetail = static_cast<short>(ReadU16(raw + HEADER_SIZE + 2));
    }
    return end + 1;
}

// The 0 passed never applies, as ACK and NACK set their own lengths; any other telegram ID fails.
int CMDVeskTelegram::ParseBasicAns(const CMDBuffer& received)
{
    const int status = ParseHeader(received, BASIC_ANSWER_MAX_LENGTH, 0);
    if (status < 0)
        return status;
    if (IsAnswerAck() || IsAnswerNack())
        return status;
    return ANSWER_INVALID_CHAR;
}

// data points into the work buffer after the header until that buffer is next written; a NACK
// returns a non-negative status with data null, so test IsAnswerNack.
int CMDVeskTelegram::ParseDataAns(const CMDBuffer& answer, unsigned short answerId, int maxLength,
    int dataLength, const unsigned char*& data)
{
    data = nullptr;
    const int status = ParseHeader(answer, maxLength, dataLength);
    if (status < 0)
        return status;
    if (m_AnswerHeader.TelegramId != answerId)
        return IsAnswerNack() ? status : int(ANSWER_INVALID_CHAR);
    if (m_rWorkBuffer.Size() <= HEADER_SIZE)
        return ANSWER_INVALID_CHAR;
    data = m_rWorkBuffer.GetData() + HEADER_SIZE;
    return status;
}

// Stores the int's two's-complement bits, e.g. -2.5 with factor 10 gives -25, written E7 FF FF FF.
void CMDVeskTelegram::WriteScaledU32(double value, int factor, unsigned char* destination) const
{
    WriteU32(
        static_cast<unsigned int>(static_cast<int>(GetCoordinateValueForSensor(value, factor))), destination);
}

// E.g. 1234 over 100 gives 12.34; a zero divisor gives NaN, not infinity.
double CMDVeskTelegram::GetCoordinateValue(int raw, int divisor) const
{
    if (divisor == 0)
        return CMDCommon::GetNan();
    return double(raw) / double(divisor);
}

double CMDVeskTelegram::GetCoordinateValue(int raw, int divisor, int invalid) const
{
    if (raw == invalid)
        return CMDCommon::GetNan();
    return GetCoordinateValue(raw, divisor);
}

// Value times factor, rounded and clamped to int range, e.g. 3e9 becomes INT_MAX; NaN or infinity
// warns and gives 0.
double CMDVeskTelegram::GetCoordinateValueForSensor(double value, int factor) const
{
    if (CMDCommon::IsNan(value) || CMDCommon::IsInfinity(value)) {
        qWarning("Nan or Infinity is converted to int for VESK sensor");
        return 0.0;
    }
    // Half away from zero, so negative values round like positive ones.
    const double rounded = std::round(value * double(factor));
    if (rounded >= double(INT_MAX))
        return double(INT_MAX);
    if (rounded <= double(INT_MIN))
        return double(INT_MIN);
    return rounded;
}

// A set top bit means the low 15 bits count in units of 256, e.g. 0x8003 gives 768; otherwise the
// value stands as is, 0 to 32767.
int CMDVeskTelegram::DecodeVariance(short encoded) const
{
    const unsigned int bits = static_cast<unsigned short>(encoded);
    if (bits & 0x8000u)
        return int((bits & 0x7FFFu) * 256u);
    return encoded;
}

// Exactly one index is set: codes 0, 5, 10, 15, 20 and 25 set 1 to 6, and any other code, e.g. 12,
// sets 0.
CMDStatusSet CMDVeskTelegram::GetVibrationStatus(int code) const
{
    CMDStatusSet status(8);
    switch (code) {
    case 0:
        status.Set(1);
        break;
    case 5:
        status.Set(2);
        break;
    case 10:
        status.Set(3);
        break;
    case 15:
        status.Set(4);
        break;
    case 20:
        status.Set(5);
        break;
    case 25:
        status.Set(6);
        break;
    default:
        status.Set(0);
        break;
    }
    return status;
}

// dayMonth is day times 100 plus month, e.g. 1503 is day 15, month 3; the C locale keeps the
// yyyy-MM-dd text the same for every user.
QString CMDVeskTelegram::GetDate(unsigned short year, unsigned short dayMonth) const
{
    // Out-of-range input gives a null QString; an in-range but impossible day such as 3102 gives
    // an empty one.
    if (year <= 2000 || dayMonth <= 100 || dayMonth > 3112)
        return QString();
    const QDate date(year, dayMonth % 100, dayMonth / 100);
    if (!date.isValid())
        return QStringLiteral("");
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd"));
}

void CMDVeskTelegram::DebugRequestHeaderData() const
{
    qDebug("Request Header - Serial: %d, DeviceClassID: %X, TelegramId: %X, TCN: %d, Res1: %d, Res2: %d, "
           "Res3: %d",
        int(m_RequestHeader.Serial), unsigned(m_RequestHeader.DeviceClassID),
        unsigned(m_RequestHeader.TelegramId), int(m_RequestHeader.TCN), int(m_RequestHeader.Res1),
        int(m_RequestHeader.Res2), int(m_RequestHeader.Res3));
}

void CMDVeskTelegram::DebugAnswerHeaderData() const
{
    qDebug("Answer Header - Serial: %d, DeviceClassID: %X, TelegramId: %X, TCN: %d, Res1: %d, Res2: %d, "
           "Res3: %d",
        int(m_AnswerHeader.Serial), unsigned(m_AnswerHeader.DeviceClassID),
        unsigned(m_AnswerHeader.TelegramId), int(m_AnswerHeader.TCN), int(m_AnswerHeader.Res1),
        int(m_AnswerHeader.Res2), int(m_AnswerHeader.Res3));
}

// E.g. 0x3511 logs LBatt 3, SBatt 5, ChIng 1 and PS 1, with the other flags 0.
void CMDVeskTelegram::DebugSystemStatus(int status) const
{
    const unsigned int word = static_cast<unsigned int>(status);
    qDebug("System Status: %X ->  LBatt: %04X,  SBatt: %04X, ChIng: %d, KeyS: %d, LinErr: %d, SE: %d, PS: %d",
        word, word >> 12, (word >> 8) & 0xFu, int((word >> 4) & 1u), int((word >> 3) & 1u),
        int((word >> 2) & 1u), int((word >> 1) & 1u), int(word & 1u));
}

// Bits 18–20, 16–17, 13–14, 11–12, 2–3 and 0–1 print as fields, and bits 4–10 as single flags.
void CMDVeskTelegram::DebugResultStatus(int status) const
{
    const unsigned int word = static_cast<unsigned int>(status);
    qDebug(
        "Result Status: %X -> LTYP %d, LWAS %d, VAS %d, WAS %d,  AATO %d, FAST %d, LS: %d, INV: %d, TMP: %d, "
        "LW: %d, ALH: %d, LS2: %02x, LS1: %02x",
        word, int((word >> 18) & 7u), int((word >> 16) & 3u), int((word >> 13) & 3u), int((word >> 11) & 3u),
        int((word >> 10) & 1u), int((word >> 9) & 1u), int((word >> 8) & 1u), int((word >> 7) & 1u),
        int((word >> 6) & 1u), int((word >> 5) & 1u), int((word >> 4) & 1u), (word >> 2) & 3u, word & 3u);
}

void CMDVeskTelegram::DebugPositionLedStatus(int status) const
{
    const unsigned int byte = static_cast<unsigned int>(status);
    qDebug("Position LED status %X -> DoubleBlink %d, Red %d, RightLower %d, LeftLower %d, RightUpper %d, "
           "LeftUpper %d",
        byte, int((byte >> 5) & 1u), int((byte >> 4) & 1u), int((byte >> 3) & 1u), int((byte >> 2) & 1u),
        int((byte >> 1) & 1u), int(byte & 1u));
}
