/*
 * Owns three sources created in a fixed order and drives them as one. The directory is passed on
 * to each source, their path lists are merged into the shared file list, and GetBlocks fills one
 * answer from as many sources as fit.
 */
#include "pclink/CPCFileBlockBuilder.h"

#include "pclink/CPCBaseFileManger.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCConfigurationManager.h"
#include "pclink/CPCDataManager.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCSplitFileSystemManager.h"
#include "pclink/CPCVirtualDeviceScreen.h"

#include <QStringList>

CPCFileBlockBuilder::CPCFileBlockBuilder()
{
    m_lstSources.append(new CPCVirtualDeviceScreen);
    m_lstSources.append(new CPCConfigurationManager);
    m_lstSources.append(new CPCSplitFileSystemManager);
}

CPCFileBlockBuilder::~CPCFileBlockBuilder()
{
    // The builder owns every source, and they are deleted here.
    for (CPCBaseFileManger* source : m_lstSources)
        delete source;
    m_lstSources.clear();
}

void CPCFileBlockBuilder::InitializeList()
{
    for (CPCBaseFileManger* source : m_lstSources) {
        if (source)
            source->SetSourceDirectory(m_strSourceDirectory);
    }
}

bool CPCFileBlockBuilder::IsSomethingLeft()
{
    for (CPCBaseFileManger* source : m_lstSources) {
        if (source && source->IsSomethingLeft())
            return true;
    }
    return false;
}

void CPCFileBlockBuilder::CreateListBlockData(CPCFileListBlock* block)
{
    if (!block)
        return;
    CPCDataManager data;
    // Companion files enter the shared list before any source's paths.
    for (QString path : data.GetListOfCompanionFile(m_strSourceDirectory, true))
        CPCFileListBlock::AddSingleElementToList(path);
    for (CPCBaseFileManger* source : m_lstSources) {
        if (!source)
            continue;
        for (QString path : source->GetFileList(m_strSourceDirectory))
            CPCFileListBlock::AddSingleElementToList(path);
    }
}

int CPCFileBlockBuilder::GetBlocks(CPCByteBuffer* out)
{
    if (!out)
        return 0;
    const auto room = [this, out]() { return long(m_nSingleBlockMaxSize) - long(out->GetLength()); };
    int count = 0;
    for (CPCBaseFileManger* source : m_lstSources) {
        if (!source || !source->IsSomethingLeft())
            continue;
        // Each source is limited to the space still free in out, measured after the earlier
        // sources wrote.
        source->SetSingleBlockMaxSize(int(room()));
        count += source->GetBlocks(out);
        // Example: a limit of 4000 with 3850 bytes already in out leaves 150, below MIN_ROOM, so
        // the pass stops.
        if (room() < MIN_ROOM)
            break;
        // A source with more left keeps its turn, so the next call resumes with it rather than
        // with a later source.
        if (source->IsSomethingLeft())
            break;
    }
    return count;
}
