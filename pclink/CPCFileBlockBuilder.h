#pragma once

#include <QLinkedList>
#include <QString>

class CPCBaseFileManger;
class CPCByteBuffer;
class CPCFileListBlock;

// The split get's sources in their fixed order (screen, settings sections,
// files): each is given the room left in the answer, the pass ends when the
// answer is nearly full or a source has more than fits, and the next answer
// resumes with that source.
class CPCFileBlockBuilder {
public:
    // Less room than this is not offered to the next source.
    static const int MIN_ROOM = 200;

    CPCFileBlockBuilder();
    ~CPCFileBlockBuilder();

    CPCFileBlockBuilder(const CPCFileBlockBuilder&) = delete;
    CPCFileBlockBuilder& operator=(const CPCFileBlockBuilder&) = delete;

    void SetSourceDirectory(QString directory) { m_strSourceDirectory = directory; }
    void SetSingleBlockMaxSize(int size) { m_nSingleBlockMaxSize = size; }
    // Starts every source over on the source directory.
    void InitializeList();
    bool IsSomethingLeft();
    // Fills the shared pending path list: companion files, then every
    // source's paths.
    void CreateListBlockData(CPCFileListBlock* block);
    int GetBlocks(CPCByteBuffer* out);

    // The sources in order; the builder owns them.
    QLinkedList<CPCBaseFileManger*>& Sources() { return m_lstSources; }

private:
    QString m_strSourceDirectory;
    int m_nSingleBlockMaxSize = 0;
    QLinkedList<CPCBaseFileManger*> m_lstSources;
};
