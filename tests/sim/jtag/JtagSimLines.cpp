/*
 * Adapts a JtagSimulator to the MspJtagLines table of callbacks, so the flasher's line code drives
 * the model in the same process. Each callback casts the table's context pointer back to the
 * simulator.
 */
#include "tests/sim/jtag/JtagSimLines.h"

namespace {

JtagSimulator* JtagSimOf(void* context)
{
    return static_cast<JtagSimulator*>(context);
}

} // namespace

MspJtagLines JtagSimLines(JtagSimulator* simulator)
{
    MspJtagLines lines {};
    lines.name = "simulator";
    lines.context = simulator;
    lines.tmsLow = [](void* c) { JtagSimOf(c)->SetTms(false); };
    lines.tmsHigh = [](void* c) { JtagSimOf(c)->SetTms(true); };
    lines.tckLow = [](void* c) { JtagSimOf(c)->SetTck(false); };
    lines.tckHigh = [](void* c) { JtagSimOf(c)->SetTck(true); };
    lines.tdiLow = [](void* c) { JtagSimOf(c)->SetTdi(false); };
    lines.tdiHigh = [](void* c) { JtagSimOf(c)->SetTdi(true); };
    // TCLK shares the TDI line. In Run-Test/Idle a rising TDI edge is a TCLK rise in the
    // simulator, so the clock level and the TDI level are the same bit.
    lines.tclkLow = [](void* c) { JtagSimOf(c)->SetTdi(false); };
    lines.tclkHigh = [](void* c) { JtagSimOf(c)->SetTdi(true); };
    // Returns 0 and leaves all three lines high.
    lines.init = [](void* c) {
        JtagSimOf(c)->LineInit();
        return 0;
    };
    lines.setTclk = [](void* c, int level) { JtagSimOf(c)->SetTdi(level != 0); };
    lines.tclkLevel = [](void* c) { return JtagSimOf(c)->Tdi() ? 1 : 0; };
    lines.tdo = [](void* c) { return JtagSimOf(c)->Tdo() ? 1 : 0; };
    // Pulses TCLK count times through the model directly, without changing the TDI level.
    lines.strobes = [](void* c, int count) {
        JtagSimOf(c)->Strobes(count);
        return 0;
    };
    return lines;
}
