/*
 * Tests how CBObject passes change notices up a tree of Qt parents and children, what its state
 * bits read, how it connects children, how it reports names and casts, how it records errors and
 * how its base serialization behaves. Node hooks SetState and ClearState and listens to its own
 * signalChildModified, so each test can count what reached each object. Each test calls
 * UseModelTexts first so error texts can be looked up. TearDown resets the static always-notify
 * flag, because a test that sets it would otherwise change every later test.
 */
#include "ModelTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBObject.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A model object that shows its state and counts what reaches it.
class Node : public CBObject {
    Q_OBJECT
public:
    // Passing the parent to the CBObject constructor hooks the child to a CBObject parent, and the
    // second argument becomes the objectName checked in NamesAndCasts.
    explicit Node(QObject* parent = nullptr)
        : CBObject(parent, "node")
    {
        // Each Node counts its own emissions of signalChildModified, which are the notices it
        // sends to its parent.
        connect(this, &CBObject::signalChildModified, this, [this] { ++m_iNotified; });
    }

    int GetClassID() const override { return 315000; }
    // Only calls with exactly STATE_CHILD_MODIFIED are counted; the base class still sets every
    // bit.
    void SetState(int bits, bool recursive) override
    {
        if (bits == STATE_CHILD_MODIFIED)
            ++m_iChildCalls;
        CBObject::SetState(bits, recursive);
    }
    // Stores the flag as 0 or 1, so the initial -1 shows that ClearState was never reached.
    void ClearState(bool recursive) override
    {
        m_iLastClearFlag = recursive;
        CBObject::ClearState(recursive);
    }

    // Emitting signalModified is how the tests start a change.
    void Change() { emit signalModified(); }
    int State() const { return m_iState; }
    // Counts every slot on the signal, so a lone Node reads 1 for its own counter, and each
    // connected parent adds one.
    int ChildReceivers() { return receivers(SIGNAL(signalChildModified())); }

    int m_iNotified = 0; // emissions of signalChildModified
    int m_iChildCalls = 0; // slotChildModified runs
    // Holds the recursive flag of the last ClearState call, or -1 before any call.
    int m_iLastClearFlag = -1;
};

// Without a meta-object of its own: named after its nearest declared class.
class PlainNode : public CBObject {
public:
    // Has no Q_OBJECT, so ClassName falls back to the nearest class that has a meta-object.
    int GetClassID() const override { return 300000 + 1; }
};

class ObjectTest : public testing::Test {
protected:
    void SetUp() override { UseModelTexts(); }
    // The flag is static and shared by all objects, so it must be reset after each test.
    void TearDown() override { CBObject::s_bAlwaysNotifyOnChange = false; }
};

} // namespace

TEST_F(ObjectTest, ChangeTravelsUpATreeOnce)
{
    Node root;
    Node* mid = new Node(&root);
    Node* leaf = new Node(mid);
    Node* sibling = new Node(mid);
    EXPECT_TRUE(root.IsNew());

    // The leaf only marks itself (2); mid and root each reach 12 and each send one notice up, even
    // root, which has no CBObject parent.
    leaf->Change();
    EXPECT_EQ(leaf->State(), 2);
    EXPECT_EQ(mid->State(), 12);
    EXPECT_EQ(root.State(), 12); // bit 8 although it has no parent
    EXPECT_EQ(root.m_iNotified, 1);
    EXPECT_TRUE(root.IsModified());
    EXPECT_TRUE(root.IsParentNotified());

    // Mid's SetState runs a second time for the child change, but mid sends no second notice, so
    // root's count stays 1.
    sibling->Change(); // stops at the parent that already passed a change on
    EXPECT_EQ(sibling->State(), 2);
    EXPECT_EQ(mid->m_iNotified, 1);
    EXPECT_EQ(mid->m_iChildCalls, 2);
    EXPECT_EQ(root.m_iChildCalls, 1);

    // The leaf already has its own change and has already notified, so it neither emits again nor
    // reaches mid.
    leaf->Change(); // already marked: nothing beyond its own slot
    EXPECT_EQ(leaf->m_iNotified, 1);
    EXPECT_EQ(mid->m_iChildCalls, 2);

    // Every object must be cleared before the next change can travel up again; then the same
    // 2/12/12 pattern comes back and root's count rises to 2.
    for (Node* node : { &root, mid, leaf, sibling })
        node->ClearState(true);
    leaf->Change();
    EXPECT_EQ(leaf->State(), 2);
    EXPECT_EQ(mid->State(), 12);
    EXPECT_EQ(root.State(), 12);
    EXPECT_EQ(root.m_iNotified, 2);
}

