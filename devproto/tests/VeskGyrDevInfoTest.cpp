/*
 * Tests the VeskGyr device-information telegram against frames built by the test wire helper. Two
 * helpers copy bytes between QByteArray and CMDBuffer, and a third builds a sensor's 0x301 answer
 * to a 0x300 request whose first four data bytes hold the value 4711. One test compares the
 * request frame byte for byte with the helper's own framing and with the plain Vesk form. The
 * other feeds a table of received byte strings to ParseAnsMDB and checks each returned status,
 * then checks NACK decoding and parsing from the buffer the telegram unstuffs into.
 */
#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskGyrTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <QByteArray>

using k4test::VeskWire;

namespace {

// The buffer is resized first because GetData(i) addresses a byte that must already exist. Each
// char is then cast to unsigned char and copied one at a time.
CMDBuffer DevInfoBuffer(const QByteArray& bytes)
{
    CMDBuffer buffer;
    buffer.Resize(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        *buffer.GetData(i) = static_cast<unsigned char>(bytes.at(i));
    return buffer;
}

QByteArray DevInfoBytes(const CMDBuffer& buffer)
{
    // The QByteArray spans the buffer's whole Size() from its first byte, so a request frame can
    // be compared with an expected byte string.
    return QByteArray(reinterpret_cast<const char*>(buffer.GetData()), buffer.Size());
}

// A sensor's answer 0x301 to a request with the TCN, 322 data bytes.
QByteArray DevInfoAnswer(quint16 deviceClass, quint8 tcn, int dataLength = 322, bool zeroRuns = true)
{
    VeskWire::Header request;
    request.deviceClass = deviceClass;
    request.tcn = tcn;
    request.telegramId = 0x300;
    // The data length is a parameter so the "short data" case can build a 320-byte answer. Every
    // byte after the leading four stays zero.
    QByteArray data(dataLength, '\0');
    data.replace(0, 4, VeskWire::U32(4711));
    // zeroRuns is passed straight through to the wire helper, so one answer can be built with or
    // without escaped zero runs.
    return VeskWire::Telegram(VeskWire::AnswerTo(request, 0x301, 4711), data, zeroRuns);
}

} // namespace

TEST(VeskGyrDevInfoTest, TheRequestInVeskGyrForm)
{
    CMDBuffer wire;
    CMDBuffer work;
    // TCN 5. The wire and work buffers are passed by reference, and the test reuses them for the
    // Vesk telegram below.
    CMDVeskGyrTelegramDevInfo gyr(5, wire, work);
    EXPECT_TRUE(gyr.IsBufferForm());
    EXPECT_EQ(gyr.GetAnswerTimeout(), 200);
    EXPECT_EQ(gyr.GetClassName(), "CMDVeskGyrTelegramDevInfo");
    const QByteArray expected("\x10\x00\x00\x12\x40\x00\x15\x48\x00\x03\x05\x00\x00\x12\x40\x73\xD8\x14", 18);
    ASSERT_NE(gyr.CreateReqMDB(), nullptr);
    EXPECT_EQ(DevInfoBytes(*gyr.CreateReqMDB()), expected);
    VeskWire::Header header;
    header.deviceClass = VeskWire::CLASS_VESKGYR;
    header.telegramId = 0x300;
    header.tcn = 5;
    // The wire helper must build the same 18 bytes from nothing but a header and empty data, so
    // the telegram's framing and the simulator's framing cannot drift apart.
    EXPECT_EQ(VeskWire::Telegram(header, QByteArray(), true), expected);

    // The Vesk form: class 0x4805 and no escaped zero runs.
    CMDVeskTelegramDevInfo vesk(5, wire, work);
    // With the same TCN, the Vesk request comes out 16 bytes long against 18 for the VeskGyr form.
    EXPECT_EQ(DevInfoBytes(*vesk.CreateReqMDB()),
        QByteArray("\x10\x00\x00\x00\x00\x05\x48\x00\x03\x05\x00\x00\x00\x16\x58\x14", 16));
}

TEST(VeskGyrDevInfoTest, OnlyTheVeskGyrAnswerToThisRequestIsAccepted)
{
    struct Case {
        const char* name;
        QByteArray received;
        int status;
    };
    QByteArray badCrc = DevInfoAnswer(VeskWire::CLASS_VESKGYR, 0);
    // Flipping the lowest bit of the byte before the last one leaves the frame whole but makes the
    // parse report ANSWER_CRC_ERROR.
    badCrc[badCrc.size() - 2] = char(badCrc.at(badCrc.size() - 2) ^ 0x01);
    VeskWire::Header nackHeader;
    nackHeader.deviceClass = VeskWire::CLASS_VESKGYR;
    // The NACK carries code 11, which GetNackCode returns once the NACK is parsed further down.
    const QByteArray nack = VeskWire::Telegram(
        VeskWire::AnswerTo(nackHeader, VeskWire::ID_NACK, 1), VeskWire::NackData(11, 1), true);
    VeskWire::Header other = nackHeader;
    other.telegramId = 0x303;
    // A well-framed telegram with id 0x303 and 322 data bytes. Its framing passes, but the parse
    // rejects it as ANSWER_INVALID_CHAR because it is not the 0x301 answer.
    const QByteArray otherAnswer = VeskWire::Telegram(other, QByteArray(322, '\x01'), true);
    const QByteArray good = DevInfoAnswer(VeskWire::CLASS_VESKGYR, 0);
    // A status equal to a byte count means the answer was accepted and that many bytes were
    // consumed. In "behind noise" the seven bytes in front of the frame count too, giving
    // good.size() + 7. A NACK is also accepted with its own length.
    const Case cases[] = {
        { "answer", good, good.size() },
        { "behind noise", "\x14\x01noise" + good, good.size() + 7 },
        { "without end byte", good.left(good.size() - 1), CMDTelegram::ANSWER_INCOMPLETE },
        { "nothing", QByteArray(), CMDTelegram::ANSWER_INCOMPLETE },
        { "a Vesk sensor", DevInfoAnswer(VeskWire::CLASS_VESK, 0), CMDTelegram::ANSWER_INVALID_HEADER },
        { "another TCN", DevInfoAnswer(VeskWire::CLASS_VESKGYR, 1), CMDTelegram::ANSWER_INVALID_HEADER },
        { "wrong CRC", badCrc, CMDTelegram::ANSWER_CRC_ERROR },
        { "short data", DevInfoAnswer(VeskWire::CLASS_VESKGYR, 0, 320), CMDTelegram::ANSWER_INVALID_CHAR },
        { "another answer", otherAnswer, CMDTelegram::ANSWER_INVALID_CHAR },
        { "longer than 668 bytes", QByteArray(669, '\x11'), CMDTelegram::ANSWER_WRONG_SIZE },
        { "a NACK", nack, nack.size() },
    };
    // Each case gets fresh buffers and a telegram with TCN 0, so the answers built with TCN 0
    // match and the TCN 1 answer is refused with ANSWER_INVALID_HEADER.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMDBuffer wire;
        CMDBuffer work;
        CMDVeskGyrTelegramDevInfo telegram(0, wire, work);
        // The request is created before the parse, so each case is checked against a pending TCN 0
        // request.
        telegram.CreateReqMDB();
        EXPECT_EQ(telegram.ParseAnsMDB(DevInfoBuffer(c.received)), c.status);
    }
    CMDBuffer wire;
    CMDBuffer work;
    // No request is created for this telegram, yet the NACK still parses to a non-negative status.
    CMDVeskGyrTelegramDevInfo telegram(0, wire, work);
    ASSERT_GE(telegram.ParseAnsMDB(DevInfoBuffer(nack)), 0);
    EXPECT_TRUE(telegram.IsAnswerNack());
    EXPECT_EQ(telegram.GetNackCode(), 11);
    // The answer is unstuffed from the buffer the transport received it in.
    CMDBuffer received = DevInfoBuffer(good);
    CMDVeskGyrTelegramDevInfo shared(0, wire, received);
    // The parse still returns the full answer length and reads 4711 from the first four data
    // bytes, even though the input buffer is also the work buffer.
    EXPECT_EQ(shared.ParseAnsMDB(received), good.size());
    EXPECT_EQ(shared.GetAnswerSerialNum(), 4711u);
}
