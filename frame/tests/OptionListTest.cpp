/*
 * Tests the option list and its items: how AddItemWithNumericalShortcut derives a digit shortcut
 * from an item's first letter, how IndexById and ItemById find items, and how items deep-copy
 * their font and sub-item list on copy and on assignment, including assignment from one of their
 * own sub-items.
 */
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace {

// Adds the texts with ids 0, 1, 2 and so on, then collects each stored item's shortcut, where -1
// means none.
QList<int> OptionListShortcuts(const QStringList& texts)
{
    CJXOptionList list;
    int id = 0;
    for (const QString& text : texts)
        list.AddItemWithNumericalShortcut(id++, text);
    QList<int> shortcuts;
    for (const CJXOptionListItem& item : list.m_items)
        shortcuts << item.m_iShortcut;
    return shortcuts;
}

} // namespace

TEST(OptionListTest, ShortcutsFromTheFirstLetters)
{
    // First letters give digits, as in Alpha 2, Delta 3, Mike 6, Sierra and Papa 7, Tango 8 and
    // Whisky 9; Beta gets -1 because Alpha already holds 2, while empty text, "#tag" and an
    // accented first letter all give -1.
    struct Case {
        QStringList texts;
        QList<int> shortcuts;
    } cases[] = {
        { { "Alpha", "Beta", "Delta", "alpha" }, { 2, -1, 3, 2 } },
        { { "Alpha", "#tag", "Alpha" }, { 2, -1, 2 } },
        { { "", "Charlie" }, { -1, 2 } },
        { { "7 days" }, { 1 } },
        { { QString::fromUtf8("\xC3\x89t\xC3\xA9") }, { -1 } },
        { { "Sierra", "sugar", "Tango", "Whisky", "zulu", "Papa" }, { 7, -1, 8, 9, -1, 7 } },
        { { "Mike", "", "mike" }, { 6, -1, -1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptionListShortcuts(c.texts), c.shortcuts) << c.texts.join('|').toStdString();
}

TEST(OptionListTest, LookupsFindTheFirstItemOfAnId)
{
    CJXOptionList list;
    list.AddItem(4, "first");
    // AddItem returns a reference to the stored item, so a hint set afterwards is what lookups
    // find; the last two arguments set the value 12 and the shortcut 3.
    CJXOptionListItem& second = list.AddItem(7, "second", QIcon(), nullptr, 12, 3);
    second.m_strHint = "hint";
    list.AddItem(7, "third");
    // Id 7 is at indexes 1 and 2, and lookups give the first one; an unknown id gives -1 and null.
    EXPECT_EQ(list.IndexById(7), 1);
    ASSERT_NE(list.ItemById(7), nullptr);
    EXPECT_EQ(list.ItemById(7)->m_strText, "second");
    EXPECT_EQ(list.ItemById(7)->m_strHint, "hint");
    EXPECT_EQ(list.ItemById(7)->m_lValue, 12);
    EXPECT_EQ(list.ItemById(7)->m_iShortcut, 3);
    EXPECT_EQ(list.IndexById(5), -1);
    EXPECT_EQ(list.ItemById(5), nullptr);
    // Exercises the const overload of ItemById.
    const CJXOptionList& constant = list;
    EXPECT_EQ(constant.ItemById(4)->m_strText, "first");

    // A copy shares nothing that the other side's changes could reach.
    CJXOptionList copy = list;
    // Changing the original after the copy leaves the copy's text unchanged.
    list.ItemById(4)->m_strText = "changed";
    EXPECT_EQ(copy.ItemById(4)->m_strText, "first");

    // A default item has -1 for its id, value and shortcut and is unchecked.
    CJXOptionListItem plain;
    EXPECT_EQ(plain.m_iId, -1);
    EXPECT_EQ(plain.m_lValue, -1);
    EXPECT_EQ(plain.m_iShortcut, -1);
    EXPECT_EQ(plain.m_eCheckState, Qt::Unchecked);
}

TEST(OptionListTest, ItemsOwnTheirFontAndSubItems)
{
    auto original = std::make_unique<CJXOptionListItem>(1, "menu", QIcon(), nullptr, 0, -1);
    const CJXOptionListItem& constant = *original;
    // The const GetSubItems gives null until a non-const call creates the list; after that, both
    // return the same pointer.
    EXPECT_EQ(constant.GetSubItems(), nullptr);
    CJXOptionList* subItems = original->GetSubItems();
    ASSERT_NE(subItems, nullptr);
    EXPECT_EQ(constant.GetSubItems(), subItems);
    EXPECT_EQ(original->GetSubItems(), subItems);
    subItems->AddItem(2, "sub");
    // The item holds its font through a raw pointer that the copies below must duplicate.
    original->m_pFont = new QFont("DejaVu Sans", 11);

    CJXOptionListItem copy(*original);
    CJXOptionListItem assigned;
    assigned.m_pFont = new QFont("DejaVu Sans", 5);
    // Assignment replaces the 5-point font that the target already held with a copy of the
    // 11-point one.
    assigned = *original;
    // The original is destroyed before the checks, which proves that neither copy points into its
    // font or sub-list.
    original.reset();
    for (const CJXOptionListItem* item : { &copy, &assigned }) {
        ASSERT_NE(item->m_pFont, nullptr);
        EXPECT_EQ(item->m_pFont->pointSize(), 11);
        ASSERT_NE(item->GetSubItems(), nullptr);
        ASSERT_EQ(item->GetSubItems()->m_items.size(), 1);
        EXPECT_EQ(item->GetSubItems()->m_items.first().m_strText, "sub");
    }
    // Each copy holds its own font object.
    EXPECT_NE(copy.m_pFont, assigned.m_pFont);

    // An item assigned a copy of one of its own sub-items.
    CJXOptionListItem parent(1, "parent", QIcon(), nullptr, 0, -1);
    parent.GetSubItems()->AddItem(2, "child").GetSubItems()->AddItem(3, "grandchild");
    // The source lives inside the sub-list that the assignment replaces; the checks show that its
    // text and its own sub-item survive.
    parent = parent.GetSubItems()->m_items.first();
    EXPECT_EQ(parent.m_strText, "child");
    ASSERT_NE(parent.GetSubItems(), nullptr);
    EXPECT_EQ(parent.GetSubItems()->m_items.first().m_strText, "grandchild");
}