TEST_F(ObjectTest, OwnChangeAfterAChildChangeKeepsTheState)
{
    Node root;
    Node* child = new Node(&root);
    child->Change();
    ASSERT_EQ(root.State(), 12);
    // An own change on an object already at 12 leaves the state as it is and sends no further
    // notice.
    root.Change();
    EXPECT_EQ(root.State(), 12);
    EXPECT_EQ(root.m_iNotified, 1);
}

TEST_F(ObjectTest, AlwaysNotifyPassesEveryChangeOn)
{
    Node root;
    Node* child = new Node(&root);
    // With the flag set, every change notifies again, so two changes give two notices at both
    // levels.
    CBObject::s_bAlwaysNotifyOnChange = true;
    child->Change();
    child->Change();
    EXPECT_EQ(child->m_iNotified, 2);
    EXPECT_EQ(root.m_iNotified, 2);
    EXPECT_EQ(root.State(), 12);
}

TEST_F(ObjectTest, SetStateAndClearState)
{
    Node node;
    // Setting the loaded bit ends the new state without marking the object modified.
    node.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(node.IsLoaded());
    EXPECT_FALSE(node.IsModified());
    EXPECT_FALSE(node.IsNew());
    // SetState adds the bits to those already set instead of replacing them, so loaded plus 2
    // reads 3.
    node.SetState(2, true);
    EXPECT_EQ(node.State(), 3);
    EXPECT_EQ(node.m_iLastClearFlag, -1);
    // Zero bits are routed to ClearState with the same recursive flag, which then reads 1, and the
    // object counts as new again.
    node.SetState(0, true); // clears, passing the flag on
    EXPECT_EQ(node.State(), 0);
    EXPECT_EQ(node.m_iLastClearFlag, 1);
    EXPECT_TRUE(node.IsNew());
}

TEST_F(ObjectTest, ConnectsChildrenOnce)
{
    Node parent;
    Node child; // not created below the parent
    // An object made without a parent starts with no connection to any other object.
    EXPECT_EQ(child.ChildReceivers(), 1); // only its own counter

    EXPECT_FALSE(parent.ConnectChild(nullptr));
    EXPECT_TRUE(parent.ConnectChild(&child));
    // A second ConnectChild for the same child still returns true but adds no second connection,
    // so the receiver count stays at 2.
    EXPECT_TRUE(parent.ConnectChild(&child));
    EXPECT_EQ(child.ChildReceivers(), 2);
    child.Change();
    EXPECT_EQ(parent.m_iChildCalls, 1);
    EXPECT_EQ(parent.State(), 12);

    // Disconnecting a null child is accepted without effect; after disconnecting, the parent no
    // longer sees the child's changes.
    parent.DisconnectChild(&child);
    parent.DisconnectChild(nullptr);
    parent.ClearState(true);
    child.ClearState(true);
    child.Change();
    EXPECT_EQ(parent.m_iChildCalls, 1);
    EXPECT_TRUE(parent.IsNew());
}

