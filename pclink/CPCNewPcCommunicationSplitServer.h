#pragma once

#include "common/CJXSingleton.h"

#include <QString>

class CPCByteBuffer;
class CPCFileBlockBuilder;

// The split block server (codes 0x18xx), one per process: as the block
// server, with every answer kept within the super block size, large files
// cut into pieces and long lists into several answers. One transfer at a
// time: its state is process-wide.
class CPCNewPcCommunicationSplitServer : public CJXSingleton<CPCNewPcCommunicationSplitServer> {
public:
    // Smaller super blocks could not carry a piece behind its header.
    static const long MIN_SUPER_BLOCK_SIZE = 1000;
    static const long DEFAULT_SUPER_BLOCK_SIZE = 10000;
    static constexpr long MAX_SUPER_BLOCK_SIZE = 1 << 20;

    static int s_eLastTelegramType;
    static bool s_bFirstTelegramSetup;
    static long s_lSuperBlockSize;

    CPCNewPcCommunicationSplitServer();
    ~CPCNewPcCommunicationSplitServer() override;

    int HandleTelegram(int code, CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleListSplitBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleGetSplitBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);
    int HandleSetSplitBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer);

    static QString ExtractDirectoryFromByteBuffer(CPCByteBuffer* request);
    // Values below the smallest workable super block are ignored.
    void SetMaxTelegramLength(long length);

    CPCFileBlockBuilder* GetBuilder() { return m_pBuilder; }

    // Process start: no transfer, the default size, nothing known of
    // uploads given up (their marks stay on the storage).
    static void ResetTransferState();

private:
    // The set handler; refused tells whether a block was refused or not written.
    int ApplySet(CPCByteBuffer* request, CPCByteBuffer* answer, bool& refused);

    CPCFileBlockBuilder* m_pBuilder = nullptr;
};
