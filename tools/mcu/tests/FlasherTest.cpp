// The HEX reader and the flasher in-process, against the simulated JTAG target.
#include "hwaccess/hwaccess.h"
#include "tests/sim/jtag/JtagSimLines.h"
#include "tests/sim/jtag/JtagSimulator.h"
#include "tools/mcu/msp_flasher.h"
#include "tools/mcu/msp_hexfile.h"
#include "tools/mcu/tests/FlasherTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace k4flashtest;

namespace {

const QByteArray kFlashGoodFile = ":04110000AABBCCDDDD\n:00000001FF\n";

QString FlashWriteHex(const QByteArray& text, const QString& name = "/data/firmware.hex")
{
    const QString path = k4test::SysPath(name);
    EXPECT_TRUE(k4test::WriteFile(path, text));
    return path;
}

int FlashReadHex(const QByteArray& text, MspImage& image)
{
    const QString path = FlashWriteHex(text);
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!file)
        return 99;
    const int result = msp_read_hex(file, image);
    std::fclose(file);
    return result;
}

// The signature of the programming procedure over `words`.
uint16_t FlashSignature(uint16_t start, const std::vector<uint16_t>& words)
{
    uint16_t s = uint16_t(start - 2);
    for (uint16_t w : words) {
        s = (s & 0x8000) ? uint16_t(((s ^ 0x0805) << 1) | 1) : uint16_t(s << 1);
        s ^= w;
    }
    return s;
}

class FlasherTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeRegisterFile());
        m_image = std::make_unique<MspImage>();
        m_flasher.SetWaits({ 0, 0, 0, 0 });
        m_flasher.SetFirstLines(JtagSimLines(&m_sim));
    }
    int Program(const QByteArray& hex, QByteArray* output = nullptr)
    {
        const QString path = FlashWriteHex(hex);
        StdoutCapture capture;
        const int result = m_flasher.Program(QFile::encodeName(path).constData());
        if (output)
            *output = capture.Text();
        return result;
    }

    JtagSimulator m_sim;
    MspFlasher m_flasher;
    std::unique_ptr<MspImage> m_image;
};

} // namespace

TEST_F(FlasherTest, ReadsRecordsIntoTheImage)
{
    const QByteArray commented
        = "# firmware 1.2\n" + kFlashGoodFile.left(20) + "#\n# more\n" + kFlashGoodFile.mid(20);
    for (const QByteArray& text :
        { kFlashGoodFile, commented, QByteArray(kFlashGoodFile).replace("\n", "\r\n") }) {
        SCOPED_TRACE(text.constData());
        ASSERT_EQ(FlashReadHex(text, *m_image), 0);
        EXPECT_EQ(m_image->start, 0x1100u);
        EXPECT_EQ(m_image->end, 0x1104u);
        EXPECT_EQ(m_image->count, 4);
        EXPECT_EQ(m_image->bytes[0x1100], 0xAA);
        EXPECT_EQ(m_image->bytes[0x1103], 0xDD);
        EXPECT_EQ(m_image->bytes[0x10FF], 0xFF);
        EXPECT_EQ(m_image->bytes[0x1104], 0xFF);
    }
    // Lower-case digits, records out of order, other record types ignored
    // without their checksum, data after the end record still read.
    const QByteArray mixed = HexRecord(0x2000, 0, "\x01\x02").toLower() + ":02000004FFFF00\n" + HexEnd()
        + HexRecord(0x0FFE, 0, "\x03\x04");
    ASSERT_EQ(FlashReadHex(mixed, *m_image), 0);
    EXPECT_EQ(m_image->start, 0x0FFEu);
    EXPECT_EQ(m_image->end, 0x2002u);
    EXPECT_EQ(m_image->count, 4);
    EXPECT_EQ(m_image->bytes[0x2001], 0x02);
    EXPECT_EQ(m_image->bytes[0x0FFF], 0x04);
    // The last byte of the image can be written.
    ASSERT_EQ(FlashReadHex(HexRecord(0xFFFE, 0, QByteArray("\x00\xF0", 2)) + HexEnd(), *m_image), 0);
    EXPECT_EQ(m_image->end, 0x10000u);
}

