/*
 * Checks how CBToleranceTableList fills its per-coupling-type lists from the tolerances directory.
 * Each of the four known types starts with its built-in default table, followed by the readable
 * documents of that type in case-insensitive name order. Damaged files, folders, other endings and
 * default files stay out. Each test writes its documents before constructing the list. The last
 * test rebuilds the shared instance under its lock.
 */
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/measurements/CBToleranceTableList.h"
#include "shaftmodel/tests/ToleranceSettings.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMutexLocker>

#include <memory>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace {

using TB = CBBaseCoupling;

class ToleranceTableListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These text ids supply the frequency and type words of the default names, e.g. "50Hz" +
        // "Short flex".
        k4test::UseEnglishTexts({ { 162, "Others" }, { 163, "Cardan" }, { 164, "Short flex" },
            { 165, "Spacer" }, { 191, "50Hz" }, { 192, "60Hz" } });
        settings->directory = k4test::Sysroot() + "/tolerances/";
        QDir().mkpath(settings->directory);
    }

    // A document of one table in the tolerances directory.
    void SaveDocument(const QString& fileName, const QString& tableName, const QString& key,
        TB::ECouplingType type = TB::CT_SHORT_FLEX)
    {
        CBToleranceTable table(static_cast<CBObject*>(nullptr), "document");
        // The base-class setter is used so the table's own SetCouplingType, which swaps in the
        // built-in table and its name, does not run.
        table.CBBaseCoupling::SetCouplingType(type);
        table.SetName(tableName);
        table.SetTableKey(key);
        ASSERT_TRUE(table.Save(settings->directory + fileName));
    }

    // EXPECT_TRUE rather than ASSERT_TRUE, since gtest's fatal assertions only compile in
    // functions returning void.
    QString KeyOnDisk(const QString& fileName)
    {
        CBToleranceTable table(static_cast<CBObject*>(nullptr), "disk");
        EXPECT_TRUE(table.Load(settings->directory + fileName));
        return table.GetTableKey();
    }

    static QStringList Names(const Q3PtrList<CBToleranceTable>& list)
    {
        QStringList names;
        for (uint i = 0; i < list.count(); ++i)
            names << list[i]->GetName();
        return names;
    }

    shafttest::ToleranceSettings settings;
};

// With no documents, each known type lists only its built-in 50 Hz table, and an unknown type
// gives an empty list.
TEST_F(ToleranceTableListTest, AnEmptyDirectoryGivesOneDefaultPerType)
{
    CBToleranceTableList list;
    EXPECT_EQ(Names(list.GetList(TB::CT_SHORT_FLEX)), QStringList { "50Hz Short flex" });
    EXPECT_EQ(Names(list.GetList(TB::CT_SINGLE_PLAIN)), QStringList { "50Hz Others" });
    EXPECT_EQ(Names(list.GetList(TB::CT_SPACER)), QStringList { "50Hz Spacer" });
    EXPECT_EQ(Names(list.GetList(TB::CT_CARDAN)), QStringList { "50Hz Cardan" });
    EXPECT_EQ(list.GetList(TB::ECouplingType(9)).count(), 0u);
    EXPECT_EQ(list.GetList(TB::CT_SPACER).getFirst()->GetCouplingType(), TB::CT_SPACER);

    // All default tables share key and date: the short-flex one is first.
    EXPECT_TRUE(
        list.Search(CBToleranceTable::DEFAULT_TABLE_KEY, CBToleranceTable::DEFAULT_TABLE_LAST_MODIFICATION));
    // Matching needs key and modification time together: the same key with the current time finds
    // nothing.
    EXPECT_TRUE(list.SearchTable(list.GetList(TB::CT_SHORT_FLEX), CBToleranceTable::DEFAULT_TABLE_KEY,
        CBToleranceTable::DEFAULT_TABLE_LAST_MODIFICATION));
    EXPECT_FALSE(list.Search(CBToleranceTable::DEFAULT_TABLE_KEY, QDateTime::currentDateTime()));
}

// Besides three valid documents, the directory gets a .5tx file, 300 filler bytes, a folder ending
// in .5to and a copy of A.5to missing its last 20 bytes. Only A, b and c follow the default, so
// the ending is matched without regard to case and unreadable entries are dropped.
TEST_F(ToleranceTableListTest, DocumentsInCaseInsensitiveNameOrderAndDamagedOnesSkipped)
{
    SaveDocument("b.5to", "b", "key-b");
    SaveDocument("A.5to", "A", "key-a");
    SaveDocument("c.5TO", "c", "key-c");
    SaveDocument("ignored.5tx", "ignored", "key-x");
    ASSERT_TRUE(k4test::WriteFile(settings->directory + "B0.5to", QByteArray(300, '\x5a')));
    QDir().mkpath(settings->directory + "folder.5to");
    // A table record cut short.
    QByteArray cut = k4test::ReadFile(settings->directory + "A.5to");
    ASSERT_TRUE(k4test::WriteFile(settings->directory + "a1.5to", cut.left(cut.size() - 20)));

    CBToleranceTableList list;
    EXPECT_EQ(Names(list.GetList(TB::CT_SHORT_FLEX)), (QStringList { "50Hz Short flex", "A", "b", "c" }));
}

