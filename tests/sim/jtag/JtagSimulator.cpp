/*
 * Implements the simulator's TAP state machine and device model. Each rising TCK edge through
 * SetTck runs TckRise, which captures a register in CaptureDr, shifts bits through m_shift and
 * commits them in UpdateDr or UpdateIr. A TDI rise in Run-Test/Idle, and each pulse from Strobes,
 * runs TclkRise, which steps the CPU, the JTAG memory bus or a running flash operation. BusRead
 * and BusWrite model the watchdog and flash controller registers over the word array m_mem.
 * BusWrite only arms flash operations, and FlashTick completes them later.
 */
#include "tests/sim/jtag/JtagSimulator.h"

namespace {

// Instruction codes as they arrive, most significant bit first.
constexpr uint8_t JSIM_CNTRL_SIG_16BIT = 0xC8;
constexpr uint8_t JSIM_CNTRL_SIG_CAPTURE = 0x28;
constexpr uint8_t JSIM_CNTRL_SIG_RELEASE = 0xA8;
constexpr uint8_t JSIM_DATA_16BIT = 0x82;
constexpr uint8_t JSIM_DATA_QUICK = 0xC2;
constexpr uint8_t JSIM_DATA_PSA = 0x22;
constexpr uint8_t JSIM_SHIFT_OUT_PSA = 0x62;
constexpr uint8_t JSIM_ADDR_16BIT = 0xC1;
constexpr uint8_t JSIM_ADDR_CAPTURE = 0x21;
constexpr uint8_t JSIM_DATA_TO_ADDR = 0xA1;

// Control-signal bits.
constexpr uint16_t JSIM_READ = 0x0001;
constexpr uint16_t JSIM_HALT_JTAG = 0x0008;
constexpr uint16_t JSIM_FETCH = 0x0080;
constexpr uint16_t JSIM_SYNC = 0x0200;
constexpr uint16_t JSIM_JTAG_CONTROL = 0x0400;
constexpr uint16_t JSIM_POR = 0x0800;

// Byte addresses of the watchdog and flash controller registers, then the FCTL bit masks.
constexpr uint16_t JSIM_WDTCTL = 0x0120;
constexpr uint16_t JSIM_FCTL1 = 0x0128;
constexpr uint16_t JSIM_FCTL2 = 0x012A;
constexpr uint16_t JSIM_FCTL3 = 0x012C;
constexpr uint16_t JSIM_FCTL_LOCK = 0x0010;
constexpr uint16_t JSIM_FCTL_ERASE = 0x0002;
constexpr uint16_t JSIM_FCTL_MERAS = 0x0004;
constexpr uint16_t JSIM_FCTL_WRT = 0x0040;

// Captures of the control signals under JTAG control before the CPU shows
// that it is synchronised.
constexpr int JSIM_SYNC_CAPTURES = 2;

} // namespace

// m_mem holds 32,768 words, the whole 16-bit address space indexed by address/2.
JtagSimulator::JtagSimulator()
    : m_mem(32768, 0)
{
    // The flash is filled first because FillFlash also covers 0xFFFE; the reset vector written
    // next would otherwise be overwritten.
    FillFlash(0x3C3C);
    SetWord(0x0FF0, 0x49F1); // device identifier
    SetWord(0xFFFE, 0xF000); // reset vector
    SetWord(JSIM_WDTCTL, 0x6900);
}

void JtagSimulator::SetFault(Fault fault, uint16_t address)
{
    m_fault = fault;
    // Faults are kept per word, so 0xF801 is stored as 0xF800.
    m_faultAddress = uint16_t(address & ~1u);
    if (fault == Fault::WRONG_DEVICE_ID)
        SetWord(0x0FF0, 0x13F1);
}

uint16_t JtagSimulator::Word(uint16_t address) const
{
    // There is no alignment check: an odd address truncates to the word of the even address below
    // it.
    return m_mem[address / 2];
}

