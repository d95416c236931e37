#pragma once

// The value of a hexadecimal digit of either case, or -1 for any other
// character: the telegrams of the sensors and of the PC link spell numbers so.
constexpr int JXHexDigitValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
                                : -1;
}
