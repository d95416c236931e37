/*
 * Classifies port numbers into overlapping kinds, since both RS-232 ports also count as serial,
 * and builds or intersects port lists.
 */
#include "common/CJXPort.h"

bool CJXPort::IsSerialPort(EPort port)
{
    // PORT_SERIAL is serial but neither RS-232 nor data-interface, so GetPortList never returns
    // it.
    return port == PORT_RS232_1 || port == PORT_SERIAL || port == PORT_RS232_2;
}

bool CJXPort::IsRs232Port(EPort port)
{
    return port == PORT_RS232_1 || port == PORT_RS232_2;
}

bool CJXPort::IsIdataPort(EPort port)
{
    return port == PORT_IDATA_1 || port == PORT_IDATA_2;
}

bool CJXPort::IsIrdaPort(EPort port)
{
    return port == PORT_IRDA;
}

bool CJXPort::IsRadioPort(EPort port)
{
    return (port >= PORT_RADIO_FIRST && port <= PORT_RADIO_LAST) || port == PORT_RADIO_EXTRA;
}

Q3ValueList<CJXPort::EPort> CJXPort::GetPortList(bool rs232, bool idata)
{
    Q3ValueList<EPort> list;
    // The loop covers only ports 1 to 6, so no radio port is listed; with both flags false the
    // list is empty.
    for (int p = PORT_RS232_1; p <= PORT_IRDA; ++p) {
        const EPort port = EPort(p);
        if ((rs232 && IsRs232Port(port)) || (idata && IsIdataPort(port)))
            list.append(port);
    }
    return list;
}

Q3ValueList<CJXPort::EPort> CJXPort::Intersection(Q3ValueList<EPort> a, Q3ValueList<EPort> b)
{
    Q3ValueList<EPort> out;
    for (EPort port : a)
        if (b.contains(port))
            out.append(port);
    return out;
}
