#pragma once

// Instruction codes of the microcontroller's JTAG port, as shifted (eight
// bits, most significant first), and the control-signal words used with them.

#include <cstdint>

namespace MspJtag {
constexpr uint8_t IR_CNTRL_SIG_16BIT = 0xC8;
constexpr uint8_t IR_CNTRL_SIG_CAPTURE = 0x28;
constexpr uint8_t IR_CNTRL_SIG_RELEASE = 0xA8;
constexpr uint8_t IR_DATA_16BIT = 0x82;
constexpr uint8_t IR_DATA_QUICK = 0xC2;
constexpr uint8_t IR_DATA_PSA = 0x22;
constexpr uint8_t IR_SHIFT_OUT_PSA = 0x62;
constexpr uint8_t IR_ADDR_16BIT = 0xC1;
constexpr uint8_t IR_ADDR_CAPTURE = 0x21;
constexpr uint8_t IR_DATA_TO_ADDR = 0xA1;

constexpr uint16_t CNTRL_READ_RUN = 0x2401; // JTAG control, read
constexpr uint16_t CNTRL_POR = 0x2C01; // the same with power-on reset
constexpr uint16_t CNTRL_READ_HALTED = 0x2409; // read, CPU halted
constexpr uint16_t CNTRL_WRITE_HALTED = 0x2408; // write, CPU halted
constexpr uint16_t CNTRL_SYNC = 0x0200;
constexpr uint16_t CNTRL_INSTR_FETCH = 0x0080;

constexpr uint16_t INSTR_JMP_SELF = 0x3FFF; // jump to itself
constexpr uint16_t INSTR_MOV_IMM_PC = 0x4030; // MOV #imm, PC

constexpr uint16_t ADDR_DEVICE_ID = 0x0FF0;
constexpr uint16_t ADDR_WDTCTL = 0x0120;
constexpr uint16_t WDT_HOLD = 0x5A80;
constexpr uint16_t ADDR_FCTL1 = 0x0128;
constexpr uint16_t ADDR_FCTL2 = 0x012A;
constexpr uint16_t ADDR_FCTL3 = 0x012C;
constexpr uint16_t FCTL3_UNLOCKED = 0xA500; // password, LOCK clear
constexpr uint16_t FCTL3_LOCKED = 0xA510; // password, LOCK set
} // namespace MspJtag
