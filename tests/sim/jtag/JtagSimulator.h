#pragma once

// The power and keyboard microcontroller behind its 4-wire JTAG port, for
// in-process tests of the flasher: an IEEE 1149.1 TAP (8-bit instruction
// register shifted most significant bit first, the JTAG identifier 0x89
// shifted out on instruction scans, 16-bit data register) and a small device
// model:
// - control-signal register (0xC8 write/read, 0x28 read only): bit 0 read,
//   bit 3 halt by JTAG, bit 7 instruction fetch (read), bit 9 synchronised
//   (read), bit 10 JTAG control of the CPU, bit 11 power-on reset; 0x28 with
//   a blown fuse answers 0x5555;
// - CPU: after a power-on reset (bit 11 set, then cleared, and two TCLK
//   cycles) it fetches instructions from the JTAG data register (0x82) on
//   each TCLK rise: 0x4030 and a second word set the program counter;
//   raising the halt bit while 0x3FFF ("jump to itself") is on the data bus
//   halts it; clearing the halt bit releases it at the next TCLK rise;
// - memory bus while halted: address (0xC1, captured by 0x21), data to
//   address (0xA1): on each TCLK rise a write (bit 0 clear) or a read (bit 0
//   set) of the word at the address;
// - memory: device identifier word 0x49F1 at 0x0FF0, watchdog control word
//   at 0x0120 (password 0x5A, reads 0x69), flash controller FCTL1-FCTL3 at
//   0x0128-0x012C (password 0xA5, reads 0x96): with FCTL1 erase bits and
//   FCTL3 unlocked a write into flash arms an erase (mass erase: 0x1000 to
//   0xFFFF), with the write bit a word write; either completes after enough
//   TCLK cycles in read mode (4,820 and 35);
// - PSA (0x22): each data scan through Update adds the next word after the
//   program counter to the signature, which starts at the program counter;
//   0x62 shifts it out.
// Faults can be injected; counters tell what the programmer did.

#include <cstdint>
#include <map>
#include <vector>

class JtagSimulator {
public:
    enum class Fault {
        NONE,
        NO_DEVICE, // TDO stays high
        WRONG_JTAG_ID, // instruction scans shift out 0x91
        BLOWN_FUSE,
        WRONG_DEVICE_ID, // 0x0FF0 holds 0x13F1
        ERASE_LEAVES_WORD, // the erase keeps the word at FaultAddress()
        WRITE_CORRUPTS_WORD, // a write to FaultAddress() flips bit 8
    };

    static constexpr uint8_t JTAG_ID = 0x89;
    static constexpr int ERASE_CYCLES = 4820;
    static constexpr int WRITE_CYCLES = 35;

    JtagSimulator();

    void SetFault(Fault fault, uint16_t address = 0xF800);
    uint16_t FaultAddress() const { return m_faultAddress; }

    // The lines, as the programmer drives them.
    void SetTms(bool level);
    void SetTck(bool level);
    void SetTdi(bool level); // TCLK in Run-Test/Idle
    bool Tdi() const { return m_tdi; }
    bool Tdo() const;
    void Strobes(int count); // TCLK pulses
    void LineInit(); // lines to idle (TMS, TCK, TDI high)

    // Memory, by word (little-endian, even addresses).
    uint16_t Word(uint16_t address) const;
    void SetWord(uint16_t address, uint16_t value);
    // Fills main and information flash with a value (an old firmware).
    void FillFlash(uint16_t value);

    // What happened.
    struct FlashWrite {
        uint16_t address;
        uint16_t value;
    };
    const std::vector<FlashWrite>& FlashWrites() const { return m_flashWrites; }
    int MassErases() const { return m_massErases; }
    // FCTL3's LOCK bit: set, the flash takes no erase or write.
    bool FlashLocked() const { return (m_fctl3 & 0x0010) != 0; }
    long TclkCycles() const { return m_tclkCycles; }
    bool WatchdogHeld() const { return (m_mem[0x0120 / 2] & 0x0080) != 0; }
    int PowerOnResets() const { return m_porCount; }
    bool Released() const { return m_released; }
    bool Halted() const { return m_halted; }
    uint16_t ProgramCounter() const { return m_pc; }
    // Steps the model did not accept (a write while not halted, a flash
    // write while the flash was busy, a wrong password ...).
    int ProtocolErrors() const { return m_protocolErrors; }
    // Every signature shifted out, in order.
    const std::vector<uint16_t>& SignaturesShiftedOut() const { return m_signatures; }

private:
    enum State {
        TEST_LOGIC_RESET,
        RUN_TEST_IDLE,
        SELECT_DR,
        CAPTURE_DR,
        SHIFT_DR,
        EXIT1_DR,
        PAUSE_DR,
        EXIT2_DR,
        UPDATE_DR,
        SELECT_IR,
        CAPTURE_IR,
        SHIFT_IR,
        EXIT1_IR,
        PAUSE_IR,
        EXIT2_IR,
        UPDATE_IR,
    };

    void TckRise();
    void TclkRise();
    void FlashTick();
    uint16_t CaptureDr();
    void UpdateDr(uint16_t value);
    void UpdateIr(uint8_t value);
    uint16_t ControlValue() const;
    uint16_t BusRead(uint16_t address) const;
    void BusWrite(uint16_t address, uint16_t value);
    static bool IsFlash(uint16_t address) { return address >= 0x1000; }

    Fault m_fault = Fault::NONE;
    uint16_t m_faultAddress = 0xF800;

    // Lines and TAP
    bool m_tms = true;
    bool m_tck = true;
    bool m_tdi = true;
    bool m_tdo = false;
    State m_state = TEST_LOGIC_RESET;
    uint8_t m_ir = 0xFF;
    uint32_t m_shift = 0;
    int m_shiftBits = 0;

    // Device
    uint16_t m_control = 0;
    int m_syncCaptures = 0;
    bool m_synced = false;
    bool m_inReset = false;
    int m_resetCycles = 0;
    bool m_fetch = false;
    bool m_halted = false;
    bool m_awaitPc = false;
    uint16_t m_pc = 0;
    uint16_t m_address = 0;
    uint16_t m_data = 0;
    uint16_t m_psa = 0;
    uint16_t m_psaAddress = 0;
    bool m_released = false;

    // Flash controller
    uint16_t m_fctl1 = 0;
    uint16_t m_fctl2 = 0;
    uint16_t m_fctl3 = 0x0010; // locked
    enum class FlashOp { NONE, ERASE, MASS_ERASE, WRITE } m_flashOp = FlashOp::NONE;
    uint16_t m_flashAddress = 0;
    uint16_t m_flashValue = 0;
    int m_flashCycles = 0;

    std::vector<uint16_t> m_mem; // 32,768 words
    std::vector<FlashWrite> m_flashWrites;
    std::vector<uint16_t> m_signatures;
    int m_massErases = 0;
    long m_tclkCycles = 0;
    int m_porCount = 0;
    int m_protocolErrors = 0;
};