TEST_F(FlasherTest, RefusesFilesThatCannotBeTrue)
{
    struct Case {
        const char* name;
        QByteArray text;
        int result;
    };
    const QByteArray data = HexRecord(0x1100, 0, "\xAA\xBB\xCC\xDD");
    const Case cases[] = {
        { "wrong checksum", HexRecord(0x1100, 0, "\xAA\xBB", 1) + HexEnd(), -3 },
        { "no end record", data, -4 },
        { "empty file", "", -4 },
        { "line without a colon", data + "1100AA\n" + HexEnd(), -2 },
        { "blank line", data + "\n" + HexEnd(), -2 },
        { "line shorter than its count", ":10110000AABB\n" + HexEnd(), -2 },
        { "line cut inside the header", ":0411\n" + HexEnd(), -2 },
        { "data past 0xFFFF", HexRecord(0xFFFE, 0, "\x01\x02\x03") + HexEnd(), -2 },
        { "line of 200 characters", ":" + QByteArray(199, '0') + "\n" + HexEnd(), -2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FlashReadHex(c.text, *m_image), c.result);
    }
    // 199 characters are still a line.
    EXPECT_EQ(FlashReadHex(":" + QByteArray(198, '0') + "\n" + HexEnd(), *m_image), 0);

    // A file that cannot be rewound.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(
        write(fds[1], kFlashGoodFile.constData(), size_t(kFlashGoodFile.size())), kFlashGoodFile.size());
    close(fds[1]);
    std::FILE* pipeFile = fdopen(fds[0], "r");
    ASSERT_NE(pipeFile, nullptr);
    EXPECT_EQ(msp_read_hex(pipeFile, *m_image), -1);
    std::fclose(pipeFile);
}

TEST_F(FlasherTest, ProgramsAndVerifiesTheImage)
{
    QByteArray output;
    ASSERT_EQ(Program(kFlashGoodFile, &output), 0);
    EXPECT_EQ(output, "StartAddress: 0x1100\nEndAddress: 0x1104\nBytes to burn: 4\nDeviceID: 0x49F149\n");

    // Two passes of two words, the erase checks and the verification.
    const auto& writes = m_sim.FlashWrites();
    ASSERT_EQ(writes.size(), 4u);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(writes[size_t(2 * pass)].address, 0x1100);
        EXPECT_EQ(writes[size_t(2 * pass)].value, 0xBBAA);
        EXPECT_EQ(writes[size_t(2 * pass + 1)].address, 0x1102);
        EXPECT_EQ(writes[size_t(2 * pass + 1)].value, 0xDDCC);
    }
    EXPECT_EQ(m_sim.SignaturesShiftedOut(), (std::vector<uint16_t> { 0xCB94, 0x1435, 0xF96B }));
    EXPECT_EQ(FlashSignature(0xF000, std::vector<uint16_t>(2048, 0xFFFF)), 0xCB94);
    EXPECT_EQ(FlashSignature(0x1000, std::vector<uint16_t>(128, 0xFFFF)), 0x1435);
    EXPECT_EQ(FlashSignature(0x1100, { 0xBBAA, 0xDDCC }), 0xF96B);

    EXPECT_EQ(m_sim.Word(0x1100), 0xBBAA);
    EXPECT_EQ(m_sim.Word(0x1102), 0xDDCC);
    EXPECT_EQ(m_sim.Word(0xF000), 0xFFFF); // the old firmware is gone
    EXPECT_EQ(m_sim.MassErases(), 19);
    EXPECT_TRUE(m_sim.Released());
    EXPECT_TRUE(m_sim.FlashLocked());
    EXPECT_EQ(m_sim.PowerOnResets(), 5); // finding it, three signatures, the release
    EXPECT_EQ(m_sim.ProtocolErrors(), 0);
    // The flash timing: 19 erase passes of 5,300 strobes and 35 per word written.
    EXPECT_GE(m_sim.TclkCycles(), 19 * 5300 + 4 * 35);
    EXPECT_EQ(MappedRegisterPage(REG_GPIO_BASE), nullptr);
}

// Words of 0xFFFF are left erased but verified; an odd byte count ends
// with a word whose high byte is 0xFF.
TEST_F(FlasherTest, SkipsErasedWordsAndCountsOddBytes)
{
    const QByteArray hex = HexRecord(0x1100, 0, QByteArray("\x01\x02\xFF\xFF\x05", 5)) + HexEnd();
    QByteArray output;
    ASSERT_EQ(Program(hex, &output), 0);
    EXPECT_TRUE(output.contains("EndAddress: 0x1105\nBytes to burn: 5\n")) << output.constData();
    std::vector<std::pair<int, int>> writes;
    for (const auto& w : m_sim.FlashWrites())
        writes.emplace_back(w.address, w.value);
    const std::vector<std::pair<int, int>> expected { { 0x1100, 0x0201 }, { 0x1104, 0xFF05 },
        { 0x1100, 0x0201 }, { 0x1104, 0xFF05 } };
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(m_sim.SignaturesShiftedOut().back(), FlashSignature(0x1100, { 0x0201, 0xFFFF, 0xFF05 }));
    EXPECT_EQ(m_sim.ProtocolErrors(), 0);
}

