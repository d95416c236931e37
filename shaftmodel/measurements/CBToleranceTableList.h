#pragma once

#include "compat/Q3PtrList.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QDateTime>
#include <QMutex>
#include <QString>

class CBToleranceTable;

// The tolerance tables that can be offered for a coupling, per coupling
// type: the built-in default table of the current mains frequency, then every
// tolerance document of the tolerances directory. Built once; rebuilt by
// creating it anew. Owns every table it holds.
class CBToleranceTableList {
public:
    // The process-wide list; created and replaced under s_LockPrivate.
    static CBToleranceTableList* s_pInstancePrivate;
    static QMutex s_LockPrivate;
    static const QString TOLERANCE_FILE_MASK;

    CBToleranceTableList();
    virtual ~CBToleranceTableList();
    CBToleranceTableList(const CBToleranceTableList&) = delete;
    CBToleranceTableList& operator=(const CBToleranceTableList&) = delete;

    bool LoadDefaultTables();
    bool LoadTables();
    // Keeps a copy of the table in the list of its coupling type.
    bool Add(const CBToleranceTable& table);

    Q3PtrList<CBToleranceTable>& GetTableList(CBBaseCoupling::ECouplingType type);
    const Q3PtrList<CBToleranceTable>& GetList(CBBaseCoupling::ECouplingType type) const;

    // Over the lists of the coupling types 0 to 3, in that order.
    bool Search(const QString& key, const QDateTime& lastModification) const;
    bool SearchTable(
        const Q3PtrList<CBToleranceTable>& list, const QString& key, const QDateTime& lastModification) const;

private:
    Q3PtrList<CBToleranceTable> m_aOtherTables;
    Q3PtrList<CBToleranceTable> m_aShortFlexTables;
    Q3PtrList<CBToleranceTable> m_aSinglePlainTables;
    Q3PtrList<CBToleranceTable> m_aSpacerTables;
    Q3PtrList<CBToleranceTable> m_aCardanTables;
};
