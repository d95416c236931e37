// Answers of the Brixel application requests, offered as the transport
// offers them: the growing receive buffer after each read. The first byte
// chooses the request; the rest is the line.

#include "devproto/CMDBrixelAngsTelegram.h"
#include "devproto/CMDBrixelAverageGetTelegram.h"
#include "devproto/CMDBrixelAveragePointTelegram.h"
#include "devproto/CMDBrixelAverageSetTelegram.h"
#include "devproto/CMDBrixelCalcTelegram.h"
#include "devproto/CMDBrixelClearTelegram.h"
#include "devproto/CMDBrixelCommandSoftwareTypeTelegram.h"
#include "devproto/CMDBrixelEllipseTelegram.h"
#include "devproto/CMDBrixelExtendGetTelegram.h"
#include "devproto/CMDBrixelExtendSetTelegram.h"
#include "devproto/CMDBrixelMultiPointTelegram.h"
#include "devproto/CMDBrixelPointTelegram.h"
#include "devproto/CMDBrixelStaticPointTelegram.h"
#include "devproto/CMDBrixelSweepTelegram.h"
#include "devproto/CMDBrixelTelegramStatus.h"
#include "devproto/CMDBrixelVersionTelegram.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/brixel/BrixelSimulator.h"

#include <memory>

namespace {

// Kinds 0 to 13 each pick their own telegram class; 14 picks the version telegram.
const int BRIXEL_FUZZ_KINDS = 15;

std::unique_ptr<CMDBrixelTelegram> BrixelFuzzTelegram(int kind)
{
    // The modulo lets any first byte pick a kind.
    switch (kind % BRIXEL_FUZZ_KINDS) {
    case 0:
        return std::make_unique<CMDBrixelPointTelegram>();
    case 1:
        return std::make_unique<CMDBrixelAveragePointTelegram>();
    case 2:
        return std::make_unique<CMDBrixelStaticPointTelegram>();
    case 3:
        return std::make_unique<CMDBrixelMultiPointTelegram>();
    case 4:
        return std::make_unique<CMDBrixelEllipseTelegram>();
    case 5:
        return std::make_unique<CMDBrixelCalcTelegram>();
    case 6:
        return std::make_unique<CMDBrixelAngsTelegram>();
    case 7:
        return std::make_unique<CMDBrixelClearTelegram>();
    case 8:
        return std::make_unique<CMDBrixelSweepTelegram>();
    case 9:
        return std::make_unique<CMDBrixelAverageGetTelegram>();
    case 10:
        return std::make_unique<CMDBrixelAverageSetTelegram>();
    case 11:
        return std::make_unique<CMDBrixelExtendGetTelegram>();
    case 12:
        return std::make_unique<CMDBrixelExtendSetTelegram>();
    case 13:
        return std::make_unique<CMDBrixelCommandSoftwareTypeTelegram>();
    default:
        return std::make_unique<CMDBrixelVersionTelegram>();
    }
}

// What the callers read after an exchange.
void BrixelFuzzUse(CMDBrixelTelegram& telegram)
{
    CMDBrixelTelegramStatus status;
    const unsigned short w1 = telegram.m_usFirstStatusWord;
    const unsigned short w2 = telegram.m_usSecondStatusWord;
    status.LaserStatus(w1, w2);
    status.DeviceStatus(w1, w2, CMDCommon::DEVICE_STATUS_DEVICE_READY);
    telegram.GetAnswerAddress();
    // Each dynamic cast matches one telegram class, so only the checks for the chosen kind run.
    if (auto* point = dynamic_cast<CMDBrixelPointTelegram*>(&telegram))
        status.LaserPosition(point->m_dX, point->m_dY, w1, w2);
    if (auto* angs = dynamic_cast<CMDBrixelAngsTelegram*>(&telegram))
        K4_FUZZ_CHECK(angs->CreateAnglesList().size() <= 360);
    if (auto* mean = dynamic_cast<CMDBrixelAverageGetTelegram*>(&telegram))
        K4_FUZZ_CHECK(mean->m_iAverageLevel >= 0 && mean->m_iAverageLevel <= 9);
    if (auto* version = dynamic_cast<CMDBrixelVersionTelegram*>(&telegram))
        K4_FUZZ_CHECK(version->m_SerialNumber.size() <= 8 && version->m_MinorVersion.size() <= 2);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // The simulator answers each kind's own request, using the reading, the angles and the
    // calculation results set here.
    k4test::BrixelSimulator sensor;
    k4test::BrixelSimulator::Reading reading;
    reading.x = 1236;
    reading.y = -567;
    reading.angle = -8192;
    reading.firstWord = 0x0511;
    reading.secondWord = 0x1800;
    sensor.SetReading(reading);
    sensor.SetMeasuredDegrees({ 0, 45, 90, 359 });
    sensor.SetCalcResults(120, -340, 560, -780);
    for (int kind = 0; kind < BRIXEL_FUZZ_KINDS; ++kind) {
        auto telegram = BrixelFuzzTelegram(kind);
        const QByteArray answer = sensor.Respond(*telegram->CreateRequest());
        // The first byte is the kind, so the fuzz entry rebuilds the same telegram.
        seeds.Add(QString("kind%1").arg(kind), QByteArray(1, char(kind)) + answer);
    }
    // The queued faults shape the simulator's next answers, which become the oldpoint and refused
    // seeds.
    sensor.QueueFaults({ k4test::BrixelSimulator::Fault::BLANK_HEADER, k4test::BrixelSimulator::Fault::NAK });
    seeds.Add("oldpoint", QByteArray(1, char(0)) + sensor.Respond(*CMDBrixelPointTelegram().CreateRequest()));
    seeds.Add(
        "refused", QByteArray(1, char(10)) + sensor.Respond(*CMDBrixelAverageSetTelegram().CreateRequest()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The line is everything after the choice byte.
    const QByteArray line(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    auto telegram = BrixelFuzzTelegram(data[0]);
    // Starting at 0, the buffer grows by 1 plus the high nibble of the first byte, capped at the
    // line's size. Example: 0x35 picks kind 53 % 15 = 8 and offers lengths 0, 4, 8 and so on.
    for (int length = 0;; length = qMin(line.size(), length + 1 + int(data[0] >> 4))) {
        const QByteArray received = line.left(length);
        const int result = telegram->ParseAnswer(received);
        // The parse result never exceeds the bytes offered and never falls below
        // ANSWER_UNKNOWN_HEADER.
        K4_FUZZ_CHECK(result <= received.size());
        K4_FUZZ_CHECK(result >= CMDTelegram::ANSWER_UNKNOWN_HEADER);
        // The loop stops at the first result other than incomplete, or once the whole line has
        // been offered; only then are the telegram's fields read.
        if (result != CMDTelegram::ANSWER_INCOMPLETE || length == line.size()) {
            BrixelFuzzUse(*telegram);
            break;
        }
    }
    return 0;
}
