// A decoded telegram as the commander gets it: the first two bytes choose
// the command (date and time, repeat, file server, the rest), the remainder
// is the data part. Every answer must be a well-formed frame the PC reads.

#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommandParser.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "tests/sim/pcclient/PcClient.h"

namespace {

QByteArray PcLinkDispatchFuzzInput(uint16_t command, const QByteArray& data)
{
    QByteArray input;
    input.append(char(command & 0xFF));
    input.append(char(command >> 8));
    return input + data;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("get", PcLinkDispatchFuzzInput(0x0991, QByteArray()));
    seeds.Add("set",
        PcLinkDispatchFuzzInput(
            0x0992, k4test::PcClient::DateTimeData(QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50)), 4)));
    seeds.Add("repeat", PcLinkDispatchFuzzInput(0x1802, QByteArray()));
    seeds.Add("file", PcLinkDispatchFuzzInput(0x0604, QByteArray("/data\0", 6)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static CPCHardwareInformation information;
    static CPCFileServer files;
    CPCCommander commander;
    commander.SetHardwareInformation(&information);
    commander.SetFileServer(&files);
    CPCDateTimeServer dates;
    const int command = int(data[0]) | int(data[1]) << 8;
    CPCByteBuffer request;
    request.Append(reinterpret_cast<const char*>(data + 2), static_cast<unsigned long>(size - 2));

    CPCByteBuffer answerData;
    if ((command & 0xFFF0) == 0x0990)
        dates.HandleDateTimeTelegram(command, &request, &answerData);
    CPCByteBuffer* answer = commander.HandleTelegram(command, &request);
    K4_FUZZ_CHECK(answer != nullptr);
    if (answer->GetLength() > 0) {
        const QByteArray frame(answer->GetBuffer(), int(answer->GetLength()));
        // Framing bytes only where the frame puts them.
        K4_FUZZ_CHECK(frame.at(0) == CPCCommandParser::START_BYTE);
        K4_FUZZ_CHECK(frame.indexOf(CPCCommandParser::END_OF_DATA_BYTE) == frame.size() - 6);
        K4_FUZZ_CHECK(frame.right(1) == QByteArray(1, CPCCommandParser::TERMINATOR));
        K4_FUZZ_CHECK(frame.mid(frame.size() - 5, 4).toUInt(nullptr, 16)
            == k4test::PcClient::Crc(frame.left(frame.size() - 6)));
    }
    return 0;
}
