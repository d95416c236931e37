#pragma once

#include "pclink/CPCByteBuffer.h"

// Finds the telegram in the bytes received from the PC, checks it and
// decodes its data part. The receive buffer belongs to the receiver; the
// parser only drops bytes from its front.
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

    // The decoded data of the complete telegram in the receive buffer, with
    // its code; null while none is complete. A telegram that fails its check
    // gives code 2 and the receive buffer itself.
    CPCByteBuffer* Parse(unsigned short* command);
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
    bool HasTerminator();
    // Index of the last start byte, or -1.
    long LastStartByte();
    // Index of the first end-of-data byte at or after the data offset, or -1.
    long EndOfData();

    CPCByteBuffer* m_pReceive;
    CPCByteBuffer m_Decoded;
    // What earlier calls examined, so that bytes already looked at are not
    // looked at again while the buffer only grows at its end: no terminator
    // in [1, m_ulNoTerminator), no start byte in [1, m_ulNoStart), and, while
    // the buffer begins with its start byte, no end-of-data byte in
    // [DATA_OFFSET, m_ulNoEndOfData).
    unsigned long m_ulNoTerminator = 1;
    unsigned long m_ulNoStart = 1;
    unsigned long m_ulNoEndOfData = DATA_OFFSET;
    unsigned long m_ulLastLength = 0;
    unsigned long long m_ullExamined = 0;
};
