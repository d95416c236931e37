#pragma once

#include "compat/Q3ValueList.h"

// The instrument's communication ports and their kinds.
class CJXPort {
public:
    enum EPort : int {
        PORT_NONE = 0,
        PORT_RS232_1 = 1,
        PORT_IDATA_1 = 2,
        PORT_SERIAL = 3,
        PORT_RS232_2 = 4,
        PORT_IDATA_2 = 5,
        PORT_IRDA = 6,
        PORT_RADIO_FIRST = 256,
        PORT_RADIO_LAST = 271,
        PORT_RADIO_EXTRA = 1007
    };

    virtual ~CJXPort() = default;

    static bool IsSerialPort(EPort port);
    static bool IsRs232Port(EPort port);
    static bool IsIdataPort(EPort port);
    static bool IsIrdaPort(EPort port);
    static bool IsRadioPort(EPort port);

    // Ports 1 to 6 in ascending order that are RS-232 ports (rs232) or
    // data-interface ports (idata).
    static Q3ValueList<EPort> GetPortList(bool rs232, bool idata);

    // The entries of a, in a's order and with its repetitions, found in b.
    static Q3ValueList<EPort> Intersection(Q3ValueList<EPort> a, Q3ValueList<EPort> b);
};
