// The CPU-access steps: halting and releasing the CPU, instruction fetch,
// the program counter and memory words. Built as the least sequences of the
// instruction codes that the simulated target accepts; not yet checked
// against a real target.
#include "tools/mcu/msp_flasher.h"
#include "tools/mcu/msp_jtag_codes.h"

using namespace MspJtag;

bool MspFlasher::SetInstrFetch()
{
    IR_Shift(IR_CNTRL_SIG_CAPTURE);
    for (int i = 0; i < 7; ++i) {
        if (DR_Shift16(0x0000) & CNTRL_INSTR_FETCH)
            return true;
        TclkLow();
        TclkHigh();
    }
    return false;
}

void MspFlasher::HaltCPU()
{
    SetInstrFetch();
    IR_Shift(IR_DATA_16BIT);
    DR_Shift16(INSTR_JMP_SELF);
    TclkLow();
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_READ_HALTED);
    TclkHigh();
}

void MspFlasher::ReleaseCPU()
{
    TclkLow();
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_READ_RUN);
    IR_Shift(IR_ADDR_CAPTURE);
    TclkHigh();
}

void MspFlasher::SetPC(uint16_t address)
{
    SetInstrFetch();
    IR_Shift(IR_DATA_16BIT);
    DR_Shift16(INSTR_MOV_IMM_PC);
    TclkLow();
    TclkHigh();
    DR_Shift16(address);
    TclkLow();
    TclkHigh();
    IR_Shift(IR_ADDR_CAPTURE);
    TclkLow();
}

uint16_t MspFlasher::ReadHalted(uint16_t address)
{
    TclkLow();
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_READ_HALTED);
    IR_Shift(IR_ADDR_16BIT);
    DR_Shift16(address);
    IR_Shift(IR_DATA_TO_ADDR);
    TclkHigh();
    TclkLow();
    return DR_Shift16(0x0000);
}

void MspFlasher::WriteHalted(uint16_t address, uint16_t value)
{
    TclkLow();
    IR_Shift(IR_CNTRL_SIG_16BIT);
    DR_Shift16(CNTRL_WRITE_HALTED);
    IR_Shift(IR_ADDR_16BIT);
    DR_Shift16(address);
    IR_Shift(IR_DATA_TO_ADDR);
    DR_Shift16(value);
    TclkHigh();
}

uint16_t MspFlasher::ReadMem(uint16_t address)
{
    HaltCPU();
    const uint16_t value = ReadHalted(address);
    ReleaseCPU();
    return value;
}

void MspFlasher::WriteMem(uint16_t address, uint16_t value)
{
    HaltCPU();
    WriteHalted(address, value);
    ReleaseCPU();
}
