/*
 * Holds a levelling document: its parameters and a list of owned grids whose first entry is the
 * current grid, on top of the measurement-work identity. Parameter changes reach slotModified and
 * grid changes reach slotChildModified. The child slot also sets a changed-or-loaded mark, which
 * ClearState, Load and RestoreSaveStamp handle on their own. Storage writes the grid count, then
 * each grid's kind and body, then the parameters. Loading rebuilds grids through AddNewGrid, which
 * resets the parameters, so they must be read after the grids.
 */
#include "levelmodel/CBWFlamiroWork.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "levelmodel/CBWCircularGrid.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelmodel/CBWStoredCount.h"
#include "translate/CITranslator.h"

#include <QFile>

namespace {

const int kWorkTextNoGrid = 10004;

} // namespace

CBWFlamiroWork::CBWFlamiroWork(CBObject* parent, const char* name)
    : CBMeasurementWork(parent, name)
    , m_bTemplate(false)
    , m_bChangedOrLoaded(false)
{
    Init();
}

CBWFlamiroWork::CBWFlamiroWork(const CBWFlamiroWork* source, CBObject* parent, const char* name)
    : CBMeasurementWork(source, parent, name)
    , m_bTemplate(false)
    , m_bChangedOrLoaded(false)
{
    // Grids are copied with no parent and are told their work, but are not bound to the work's
    // slot as Adopt would do.
    m_Parameters = source->m_Parameters;
    m_Grids.setAutoDelete(false);
    for (unsigned int i = 0; i < source->m_Grids.count(); ++i) {
        CBWGrid* grid = CopyGrid(*source->m_Grids[i], nullptr);
        // A grid of a kind CopyGrid cannot make ends the copy; later grids of the source are left
        // out.
        if (!grid)
            break;
        m_Grids.append(grid);
        grid->SetWork(this);
    }
}

CBWFlamiroWork::~CBWFlamiroWork()
{
    DeleteGrids();
}

void CBWFlamiroWork::Init()
{
    SetTemplateFlags(false);
    m_Grids.setAutoDelete(false);
    // A change anywhere in the parameters marks the work modified through its own slot.
    connect(&m_Parameters, &CBObject::signalModified, this, &CBObject::slotModified);
    ClearState(false);
}

void CBWFlamiroWork::SetTemplateFlags(bool isTemplate)
{
    m_bTemplate = isTemplate;
    // The measurement parameters carry the same flag, so what they store follows the template
    // mode.
    m_Parameters.m_MeasurementParameters.SetTemplate(isTemplate);
}

CBWGrid* CBWFlamiroWork::CopyGrid(const CBWGrid& grid, CBObject* parent)
{
    switch (grid.GetGridType()) {
    case CBWGrid::GRID_TYPE_RECTANGULAR:
        return new CBWRectangularGrid(static_cast<const CBWRectangularGrid*>(&grid), parent);
    case CBWGrid::GRID_TYPE_CIRCULAR:
        return new CBWCircularGrid(static_cast<const CBWCircularGrid*>(&grid), parent);
    case CBWGrid::GRID_TYPE_SINGLE_LINE:
        return new CBWSingleLineGrid(static_cast<const CBWSingleLineGrid*>(&grid), parent);
    default:
        // The free grid kind and any unknown kind land here.
        return nullptr;
    }
}

void CBWFlamiroWork::Adopt(CBWGrid* grid)
{
    // The work's own slot also keeps the changed-or-loaded mark.
    DisconnectChild(grid);
    connect(grid, &CBObject::signalChildModified, this, &CBWFlamiroWork::slotChildModified);
    grid->SetWork(this);
}

void CBWFlamiroWork::DeleteGrids()
{
    // Auto-delete is on only for this clear, so the list deletes the grids it drops; it is
    // switched off again so other list removals do not delete.
    m_Grids.setAutoDelete(true);
    m_Grids.clear();
    m_Grids.setAutoDelete(false);
}

CBWFlamiroWork& CBWFlamiroWork::operator=(const CBWFlamiroWork& other)
{
    if (&other == this)
        return *this;
    m_Parameters = other.m_Parameters;
    DeleteGrids();
    for (unsigned int i = 0; i < other.m_Grids.count(); ++i) {
        // Copies get the work as parent and are adopted, unlike in the copy constructor.
        CBWGrid* grid = CopyGrid(*other.m_Grids[i], this);
        // Stops at the first kind that cannot be copied, keeping the grids made so far and making
        // no announcement.
        if (!grid)
            return *this;
        m_Grids.append(grid);
        Adopt(grid);
    }
    emit signalModified();
    return *this;
}

