// What the PC sends, as the connection thread receives it: the input arrives
// in reads of the chosen sizes into the one receive buffer; the parser must
// find, check and decode telegrams without reading out of bounds, and the
// receive buffer only shrinks through it.

#include "fuzz/support/FuzzSupport.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommandParser.h"
#include "tests/sim/pcclient/PcClient.h"

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("one", k4test::PcClient::Frame(0x0991, QByteArray()));
    seeds.Add("data",
        k4test::PcClient::Frame(
            0x0992, k4test::PcClient::DateTimeData(QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50)), 4)));
    seeds.Add(
        "two", k4test::PcClient::Frame(0x1234, "abc") + k4test::PcClient::Frame(2, QByteArray(300, '\xD0')));
    seeds.Add("unchecked", k4test::PcClient::Frame(0x0650, "x", 0));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPCByteBuffer receive;
    CPCCommandParser parser(&receive);
    size_t at = 0;
    while (at < size) {
        // The first byte of each piece sets its length.
        const size_t piece = std::min<size_t>(size - at - 1, size_t(data[at]) + 1);
        ++at;
        receive.Append(reinterpret_cast<const char*>(data + at), static_cast<unsigned long>(piece));
        at += piece;
        unsigned short command = 0;
        CPCByteBuffer* decoded = parser.Parse(&command);
        if (!decoded)
            continue;
        K4_FUZZ_CHECK(decoded == &receive ? command == CPCCommandParser::FAILED_COMMAND : true);
        // The decoded data are never longer than the escaped part they came from.
        K4_FUZZ_CHECK(decoded->GetLength() <= receive.GetLength());
        receive.Clear();
        parser.ResetScan();
    }
    return 0;
}