void JtagSimulator::SetWord(uint16_t address, uint16_t value)
{
    m_mem[address / 2] = value;
}

void JtagSimulator::FillFlash(uint16_t value)
{
    // The counter is 32-bit so the loop can reach 0x10000 and stop; a uint16_t would wrap to 0.
    for (uint32_t a = 0x1000; a < 0x10000; a += 2)
        m_mem[a / 2] = value;
}

void JtagSimulator::LineInit()
{
    m_tms = m_tck = m_tdi = true;
}

void JtagSimulator::SetTms(bool level)
{
    m_tms = level;
}

void JtagSimulator::SetTck(bool level)
{
    // Only a low-to-high edge clocks the TAP; a repeated level or a falling edge does nothing.
    const bool rise = !m_tck && level;
    m_tck = level;
    if (rise)
        TckRise();
}

void JtagSimulator::SetTdi(bool level)
{
    const bool rise = !m_tdi && level;
    m_tdi = level;
    // Outside Run-Test/Idle, TDI carries data bits, so its edges do not count as TCLK.
    if (rise && m_state == RUN_TEST_IDLE)
        TclkRise();
}

bool JtagSimulator::Tdo() const
{
    // With NO_DEVICE every shifted bit reads as 1.
    return m_fault == Fault::NO_DEVICE ? true : m_tdo;
}

void JtagSimulator::Strobes(int count)
{
    for (int i = 0; i < count; ++i)
        TclkRise();
}

void JtagSimulator::TckRise()
{
    // The TMS level at this edge picks the next state; TDI is sampled only in the Shift states.
    const bool tms = m_tms;
    switch (m_state) {
    case TEST_LOGIC_RESET:
        // Every clock in Test-Logic-Reset loads 0xFF into IR, which matches no instruction, so
        // CaptureDr answers 0 until an instruction scan.
        m_ir = 0xFF;
        m_state = tms ? TEST_LOGIC_RESET : RUN_TEST_IDLE;
        break;
    case RUN_TEST_IDLE:
        m_state = tms ? SELECT_DR : RUN_TEST_IDLE;
        break;
    case SELECT_DR:
        m_state = tms ? SELECT_IR : CAPTURE_DR;
        break;
    case CAPTURE_DR:
        m_shift = CaptureDr();
        m_state = tms ? EXIT1_DR : SHIFT_DR;
        break;
    case SHIFT_DR:
        // TDO takes bit 15 before TDI enters at bit 0, so 16 clocks shift the whole word out, most
        // significant bit first, while 16 new bits come in.
        m_tdo = (m_shift >> 15) & 1;
        m_shift = ((m_shift << 1) | (m_tdi ? 1 : 0)) & 0xFFFF;
        m_state = tms ? EXIT1_DR : SHIFT_DR;
        break;
    case EXIT1_DR:
        m_state = tms ? UPDATE_DR : PAUSE_DR;
        break;
    case PAUSE_DR:
        m_state = tms ? EXIT2_DR : PAUSE_DR;
        break;
    case EXIT2_DR:
        m_state = tms ? UPDATE_DR : SHIFT_DR;
        break;
    case UPDATE_DR:
        // Commits whatever the 16-bit register holds, whether or not 16 bits were shifted.
        UpdateDr(uint16_t(m_shift));
        m_state = tms ? SELECT_DR : RUN_TEST_IDLE;
        break;
    case SELECT_IR:
        m_state = tms ? TEST_LOGIC_RESET : CAPTURE_IR;
        break;
    case CAPTURE_IR:
        // The first eight bits out of every instruction scan are the identifier, 0x89, or 0x91
        // under WRONG_JTAG_ID.
        m_shift = m_fault == Fault::WRONG_JTAG_ID ? 0x91 : JTAG_ID;
        m_state = tms ? EXIT1_IR : SHIFT_IR;
        break;
    case SHIFT_IR:
        m_tdo = (m_shift >> 7) & 1;
        m_shift = ((m_shift << 1) | (m_tdi ? 1 : 0)) & 0xFF;
        m_state = tms ? EXIT1_IR : SHIFT_IR;
        break;
    case EXIT1_IR:
        m_state = tms ? UPDATE_IR : PAUSE_IR;
        break;
    case PAUSE_IR:
        m_state = tms ? EXIT2_IR : PAUSE_IR;
        break;
    case EXIT2_IR:
        m_state = tms ? UPDATE_IR : SHIFT_IR;
        break;
    case UPDATE_IR:
        UpdateIr(uint8_t(m_shift));
        m_state = tms ? SELECT_DR : RUN_TEST_IDLE;
        break;
    }
}

