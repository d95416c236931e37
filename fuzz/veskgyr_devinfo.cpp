// Answers to the VeskGyr device-information request that the detection of
// sensors sends, offered as the transport offers them: the growing receive
// buffer after each read. The first byte sets the size of the read pieces.

#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskGyrTelegramDevInfo.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/kobbel/KobbelSimulator.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds the answer the simulator gives to the request the telegram itself encodes. The request
// frame comes from CreateReqMDB and is handed as the pending bytes to the simulator's reply
// function, so the seeds follow the request's real encoding.
QByteArray VeskGyrFuzzAnswer(quint32 serial, k4test::KobbelSimulator::VeskGyrFault fault)
{
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskGyrTelegramDevInfo request(0, wire, work);
    const CMDBuffer* frame = request.CreateReqMDB();
    QByteArray pending(reinterpret_cast<const char*>(frame->GetData()), frame->Size());
    return k4test::KobbelSimulator::VeskGyrDevInfo(serial, fault)(pending);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // The first byte of a seed picks the read size as 1 + (byte & 0x7F): 0x10 gives 17-byte pieces
    // here, 0x03 gives 4 and 0x40 gives 65.
    seeds.Add("answer",
        QByteArray(1, '\x10') + VeskGyrFuzzAnswer(0x10121314, k4test::KobbelSimulator::VeskGyrFault::NONE));
    seeds.Add("vesk",
        QByteArray(1, '\x03') + VeskGyrFuzzAnswer(7, k4test::KobbelSimulator::VeskGyrFault::VESK_CLASS));
    seeds.Add(
        "crc", QByteArray(1, '\x40') + VeskGyrFuzzAnswer(7, k4test::KobbelSimulator::VeskGyrFault::BAD_CRC));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Always 1 to 128. For example, 0x85 gives 1 + 5 = 6 bytes per read.
    const int piece = 1 + (data[0] & 0x7F);
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskGyrTelegramDevInfo telegram(0, wire, work);
    // The request is created before any answer is parsed, in the same order as for the seeds.
    K4_FUZZ_CHECK(telegram.CreateReqMDB() != nullptr);
    CMDBuffer received;
    for (size_t length = 0;;) {
        // Grows by one piece and is capped at the size - 1 payload bytes. With size 1, length
        // stays 0 and the empty buffer is parsed once; that still ends the loop, because length
        // then equals size - 1.
        length = std::min(size - 1, length + size_t(piece));
        // Each pass refills the buffer from the start with the whole prefix so far, as a growing
        // receive buffer holds it.
        received.Resize(int(length));
        if (length > 0)
            std::memcpy(received.GetData(), data + 1, length);
        const int result = telegram.ParseAnsMDB(received);
        K4_FUZZ_CHECK(result <= int(length));
        K4_FUZZ_CHECK(result >= CMDTelegram::ANSWER_UNKNOWN_HEADER);
        // Ends at the first result other than ANSWER_INCOMPLETE, or once every byte has been
        // offered, even if the answer is still incomplete.
        if (result != CMDTelegram::ANSWER_INCOMPLETE || length == size - 1) {
            // For a parsed answer, IsAnswerAck may hold only when IsAnswerNack holds as well.
            if (result >= 0)
                K4_FUZZ_CHECK(telegram.IsAnswerNack() || !telegram.IsAnswerAck());
            break;
        }
    }
    return 0;
}