// Each fault ends with its result and message, then the reset pulse and the
// unmapping.
TEST_F(FlasherTest, FaultsOfTheTargetGiveTheirResults)
{
    using Fault = JtagSimulator::Fault;
    struct Case {
        const char* name;
        Fault fault;
        uint16_t address;
        int result;
        QByteArray message;
    };
    const Case cases[] = {
        { "no device", Fault::NO_DEVICE, 0, 251, "Error in GetDevice()\n" },
        { "wrong JTAG identifier", Fault::WRONG_JTAG_ID, 0, 251, "Error in GetDevice()\n" },
        { "blown fuse", Fault::BLOWN_FUSE, 0, 251, "Error in GetDevice()\n" },
        { "wrong device", Fault::WRONG_DEVICE_ID, 0, 250, "DeviceID: 0x13F113\nBad device ID\n" },
        { "main memory not erased", Fault::ERASE_LEAVES_WORD, 0xF800, 249, "Erase main memory failed!\n" },
        { "info memory not erased", Fault::ERASE_LEAVES_WORD, 0x1010, 249, "Erase info memory failed!\n" },
        { "corrupt write", Fault::WRITE_CORRUPTS_WORD, 0x1102, 248, "Verify failed!\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JtagSimulator sim;
        sim.SetFault(c.fault, c.address);
        MspFlasher flasher;
        flasher.SetWaits({ 0, 0, 0, 0 });
        flasher.SetFirstLines(JtagSimLines(&sim));
        // The pulse's last half leaves its traces in the register file.
        ASSERT_TRUE(SetRegisterWord(REG_GPIO_BASE + 0x24, 0));
        ASSERT_TRUE(SetRegisterWord(REG_GPIO_BASE + 0x28, 0));
        const QString path = FlashWriteHex(kFlashGoodFile);
        StdoutCapture capture;
        EXPECT_EQ(flasher.Program(QFile::encodeName(path).constData()), c.result);
        const QByteArray output = capture.Text();
        EXPECT_TRUE(output.endsWith(c.message)) << output.constData();
        EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x24), 1u << 20); // GPIO 20 low
        EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x28), 1u << 21); // GPIO 53 low
        EXPECT_EQ(MappedRegisterPage(REG_GPIO_BASE), nullptr);
        if (c.result == 251) {
            EXPECT_EQ(output.count("GetDevice returned "), 6);
            EXPECT_EQ(output.count("Switching to XS connection\n"), 1);
            const int switched = output.indexOf("Switching");
            EXPECT_EQ(output.left(switched).count("GetDevice returned "), 3);
        }
        if (c.result <= 249) {
            EXPECT_EQ(sim.FlashWrites().empty(), c.result == 249);
        }
        // Whatever ended it, the flash controller is locked again.
        EXPECT_TRUE(sim.FlashLocked());
    }
}

// Word writes from an odd address would overwrite the neighbouring bytes:
// such a file is refused before the old firmware is erased.
TEST_F(FlasherTest, OddStartAddressIsRefusedBeforeErasing)
{
    m_sim.FillFlash(0x1234);
    QByteArray output;
    EXPECT_EQ(Program(HexRecord(0x1101, 0, QByteArray("\x01\x02\x03", 3)) + HexEnd(), &output), 253);
    EXPECT_TRUE(output.endsWith("Odd start address 0x1101: firmware must start on a word\n")) << output.constData();
    EXPECT_EQ(m_sim.MassErases(), 0);
    EXPECT_TRUE(m_sim.FlashWrites().empty());
    EXPECT_EQ(m_sim.Word(0xF000), 0x1234);
    EXPECT_TRUE(m_sim.FlashLocked());
    EXPECT_EQ(MappedRegisterPage(REG_GPIO_BASE), nullptr);

    // A file whose records hold no data (only comments and the end) would
    // leave the microcontroller without firmware.
    const QByteArray empty = "# comment only\n" + HexEnd();
    output.clear();
    EXPECT_EQ(Program(empty, &output), 253);
    EXPECT_TRUE(output.endsWith("Bytes to burn: 0\nNo data in file " + QFile::encodeName(k4test::SysPath("/data/firmware.hex"))
            + ": nothing erased\n"))
        << output.constData();
    EXPECT_EQ(m_sim.MassErases(), 0);
    EXPECT_EQ(m_sim.Word(0xF000), 0x1234);

    // An odd record after an even start is laid into whole words.
    ASSERT_EQ(Program(HexRecord(0x1100, 0, QByteArray("\x01", 1)) + HexRecord(0x1101, 0, QByteArray("\x02", 1))
                  + HexEnd()),
        0);
    EXPECT_EQ(m_sim.Word(0x1100), 0x0201);
}

