#pragma once

#include "devproto/CMDTelegram.h"

#include <QByteArray>

// The ASCII framing of the Brixel application requests: 0x18, the command
// length and the address as four hexadecimal digits each, the command text,
// four hexadecimal CRC digits and a line feed. An answer starts at 0x19 and
// carries the data length and the answering address the same way.
//
// The answer readers work on the bytes received so far and never read
// outside them.
class CMDBrixelTelegram : public CMDTelegram {
public:
    CMDBrixelTelegram();
    ~CMDBrixelTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;

    // The answering sensor's address (decimal), -1 when none was stored.
    virtual int GetAnswerAddress() const;
    virtual int CheckHeader(const QByteArray* buffer, int start);
    // Finds, splits and verifies the answer: 0 or a negative status.
    virtual int CheckApplicationTelegram(const QByteArray* buffer, int& start, int& length);
    // -8192 is the sensor's mark for no value: the undefined -999.666.
    virtual double GetCoordinateValue(int raw, int divisor);

    void SetApplicationRequestHeader(unsigned short length, unsigned short address);
    void SetApplicationRequestTail(unsigned short crc);

    int FindApplicationAnswerBegin(const QByteArray* buffer) const;
    bool IsApplicationComplete(const QByteArray* buffer, int start);
    int SetApplicationAnswerHeader(const QByteArray* buffer, int start);
    int SetApplicationAnswerDataBuffer(const QByteArray* buffer, int position, int length);
    int SetApplicationAnswerTail(const QByteArray* buffer, int position);
    int GetApplicationAnswerDataLength() const;
    unsigned short GetApplicationAnswerCrc(bool* valid) const;
    int ValidateApplicationAnswerData(int length);
    int ValidateApplicationAnswerHeader(unsigned short address);

    const QByteArray& GetAnswerHeader() const { return m_AnswerHeader; }
    const QByteArray& GetAnswerData() const { return m_AnswerData; }
    const QByteArray& GetAnswerTail() const { return m_AnswerTail; }

    // Filled by the measurement answers.
    unsigned short m_usFirstStatusWord;
    unsigned short m_usSecondStatusWord;

    static constexpr double UNDEFINED_VALUE = -999.666;
    static constexpr int NO_VALUE_MARK = -8192;

protected:
    void Init();
    // Frames the command text with the request address.
    QByteArray* BuildRequest();
    // Four hexadecimal characters of the answer data, unchecked; false when
    // they lie outside the data.
    bool ReadStatusWord(unsigned short& target, int position) const;
    // The text of the answer data from the position up to (not including)
    // the next blank found from one character further on, trimmed, as a
    // decimal integer; the position moves onto that blank. False when no
    // blank follows or the text is no number.
    bool ReadBlankEndedInteger(int& target, int& position) const;
    // The fixed-column point answers (averaged, static, multipoint): the echo,
    // x, y and angle, then both status words. 0 or -7; members read before a
    // failing field keep their new values.
    int DecodeColumnPoint(const char* echo, double& x, double& y, double& angle);
    // Blank-ended integers from the position into the values; the position
    // moves onto the blank behind the last. 0 or -7.
    int DecodeNumbers(int& position, int* values, int count) const;
    // Both status words right behind the blank at the position, without a
    // separator between them. 0 or -7.
    int DecodeJoinedStatusWords(int position);
    // A command text with a number formatted into it, refused (false, the
    // text left empty) when it is longer than the sensor takes.
    static bool FormatCommand(QByteArray& text, const char* format, const long long* values, int count);

    QByteArray m_RequestHeader;
    QByteArray m_CommandText;
    QByteArray m_RequestTail;
    QByteArray m_AnswerHeader;
    QByteArray m_AnswerData;
    QByteArray m_AnswerTail;
    QByteArray m_Request;
    unsigned short m_usRequestAddress;
};
