/*
 * Decodes the firmware-update information a Vesk sensor returns before flashing. ParseAnsMDB keeps
 * the 48-byte information block and the status word that follows it. The getters read the version
 * bytes, CRC, build texts, buffer sizes and firmware id at fixed offsets. The build texts are
 * checked with CMDVeskTelegramDevInfo::FieldText.
 */
#include "devproto/CMDVeskTelegramGetUpdInfo.h"

#include "devproto/CMDVeskTelegramDevInfo.h"

#include <cstring>

CMDVeskTelegramGetUpdInfo::CMDVeskTelegramGetUpdInfo(unsigned char tcn, CMDBuffer& wire, CMDBuffer& work)
    : CMDVeskTelegram(tcn, wire, work)
    , m_usSystemStatus(0)
{
    m_strClassName = QStringLiteral("CMDVeskTelegramGetUpdInfo");
    std::memset(m_aInfo, 0, sizeof m_aInfo);
}

CMDVeskTelegramGetUpdInfo::~CMDVeskTelegramGetUpdInfo() = default;

CMDBuffer* CMDVeskTelegramGetUpdInfo::CreateReqMDB()
{
    return CreateBasicReq(REQUEST_ID);
}

int CMDVeskTelegramGetUpdInfo::ParseAnsMDB(const CMDBuffer& answer)
{
    const unsigned char* data = nullptr;
    const int status = ParseDataAns(answer, ANSWER_ID, ANSWER_MAX_LENGTH, ANSWER_DATA_LENGTH, data);
    if (!data)
        return status;
    // 48 information bytes followed by a 2-byte status give ANSWER_DATA_LENGTH 50.
    std::memcpy(m_aInfo, data, INFO_SIZE);
    m_usSystemStatus = ReadU16(data + INFO_SIZE);
    return status;
}

QString CMDVeskTelegramGetUpdInfo::GetFirmwareVersion() const
{
    // Byte 1 is the major part and byte 0 the minor part, so the bytes {3, 1} give "1.3". This
    // differs from the version-word format used by VersionText.
    return QString("%1.%2").arg(int(m_aInfo[1])).arg(int(m_aInfo[0]));
}

unsigned short CMDVeskTelegramGetUpdInfo::GetSoftwareCrc() const
{
    return ReadU16(m_aInfo + 2);
}

QString CMDVeskTelegramGetUpdInfo::GetCompilationDateAndTime() const
{
    // Date text: 12 bytes at offset 4. Time text: 12 bytes at offset 16. 0xFF is allowed, and a
    // null part makes the whole result null.
    const QString date = CMDVeskTelegramDevInfo::FieldText(m_aInfo + 4, 12, true);
    const QString time = CMDVeskTelegramDevInfo::FieldText(m_aInfo + 16, 12, true);
    if (date.isNull() || time.isNull())
        return QString();
    return QString("%1 %2").arg(date, time);
}

unsigned int CMDVeskTelegramGetUpdInfo::GetRxBufferSize() const
{
    // The buffer sizes are 32-bit words at 28 (receive) and 32 (send), followed by the single
    // firmware-id byte at 36.
    return ReadU32(m_aInfo + 28);
}

unsigned int CMDVeskTelegramGetUpdInfo::GetTxBufferSize() const
{
    return ReadU32(m_aInfo + 32);
}

unsigned char CMDVeskTelegramGetUpdInfo::GetFwId() const
{
    return m_aInfo[36];
}
