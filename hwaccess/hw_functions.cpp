// Microcontroller messages (LEDs, beeper, keyboard, clock, battery, build)
// and the LED state that every program maps from one shared file.

#include "hwaccess/hwaccess.h"

#include "platform/CJXPlatform.h"
#include "hwaccess/hw_internal.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

const uint16_t MSG_SET_KEYBOARD = 0x0102;
const uint16_t MSG_SET_LEDS = 0x0300;
const uint16_t MSG_BEEP = 0x0302;
const uint16_t MSG_SET_RTC = 0x0306;
// The microcontroller answers a clock read with this same id, so GetRTC expects it back as the
// answer's id rather than a separate answer id.
const uint16_t MSG_GET_RTC = 0x0307;
const uint16_t MSG_GET_LEDS = 0x0308;
const uint16_t MSG_LEDS_ANSWER = 0x0309;
const uint16_t MSG_GET_ACCU = 0x040B;
const uint16_t MSG_ACCU_ANSWER = 0x040C;
const uint16_t MSG_GET_BUILD = 0x0500;
const uint16_t MSG_BUILD_ANSWER = 0x0501;

// The shared state is three arrays of seven words: on-times at words 0..6, periods at 7..13 and
// end times at 14..20, which is LED_STATE_WORDS 21 words or LED_STATE_SIZE 84 bytes.
const int LED_COUNT = 7; // words per array of the LED state
const int LED_WRITTEN = 5; // LEDs 0..4 are recorded
// A longer duration is recorded as LED_NO_END instead of an end time.
const int32_t LED_LONGEST_DURATION = 86400000; // one day in ms
const long LED_CLOCK_EPOCH = 1072224000; // 2003-12-24 00:00:00 UTC

// Null until OpenTessivanLib maps the file; while it is null, SetLeds still sends its request but
// records nothing.
uint32_t* s_functionsLedState = nullptr;

// A request record: id, size and little-endian data, the rest zero.
struct FunctionsRequest {
    msp_message record;
    explicit FunctionsRequest(uint16_t id)
    {
        memset(&record, 0, sizeof(record));
        record.id = id;
    }
    // Appends the low byte first and advances size by two: U16(0x1234) adds 0x34, then 0x12.
    FunctionsRequest& U16(uint32_t value)
    {
        record.data[record.size++] = (uint8_t)(value & 0xFF);
        record.data[record.size++] = (uint8_t)((value >> 8) & 0xFF);
        return *this;
    }
    // Low half first, so U32(0x11223344) adds the bytes 44 33 22 11.
    FunctionsRequest& U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        return U16(value >> 16);
    }
};

// The answer is zeroed so that a failed request leaves no earlier bytes in it; a lock held by
// another request makes msp_locked_request refuse at once.
int FunctionsSend(FunctionsRequest& request, msp_message& answer, uint16_t expected)
{
    memset(&answer, 0, sizeof(answer));
    return msp_locked_request(&request.record, &answer, HwScaledMs(MSP_REQUEST_TIMEOUT_MS), expected);
}

// The LED and keyboard settings are sent once and remembered by their
// callers: another request holding the lock is waited out, not a failure.
int FunctionsSendWaiting(FunctionsRequest& request, msp_message& answer, uint16_t expected)
{
    memset(&answer, 0, sizeof(answer));
    return HwLockedRequestWaiting(&request.record, &answer, HwScaledMs(MSP_REQUEST_TIMEOUT_MS), expected,
        MSP_OPEN_CLOSE_TIMEOUT_MS);
}

// Reads the first four data bytes little-endian: 78 56 34 12 gives 0x12345678.
uint32_t FunctionsWord(const msp_message& answer)
{
    return (uint32_t)answer.data[0] | (uint32_t)answer.data[1] << 8 | (uint32_t)answer.data[2] << 16
        | (uint32_t)answer.data[3] << 24;
}

