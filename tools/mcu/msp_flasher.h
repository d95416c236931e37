#pragma once

// Programs the power and keyboard microcontroller (an MSP430F149) through
// its JTAG port from an Intel HEX file, and resets it keeping its clock.

#include "tools/mcu/msp_hexfile.h"
#include "tools/mcu/msp_jtag_lines.h"

#include <cstdint>
#include <memory>

// Results of msp_flash_program.
enum {
    MSP_FLASH_OK = 0,
    MSP_FLASH_VERIFY_FAILED = 248,
    MSP_FLASH_ERASE_FAILED = 249,
    MSP_FLASH_BAD_DEVICE = 250,
    MSP_FLASH_NO_DEVICE = 251,
    MSP_FLASH_NO_REGISTERS = 252,
    MSP_FLASH_BAD_FILE = 253,
    MSP_FLASH_NO_FILE = 254,
};

class MspFlasher {
public:
    // Pauses in ms; tests shorten them.
    struct Waits {
        int lineInitMs = 100; // after the line initialisation
        int resetHalfMs = 250; // each half of the reset pulse
        int attemptMs = 100; // after a failed attempt
        int passMs = 100; // between the two write passes
    };

    static constexpr uint32_t DEVICE_ID = 0x49F149;
    static constexpr uint8_t JTAG_ID = 0x89;

    MspFlasher();
    ~MspFlasher();

    void SetWaits(const Waits& waits) { m_waits = waits; }
    // Lines used in place of the first connection (a simulated target).
    void SetFirstLines(const MspJtagLines& lines);

    // msp_flash_program: 0 or one of the results above.
    int Program(const char* path);
    // The image of the last file read.
    const MspImage& Image() const { return *m_image; }

    // ---- JTAG steps -------------------------------------------------------
    void ResetTAP();
    uint8_t IR_Shift(uint8_t instruction);
    uint16_t DR_Shift16(uint16_t data);
    bool IsFuseBlown();
    // 0 found, -1 fuse blown, -2 wrong JTAG identifier, -3 no
    // synchronisation, -4 the power-on reset failed.
    int GetDevice(uint32_t* deviceId);
    int ExecutePOR();
    void EraseFLASH(uint16_t mode, uint16_t address);
    void WriteFLASH(uint16_t start, const uint16_t* words, long count);
    // With `words` null: an erase check (every word 0xFFFF).
    bool VerifyPSA(uint16_t start, long count, const uint16_t* words);
    void ReleaseDevice(uint16_t resetVector);
    // The three reset lines, through the mapped registers.
    void ResetPulse();
    // Maps the registers, gives the reset pulse and unmaps them; false when
    // they cannot be mapped.
    bool MappedResetPulse();

    // ---- CPU access (msp_jtag_cpu.cpp) ----------------------------------------
    bool SetInstrFetch();
    void HaltCPU();
    void ReleaseCPU();
    void SetPC(uint16_t address);
    uint16_t ReadMem(uint16_t address);
    void WriteMem(uint16_t address, uint16_t value);
    // Memory access while the CPU is halted.
    uint16_t ReadHalted(uint16_t address);
    void WriteHalted(uint16_t address, uint16_t value);

private:
    void TmsLow() { m_lines.tmsLow(m_lines.context); }
    void TmsHigh() { m_lines.tmsHigh(m_lines.context); }
    void TckLow() { m_lines.tckLow(m_lines.context); }
    void TckHigh() { m_lines.tckHigh(m_lines.context); }
    void TclkLow() { m_lines.tclkLow(m_lines.context); }
    void TclkHigh() { m_lines.tclkHigh(m_lines.context); }
    void TckPulse()
    {
        TckLow();
        TckHigh();
    }
    void Strobes(int count);
    uint32_t Shift(int bits, uint32_t data);
    bool MapPages();
    void UnmapPages();
    int FindDevice(uint32_t* deviceId);
    int ProgramMapped();

    Waits m_waits;
    MspJtagRegisters m_registers;
    MspJtagLines m_firstLines;
    MspJtagLines m_lines;
    bool m_lineFault = false;
    std::unique_ptr<MspImage> m_image;
};

// The "-fm" command: 0 or one of the results above.
int msp_flash_program(const char* path);
// The "-rm" command: 0, -1 the clock could not be read, -2 not written back.
int msp_reset_keep_time();
