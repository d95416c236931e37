#pragma once

#include "common/CJXSingleton.h"

#include <QString>

class CPCByteBuffer;
class CPCFileSystemManager;

// The block server of the newer PC software (codes 0x16xx), one per
// process: lists, sends and receives files, user-file texts and settings
// sections as blocks. Its data directory is the root of every path the
// block transfer offers.
class CPCNewPcCommunicationServer : public CJXSingleton<CPCNewPcCommunicationServer> {
public:
    CPCNewPcCommunicationServer();
    ~CPCNewPcCommunicationServer() override;

    int HandleTelegram(int& code, CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleListBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleGetBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleContBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleSetBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);

    // Applies the blocks of a set request: settings sections, files through
    // restoreRaw and commands. The answer for the last block applied (rawCode
    // for a file), 2 for a request that is missing; refused tells whether a
    // file or a command was refused.
    static int ApplySetBlocks(CPCByteBuffer* request, CPCByteBuffer* answer,
        bool (*restoreRaw)(CPCByteBuffer*), int rawCode, bool& refused);

    // Empty for a null request, "/" for an empty one, else the UTF-8 path.
    static QString ExtractDirectoryFromByteBuffer(CPCByteBuffer* request);
    // Whether a list or get may name the directory: "/", the virtual roots
    // of the screen, the settings and the user files, or a place inside the
    // data directory.
    static bool IsOfferedDirectory(const QString& directory);

    // The file budget of one get answer; values below 1 are ignored.
    void SetMaxTelegramLength(long length);
    static void RereadRFIDConfiguration();

    // The directory named by DBDIR, read once it is set and kept for the
    // process; empty while the variable is not set.
    static QString GetDBDIRDirectoryPath();

    // The cached value; cleared, the next call reads the variable again.
    static QString s_strDBDir;

private:
    CPCFileSystemManager* m_pFileSystemManager = nullptr;
};
