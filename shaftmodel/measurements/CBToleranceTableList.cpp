/*
 * Builds and owns, per coupling type, a list of heap copies of tolerance tables. The constructor
 * first loads one default table each for four coupling types and then every tolerance file in the
 * configured directory. Add copies a table and files the copy by its coupling type; types with no
 * list of their own go into m_aOtherTables. Search looks for a key together with its modification
 * time, but only in the four typed lists. The process-wide instance pointer and its mutex are
 * defined here, and the pointer starts out null.
 */
#include "shaftmodel/measurements/CBToleranceTableList.h"

#include "basemodel/CBBusinessSettings.h"
#include "shaftmodel/measurements/CBToleranceTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <new>

CBToleranceTableList* CBToleranceTableList::s_pInstancePrivate = nullptr;
QMutex CBToleranceTableList::s_LockPrivate;
// QDir name filters are case-insensitive by default, so files ending in .5TO match as well.
const QString CBToleranceTableList::TOLERANCE_FILE_MASK = QStringLiteral("*.5to");

CBToleranceTableList::CBToleranceTableList()
{
    // With autoDelete set, a list deletes its tables when it is cleared or an entry is removed,
    // which makes it the owner of the copies Add creates.
    for (Q3PtrList<CBToleranceTable>* list :
        { &m_aOtherTables, &m_aShortFlexTables, &m_aSinglePlainTables, &m_aSpacerTables, &m_aCardanTables })
        list->setAutoDelete(true);
    // The defaults are loaded first, so each typed list begins with its default table, followed by
    // the directory tables in name order.
    LoadDefaultTables();
    LoadTables();
}

CBToleranceTableList::~CBToleranceTableList()
{
    // Because autoDelete was set in the constructor, clearing also deletes every table.
    for (Q3PtrList<CBToleranceTable>* list :
        { &m_aOtherTables, &m_aShortFlexTables, &m_aSinglePlainTables, &m_aSpacerTables, &m_aCardanTables })
        list->clear();
}

bool CBToleranceTableList::LoadDefaultTables()
{
    // Add stores a copy, so this single working table can be refilled for each entry in turn.
    CBToleranceTable working(static_cast<CBObject*>(nullptr), nullptr);
    const struct {
        CBBaseCoupling::ECouplingType type;
        long number;
    } defaults[] = {
        { CBBaseCoupling::CT_SHORT_FLEX, 0 },
        { CBBaseCoupling::CT_SINGLE_PLAIN, 1 },
        { CBBaseCoupling::CT_SPACER, 2 },
        { CBBaseCoupling::CT_CARDAN, 3 },
    };
    for (const auto& entry : defaults) {
        // The type has to be set before Add, because Add picks the target list from the copy's
        // coupling type.
        working.SetCouplingType(entry.type);
        working.LoadTableRowsFromFile(entry.number);
        Add(working);
    }
    // Reports success in every case: neither the row load nor Add is checked in this loop.
    return true;
}

bool CBToleranceTableList::LoadTables()
{
    const QString directory = CBBusinessSettings::GetInstance()->GetTolerancesDirectory();
    // The entry list includes hidden entries and, through AllEntries, also directories that match
    // the mask. It is sorted by name, case-insensitively, so files load alphabetically.
    const QFileInfoList entries = QDir(directory).entryInfoList(QStringList(TOLERANCE_FILE_MASK),
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    CBToleranceTable working(static_cast<CBObject*>(nullptr), nullptr);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        // A file that fails to load is skipped; it does not make the whole load fail.
        if (!working.Load(path))
            continue;
        // A stored table whose key begins with the default key is given a freshly generated key
        // and written back to the same path before it is added. The result of Save is not checked.
        if (working.GetTableKey().startsWith(CBToleranceTable::DEFAULT_TABLE_KEY)) {
            working.SetTableKey(CBToleranceTable::GenerateTableKey());
            working.Save(path);
        }
        // When Add fails, the remaining files are not read. Tables already added stay in their
        // lists, and false is returned.
        if (!Add(working))
            return false;
    }
    return true;
}

bool CBToleranceTableList::Add(const CBToleranceTable& table)
{
    // With nothrow, a failed allocation yields null instead of throwing, and that null becomes the
    // false result.
    CBToleranceTable* copy = new (std::nothrow) CBToleranceTable(static_cast<CBObject*>(nullptr), nullptr);
    if (!copy)
        return false;
    *copy = table;
    GetTableList(copy->GetCouplingType()).append(copy);
    return true;
}

Q3PtrList<CBToleranceTable>& CBToleranceTableList::GetTableList(CBBaseCoupling::ECouplingType type)
{
    // GetList only chooses among this object's own non-const members, so casting away const on its
    // result gives writable access to one of those members.
    return const_cast<Q3PtrList<CBToleranceTable>&>(GetList(type));
}

const Q3PtrList<CBToleranceTable>& CBToleranceTableList::GetList(CBBaseCoupling::ECouplingType type) const
{
    // Any coupling type not listed here, including an out-of-range value, falls through to
    // m_aOtherTables.
    switch (type) {
    case CBBaseCoupling::CT_SHORT_FLEX:
        return m_aShortFlexTables;
    case CBBaseCoupling::CT_SINGLE_PLAIN:
        return m_aSinglePlainTables;
    case CBBaseCoupling::CT_CARDAN:
        return m_aCardanTables;
    case CBBaseCoupling::CT_SPACER:
        return m_aSpacerTables;
    }
    return m_aOtherTables;
}

bool CBToleranceTableList::Search(const QString& key, const QDateTime& lastModification) const
{
    // m_aOtherTables is not searched, so tables of an unlisted coupling type are never found.
    for (CBBaseCoupling::ECouplingType type : { CBBaseCoupling::CT_SHORT_FLEX,
             CBBaseCoupling::CT_SINGLE_PLAIN, CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CT_SPACER })
        if (SearchTable(GetList(type), key, lastModification))
            return true;
    return false;
}

bool CBToleranceTableList::SearchTable(
    const Q3PtrList<CBToleranceTable>& list, const QString& key, const QDateTime& lastModification) const
{
    for (uint index = 0; index < list.count(); ++index) {
        const CBToleranceTable* table = list[index];
        // A match needs both the key and an exactly equal QDateTime. Null entries are skipped, and
        // the first match ends the search.
        if (table && table->GetTableKey() == key && table->GetLastModification() == lastModification)
            return true;
    }
    return false;
}
