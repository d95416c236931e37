#pragma once

#include "pclink/CPCByteBuffer.h"

#include <ctime>

class CPCBaseFileServer;
class CPCDisplayServer;
class CPCHardwareInformation;

// Turns one received telegram into the telegram that goes back: routes the
// command by its code to the server that handles it and frames the answer.
class CPCCommander {
public:
    // Answer codes of the dispatcher itself.
    static constexpr int ANSWER_DONE = 1;
    static constexpr int ANSWER_FAILED = 2;
    static constexpr int COMMAND_FAILED_CHECK = 2;
    static constexpr int COMMAND_BREAK = 3;
    static constexpr int COMMAND_REPEAT = 0x1802;

    CPCCommander();
    virtual ~CPCCommander();

    CPCCommander(const CPCCommander&) = delete;
    CPCCommander& operator=(const CPCCommander&) = delete;

    void SetHardwareInformation(CPCHardwareInformation* information);
    void SetFileServer(CPCBaseFileServer* server);
    void SetDisplayServer(CPCDisplayServer* server);
    CPCDisplayServer* GetDisplayServer() const { return m_pDisplayServer; }

    // The telegram to send, valid until the next call; null: no answer.
    CPCByteBuffer* HandleTelegram(int command, CPCByteBuffer* data);
    CPCByteBuffer* BuildAnswer(int code, CPCByteBuffer* data);
    int HandleFileTransferTelegram(long command, CPCByteBuffer* data, CPCByteBuffer* answer);
    int HandleBreakTelegram(CPCByteBuffer* data, CPCByteBuffer* answer);
    CPCByteBuffer* HandleNotAllowedDeviceTelegram();

private:
    CPCHardwareInformation* m_pHardwareInformation = nullptr;
    CPCBaseFileServer* m_pFileServer = nullptr;
    CPCByteBuffer* m_pAnswer;
    CPCDisplayServer* m_pDisplayServer = nullptr;
    std::time_t m_LastFileServerCommand = 0;
};
