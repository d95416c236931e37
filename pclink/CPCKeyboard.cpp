/*
 * Names the fixed event device node that the key listener opens to read the instrument's keys.
 */
#include "pclink/CPCKeyboard.h"

CPCKeyboard::CPCKeyboard() = default;

CPCKeyboard::~CPCKeyboard() = default;

QString CPCKeyboard::GetDeviceName()
{
    return QStringLiteral("/dev/input/event0");
}
