/*
 * Serves the 0x18xx split telegrams, in which lists, gets and files travel in pieces of at most
 * one super block size. State between telegrams lives in statics: the kind of the last telegram,
 * whether the next list or get must set up its source, and the block size. 0x1801 continues
 * whichever of list, get or transfer came last. Lists and gets go through the member file block
 * builder. Received files go through CPCSplitRawBlock's static split state, and settings and
 * commands through the block server's ApplySetBlocks.
 */
#include "pclink/CPCNewPcCommunicationSplitServer.h"

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCFileBlockBuilder.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCSuperBlock.h"

int CPCNewPcCommunicationSplitServer::s_eLastTelegramType = 0x1800;
bool CPCNewPcCommunicationSplitServer::s_bFirstTelegramSetup = false;
long CPCNewPcCommunicationSplitServer::s_lSuperBlockSize = CPCNewPcCommunicationSplitServer::DEFAULT_SUPER_BLOCK_SIZE;

namespace {
const int SPLIT_ANSWER_DONE = 1;
const int SPLIT_ANSWER_FAILED = 2;
const int SPLIT_SET = 0x1800;
const int SPLIT_MORE = 0x1801;
const int SPLIT_LIST = 0x1810;
const int SPLIT_GET = 0x1820;
const int SPLIT_TRANSFER = 0x1830;
} // namespace

CPCNewPcCommunicationSplitServer::CPCNewPcCommunicationSplitServer()
    : m_pBuilder(new CPCFileBlockBuilder)
{
}

CPCNewPcCommunicationSplitServer::~CPCNewPcCommunicationSplitServer()
{
    delete m_pBuilder;
}

void CPCNewPcCommunicationSplitServer::ResetTransferState()
{
    // The state starts as if the last telegram were a set, so a bare 0x1801 is taken as a file
    // transfer.
    s_eLastTelegramType = SPLIT_SET;
    s_bFirstTelegramSetup = false;
    s_lSuperBlockSize = DEFAULT_SUPER_BLOCK_SIZE;
    CPCSplitRawBlock::ResetGivenUpMemory();
}

QString CPCNewPcCommunicationSplitServer::ExtractDirectoryFromByteBuffer(CPCByteBuffer* request)
{
    return CPCNewPcCommunicationServer::ExtractDirectoryFromByteBuffer(request);
}

void CPCNewPcCommunicationSplitServer::SetMaxTelegramLength(long length)
{
    // Each get reserves this much at once: a PC cannot ask for more than
    // the instrument can spare.
    if (length >= MIN_SUPER_BLOCK_SIZE)
        s_lSuperBlockSize = qMin(length, MAX_SUPER_BLOCK_SIZE);
}

int CPCNewPcCommunicationSplitServer::HandleTelegram(int code, CPCByteBuffer* request, CPCByteBuffer* answer)
{
    switch (code) {
    case SPLIT_LIST:
        // A refused directory leaves the transfer under way as it was.
        if (!answer || !CPCNewPcCommunicationServer::IsOfferedDirectory(ExtractDirectoryFromByteBuffer(request)))
            return SPLIT_ANSWER_FAILED;
        // A list begins a new transfer: the file list of the last list is dropped, and the set-up
        // flag makes the handler build it again.
        CPCSplitRawBlock::ForgetGivenUpReceive();
        CPCFileListBlock::s_aListOfElements.clear();
        s_bFirstTelegramSetup = true;
        s_eLastTelegramType = SPLIT_LIST;
        return HandleListSplitBlockTelegram(request, answer);
    case SPLIT_GET:
        if (!answer || !CPCNewPcCommunicationServer::IsOfferedDirectory(ExtractDirectoryFromByteBuffer(request)))
            return SPLIT_ANSWER_FAILED;
        // The split state is the get's from here: a file still being
        // received would be left behind, incomplete and forgotten.
        CPCSplitRawBlock::AbandonUnfinishedReceive();
        CPCSplitRawBlock::ForgetGivenUpReceive();
        // The file split state starts over at the first file of this get.
        CPCSplitRawBlock::s_iSplitBeginIndex = 0;
        CPCSplitRawBlock::s_bFileSplit = false;
        CPCSplitRawBlock::s_strFileName.clear();
        s_bFirstTelegramSetup = true;
        s_eLastTelegramType = SPLIT_GET;
        return HandleGetSplitBlockTelegram(request, answer);
    case SPLIT_TRANSFER:
        // A transfer in pieces begins: a file a PC broke off sending goes,
        // rather than taking this first piece as its continuation, and one
        // the program gave up no longer holds its pieces back.
        CPCSplitRawBlock::AbandonUnfinishedReceive();
        CPCSplitRawBlock::ForgetGivenUpReceive();
        s_eLastTelegramType = SPLIT_TRANSFER;
        return HandleSetSplitBlockTelegram(request, answer);
    case SPLIT_SET: {
        bool refused = false;
        const int result = ApplySet(request, answer, refused);
        if (refused)
            return SPLIT_ANSWER_FAILED;
        // A piece of a file, answered 0x1801 by ApplySet, and a request with no known block both
        // answer 0x1800.
        return result == SPLIT_ANSWER_DONE ? SPLIT_ANSWER_DONE : SPLIT_SET;
    }
    case SPLIT_MORE:
        // A continuation follows the last list or get; after anything else, even a set, it is
        // taken as a further piece of a transfer.
        if (s_eLastTelegramType == SPLIT_GET)
            return HandleGetSplitBlockTelegram(request, answer);
        if (s_eLastTelegramType == SPLIT_LIST)
            return HandleListSplitBlockTelegram(request, answer);
        s_eLastTelegramType = SPLIT_TRANSFER;
        return HandleSetSplitBlockTelegram(request, answer);
    default:
        return code;
    }
}

