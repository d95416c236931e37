/*
 * Implements the walk over a two-way decision tree whose root the object frees in DeleteTree and
 * its destructor. A cursor marks the current node, and the decision number left by the last step
 * is kept. NextDecision moves the cursor, first onto the root and then to the child that
 * CheckCondition picks, and calls TakeAction on each decision reached. Reset only rewinds the
 * cursor.
 */
#include "common/CJXDecisionTree.h"

CJXDecisionTree::CJXDecisionTree(Node* root)
    : m_pRoot(root)
    , m_pCurrent(nullptr)
    , m_iPrevDecisionID(DECISION_UNKNOWN)
{
}

CJXDecisionTree::~CJXDecisionTree()
{
    // Not virtual dispatch here: the derived part is already gone.
    CJXDecisionTree::DeleteTree();
}

CJXDecisionTree::Node* CJXDecisionTree::CreateNode(CJXDecisionData* data, Node* first, Node* second)
{
    Node* node = new Node(data, true);
    if (first)
        node->AddNode(first, 0);
    if (second)
        node->AddNode(second, 1);
    return node;
}

CJXDecisionTree::Node* CJXDecisionTree::CreateNode(int id, Node* first, Node* second)
{
    return CreateNode(new CJXDecisionData(id, QString()), first, second);
}

CJXDecisionTree::Node* CJXDecisionTree::CreateNode(int id, QString name, Node* first, Node* second)
{
    return CreateNode(new CJXDecisionData(id, name), first, second);
}

void CJXDecisionTree::SetTreeNode(Node* root)
{
    // Handing in the current root again must not free it, so that case returns before DeleteTree.
    if (root == m_pRoot)
        return;
    DeleteTree();
    m_pRoot = root;
}

// Reports the cursor state as negative codes, checked in this order: no tree gives
// DECISION_UNKNOWN, no cursor DECISION_BEFORE_INIT, and a node without data DECISION_NONE_DATA.
int CJXDecisionTree::GetCurrentDecisionID() const
{
    if (!m_pRoot)
        return DECISION_UNKNOWN;
    if (!m_pCurrent)
        return DECISION_BEFORE_INIT;
    if (!m_pCurrent->GetData())
        return DECISION_NONE_DATA;
    return m_pCurrent->GetData()->GetDecisionID();
}

QString CJXDecisionTree::GetCurrentDecisionName() const
{
    if (!m_pRoot)
        return "UNKNOWN_DECISION";
    if (!m_pCurrent)
        return "BEFORE_INIT_DECISION";
    if (!m_pCurrent->GetData())
        return "NONE_DECISION_DATA";
    return m_pCurrent->GetData()->GetName();
}

// The pure virtual's own body, reached only by an explicit call from a derived class, picks the
// first child.
int CJXDecisionTree::CheckCondition(CJXDecisionData&)
{
    return 0;
}

bool CJXDecisionTree::TakeAction(CJXDecisionData&)
{
    return true;
}

bool CJXDecisionTree::NextDecision()
{
    if (!m_pRoot)
        return false;
    if (!m_pCurrent) {
        // On the first step the previous number becomes DECISION_BEFORE_INIT, since the root
        // exists and the cursor is still null.
        m_iPrevDecisionID = GetCurrentDecisionID();
        m_pCurrent = m_pRoot;
    } else {
        CJXDecisionData* data = m_pCurrent->GetData();
        // A node without data has nothing to decide on: stay.
        if (!data)
            return false;
        const int choice = CheckCondition(*data);
        if (choice < 0)
            return false;
        m_iPrevDecisionID = GetCurrentDecisionID();
        // Any positive choice goes to the second child. If the chosen child is null, the cursor
        // becomes null and the next call starts again at the root.
        m_pCurrent = m_pCurrent->GetChild(choice == 0 ? 0 : 1);
    }
    if (m_pCurrent && m_pCurrent->GetData())
        return TakeAction(*m_pCurrent->GetData());
    return true;
}

void CJXDecisionTree::Reset()
{
    m_pCurrent = nullptr;
    m_iPrevDecisionID = DECISION_UNKNOWN;
}

bool CJXDecisionTree::IsCurrentLast() const
{
    return m_pCurrent && m_pCurrent->GetChildrenCount() == 0;
}

void CJXDecisionTree::DeleteTree()
{
    if (m_pRoot) {
        m_pRoot->DeleteTree();
        delete m_pRoot;
    }
    m_pRoot = nullptr;
    m_pCurrent = nullptr;
}