int CBWFlamiroWork::GetClassID() const
{
    return CLASS_ID;
}

CBWGrid* CBWFlamiroWork::AddNewGrid(CBWGrid::EGridType type)
{
    // With two or more grids held, the call is refused and nothing changes.
    if (m_Grids.count() > 1)
        return nullptr;
    CBWGrid* grid = nullptr;
    switch (type) {
    case CBWGrid::GRID_TYPE_RECTANGULAR:
        grid = new CBWRectangularGrid(this, "RectangularGrid");
        break;
    case CBWGrid::GRID_TYPE_CIRCULAR:
        grid = new CBWCircularGrid(this, "CircularGrid");
        break;
    case CBWGrid::GRID_TYPE_SINGLE_LINE:
        grid = new CBWSingleLineGrid(this, "SingleLineGrid");
        break;
    default:
        return nullptr;
    }
    // The former current grid is deleted only after the new one exists, so an unknown kind leaves
    // the work untouched.
    RemoveGridAt(0);
    m_Grids.append(grid);
    Adopt(grid);
    m_Parameters.m_MeasurementParameters.SetGridType(grid->GetGridType());
    // The grid type is set first, then every parameter child goes back to its defaults.
    m_Parameters.RestoreDefaults();
    return grid;
}

CBWGrid* CBWFlamiroWork::GetCurrentGrid() const
{
    return m_Grids.getFirst();
}

bool CBWFlamiroWork::RemoveGrid(const CBWGrid* grid)
{
    // findRef compares pointers, so only this very grid object matches; an absent grid gives -1
    // and so false.
    const int index = m_Grids.findRef(grid);
    return index >= 0 && RemoveGridAt(unsigned(index));
}

bool CBWFlamiroWork::RemoveGridAt(unsigned int index)
{
    // With no grid at the index, the result is false and the list is unchanged.
    if (!m_Grids[index])
        return false;
    m_Grids.setAutoDelete(true);
    m_Grids.remove(index);
    m_Grids.setAutoDelete(false);
    return true;
}

void CBWFlamiroWork::RemoveAllGrids()
{
    DeleteGrids();
}

void CBWFlamiroWork::SetModified()
{
    SetState(STATE_MODIFIED, false);
}

bool CBWFlamiroWork::IsModified(bool sinceLoaded) const
{
    // This check comes first, so without a grid even a set modified bit counts as unmodified.
    if (m_Grids.isEmpty())
        return false;
    return sinceLoaded ? m_bChangedOrLoaded : CBObject::IsModified();
}

QDateTime CBWFlamiroWork::GetLastMeasurementDate() const
{
    const CBWGrid* grid = GetCurrentGrid();
    return grid ? grid->GetLastMeasurementDate() : QDateTime();
}

bool CBWFlamiroWork::Load(const QString& path)
{
    if (!CBObject::Load(path))
        return false;
    // Set only after a successful load; a failed load leaves the mark as it was.
    m_bChangedOrLoaded = true;
    return true;
}

bool CBWFlamiroWork::LoadTemplate(const QString& path)
{
    if (!Load(path))
        return false;
    m_bChangedOrLoaded = true;
    // Load has already set the mark; the work then takes a new identity.
    ResetMeasurementWork();
    return true;
}

bool CBWFlamiroWork::Save(const QString& path)
{
    // Without a grid nothing is written, yet success is reported.
    if (m_Grids.isEmpty())
        return true;
    return CBObject::Save(path);
}

bool CBWFlamiroWork::SaveTemplate(const QString& path)
{
    if (m_Grids.isEmpty())
        return true;
    SetTemplateFlags(true);
    const bool saved = Save(path);
    // Also when the save stopped early: a later ordinary save must store
    // the readings again.
    SetTemplateFlags(false);
    return saved;
}

bool CBWFlamiroWork::SerializeHeader(QFile& file, bool reading)
{
    if (reading) {
        const qint64 start = file.pos();
        // A header that cannot be read is treated as absent: the file position goes back to where
        // it was, so the body is read from there. Reading the header never fails.
        if (!m_FileHeader.Load(file, true))
            file.seek(start);
        return true;
    }
    if (CBBusinessSettings* settings = CBBusinessSettings::GetInstance()) {
        const QString user = settings->GetUserName();
        // An empty user name leaves the name the header already held.
        if (!user.isEmpty())
            m_FileHeader.SetFileHeaderUserName(user);
    }
    // A template carries no measurement date; otherwise the date is the latest reading time of the
    // current grid.
    m_FileHeader.SetFileHeaderLastMeasurementDate(m_bTemplate ? QDateTime() : GetLastMeasurementDate());
    m_FileHeader.Save(file, true);
    return true;
}

