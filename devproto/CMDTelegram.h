#pragma once

#include "common/CJXValueSet.h"
#include "devproto/CMDBuffer.h"

#include <QByteArray>
#include <QString>

// The base of every sensor request. A telegram is built for one exchange on
// the worker thread of its port and never shared. The transport sends what
// CreateReqMDB() returns and offers the answer to ParseAnsMDB() while the
// buffer form is chosen (the base's default); the byte-array families clear
// it and are sent through CreateRequest() and ParseAnswer().
//
// The helpers below read bytes that came from a sensor: none of them reads or
// writes outside the array it is given.
class CMDTelegram {
public:
    enum EAnswerStatus : int {
        ANSWER_OK = 0,
        ANSWER_CRC_ERROR = -1,
        ANSWER_INCOMPLETE = -2,
        ANSWER_WRONG_SIZE = -3,
        ANSWER_INVALID_HEADER = -4,
        ANSWER_INVALID_CHAR = -5,
        ANSWER_NO_BUFFER = -6,
        ANSWER_UNKNOWN = -7,
        ANSWER_UNKNOWN_HEADER = -8
    };

    CMDTelegram();
    CMDTelegram(const CMDTelegram&) = delete;
    CMDTelegram& operator=(const CMDTelegram&) = delete;
    virtual ~CMDTelegram();

    virtual QByteArray* CreateRequest();
    // The answer status of everything received so far: 0 or more a complete,
    // valid answer, ANSWER_INCOMPLETE to read on, anything else a failure.
    virtual int ParseAnswer(const QByteArray& answer);
    virtual CMDBuffer* CreateReqMDB();
    virtual int ParseAnsMDB(const CMDBuffer& answer);
    // Milliseconds allowed for the rest of an answer.
    virtual int GetAnswerTimeout() const;
    // The first occurrence of the zero-terminated text at or after the start,
    // searching the array as zero-terminated text; -1 when absent, when the
    // text is null or does not fit behind the start.
    virtual int FindString(const QByteArray& array, int start, const char* text) const;

    // True when the transport uses the buffer form.
    bool IsBufferForm() const { return m_iBufferForm != 0; }

    // The values an answer delivers; every request class hides this with its own.
    static CJXValueSet GetSupportedValuesSet();

    QString GetAnswerStatusDescription(EAnswerStatus status) const;

    // Four (two) upper-case hexadecimal digits, most significant first, no
    // terminating zero; nothing for a null destination.
    void Short2Ascii(unsigned short value, char* destination) const;
    void Byte2Ascii(unsigned char value, char* destination) const;
    // Four (two) characters read as hexadecimal digits; the characters are
    // not checked, callers check their fields first. 0 for a null pointer.
    unsigned short Ascii2Short(const char* text) const;
    unsigned char Ascii2Byte(const char* text) const;

    // The first index at or after the start holding the byte (one of '+',
    // '-', ' '); -1 when absent, for a null array or a start outside it.
    int FindChar(const QByteArray* array, int start, char character) const;
    int FindSeparator(const QByteArray* array, int start) const;

    // The field of the given width at the position, when it lies wholly in
    // the array: trimmed and read as a decimal integer (0 when it is not one;
    // the result tells whether it was), or taken as Latin-1 text untrimmed.
    // A field outside the array gives false and leaves the target.
    bool SetInteger(int& target, const QByteArray& array, int position, int width) const;
    bool SetString(QString& target, const QByteArray& array, int position, int width) const;

    // Copy into an array that is already large enough (it never grows) or out
    // of one; false and nothing copied for a null array or a range outside it.
    bool CopyToByteArray(QByteArray* array, int position, const unsigned char* source, int count);
    bool CopyFromByteArray(
        const QByteArray* array, int position, unsigned char* destination, int count) const;

    // Tokens of separator-delimited answers: a token starts at the position
    // and ends in front of the next '+', '-' or blank behind its first byte;
    // the position then moves behind a blank or onto a sign. A token without
    // a following separator is not taken (true, nothing changed).
    bool ParseStringValue(QString& target, const QByteArray* array, int& position);
    // The next token converted; true only when a token was read and converted.
    bool ParseIntegerValue(int& target, const QByteArray* array, int& position);
    bool ParseDoubleValue(double& target, const QByteArray* array, int& position);

    // vsnprintf into the buffer; its result. A negative size counts as 0, a
    // null format writes nothing and gives -1.
    int SNPrintf(char* buffer, int size, const char* format, ...) const __attribute__((format(printf, 4, 5)));

protected:
    // Does nothing here; called by the constructor.
    void Init();

    QByteArray m_RequestArray;
    CMDBuffer m_RequestBuffer;
    // 1: buffer form (CreateReqMDB/ParseAnsMDB); 0: byte-array form.
    int m_iBufferForm;
};
