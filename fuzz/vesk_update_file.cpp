// Vesk firmware update files, read as the firmware update reads them, then
// cut into the blocks it would write to the sensor.
#include "devcore/vesk/CMDVeskHexFileParser.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/vesk/VeskUpdateFile.h"

#include <cstring>

namespace {

// The parser is given only a path, so the input is always written under this name.
const char* const kVeskUpdateFuzzName = "usb/Dev4805_012_034.upd";

// What the update does with a parsed section: walk its segments in blocks
// of the receive buffer and count the bytes.
void VeskUpdateFuzzWalk(const CMDHexDataSegmentList& segments, size_t inputSize)
{
    // Totals are kept in long long so that summing many segment sizes does not overflow an int.
    long long total = 0;
    for (uint i = 0; i < segments.count(); ++i) {
        const CMDHexDataSegment* segment = segments[i];
        K4_FUZZ_CHECK(segment != nullptr);
        K4_FUZZ_CHECK(segment->m_Data.Size() >= 0);
        const int size = segment->m_Data.Size();
        CMDBuffer block;
        // Each segment is cut into blocks of at most 256 bytes; a 600-byte segment gives 256, 256
        // and 88.
        for (int offset = 0; offset < size; offset += 256) {
            const int length = size - offset < 256 ? size - offset : 256;
            block.Resize(length);
            std::memcpy(block.GetData(), segment->m_Data.GetData() + offset, size_t(length));
        }
        total += size;
    }
    // Every byte comes from two characters of a record.
    K4_FUZZ_CHECK(total * 2 <= (long long)inputSize);
}

// Two sections for device class 0x4805: BOOT with one 48-byte segment, and APP with two segments
// of 40 and 20 bytes at separate addresses.
k4test::VeskUpdateFile VeskUpdateFuzzBothParts(bool crlf)
{
    k4test::VeskUpdateFile file;
    file.crlf = crlf;
    file.sections << k4test::VeskUpdateFile::MakeSection(
        "BOOT", 0x4805, 12, { { 0x0000F000, k4test::VeskUpdateFile::Pattern(48, 1) } });
    file.sections << k4test::VeskUpdateFile::MakeSection("APP", 0x4805, 34,
        { { 0x0001FFF0, k4test::VeskUpdateFile::Pattern(40, 2) },
            { 0x00030100, k4test::VeskUpdateFile::Pattern(20, 3) } });
    return file;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("both_parts", VeskUpdateFuzzBothParts(false).Bytes());
    seeds.Add("both_parts_crlf", VeskUpdateFuzzBothParts(true).Bytes());
    k4test::VeskUpdateFile app;
    // With 32 bytes per record, the 100-byte segment spreads over four data records of 32, 32, 32
    // and 4 bytes.
    app.bytesPerRecord = 32;
    app.sections << k4test::VeskUpdateFile::MakeSection(
        "APP", 0x4805, 34, { { 0x00008000, k4test::VeskUpdateFile::Pattern(100) } });
    // The app-only seed's section is written without an end-of-file record.
    app.sections.first().endOfFile = false;
    seeds.Add("app_only", app.Bytes());
    // Appends a type 5 record with a four-byte address after the app-only file.
    seeds.Add("start_address",
        app.Bytes() + k4test::VeskUpdateFile::Record(5, 0, QByteArray("\x00\x00\x80\x00", 4)) + "\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = k4fuzz::WriteFile(kVeskUpdateFuzzName, data, size);
    CMDVeskHexFileParser parser;
    const int result = parser.ParseHexFile(path);
    // The parser returns 0 to 4; anything other than 0 ends the run before the sections are read.
    K4_FUZZ_CHECK(result >= 0 && result <= 4);
    if (result != 0)
        return 0;
    K4_FUZZ_CHECK(parser.GetDeviceClassId() == 0x4805);
    K4_FUZZ_CHECK(parser.GetFirstSectionType() != CMDVeskHexFileParser::SECTION_NONE);
    // A second section, when present, must be of another type than the first.
    if (parser.GetSecondSectionType() != CMDVeskHexFileParser::SECTION_NONE)
        K4_FUZZ_CHECK(parser.GetSecondSectionType() != parser.GetFirstSectionType());
    VeskUpdateFuzzWalk(parser.GetFirstPartSegments(), size);
    VeskUpdateFuzzWalk(parser.GetSecondPartSegments(), size);
    (void)parser.GetFirstSectionStartAddress();
    (void)parser.GetFirstSectionEndAddress();
    (void)parser.GetSecondSectionStartAddress();
    (void)parser.GetSecondSectionEndAddress();
    return 0;
}
