// The two connections of the board to the microcontroller's JTAG port.
#include "tools/mcu/msp_jtag_lines.h"

#include <chrono>
#include <sched.h>

using namespace MspRegs;

namespace {

// ---- Shared -----------------------------------------------------------------

MspJtagRegisters* LinesRegs(void* context)
{
    return static_cast<MspJtagRegisters*>(context);
}

volatile uint32_t& LinesWord(volatile uint32_t* page, unsigned offset)
{
    return page[offset / 4];
}

constexpr uint32_t LINES_TDI = 1u << 23; // GPIO 23, TDI/TCLK
constexpr uint32_t LINES_TDO = 1u << 24; // GPIO 24
constexpr uint32_t LINES_TMS = 1u << 25; // GPIO 25
constexpr uint32_t LINES_TCK = 1u << 26; // GPIO 26
// Alternate-function fields (2 bits per pin) of GPIO 23-26 in GAFR0_U.
constexpr uint32_t LINES_AF_23_26 = 0xFFu << 14;
constexpr uint32_t LINES_AF_23 = 3u << 14;
constexpr uint32_t LINES_AF_23_SSP_CLOCK = 2u << 14;

// Waits until `reg & mask` equals `want`, at most the registers' time-out.
bool LinesWaitBits(MspJtagRegisters* r, unsigned offset, uint32_t mask, uint32_t want)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(r->bitTimeoutMs);
    for (;;) {
        if ((LinesWord(r->ssp, offset) & mask) == want)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

// Both connections start from the same state: serial port 1 clocked and
// configured, the GPIO lines high and outputs, TDO an input.
int LinesInit(void* context)
{
    MspJtagRegisters* r = LinesRegs(context);
    LinesWord(r->clock, CKEN) |= CKEN_SSP1;
    LinesWord(r->gpio, GPSR0) = LINES_TDI | LINES_TMS | LINES_TCK;
    LinesWord(r->gpio, GPDR0) |= LINES_TDI | LINES_TMS | LINES_TCK;
    LinesWord(r->gpio, GPDR0) &= ~LINES_TDO;
    LinesWord(r->gpio, GAFR0_U) &= ~LINES_AF_23_26;
    LinesWord(r->ssp, SSCR0) = 0x0403;
    LinesWord(r->ssp, SSCR1) = 0x0008;
    return 0;
}

// ---- First connection: the register bank -------------------------------------

constexpr uint8_t BANK_BIT_TMS = 1u << 6;
constexpr uint8_t BANK_BIT_TDI = 1u << 7;
constexpr uint8_t BANK_BIT_TCK = 1u << 5;
constexpr uint8_t BANK_BIT_STROBE = 1u << 6;
constexpr uint8_t BANK_BIT_TDO = 1u << 4;

void BankSet(void* context, unsigned offset, uint8_t bit, bool on)
{
    volatile uint8_t& reg = LinesRegs(context)->bank[offset];
    reg = on ? uint8_t(reg | bit) : uint8_t(reg & ~bit);
}

void BankSetTclk(void* context, int level)
{
    BankSet(context, BANK_TMS_TDI, BANK_BIT_TDI, level != 0);
}

// The strobe generator runs while the bit is set; the busy loop under
// real-time scheduling gives it its time.
int BankStrobes(void* context, int count)
{
    MspJtagRegisters* r = LinesRegs(context);
    sched_param realtime {};
    realtime.sched_priority = 50;
    sched_setscheduler(0, SCHED_FIFO, &realtime);
    BankSet(context, BANK_TCK, BANK_BIT_STROBE, true);
    volatile long spin = 0;
    const long passes = long(r->spinsPerStrobe) * count;
    for (long i = 0; i < passes; ++i)
        spin = spin + 1;
    BankSet(context, BANK_TCK, BANK_BIT_STROBE, false);
    sched_param normal {};
    normal.sched_priority = 0;
    sched_setscheduler(0, SCHED_OTHER, &normal);
    return 0;
}

// ---- Second connection: GPIO lines and serial port 1 ----------------------------

// The set and clear registers act on the bits written as 1 only.
void XsSet(void* context, uint32_t pin, bool on)
{
    MspJtagRegisters* r = LinesRegs(context);
    LinesWord(r->gpio, on ? GPSR0 : GPCR0) = pin;
}

void XsSetTclk(void* context, int level)
{
    XsSet(context, LINES_TDI, level != 0);
}

// TCLK pulses from the serial port's clock on the TDI pin: each zero word
// gives four. Every wait on the port gives up after the time-out.
int XsStrobes(void* context, int count)
{
    MspJtagRegisters* r = LinesRegs(context);
    volatile uint32_t& sscr0 = LinesWord(r->ssp, SSCR0);
    volatile uint32_t& gafr = LinesWord(r->gpio, GAFR0_U);
    sscr0 = sscr0 | SSCR0_SSE;
    gafr = (gafr & ~LINES_AF_23) | LINES_AF_23_SSP_CLOCK;
    bool ok = true;
    const int words = count / 4 + 1;
    for (int i = 0; i < words && ok; ++i) {
        ok = LinesWaitBits(r, SSSR, SSSR_TNF | SSSR_TFL, SSSR_TNF);
        if (ok)
            LinesWord(r->ssp, SSDR) = 0;
    }
    if (ok)
        ok = LinesWaitBits(r, SSSR, SSSR_BSY, 0);
    gafr = gafr & ~LINES_AF_23;
    sscr0 = sscr0 & ~SSCR0_SSE;
    return ok ? 0 : -1;
}

} // namespace

MspJtagLines MspBankLines(MspJtagRegisters* registers)
{
    MspJtagLines lines {};
    lines.name = "bank";
    lines.context = registers;
    lines.tmsLow = [](void* c) { BankSet(c, BANK_TMS_TDI, BANK_BIT_TMS, false); };
    lines.tmsHigh = [](void* c) { BankSet(c, BANK_TMS_TDI, BANK_BIT_TMS, true); };
    lines.tckLow = [](void* c) { BankSet(c, BANK_TCK, BANK_BIT_TCK, false); };
    lines.tckHigh = [](void* c) { BankSet(c, BANK_TCK, BANK_BIT_TCK, true); };
    lines.tdiLow = [](void* c) { BankSetTclk(c, 0); };
    lines.tdiHigh = [](void* c) { BankSetTclk(c, 1); };
    lines.tclkLow = [](void* c) { BankSetTclk(c, 0); };
    lines.tclkHigh = [](void* c) { BankSetTclk(c, 1); };
    lines.init = LinesInit;
    lines.setTclk = BankSetTclk;
    lines.tclkLevel = [](void* c) { return (LinesRegs(c)->bank[BANK_TMS_TDI] & BANK_BIT_TDI) ? 1 : 0; };
    lines.tdo = [](void* c) { return (LinesRegs(c)->bank[BANK_TDO] & BANK_BIT_TDO) ? 1 : 0; };
    lines.strobes = BankStrobes;
    return lines;
}

MspJtagLines MspXsLines(MspJtagRegisters* registers)
{
    MspJtagLines lines {};
    lines.name = "XS";
    lines.context = registers;
    lines.tmsLow = [](void* c) { XsSet(c, LINES_TMS, false); };
    lines.tmsHigh = [](void* c) { XsSet(c, LINES_TMS, true); };
    lines.tckLow = [](void* c) { XsSet(c, LINES_TCK, false); };
    lines.tckHigh = [](void* c) { XsSet(c, LINES_TCK, true); };
    lines.tdiLow = [](void* c) { XsSetTclk(c, 0); };
    lines.tdiHigh = [](void* c) { XsSetTclk(c, 1); };
    lines.tclkLow = [](void* c) { XsSetTclk(c, 0); };
    lines.tclkHigh = [](void* c) { XsSetTclk(c, 1); };
    lines.init = LinesInit;
    lines.setTclk = XsSetTclk;
    lines.tclkLevel = [](void* c) { return (LinesWord(LinesRegs(c)->gpio, GPLR0) & LINES_TDI) ? 1 : 0; };
    lines.tdo = [](void* c) { return (LinesWord(LinesRegs(c)->gpio, GPLR0) & LINES_TDO) ? 1 : 0; };
    lines.strobes = XsStrobes;
    return lines;
}
