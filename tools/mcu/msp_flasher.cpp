/*
 * Flashes a firmware image into the microcontroller by bit-banging JTAG over one of two line sets,
 * and can pulse the reset lines alone. Program reads a hex file into the image, maps the register
 * pages, finds the device, then erases, writes and verifies the flash by PSA signature before
 * releasing it. Every JTAG step passes through Shift, which leaves the TAP in Run-Test/Idle.
 * m_lineFault collects strobe failures during one attempt and is checked after erasing and
 * verifying. msp_reset_keep_time saves the RTC around the reset pulse and restores it afterwards.
 */
#include "tools/mcu/msp_flasher.h"

#include "hwaccess/hwaccess.h"
#include "tools/mcu/msp_jtag_codes.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace MspJtag;
using namespace MspRegs;

namespace {

void FlasherPause(int ms)
{
    // A zero or negative wait does not sleep at all.
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

volatile uint32_t& FlasherWord(volatile uint32_t* page, unsigned offset)
{
    // The offset is in bytes and the page is indexed in 32-bit words, so offset 0x54 reaches index
    // 21.
    return page[offset / 4];
}

// Reset lines: GPIO 20 (pins 0-31), 52 and 53 (pins 32-63).
constexpr uint32_t FLASHER_GPIO20 = 1u << 20;
// Pins 32-63 sit in the second register bank, so GPIO 52 is bit 52 - 32 = 20 there.
constexpr uint32_t FLASHER_GPIO52 = 1u << 20;
constexpr uint32_t FLASHER_GPIO53 = 1u << 21;
constexpr uint32_t FLASHER_AF_GPIO20 = 3u << 8; // in GAFR0_U
constexpr uint32_t FLASHER_AF_GPIO52_53 = 0xFu << 8; // in GAFR1_U

constexpr int FLASHER_ATTEMPTS = 3;
constexpr int FLASHER_SYNC_TRIES = 500;
constexpr int FLASHER_WRITE_STROBES = 35;
constexpr uint16_t FLASHER_ERASE_MASS = 0xA506;
constexpr uint16_t FLASHER_ERASE_DUMMY = 0x1000;

} // namespace

MspFlasher::MspFlasher()
    : m_firstLines(MspBankLines(&m_registers))
    , m_lines(m_firstLines)
    , m_image(new MspImage)
{
    m_image->Clear();
}

MspFlasher::~MspFlasher() = default;

void MspFlasher::SetFirstLines(const MspJtagLines& lines)
{
    m_firstLines = lines;
    m_lines = lines;
}

// ---- Shifting -----------------------------------------------------------------

uint32_t MspFlasher::Shift(int bits, uint32_t data)
{
    // The TCLK level is saved here and restored after the loop, because bit-banging TDI can change
    // it.
    const int tclk = m_lines.tclkLevel(m_lines.context);
    uint32_t out = 0;
    // Bits go out most significant first, and the bits read from TDO are collected in the same
    // order.
    for (int i = bits - 1; i >= 0; --i) {
        if ((data >> i) & 1)
            m_lines.tdiHigh(m_lines.context);
        else
            m_lines.tdiLow(m_lines.context);
        // TMS goes high on the last bit, so that clock leaves Shift for Exit1.
        if (i == 0)
            TmsHigh();
        TckLow();
        TckHigh();
        out = out << 1 | uint32_t(m_lines.tdo(m_lines.context) ? 1 : 0);
    }
    m_lines.setTclk(m_lines.context, tclk);
    // Exit1 -> Update -> Run-Test/Idle
    TckLow();
    TckHigh();
    TmsLow();
    TckLow();
    TckHigh();
    return out;
}

uint8_t MspFlasher::IR_Shift(uint8_t instruction)
{
    // Run-Test/Idle -> Select-DR -> Select-IR -> Capture-IR -> Shift-IR
    TmsHigh();
    TckPulse();
    TckPulse();
    TmsLow();
    TckPulse();
    TckPulse();
    return uint8_t(Shift(8, instruction));
}

uint16_t MspFlasher::DR_Shift16(uint16_t data)
{
    // Run-Test/Idle -> Select-DR -> Capture-DR -> Shift-DR
    TmsHigh();
    TckPulse();
    TmsLow();
    TckPulse();
    TckPulse();
    return uint16_t(Shift(16, data));
}

void MspFlasher::Strobes(int count)
{
    if (m_lines.strobes(m_lines.context, count) != 0)
        m_lineFault = true;
}

// ---- Device -----------------------------------------------------------------

void MspFlasher::ResetTAP()
{
    usleep(100);
    TmsHigh();
    TckHigh();
    // Fuse check: TMS pulses with TCK high.
    TmsLow();
    TmsHigh();
    TmsLow();
    TmsHigh();
    for (int i = 0; i < 6; ++i)
        TckPulse();
    TckLow();
    TmsLow();
    TckHigh();
}

bool MspFlasher::IsFuseBlown()
{
    // Three capture scans are tried; any one that returns 0x5555 for 0xAAAA counts as a blown
    // fuse.
    for (int i = 0; i < 3; ++i) {
        IR_Shift(IR_CNTRL_SIG_CAPTURE);
        if (DR_Shift16(0xAAAA) == 0x5555)
            return true;
    }
    return false;
}

int MspFlasher::GetDevice(uint32_t* deviceId)
{
    ResetTAP();
    if (IsFuseBlown())
        return -1;
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_READ_RUN);
    // The instruction scan shifts out the JTAG ID; anything else means no device answers on these
    // lines.
    if (IR_Shift(IR_CNTRL_SIG_CAPTURE) != JTAG_ID)
        return -2;
    bool synced = false;
    // Polls up to 500 data scans for the CNTRL_SYNC bit. Every failure gets its own code: -1 fuse,
    // -2 ID, -3 sync, -4 POR.
    for (int i = 0; i < FLASHER_SYNC_TRIES && !synced; ++i)
        synced = (DR_Shift16(0x0000) & CNTRL_SYNC) != 0;
    if (!synced)
        return -3;
    const uint32_t word = ReadMem(ADDR_DEVICE_ID);
    *deviceId = ((word >> 8) & 0xFF) | (word << 8);
    if (ExecutePOR() != 0)
        return -4;
    return 0;
}

