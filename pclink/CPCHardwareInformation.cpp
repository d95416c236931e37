/*
 * Reads the serial number from KTROSERIALNUMBER once, at construction, clamps it to 32 bits and
 * keeps it as two 16-bit halves that the getters hand out.
 */
#include "pclink/CPCHardwareInformation.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

CPCHardwareInformation::CPCHardwareInformation()
{
    Init();
}

CPCHardwareInformation::~CPCHardwareInformation() = default;

void CPCHardwareInformation::Init()
{
    const char* text = std::getenv("KTROSERIALNUMBER");
    if (!text)
        return;
    long id = std::strtol(text, nullptr, 10);
    // Beyond 32 bits the number saturates as the instrument's C library does.
    if (id > INT_MAX)
        id = INT_MAX;
    else if (id < INT_MIN)
        id = INT_MIN;
    SetDeviceId(id);
}

void CPCHardwareInformation::SetDeviceId(long id)
{
    // Negative ids keep their two's-complement bits: -1 gives 0xFFFF for both halves, while
    // 0x12345 gives high 0x0001 and low 0x2345.
    const unsigned long bits = static_cast<unsigned long>(id) & 0xFFFFFFFFUL;
    m_usHigh = static_cast<unsigned short>(bits >> 16);
    m_usLow = static_cast<unsigned short>(bits & 0xFFFF);
}
