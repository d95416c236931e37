// Answers of the Gyrenta requests (and the Brixel requests in the Gyrenta
// framing), offered as the transport offers them: the growing receive buffer
// after each read. The first byte chooses the request; the rest is the line.

#include "devproto/CMDBrixelInternalParametersTelegram.h"
#include "devproto/CMDBrixelModeTelegram.h"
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
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"

#include <memory>

namespace {

// The switch below has cases 0 to 12, and its default branch stands for kind 13.
const int GYRENTA_FUZZ_KINDS = 14;

std::unique_ptr<CMDGyrentaTelegram> GyrentaFuzzTelegram(int kind)
{
    // Every byte maps to a kind; for example 27 % 14 = 13 gives the Brixel internal-parameters
    // telegram.
    switch (kind % GYRENTA_FUZZ_KINDS) {
    case 0:
        return std::make_unique<CMDGyrentaSingleDataTelegram>();
    case 1:
        return std::make_unique<CMDGyrentaShortDataTelegram>();
    case 2:
        return std::make_unique<CMDGyrentaErrorTelegram>();
    case 3:
        return std::make_unique<CMDGyrentaVersionTelegram>();
    case 4:
        return std::make_unique<CMDGyrentaSetAddressTelegram>();
    case 5:
        return std::make_unique<CMDGyrentaSleepTelegram>();
    case 6:
        return std::make_unique<CMDGyrentaModeTelegram>();
    case 7:
        return std::make_unique<CMDGyrentaInternalParametersTelegram>();
    case 8:
        return std::make_unique<CMDGyrentaSweepStartTelegram>();
    case 9:
        return std::make_unique<CMDGyrentaSweepStopTelegram>();
    case 10:
        return std::make_unique<CMDGyrentaSweepPacketTelegram>();
    case 11:
        return std::make_unique<CMDGyrentaSweepResendTelegram>();
    case 12:
        return std::make_unique<CMDBrixelModeTelegram>();
    default:
        return std::make_unique<CMDBrixelInternalParametersTelegram>();
    }
}

// What the callers read after an exchange.
void GyrentaFuzzUse(CMDGyrentaTelegram& telegram)
{
    // The status reads the laser and device state from whatever the parse left in the telegram,
    // and for single data also the laser position from its four coordinates.
    CMDGyrentaTelegramStatus status;
    status.LaserStatus(telegram);
    status.DeviceStatus(telegram, CMDCommon::DEVICE_STATUS_DEVICE_READY);
    if (auto* single = dynamic_cast<CMDGyrentaSingleDataTelegram*>(&telegram))
        status.LaserPosition(
            telegram, single->m_dX1, single->m_dY1, single->m_dX2, single->m_dY2, CMDCommon::DEVICE_MODE_1);
    if (auto* sweep = dynamic_cast<CMDGyrentaSweepTelegram*>(&telegram)) {
        K4_FUZZ_CHECK(sweep->m_iRecordCount >= 0);
        // X1 must hold at least the record count whenever bit 0x8000 of the field mask is set.
        K4_FUZZ_CHECK(sweep->m_X1.size() >= sweep->m_iRecordCount || !(sweep->m_ulFieldMask & 0x8000));
    }
    if (auto* version = dynamic_cast<CMDGyrentaVersionTelegram*>(&telegram)) {
        const QString joined = version->m_TextA + version->m_TextC + "|" + version->m_TextB + version->m_TextD
            + "|" + version->m_TextE;
        // The 2 allows for the two "|" added between the version texts.
        K4_FUZZ_CHECK(joined.size() <= 49 + 2);
    }
    if (auto* params = dynamic_cast<CMDGyrentaInternalParametersTelegram*>(&telegram))
        K4_FUZZ_CHECK(
            params->m_Table1.size() + params->m_Table2.size() + params->m_InclinometerTable.size() <= 508);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::GyrentaSimulator sensor;
    QList<QByteArray> packets;
    // Three sweep packets of one, two and three records each.
    for (int i = 0; i < 3; ++i)
        packets
            << k4test::GyrentaSimulator::Record(i, -i, 10, 20, 8191, -8192, 0x0400, 0x0048).repeated(i + 1);
    sensor.SetSweepPackets(packets);
    // There is one seed per kind: the selector byte, then the simulator's answer to that kind's
    // own request.
    for (int kind = 0; kind < GYRENTA_FUZZ_KINDS; ++kind) {
        auto telegram = GyrentaFuzzTelegram(kind);
        const QByteArray answer = sensor.Respond(*telegram->CreateRequest());
        seeds.Add(QString("kind%1").arg(kind), QByteArray(1, char(kind)) + answer);
    }
    // The Brixel parameter block, whose length comes from its content.
    QByteArray block = " SN1 20190401 123.5 7 8 Det1";
    for (int i = 0; i < 14; ++i)
        block += " 1.5";
    block += " Inkl 32";
    for (int i = 0; i < 32; ++i)
        block += "-0.25";
    block += " ST 5 ";
    sensor.SetInternalParametersText(block);
    // Selector 13 reaches the default branch of GyrentaFuzzTelegram; 12 at 324 selects the Brixel
    // mode telegram and 6 at 327 the Gyrenta mode telegram.
    seeds.Add("brixelparams",
        QByteArray(1, char(13)) + sensor.Respond(*CMDBrixelInternalParametersTelegram().CreateRequest()));
    sensor.SetModeText("T0010K0020F0030+++ORL0001M0003B0512I0002..RS..");
    seeds.Add(
        "brixelmode", QByteArray(1, char(12)) + sensor.Respond(*CMDBrixelModeTelegram().CreateRequest()));
    sensor.SetModeText("T0010K0020F0030..ANDL0001M0003B0512I0002R0001S0002V0003.xR..");
    seeds.Add("longmode", QByteArray(1, char(6)) + sensor.Respond(*CMDGyrentaModeTelegram().CreateRequest()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray line(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    // The same byte also sets the read step through its high nibble at 337.
    auto telegram = GyrentaFuzzTelegram(data[0]);
    // The transport reads in pieces and parses the whole buffer each time.
    for (int length = 0;; length = qMin(line.size(), length + 1 + int(data[0] >> 4))) {
        const QByteArray received = line.left(length);
        const int result = telegram->ParseAnswer(received);
        // A parse may consume no more than it was offered, and it reports nothing below the
        // unknown-header code.
        K4_FUZZ_CHECK(result <= received.size());
        K4_FUZZ_CHECK(result >= CMDTelegram::ANSWER_UNKNOWN_HEADER);
        // The fields are used after the first result that is not "incomplete", or once the whole
        // line has been offered. Because length reaches line.size(), the loop always ends.
        if (result != CMDTelegram::ANSWER_INCOMPLETE || length == line.size()) {
            GyrentaFuzzUse(*telegram);
            break;
        }
    }
    return 0;
}
