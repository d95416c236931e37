#include "devproto/CMDVeskTelegramDevInfo.h"

#include <cstring>

CMDVeskTelegramDevInfo::CMDVeskTelegramDevInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usSystemStatus(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramDevInfo");
    std::memset(m_aGeneral, 0, sizeof m_aGeneral);
    std::memset(m_aPlane1, 0, sizeof m_aPlane1);
    std::memset(m_aPlane2, 0, sizeof m_aPlane2);
    std::memset(m_aReserved, 0, sizeof m_aReserved);
    std::memset(m_aApplication, 0, sizeof m_aApplication);
    std::memset(m_aBoot, 0, sizeof m_aBoot);
}

CMDVeskTelegramDevInfo::~CMDVeskTelegramDevInfo() = default;

CMDBuffer* CMDVeskTelegramDevInfo::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramDevInfo::ParseAnsMDB(const CMDBuffer& received)
{
    const int status = ParseHeader(received, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH);
    if (status < 0)
        return status;
    if (m_AnswerHeader.TelegramId == ANSWER_ID) {
        // ParseHeader checked the data length: all 322 bytes are there.
        const unsigned char* data = m_rWorkBuffer.GetData(HEADER_SIZE);
        if (!data || m_rWorkBuffer.Size() < FRAME_OVERHEAD + ANSWER_DATA_LENGTH)
            return ANSWER_INVALID_CHAR;
        for (unsigned char* block : { m_aGeneral, m_aPlane1, m_aPlane2 }) {
            std::memcpy(block, data, 32);
            data += 32;
        }
        std::memcpy(m_aReserved, data, sizeof m_aReserved);
        data += sizeof m_aReserved;
        std::memcpy(m_aApplication, data, sizeof m_aApplication);
        data += sizeof m_aApplication;
        std::memcpy(m_aBoot, data, sizeof m_aBoot);
        data += sizeof m_aBoot;
        m_usSystemStatus = ReadU16(data);
        return status;
    }
    if (IsAnswerNack())
        return status;
    return ANSWER_INVALID_CHAR;
}
