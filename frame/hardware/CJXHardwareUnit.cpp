/*
 * Picks one of four translated texts for a port, checked in this order: the first RS232 port, any
 * port in the radio range including both ends, no port, and everything else.
 */
#include "frame/hardware/CJXHardwareUnit.h"

#include "translate/CITranslator.h"

namespace {

// Text numbers passed to CITranslator::Str.
const int HARDWAREUNIT_TEXT_CABLE_PORT = 938;
const int HARDWAREUNIT_TEXT_RADIO_PORT = 939;
const int HARDWAREUNIT_TEXT_NO_PORT = 940;
const int HARDWAREUNIT_TEXT_OTHER_PORT = 941;

} // namespace

CJXHardwareUnit::~CJXHardwareUnit() = default;

QString CJXHardwareUnit::GetPortName(CJXPort::EPort port)
{
    if (port == CJXPort::PORT_RS232_1)
        return CITranslator::Str(HARDWAREUNIT_TEXT_CABLE_PORT);
    if (port >= CJXPort::PORT_RADIO_FIRST && port <= CJXPort::PORT_RADIO_LAST)
        return CITranslator::Str(HARDWAREUNIT_TEXT_RADIO_PORT);
    if (port == CJXPort::PORT_NONE)
        return CITranslator::Str(HARDWAREUNIT_TEXT_NO_PORT);
    return CITranslator::Str(HARDWAREUNIT_TEXT_OTHER_PORT);
}
