#pragma once

#include <cstdint>

class CPCByteBuffer;

// Table-driven CRC-16, most significant bit first, without reflection or a
// final XOR. Type 2 (polynomial 0x8005, start 0) guards every telegram of the
// PC link; types 0 and 3 are the CCITT form (0x1021, start 0xFFFF).
class CPCCheckSum {
public:
    enum CRCType : int {
        CRC_TYPE_0 = 0,
        CRC_TYPE_1 = 1,
        CRC_TYPE_2 = 2,
        CRC_TYPE_3 = 3,
    };

    explicit CPCCheckSum(CRCType type);
    CPCCheckSum(unsigned short polynomial, unsigned short initial);
    virtual ~CPCCheckSum();

    // The shared instance of a type, made on first use and never freed.
    static CPCCheckSum* GetInstance(CRCType type);

    virtual unsigned short Generate(const CPCByteBuffer* buffer) const;
    virtual unsigned short Generate(const unsigned char* data, unsigned long n) const;
    virtual void GenerateTab(unsigned short polynomial);

private:
    static CPCCheckSum* m_aInstance[4];

    uint16_t m_aTable[256];
    uint16_t m_usInitial;
};
