#pragma once

#include "pclink/CPCFileSystemManager.h"

#include <QString>
#include <QStringList>

class CPCByteBuffer;
class CPCSplitRawBlock;

// The data directory's files for the split transfer: first a companion
// block (the key/value text of a user file under "/companion/") for each
// user file of the request, then every file as split raw blocks, large ones
// cut into pieces that continue over several calls. The piece under way is
// the process-wide split state of the split raw block.
class CPCSplitFileSystemManager : public CPCFileSystemManager {
public:
    CPCSplitFileSystemManager();
    ~CPCSplitFileSystemManager() override;

    using CPCFileSystemManager::GetBlocks;
    int GetBlocks(CPCByteBuffer* out) override;
    bool IsSomethingLeft() override;
    void SetSourceDirectory(const QString& directory) override;

protected:
    QStringList m_lstCompanionFiles;

private:
    // Appends the companion blocks that fit; true when the output is full.
    bool AppendCompanionBlocks(CPCByteBuffer* out, unsigned long limit, int& count);
    static void AppendPiece(CPCSplitRawBlock& block, CPCByteBuffer* out);
    static void ClearSplitState();
};