int MspFlasher::ExecutePOR()
{
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_POR);
    DR_Shift16(CNTRL_READ_RUN);
    TclkLow();
    TclkHigh();
    TclkLow();
    TclkHigh();
    TclkLow();
    // Returns -4, the same code GetDevice uses for a failed POR.
    if (IR_Shift(IR_ADDR_CAPTURE) != JTAG_ID)
        return -4;
    TclkHigh();
    // After the reset, WDT_HOLD is written into the watchdog control register.
    WriteMem(ADDR_WDTCTL, WDT_HOLD);
    return 0;
}

void MspFlasher::EraseFLASH(uint16_t mode, uint16_t address)
{
    // Modes 0xA504 and 0xA506 run 19 passes of 5300 strobes each; any other mode runs a single
    // pass of 4820.
    const bool mass = mode == 0xA504 || mode == 0xA506;
    const int passes = mass ? 19 : 1;
    const int strobes = mass ? 5300 : 4820;
    for (int pass = 0; pass < passes; ++pass) {
        HaltCPU();
        WriteHalted(ADDR_FCTL1, mode);
        WriteHalted(ADDR_FCTL2, 0xA540);
        WriteHalted(ADDR_FCTL3, FCTL3_UNLOCKED);
        // The dummy write to the address starts the erase, and the strobes that follow clock it.
        WriteHalted(address, 0x55AA);
        IR_Shift(IR_CNTRL_SIG_16BIT);
        DR_Shift16(CNTRL_READ_HALTED);
        Strobes(strobes);
        WriteHalted(ADDR_FCTL1, 0xA500);
        // Locked again, so a runaway firmware cannot change the flash.
        WriteHalted(ADDR_FCTL3, FCTL3_LOCKED);
        ReleaseCPU();
    }
}

