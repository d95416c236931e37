#pragma once

#include "pclink/CPCByteBuffer.h"

// Finds the telegrams in the bytes received from the PC, one at a time and
// in the order they came, checks them and decodes their data parts. The
// receive buffer belongs to the receiver; the parser only drops bytes from
// its front: each telegram it hands out, and the noise in front of it.
//
// Frame: 0x10, 8 hexadecimal characters of device id, 4 of code, the
// escaped data, 0x14, 4 hexadecimal characters of CRC, 0x0A.
class CPCCommandParser {
public:
    static constexpr char START_BYTE = 0x10;
    static constexpr char END_OF_DATA_BYTE = 0x14;
    static constexpr char TERMINATOR = 0x0A;
    static constexpr char ESCAPE_BYTE = 0x12;
    // Offset of the data part: start byte, device id and code.
    static constexpr unsigned long DATA_OFFSET = 13;
    // What a telegram that fails its check is delivered as.
    static constexpr unsigned short FAILED_COMMAND = 2;

    explicit CPCCommandParser(CPCByteBuffer* receive);
    virtual ~CPCCommandParser();

    CPCCommandParser(const CPCCommandParser&) = delete;
    CPCCommandParser& operator=(const CPCCommandParser&) = delete;

    // The decoded data of the first complete telegram in the receive buffer,
    // with its code; null while none is complete. The telegram leaves the
    // receive buffer, bytes behind it stay for the next call. A telegram
    // that fails its check gives code 2 and empty data.
    CPCByteBuffer* Parse(unsigned short* command);
    // The same for a receive buffer that begins with a start byte.
    CPCByteBuffer* ParseTelegram(unsigned short* command);

    CPCByteBuffer* DecodeData(const CPCByteBuffer* source, unsigned long from, unsigned long to);
    static bool EncodeData(const CPCByteBuffer* in, CPCByteBuffer* out);

    // Exactly four hexadecimal characters, most significant first; false
    // (and 0) when one of them is no hexadecimal digit.
    static bool HexToShort(const char* text, unsigned short& value);
    static unsigned short HexToShort(const char* text);
    // Exactly four upper-case characters, no terminating zero.
    static void ShortToHex(unsigned short value, char* text);

    // The receive buffer was emptied or replaced: what was examined of it
    // counts no more.
    void ResetScan();
    // n bytes were dropped from the receive buffer's front.
    void Dropped(unsigned long n);

    // Bytes looked at while searching for framing bytes, over the parser's
    // life: each received byte is to be looked at a bounded number of times.
    unsigned long long GetBytesExamined() const { return m_ullExamined; }

private:
    // Index of the first terminator behind the first byte, or -1.
    long FirstTerminator();
    // Index of the last start byte in front of the given index, or -1.
    long LastStartByte(unsigned long before);
    void Consume(unsigned long n);

    CPCByteBuffer* m_pReceive;
    CPCByteBuffer m_Decoded;
    // What earlier calls examined, so that bytes already looked at are not
    // looked at again while the buffer only grows at its end: no terminator
    // in [1, m_ulNoTerminator).
    unsigned long m_ulNoTerminator = 1;
    unsigned long m_ulLastLength = 0;
    unsigned long long m_ullExamined = 0;
};
