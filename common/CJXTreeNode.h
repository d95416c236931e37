/*
 * A generic tree node holding a pointer to T, a flag byte and a fixed array of N child pointers.
 * DeleteTree frees a subtree depth first, emptying each child before deleting it; Copy rebuilds a
 * subtree as a deep copy; AddNode places or replaces children. Nodes cannot be copied or assigned
 * by value, only shared by pointer.
 */
#pragma once

// A tree node with N child slots. The node owns its children (DeleteTree
// frees them) and, when the owns-data flag is set, its data.
template <class T, int N> class CJXTreeNode {
public:
    // The only named bit; SetFlags can set the others.
    enum EFlag : unsigned char { FLAG_OWNS_DATA = 4 };

    // A node with no data still has the owns-data bit set.
    CJXTreeNode()
        : m_pData(nullptr)
        , m_ucFlags(FLAG_OWNS_DATA)
    {
        ClearChildren();
    }

    CJXTreeNode(T* data, bool own)
        : m_pData(data)
        , m_ucFlags(own ? FLAG_OWNS_DATA : 0)
    {
        ClearChildren();
    }

    // Children are left to DeleteTree.
    virtual ~CJXTreeNode()
    {
        if (GetFlag(FLAG_OWNS_DATA))
            delete m_pData;
    }

    virtual void DeleteTree()
    {
        if (GetFlag(FLAG_OWNS_DATA))
            delete m_pData;
        // Nulled so that the destructor, run when the parent deletes this node, does not free the
        // data again.
        m_pData = nullptr;
        for (int i = 0; i < N; ++i) {
            if (m_pChildren[i]) {
                m_pChildren[i]->DeleteTree();
                delete m_pChildren[i];
                m_pChildren[i] = nullptr;
            }
        }
    }

    // Replaces this subtree by a deep copy of the other's.
    virtual bool Copy(const CJXTreeNode& other)
    {
        if (&other == this)
            return true;
        DeleteTree();
        // When the other node has no data, this one's owns-data flag stays as it was.
        if (other.m_pData) {
            m_pData = new T(*other.m_pData);
            SetFlag(FLAG_OWNS_DATA, true);
        }
        bool ok = true;
        for (int i = 0; i < N; ++i) {
            if (other.m_pChildren[i]) {
                // New children are always plain CJXTreeNode objects, whatever type the other's
                // children have.
                m_pChildren[i] = new CJXTreeNode();
                // ok comes second so every child is copied even after a failure.
                ok = m_pChildren[i]->Copy(*other.m_pChildren[i]) && ok;
            }
        }
        return ok;
    }

    // Memory taken by the subtree.
    virtual unsigned long GetSize()
    {
        // Counts node and T sizes only, not memory T holds itself: with N 2, a node with data and
        // one leaf without data gives 2 * sizeof(CJXTreeNode) + sizeof(T).
        unsigned long size = sizeof(CJXTreeNode);
        if (m_pData)
            size += sizeof(T);
        for (int i = 0; i < N; ++i) {
            if (m_pChildren[i])
                size += m_pChildren[i]->GetSize();
        }
        return size;
    }

    virtual void SetData(T* data, bool own)
    {
        // Passing the current pointer again only changes the ownership flag.
        if (GetFlag(FLAG_OWNS_DATA) && data != m_pData)
            delete m_pData;
        m_pData = data;
        SetFlag(FLAG_OWNS_DATA, own);
    }

    // index 0 .. N-1 replaces (and deletes) that slot's subtree; -1 takes the
    // first empty slot. Null when nothing was added.
    virtual CJXTreeNode* AddNode(CJXTreeNode* node, int index)
    {
        if (index == -1) {
            for (int i = 0; i < N; ++i) {
                if (!m_pChildren[i]) {
                    m_pChildren[i] = node;
                    return node;
                }
            }
            return nullptr;
        }
        if (index < 0 || index >= N)
            return nullptr;
        // Placing a node at the slot it already holds deletes nothing.
        if (m_pChildren[index] && m_pChildren[index] != node) {
            m_pChildren[index]->DeleteTree();
            delete m_pChildren[index];
        }
        m_pChildren[index] = node;
        return node;
    }

    virtual int Check() { return -3; }

    virtual bool Initialize()
    {
        // Drops the child pointers without freeing them and keeps the data pointer.
        m_ucFlags = FLAG_OWNS_DATA;
        ClearChildren();
        return true;
    }

    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

    CJXTreeNode* GetChild(int index) { return index >= 0 && index < N ? m_pChildren[index] : nullptr; }
    const CJXTreeNode* GetChild(int index) const
    {
        return index >= 0 && index < N ? m_pChildren[index] : nullptr;
    }

    int GetChildrenCount() const
    {
        int count = 0;
        for (int i = 0; i < N; ++i)
            count += m_pChildren[i] ? 1 : 0;
        return count;
    }

    bool GetFlag(EFlag flag) const { return (m_ucFlags & flag) != 0; }
    void SetFlag(EFlag flag, bool on)
    {
        // When clearing, the cast narrows ~flag, an int after promotion, back to the byte.
        if (on)
            m_ucFlags |= flag;
        else
            m_ucFlags &= static_cast<unsigned char>(~flag);
    }
    void SetFlags(unsigned char flags) { m_ucFlags = flags; }

private:
    CJXTreeNode(const CJXTreeNode&) = delete;
    CJXTreeNode& operator=(const CJXTreeNode&) = delete;

    void ClearChildren()
    {
        for (int i = 0; i < N; ++i)
            m_pChildren[i] = nullptr;
    }

    T* m_pData;
    unsigned char m_ucFlags;
    CJXTreeNode* m_pChildren[N];
};
