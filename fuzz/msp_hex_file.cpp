// The microcontroller's Intel HEX firmware files, read as hwctl -fm reads
// them, then turned into the words the flasher writes.
#include "fuzz/support/FuzzSupport.h"
#include "tools/mcu/msp_hexfile.h"

#include <cstdio>
#include <memory>

namespace {

// Builds one Intel HEX line: byte count, address high then low byte, type, data, then a checksum
// that makes the bytes sum to 0 modulo 256. For 0x1100, type 0 and AA BB CC DD the sum is 803,
// whose low byte is 0x23, giving a checksum of 0xDD. A sum whose low byte is 0 gives a checksum of
// 0.
QByteArray HexFuzzRecord(uint16_t address, uint8_t type, const QByteArray& data)
{
    QByteArray fields;
    fields.append(char(data.size()))
        .append(char(address >> 8))
        .append(char(address & 0xFF))
        .append(char(type));
    fields.append(data);
    unsigned sum = 0;
    for (char c : fields)
        sum += uint8_t(c);
    fields.append(char(uint8_t(0x100 - (sum & 0xFF))));
    return ":" + fields.toHex().toUpper() + "\n";
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QByteArray end = ":00000001FF\n";
    seeds.Add("small", HexFuzzRecord(0x1100, 0, "\xAA\xBB\xCC\xDD") + end);
    seeds.Add("comments",
        "# build 120\n" + HexFuzzRecord(0xF000, 0, QByteArray(16, '\x3C')) + "#\n"
            + HexFuzzRecord(0xFFFE, 0, QByteArray("\x00\xF0", 2)) + end);
    seeds.Add(
        "types", HexFuzzRecord(0, 4, QByteArray(2, '\0')) + HexFuzzRecord(0x1000, 0, "\x01\x02\x03") + end);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile("firmware.hex", data, size);
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "r");
    if (!file)
        return 0;
    auto image = std::make_unique<MspImage>();
    const int result = msp_read_hex(file, *image);
    std::fclose(file);
    // The reader's result must be 0 or one of the error values -1 to -4.
    K4_FUZZ_CHECK(result <= 0 && result >= -4);
    if (result == 0 && image->count > 0) {
        K4_FUZZ_CHECK(image->start < image->end && image->end <= MspImage::SIZE);
        K4_FUZZ_CHECK(image->count <= long(size));
        // The words as the flasher forms them.
        const unsigned long span = image->end - image->start;
        // An odd span takes one more word: a span of 5 bytes gives 2 + 1 = 3 words.
        const unsigned long words = span / 2 + span % 2;
        unsigned sum = 0;
        for (unsigned long i = 0; i < words; ++i) {
            const unsigned long low = image->start + 2 * i;
            // A high byte that would lie past the image is taken as 0xFF.
            const uint8_t high = low + 1 < MspImage::SIZE ? image->bytes[low + 1] : 0xFF;
            sum += unsigned(image->bytes[low] | high << 8);
        }
        (void)sum;
    }
    return 0;
}