int CPCNewPcCommunicationSplitServer::HandleListSplitBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    if (!answer)
        return SPLIT_ANSWER_FAILED;
    // Only the first telegram of a list walks the directory; later telegrams send further pieces
    // of CPCFileListBlock's shared list of elements.
    if (s_bFirstTelegramSetup) {
        const QString directory = ExtractDirectoryFromByteBuffer(request);
        if (!CPCNewPcCommunicationServer::IsOfferedDirectory(directory))
            return SPLIT_ANSWER_FAILED;
        m_pBuilder->SetSourceDirectory(directory);
        CPCFileListBlock all;
        m_pBuilder->CreateListBlockData(&all);
        s_bFirstTelegramSetup = false;
    }
    CPCFileListBlock list;
    CPCByteBuffer block;
    bool more = false;
    // An empty list is sent as one block without a size limit, which ends the list at once.
    if (CPCFileListBlock::s_aListOfElements.isEmpty())
        list.GetFlieListBlock(block);
    else
        more = list.GetFlieListBlock(block, int(s_lSuperBlockSize));
    CPCSuperBlock super;
    super.AddSingleBlock(&block);
    super.GetSuperBlock(answer);
    // 0x1801 asks the PC to continue; 0x1800 marks the last piece.
    return more ? SPLIT_MORE : SPLIT_SET;
}

int CPCNewPcCommunicationSplitServer::HandleGetSplitBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    if (!answer)
        return SPLIT_ANSWER_FAILED;
    // The buffer asks for the whole super block size at once, and GetCapacity shows whether that
    // memory was there.
    CPCByteBuffer blocks(static_cast<unsigned long>(s_lSuperBlockSize));
    if (blocks.GetCapacity() < static_cast<unsigned long>(s_lSuperBlockSize)) {
        // Without the room the transfer could only send empty answers for
        // ever: it ends here.
        CPCSplitRawBlock::AbandonUnfinishedReceive();
        CPCSplitRawBlock::s_bFileSplit = false;
        CPCSplitRawBlock::s_iSplitBeginIndex = -1;
        CPCSplitRawBlock::s_strFileName.clear();
        s_eLastTelegramType = SPLIT_SET;
        s_bFirstTelegramSetup = false;
        return SPLIT_ANSWER_FAILED;
    }
    if (s_bFirstTelegramSetup) {
        const QString directory = ExtractDirectoryFromByteBuffer(request);
        if (!CPCNewPcCommunicationServer::IsOfferedDirectory(directory))
            return SPLIT_ANSWER_FAILED;
        m_pBuilder->SetSourceDirectory(directory);
        // The builder's block limit is set only at the first telegram of a get, so a later
        // SetMaxTelegramLength affects only the next get.
        m_pBuilder->SetSingleBlockMaxSize(int(s_lSuperBlockSize));
        m_pBuilder->InitializeList();
        s_bFirstTelegramSetup = false;
    }
    const int n = m_pBuilder->GetBlocks(&blocks);
    CPCSuperBlock super;
    super.AddBlocks(&blocks, n);
    super.GetSuperBlock(answer);
    return m_pBuilder->IsSomethingLeft() ? SPLIT_MORE : SPLIT_SET;
}

int CPCNewPcCommunicationSplitServer::HandleSetSplitBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    bool refused = false;
    const int code = ApplySet(request, answer, refused);
    // A refused piece answers the failure code; otherwise the answer is the code of the last block
    // applied.
    return refused ? SPLIT_ANSWER_FAILED : code;
}

// Files are restored through RestoreSplitFileFromBlock instead of the whole-file restore used by
// the block server's 0x1600 set.
int CPCNewPcCommunicationSplitServer::ApplySet(CPCByteBuffer* request, CPCByteBuffer* answer, bool& refused)
{
    // A piece received asks for the next one.
    return CPCNewPcCommunicationServer::ApplySetBlocks(
        request, answer, &CPCSplitRawBlock::RestoreSplitFileFromBlock, SPLIT_MORE, refused);
}
