/*
 * Tests build and parse the telegrams of the Gyrenta protocol: requests are compared byte for
 * byte, answers are framed by local helpers, and the fields each telegram stores after ParseAnswer
 * are checked. A request is three zero bytes, a data-length byte, 0x02, an address character, the
 * data and a tail of '+' with two hex sum digits or three CRC bytes. An answer is ';', two length
 * bytes, 0x02, the address, the data and the same kinds of tail; the length bytes are hex digits,
 * raw counts or a 2x7 word depending on the telegram. ParseAnswer returns the bytes consumed
 * through the telegram's end, or a negative CMDTelegram code.
 */
#include "devproto/CMDCrcChecksum.h"
#include "devproto/CMDGyrentaErrorTelegram.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"
#include "devproto/CMDGyrentaModeTelegram.h"
#include "devproto/CMDGyrentaSetAddressTelegram.h"
#include "devproto/CMDGyrentaShortDataTelegram.h"
#include "devproto/CMDGyrentaSingleDataTelegram.h"
#include "devproto/CMDGyrentaSleepTelegram.h"
#include "devproto/CMDGyrentaSweepPacketTelegram.h"
#include "devproto/CMDGyrentaSweepResendTelegram.h"
#include "devproto/CMDGyrentaSweepStartTelegram.h"
#include "devproto/CMDGyrentaSweepStopTelegram.h"
#include "devproto/CMDGyrentaTelegramStatus.h"
#include "devproto/CMDGyrentaVersionTelegram.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLinkedList>
#include <QString>

#include <vector>

namespace {

// The char cast keeps the low 8 bits, so bytes such as 0 or 0xFF can be listed as plain numbers.
QByteArray GyrBytes(std::initializer_list<int> bytes)
{
    QByteArray result;
    for (int b : bytes)
        result.append(static_cast<char>(b));
    return result;
}

// An answer with two hexadecimal length digits and the '+' sum tail, summed
// here byte by byte so that the codec's own sum is not trusted.
QByteArray GyrSumAnswer(const QByteArray& data, char address = '0', bool lowerCase = false)
{
    // The length is the data size in hex padded to two digits, e.g. 26 bytes give "1a",
    // upper-cased unless lowerCase is set.
    QByteArray frame = ";" + QByteArray::number(data.size(), 16).rightJustified(2, '0');
    if (!lowerCase)
        frame = frame.toUpper();
    frame += '\x02';
    frame += address;
    frame += data;
    unsigned int sum = 0;
    for (char c : frame)
        sum += static_cast<unsigned char>(c);
    // The sum covers every byte before '+', from ';' through the last data byte, and keeps its low
    // 8 bits.
    const QByteArray digits = QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0');
    frame += '+' + (lowerCase ? digits : digits.toUpper());
    return frame;
}

// The CRC tail groups: 6, 5 and 5 bits, each byte marked with 0x40.
QByteArray GyrCrcTail(unsigned short crc)
{
    // Worked: a CRC of 0xFFFF gives 0x40|0x3F, 0x40|0x1F and 0x40|0x1F, that is 0x7F 0x5F 0x5F.
    return GyrBytes({ 0x40 | (crc >> 10), 0x40 | ((crc >> 5) & 0x1F), 0x40 | (crc & 0x1F) });
}

// An answer with the given two length bytes and the CRC tail.
QByteArray GyrCrcAnswer(const QByteArray& lengthBytes, const QByteArray& data, char address = '0')
{
    QByteArray frame = ";" + lengthBytes + '\x02' + address + data;
    // The CRC covers the frame from ';' to the last data byte.
    return frame + GyrCrcTail(CMDCrcChecksum::ComputeCrc(frame, 0, frame.size()));
}

QByteArray GyrHexLength(int length)
{
    // Upper-case two-digit hex length for the CRC answers, e.g. 45 gives "2D".
    return QByteArray::number(length, 16).toUpper().rightJustified(2, '0');
}

QByteArray GyrField(int value)
{
    // Each numeric field is five characters, right-aligned with blanks: 812 becomes "  812".
    return QByteArray::number(value).rightJustified(5, ' ');
}

// A single-data answer's 105 data bytes from 17 numbers, the status words,
// field C and field D.
QByteArray GyrSingleData(const std::vector<int>& fields, const char* w1, const char* w2, int c, int d)
{
    // 17 fields of 5 give 85 bytes; a blank, four status digits, a blank and four more make 95,
    // and the two last fields 105. The first status word therefore sits at offset 86.
    QByteArray data;
    for (int v : fields)
        data += GyrField(v);
    data += ' ';
    data += w1;
    data += ' ';
    data += w2;
    data += GyrField(c) + GyrField(d);
    return data;
}

// Writes a 14-bit number as the two bytes of the 2x7 format.
QByteArray GyrWord(int value)
{
    // Only 14 bits are kept, so negatives arrive in two's complement: -1 is 0x3FFF, sent as 0xFF
    // 0xFF, and 1 as 0x80 0x81.
    const int bits = value & 0x3FFF;
    return GyrBytes({ 0x80 | (bits >> 7), 0x80 | (bits & 0x7F) });
}

// A framed packet with the data length in the 2x7 header.
QByteArray GyrPacket(const QByteArray& records)
{
    // The header carries the data length as a 2x7 word: 32 record bytes give 0x80 0xA0.
    return GyrCrcAnswer(GyrWord(records.size()), records);
}

// Re-exports the non-public request header and tail as public so that the writer tests can inspect
// and resize them directly.
class GyrentaProbe : public CMDGyrentaTelegram {
public:
    using CMDGyrentaTelegram::m_RequestHeader;
    using CMDGyrentaTelegram::m_RequestTail;
};

} // namespace

