#pragma once

#include <QByteArray>

// Check values of the sensor telegrams: CRC-16 (polynomial 0x8005, initial 0,
// not reflected, no final XOR) in two equal routines, and 8-bit and 7-bit
// additive sums. Every routine returns 0xFFFF for input it cannot use (a null
// buffer, a negative length, a range outside the array); a sum never reaches
// that value, a CRC of valid input can.
class CMDCrcChecksum {
public:
    CMDCrcChecksum();
    virtual ~CMDCrcChecksum();

    static unsigned short ComputeCrc(const unsigned char* data, int length);
    static unsigned short ComputeCrc(const QByteArray& data, int offset, int length);
    static unsigned short ComputeCrcBrixel(const unsigned char* data, int length);
    static unsigned short ComputeCrcBrixel(const QByteArray& data, int offset, int length);
    static unsigned short ComputeChecksum(const unsigned char* data, int length);
    static unsigned short ComputeChecksum(const QByteArray& data, int offset, int length);
    static unsigned short Compute7BitChecksum(const unsigned char* data, int length);
    static unsigned short Compute7BitChecksum(const QByteArray& data, int offset, int length);

    static const unsigned short ERROR_VALUE = 0xFFFF;

private:
    void Init();
    // The start of the range, or null when it does not lie inside the array.
    static const unsigned char* Range(const QByteArray& data, int offset, int length);
};
