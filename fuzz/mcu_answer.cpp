// Answer records of the microcontroller daemon as the hardware access
// library reads them: a stand-in daemon on the sysroot's FIFO answers the
// request with the input's record (msp_tell through the client's own answer
// FIFO), then the library's functions take their values from it. The first
// byte chooses the function and, with bit 7, sends the record cut where the
// input ends; the rest is the record.

#include "fuzz/support/FuzzSupport.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <QDir>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/sem.h>
#include <unistd.h>

namespace {

std::unique_ptr<k4test::McuDaemonSimulator> g_answerDaemon;

key_t AnswerSemaphoreKey()
{
    return key_t(0x4B800000 | (getpid() & 0x007FFFFF));
}

void AnswerRemoveSemaphore()
{
    const int semaphores = semget(AnswerSemaphoreKey(), 0, 0);
    if (semaphores >= 0)
        semctl(semaphores, 0, IPC_RMID);
}

void AnswerSetUp()
{
    static const bool done = [] {
        // A key of this process's own, removed at exit: runs at once must not
        // share the instrument's semaphore.
        qputenv(MSP_SEMAPHORE_KEY_VARIABLE, QByteArray::number(int(AnswerSemaphoreKey())));
        std::atexit(AnswerRemoveSemaphore);
        // Requests give up within milliseconds instead of seconds.
        msp_set_time_divisor(20);
        QDir().mkpath(k4fuzz::Sysroot() + "/tmp");
        g_answerDaemon = std::make_unique<k4test::McuDaemonSimulator>();
        if (!g_answerDaemon->Start())
            k4fuzz::CheckFailed("the stand-in daemon starts", __FILE__, __LINE__);
        return true;
    }();
    (void)done;
}

enum EAnswerFunction {
    ANSWER_LEDS,
    ANSWER_RTC,
    ANSWER_ACCU_RECORD,
    ANSWER_ACCU,
    ANSWER_BUILD,
    ANSWER_FUNCTIONS
};

// The request each function sends.
const uint16_t kAnswerRequest[ANSWER_FUNCTIONS] = { 0x0308, 0x0307, 0x040B, 0x040B, 0x0500 };

QByteArray AnswerRecord(uint16_t id, const QByteArray& data)
{
    msp_message record {};
    record.id = id;
    record.size = uint16_t(data.size());
    std::memcpy(record.data, data.constData(), size_t(data.size()));
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    QByteArray leds;
    for (int i = 0; i < 84; ++i)
        leds.append(char(i));
    seeds.Add("leds", QByteArray(1, char(ANSWER_LEDS)) + AnswerRecord(0x0309, leds));
    seeds.Add(
        "rtc", QByteArray(1, char(ANSWER_RTC)) + AnswerRecord(0x0307, QByteArray("\x10\x20\x30\x40", 4)));
    QByteArray battery(28, '\0');
    battery[0] = char(0x10);
    battery[1] = char(0x0E);
    battery[4] = char(72);
    seeds.Add("accu-record", QByteArray(1, char(ANSWER_ACCU_RECORD)) + AnswerRecord(0x040C, battery));
    battery[5] = char(AKKU_CHARGING | AKKU_NEARLYEMPTY);
    seeds.Add("accu", QByteArray(1, char(ANSWER_ACCU)) + AnswerRecord(0x040C, battery));
    seeds.Add(
        "build", QByteArray(1, char(ANSWER_BUILD)) + AnswerRecord(0x0501, QByteArray("\x07\x01\x00\x00", 4)));
    seeds.Add("cut", QByteArray(1, char(0x80 | ANSWER_BUILD)) + AnswerRecord(0x0501, "\x07").left(60));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    AnswerSetUp();
    const int function = (data[0] & 0x7F) % ANSWER_FUNCTIONS;
    QByteArray record(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    if ((data[0] & 0x80) == 0 || record.size() > MSP_MESSAGE_SIZE) {
        record = record.left(MSP_MESSAGE_SIZE);
        record.append(QByteArray(MSP_MESSAGE_SIZE - record.size(), '\0'));
    }
    k4test::McuDaemonSimulator::Reply reply;
    reply.kind = k4test::McuDaemonSimulator::Reply::RAW;
    reply.data = record;
    g_answerDaemon->SetReply(kAnswerRequest[function], reply);

    // An answer the library gave up on may still arrive during the next
    // request (the records carry no sequence number), so a success is checked
    // for what every answer gives, not for this input's bytes.
    switch (function) {
    case ANSWER_LEDS: {
        uint32_t leds[LED_STATE_SIZE / 4] = {};
        (void)GetLeds(leds);
        break;
    }
    case ANSWER_RTC: {
        uint32_t seconds = 1;
        if (GetRTC(&seconds) != 0)
            K4_FUZZ_CHECK(seconds == 0);
        break;
    }
    case ANSWER_ACCU_RECORD: {
        morvane_accu_info battery;
        (void)GetMorvaneAccuInfo(&battery);
        break;
    }
    case ANSWER_ACCU: {
        accu_info summary {};
        if (GetAccuInfo(&summary) == 0)
            K4_FUZZ_CHECK(summary.accuId == 0
                && (summary.chargerStatus == 0 || summary.chargerStatus == 1 || summary.chargerStatus == 4));
        break;
    }
    default: {
        uint32_t build = 0;
        (void)GetMspBuild(&build);
        break;
    }
    }
    return 0;
}
