// The processor's GPIO, PWM and clock-enable registers, mapped from the
// register device for the length of one call.

#include "hwaccess/hwaccess.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum RegistersPage { PAGE_GPIO, PAGE_BANK, PAGE_SSP, PAGE_PWM0, PAGE_40C, PAGE_CLOCK, PAGE_COUNT };

const off_t REGISTERS_BASES[PAGE_COUNT]
    = { REG_GPIO_BASE, REG_BANK_BASE, REG_SSP_BASE, REG_PWM0_BASE, REG_40C_BASE, REG_CLOCK_BASE };

// GPIO unit
const unsigned GPLR0 = 0x00; // levels 0-31
const unsigned GPLR2 = 0x08; // levels 64-95
const unsigned GPDR0 = 0x0C; // directions 0-31
const unsigned GPDR2 = 0x14; // directions 64-95
const unsigned GPSR0 = 0x18; // set 0-31
const unsigned GPSR2 = 0x20; // set 64-95
const unsigned GPCR2 = 0x2C; // clear 64-95
const unsigned GAFR0_U = 0x58; // alternate functions of 16-31
// PWM 0
const unsigned PWM_CTRL = 0x00;
const unsigned PWM_DUTY = 0x04;
const unsigned PWM_PERIOD = 0x08;
// clock manager
const unsigned CKEN = 0x04;

const uint32_t PIN_SHUTDOWN = 1u << 0; // GPIO 0
const uint32_t PIN_BOARD_VARIANT = 1u << 15; // GPIO 15
const uint32_t PIN_BACKLIGHT = 1u << 16; // GPIO 16
const uint32_t PIN_DISPLAY = 1u << 17; // GPIO 81
const uint32_t PIN_DIGOUT = 1u << 19; // GPIO 83
const uint32_t PIN_USB = 1u << 20; // GPIO 84

int s_registersFd = -1;
void* s_registersPages[PAGE_COUNT] = {};

volatile uint32_t& Register(RegistersPage page, unsigned offset)
{
    return *reinterpret_cast<volatile uint32_t*>(static_cast<char*>(s_registersPages[page]) + offset);
}

bool RegistersVariantHigh()
{
    return (Register(PAGE_GPIO, GPLR0) & PIN_BOARD_VARIANT) != 0;
}

// Makes a pin of GPIO 64-95 an output and sets (1) or clears (0) it.
void RegistersSwitchHighPin(uint32_t pin, int on)
{
    Register(PAGE_GPIO, GPDR2) |= pin;
    if (on == 1)
        Register(PAGE_GPIO, GPSR2) |= pin;
    else if (on == 0)
        Register(PAGE_GPIO, GPCR2) |= pin;
}

int RegistersSwitch(uint32_t pin, int on)
{
    const int mapped = MapRegisters();
    if (mapped != 0)
        return mapped;
    RegistersSwitchHighPin(pin, on);
    return UnmapRegisters();
}

} // namespace

extern "C" {

int UnmapRegisters(void)
{
    for (void*& page : s_registersPages) {
        if (page)
            munmap(page, REG_PAGE_SIZE);
        page = nullptr;
    }
    if (s_registersFd >= 0)
        close(s_registersFd);
    s_registersFd = -1;
    return 0;
}

int MapRegisters(void)
{
    UnmapRegisters();
    const QByteArray path = CJXPlatform::Path8(REG_DEVICE);
#ifndef K4_INSTRUMENT_BUILD
    // Everything here runs as root: outside the instrument only a stand-in
    // file below a sysroot may be mapped, never this machine's memory.
    if (path == REG_DEVICE)
        return -1;
#endif
    s_registersFd = open(path.constData(), O_RDWR | O_SYNC | O_CLOEXEC);
    if (s_registersFd < 0)
        return -1;
    struct stat st;
    const bool plainFile = fstat(s_registersFd, &st) == 0 && S_ISREG(st.st_mode);
    for (int page = 0; page < PAGE_COUNT; ++page) {
        const off_t base = REGISTERS_BASES[page];
        // A stand-in file too short for a page would fault on the first access.
        void* map = plainFile && st.st_size < base + REG_PAGE_SIZE
            ? MAP_FAILED
            : mmap(nullptr, REG_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, s_registersFd, base);
        if (map == MAP_FAILED) {
            UnmapRegisters();
            return page == PAGE_GPIO ? -2 : page == PAGE_BANK ? -6 : -10;
        }
        s_registersPages[page] = map;
    }
    return 0;
}

volatile void* MappedRegisterPage(uint32_t physicalBase)
{
    for (int page = 0; page < PAGE_COUNT; ++page) {
        if (REGISTERS_BASES[page] == off_t(physicalBase))
            return s_registersPages[page];
    }
    return nullptr;
}

int SetKeyboardLight(uint8_t value)
{
    (void)value;
    return 0;
}

int SetBright(int level)
{
    level &= 0xFF;
    const int mapped = MapRegisters();
    if (mapped != 0)
        return mapped;

    Register(PAGE_CLOCK, CKEN) |= 1u;
    const bool variantHigh = RegistersVariantHigh();
    Register(PAGE_GPIO, GPDR0) |= PIN_BACKLIGHT;
    Register(PAGE_GPIO, GAFR0_U) = (Register(PAGE_GPIO, GAFR0_U) & ~3u) | 2u;
    if (level > 100)
        level = 100;

    uint32_t duty;
    if (variantHigh) {
        Register(PAGE_PWM0, PWM_CTRL) = 120;
        duty = (uint32_t)level;
    } else {
        Register(PAGE_PWM0, PWM_CTRL) = 32;
        duty = level == 0 ? 0 : (uint32_t)(level * 0.71 + 4);
    }
    Register(PAGE_PWM0, PWM_PERIOD) = 100;
    Register(PAGE_PWM0, PWM_DUTY) = duty;
    return UnmapRegisters();
}

int BacklightPower(int on)
{
    if (on == 0)
        return SetBright(0);
    if (on == 1)
        return SetBright(100);
    return 0;
}

int SetDigOutPwr(int on)
{
    return RegistersSwitch(PIN_DIGOUT, on);
}

int SetDisplayPwr(int on)
{
    return RegistersSwitch(PIN_DISPLAY, on);
}

int SetUsbPwr(int on)
{
    return RegistersSwitch(PIN_USB, on);
}

int GetDigOutPwr(void)
{
    if (MapRegisters() != 0)
        return -1;
    const int level = (Register(PAGE_GPIO, GPLR2) & PIN_DIGOUT) ? 1 : 0;
    UnmapRegisters();
    return level;
}

int SetUsbOutPwr(int on)
{
    const int mapped = MapRegisters();
    if (mapped != 0)
        return mapped;
    // Only where GPIO 15 reads high is the USB output power switchable: it is
    // the digital-output power line there.
    if (!RegistersVariantHigh()) {
        UnmapRegisters();
        return on;
    }
    RegistersSwitchHighPin(PIN_DIGOUT, on);
    return UnmapRegisters();
}

int GetUsbOutPwr(void)
{
    if (MapRegisters() != 0)
        return -1;
    int level = 1;
    if (RegistersVariantHigh())
        level = (Register(PAGE_GPIO, GPLR2) & PIN_DIGOUT) ? 1 : 0;
    UnmapRegisters();
    return level;
}

int ShutdownDevice(void)
{
    const int mapped = MapRegisters();
    if (mapped != 0)
        return mapped;
    Register(PAGE_GPIO, GPDR0) |= PIN_SHUTDOWN;
    Register(PAGE_GPIO, GPSR0) |= PIN_SHUTDOWN;
    return UnmapRegisters();
}

} // extern "C"
