#pragma once

// The thirteen JTAG line operations of the microcontroller's 4-wire port, as
// one table per connection. TCLK is the TDI line while the TAP rests in
// Run-Test/Idle.

#include <cstdint>

struct MspJtagLines {
    const char* name;
    void* context;
    void (*tmsLow)(void* context);
    void (*tmsHigh)(void* context);
    void (*tckLow)(void* context);
    void (*tckHigh)(void* context);
    void (*tdiLow)(void* context);
    void (*tdiHigh)(void* context);
    void (*tclkLow)(void* context);
    void (*tclkHigh)(void* context);
    // Lines and serial port to their idle state; 0 or negative.
    int (*init)(void* context);
    void (*setTclk)(void* context, int level);
    int (*tclkLevel)(void* context);
    int (*tdo)(void* context);
    // `count` TCLK pulses; 0, or negative when the hardware did not answer in time.
    int (*strobes)(void* context, int count);
};

// The register pages the two connections of the board drive, from the
// hardware access library's mapping.
struct MspJtagRegisters {
    volatile uint8_t* bank = nullptr; // register bank at 0x08000000
    volatile uint32_t* gpio = nullptr; // GPIO unit
    volatile uint32_t* ssp = nullptr; // synchronous serial port 1
    volatile uint32_t* clock = nullptr; // clock manager
    // A register bit that does not come within this time fails the strobes.
    int bitTimeoutMs = 100;
    // Busy-loop passes per strobe of the first connection.
    int spinsPerStrobe = 750;
};

// Register offsets (bytes) not given by the hardware access library's own
// table: pins 32-63 use the word after that of pins 0-31, as its groups do.
namespace MspRegs {
// GPIO unit
constexpr unsigned GPLR0 = 0x00;
constexpr unsigned GPLR1 = 0x04;
constexpr unsigned GPDR0 = 0x0C;
constexpr unsigned GPDR1 = 0x10;
constexpr unsigned GPSR0 = 0x18;
constexpr unsigned GPSR1 = 0x1C;
constexpr unsigned GPCR0 = 0x24;
constexpr unsigned GPCR1 = 0x28;
constexpr unsigned GAFR0_U = 0x58; // alternate functions of pins 16-31
constexpr unsigned GAFR1_U = 0x60; // alternate functions of pins 48-63
// Synchronous serial port 1
constexpr unsigned SSCR0 = 0x00;
constexpr unsigned SSCR1 = 0x04;
constexpr unsigned SSSR = 0x08;
constexpr unsigned SSDR = 0x10;
constexpr uint32_t SSCR0_SSE = 1u << 7; // port enabled
constexpr uint32_t SSSR_TNF = 1u << 2; // transmit FIFO not full
constexpr uint32_t SSSR_BSY = 1u << 4; // port busy
constexpr uint32_t SSSR_TFL = 0xFu << 8; // transmit FIFO level
// Clock manager
constexpr unsigned CKEN = 0x04;
constexpr uint32_t CKEN_SSP1 = 1u << 23;
// Register bank at 0x08000000 (bytes)
constexpr unsigned BANK_TMS_TDI = 0xA0; // bit 6 TMS, bit 7 TDI/TCLK
constexpr unsigned BANK_TCK = 0x90; // bit 5 TCK, bit 6 strobe generator
constexpr unsigned BANK_TDO = 0x24; // bit 4 TDO
constexpr unsigned BANK_ENABLE = 0xB0; // bit 0 set before programming
} // namespace MspRegs

// First connection: the register bank. Second ("XS"): GPIO lines and the
// serial port's clock. `registers` must outlive the tables.
MspJtagLines MspBankLines(MspJtagRegisters* registers);
MspJtagLines MspXsLines(MspJtagRegisters* registers);
