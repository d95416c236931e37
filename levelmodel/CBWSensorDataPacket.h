#pragma once

// A flag and eight values of a sensor, all undefined when made.
class CBWSensorDataPacket {
public:
    static const int VALUE_COUNT = 8;
    static const CBWSensorDataPacket UNDEFINED;

    CBWSensorDataPacket();

    bool m_bFlag;
    double m_adValues[VALUE_COUNT];
};
