/*
 * Builds a 16-byte request 0x030A that is all zero except bytes 0 and 1, set to 1, and the last
 * byte, which carries the flags (0 by default; FLAGS_CANCEL is 4). The answer is the basic one.
 */
#include "devproto/CMDVeskTelegramStartVibMeas.h"

#include <cstring>

CMDVeskTelegramStartVibMeas::CMDVeskTelegramStartVibMeas(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_ucFlags(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramStartVibMeas");
}

CMDVeskTelegramStartVibMeas::~CMDVeskTelegramStartVibMeas() = default;

CMDBuffer* CMDVeskTelegramStartVibMeas::CreateReqMDB()
{
    const int dataLength = 16;
    unsigned char* data = BeginRequest(REQUEST_ID, dataLength);
    if (!data) {
        m_rWireBuffer.Resize(0);
        return &m_rWireBuffer;
    }
    std::memset(data, 0, dataLength);
    data[0] = 0x01;
    data[1] = 0x01;
    data[dataLength - 1] = m_ucFlags;
    return FinishRequest();
}

int CMDVeskTelegramStartVibMeas::ParseAnsMDB(const CMDBuffer& answer)
{
    return ParseBasicAns(answer);
}
