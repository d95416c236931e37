/*
 * Asks the sensor for the CRCs of its boot and application parts with a request without data, and
 * reads both as 16-bit little-endian values from the start of the answer's data.
 */
#include "devproto/CMDVeskTelegramCrc.h"

CMDVeskTelegramCrc::CMDVeskTelegramCrc(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usBootPartCrc(0)
    , m_usAppPartCrc(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramCrc");
}

CMDVeskTelegramCrc::~CMDVeskTelegramCrc() = default;

CMDBuffer* CMDVeskTelegramCrc::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramCrc::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH, data);
    // data stays null unless ParseDataAns points it at answer data, so the CRCs of the last good
    // answer stay.
    if (!data)
        return status;
    m_usBootPartCrc = ReadU16(data);
    m_usAppPartCrc = ReadU16(data + 2);
    return status;
}