void MspFlasher::WriteFLASH(uint16_t start, const uint16_t* words, long count)
{
    HaltCPU();
    WriteHalted(ADDR_FCTL1, 0xA540);
    WriteHalted(ADDR_FCTL2, 0xA540);
    WriteHalted(ADDR_FCTL3, FCTL3_UNLOCKED);
    for (long i = 0; i < count; ++i) {
        // Words of 0xFFFF are skipped, which leaves the erased value in place; the erase checks
        // expect exactly that value.
        if (words[i] == 0xFFFF)
            continue;
        // The address wraps at 16 bits, and each word moves it on by 2 bytes.
        WriteHalted(uint16_t(start + 2 * i), words[i]);
        IR_Shift(IR_CNTRL_SIG_16BIT);
        DR_Shift16(CNTRL_READ_HALTED);
        Strobes(FLASHER_WRITE_STROBES);
    }
    WriteHalted(ADDR_FCTL1, 0xA500);
    WriteHalted(ADDR_FCTL3, FCTL3_LOCKED);
    ReleaseCPU();
}

bool MspFlasher::VerifyPSA(uint16_t start, long count, const uint16_t* words)
{
    ExecutePOR();
    SetPC(uint16_t(start - 2));
    IR_Shift(IR_ADDR_CAPTURE);
    DR_Shift16(0x0000);
    IR_Shift(IR_DATA_PSA);
    // The expected signature is computed in software, in step with the device's PSA. For start
    // 0xF000 and an erased word: 0xEFFE ^ 0x0805 = 0xE7FB, shifted to 0xCFF6, OR 1 gives 0xCFF7,
    // XOR 0xFFFF gives 0x3008.
    uint16_t signature = uint16_t(start - 2);
    for (long i = 0; i < count; ++i) {
        if (signature & 0x8000)
            signature = uint16_t(((signature ^ 0x0805) << 1) | 1);
        else
            signature = uint16_t(signature << 1);
        // A null words pointer checks against erased flash, with every word taken as 0xFFFF.
        signature ^= words ? words[i] : 0xFFFF;
        // Clock the word through: one data scan with TCLK high.
        TclkHigh();
        TmsHigh();
        TckPulse(); // Select-DR
        TmsLow();
        TckPulse(); // Capture-DR
        TckPulse(); // Shift-DR
        TmsHigh();
        TckPulse(); // Exit1-DR
        TckPulse(); // Update-DR
        TmsLow();
        TckPulse(); // Run-Test/Idle
        TclkLow();
    }
    IR_Shift(IR_SHIFT_OUT_PSA);
    return DR_Shift16(0x0000) == signature;
}

void MspFlasher::ReleaseDevice(uint16_t resetVector)
{
    (void)resetVector; // 0xFFFE: a power-on reset starts from the reset vector
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_POR);
    DR_Shift16(CNTRL_READ_RUN);
    IR_Shift(IR_CNTRL_SIG_RELEASE);
}

void MspFlasher::ResetPulse()
{
    volatile uint32_t* gpio = m_registers.gpio;
    if (!gpio)
        return;
    // Clears the alternate functions so the three pins work as plain GPIO outputs.
    FlasherWord(gpio, GAFR0_U) &= ~FLASHER_AF_GPIO20;
    FlasherWord(gpio, GAFR1_U) &= ~FLASHER_AF_GPIO52_53;
    FlasherWord(gpio, GPDR0) |= FLASHER_GPIO20;
    FlasherWord(gpio, GPDR1) |= FLASHER_GPIO52 | FLASHER_GPIO53;
    // First half: GPIO 20 and 53 high, 52 low. After the wait each level is inverted, and a second
    // wait follows.
    FlasherWord(gpio, GPSR0) = FLASHER_GPIO20;
    FlasherWord(gpio, GPCR1) = FLASHER_GPIO52;
    FlasherWord(gpio, GPSR1) = FLASHER_GPIO53;
    FlasherPause(m_waits.resetHalfMs);
    FlasherWord(gpio, GPCR0) = FLASHER_GPIO20;
    FlasherWord(gpio, GPSR1) = FLASHER_GPIO52;
    FlasherWord(gpio, GPCR1) = FLASHER_GPIO53;
    FlasherPause(m_waits.resetHalfMs);
}