TEST_F(FlasherTest, GetDeviceReportsWhyItFailed)
{
    using Fault = JtagSimulator::Fault;
    const std::pair<Fault, int> cases[] = { { Fault::NONE, 0 }, { Fault::BLOWN_FUSE, -1 },
        { Fault::WRONG_JTAG_ID, -2 }, { Fault::NO_DEVICE, -2 } };
    for (const auto& c : cases) {
        JtagSimulator sim;
        sim.SetFault(c.first);
        MspFlasher flasher;
        flasher.SetFirstLines(JtagSimLines(&sim));
        uint32_t id = 0;
        EXPECT_EQ(flasher.GetDevice(&id), c.second);
        if (c.second == 0) {
            EXPECT_EQ(id, 0x49F149u);
            EXPECT_EQ(sim.PowerOnResets(), 1);
            EXPECT_TRUE(sim.WatchdogHeld());
            EXPECT_EQ(sim.ProtocolErrors(), 0);
        }
    }
}

TEST_F(FlasherTest, FileAndRegisterFailures)
{
    QByteArray output;
    StdoutCapture capture;
    EXPECT_EQ(m_flasher.Program(QFile::encodeName(k4test::SysPath("/data/none.hex")).constData()), 254);
    output = capture.Text();
    EXPECT_EQ(output, "Could not open file " + QFile::encodeName(k4test::SysPath("/data/none.hex")) + "\n");

    EXPECT_EQ(Program(HexRecord(0x1100, 0, "\x01", 1) + HexEnd(), &output), 253);
    EXPECT_EQ(output, "Could not analyze file. Returned: -3\n");

    QFile::remove(k4test::SysPath("/dev/mem"));
    EXPECT_EQ(Program(kFlashGoodFile, &output), 252);
    EXPECT_TRUE(output.endsWith("Bytes to burn: 4\nOpenMemAccess failed\n")) << output.constData();
    EXPECT_TRUE(m_sim.FlashWrites().empty());
}

// The second connection's strobes come from the serial port; a port that
// never empties its transmit FIFO fails them after the time-out instead of
// hanging.
TEST(FlasherLinesTest, SerialPortStrobesGiveUpAfterTheTimeOut)
{
    std::vector<uint32_t> gpio(1024, 0), ssp(1024, 0), clock(1024, 0);
    std::vector<uint8_t> bank(4096, 0);
    MspJtagRegisters registers;
    registers.bank = bank.data();
    registers.gpio = gpio.data();
    registers.ssp = ssp.data();
    registers.clock = clock.data();
    registers.bitTimeoutMs = 50;
    MspJtagLines xs = MspXsLines(&registers);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(xs.strobes(xs.context, 35), -1);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(50));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // The port is given back either way.
    EXPECT_EQ(ssp[MspRegs::SSCR0 / 4] & MspRegs::SSCR0_SSE, 0u);
    EXPECT_EQ(gpio[MspRegs::GAFR0_U / 4] & (3u << 14), 0u);

    // An empty, idle port takes the words.
    ssp[MspRegs::SSSR / 4] = MspRegs::SSSR_TNF;
    ssp[MspRegs::SSDR / 4] = 0xFFFF;
    EXPECT_EQ(xs.strobes(xs.context, 35), 0);
    EXPECT_EQ(ssp[MspRegs::SSDR / 4], 0u);

    // Line initialisation: lines high and outputs, TDO an input, port set up.
    gpio[MspRegs::GPDR0 / 4] = 1u << 24;
    EXPECT_EQ(xs.init(xs.context), 0);
    EXPECT_EQ(gpio[MspRegs::GPSR0 / 4], (1u << 23) | (1u << 25) | (1u << 26));
    EXPECT_EQ(gpio[MspRegs::GPDR0 / 4], (1u << 23) | (1u << 25) | (1u << 26));
    EXPECT_EQ(ssp[MspRegs::SSCR0 / 4], 0x0403u);
    EXPECT_EQ(ssp[MspRegs::SSCR1 / 4], 0x0008u);
    EXPECT_EQ(clock[MspRegs::CKEN / 4], 1u << 23);

    // The first connection's lines are bits of the register bank.
    MspJtagLines first = MspBankLines(&registers);
    first.tmsHigh(first.context);
    first.tclkHigh(first.context);
    first.tckHigh(first.context);
    EXPECT_EQ(bank[0xA0], 0xC0);
    EXPECT_EQ(bank[0x90], 0x20);
    EXPECT_EQ(first.tclkLevel(first.context), 1);
    bank[0x24] = 0x10;
    EXPECT_EQ(first.tdo(first.context), 1);
}
