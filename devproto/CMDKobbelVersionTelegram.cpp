/*
 * Sends "VERS" as a four-byte body with a longer answer timeout. It keeps a checked body that
 * starts with "Version " as text and turns it into a number on request.
 */
#include "devproto/CMDKobbelVersionTelegram.h"

#include <cstring>

const char* const CMDKobbelVersionTelegram::VERSION_PATTERN = "Version ";

CMDKobbelVersionTelegram::CMDKobbelVersionTelegram()
{
    m_RequestBody = "VERS";
}

CMDKobbelVersionTelegram::~CMDKobbelVersionTelegram() = default;

QByteArray* CMDKobbelVersionTelegram::CreateRequest()
{
    return &CMDKobbelTelegram::CreateRequest(4);
}

int CMDKobbelVersionTelegram::GetAnswerTimeout() const
{
    return 400;
}

int CMDKobbelVersionTelegram::ParseAnswer(const QByteArray& answer)
{
    // Reset first, so a refused answer leaves GetVersionNumber at -1.
    m_strVersion = QString("");
    int begin = 0;
    int length = 0;
    const int status = CheckTelegram(answer, begin, length);
    if (status != ANSWER_OK)
        return status;
    const int patternSize = int(std::strlen(VERSION_PATTERN));
    if (length <= 6 || m_AnswerBody.size() < patternSize || !m_AnswerBody.startsWith(VERSION_PATTERN))
        return ANSWER_UNKNOWN;
    m_strVersion = QString::fromLatin1(m_AnswerBody);
    // Begin plus body plus the ten header and tail bytes: the index just past the frame.
    return begin + length + 10;
}

int CMDKobbelVersionTelegram::GetVersionNumber() const
{
    if (m_strVersion.isNull() || !m_strVersion.contains(QLatin1String(VERSION_PATTERN)))
        return -1;
    QString number = m_strVersion;
    // Every occurrence is removed: "Version 1.2.3" gives 123.
    number.remove(QLatin1String(VERSION_PATTERN));
    number.remove(QLatin1Char('.'));
    // Not a number: 0.
    return number.toInt();
}
