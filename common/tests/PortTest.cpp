/*
 * Checks how CJXPort sorts port numbers into serial, RS-232, idata, IrDA and radio kinds, and
 * checks its port lists and list intersection.
 */
#include "common/CJXPort.h"

#include <gtest/gtest.h>

using P = CJXPort::EPort;

TEST(CJXPort, ClassifiesPorts)
{
    // The rows pin the edges: 3 is serial but not RS-232, and radio covers 256 to 271 and 1007 but
    // not 255 or 272.
    struct Case {
        int port;
        bool serial, rs232, idata, irda, radio;
    } cases[] = {
        { 0, false, false, false, false, false },
        { 1, true, true, false, false, false },
        { 2, false, false, true, false, false },
        { 3, true, false, false, false, false },
        { 4, true, true, false, false, false },
        { 5, false, false, true, false, false },
        { 6, false, false, false, true, false },
        { 255, false, false, false, false, false },
        { 256, false, false, false, false, true },
        { 271, false, false, false, false, true },
        { 272, false, false, false, false, false },
        { 1007, false, false, false, false, true },
    };
    for (const Case& c : cases) {
        const P p = P(c.port);
        EXPECT_EQ(CJXPort::IsSerialPort(p), c.serial) << c.port;
        EXPECT_EQ(CJXPort::IsRs232Port(p), c.rs232) << c.port;
        EXPECT_EQ(CJXPort::IsIdataPort(p), c.idata) << c.port;
        EXPECT_EQ(CJXPort::IsIrdaPort(p), c.irda) << c.port;
        EXPECT_EQ(CJXPort::IsRadioPort(p), c.radio) << c.port;
    }
}

TEST(CJXPort, PortListsAndIntersection)
{
    // The first flag adds the RS-232 ports 1 and 4, the second the idata ports 2 and 5, in
    // ascending order.
    EXPECT_EQ(CJXPort::GetPortList(true, true), (Q3ValueList<P> { P(1), P(2), P(4), P(5) }));
    EXPECT_EQ(CJXPort::GetPortList(true, false), (Q3ValueList<P> { P(1), P(4) }));
    EXPECT_EQ(CJXPort::GetPortList(false, true), (Q3ValueList<P> { P(2), P(5) }));
    EXPECT_TRUE(CJXPort::GetPortList(false, false).isEmpty());
    // Duplicates in the first list survive: {1,4,1} with {1,2} gives 1 twice.
    EXPECT_EQ(CJXPort::Intersection({ P(1), P(4), P(1) }, { P(1), P(2) }), (Q3ValueList<P> { P(1), P(1) }));
}
