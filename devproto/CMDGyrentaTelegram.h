#pragma once

#include "devproto/CMDTelegram.h"

#include <QByteArray>

// The binary framing of the Gyrenta requests (also used by the Brixel mode
// and internal-parameters requests). A request is 00 00 00, the data length,
// 0x02, the address character, the data and a three-byte check tail; an
// answer starts at ';', carries its data length in one of three encodings,
// 0x02, the sensor's address character, the data and a check tail.
//
// Every answer reader works on the bytes received so far and never reads
// outside them: a length header is only trusted once that many bytes are
// there.
class CMDGyrentaTelegram : public CMDTelegram {
public:
    enum ECrcChecksumType : int { CRC_TYPE_CRC = 0, CRC_TYPE_CHECKSUM = 1 };

    CMDGyrentaTelegram();
    ~CMDGyrentaTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;

    // 0: two hexadecimal digits; 1: two binary bytes (sum minus 2); 2: 2x7 bits.
    virtual int GetAnswerHeaderType() const;
    virtual int GetAnswerCrcChecksumType() const;
    // The data length of the stored answer header, or a negative status.
    virtual int GetAnswerDataLength() const;
    // Whether a whole answer lies in the buffer from the start index; the
    // decoded data length is stored in the second argument.
    virtual bool IsComplete(const QByteArray* buffer, int& start, int& length);
    // Finds, splits and verifies the answer: 0 or a negative status.
    virtual int CheckTelegram(const QByteArray* buffer, int& start, int& length);

    // -1 any sensor ('X'), 0-15 the sensor's address; other values are ignored.
    void SetAddress(int address);
    void SetRequestHeader(unsigned char length, unsigned char address);
    void SetRequestTail(ECrcChecksumType type, unsigned short value);

    int FindBegin(const QByteArray* buffer) const;
    int SetAnswerHeader(const QByteArray* buffer, int start);
    int SetAnswerDataBuffer(const QByteArray* buffer, int position, int length);
    int SetAnswerTail(const QByteArray* buffer, int position);
    int GetAnswerDataLengthType1() const;
    int GetAnswerDataLengthType2() const;
    int GetAnswerDataLengthType3() const;
    unsigned short GetAnswerCrcCheckSum(bool* valid) const;
    unsigned short GetAnswerCrc(bool* valid) const;
    unsigned short GetAnswerChecksum(bool* valid) const;
    int ValidateAnswerData(unsigned int length);
    // Checks the 0x02 and the answering address ('X' accepts any); the answer
    // check itself does not.
    int ValidateAnswerHeader(unsigned char address);

    // A signed 14-bit number in two bytes, each with bit 7 set.
    static int Convert2x7FormatToInt(unsigned short raw, bool* valid);
    static unsigned short ConvertIntTo2x7Format(short value, bool* valid);

    const QByteArray& GetAnswerHeader() const { return m_AnswerHeader; }
    const QByteArray& GetAnswerData() const { return m_AnswerData; }
    const QByteArray& GetAnswerTail() const { return m_AnswerTail; }

    // Filled by the answers that carry status words.
    unsigned short m_usFirstStatusWord;
    unsigned short m_usSecondStatusWord;

protected:
    void Init();
    // Frames the request data: header, data, and the tail of the type over
    // the request bytes from checkFrom to the end of the data.
    QByteArray* BuildRequest(ECrcChecksumType type, int checkFrom);
    // Request data from a text whose first byte stands for 0x02.
    void SetRequestData(const char* text);
    // A decimal field of width 5 of the answer data; false when it lies
    // outside the data or is not a number.
    bool ReadDecimalField(int& target, int position) const;
    // Four hexadecimal characters of the answer data, unchecked; false when
    // they lie outside the data.
    bool ReadStatusWord(unsigned short& target, int position) const;

    QByteArray m_RequestHeader;
    QByteArray m_RequestData;
    QByteArray m_RequestTail;
    QByteArray m_AnswerHeader;
    QByteArray m_AnswerData;
    QByteArray m_AnswerTail;
    QByteArray m_Request;
    unsigned char m_ucAddress;
};
