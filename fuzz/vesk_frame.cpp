// Answers of the newer sensors' binary protocol as the transport offers them:
// the growing receive buffer after each read, checked by the frame of a
// request. The first byte chooses the request (device class, serial, TCN);
// the rest is the line.

#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskTelegram.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/vesk/VeskWire.h"

#include <cstring>

namespace {

// A request of the chosen kind: bits 0-1 the device class (Vesk, the
// rotating-shaft variant, the laser), bit 2 a serial number, bits 3-7 the TCN.
class VeskFrameFuzzTelegram : public CMDVeskTelegram {
public:
    VeskFrameFuzzTelegram(unsigned char choice, CMDBuffer& wire, CMDBuffer& work)
        : CMDVeskTelegram(static_cast<unsigned char>(choice >> 3), wire, work)
    {
        if ((choice & 3) == 1) {
            m_eDeviceType = DEVICE_CLASS_VESKGYR;
            m_RequestHeader.DeviceClassID = DEVICE_CLASS_VESKGYR;
            m_bZeroRunEscaping = true;
        } else if ((choice & 3) == 2) {
            SetCommunicationTypeToLaser();
        }
        if (choice & 4)
            SetRequestSerialNum(0x00131110);
    }
};

CMDBuffer VeskFrameFuzzBuffer(const uint8_t* data, size_t size)
{
    CMDBuffer buffer(static_cast<int>(size));
    if (size > 0)
        std::memcpy(buffer.GetData(), data, size);
    return buffer;
}

// The frame round trip on whatever raw telegram an input decoded to.
void VeskFrameFuzzRoundTrip(CMDVeskTelegram& telegram, const CMDBuffer& raw)
{
    CMDBuffer frame;
    telegram.Encode(raw, frame);
    K4_FUZZ_CHECK(frame.Size() >= raw.Size() + 2);
    CMDBuffer back;
    K4_FUZZ_CHECK(
        telegram.Decode(reinterpret_cast<const char*>(frame.GetData()), frame.Size(), back) == raw.Size());
    K4_FUZZ_CHECK(raw.Size() == 0 || std::memcmp(back.GetData(), raw.GetData(), size_t(raw.Size())) == 0);
}

k4test::VeskWire::Header VeskFrameFuzzAnswer(quint16 deviceClass, quint16 id, quint8 tcn)
{
    k4test::VeskWire::Header header;
    header.serial = 0x00131110;
    header.deviceClass = deviceClass;
    header.telegramId = id;
    header.tcn = tcn;
    return header;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    using k4test::VeskWire;
    // Choice 0x28: Vesk, TCN 5; 0x29: the rotating-shaft variant, TCN 5;
    // 0x2E: the laser with a serial number, TCN 5.
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskTelegram request(5, wire, work);
    request.CreateBasicReq(0x300);
    seeds.Add("own_request",
        QByteArray(1, '\x28') + QByteArray(reinterpret_cast<const char*>(wire.GetData()), wire.Size()));
    seeds.Add("ack",
        QByteArray(1, '\x28')
            + VeskWire::Telegram(
                VeskFrameFuzzAnswer(VeskWire::CLASS_VESK, VeskWire::ID_ACK, 5), VeskWire::AckData()));
    seeds.Add("nack",
        QByteArray(1, '\x2E')
            + VeskWire::Telegram(
                VeskFrameFuzzAnswer(VeskWire::CLASS_LASER, VeskWire::ID_NACK, 5), VeskWire::NackData(11, 1)));
    seeds.Add("gyr_answer",
        QByteArray(1, '\x29') + QByteArray("\x14\x00", 2)
            + VeskWire::Telegram(VeskFrameFuzzAnswer(VeskWire::CLASS_VESKGYR, 0x301, 5),
                QByteArray(40, '\0') + "\x10\x12\x14", true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const unsigned char choice = data[0];
    ++data;
    --size;

    CMDBuffer wire;
    CMDBuffer work;
    VeskFrameFuzzTelegram telegram(choice, wire, work);
    telegram.CreateBasicReq(0x300);

    // Every read brings a few more bytes; the answer is checked each time.
    const size_t step = 1 + choice % 7;
    for (size_t received = 0; received <= size; received += step) {
        const size_t offered = received < size ? received : size;
        const int status = telegram.ParseHeader(VeskFrameFuzzBuffer(data, offered), 256, -1);
        K4_FUZZ_CHECK(status >= CMDTelegram::ANSWER_INVALID_CHAR);
        if (status >= 0) {
            K4_FUZZ_CHECK(size_t(status) <= offered && data[status - 1] == CMDVeskTelegram::END_BYTE);
            K4_FUZZ_CHECK(work.Size() >= CMDVeskTelegram::FRAME_OVERHEAD);
            telegram.DebugAnswerHeaderData();
            telegram.GetAnswerSerialNum();
            if (telegram.IsAnswerNack())
                telegram.GetNackCode();
            VeskFrameFuzzRoundTrip(telegram, work);
            break;
        }
        if (received >= size)
            break;
    }
    const int basic = telegram.ParseBasicAns(VeskFrameFuzzBuffer(data, size));
    K4_FUZZ_CHECK(basic < 0 || telegram.IsAnswerAck() || telegram.IsAnswerNack());

    // The whole input as one frame, whatever its bounds hold.
    CMDBuffer raw;
    const int length = telegram.Decode(reinterpret_cast<const char*>(data), int(size), raw);
    K4_FUZZ_CHECK(length == -1 || (length == raw.Size() && length <= int(size)));
    if (length >= 0)
        VeskFrameFuzzRoundTrip(telegram, raw);
    return 0;
}