void FunctionsSyncLedState()
{
    // Writes the mapped words back to the file and invalidates cached copies, so other programs
    // mapping the file see the change.
    msync(s_functionsLedState, LED_STATE_SIZE, MS_INVALIDATE | MS_SYNC);
}

} // namespace

extern "C" {

uint32_t GetLedTimeMs(void)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // The epoch is subtracted before scaling to milliseconds; the cast below keeps only the low 32
    // bits, so the count wraps.
    const long long ms = (long long)(tv.tv_sec - LED_CLOCK_EPOCH) * 1000 + tv.tv_usec / 1000;
    return (uint32_t)ms;
}

int OpenTessivanLib(void)
{
    // Closing first keeps a second call from leaving the earlier mapping behind.
    CloseTessivanLib();
    // Never through a link, never someone else's file: the state is mapped
    // shared and written.
    const int fd = open(
        CJXPlatform::Path8(LED_STATE_FILE).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        return 0;
    }
    unsigned char buffer[LED_STATE_SIZE];
    const ssize_t got = read(fd, buffer, sizeof(buffer));
    // A new or short file gets 84 zeros written after what was read; a failed write is caught by
    // the size check below.
    if (got < (ssize_t)LED_STATE_SIZE) {
        unsigned char zeros[LED_STATE_SIZE] = {};
        if (write(fd, zeros, sizeof(zeros)) < 0) { }
    }
    // A file still too short would fault on the first LED change.
    if (fstat(fd, &st) == 0 && st.st_size >= LED_STATE_SIZE) {
        void* map = mmap(nullptr, LED_STATE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED)
            s_functionsLedState = static_cast<uint32_t*>(map);
    }
    close(fd);
    // Succeeds even when nothing was mapped; the functions then run without the shared state.
    return 0;
}

int CloseTessivanLib(void)
{
    if (s_functionsLedState) {
        FunctionsSyncLedState();
        munmap(s_functionsLedState, LED_STATE_SIZE);
        s_functionsLedState = nullptr;
    }
    return 0;
}

int SetLeds(int mask, int onTime, int period, int duration)
{
    FunctionsRequest request(MSG_SET_LEDS);
    request.U32((uint32_t)mask).U32((uint32_t)onTime).U32((uint32_t)period).U32((uint32_t)duration);
    msp_message answer;
    if (FunctionsSendWaiting(request, answer, FIFO_ACK) != 0)
        return -1;
    if (!s_functionsLedState)
        return 0;
    const uint32_t now = GetLedTimeMs();
    // Only mask bits 0..4 are recorded; bits 5 and 6 reach the microcontroller but not the file.
    for (int led = 0; led < LED_WRITTEN; ++led) {
        if (!(mask & (1 << led)))
            continue;
        s_functionsLedState[led] = (uint32_t)onTime;
        s_functionsLedState[LED_COUNT + led] = (uint32_t)period;
        // With now at 1000, a duration of 2000 records 3000; a duration of 90000000 records
        // LED_NO_END.
        s_functionsLedState[2 * LED_COUNT + led]
            = duration > LED_LONGEST_DURATION ? LED_NO_END : now + (uint32_t)duration;
    }
    FunctionsSyncLedState();
    return 0;
}

int GetLeds(uint32_t* buffer)
{
    if (!buffer)
        return -1;
    FunctionsRequest request(MSG_GET_LEDS);
    msp_message answer;
    if (FunctionsSendWaiting(request, answer, MSG_LEDS_ANSWER) != 0)
        return -1;
    // The answer's data is taken as the whole 84-byte state, in the same layout as the shared
    // file.
    memcpy(buffer, answer.data, LED_STATE_SIZE);
    return 0;
}

int SetKeyboardParameter(uint16_t StartDelay, uint16_t Repeatdelay, uint32_t Repeatmask, uint32_t BeepMask,
    uint32_t BeepRepMask, uint16_t BeepDuration)
{
    FunctionsRequest request(MSG_SET_KEYBOARD);
    // 18 data bytes: 2 + 2 + 4 + 4 + 4 + 2.
    request.U16(StartDelay).U16(Repeatdelay).U32(Repeatmask).U32(BeepMask).U32(BeepRepMask).U16(BeepDuration);
    msp_message answer;
    return FunctionsSendWaiting(request, answer, FIFO_ACK) == 0 ? 0 : -1;
}

