/*
 * Owns heap copies of tolerances in a pointer list, forwards each one's signalModified as its own,
 * and gives every entry the table's grid. Init seeds a first entry named Default, which
 * RemoveAllUserTolerances keeps. Loading clears the table, checks the stored count with
 * CBWStoredCount, then reads that many entries.
 */
#include "levelmodel/CBWToleranceTable.h"

#include "basemodel/CBArchive.h"
#include "levelmodel/CBWStoredCount.h"

CBWToleranceTable::CBWToleranceTable(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_pGrid(nullptr)
{
    Init();
}

CBWToleranceTable::CBWToleranceTable(const CBWToleranceTable* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_pGrid(nullptr)
{
    // No Init here: the table holds only copies of the source's entries, and the source must not
    // be null. The copies have no grid until SetGrid.
    for (unsigned int i = 0; i < source->GetCount(); ++i)
        AddTolerance(*source->GetToleranceAt(i));
}

CBWToleranceTable::~CBWToleranceTable()
{
    DeleteAll();
}

void CBWToleranceTable::Init()
{
    m_pGrid = nullptr;
    CBWTolerance defaultTolerance;
    defaultTolerance.SetName(QStringLiteral("Default"));
    AddTolerance(defaultTolerance);
    ClearState(false);
}

void CBWToleranceTable::DeleteAll()
{
    // Auto-delete is on only around the clear, so the list deletes the tolerances it drops here
    // and leaves them alone at every other time.
    m_Tolerances.setAutoDelete(true);
    m_Tolerances.clear();
    m_Tolerances.setAutoDelete(false);
}

void CBWToleranceTable::TakeTolerance(CBWTolerance* tolerance)
{
    // Forwarded so that any edit of one tolerance marks the table modified; from here on, the
    // table owns the tolerance.
    connect(tolerance, &CBObject::signalModified, this, &CBObject::signalModified);
    m_Tolerances.append(tolerance);
    tolerance->SetGrid(m_pGrid);
}

int CBWToleranceTable::GetClassID() const
{
    return CLASS_ID;
}

void CBWToleranceTable::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWToleranceTable::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWToleranceTable::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWToleranceTable::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

CBWToleranceTable& CBWToleranceTable::operator=(const CBWToleranceTable& other)
{
    if (&other == this)
        return *this;
    DeleteAll();
    // The grid stays; each copy gets it through TakeTolerance, and each addition emits
    // signalModified.
    for (unsigned int i = 0; i < other.GetCount(); ++i)
        AddTolerance(*other.GetToleranceAt(i));
    return *this;
}

CBWTolerance* CBWToleranceTable::AddTolerance(const CBWTolerance& tolerance)
{
    CBWTolerance* copy = new CBWTolerance(&tolerance, nullptr, nullptr);
    TakeTolerance(copy);
    emit signalModified();
    return copy;
}

bool CBWToleranceTable::RemoveToleranceAt(unsigned int index)
{
    m_Tolerances.setAutoDelete(true);
    m_Tolerances.remove(index);
    m_Tolerances.setAutoDelete(false);
    emit signalModified();
    return true;
}

void CBWToleranceTable::RemoveAll()
{
    DeleteAll();
    emit signalModified();
}

void CBWToleranceTable::RemoveAllUserTolerances()
{
    m_Tolerances.setAutoDelete(true);
    // Index 0 survives, which is the Default entry after Init. Example: four entries take three
    // removals of index 1; an empty list is left as it is, and the change is still announced.
    while (m_Tolerances.count() > 1)
        m_Tolerances.remove(1u);
    m_Tolerances.setAutoDelete(false);
    emit signalModified();
}

int CBWToleranceTable::GetIndexByName(const QString& name) const
{
    // The first match wins, so with duplicate names the later entries are never found; -1 comes
    // back when nothing matches.
    for (unsigned int i = 0; i < GetCount(); ++i) {
        if (GetToleranceAt(i)->GetName() == name)
            return int(i);
    }
    return -1;
}

void CBWToleranceTable::SetGrid(CBWGrid* grid)
{
    m_pGrid = grid;
    for (unsigned int i = 0; i < GetCount(); ++i)
        GetToleranceAt(i)->SetGrid(grid);
}

bool CBWToleranceTable::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        archive << int(GetCount());
        for (unsigned int i = 0; i < GetCount(); ++i) {
            if (!GetToleranceAt(i)->Serialize(archive))
                return false;
        }
    } else {
        // Cleared first, so a loaded table holds only the stored entries, with no Default unless
        // one was stored.
        RemoveAll();
        int count = 0;
        archive >> count;
        // A negative count is damage too: taken as none, the next save would
        // drop the stored tolerances.
        if (!CBWStoredCount::IsPossible(archive, count < 0 ? CBWStoredCount::MAXIMUM_COUNT + 1 : unsigned(count),
                QStringLiteral("CBWToleranceTable::Serialize( CBArchive& )")))
            return false;
        for (int i = 0; i < count; ++i) {
            // The cast picks the parent constructor over the copy constructor, since both take a
            // pointer first.
            CBWTolerance* tolerance = new CBWTolerance(static_cast<CBObject*>(nullptr), nullptr);
            if (!tolerance->Serialize(archive)) {
                // The entries read so far stay in the table.
                delete tolerance;
                return false;
            }
            TakeTolerance(tolerance);
        }
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
