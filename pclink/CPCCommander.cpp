/*
 * Routes a decoded telegram by its command code to a handler and frames the answer. HandleTelegram
 * picks a handler by exact code or by code range. The handler fills a local answer buffer and
 * returns an answer code, which BuildAnswer frames into m_pAnswer. m_pAnswer is owned by the
 * commander and reused for every answer, which is what lets COMMAND_REPEAT resend the last frame
 * unchanged. Without a file server there is no answer, and without hardware information
 * BuildAnswer builds none.
 */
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
    // Local buffer: only its escaped copy inside m_pAnswer outlives the call.
    CPCByteBuffer answer;
    int code = 0;
    // The order of the tests matters. COMMAND_REPEAT (0x1802) is tested before the 0x18xx range,
    // so it never reaches the split server. 0x0990 to 0x099F go to the date/time server.
    if ((command & 0xFF00) == 0x0600) {
        code = HandleFileTransferTelegram(command, data, &answer);
    } else if (command == COMMAND_BREAK) {
        code = HandleBreakTelegram(data, &answer);
    } else if ((command & 0xFFF0) == 0x0990) {
        // Stays failed when the manager or its date/time server is absent.
        code = ANSWER_FAILED;
        if (CPCCommunicationManager::CheckInstance()) {
            CPCDateTimeServer* server = CPCCommunicationManager::GetInstance()->GetDateTimeServer();
            if (server)
                code = server->HandleDateTimeTelegram(command, data, &answer);
        }
    } else if ((command & 0xFF00) == 0x1600) {
        // A missing server leaves code 0, which is still framed and sent.
        code = 0;
        if (CPCNewPcCommunicationServer* server = CPCNewPcCommunicationServer::GetInstance())
            code = server->HandleTelegram(command, data, &answer);
    } else if (command == COMMAND_REPEAT) {
        // Sends the previous frame again without rebuilding it.
        return m_pAnswer;
    } else if ((command & 0xFF00) == 0x1800) {
        code = 0;
        if (CPCNewPcCommunicationSplitServer* server = CPCNewPcCommunicationSplitServer::GetInstance())
            code = server->HandleTelegram(command, data, &answer);
    } else if (command == COMMAND_FAILED_CHECK) {
        // This is the value 2 that the parser reports for a telegram that failed its check.
        code = ANSWER_FAILED;
    } else {
        // Any other code is acknowledged as done, with no data.
        code = ANSWER_DONE;
    }
    return BuildAnswer(code, &answer);
}

int CPCCommander::HandleFileTransferTelegram(long command, CPCByteBuffer* data, CPCByteBuffer* answer)
{
    if (!m_pFileServer)
        return 0;
    // Seconds since the last file-server command that did not fail. Before the first one this is
    // the full current time, since the stamp starts at 0.
    const long seconds = long(std::time(nullptr) - m_LastFileServerCommand);
    CPCBaseFileServer* server = m_pFileServer;
    int code = 0;
    // Codes not listed, such as 0x0601, leave code 0.
    switch (command) {
    case COMMAND_BREAK: code = server->Break(); break;
    case 0x0600: code = server->GetDriveInfo(answer); break;
    case 0x0602: code = server->RemoveFile(data, answer); break;
    case 0x0603: code = server->DeleteTree(data, answer); break;
    case 0x0604: code = server->GetDirectory(data, answer, seconds); break;
    case 0x0606: code = server->MakeDirectory(data, answer); break;
    case 0x0607: code = server->Format(answer); break;
    case 0x0608: code = server->SetFile(data, answer); break;
    case 0x0609: code = server->SetFileEnd(answer); break;
    case 0x060A: code = server->GetFile(data, answer, seconds); break;
    case 0x060C: code = server->RenameFile(data, answer); break;
    case 0x060D: code = server->ResendLastTelegram(answer); break;
    case 0x060E: code = server->GetFileSniff(data, answer); break;
    case 0x0610: code = server->SelectUser(data); break;
    case 0x0611: code = server->GetUsersList(answer); break;
    default: break;
    }
    // Unknown commands (code 0) also refresh the stamp.
    if (code != ANSWER_FAILED)
        m_LastFileServerCommand = std::time(nullptr);
    return code;
}

int CPCCommander::HandleBreakTelegram(CPCByteBuffer* data, CPCByteBuffer* answer)
{
    // Passes COMMAND_BREAK (3) through the file-transfer switch, which has a case for it even
    // though 3 lies outside 0x06xx.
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
    // Without the device id no frame can be built, so no answer is sent.
    if (!m_pHardwareInformation || !m_pAnswer)
        return nullptr;
    m_pAnswer->Clear();
    char hex[4];
    // Same layout the parser reads: start byte, then high id, low id and code as four hex digits
    // each, so code 1 appears as "0001".
    m_pAnswer->Append(CPCCommandParser::START_BYTE);
    CPCCommandParser::ShortToHex(m_pHardwareInformation->GetDeviceHighId(), hex);
    m_pAnswer->Append(hex, 4);
    CPCCommandParser::ShortToHex(m_pHardwareInformation->GetDeviceLowId(), hex);
    m_pAnswer->Append(hex, 4);
    CPCCommandParser::ShortToHex(static_cast<unsigned short>(code), hex);
    m_pAnswer->Append(hex, 4);
    // With no data the end-of-data byte follows the code directly, at index 13.
    if (data && !data->IsEmpty()) {
        CPCByteBuffer escaped;
        CPCCommandParser::EncodeData(data, &escaped);
        m_pAnswer->Append(&escaped);
    }
    const CPCCheckSum* crc = CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2);
    // The CRC covers everything appended so far, from the start byte through the escaped data.
    // This matches the parser's check over the bytes before end-of-data.
    CPCCommandParser::ShortToHex(crc ? crc->Generate(m_pAnswer) : 0, hex);
    m_pAnswer->Append(CPCCommandParser::END_OF_DATA_BYTE);
    m_pAnswer->Append(hex, 4);
    m_pAnswer->Append(CPCCommandParser::TERMINATOR);
    return m_pAnswer;
}