// ---- Programming ------------------------------------------------------------------

bool MspFlasher::MapPages()
{
    if (MapRegisters() != 0)
        return false;
    m_registers.bank = static_cast<volatile uint8_t*>(MappedRegisterPage(REG_BANK_BASE));
    m_registers.gpio = static_cast<volatile uint32_t*>(MappedRegisterPage(REG_GPIO_BASE));
    m_registers.ssp = static_cast<volatile uint32_t*>(MappedRegisterPage(REG_SSP_BASE));
    m_registers.clock = static_cast<volatile uint32_t*>(MappedRegisterPage(REG_CLOCK_BASE));
    // True only when all four pages are mapped; on a partial failure the caller still unmaps.
    return m_registers.bank && m_registers.gpio && m_registers.ssp && m_registers.clock;
}

int MspFlasher::FindDevice(uint32_t* deviceId)
{
    // Starts from the first line set each time. The XS lines come second, so there are up to six
    // tries in all (two sets, three attempts each).
    m_lines = m_firstLines;
    for (int connection = 0; connection < 2; ++connection) {
        if (connection == 1) {
            std::printf("Switching to XS connection\n");
            m_lines = MspXsLines(&m_registers);
        }
        for (int attempt = 0; attempt < FLASHER_ATTEMPTS; ++attempt) {
            m_lineFault = false;
            m_lines.init(m_lines.context);
            FlasherPause(m_waits.lineInitMs);
            ResetPulse();
            int result = GetDevice(deviceId);
            // A strobe failure during the attempt turns an apparent success into -4.
            if (result == 0 && m_lineFault)
                result = -4;
            if (result == 0)
                return 0;
            std::printf("GetDevice returned %i\n", result);
            FlasherPause(m_waits.attemptMs);
        }
    }
    return -1;
}

int MspFlasher::ProgramMapped()
{
    // Sets bit 0 of the bank enable register before any line is used.
    m_registers.bank[BANK_ENABLE] = uint8_t(m_registers.bank[BANK_ENABLE] | 1u);
    uint32_t deviceId = 0;
    if (FindDevice(&deviceId) != 0) {
        std::printf("Error in GetDevice()\n");
        return MSP_FLASH_NO_DEVICE;
    }
    std::printf("DeviceID: 0x%X\n", unsigned(deviceId));
    if (deviceId != DEVICE_ID) {
        std::printf("Bad device ID\n");
        return MSP_FLASH_BAD_DEVICE;
    }

    EraseFLASH(FLASHER_ERASE_MASS, FLASHER_ERASE_DUMMY);
    // Main memory is checked as 2048 erased words from 0xF000, and info memory as 128 words from
    // 0x1000.
    if (m_lineFault || !VerifyPSA(0xF000, 2048, nullptr)) {
        std::printf("Erase main memory failed!\n");
        return MSP_FLASH_ERASE_FAILED;
    }
    if (!VerifyPSA(0x1000, 128, nullptr)) {
        std::printf("Erase info memory failed!\n");
        return MSP_FLASH_ERASE_FAILED;
    }

    const MspImage& image = *m_image;
    const long span = image.end > image.start ? long(image.end - image.start) : 0;
    // An odd span rounds up: start 0xF000 and end 0xF005 give span 5, hence 3 words. The third
    // word takes bytes 0xF004 and 0xF005.
    const long count = span / 2 + (span % 2);
    std::vector<uint16_t> words(size_t(count) + 1);
    for (long i = 0; i < count; ++i) {
        const unsigned long low = image.start + 2 * unsigned(i);
        // A high byte beyond the image buffer is filled with 0xFF, the erased value.
        const uint8_t high = low + 1 < MspImage::SIZE ? image.bytes[low + 1] : 0xFF;
        words[size_t(i)] = uint16_t(image.bytes[low] | high << 8);
    }
    const uint16_t start = uint16_t(image.start);
    WriteFLASH(start, words.data(), count);
    FlasherPause(m_waits.passMs);
    // The same words are written a second time after a pause. Words equal to 0xFFFF are skipped in
    // both passes.
    WriteFLASH(start, words.data(), count);

    if (m_lineFault || !VerifyPSA(start, count, words.data())) {
        std::printf("Verify failed!\n");
        return MSP_FLASH_VERIFY_FAILED;
    }
    ReleaseDevice(0xFFFE);
    return MSP_FLASH_OK;
}

