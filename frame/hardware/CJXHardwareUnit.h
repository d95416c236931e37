#pragma once

#include "common/CJXPort.h"

#include <QString>

// The board's services other than keys, memory sticks, Bluetooth and
// printing. So far: the user's names of the communication ports.
class CJXHardwareUnit {
public:
    virtual ~CJXHardwareUnit();

    // The translated name of a port: the cable port, a radio port, no port
    // or any other.
    static QString GetPortName(CJXPort::EPort port);
};