int Beep(uint16_t duration)
{
    FunctionsRequest request(MSG_BEEP);
    request.U16(duration);
    msp_message answer;
    return FunctionsSend(request, answer, FIFO_ACK) == 0 ? 0 : -1;
}

int SetRTC(uint32_t seconds)
{
    FunctionsRequest request(MSG_SET_RTC);
    request.U32(seconds);
    msp_message answer;
    return FunctionsSend(request, answer, FIFO_ACK) == 0 ? 0 : -1;
}

int GetRTC(uint32_t* value)
{
    if (!value)
        return -1;
    *value = 0;
    FunctionsRequest request(MSG_GET_RTC);
    msp_message answer;
    // On failure *value stays 0 and the caller gets -ENOENT.
    if (FunctionsSend(request, answer, MSG_GET_RTC) != 0)
        return -ENOENT;
    *value = FunctionsWord(answer);
    return 0;
}

int GetMorvaneAccuInfo(morvane_accu_info* record)
{
    if (!record)
        return -1;
    FunctionsRequest request(MSG_GET_ACCU);
    msp_message answer;
    if (FunctionsSend(request, answer, MSG_ACCU_ANSWER) != 0)
        return -ENOENT;
    // The first 28 data bytes become the battery record as they stand.
    memcpy(record, answer.data, sizeof(*record));
    return 0;
}

int GetAccuInfo(accu_info* summary)
{
    if (!summary)
        return -1;
    morvane_accu_info record;
    if (GetMorvaneAccuInfo(&record) != 0)
        return -1;
    summary->accuId = 0;
    summary->level = (int8_t)record.remainigCapacity;
    // Later checks override earlier ones: flags with both NEARLYEMPTY and EMPTY give level -2.
    if (record.accuFlags & AKKU_NEARLYEMPTY)
        summary->level = -1;
    if (record.accuFlags & AKKU_EMPTY)
        summary->level = -2;
    summary->chargerStatus = 0;
    if (record.accuFlags & AKKU_CHARGING)
        summary->chargerStatus = 1;
    // A load error wins over charging: both flags give status 4.
    if (record.accuFlags & AKKU_LOADERROR)
        summary->chargerStatus = 4;
    return 0;
}

int GetMspBuild(uint32_t* value)
{
    if (!value)
        return 22;
    FunctionsRequest request(MSG_GET_BUILD);
    msp_message answer;
    if (FunctionsSend(request, answer, MSG_BUILD_ANSWER) != 0)
        return -1;
    *value = FunctionsWord(answer);
    return 0;
}

int GetTemperature(int8_t* value)
{
    (void)value;
    return 0;
}

int SetUsbSlaveState(int state)
{
    return state;
}

int Rs0Select(int x)
{
    return x;
}

int Rs485Term(int x)
{
    return x;
}

int BtPower(int x)
{
    return x;
}

uint32_t HexToUInt(const char* text, int count)
{
    // Capped at 8 so every digit fits in 32 bits; a count of 0 or below returns 0.
    if (count > 8)
        count = 8;
    uint32_t value = 0;
    bool ended = !text;
    // Each position shifts in four bits, and once the text has ended every remaining position adds
    // a 0 digit: "1F" with count 4 gives 1, 0x1F, 0x1F0, then 0x1F00. A null text reads as ended
    // from the start.
    for (int i = 0; i < count; ++i) {
        const char c = ended ? '\0' : text[i];
        if (c == '\0')
            ended = true;
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = (uint32_t)(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = (uint32_t)(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = (uint32_t)(c - 'a' + 10);
        value = value << 4 | digit;
    }
    return value;
}

} // extern "C"
