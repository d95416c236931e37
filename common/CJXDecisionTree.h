#pragma once

#include "common/CJXDecisionData.h"
#include "common/CJXTreeNode.h"

#include <QString>

// Walks a two-way decision tree: at each step CheckCondition, evaluated on
// the current decision, picks the first (0) or the second (1 and above)
// child, and TakeAction runs on the decision reached.
class CJXDecisionTree {
public:
    using Node = CJXTreeNode<CJXDecisionData, 2>;

    enum { DECISION_UNKNOWN = -3, DECISION_NONE_DATA = -2, DECISION_BEFORE_INIT = -1 };

    explicit CJXDecisionTree(Node* root);
    virtual ~CJXDecisionTree();

    // New nodes owning their data; the tree is built bottom-up with these.
    static Node* CreateNode(CJXDecisionData* data, Node* first, Node* second);
    static Node* CreateNode(int id, Node* first, Node* second);
    static Node* CreateNode(int id, QString name, Node* first, Node* second);

    Node* GetTreeNode() const { return m_pRoot; }
    void SetTreeNode(Node* root);

    Node* GetCurrentNode() { return m_pCurrent; }
    const Node* GetCurrentNode() const { return m_pCurrent; }
    void SetCurrentNode(Node* node) { m_pCurrent = node; }

    int GetCurrentDecisionID() const;
    int GetPrevDecisionID() const { return m_iPrevDecisionID; }
    QString GetCurrentDecisionName() const;

    bool NextDecision();

    // Negative: stay where the walk is; 0 first child; 1 and above second.
    virtual int CheckCondition(CJXDecisionData& data) = 0;
    virtual bool TakeAction(CJXDecisionData& data);
    virtual void Reset();
    virtual bool IsCurrentLast() const;
    virtual void DeleteTree();

private:
    CJXDecisionTree(const CJXDecisionTree&) = delete;
    CJXDecisionTree& operator=(const CJXDecisionTree&) = delete;

    Node* m_pRoot;
    Node* m_pCurrent;
    int m_iPrevDecisionID;
};
