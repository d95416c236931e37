#include "pclink/CPCCommander.h"

#include "common/CJXSingleton.h"
#include "pclink/CPCBaseFileServer.h"
#include "pclink/CPCCheckSum.h"
#include "pclink/CPCCommandParser.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/CPCDisplayServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"

CPCCommander::CPCCommander()
    : m_pAnswer(new CPCByteBuffer)
{
}

CPCCommander::~CPCCommander()
{
    delete m_pAnswer;
}

void CPCCommander::SetHardwareInformation(CPCHardwareInformation* information)
{
    if (information)
        m_pHardwareInformation = information;
}

void CPCCommander::SetFileServer(CPCBaseFileServer* server)
{
    if (server)
        m_pFileServer = server;
}

void CPCCommander::SetDisplayServer(CPCDisplayServer* server)
{
    if (server)
        m_pDisplayServer = server;
}

CPCByteBuffer* CPCCommander::HandleTelegram(int command, CPCByteBuffer* data)
{
    // Without a file server the device does not answer at all.
    if (!m_pFileServer)
        return nullptr;
    // Display frames go back as the display server built them.
    if (m_pDisplayServer && (command & 0xFF00) == 0x0800)
        return m_pDisplayServer->HandleCommand(command);
    CPCByteBuffer answer;
    int code = 0;
    if ((command & 0xFF00) == 0x0600) {
        code = HandleFileTransferTelegram(command, data, &answer);
    } else if (command == COMMAND_BREAK) {
        code = HandleBreakTelegram(data, &answer);
    } else if ((command & 0xFFF0) == 0x0990) {
        code = ANSWER_FAILED;
        if (CPCCommunicationManager::CheckInstance()) {
            CPCDateTimeServer* server = CPCCommunicationManager::GetInstance()->GetDateTimeServer();
            if (server)
                code = server->HandleDateTimeTelegram(command, data, &answer);
        }
    } else if ((command & 0xFF00) == 0x1600) {
        code = 0;
        if (CPCNewPcCommunicationServer* server = CPCNewPcCommunicationServer::GetInstance())
            code = server->HandleTelegram(command, data, &answer);
    } else if (command == COMMAND_REPEAT) {
        return m_pAnswer;
    } else if ((command & 0xFF00) == 0x1800) {
        code = 0;
        if (CPCNewPcCommunicationSplitServer* server = CPCNewPcCommunicationSplitServer::GetInstance())
            code = server->HandleTelegram(command, data, &answer);
    } else if (command == COMMAND_FAILED_CHECK) {
        code = ANSWER_FAILED;
    } else {
        code = ANSWER_DONE;
    }
    return BuildAnswer(code, &answer);
}

int CPCCommander::HandleFileTransferTelegram(long command, CPCByteBuffer* data, CPCByteBuffer* answer)
{
    Q_UNUSED(data);
    Q_UNUSED(answer);
    if (!m_pFileServer)
        return 0;
    // No file operation is served yet: every code gives 0, which counts as
    // a command that did not fail.
    Q_UNUSED(command);
    const int code = 0;
    if (code != ANSWER_FAILED)
        m_LastFileServerCommand = std::time(nullptr);
    return code;
}

int CPCCommander::HandleBreakTelegram(CPCByteBuffer* data, CPCByteBuffer* answer)
{
    return HandleFileTransferTelegram(COMMAND_BREAK, data, answer);
}

CPCByteBuffer* CPCCommander::HandleNotAllowedDeviceTelegram()
{
    CPCByteBuffer data;
    data.Append(short(0x0030));
    data.Append(short(0));
    return BuildAnswer(ANSWER_FAILED, &data);
}

CPCByteBuffer* CPCCommander::BuildAnswer(int code, CPCByteBuffer* data)
{
    if (!m_pHardwareInformation || !m_pAnswer)
        return nullptr;
    m_pAnswer->Clear();
    char hex[4];
    m_pAnswer->Append(CPCCommandParser::START_BYTE);
    CPCCommandParser::ShortToHex(m_pHardwareInformation->GetDeviceHighId(), hex);
    m_pAnswer->Append(hex, 4);
    CPCCommandParser::ShortToHex(m_pHardwareInformation->GetDeviceLowId(), hex);
    m_pAnswer->Append(hex, 4);
    CPCCommandParser::ShortToHex(static_cast<unsigned short>(code), hex);
    m_pAnswer->Append(hex, 4);
    if (data && !data->IsEmpty()) {
        CPCByteBuffer escaped;
        CPCCommandParser::EncodeData(data, &escaped);
        m_pAnswer->Append(&escaped);
    }
    const CPCCheckSum* crc = CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2);
    CPCCommandParser::ShortToHex(crc ? crc->Generate(m_pAnswer) : 0, hex);
    m_pAnswer->Append(CPCCommandParser::END_OF_DATA_BYTE);
    m_pAnswer->Append(hex, 4);
    m_pAnswer->Append(CPCCommandParser::TERMINATOR);
    return m_pAnswer;
}