bool CBWFlamiroWork::Serialize(CBArchive& archive)
{
    static const QString where = QStringLiteral("CBWFlamiroWork::Serialize");
    if (Begin(archive, CLASS_ID) && CBMeasurementWork::Serialize(archive)) {
        if (archive.IsLoading()) {
            // Grids already held are deleted before reading. Each grid read then replaces the
            // previous one through AddNewGrid, so the last grid read stays current.
            RemoveAllGrids();
            int count = 0;
            archive >> count;
            int read = 0;
            // Grids are read only for a positive count that CBWStoredCount accepts for this
            // archive; the loop stops at the first archive error.
            if (count > 0 && CBWStoredCount::IsPossible(archive, unsigned(count), where)) {
                for (; read < count && archive.GetLastError(false) == 0; ++read) {
                    int type = 0;
                    archive >> type;
                    CBWGrid* grid = AddNewGrid(CBWGrid::EGridType(type));
                    // An unknown or free grid kind ends loading at once with false.
                    if (!grid)
                        return false;
                    grid->Serialize(archive);
                }
            }
            if (archive.GetLastError(false) != 0)
                return false;
            // A document with no grid read, for example a stored count of 0, records the
            // translated no-grid text and fails.
            if (read == 0) {
                SetError(0, 0, where, CITranslator::Str(kWorkTextNoGrid));
                return false;
            }
            // Read after the grids because AddNewGrid reset the parameters to their defaults.
            m_Parameters.m_MeasurementParameters.SetGridType(GetCurrentGrid()->GetGridType());
            m_Parameters.Serialize(archive);
        } else {
            const int count = int(m_Grids.count());
            archive << count;
            for (unsigned int i = 0; i < m_Grids.count(); ++i) {
                const CBWGrid* grid = m_Grids[i];
                if (!grid)
                    return false;
                const int type = int(grid->GetGridType());
                archive << type;
                m_Grids[i]->Serialize(archive);
            }
            m_Parameters.Serialize(archive);
            // Ends the template mode that SaveTemplate set, after the parameters are written.
            SetTemplateFlags(false);
        }
        End(archive, CLASS_ID);
    }
    if (archive.GetLastError(false) != 0)
        return false;
    // Also reached when Begin or the base part refused without an archive error; code 0 with no
    // text is recorded under this function's name.
    SetError(0, 0, where, QString());
    return true;
}

void CBWFlamiroWork::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (!recursive)
        return;
    for (unsigned int i = 0; i < m_Grids.count(); ++i)
        m_Grids[i]->SetState(bits, recursive);
    m_Parameters.SetState(bits, recursive);
}

void CBWFlamiroWork::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    // The changed-or-loaded mark is cleared even when the clear is not recursive.
    m_bChangedOrLoaded = false;
    if (!recursive)
        return;
    for (unsigned int i = 0; i < m_Grids.count(); ++i)
        m_Grids[i]->ClearState(recursive);
    m_Parameters.ClearState(recursive);
}

void CBWFlamiroWork::RestoreSaveStamp(const SSaveStamp& stamp)
{
    // A failed save is no save: what changed since the last load stays so.
    const bool changedOrLoaded = m_bChangedOrLoaded;
    CBMeasurementWork::RestoreSaveStamp(stamp);
    m_bChangedOrLoaded = changedOrLoaded;
}

void CBWFlamiroWork::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
    if (!recursive)
        return;
    for (unsigned int i = 0; i < m_Grids.count(); ++i)
        m_Grids[i]->ClearError(recursive);
    m_Parameters.ClearError(recursive);
}

long CBWFlamiroWork::GetRecursiveError(bool clear)
{
    // The first non-zero code wins: own, then each grid in list order, then the parameters.
    if (const long own = CBErrorHandler::GetRecursiveError(clear))
        return own;
    for (unsigned int i = 0; i < m_Grids.count(); ++i) {
        if (const long error = m_Grids[i]->GetRecursiveError(clear))
            return error;
    }
    return m_Parameters.GetRecursiveError(clear);
}

void CBWFlamiroWork::slotChildModified()
{
    CBObject::slotChildModified();
    // Besides the modified bits, marks the work as changed since its last load or save.
    m_bChangedOrLoaded = true;
}