int MspFlasher::Program(const char* path)
{
    m_image->Clear();
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        std::printf("Could not open file %s\n", path);
        return MSP_FLASH_NO_FILE;
    }
    // The file is closed whether or not parsing succeeded.
    const int read = msp_read_hex(file, *m_image);
    std::fclose(file);
    if (read != 0) {
        std::printf("Could not analyze file. Returned: %i\n", read);
        return MSP_FLASH_BAD_FILE;
    }
    std::printf("StartAddress: 0x%04lX\n", m_image->start);
    std::printf("EndAddress: 0x%04lX\n", m_image->end);
    std::printf("Bytes to burn: %li\n", m_image->count);
    // A file without data would only erase the firmware that runs.
    if (m_image->count == 0) {
        std::printf("No data in file %s: nothing erased\n", path);
        return MSP_FLASH_BAD_FILE;
    }
    // The flash is written in words: from an odd address every word would
    // overwrite the byte next to it. Refused before anything is erased.
    if (m_image->start % 2 != 0) {
        std::printf("Odd start address 0x%04lX: firmware must start on a word\n", m_image->start);
        return MSP_FLASH_BAD_FILE;
    }

    if (!MapPages()) {
        UnmapPages();
        std::printf("OpenMemAccess failed\n");
        return MSP_FLASH_NO_REGISTERS;
    }
    const int result = ProgramMapped();
    // The reset pulse runs after programming whether it succeeded or failed, while the pages are
    // still mapped.
    ResetPulse();
    UnmapPages();
    return result;
}

void MspFlasher::UnmapPages()
{
    UnmapRegisters();
    m_registers.bank = nullptr;
    // Clearing the pointers makes ResetPulse return early until the pages are mapped again.
    m_registers.gpio = m_registers.ssp = m_registers.clock = nullptr;
}

bool MspFlasher::MappedResetPulse()
{
    // Unmaps even when mapping failed, so a partly mapped set is released.
    const bool mapped = MapPages();
    if (mapped)
        ResetPulse();
    UnmapPages();
    return mapped;
}

int msp_flash_program(const char* path)
{
    MspFlasher flasher;
    const int result = flasher.Program(path);
    // Flushes the progress lines printed through stdout before returning the flash result.
    std::fflush(stdout);
    return result;
}

int msp_reset_keep_time()
{
    uint32_t seconds = 0;
    // The time is read before the reset, and the pulse happens even if the read fails; then -1 is
    // returned and the time is not restored. -2 means the RTC could not be set again.
    const bool haveTime = GetRTC(&seconds) == 0;
    MspFlasher flasher;
    flasher.MappedResetPulse();
    if (!haveTime)
        return -1;
    return SetRTC(seconds) == 0 ? 0 : -2;
}
