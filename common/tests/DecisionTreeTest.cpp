/*
 * Exercises the walk of CJXDecisionTree: each NextDecision steps to the root or to the child that
 * CheckCondition on the current node picks, then runs TakeAction there and returns its answer.
 * ScriptedTree answers conditions from a table keyed by decision ID and records each ID acted on.
 * The tests also cover the child slots, ownership flags, deep copy and size of CJXTreeNode, and
 * comparison by ID in CJXDecisionData. The tree reports -1 before the walk, -2 on a node without
 * data and -3 without a tree, the IDs paired with the names checked below.
 */
#include "common/CJXDecisionTree.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Answers CheckCondition from a table per decision ID and records actions.
class ScriptedTree : public CJXDecisionTree {
public:
    using CJXDecisionTree::CJXDecisionTree;
    // An ID missing from the table answers 0, which picks the first child.
    int CheckCondition(CJXDecisionData& data) override { return choices.value(data.GetDecisionID(), 0); }
    bool TakeAction(CJXDecisionData& data) override
    {
        actions << data.GetDecisionID();
        // Fails only for failingAction; the default -100 matches no ID used in these trees.
        return data.GetDecisionID() != failingAction;
    }
    QMap<int, int> choices;
    QList<int> actions;
    int failingAction = -100;
};

// 1 -> (2 -> (4, -), 3)
CJXDecisionTree::Node* SmallTree()
{
    using T = CJXDecisionTree;
    // Builds root 1 with child 2 in slot 0 and 3 in slot 1; node 2 has 4 in slot 0 and an empty
    // slot 1. One CreateNode form takes an ID and a name, the other a ready data object.
    return T::CreateNode(1, "root",
        T::CreateNode(2, "two", T::CreateNode(4, "four", nullptr, nullptr), nullptr),
        T::CreateNode(new CJXDecisionData(3, "three"), nullptr, nullptr));
}

} // namespace

TEST(CJXDecisionTree, StatesBeforeTheWalkAndWithoutATree)
{
    ScriptedTree tree(SmallTree());
    EXPECT_EQ(tree.GetCurrentDecisionID(), -1);
    EXPECT_EQ(tree.GetCurrentDecisionName(), "BEFORE_INIT_DECISION");
    EXPECT_EQ(tree.GetPrevDecisionID(), -3);
    EXPECT_FALSE(tree.IsCurrentLast());

    ScriptedTree empty(nullptr);
    EXPECT_EQ(empty.GetCurrentDecisionID(), -3);
    EXPECT_EQ(empty.GetCurrentDecisionName(), "UNKNOWN_DECISION");
    // Without a tree there is no node to move to, so the step fails.
    EXPECT_FALSE(empty.NextDecision());

    // A current node without data.
    CJXDecisionTree::Node* bare = new CJXDecisionTree::Node();
    ScriptedTree noData(bare);
    // Moving onto the bare node succeeds but runs no action, as the empty actions list shows at
    // the end.
    ASSERT_TRUE(noData.NextDecision());
    EXPECT_EQ(noData.GetCurrentDecisionID(), -2);
    EXPECT_EQ(noData.GetCurrentDecisionName(), "NONE_DECISION_DATA");
    EXPECT_FALSE(noData.NextDecision()) << "nothing to decide on";
    EXPECT_TRUE(noData.actions.isEmpty());
}

TEST(CJXDecisionTree, WalksByTheConditionAndRunsTheActions)
{
    ScriptedTree tree(SmallTree());
    tree.choices = { { 1, 0 }, { 2, 0 } };
    ASSERT_TRUE(tree.NextDecision());
    EXPECT_EQ(tree.GetCurrentDecisionID(), 1);
    EXPECT_EQ(tree.GetCurrentDecisionName(), "root");
    // The previous ID is the pre-walk state -1.
    EXPECT_EQ(tree.GetPrevDecisionID(), -1);
    ASSERT_TRUE(tree.NextDecision());
    ASSERT_TRUE(tree.NextDecision());
    EXPECT_EQ(tree.GetCurrentDecisionID(), 4);
    EXPECT_EQ(tree.GetPrevDecisionID(), 2);
    // Node 4 has no children, so it is last.
    EXPECT_TRUE(tree.IsCurrentLast());
    EXPECT_EQ(tree.actions, (QList<int> { 1, 2, 4 }));

    // Any value above 0 takes the second child; the action's answer is the result.
    tree.Reset();
    EXPECT_EQ(tree.GetPrevDecisionID(), -3);
    EXPECT_EQ(tree.GetCurrentDecisionID(), -1);
    EXPECT_EQ(tree.GetTreeNode()->GetChildrenCount(), 2) << "Reset keeps the tree";
    tree.choices[1] = 5;
    tree.failingAction = 3;
    tree.actions.clear();
    EXPECT_TRUE(tree.NextDecision());
    // Condition 5 at the root picks slot 1, node 3; its failing action makes this call false,
    // though the cursor still moved there.
    EXPECT_FALSE(tree.NextDecision());
    EXPECT_EQ(tree.GetCurrentDecisionID(), 3);
    EXPECT_EQ(tree.actions, (QList<int> { 1, 3 }));
}

