#pragma once

#include "devproto/CMDTelegram.h"

#include <QByteArray>

// The common frame of the adapter box's own requests: three zero bytes, the
// body length, STX, the box's address 'G', the ASCII request word, '+' and an
// 8-bit sum as two hexadecimal digits. Answers start with ";;;" and a zero
// byte and may follow noise on the line.
class CMDKobbelTelegram : public CMDTelegram {
public:
    static const char ANSWER_ID_CHARACTER = ';';
    static const char REQUEST_ID_CHARACTER = 0x00;
    static const char DEVICE_KOBBEL_ADDRESS = 'G';
    static const char STX_BYTE = 0x02;
    static const char TAIL_ID_CHARACTER = '+';
    static const char* const ACK_PATTERN;

    CMDKobbelTelegram();
    ~CMDKobbelTelegram() override;

    // The base's own (empty) request; the requests build theirs.
    QByteArray* CreateRequest() override;
    // Incomplete: only the requests know their answers.
    int ParseAnswer(const QByteArray& answer) override;

    // Assembles header, body (three blanks when none is set) and tail for a
    // body of that length.
    QByteArray& CreateRequest(int bodyLength);
    void SetRequestHeader(char length);
    void SetRequestTail(unsigned short checksum);
    // '0'..'9', 'A'..'F' for 0..15; 0 with a warning otherwise.
    char CharToAsciiHex(char value) const;

    // Finds and checks the first answer frame in the received bytes; on 0 the
    // answer's header, body and tail are stored. The stored body is emptied
    // first, so a refused answer leaves none.
    int CheckTelegram(const QByteArray& received, int& begin, int& bodyLength);
    int FindBegin(const QByteArray& received) const;
    int IsComplete(const QByteArray& received, int begin) const;
    int ValidateBody(const QByteArray& received, int begin) const;
    int ValidateChecksum(const QByteArray& received, int begin) const;
    void SetAnswerHeader(const QByteArray& received, int begin);
    void SetAnswerBody(const QByteArray& received, int begin);
    void SetAnswerTail(const QByteArray& received, int begin);

    const QByteArray& GetAnswerBody() const { return m_AnswerBody; }

protected:
    // The acknowledged requests: a checked answer whose body is "ACK".
    int ParseAcknowledgement(const QByteArray& received);
    bool IsAcknowledged() const;

    QByteArray m_RequestHeader;
    QByteArray m_RequestBody;
    QByteArray m_RequestTail;
    QByteArray m_AnswerHeader;
    QByteArray m_AnswerBody;
    QByteArray m_AnswerTail;
    QByteArray m_Request;

private:
    void FillRequestHeader();
};
