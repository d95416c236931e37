// Answers to the sensor-type question in the Gyrenta framing, offered as the
// transport offers them: the growing receive buffer after each read. The
// first byte sets the step by which the buffer grows.

#include "devproto/CMDBrixelValidateSensorTypeTelegram.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/brixel/BrixelSimulator.h"

namespace {

// What the controller reads after the exchange.
void SensorTypeFuzzUse(const CMDBrixelValidateSensorTypeTelegram& telegram)
{
    // Whatever the answer held, the parsed name and version stay within 30 characters and the
    // sensor type within 0 to 2; the getters below run only so their code is reached, and their
    // results are not used.
    K4_FUZZ_CHECK(telegram.m_SensorTypeName.size() <= 30);
    K4_FUZZ_CHECK(telegram.m_VersionNumber.size() <= 30);
    K4_FUZZ_CHECK(telegram.m_iSensorType >= 0 && telegram.m_iSensorType <= 2);
    telegram.GetMajorVersion();
    telegram.GetMinorVersion();
    telegram.IsBrixelDevice();
    telegram.IsGyrentaDevice();
    telegram.IsBrixelUpgradeErrorDevice();
    telegram.IsLumovexDevice();
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    const struct {
        const char* seed;
        const char* name;
        const char* version;
    } answers[] = {
        { "brixel", "Tolvak", "2.17/1.4" },
        { "lumovex", "Tolvak", "2.17/1.2" },
        { "boot", "Tolvak_BOOT", "2.17/0.9" },
        { "gyrenta", "GYRE_4", "V2.10" },
    };
    for (const auto& answer : answers) {
        sensor.SetSensorType(answer.name, answer.version);
        CMDBrixelValidateSensorTypeTelegram telegram;
        // The leading zero is the step byte: 1 + (0 & 0x0F) = 1, so the fuzzer offers this answer
        // one byte more on each read.
        seeds.Add(answer.seed, QByteArray(1, char(0)) + sensor.Respond(*telegram.CreateRequest()));
    }
    // The name and version are 40 characters each, past the 30 that SensorTypeFuzzUse accepts, so
    // the parser's limit on long fields is seeded.
    sensor.SetSensorTypeData(QByteArray(40, 'T') + ' ' + QByteArray("2.17/1.4").leftJustified(40, '4'));
    CMDBrixelValidateSensorTypeTelegram telegram;
    // Step byte 3 makes the buffer grow by 1 + 3 = 4 bytes for each read.
    seeds.Add("long", QByteArray(1, char(3)) + sensor.Respond(*telegram.CreateRequest()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray line(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    CMDBrixelValidateSensorTypeTelegram telegram;
    // The first parse sees an empty buffer. After that the length grows by 1 plus the step byte's
    // low four bits and is capped at the line's size; with step byte 0x13 the lengths are 0, 4, 8
    // and so on. The cap is what lets the stop test below end the loop.
    for (int length = 0;; length = qMin(line.size(), length + 1 + int(data[0] & 0x0F))) {
        const QByteArray received = line.left(length);
        const int result = telegram.ParseAnswer(received);
        // Whatever ParseAnswer returns must be no more than the bytes it was offered and no lower
        // than ANSWER_UNKNOWN_HEADER.
        K4_FUZZ_CHECK(result <= received.size());
        K4_FUZZ_CHECK(result >= CMDTelegram::ANSWER_UNKNOWN_HEADER);
        // The telegram is used on the first result other than incomplete, or once the whole line
        // has been offered. An empty line ends after one parse, since 0 equals its size.
        if (result != CMDTelegram::ANSWER_INCOMPLETE || length == line.size()) {
            SensorTypeFuzzUse(telegram);
            break;
        }
    }
    return 0;
}
