// Answers of the adapter box's requests, offered as the transport offers
// them: the growing receive buffer after each read. The first byte chooses
// the request; the rest is the line.

#include "devproto/CMDKobbelChangeBaudrateTelegram.h"
#include "devproto/CMDKobbelChargeStateTelegram.h"
#include "devproto/CMDKobbelCheckTelegram.h"
#include "devproto/CMDKobbelGyrentaModeTelegram.h"
#include "devproto/CMDKobbelOemSensorTelegram.h"
#include "devproto/CMDKobbelPassThroughPlusTelegram.h"
#include "devproto/CMDKobbelPassThroughTelegram.h"
#include "devproto/CMDKobbelPingTelegram.h"
#include "devproto/CMDKobbelVersionTelegram.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/kobbel/KobbelSimulator.h"

#include <memory>

namespace {

// The number of telegram classes the first input byte chooses among; KobbelFuzzTelegram reduces
// any byte modulo this, so byte 0x30 (48) gives 48 % 9 = 3, a ping telegram.
const int KOBBEL_FUZZ_KINDS = 9;

// Builds a fresh telegram with no answer parsed yet; since the kind is reduced modulo 9 first, the
// default branch is reached only for remainder 8.
std::unique_ptr<CMDKobbelTelegram> KobbelFuzzTelegram(int kind)
{
    switch (kind % KOBBEL_FUZZ_KINDS) {
    case 0:
        return std::make_unique<CMDKobbelVersionTelegram>();
    case 1:
        return std::make_unique<CMDKobbelChargeStateTelegram>();
    case 2:
        return std::make_unique<CMDKobbelCheckTelegram>();
    case 3:
        return std::make_unique<CMDKobbelPingTelegram>();
    case 4:
        return std::make_unique<CMDKobbelOemSensorTelegram>();
    case 5:
        return std::make_unique<CMDKobbelPassThroughTelegram>();
    case 6:
        return std::make_unique<CMDKobbelPassThroughPlusTelegram>();
    case 7:
        return std::make_unique<CMDKobbelGyrentaModeTelegram>();
    default:
        return std::make_unique<CMDKobbelChangeBaudrateTelegram>(115200);
    }
}

// What the box controller reads after an exchange.
void KobbelFuzzUse(CMDKobbelTelegram& telegram, int result)
{
    // Whatever the line held, the body a telegram keeps from its answer is checked to fit 255
    // bytes.
    K4_FUZZ_CHECK(telegram.GetAnswerBody().size() <= 255);
    if (auto* version = dynamic_cast<CMDKobbelVersionTelegram*>(&telegram)) {
        const int number = version->GetVersionNumber();
        // A negative parse result must leave the version number at -1, so the controller never
        // reads a version from a refused answer.
        K4_FUZZ_CHECK(result >= 0 || number == -1);
    }
    if (auto* charge = dynamic_cast<CMDKobbelChargeStateTelegram*>(&telegram)) {
        const int state = charge->GetChargeState();
        const int status = charge->GetKobbelBattStatus();
        // The battery status must be one of these six values whatever text the answer carried.
        K4_FUZZ_CHECK(
            status == -2 || status == -1 || status == 0 || status == 25 || status == 50 || status == 75);
        // A charge state below -2 is accepted only together with status -1.
        K4_FUZZ_CHECK(state >= -2 || status == -1);
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Each seed is the simulator's own answer to that telegram's request, prefixed by the kind
    // byte, so every kind starts from a line its parser accepts.
    k4test::KobbelSimulator box;
    box.SetVersionText("Version 2.10");
    for (int kind = 0; kind < KOBBEL_FUZZ_KINDS; ++kind) {
        auto telegram = KobbelFuzzTelegram(kind);
        const QByteArray answer = box.Respond(*telegram->CreateRequest());
        seeds.Add(QString("kind%1").arg(kind), QByteArray(1, char(kind)) + answer);
    }
    box.SetChargeText("CRITIICAL 5%");
    seeds.Add(
        "critical", QByteArray(1, char(1)) + box.Respond(*CMDKobbelChargeStateTelegram().CreateRequest()));
    // Byte 0x30 selects kind 48 % 9 = 3 and, through its high nibble 3, reads of 1 + 3 = 4 bytes
    // at a time.
    seeds.Add("noise", QByteArray(1, char(0x30)) + "xx;;" + k4test::KobbelSimulator::Frame("Version 3.04"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Size is at least 1 here, so the line holds the remaining size - 1 bytes and may be empty.
    const QByteArray line(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    auto telegram = KobbelFuzzTelegram(data[0]);
    // The transport reads in pieces and parses the whole buffer each time.
    for (int length = 0;; length = qMin(line.size(), length + 1 + int(data[0] >> 4))) {
        const QByteArray received = line.left(length);
        const int result = telegram->ParseAnswer(received);
        K4_FUZZ_CHECK(result <= received.size());
        K4_FUZZ_CHECK(result >= CMDTelegram::ANSWER_UNKNOWN);
        // The loop always ends: length reaches the line size at the latest, and an empty line ends
        // it on the first pass.
        if (result != CMDTelegram::ANSWER_INCOMPLETE || length == line.size()) {
            KobbelFuzzUse(*telegram, result);
            break;
        }
    }
    return 0;
}
