// mcucompare's readers: the microcontroller's answer 0x0501 (a daemon
// record) and the first line of the firmware file. The first byte chooses.
#include "fuzz/support/FuzzSupport.h"
#include "tools/mcu/msp_compare.h"

#include <cstdio>
#include <cstring>

namespace {

QByteArray BuildFuzzAnswer(uint16_t size, const QByteArray& data)
{
    msp_packet answer;
    std::memset(&answer, 0, sizeof answer);
    answer.id = 0x0501;
    answer.size = size;
    std::memcpy(answer.data, data.constData(), size_t(qMin(data.size(), MSP_DATA_FIELD)));
    return QByteArray(reinterpret_cast<const char*>(&answer), int(sizeof answer));
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("answer", "\x00" + BuildFuzzAnswer(4, QByteArray("\x78\x00\x00\x00", 4)));
    seeds.Add("short-answer", "\x00" + BuildFuzzAnswer(2, QByteArray("\x78\x00", 2)));
    seeds.Add("file", "\x01VERSION_BUILD 120\n:00000001FF\n");
    seeds.Add("file-words", "\x01X VERSION_BUILD 7 Y\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] == 0) {
        // The record exactly as a single read of the answer FIFO gives it.
        msp_packet answer;
        std::memset(&answer, 0, sizeof answer);
        std::memcpy(&answer, data + 1, qMin(size - 1, sizeof answer));
        long build = -7;
        if (mc_answer_build(answer, &build)) {
            K4_FUZZ_CHECK(answer.size >= 4 && answer.size <= MSP_MAX_DATA);
        } else {
            K4_FUZZ_CHECK(build == -7);
        }
        return 0;
    }
    const QString path = k4fuzz::WriteFile("firmware.txt", data + 1, size - 1);
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "r");
    if (!file)
        return 0;
    const long build = mc_file_build(file, 120);
    std::fclose(file);
    (void)build;
    return 0;
}