uint16_t JtagSimulator::ControlValue() const
{
    // The sync and fetch bits are never taken from writes; they are rebuilt from the model on each
    // read. For example, m_control 0x0401 while synced and fetching reads 0x0681.
    uint16_t value = uint16_t(m_control & ~(JSIM_SYNC | JSIM_FETCH));
    if (m_synced)
        value |= JSIM_SYNC;
    // Fetch shows only while the CPU runs, not while it is halted.
    if (m_fetch && !m_halted)
        value |= JSIM_FETCH;
    return value;
}

uint16_t JtagSimulator::CaptureDr()
{
    switch (m_ir) {
    case JSIM_CNTRL_SIG_CAPTURE:
        // The blown-fuse answer returns before the capture counter, so the model never
        // synchronises.
        if (m_fault == Fault::BLOWN_FUSE)
            return 0x5555;
        // Bit 10 must be set on captures. The first capture reads without bit 9, and from the
        // second (JSIM_SYNC_CAPTURES) on it reads with bit 9.
        if ((m_control & JSIM_JTAG_CONTROL) && ++m_syncCaptures >= JSIM_SYNC_CAPTURES)
            m_synced = true;
        return ControlValue();
    case JSIM_CNTRL_SIG_16BIT:
        return ControlValue();
    case JSIM_ADDR_16BIT:
    case JSIM_ADDR_CAPTURE:
        return m_address;
    case JSIM_DATA_16BIT:
    case JSIM_DATA_QUICK:
    case JSIM_DATA_TO_ADDR:
        return m_data;
    case JSIM_SHIFT_OUT_PSA:
        // Each capture under 0x62 appends one entry, so SignaturesShiftedOut counts captures,
        // whether or not the bits were fully shifted.
        m_signatures.push_back(m_psa);
        return m_psa;
    default:
        return 0;
    }
}

void JtagSimulator::UpdateDr(uint16_t value)
{
    switch (m_ir) {
    case JSIM_CNTRL_SIG_16BIT: {
        // The previous POR bit is kept so that only a change of bit 11 starts or ends a reset.
        const bool wasReset = (m_control & JSIM_POR) != 0;
        m_control = uint16_t(value & ~(JSIM_SYNC | JSIM_FETCH));
        if (!(m_control & JSIM_JTAG_CONTROL)) {
            m_synced = false;
            m_syncCaptures = 0;
        }
        if (m_control & JSIM_POR) {
            // Power-on reset: the CPU starts afresh from its reset vector.
            m_inReset = true;
            m_halted = m_fetch = m_awaitPc = false;
            m_pc = Word(0xFFFE);
            SetWord(JSIM_WDTCTL, 0x6900);
            // Counted only when bit 11 goes from clear to set; writing it set twice in a row
            // counts once.
            if (!wasReset)
                ++m_porCount;
        } else if (wasReset) {
            m_inReset = false;
            // Clearing bit 11 arms two TCLK cycles, after which TclkRise turns on fetching.
            m_resetCycles = 2;
        }
        break;
    }
    case JSIM_ADDR_16BIT:
        m_address = value;
        break;
    case JSIM_DATA_16BIT:
    case JSIM_DATA_QUICK:
    case JSIM_DATA_TO_ADDR:
        m_data = value;
        break;
    case JSIM_DATA_PSA: {
        // The address advances first, so the first update folds in the word at PC+2. The signature
        // shifts left; when bit 15 was set, 0x0805 is fed back and bit 0 set. For example, 0x8000
        // becomes 0x100B before the XOR with the bus word.
        m_psaAddress = uint16_t(m_psaAddress + 2);
        if (m_psa & 0x8000)
            m_psa = uint16_t(((m_psa ^ 0x0805) << 1) | 1);
        else
            m_psa = uint16_t(m_psa << 1);
        m_psa ^= BusRead(m_psaAddress);
        break;
    }
    default:
        break;
    }
}