TEST_F(ObjectTest, PlainQObjectParentGetsNoConnection)
{
    QObject owner;
    // A plain QObject parent gets no connection, so the change stops at the child.
    Node* child = new Node(&owner);
    EXPECT_EQ(child->ChildReceivers(), 1);
    child->Change();
    EXPECT_EQ(child->State(), 2);
}

TEST_F(ObjectTest, NamesAndCasts)
{
    Node node;
    PlainNode plain;
    EXPECT_STREQ(node.ClassName(), "Node");
    // PlainNode reports the name of its nearest class that has a meta-object.
    EXPECT_STREQ(plain.ClassName(), "CBObject");
    EXPECT_EQ(node.objectName(), QString("node"));
    EXPECT_EQ(node.GetClassID(), 315000);
    // The qualified call reaches the base implementation, which Node overrides.
    EXPECT_EQ(node.CBObject::GetClassID(), 300000);
    EXPECT_EQ(node.qt_metacast("CBObject"), static_cast<void*>(static_cast<CBObject*>(&node)));
    // qt_metacast finds the CBErrorHandler base as well, and gives that base's own address within
    // the object.
    EXPECT_EQ(node.qt_metacast("CBErrorHandler"), static_cast<void*>(static_cast<CBErrorHandler*>(&node)));
    EXPECT_EQ(node.qt_metacast("QWidget"), nullptr);
}

TEST_F(ObjectTest, RecordsAndClearsErrors)
{
    Node node;
    EXPECT_EQ(node.GetLastError(false), 0);

    // Each SetError adds an entry to the shared history; the newest is at index 0.
    node.SetError(300007, 341001, "Node::First()", "older");
    node.SetError(300002, 341001, "Node::Second()", "");
    EXPECT_EQ(node.GetRecursiveError(false), 341001);
    const CJXError& newest = g_Translator.GetHistoryEntry(0);
    EXPECT_EQ(newest.GetNumber(), 300002);
    EXPECT_EQ(newest.GetSubNumber(), 341001);
    // An empty info string is replaced by the text of the sub number.
    EXPECT_EQ(newest.GetInfo(), g_Translator.GetString(341001)); // its own text stands in
    EXPECT_EQ(newest.GetClassName(), QString("Node"));
    EXPECT_EQ(newest.GetMethodName(), QString("Node::Second()"));

    node.ClearError(false); // the newest entry with the ID goes, the older stays
    EXPECT_EQ(node.GetLastError(false), 0);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetInfo(), QString("older"));
    // Index 1 is past the single remaining entry, and the test expects it to read sub number 0.
    EXPECT_EQ(g_Translator.GetHistoryEntry(1).GetSubNumber(), 0);

    node.ClearError(true); // without an error: nothing changes
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetInfo(), QString("older"));

    // SetLastError leaves the history alone: only GetLastError(true) reports it, while
    // GetLastError(false) still reads 0.
    node.SetLastError(314000); // recorded nowhere
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetInfo(), QString("older"));
    EXPECT_EQ(node.GetLastError(true), 314000);
    EXPECT_EQ(node.GetLastError(false), 0);
}

TEST_F(ObjectTest, RootSerializeStoresNothingAndBeginRespectsErrors)
{
    const QString path = k4test::SysPath("/data/root.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    Node node;
    {
        CBArchive archive(file, CBArchive::STORE);
        // The base Serialize writes no bytes when storing, so the file position stays 0.
        EXPECT_TRUE(node.CBObject::Serialize(archive));
        EXPECT_EQ(file.pos(), 0);

        EXPECT_FALSE(archive.EndOfObject(315000)); // nothing open: 341004
        // Once the archive holds an error, Begin and the base Serialize both refuse to go on.
        EXPECT_FALSE(node.Begin(archive, 315000));
        EXPECT_FALSE(node.CBObject::Serialize(archive));
    }
    // The archive's scope has ended before the file is closed, and even then nothing has been
    // written.
    file.close();
    EXPECT_EQ(QFile(path).size(), 0);
}

#include "ObjectTest.moc"