// Type 7 has no built-in table, so its list holds only the document. The test expects
// GetTableList(-3) to give that list, and Search to find the spacer key but not the type-7 key.
TEST_F(ToleranceTableListTest, DocumentsGoToTheListOfTheirType)
{
    SaveDocument("cardan.5to", "cardan", "key-1", TB::CT_CARDAN);
    SaveDocument("spacer.5to", "spacer", "key-2", TB::CT_SPACER);
    SaveDocument("other.5to", "other", "key-3", TB::ECouplingType(7));
    CBToleranceTable probe(static_cast<CBObject*>(nullptr), "probe");
    ASSERT_TRUE(probe.Load(settings->directory + "other.5to"));

    CBToleranceTableList list;
    EXPECT_EQ(Names(list.GetList(TB::CT_CARDAN)), (QStringList { "50Hz Cardan", "cardan" }));
    EXPECT_EQ(Names(list.GetList(TB::CT_SPACER)), (QStringList { "50Hz Spacer", "spacer" }));
    EXPECT_EQ(Names(list.GetList(TB::ECouplingType(7))), QStringList { "other" });
    EXPECT_EQ(Names(list.GetTableList(TB::ECouplingType(-3))), QStringList { "other" });
    EXPECT_TRUE(list.Search("key-2", probe.GetLastModification()));
    EXPECT_FALSE(list.Search("key-3", probe.GetLastModification()));
}

// A key that starts with the built-in "Default tolerance" is replaced on disk by a generated one
// beginning with the device ID. A key differing only in case, or an empty one, is kept. Sorted,
// the list reads default, copied, empty, lower, so index 1 holds the new key.
TEST_F(ToleranceTableListTest, DocumentsWithTheBuiltInKeyGetAKeyOfTheirOwn)
{
    SaveDocument("copied.5to", "copied", "Default tolerance 2");
    SaveDocument("lower.5to", "lower", "default tolerance");
    SaveDocument("empty.5to", "empty", "");

    CBToleranceTableList list;
    const QString key = KeyOnDisk("copied.5to");
    EXPECT_TRUE(key.startsWith("K4-7-")) << qPrintable(key);
    EXPECT_EQ(KeyOnDisk("lower.5to"), "default tolerance");
    EXPECT_EQ(KeyOnDisk("empty.5to"), "");
    const Q3PtrList<CBToleranceTable>& flex = list.GetList(TB::CT_SHORT_FLEX);
    ASSERT_EQ(flex.count(), 4u);
    EXPECT_EQ(flex[1]->GetTableKey(), key);

    // Read again, the document keeps its key.
    CBToleranceTableList again;
    // A second list finds the rewritten key and generates no further one.
    EXPECT_EQ(KeyOnDisk("copied.5to"), key);
}

TEST_F(ToleranceTableListTest, RebuildingFollowsTheMainsFrequencyAndDefaultFiles)
{
    // This 60 Hz short-flex default file has one row; under the 50 Hz choice it is unused and the
    // four built-in rows stay.
    CBToleranceTable file(static_cast<CBObject*>(nullptr), "file");
    file.SetTableRows(Q3ValueList<CBToleranceTable::STableRow>(
        QList<CBToleranceTable::STableRow> { { 1200, 0.1, 0.2, 0.05, 0.1 } }));
    ASSERT_TRUE(file.Save(settings->directory + "default_tolerance_60Hz_short_flex.5td"));

    {
        // The shared instance is only touched under s_LockPrivate and is created here if none
        // exists.
        QMutexLocker lock(&CBToleranceTableList::s_LockPrivate);
        if (!CBToleranceTableList::s_pInstancePrivate)
            CBToleranceTableList::s_pInstancePrivate = new CBToleranceTableList;
    }
    const CBToleranceTable* flex
        = CBToleranceTableList::s_pInstancePrivate->GetList(TB::CT_SHORT_FLEX).getFirst();
    EXPECT_EQ(flex->GetNumberOfTableRows(), 4);

    settings->tables60Hz = true;
    {
        QMutexLocker lock(&CBToleranceTableList::s_LockPrivate);
        // Recreating the instance makes the list read settings and directory again, now with 60 Hz
        // chosen.
        delete CBToleranceTableList::s_pInstancePrivate;
        CBToleranceTableList::s_pInstancePrivate = new CBToleranceTableList;
    }
    const CBToleranceTableList& list = *CBToleranceTableList::s_pInstancePrivate;
    flex = list.GetList(TB::CT_SHORT_FLEX).getFirst();
    EXPECT_EQ(flex->GetName(), "60Hz Short flex");
    ASSERT_EQ(flex->GetNumberOfTableRows(), 1);
    EXPECT_EQ(flex->GetAvailableTableRows().first().m_dSpeed, 1200);
    // Spacer has no 60 Hz file, so it keeps its six built-in 60 Hz rows.
    EXPECT_EQ(list.GetList(TB::CT_SPACER).getFirst()->GetNumberOfTableRows(), 6);
    // Default files are no documents of the list.
    EXPECT_EQ(list.GetList(TB::CT_SHORT_FLEX).count(), 1u);

    // Deleted and nulled so later tests create their own instance.
    QMutexLocker lock(&CBToleranceTableList::s_LockPrivate);
    delete CBToleranceTableList::s_pInstancePrivate;
    CBToleranceTableList::s_pInstancePrivate = nullptr;
}

} // namespace

QT_WARNING_POP
