#include "pclink/CPCSplitFileSystemManager.h"

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDataManager.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCSplitRawBlock.h"

#include <QFileInfo>

namespace {
// Below this much room a piece goes uncompressed and ends the call: the
// compressed form could not be bounded by the room.
const unsigned long SPLIT_SHORT_ROOM = 1000;
} // namespace

CPCSplitFileSystemManager::CPCSplitFileSystemManager() = default;

CPCSplitFileSystemManager::~CPCSplitFileSystemManager() = default;

void CPCSplitFileSystemManager::SetSourceDirectory(const QString& directory)
{
    CPCDataManager data;
    m_lstCompanionFiles = data.GetListOfCompanionFile(directory, false);
    m_lstPendingFiles.clear();
    const QString single = SingleFile(directory);
    if (!single.isEmpty()) {
        m_lstPendingFiles.append(single);
        return;
    }
    m_lstPendingFiles = ListFiles(directory);
}

bool CPCSplitFileSystemManager::IsSomethingLeft()
{
    return !m_lstPendingFiles.isEmpty() || CPCSplitRawBlock::s_bFileSplit || !m_lstCompanionFiles.isEmpty();
}

void CPCSplitFileSystemManager::AppendPiece(CPCSplitRawBlock& block, CPCByteBuffer* out)
{
    CPCByteBuffer work;
    block.SaveToBlock(&work);
    out->Append(static_cast<const CPCByteBuffer*>(&work));
}

void CPCSplitFileSystemManager::ClearSplitState()
{
    CPCSplitRawBlock::s_bFileSplit = false;
    CPCSplitRawBlock::s_iSplitBeginIndex = -1;
    CPCSplitRawBlock::s_strFileName.clear();
}

bool CPCSplitFileSystemManager::AppendCompanionBlocks(CPCByteBuffer* out, unsigned long limit, int& count)
{
    const QString userFiles = CPCNewPcCommunicationServer::GetDBDIRDirectoryPath() + QStringLiteral("/userfiles/");
    CPCDataManager data;
    while (!m_lstCompanionFiles.isEmpty()) {
        const QString file = m_lstCompanionFiles.takeFirst();
        QString text;
        data.ReadHeaderString(text, file);
        if (text.isEmpty())
            continue;
        QString companion = file;
        companion.replace(userFiles, QStringLiteral("/companion/"));
        CPCSplitRawBlock block;
        block.CreateFromStream(text, QFileInfo(file), companion);
        AppendPiece(block, out);
        ++count;
        // The reserved room is full, or a block did not fit into it.
        if (out->GetLength() >= limit)
            return true;
    }
    return false;
}

int CPCSplitFileSystemManager::GetBlocks(CPCByteBuffer* out)
{
    if (!out)
        return 0;
    if (m_nSingleBlockMaxSize > 0)
        out->Create(static_cast<unsigned long>(m_nSingleBlockMaxSize));
    // The room reserved for the answer; a block that does not fit still goes
    // in whole (the buffer grows beyond it) and ends the answer.
    const unsigned long limit = out->GetCapacity();
    const auto room = [out, limit]() { return limit > out->GetLength() ? limit - out->GetLength() : 0UL; };
    int count = 0;
    if (AppendCompanionBlocks(out, limit, count))
        return count;

    if (CPCSplitRawBlock::s_bFileSplit) {
        const bool shortRoom = room() < SPLIT_SHORT_ROOM;
        CPCSplitRawBlock block;
        const QString name = CPCSplitRawBlock::s_strFileName;
        const int rest = CPCDataPath::IsInside(name) ? block.CreateSplit(name, int(room()), shortRoom) : -1;
        if (rest >= 0) {
            AppendPiece(block, out);
            ++count;
            if (!CPCSplitRawBlock::s_bFileSplit && !m_lstPendingFiles.isEmpty())
                m_lstPendingFiles.removeFirst();
        } else if (room() > 0) {
            // The file went away while under way: without this the transfer
            // would never end.
            ClearSplitState();
            if (!m_lstPendingFiles.isEmpty() && QFileInfo(m_lstPendingFiles.first()) == QFileInfo(name))
                m_lstPendingFiles.removeFirst();
        }
        if (shortRoom || m_lstPendingFiles.isEmpty())
            return count;
    }
    while (!m_lstPendingFiles.isEmpty()) {
        const unsigned long left = room();
        if (left == 0)
            return count;
        const bool shortRoom = left < SPLIT_SHORT_ROOM;
        const QString file = m_lstPendingFiles.first();
        CPCSplitRawBlock block;
        // A file may have been swapped for a link since the walk.
        const int rest = CPCDataPath::IsInside(file) ? block.CreateSplit(file, int(left), shortRoom) : -1;
        if (rest < 0) {
            m_lstPendingFiles.removeFirst();
        } else {
            AppendPiece(block, out);
            ++count;
            if (!CPCSplitRawBlock::s_bFileSplit)
                m_lstPendingFiles.removeFirst();
        }
        if (shortRoom)
            return count;
    }
    return count;
}
