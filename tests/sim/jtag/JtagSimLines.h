#pragma once

// The simulator as the flasher's third table of line operations.

#include "tests/sim/jtag/JtagSimulator.h"
#include "tools/mcu/msp_jtag_lines.h"

MspJtagLines JtagSimLines(JtagSimulator* simulator);