TEST(CJXDecisionTree, NegativeConditionStaysAndEmptySlotLeavesTheTree)
{
    ScriptedTree tree(SmallTree());
    tree.choices = { { 1, -1 }, { 2, 1 } };
    ASSERT_TRUE(tree.NextDecision());
    // A negative condition keeps the cursor on the root and returns false without changing the
    // previous ID.
    EXPECT_FALSE(tree.NextDecision());
    EXPECT_EQ(tree.GetCurrentDecisionID(), 1);
    EXPECT_EQ(tree.GetPrevDecisionID(), -1);

    tree.choices[1] = 0;
    ASSERT_TRUE(tree.NextDecision()); // at 2
    tree.actions.clear();
    // Picking an empty slot leaves the tree: no current node, the ID returns to -1, the previous
    // ID records node 2 and no action runs.
    EXPECT_TRUE(tree.NextDecision()) << "slot 1 of node 2 is empty";
    EXPECT_EQ(tree.GetCurrentNode(), nullptr);
    EXPECT_EQ(tree.GetCurrentDecisionID(), -1);
    EXPECT_EQ(tree.GetPrevDecisionID(), 2);
    EXPECT_TRUE(tree.actions.isEmpty());
    ASSERT_TRUE(tree.NextDecision());
    EXPECT_EQ(tree.GetCurrentDecisionID(), 1) << "restarts at the root";
    EXPECT_EQ(tree.GetPrevDecisionID(), -1);
}

TEST(CJXTreeNode, AddNodeSlotsAndOwnership)
{
    using Node = CJXTreeNode<CJXDecisionData, 2>;
    Node parent(new CJXDecisionData(1, "p"), true);
    Node* second = new Node(new CJXDecisionData(3, ""), true);
    // Slot 1 is filled on request even while slot 0 is empty.
    EXPECT_EQ(parent.AddNode(second, 1), second);
    Node* first = new Node();
    EXPECT_EQ(parent.AddNode(first, -1), first) << "fills the empty slot 0";
    EXPECT_EQ(parent.GetChild(0), first);
    Node extra;
    EXPECT_EQ(parent.AddNode(&extra, -1), nullptr) << "both slots full";
    // Slot 2 lies outside a node with two slots.
    EXPECT_EQ(parent.AddNode(&extra, 2), nullptr);
    EXPECT_EQ(parent.GetChildrenCount(), 2);

    // Replacing slot 1 deletes its subtree; the node takes the new one.
    Node* replacement = new Node(new CJXDecisionData(5, ""), true);
    EXPECT_EQ(parent.AddNode(replacement, 1), replacement);
    EXPECT_EQ(parent.GetChild(1)->GetData()->GetDecisionID(), 5);

    // Flags.
    EXPECT_TRUE(parent.GetFlag(Node::FLAG_OWNS_DATA));
    parent.SetFlag(Node::FLAG_OWNS_DATA, false);
    EXPECT_FALSE(parent.GetFlag(Node::FLAG_OWNS_DATA));
    parent.SetFlags(Node::FLAG_OWNS_DATA);
    EXPECT_EQ(parent.Check(), -3);

    // A deep copy survives the original's deletion.
    Node copy;
    EXPECT_TRUE(copy.Copy(parent));
    EXPECT_EQ(copy.GetSize(), parent.GetSize());
    // Three nodes (the parent and its two children) but two data objects, since the first child
    // carries none.
    EXPECT_EQ(copy.GetSize(), 3 * sizeof(Node) + 2 * sizeof(CJXDecisionData));
    // DeleteTree empties the parent's slots and data, while the copy keeps its own nodes.
    parent.DeleteTree();
    EXPECT_EQ(parent.GetChildrenCount(), 0);
    EXPECT_EQ(parent.GetData(), nullptr);
    ASSERT_NE(copy.GetChild(1), nullptr);
    EXPECT_EQ(copy.GetChild(1)->GetData()->GetDecisionID(), 5);
    EXPECT_EQ(copy.GetData()->GetName(), "p");
    copy.DeleteTree();

    // Data not owned is left alone.
    CJXDecisionData kept(9, "kept");
    {
        Node holder(&kept, false);
        // Setting the same unowned pointer again and then destroying holder both leave kept
        // intact.
        holder.SetData(&kept, false);
    }
    EXPECT_EQ(kept.GetName(), "kept");
}

TEST(CJXDecisionData, ComparesByIdOnly)
{
    const CJXDecisionData a(1, "x"), b(2, "x"), a2(1, "other");
    // The names differ but the IDs match, so the two compare equal.
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a != a2);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a > a2);
    EXPECT_TRUE(a <= a2);
    EXPECT_TRUE(a >= a2);
    EXPECT_FALSE(a >= b);
    const CJXDecisionData copy(a2);
    EXPECT_EQ(copy.GetDecisionID(), 1);
    EXPECT_EQ(copy.GetName(), "other");
}