void JtagSimulator::UpdateIr(uint8_t value)
{
    m_ir = value;
    if (value == JSIM_DATA_PSA) {
        // Selecting PSA counts as an error unless the CPU is running and fetching; the signature
        // and its address both start at the program counter.
        if (m_halted || !m_fetch)
            ++m_protocolErrors;
        m_psa = m_pc;
        m_psaAddress = m_pc;
    } else if (value == JSIM_CNTRL_SIG_RELEASE) {
        // Release drops JTAG control, sync and halt at once; Released() stays true afterwards.
        m_released = true;
        m_control = 0;
        m_synced = false;
        m_syncCaptures = 0;
        m_halted = false;
    }
}

void JtagSimulator::TclkRise()
{
    // Every rise is counted, including those the checks below ignore.
    ++m_tclkCycles;
    // The checks go in priority order: held in reset, the post-reset countdown, a busy flash, no
    // JTAG control, halted, a halt request, then instruction fetch.
    if (m_inReset)
        return;
    if (m_resetCycles > 0) {
        if (--m_resetCycles == 0)
            m_fetch = true;
        return;
    }
    if (m_flashOp != FlashOp::NONE) {
        // A running flash operation advances only on rises in read mode; any other rise is counted
        // as an error and does not advance it.
        if (m_control & JSIM_READ)
            FlashTick();
        else
            ++m_protocolErrors; // a bus cycle while the flash is busy
        return;
    }
    if (!(m_control & JSIM_JTAG_CONTROL))
        return;
    if (m_halted) {
        if (!(m_control & JSIM_HALT_JTAG)) {
            m_halted = false;
            m_fetch = true;
            return;
        }
        // While halted, only the data-to-address instruction moves a word, and the read bit picks
        // the direction. For example, address 0x0128 with READ set loads 0x96 and FCTL1's low byte
        // into m_data.
        if (m_ir == JSIM_DATA_TO_ADDR) {
            if (m_control & JSIM_READ)
                m_data = BusRead(m_address);
            else
                BusWrite(m_address, m_data);
        }
        return;
    }
    if (m_control & JSIM_HALT_JTAG) {
        // Halting parks the CPU on "jump to itself".
        if (m_fetch && m_data == 0x3FFF) {
            m_halted = true;
            m_fetch = false;
        } else {
            ++m_protocolErrors;
        }
        return;
    }
    // The first rise after a non-fetch state only marks an instruction boundary; the data word is
    // not executed.
    if (!m_fetch) {
        m_fetch = true; // the next instruction boundary
        return;
    }
    // Instructions run only under 0x82. 0x4030 makes the next word the new PC, 0x3FFF does
    // nothing, and any other word counts as an error.
    if (m_ir == JSIM_DATA_16BIT) {
        if (m_awaitPc) {
            m_pc = m_data;
            m_awaitPc = false;
        } else if (m_data == 0x4030) {
            m_awaitPc = true; // MOV #imm, PC
        } else if (m_data != 0x3FFF) {
            ++m_protocolErrors;
        }
    }
}