// The checksum tail is the sum of all bytes before '+' modulo 256: for the error request 1 + 2 +
// 0x58 + 0x65 = 0xC0, sent as "C0", and for address 3 with command 0x73 it is 1 + 2 + 0x33 + 0x73
// = 0xA9.
TEST(GyrentaRequests, FixedFramesByteForByte)
{
    CMDGyrentaErrorTelegram error;
    EXPECT_EQ(*error.CreateRequest(), GyrBytes({ 0, 0, 0, 1, 2, 0x58, 0x65, 0x2B, 0x43, 0x30 }));

    CMDGyrentaSingleDataTelegram single;
    single.SetAddress(3);
    EXPECT_EQ(*single.CreateRequest(), GyrBytes({ 0, 0, 0, 1, 2, 0x33, 0x73, 0x2B, 0x41, 0x39 }));

    // 'c' = 0x63, 'v' = 0x76; addresses 10-15 are 'A'-'F'.
    CMDGyrentaShortDataTelegram shortData;
    shortData.SetAddress(15);
    EXPECT_EQ(*shortData.CreateRequest(), GyrBytes({ 0, 0, 0, 1, 2, 'F', 'c', '+', 'A', 'C' }));
    CMDGyrentaVersionTelegram version;
    version.SetAddress(10);
    EXPECT_EQ(*version.CreateRequest(), GyrBytes({ 0, 0, 0, 1, 2, 'A', 'v', '+', 'B', 'A' }));

    // Out-of-range addresses keep the previous character; -1 is any sensor.
    version.SetAddress(16);
    EXPECT_EQ(version.CreateRequest()->at(5), 'A');
    version.SetAddress(-2);
    EXPECT_EQ(version.CreateRequest()->at(5), 'A');
    version.SetAddress(-1);
    EXPECT_EQ(version.CreateRequest()->at(5), 'X');

    // Timeouts differ per telegram; a plain CMDGyrentaTelegram has the default of 100, builds an
    // empty request and recognises no answer, so even a well-framed one stays incomplete.
    EXPECT_EQ(error.GetAnswerTimeout(), 100);
    EXPECT_EQ(single.GetAnswerTimeout(), 200);
    EXPECT_EQ(CMDGyrentaTelegram().GetAnswerTimeout(), 100);
    EXPECT_TRUE(CMDGyrentaTelegram().CreateRequest()->isEmpty());
    EXPECT_EQ(CMDGyrentaTelegram().ParseAnswer(GyrSumAnswer("x")), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_FALSE(CMDGyrentaTelegram().IsBufferForm());
}

// SetRequestTail only writes into a tail of the size its type needs: an unknown type (5), or a
// two-byte tail for the three-byte checksum form, leaves the bytes as they were. Likewise a
// five-byte header, shorter than the six-byte request header, is left untouched by
// SetRequestHeader.
TEST(GyrentaRequests, HeaderAndTailWritersNeedTheirSizes)
{
    GyrentaProbe probe;
    probe.SetRequestTail(CMDGyrentaTelegram::CRC_TYPE_CRC, 0xFFFF);
    EXPECT_EQ(probe.m_RequestTail, GyrBytes({ 0x7F, 0x5F, 0x5F }));
    probe.SetRequestTail(CMDGyrentaTelegram::CRC_TYPE_CHECKSUM, 0x0A);
    EXPECT_EQ(probe.m_RequestTail, QByteArray("+0A"));
    probe.SetRequestTail(static_cast<CMDGyrentaTelegram::ECrcChecksumType>(5), 0);
    EXPECT_EQ(probe.m_RequestTail, QByteArray("+0A"));
    probe.m_RequestTail.resize(2);
    probe.SetRequestTail(CMDGyrentaTelegram::CRC_TYPE_CHECKSUM, 0xFF);
    EXPECT_EQ(probe.m_RequestTail, QByteArray("+0"));
    probe.m_RequestHeader.resize(5);
    probe.m_RequestHeader.fill('z');
    probe.SetRequestHeader(7, 'Q');
    EXPECT_EQ(probe.m_RequestHeader, QByteArray("zzzzz"));
}

// Mode options appear in a fixed order set by the telegram, not by the order of the setter calls:
// the last case sets the measurement mode last, yet "-g" comes first. A value outside a setter's
// range adds nothing, as does an option never set.
TEST(GyrentaRequests, ModeOptions)
{
    // The data of the request: 0x02 "MODE " and the option text.
    auto data = [](CMDGyrentaModeTelegram& mode) {
        // The data length byte sits at offset 3; the request is that many data bytes plus the
        // six-byte header and the three-byte CRC tail.
        const QByteArray request = *mode.CreateRequest();
        const int n = static_cast<unsigned char>(request.at(3));
        EXPECT_EQ(request.size(), n + 9);
        return request.mid(6, n);
    };
    {
        CMDGyrentaModeTelegram mode;
        mode.SetMeasurementMode(1);
        const QByteArray request = *mode.CreateRequest();
        // 6 header bytes, the 8 bytes of "\x02MODE -n" and 3 CRC bytes.
        ASSERT_EQ(request.size(), 17);
        EXPECT_EQ(request.left(6), GyrBytes({ 0, 0, 0, 8, 2, 'X' }));
        EXPECT_EQ(request.mid(6, 8), QByteArray("\x02MODE -n"));
        const unsigned short crc = CMDCrcChecksum::ComputeCrc(request, 0, 14);
        EXPECT_EQ(request.mid(14), GyrCrcTail(crc));
        // The 0x40 marker gives every tail byte bit 6 set and bit 7 clear.
        for (int i = 14; i < 17; ++i)
            EXPECT_EQ(static_cast<unsigned char>(request.at(i)) & 0xC0, 0x40);
    }
    struct Case {
        void (*setup)(CMDGyrentaModeTelegram&);
        const char* options;
    };
    // Measurement modes 1, 2 and 4 add "-n", "-c" and "-g" while mode 3 adds none;
    // SetLinearization(true) emits "-l0" and false emits "-l1".
    const Case cases[] = {
        { [](CMDGyrentaModeTelegram& m) { m.SetMeasurementMode(3); }, "" },
        { [](CMDGyrentaModeTelegram& m) { m.SetMeasurementMode(4); }, "-g" },
        { [](CMDGyrentaModeTelegram& m) { m.SetMeasurementMode(2); }, "-c" },
        { [](CMDGyrentaModeTelegram& m) {
             m.SetMeasurementMode(1);
             m.SetPlanesAveragingLevel(3);
         },
            "-n-m3" },
        { [](CMDGyrentaModeTelegram& m) { m.SetLinearization(true); }, "-l0" },
        { [](CMDGyrentaModeTelegram& m) { m.SetLinearization(false); }, "-l1" },
        { [](CMDGyrentaModeTelegram& m) {
             // Every value here is refused: each is one past the largest value accepted in the
             // next case (778, 8000, 65535), or negative, or 16 planes.
             m.SetPacketSize(779);
             m.SetKStep(8001);
             m.SetTStep(65536);
             m.SetBandRange(-1);
             m.SetPlanesAveragingLevel(16);
             m.SetInclinometerAveragingLevel(-3);
         },
            "" },
        { [](CMDGyrentaModeTelegram& m) {
             m.SetTStep(65535);
             m.SetPacketSize(778);
             m.SetKStep(8000);
             m.SetBandRange(0);
             m.SetInclinometerAveragingLevel(15);
         },
            "-i15-b778-t65535-k8000-f0" },
        { [](CMDGyrentaModeTelegram& m) {
             m.SetAndOption();
             m.SetOrOption();
             m.SetClearStatWords();
             // SetVMode accepts -2 and writes it with its sign, giving "-v-2".
             m.SetVMode(-2);
             m.SetRMode(7);
             m.SetSMode(0);
             m.SetMeasurementMode(4);
         },
            "-g-s0-r7-v-2-e-o-a" },
    };
    for (const Case& c : cases) {
        CMDGyrentaModeTelegram mode;
        c.setup(mode);
        EXPECT_EQ(data(mode), QByteArray("\x02MODE ") + c.options) << c.options;
    }
    // A refused value keeps the one set before.
    CMDGyrentaModeTelegram mode;
    mode.SetTStep(12);
    mode.SetTStep(70000);
    EXPECT_EQ(data(mode), QByteArray("\x02MODE -t12"));
}

TEST(GyrentaRequests, SweepAndServiceData)
{
    CMDGyrentaSweepStopTelegram stop;
    QByteArray request = *stop.CreateRequest();
    ASSERT_EQ(request.size(), 23);
    EXPECT_EQ(request.left(6), GyrBytes({ 0, 0, 0, 14, 2, 'X' }));
    EXPECT_EQ(request.mid(6, 14), QByteArray("\x02STOP 0000DBC0"));
    // The CRC here starts at byte 1; with a start value of 0, leading zero bytes leave the
    // register at 0, so this equals the CRC from byte 0 used for the other requests.
    EXPECT_EQ(request.mid(20), GyrCrcTail(CMDCrcChecksum::ComputeCrc(request, 1, 19)));

    const struct {
        QByteArray request;
        const char* data;
    } fixed[] = { { *CMDGyrentaSweepStartTelegram().CreateRequest(), "\x02START " },
        { *CMDGyrentaSweepPacketTelegram().CreateRequest(), "\x02PACKET" },
        { *CMDGyrentaSweepResendTelegram().CreateRequest(), "\x02RESEND" },
        { *CMDGyrentaInternalParametersTelegram().CreateRequest(), "\x02VIEW_PARA" } };
    // For each fixed request the length byte equals the data size n, the total is n + 9, and the
    // CRC covers bytes 0 to 5 + n.
    for (const auto& f : fixed) {
        const int n = int(qstrlen(f.data));
        ASSERT_EQ(f.request.size(), n + 9);
        EXPECT_EQ(f.request.at(3), char(n));
        EXPECT_EQ(f.request.mid(6, n), QByteArray(f.data));
        EXPECT_EQ(f.request.mid(6 + n), GyrCrcTail(CMDCrcChecksum::ComputeCrc(f.request, 0, 6 + n)));
    }

    CMDGyrentaSetAddressTelegram address;
    EXPECT_EQ(address.CreateRequest()->mid(6, 3), QByteArray("n=X"));
    address.SetRequestAddress(10);
    request = *address.CreateRequest();
    // Worked sum: 3 + 2 + 0x58 + 'n' + '=' + 'A' = 3 + 2 + 88 + 110 + 61 + 65 = 329 = 0x149, so
    // the tail is "+49".
    EXPECT_EQ(request, QByteArray::fromRawData("\0\0\0\x03\x02Xn=A+", 10) + "49");
    address.SetRequestAddress(16);
    // Unlike SetAddress, an out-of-range 16 here resets the requested address to 'X' instead of
    // keeping 'A'.
    EXPECT_EQ(address.CreateRequest()->mid(6, 3), QByteArray("n=X"));
    EXPECT_EQ(CMDGyrentaSetAddressTelegram::GetMinAddress(), 0);
    EXPECT_EQ(CMDGyrentaSetAddressTelegram::GetMaxAddress(), 15);

    CMDGyrentaSleepTelegram sleep;
    EXPECT_EQ(sleep.CreateRequest()->mid(6, 6), QByteArray("t=0000"));
    // The time is reduced to 16 bits, so 65596 becomes 60, and written with four digits.
    for (int time : { 60, 65536 + 60 }) {
        sleep.m_iSleepTime = time;
        EXPECT_EQ(sleep.CreateRequest()->mid(6, 6), QByteArray("t=0060")) << time;
    }
    sleep.m_iSleepTime = 65535;
    // 65535 has five digits and only the first four are sent.
    EXPECT_EQ(sleep.CreateRequest()->mid(6, 6), QByteArray("t=6553"));
}

// FindBegin returns the index of the first ';' followed by a byte other than ';', so a run of ';'
// starts at its last member ("ab;;x" gives 3), and -2 when there is no such ';', as with ";;;" or
// a trailing ';'.
TEST(GyrentaFraming, FindBeginAndLengthHeaders)
{
    CMDGyrentaTelegram telegram;
    EXPECT_EQ(telegram.FindBegin(nullptr), CMDTelegram::ANSWER_NO_BUFFER);
    const struct {
        QByteArray buffer;
        int begin;
    } begins[] = { { "", -2 }, { "abc", -2 }, { ";;;", -2 }, { ";;;0", 2 }, { "ab;;x", 3 }, { "a;", -2 },
        { ";x;;y", 0 } };
    for (const auto& b : begins)
        EXPECT_EQ(telegram.FindBegin(&b.buffer), b.begin) << b.buffer.toStdString();

    // Each telegram decodes its length bytes its own way: the error telegram reads two hex digits
    // (";1f" is 31, any non-hex byte gives -4), the internal-parameters telegram adds the two raw
    // bytes and subtracts 2 (1 + 5 - 2 = 4, 255 + 255 - 2 = 508) and refuses a zero byte, and the
    // sweep packet reads an unsigned 2x7 word from the low 7 bits of each byte (0x81 0x80 is 128,
    // 0x01 0x02 is 130).
    const struct {
        CMDGyrentaTelegram* telegram;
        QByteArray header;
        int length;
    } lengths[] = {
        { new CMDGyrentaErrorTelegram, ";1f\x02X", 31 },
        { new CMDGyrentaErrorTelegram, ";A0\x02X", 160 },
        { new CMDGyrentaErrorTelegram, ";G0\x02X", -4 },
        { new CMDGyrentaErrorTelegram, ";0 \x02X", -4 },
        { new CMDGyrentaInternalParametersTelegram, GyrBytes({ ';', 1, 5, 2, 'X' }), 4 },
        { new CMDGyrentaInternalParametersTelegram, GyrBytes({ ';', 0, 5, 2, 'X' }), -4 },
        { new CMDGyrentaInternalParametersTelegram, GyrBytes({ ';', 0xFF, 0xFF, 2, 'X' }), 508 },
        { new CMDGyrentaSweepPacketTelegram, GyrBytes({ ';', 0x81, 0x80, 2, 'X' }), 128 },
        { new CMDGyrentaSweepPacketTelegram, GyrBytes({ ';', 0xFF, 0xFF, 2, 'X' }), 16383 },
        { new CMDGyrentaSweepPacketTelegram, GyrBytes({ ';', 0x01, 0x02, 2, 'X' }), 130 },
    };
    for (const auto& l : lengths) {
        EXPECT_EQ(l.telegram->SetAnswerHeader(&l.header, 0), 0);
        EXPECT_EQ(l.telegram->GetAnswerDataLength(), l.length) << l.header.toHex().toStdString();
        delete l.telegram;
    }
    // Without a stored header the length cannot be decoded.
    EXPECT_EQ(CMDGyrentaErrorTelegram().GetAnswerDataLength(), CMDTelegram::ANSWER_WRONG_SIZE);
    const QByteArray shortHeader(";1f\x02");
    // A header needs five bytes up to the address; four are incomplete.
    EXPECT_EQ(telegram.SetAnswerHeader(&shortHeader, 0), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_EQ(telegram.SetAnswerHeader(nullptr, 0), CMDTelegram::ANSWER_NO_BUFFER);
}

// A 2x7 word is two bytes, each with bit 7 set, carrying a signed 14-bit value with the high
// byte's 7 bits first: 0x8180 is 1 * 128 + 0 = 128, and 0xC080 has bit 13 set and is -8192. A byte
// lacking bit 7 (0x7FFF, 0xFF7F) makes the word invalid and the value 0.
TEST(GyrentaFraming, TwoBySevenWords)
{
    const struct {
        unsigned short raw;
        int value;
        bool valid;
    } reads[] = { { 0xFFFF, -1, true }, { 0xC080, -8192, true }, { 0xBFFF, 8191, true }, { 0x7FFF, 0, false },
        { 0x8080, 0, true }, { 0x80FF, 127, true }, { 0x8180, 128, true }, { 0xFF7F, 0, false } };
    for (const auto& r : reads) {
        // The flag starts as the opposite of the expected result, so the call must write it either
        // way.
        bool valid = !r.valid;
        EXPECT_EQ(CMDGyrentaTelegram::Convert2x7FormatToInt(r.raw, &valid), r.value) << r.raw;
        EXPECT_EQ(valid, r.valid) << r.raw;
        EXPECT_EQ(CMDGyrentaTelegram::Convert2x7FormatToInt(r.raw, nullptr), r.value);
    }
    const struct {
        short value;
        unsigned short raw;
        bool valid;
    } writes[] = { { 8192, 0, false }, { -1, 0xFFFF, true }, { -8192, 0xC080, true }, { 8191, 0xBFFF, true },
        { -8193, 0, false }, { 0, 0x8080, true }, { 128, 0x8180, true } };
    // Writing accepts -8192 to 8191; 8192 and -8193 give 0 and an invalid flag.
    for (const auto& w : writes) {
        bool valid = !w.valid;
        EXPECT_EQ(CMDGyrentaTelegram::ConvertIntTo2x7Format(w.value, &valid), w.raw) << w.value;
        EXPECT_EQ(valid, w.valid) << w.value;
    }
    // Every 37th value of the range must survive the round trip.
    for (int v = -8192; v <= 8191; v += 37)
        EXPECT_EQ(CMDGyrentaTelegram::Convert2x7FormatToInt(
                      CMDGyrentaTelegram::ConvertIntTo2x7Format(short(v), nullptr), nullptr),
            v);
}

// The 34-byte answer is 5 framing bytes, 26 data bytes and the 3-byte sum tail. A result counts
// from the start of the buffer, so leading noise is included (3 + 34 = 37) and trailing bytes are
// not; missing bytes give -2, a broken tail -1. A ';' inside correctly summed data gives -5, but
// with a wrong sum -1 is returned instead.
TEST(GyrentaFraming, AnswerChecks)
{
    const QByteArray good = GyrSumAnswer(QByteArray("+GYRE_4 V1.00  ") + "ABCDEFGHIJK");
    ASSERT_EQ(good.size(), 34);
    const struct {
        QByteArray buffer;
        int result;
    } cases[] = {
        { good, 34 },
        { "xx;" + good + "yyy", 37 },
        { ";;" + good, 36 },
        { good.left(33), -2 },
        { good.left(4), -2 },
        { good.left(1), -2 },
        { good.left(31) + "+G1", -1 },
        { good.left(31) + "-00", -1 },
        { good.left(33) + char(good.at(33) == '0' ? '1' : '0'), -1 },
        { GyrSumAnswer("ab;cdefghijklmnopqrstuvwxy"), -5 },
        { GyrSumAnswer("ab;cdefghijklmnopqrstuvwxy").replace(31, 3, "+00"), -1 },
        // A header that is no length never completes: the caller times out.
        { ";zz\x02Xabc", -2 },
        { QByteArray(";FF\x02X") + QByteArray(250, 'a'), -2 },
    };
    for (const auto& c : cases) {
        CMDGyrentaVersionTelegram version;
        EXPECT_EQ(version.ParseAnswer(c.buffer), c.result) << c.buffer.toStdString();
    }
    // Lower-case length and sum digits are accepted.
    const QByteArray lower = GyrSumAnswer(QByteArray(26, 'a'), '0', true);
    ASSERT_EQ(lower.mid(1, 2), QByteArray("1a"));
    CMDGyrentaVersionTelegram version;
    EXPECT_EQ(version.ParseAnswer(lower), 34) << lower.toStdString();

    // The answer check neither checks the 0x02 nor the answering address.
    QByteArray other = GyrSumAnswer(QByteArray(26, 'a'), '7');
    EXPECT_EQ(version.ParseAnswer(other), 34);
    // ValidateAnswerHeader compares a wanted address with the one in the parsed answer: '7'
    // matches, 'X' matches any, '3' does not, and without a parsed answer it returns
    // ANSWER_WRONG_SIZE.
    EXPECT_EQ(version.ValidateAnswerHeader('7'), 0);
    EXPECT_EQ(version.ValidateAnswerHeader('X'), 0);
    EXPECT_EQ(version.ValidateAnswerHeader('3'), CMDTelegram::ANSWER_INVALID_HEADER);
    EXPECT_EQ(CMDGyrentaVersionTelegram().ValidateAnswerHeader('X'), CMDTelegram::ANSWER_WRONG_SIZE);

    int start = 0;
    int length = 0;
    EXPECT_EQ(version.CheckTelegram(nullptr, start, length), CMDTelegram::ANSWER_NO_BUFFER);
    EXPECT_FALSE(version.IsComplete(nullptr, start, length));
    start = -1;
    // A negative start is never complete.
    EXPECT_FALSE(version.IsComplete(&good, start, length));
    bool valid = true;
    // Before any answer the tail value is unknown: 0xFFFF with the flag cleared.
    EXPECT_EQ(CMDGyrentaVersionTelegram().GetAnswerCrcCheckSum(&valid), 0xFFFF);
    EXPECT_FALSE(valid);
}

// With mask 0xC000 each record has two words, so the 4 record bytes plus 5 header and 3 CRC bytes
// make 12. Flipping a bit in byte 10, inside the CRC tail, gives a CRC error and clears m_bAnswer.
TEST(GyrentaFraming, CrcAnswersOfEveryLengthType)
{
    const QByteArray records = GyrWord(1) + GyrWord(-1);
    CMDGyrentaSweepPacketTelegram packet;
    packet.m_ulFieldMask = 0xC000;
    EXPECT_EQ(packet.ParseAnswer(GyrPacket(records)), 12);
    EXPECT_TRUE(packet.m_bAnswer);
    QByteArray broken = GyrPacket(records);
    broken[10] = static_cast<char>(broken.at(10) ^ 0x01);
    EXPECT_EQ(packet.ParseAnswer(broken), CMDTelegram::ANSWER_CRC_ERROR);
    EXPECT_FALSE(packet.m_bAnswer);
    // A header promising 16383 bytes is incomplete until they are there.
    EXPECT_EQ(packet.ParseAnswer(GyrBytes({ ';', 0xFF, 0xFF, 2, 'X', 0x80, 0x80 })), -2);
}

// Coordinates, deviations, inclinometer values and temperature are in thousandths (1234 is 1.234,
// 120 is 0.12), transmissions and fields A, B and D are stored as read, field C is in tenths (123
// is 12.3), and the status words are four hex digits.
TEST(GyrentaData, SingleDataFields)
{
    const std::vector<int> fields
        = { 812, 790, 1234, 5, -2345, 6, 3456, 7, -4567, 8, 120, -340, 99999, 42, 0, -17, 23456 };
    CMDGyrentaSingleDataTelegram single;
    const QByteArray data = GyrSingleData(fields, "0400", "0480", 123, -9);
    ASSERT_EQ(data.size(), 105);
    const QByteArray answer = GyrSumAnswer(data);
    ASSERT_EQ(single.ParseAnswer(answer), answer.size());
    EXPECT_DOUBLE_EQ(single.m_dTransmission1, 812);
    EXPECT_DOUBLE_EQ(single.m_dTransmission2, 790);
    EXPECT_DOUBLE_EQ(single.m_dX1, 1.234);
    EXPECT_DOUBLE_EQ(single.m_dDeviationX1, 0.005);
    EXPECT_DOUBLE_EQ(single.m_dY1, -2.345);
    EXPECT_DOUBLE_EQ(single.m_dDeviationY1, 0.006);
    EXPECT_DOUBLE_EQ(single.m_dX2, 3.456);
    EXPECT_DOUBLE_EQ(single.m_dDeviationX2, 0.007);
    EXPECT_DOUBLE_EQ(single.m_dY2, -4.567);
    EXPECT_DOUBLE_EQ(single.m_dDeviationY2, 0.008);
    EXPECT_DOUBLE_EQ(single.m_dInclinometerX, 0.12);
    EXPECT_DOUBLE_EQ(single.m_dInclinometerY, -0.34);
    EXPECT_EQ(single.m_iFieldA, 42);
    EXPECT_EQ(single.m_iFieldB, -17);
    EXPECT_DOUBLE_EQ(single.m_dTemperature, 23.456);
    EXPECT_EQ(single.m_usFirstStatusWord, 0x0400);
    EXPECT_EQ(single.m_usSecondStatusWord, 0x0480);
    EXPECT_DOUBLE_EQ(single.m_dFieldC, 12.3);
    EXPECT_EQ(single.m_iFieldD, -9);

    // 104 bytes: the last field is cut, everything before it is stored.
    CMDGyrentaSingleDataTelegram cut;
    EXPECT_EQ(cut.ParseAnswer(GyrSumAnswer(data.left(104))), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_DOUBLE_EQ(cut.m_dFieldC, 12.3);
    EXPECT_DOUBLE_EQ(cut.m_dX1, 1.234);
    EXPECT_EQ(cut.m_usSecondStatusWord, 0x0480);
    EXPECT_EQ(cut.m_iFieldD, 0);

    // Blanks alone are no number; a blank and -125 is a coordinate of -0.125.
    QByteArray blanks = data;
    // Offset 20 is the fifth field, Y1; parsing stops at it, so X1 before it is stored and Y1
    // stays 0.
    blanks.replace(20, 5, "     ");
    CMDGyrentaSingleDataTelegram blank;
    EXPECT_EQ(blank.ParseAnswer(GyrSumAnswer(blanks)), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_DOUBLE_EQ(blank.m_dX1, 1.234);
    EXPECT_DOUBLE_EQ(blank.m_dY1, 0);
    blanks.replace(20, 5, " -125");
    EXPECT_GT(blank.ParseAnswer(GyrSumAnswer(blanks)), 0);
    EXPECT_DOUBLE_EQ(blank.m_dY1, -0.125);
    blanks.replace(20, 5, "12x45");
    EXPECT_EQ(blank.ParseAnswer(GyrSumAnswer(blanks)), CMDTelegram::ANSWER_UNKNOWN);

    // Status words are never refused: each character counts unchecked.
    QByteArray odd = data;
    odd.replace(86, 4, "00zz");
    EXPECT_GT(single.ParseAnswer(GyrSumAnswer(odd)), 0);
    // Letters are taken in upper case and reduced by 55 without a range check: 'z' counts as 'Z' -
    // 55 = 35, so "00zz" is 35 * 16 + 35 = 595.
    EXPECT_EQ(single.m_usFirstStatusWord, (('Z' - 55) << 4) + ('Z' - 55));
}

// The 70 bytes are eleven 5-byte fields and " 0000 0480  123". Temperature and field G are in
// tenths (235 is 23.5), coordinates and inclinometer values in thousandths, and transmissions and
// fields E and F are stored as read. The "noise" before ';' is skipped but counted in the result.
TEST(GyrentaData, ShortDataFields)
{
    QByteArray data;
    for (int v : { 7, 235, 801, 1500, -250, 799, -3000, 4000, 11, 50, -60 })
        data += GyrField(v);
    data += " 0000 0480  123";
    ASSERT_EQ(data.size(), 70);
    CMDGyrentaShortDataTelegram shortData;
    // Preset so that the parsed 0000 is seen to overwrite it.
    shortData.m_usFirstStatusWord = 0x1234;
    const QByteArray answer = "noise" + GyrSumAnswer(data);
    ASSERT_EQ(shortData.ParseAnswer(answer), answer.size());
    EXPECT_EQ(shortData.m_iFieldE, 7);
    EXPECT_DOUBLE_EQ(shortData.m_dTemperature, 23.5);
    EXPECT_EQ(shortData.m_iTransmission1, 801);
    EXPECT_DOUBLE_EQ(shortData.m_dX1, 1.5);
    EXPECT_DOUBLE_EQ(shortData.m_dY1, -0.25);
    EXPECT_EQ(shortData.m_iTransmission2, 799);
    EXPECT_DOUBLE_EQ(shortData.m_dX2, -3.0);
    EXPECT_DOUBLE_EQ(shortData.m_dY2, 4.0);
    EXPECT_EQ(shortData.m_iFieldF, 11);
    EXPECT_DOUBLE_EQ(shortData.m_dInclinometerX, 0.05);
    EXPECT_DOUBLE_EQ(shortData.m_dInclinometerY, -0.06);
    EXPECT_EQ(shortData.m_usFirstStatusWord, 0);
    EXPECT_EQ(shortData.m_usSecondStatusWord, 0x0480);
    EXPECT_DOUBLE_EQ(shortData.m_dFieldG, 12.3);

    CMDGyrentaTelegramStatus status;
    // W2 = 0x0480 must yield laser bits 0 and 6 and nothing else.
    const CMDStatusSet laser = status.LaserStatus(shortData);
    for (int bit = 0; bit < CMDCommon::LASER_STATUS_COUNT; ++bit)
        EXPECT_EQ(laser.IsSet(bit), bit == 0 || bit == 6) << bit;

    // Status words that lie outside a short answer are not read.
    CMDGyrentaShortDataTelegram cut;
    // 58 bytes hold the eleven fields and three more, ending before the first status word.
    EXPECT_EQ(cut.ParseAnswer(GyrSumAnswer(data.left(58))), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(cut.m_usFirstStatusWord, 0);
    EXPECT_DOUBLE_EQ(cut.m_dInclinometerY, -0.06);
}

// The mode answer is 5-byte tokens of a letter and four digits (T, K and F, an AND/OR token, L, M,
// B and I), optionally R, S and V, then a closing token whose third character sets the measurement
// mode. Without R, S and V, 'T' gives 1 and 'C' gives 2; with them, 'R' gives 4 and 'C' gives 6.
// An unknown letter, a missing or short closer, a wrong token letter or a non-digit gives -7.
TEST(GyrentaData, ModeAnswers)
{
    const QByteArray head = "T0010K0020F0030..ANDL0001M0003B0512I0002";
    CMDGyrentaModeTelegram mode;
    mode.SetSMode(3);
    mode.SetClearStatWords();
    // Parsing leaves m_bSFlag and m_bClearStatWords false even though SetSMode and
    // SetClearStatWords were called first.
    QByteArray answer = GyrCrcAnswer(GyrHexLength(45), head + ".xT..");
    ASSERT_EQ(mode.ParseAnswer(answer), answer.size());
    EXPECT_EQ(mode.m_iTStep, 10);
    EXPECT_EQ(mode.m_iKStep, 20);
    EXPECT_EQ(mode.m_iBandRange, 30);
    EXPECT_TRUE(mode.m_bAndOption);
    EXPECT_FALSE(mode.m_bOrOption);
    EXPECT_EQ(mode.m_iLinearization, 1);
    EXPECT_EQ(mode.m_iPlanesAveragingLevel, 3);
    EXPECT_EQ(mode.m_iPacketSize, 512);
    EXPECT_EQ(mode.m_iInclinometerAveragingLevel, 2);
    EXPECT_EQ(mode.m_iMeasurementMode, 1);
    EXPECT_FALSE(mode.m_bSFlag);
    EXPECT_FALSE(mode.m_bClearStatWords);

    const struct {
        QByteArray data;
        int result;
        int measurementMode;
    } cases[] = {
        { QByteArray(head).replace(15, 5, "+++OR") + ".xC..", 0, 2 },
        { QByteArray(head).replace(15, 5, "..OR.") + ".xT..", -7, 0 },
        { QByteArray(head).replace(20, 5, "L0000") + ".xT..", 0, 1 },
        { head + ".xZ..", -7, 0 },
        { head + "R0001S0002V0003.xR..", 0, 4 },
        { head + "R0001S0002V0003.xC..", 0, 6 },
        { head + "R0001S0002V0003", -7, 0 },
        { head + "R0001S0002V0003xxR..", -7, 0 },
        { head + "Q0001S0002V0003.xR..", -7, 0 },
        { head + ".xT", -7, 0 },
        { QByteArray(head).replace(0, 5, "K0010"), -7, 0 },
        { QByteArray(head).replace(26, 4, "00x3") + ".xT..", -7, 0 },
    };
    for (const auto& c : cases) {
        CMDGyrentaModeTelegram m;
        const QByteArray a = GyrCrcAnswer(GyrHexLength(c.data.size()), c.data);
        EXPECT_EQ(m.ParseAnswer(a), c.result == 0 ? a.size() : c.result) << c.data.toStdString();
        EXPECT_EQ(m.m_iMeasurementMode, c.measurementMode) << c.data.toStdString();
    }
    // The long form: R, S and V are stored; a failure keeps what came before.
    CMDGyrentaModeTelegram longForm;
    longForm.ParseAnswer(GyrCrcAnswer(GyrHexLength(60), head + "R0001S0002V0003.xR.."));
    EXPECT_EQ(longForm.m_iRMode, 1);
    EXPECT_EQ(longForm.m_iSMode, 2);
    EXPECT_EQ(longForm.m_iVMode, 3);
    CMDGyrentaModeTelegram partial;
    const QByteArray bad = QByteArray(head).replace(30, 5, "B05x2");
    EXPECT_EQ(partial.ParseAnswer(GyrCrcAnswer(GyrHexLength(40), bad)), -7);
    EXPECT_EQ(partial.m_iPlanesAveragingLevel, 3);
    EXPECT_EQ(partial.m_iPacketSize, -1);
    EXPECT_EQ(partial.m_iInclinometerAveragingLevel, -1);
}

// The error answer is two hex status words and a five-character error number. The status words are
// stored before the number is read, so a bad number still updates them while the old 17 remains.
TEST(GyrentaService, ErrorAndSleepAnswers)
{
    CMDGyrentaErrorTelegram error;
    QByteArray answer = GyrSumAnswer(" 0400 1800   17");
    ASSERT_EQ(error.ParseAnswer(answer), answer.size());
    EXPECT_EQ(error.m_usFirstStatusWord, 0x0400);
    EXPECT_EQ(error.m_usSecondStatusWord, 0x1800);
    EXPECT_EQ(error.m_iErrorNumber, 17);
    EXPECT_EQ(error.ParseAnswer(GyrSumAnswer(" 0001 0002  x17")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(error.m_usSecondStatusWord, 0x0002);
    EXPECT_EQ(error.m_iErrorNumber, 17);

    CMDGyrentaSleepTelegram sleep;
    // The sleep answer must be "t=" and four digits; anything else is refused and leaves the
    // stored time.
    answer = GyrSumAnswer("t=0120");
    ASSERT_EQ(sleep.ParseAnswer(answer), answer.size());
    EXPECT_EQ(sleep.m_iSleepTime, 120);
    EXPECT_EQ(sleep.ParseAnswer(GyrSumAnswer("t=12")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(sleep.ParseAnswer(GyrSumAnswer("x=0120")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(sleep.m_iSleepTime, 120);
}

// The version answer's layout follows its data length: 49 bytes split 14, 19 and 16 into texts C,
// D and E with firmware kind 1, and 26 bytes split 15 and 11 into texts A and B with kind 2. A
// 10-byte answer is refused with kind 0 and text A cleared, and each layout clears the texts of
// the other.
TEST(GyrentaService, VersionAndAddressLayouts)
{
    const QByteArray longData = "+GYRE_BOOT 1.2" + QByteArray("Boot loader 2019-04") + "Serial 00012345 ";
    ASSERT_EQ(longData.size(), 49);
    CMDGyrentaVersionTelegram version;
    QByteArray answer = GyrSumAnswer(longData);
    ASSERT_EQ(version.ParseAnswer(answer), answer.size());
    EXPECT_EQ(version.m_iFirmwareKind, 1);
    EXPECT_EQ(version.m_TextC, QString("+GYRE_BOOT 1.2"));
    EXPECT_EQ(version.m_TextD, QString("Boot loader 2019-04"));
    EXPECT_EQ(version.m_TextE, QString("Serial 00012345 "));
    EXPECT_TRUE(version.m_TextA.isEmpty());
    EXPECT_TRUE(version.m_TextC.contains(CMDGyrentaVersionTelegram::GetVersionString()) == false);
    EXPECT_EQ(CMDGyrentaVersionTelegram::GetVersionString(), QString("+GYRE_4"));

    const QByteArray shortData = "+Tolvak V3.10  " + QByteArray("SN 0004711 ");
    ASSERT_EQ(shortData.size(), 26);
    answer = GyrSumAnswer(shortData);
    ASSERT_EQ(version.ParseAnswer(answer), answer.size());
    EXPECT_EQ(version.m_iFirmwareKind, 2);
    EXPECT_EQ(version.m_TextA, QString("+Tolvak V3.10  "));
    EXPECT_EQ(version.m_TextB, QString("SN 0004711 "));
    EXPECT_TRUE(version.m_TextC.isEmpty());
    EXPECT_TRUE(version.m_TextD.isEmpty());
    EXPECT_TRUE(version.m_TextE.isEmpty());

    EXPECT_EQ(version.ParseAnswer(GyrSumAnswer("+GYRE_4 V1")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(version.m_iFirmwareKind, 0);
    EXPECT_TRUE(version.m_TextA.isEmpty());
    QByteArray gyre4 = longData;
    gyre4.replace(0, 10, "+GYRE_4 V2");
    version.ParseAnswer(GyrSumAnswer(gyre4));
    EXPECT_EQ(version.m_iFirmwareKind, 1);
    EXPECT_TRUE(version.m_TextC.contains(CMDGyrentaVersionTelegram::GetVersionString()));
    // The kind for the long layout depends on its leading text, and the match is case sensitive:
    // the lower-case spelling gives 0.
    gyre4.replace(0, 10, "+gyre_4 V2");
    version.ParseAnswer(GyrSumAnswer(gyre4));
    EXPECT_EQ(version.m_iFirmwareKind, 0);

    // The set-address answer uses the 26-byte layout; one byte more is refused and leaves text A
    // empty.
    CMDGyrentaSetAddressTelegram address;
    answer = GyrSumAnswer(shortData);
    ASSERT_EQ(address.ParseAnswer(answer), answer.size());
    EXPECT_EQ(address.m_TextB, QString("SN 0004711 "));
    EXPECT_EQ(address.ParseAnswer(GyrSumAnswer(shortData + "x")), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_TRUE(address.m_TextA.isEmpty());
}

TEST(GyrentaService, InternalParameterTokens)
{
    auto parse = [](CMDGyrentaInternalParametersTelegram& t, const QByteArray& data) {
        // The two raw length bytes sum to the data size plus 2: for 16 data bytes n = 18, sent as
        // 9 and 9.
        const int n = data.size() + 2;
        const QByteArray answer = GyrCrcAnswer(GyrBytes({ n / 2, n - n / 2 }), data);
        return t.ParseAnswer(answer) == answer.size();
    };
    CMDGyrentaInternalParametersTelegram params;
    // Tokens in order: serial number, second text, plain distance in tenths (1234 is 123.4), then
    // two integer fields.
    ASSERT_TRUE(parse(params, " SN123 0506+1234"));
    EXPECT_EQ(params.m_SerialNumber, QString("SN123"));
    EXPECT_EQ(params.m_SecondText, QString("0506"));
    EXPECT_DOUBLE_EQ(params.m_dPlainDistance, 123.4);

    ASSERT_TRUE(parse(params, "AB-12 2020 500 7 Det1 1-2 3 Det2 4 x-5 Inkl-33 1.5-0.25 7 end"));
    // The text token is cut at the sign: "12" is the second text.
    EXPECT_EQ(params.m_SerialNumber, QString("AB"));
    EXPECT_EQ(params.m_SecondText, QString("12"));
    // 2020 in tenths is 202.0.
    EXPECT_DOUBLE_EQ(params.m_dPlainDistance, 202.0);
    EXPECT_EQ(params.m_iField3, 500);
    EXPECT_EQ(params.m_iField4, 7);
    // Token 5 opens table 1 without being stored.
    EXPECT_EQ(params.m_Table1, (QVector<int> { 1, -2, 3 }));
    // In table 2 the non-numeric "x" counts as 0 and "-5" becomes a separate entry.
    EXPECT_EQ(params.m_Table2, (QVector<int> { 4, 0, -5 }));
    // The sign after "Inkl" splits the token, and the header holds 33 without it.
    EXPECT_EQ(params.m_iInclinometerHeader, 33);
    // The inclinometer table holds floats; "end" counts as 0.
    EXPECT_EQ(params.m_InclinometerTable, (QVector<float> { 1.5f, -0.25f, 7.0f, 0.0f }));

    // A blank in front of a sign ends a token that is empty (a 0).
    ASSERT_TRUE(parse(params, "A B 1 2 3 T 4 -5 Det2 6 Inkl 7 8"));
    // Token 5 here is "T" and still opens table 1, which then reads 4, the empty token before
    // "-5", and -5.
    EXPECT_EQ(params.m_Table1, (QVector<int> { 4, 0, -5 }));

    // A new answer empties the tables; texts stay until their token comes.
    ASSERT_TRUE(parse(params, "ONLY"));
    EXPECT_EQ(params.m_SerialNumber, QString("ONLY"));
    EXPECT_EQ(params.m_SecondText, QString("B"));
    EXPECT_TRUE(params.m_Table1.isEmpty());
    EXPECT_TRUE(params.m_InclinometerTable.isEmpty());

    // An unknown mode (9), or 100 as the second argument, sends the parser back to MODE_HEADER
    // without storing a value.
    EXPECT_EQ(
        params.SetInternalValue(0, 2, 0, static_cast<CMDGyrentaInternalParametersTelegram::EMode>(9), ' '),
        CMDGyrentaInternalParametersTelegram::MODE_HEADER);
    EXPECT_EQ(params.SetInternalValue(0, 100, 0, CMDGyrentaInternalParametersTelegram::MODE_TABLE1, ' '),
        CMDGyrentaInternalParametersTelegram::MODE_HEADER);
    EXPECT_TRUE(params.m_Table1.isEmpty());
}

// Values are 2x7 words scaled by 0.001 in single precision and then widened, which is why 1
// becomes 0.0010000000474974513 rather than 0.001. Status words keep the 14-bit value
// sign-extended to 16 bits, so -1 is stored as 0xFFFF.
TEST(GyrentaSweep, PacketRecords)
{
    // Two records of the 0xDBC0 fields: x1, y1, incl X, incl Y, x2, y2, W1, W2.
    QByteArray records;
    for (int v : { 1, -1, 1234, -8192, 8191, 0, 0x1234, -1 })
        records += GyrWord(v);
    for (int v : { 2, -2, 20, 30, 40, 50, 0x0400, 0x0048 })
        records += GyrWord(v);
    ASSERT_EQ(records.size(), 32);
    CMDGyrentaSweepPacketTelegram packet;
    QByteArray answer = GyrPacket(records);
    ASSERT_EQ(packet.ParseAnswer(answer), answer.size());
    EXPECT_TRUE(packet.m_bAnswer);
    // 32 bytes are two records of eight 2-byte words.
    EXPECT_EQ(packet.m_iRecordCount, 2);
    EXPECT_EQ(packet.m_X1, (QLinkedList<double> { 0.0010000000474974513, 0.0020000000949949026 }));
    EXPECT_EQ(packet.m_Y1.first(), -0.0010000000474974513);
    EXPECT_EQ(packet.m_InclinometerX.first(), 1.2340000867843628);
    EXPECT_EQ(packet.m_InclinometerY.first(), double(-8192 * 0.001f));
    EXPECT_EQ(packet.m_X2.first(), double(8191 * 0.001f));
    EXPECT_EQ(packet.m_Y2.size(), 2);
    EXPECT_EQ(packet.m_FirstStatusWords, (QLinkedList<unsigned short> { 0x1234, 0x0400 }));
    EXPECT_EQ(packet.m_SecondStatusWords, (QLinkedList<unsigned short> { 0xFFFF, 0x0048 }));
    EXPECT_TRUE(packet.m_List17.isEmpty());
    EXPECT_TRUE(packet.m_List13.isEmpty());
    EXPECT_TRUE(packet.m_List4.isEmpty());
    EXPECT_TRUE(packet.m_List0.isEmpty());

    // 20 bytes: one record and the first two values of the next.
    answer = GyrPacket(records.left(20));
    ASSERT_EQ(packet.ParseAnswer(answer), answer.size());
    // A partial record adds the values it reaches but is not counted.
    EXPECT_EQ(packet.m_iRecordCount, 1);
    EXPECT_EQ(packet.m_X1.size(), 2);
    EXPECT_EQ(packet.m_Y1.size(), 2);
    EXPECT_EQ(packet.m_InclinometerX.size(), 1);
    EXPECT_EQ(packet.m_SecondStatusWords.size(), 1);

    // The raw word 0x80 0x81 of x1 is the single-precision 0.001; bit 7 keeps 16 bits.
    EXPECT_EQ(packet.ParseDataBuffer("\x80\x81\xFF\xFF", 4, 0x8080), 1);
    EXPECT_EQ(packet.m_X1.first(), 0.0010000000474974513);
    EXPECT_EQ(packet.m_FirstStatusWords.first(), 65535);
    EXPECT_EQ(packet.ParseDataBuffer("\xFF\xFF", 2, 0x8000), 1);
    EXPECT_EQ(packet.m_X1.first(), -0.0010000000474974513);
    // Every field of the mask, bit 5 read and dropped, bytes without bit 7 as 0.
    EXPECT_EQ(packet.ParseDataBuffer(QByteArray(36, '\x81').constData(), 36, 0x3FFFF), 1);
    EXPECT_EQ(packet.m_List17.size() + packet.m_List16.size() + packet.m_List13.size()
            + packet.m_List10.size() + packet.m_List4.size() + packet.m_List3.size() + packet.m_List2.size()
            + packet.m_List1.size() + packet.m_List0.size(),
        9);
    // 0x81 0x81 is 1 * 128 + 1 = 129.
    EXPECT_EQ(packet.m_List4.first(), 129);
    EXPECT_EQ(packet.ParseDataBuffer("\x01\x81", 2, 0x1), 1);
    EXPECT_EQ(packet.m_List0.first(), 0.0);
    // A mask of 0 reads nothing and still empties the lists from the previous call.
    EXPECT_EQ(packet.ParseDataBuffer("\x81\x81", 2, 0), 0);
    EXPECT_TRUE(packet.m_List0.isEmpty());
    // A null buffer, a single byte, or a mask bit above those used here (1 << 20) gives no
    // records.
    EXPECT_EQ(packet.ParseDataBuffer(nullptr, 2, 0xDBC0), 0);
    EXPECT_EQ(packet.ParseDataBuffer("\x81", 1, 0xDBC0), 0);
    EXPECT_EQ(packet.ParseDataBuffer("\x81\x81", 2, 1ul << 20), 0);
}

// Control answers are runs of three equal bytes, 0x06 for acknowledge and 0x15 for refusal; the
// result counts through the first run found, including any bytes before it.
TEST(GyrentaSweep, ControlRuns)
{
    const QByteArray ack("\x06\x06\x06");
    const QByteArray nak("\x15\x15\x15");
    CMDGyrentaSweepPacketTelegram packet;
    EXPECT_EQ(packet.ParseAnswer("x" + ack), 4);
    EXPECT_TRUE(packet.m_bAnswer);
    EXPECT_EQ(packet.m_iRecordCount, 0);
    // The refusal run comes first, so parsing stops after 2 + 3 bytes and m_bAnswer is false.
    EXPECT_EQ(packet.ParseAnswer("ab" + nak + ack), 5);
    EXPECT_FALSE(packet.m_bAnswer);
    CMDGyrentaSweepResendTelegram resend;
    EXPECT_EQ(resend.ParseAnswer(ack), 3);
    EXPECT_TRUE(resend.m_bAnswer);
    EXPECT_EQ(resend.ParseAnswer(nak), 3);
    EXPECT_FALSE(resend.m_bAnswer);

    // The stop request takes no acknowledge: its answer is the first packet.
    CMDGyrentaSweepStopTelegram stop;
    EXPECT_EQ(stop.ParseAnswer(ack), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_FALSE(stop.m_bAnswer);
    EXPECT_EQ(stop.ParseAnswer(nak), 3);
    // Eight 2x7 words are 16 bytes, one full record.
    const QByteArray packetAnswer = GyrPacket(GyrWord(5).repeated(8));
    EXPECT_EQ(stop.ParseAnswer(ack + packetAnswer), 3 + packetAnswer.size());
    EXPECT_TRUE(stop.m_bAnswer);
    EXPECT_EQ(stop.m_iRecordCount, 1);

    // A zero byte ends the search for a run.
    EXPECT_EQ(packet.ParseAnswer(QByteArray("\0", 1) + ack), CMDTelegram::ANSWER_INCOMPLETE);

    CMDGyrentaSweepStartTelegram start;
    EXPECT_EQ(start.ParseAnswer(ack), 3);
    EXPECT_TRUE(start.m_bAcknowledge);
    EXPECT_EQ(start.ParseAnswer("z" + nak), 4);
    EXPECT_FALSE(start.m_bAcknowledge);
    // A started but unfinished run is incomplete, while bytes with no control value at all, or
    // none, are unknown.
    EXPECT_EQ(start.ParseAnswer("\x06\x06"), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_EQ(start.ParseAnswer("\x15"), CMDTelegram::ANSWER_INCOMPLETE);
    EXPECT_EQ(start.ParseAnswer("abc"), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(start.ParseAnswer(""), CMDTelegram::ANSWER_UNKNOWN);
    EXPECT_EQ(start.GetAnswerTimeout(), 500);
    // The start telegram announces no values, while the stop telegram announces the sweep device
    // status.
    EXPECT_TRUE(CMDGyrentaSweepStartTelegram::GetSupportedValuesSet().IsClear());
    EXPECT_TRUE(CMDGyrentaSweepStopTelegram::GetSupportedValuesSet().IsSet(
        JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS));
}

// Each row sets W2 and lists every laser bit and device bit it must produce; all other bits in 0
// to 15 and 0 to 43 must stay clear. 0x0048 and 0x0010 both map to laser bit 4, and 0x3800
// combines the device bits of 0x0800, 0x1000 and 0x2000.
TEST(GyrentaStatus, StatusBits)
{
    CMDGyrentaTelegramStatus status;
    CMDGyrentaErrorTelegram t;
    const struct {
        unsigned short w2;
        std::vector<int> laser;
        std::vector<int> device;
    } cases[] = {
        { 0x0048, { 4 }, {} },
        { 0x0004, { 1 }, {} },
        { 0x0200, { 1 }, {} },
        { 0x07E0, { 0, 1, 2, 6, 7, 8 }, {} },
        { 0x0010, { 4 }, {} },
        { 0x0800, {}, { 11 } },
        { 0x1000, {}, { 6 } },
        { 0x2000, {}, { 5 } },
        { 0x3800, {}, { 5, 6, 11 } },
    };
    t.m_usFirstStatusWord = 0x0001;
    for (const auto& c : cases) {
        t.m_usSecondStatusWord = c.w2;
        const CMDStatusSet laser = status.LaserStatus(t);
        const CMDStatusSet device = status.DeviceStatus(t, CMDCommon::DEVICE_STATUS_DATA_WRITE_FAILED);
        for (int bit = 0; bit < 16; ++bit)
            EXPECT_EQ(laser.IsSet(bit), std::find(c.laser.begin(), c.laser.end(), bit) != c.laser.end())
                << c.w2 << " laser " << bit;
        for (int bit = 0; bit < 44; ++bit)
            EXPECT_EQ(device.IsSet(bit), std::find(c.device.begin(), c.device.end(), bit) != c.device.end())
                << c.w2 << " device " << bit;
    }
    // With both words 0 the passed-in READY status is kept and linearisation is reported active;
    // with W1 = 0x0400 battery low is reported, and neither the passed-in AUTO_START nor
    // linearisation is.
    t.m_usSecondStatusWord = 0;
    t.m_usFirstStatusWord = 0;
    CMDStatusSet device = status.DeviceStatus(t, CMDCommon::DEVICE_STATUS_DEVICE_READY);
    EXPECT_TRUE(device.IsSet(CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE));
    EXPECT_TRUE(device.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY));
    t.m_usFirstStatusWord = 0x0400;
    device = status.DeviceStatus(t, CMDCommon::DEVICE_STATUS_AUTO_START);
    EXPECT_TRUE(device.IsSet(CMDCommon::DEVICE_STATUS_BATTERY_LOW));
    EXPECT_FALSE(device.IsSet(CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE));
    EXPECT_FALSE(device.IsSet(CMDCommon::DEVICE_STATUS_AUTO_START));
}

// Rows give the mode, W2 and the four coordinates with the expected laser position as an int. In
// DEVICE_MODE_1, 2.5 on x1 gives 4, 5 on both planes gives 2, 8 on both gives 1, and 5 on the
// second plane alone gives 6; mode 2 reacts to y as well, 7.9 giving 5 and 8 giving 1. In mode 4
// only the first plane counts (x2 = 100 gives 5) and -8 counts like 8. The W2 bits 0x80, 0x0100
// and 0x20 give 2 in modes 1, 2 and 4, or 1 with a large coordinate.
TEST(GyrentaStatus, LaserPositions)
{
    CMDGyrentaTelegramStatus status;
    CMDGyrentaErrorTelegram t;
    const CMDCommon::EDeviceMode normal = CMDCommon::DEVICE_MODE_1;
    const struct {
        CMDCommon::EDeviceMode mode;
        unsigned short w2;
        double x1, y1, x2, y2;
        int position;
    } cases[] = {
        { normal, 0, 0, 0, 0, 0, 5 },
        { normal, 0, 2.5, 0, 0, 0, 4 },
        { normal, 0, 5, 0, 5, 0, 2 },
        { normal, 0, 8, 0, 8, 0, 1 },
        { normal, 0, 0, 0, 5, 0, 6 },
        { normal, 0x80, 0, 0, 0, 0, 2 },
        { normal, 0x80, 0, 0, 9, 0, 1 },
        { normal, 0x08, 0, 0, 0, 0, 5 },
        { CMDCommon::DEVICE_MODE_8, 0, 0, 0, 0, 4.9, 4 },
        { CMDCommon::DEVICE_MODE_2, 0, 0, 7.9, 0, 7.9, 5 },
        { CMDCommon::DEVICE_MODE_2, 0, 0, 8, 0, 8, 1 },
        { CMDCommon::DEVICE_MODE_2, 0, 2.5, 0, 2.5, 0, 4 },
        { CMDCommon::DEVICE_MODE_2, 0, 5, 0, 5, 0, 2 },
        { CMDCommon::DEVICE_MODE_2, 0x0100, 0, 0, 0, 0, 2 },
        { CMDCommon::DEVICE_MODE_2, 0x0100, 0, 8, 0, 0, 1 },
        { CMDCommon::DEVICE_MODE_2, 0, 0, 0, 5, 0, 6 },
        { CMDCommon::DEVICE_MODE_4, 0, 0, 0, 100, 0, 5 },
        { CMDCommon::DEVICE_MODE_4, 0, 2.5, 0, 0, 0, 4 },
        { CMDCommon::DEVICE_MODE_4, 0, 5, 0, 0, 0, 2 },
        { CMDCommon::DEVICE_MODE_4, 0, 0, -8, 0, 0, 1 },
        { CMDCommon::DEVICE_MODE_4, 0x20, 0, 0, 100, 0, 2 },
        { CMDCommon::DEVICE_MODE_4, 0x20, 0, 8, 0, 0, 1 },
    };
    for (const auto& c : cases) {
        t.m_usSecondStatusWord = c.w2;
        EXPECT_EQ(status.LaserPosition(t, c.x1, c.y1, c.x2, c.y2, c.mode), c.position)
            << "mode " << c.mode << " w2 " << c.w2 << " " << c.x1 << " " << c.y1 << " " << c.x2 << " "
            << c.y2;
    }
}