void JtagSimulator::FlashTick()
{
    // A word write completes on the 35th counted rise and an erase on the 4,820th.
    ++m_flashCycles;
    if (m_flashOp == FlashOp::WRITE) {
        if (m_flashCycles < WRITE_CYCLES)
            return;
        uint16_t value = m_flashValue;
        if (m_fault == Fault::WRITE_CORRUPTS_WORD && m_flashAddress == m_faultAddress)
            value ^= 0x0100;
        // Programming only clears bits.
        m_mem[m_flashAddress / 2] &= value;
        // The log keeps the requested value, not the result in memory, so tests can compare the
        // two.
        m_flashWrites.push_back({ m_flashAddress, m_flashValue });
        m_flashOp = FlashOp::NONE;
        return;
    }
    if (m_flashCycles < ERASE_CYCLES)
        return;
    uint32_t from = m_flashAddress, to = m_flashAddress;
    if (m_flashOp == FlashOp::MASS_ERASE) {
        from = 0x1000;
        to = 0x10000;
        ++m_massErases;
    } else if (m_flashAddress < 0x1100) {
        from = m_flashAddress & ~0x7Fu;
        to = from + 0x80;
    } else {
        from = m_flashAddress & ~0x1FFu;
        to = from + 0x200;
    }
    for (uint32_t a = from; a < to; a += 2) {
        // ERASE_LEAVES_WORD keeps the old content of this one word.
        if (m_fault == Fault::ERASE_LEAVES_WORD && a == m_faultAddress)
            continue;
        m_mem[a / 2] = 0xFFFF;
    }
    m_flashOp = FlashOp::NONE;
}

uint16_t JtagSimulator::BusRead(uint16_t address) const
{
    address = uint16_t(address & ~1u);
    switch (address) {
    case JSIM_FCTL1:
        // The flash controller registers read back with 0x96 in the high byte over the stored low
        // byte.
        return uint16_t(0x9600 | (m_fctl1 & 0xFF));
    case JSIM_FCTL2:
        return uint16_t(0x9600 | (m_fctl2 & 0xFF));
    case JSIM_FCTL3:
        return uint16_t(0x9600 | (m_fctl3 & 0xFF));
    default:
        return Word(address);
    }
}

void JtagSimulator::BusWrite(uint16_t address, uint16_t value)
{
    address = uint16_t(address & ~1u);
    if (address == JSIM_WDTCTL) {
        // A write needs 0x5A in the high byte and is stored with 0x69 there. For example, 0x5A80
        // stores 0x6980, which WatchdogHeld reports as held.
        if ((value >> 8) != 0x5A) {
            ++m_protocolErrors;
            return;
        }
        SetWord(JSIM_WDTCTL, uint16_t(0x6900 | (value & 0xFF)));
        return;
    }
    if (address == JSIM_FCTL1 || address == JSIM_FCTL2 || address == JSIM_FCTL3) {
        if ((value >> 8) != 0xA5) {
            ++m_protocolErrors;
            return;
        }
        // Picks the register so the password check and store above apply to all three.
        uint16_t& reg = address == JSIM_FCTL1 ? m_fctl1 : address == JSIM_FCTL2 ? m_fctl2 : m_fctl3;
        reg = uint16_t(value & 0xFF);
        return;
    }
    // Addresses below 0x1000, other than these registers, are plain words written at once.
    if (!IsFlash(address)) {
        SetWord(address, value);
        return;
    }
    // A flash write needs FCTL3 unlocked and no operation running; its address and value are
    // latched for FlashTick.
    if ((m_fctl3 & JSIM_FCTL_LOCK) || m_flashOp != FlashOp::NONE) {
        ++m_protocolErrors;
        return;
    }
    m_flashAddress = address;
    m_flashValue = value;
    m_flashCycles = 0;
    // Mass erase wins over segment erase, which wins over word write; with none of these bits set,
    // the write is rejected.
    if (m_fctl1 & JSIM_FCTL_MERAS)
        m_flashOp = FlashOp::MASS_ERASE;
    else if (m_fctl1 & JSIM_FCTL_ERASE)
        m_flashOp = FlashOp::ERASE;
    else if (m_fctl1 & JSIM_FCTL_WRT)
        m_flashOp = FlashOp::WRITE;
    else
        ++m_protocolErrors;
}
