/*
 * Keeps the one levelling work the program edits and routes grid requests to that work's current
 * grid. Loads and saves run under a try-lock, so a second load or save while one is running fails
 * at once instead of waiting, and a load replaces the held work only after the new one has been
 * read in. New grids are made in three steps: StartGrid checks sizes and adds an empty grid with
 * auto-update off, a Create method places its lines, and FinishGrid either removes the grid or
 * turns updating back on and resets the measurement. Type-specific getters and editors act only
 * when the current grid has their type; otherwise they return null, zero, -1 or the undefined
 * value.
 */
#include "levelviews/CWEGridController.h"

#include "levelmodel/CBWCircularGrid.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWPointAggregator.h"
#include "levelmodel/CBWRay.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWRow.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelmodel/CBWToleranceTable.h"

#include <cmath>

namespace {

// Line i of n spread evenly over the span: s / (n - 1) apart, a single one
// at 0.
double GridStep(unsigned int count, double span)
{
    // For example, 5 columns over a length of 2.0 give a step of 0.5 and positions 0, 0.5, 1.0,
    // 1.5 and 2.0. With 2 lines the step is the whole span, which puts them at 0 and at the span.
    // With 1 line the step is never multiplied by a non-zero index.
    return count > 2 ? span / double(count - 1) : span;
}

} // namespace

CWEGridController::CWEGridController(QObject* parent, const char* name)
    : QObject(parent)
    , m_pWork(nullptr)
    , m_bLaserWizardAccessed(false)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The controller holds a work from construction on, so callers normally find m_pWork set until
    // Deinitialize.
    Initialize();
}

CWEGridController::~CWEGridController()
{
    Deinitialize();
}

bool CWEGridController::Initialize()
{
    // A work already held stays: replacing it would lose it.
    if (!m_pWork)
        m_pWork = new CBWFlamiroWork();
    // Reports whether a work is held after the call, whether it was just made or already there.
    return m_pWork != nullptr;
}

bool CWEGridController::Deinitialize()
{
    delete m_pWork;
    // Nulling the pointer lets later calls see that no work is held, and makes a second
    // Deinitialize harmless because deleting null does nothing.
    m_pWork = nullptr;
    return true;
}

bool CWEGridController::LoadWith(const QString& path, bool asTemplate)
{
    // A load or save already holding the lock makes this call fail immediately; it does not wait.
    if (!m_Lock.tryLock())
        return false;
    // The file is read into a separate work first, so a failed read leaves the held work and its
    // grids untouched.
    auto* work = new CBWFlamiroWork();
    const bool loaded = asTemplate ? work->LoadTemplate(path) : work->Load(path);
    if (loaded) {
        delete m_pWork;
        m_pWork = work;
    } else {
        delete work;
    }
    m_Lock.unlock();
    if (loaded)
        m_bLaserWizardAccessed = false;
    return loaded;
}

bool CWEGridController::Load(const QString& path)
{
    return LoadWith(path, false);
}

bool CWEGridController::LoadTemplate(const QString& path)
{
    return LoadWith(path, true);
}

bool CWEGridController::SaveWith(const QString& path, bool asTemplate)
{
    if (!m_Lock.tryLock())
        return false;
    // Returns false both when no work is held and when the work's own save or template save fails.
    const bool saved = m_pWork && (asTemplate ? m_pWork->SaveTemplate(path) : m_pWork->Save(path));
    m_Lock.unlock();
    return saved;
}

bool CWEGridController::Save(const QString& path)
{
    return SaveWith(path, false);
}

bool CWEGridController::SaveTemplate(const QString& path)
{
    return SaveWith(path, true);
}

CBWGrid* CWEGridController::StartGrid(
    int kind, std::initializer_list<unsigned int> counts, std::initializer_list<const CBValue*> values)
{
    // Every count must be at least one; a zero count rejects the grid before anything is added to
    // the work.
    for (unsigned int count : counts) {
        if (count == 0)
            return nullptr;
    }
    // Each value must be a non-null pointer whose number is neither NaN nor negative. A negative
    // length, width or diameter rejects the whole grid.
    for (const CBValue* value : values) {
        const double number = value->GetValue();
        if (std::isnan(number) || number < 0.0)
            return nullptr;
    }
    // Validation comes before AddNewGrid, so rejected input leaves the work without a half-made
    // grid.
    if (!m_pWork)
        return nullptr;
    CBWGrid* grid = m_pWork->AddNewGrid(CBWGrid::EGridType(kind));
    // Auto-update stays off while the Create methods add lines one by one; FinishGrid turns it
    // back on once the grid is complete.
    if (grid)
        grid->EnableAutoUpdate(false);
    return grid;
}

// The grid must come from StartGrid: m_pWork is used without a check because StartGrid only
// returns a grid when a work is held.
bool CWEGridController::FinishGrid(CBWGrid* grid, bool made)
{
    if (!made) {
        // A grid whose construction failed part way is removed again, so the work never keeps an
        // incomplete grid.
        m_pWork->RemoveGrid(grid);
        return false;
    }
    grid->EnableAutoUpdate(true);
    m_bLaserWizardAccessed = false;
    // A finished grid resets the work's measurement and clears the laser wizard flag.
    m_pWork->ResetMeasurementWork();
    return true;
}

bool CWEGridController::CreateRectangularGrid(
    unsigned int columns, unsigned int rows, const CBValue& length, const CBValue& width)
{
    auto* grid = static_cast<CBWRectangularGrid*>(
        StartGrid(CBWGrid::GRID_TYPE_RECTANGULAR, { columns, rows }, { &length, &width }));
    if (!grid)
        return false;
    CBValue position;
    position.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    bool made = true;
    // Columns are spread along the length and rows along the width, both from the values' unit
    // values.
    const double columnStep = GridStep(columns, length.GetUnitValue());
    // The loop stops at the first column the grid refuses, and the row loop below is then skipped
    // because made is false.
    for (unsigned int i = 0; i < columns && made; ++i) {
        position.SetValueAndString(i * columnStep, QStringLiteral(""));
        // Each new column is given as many points as there are rows, so the rows exist before
        // their widths are set below.
        made = grid->AddNewColumn(position, rows);
    }
    const double rowStep = GridStep(rows, width.GetUnitValue());
    for (unsigned int j = 0; j < rows && made; ++j) {
        // Rows exist only as the second coordinates created by the columns above; a missing row
        // fails the whole grid.
        auto* row = static_cast<CBWRow*>(grid->GetSecondCoordAt(j));
        made = row != nullptr;
        if (made) {
            position.SetValueAndString(j * rowStep, QStringLiteral(""));
            row->SetWidth(position);
        }
    }
    return FinishGrid(grid, made);
}

bool CWEGridController::CreateSingleLineGrid(unsigned int points, const CBValue& length, const CBValue& start)
{
    auto* grid = static_cast<CBWSingleLineGrid*>(
        StartGrid(CBWGrid::GRID_TYPE_SINGLE_LINE, { points }, { &length, &start }));
    if (!grid)
        return false;
    CBValue position;
    position.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    // Points start at the start value and not at zero. For example, start 1.0, length 4.0 and 3
    // points give a step of 2.0 and positions 1.0, 3.0 and 5.0.
    const double step = GridStep(points, length.GetUnitValue());
    const double first = start.GetUnitValue();
    bool made = true;
    for (unsigned int i = 0; i < points && made; ++i) {
        position.SetValueAndString(first + i * step, QStringLiteral(""));
        made = grid->AddNewPoint(position);
    }
    return FinishGrid(grid, made);
}

bool CWEGridController::CreateCircularGrid(unsigned int rings, unsigned int rays,
    const CBValue& outerDiameter, const CBValue& innerDiameter, const CBValue& angle)
{
    auto* grid = static_cast<CBWCircularGrid*>(
        StartGrid(CBWGrid::GRID_TYPE_CIRCULAR, { rings, rays }, { &outerDiameter, &innerDiameter, &angle }));
    if (!grid)
        return false;
    CBValue position;
    position.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    const double inner = innerDiameter.GetUnitValue();
    // Rings run from the inner to the outer diameter. For example, inner 100, outer 500 and 5
    // rings give a step of 100 and diameters 100, 200, 300, 400 and 500.
    const double ringStep = GridStep(rings, outerDiameter.GetUnitValue() - inner);
    bool made = true;
    for (unsigned int i = 0; i < rings && made; ++i) {
        position.SetValueAndString(inner + i * ringStep, QStringLiteral(""));
        // Each ring is given one point per ray, which creates the rays whose angles are set below.
        made = grid->AddNewRing(position, rays);
    }
    // The same value object is switched to angles before it is used for the rays.
    position.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    // Rays are spread evenly over a full turn starting at 0. For example, 4 rays give 0, 90, 180
    // and 270 degrees; a single ray sits at 0.
    const float rayStep = rays > 1 ? 360.0f / float(rays) : 0.0f;
    for (unsigned int j = 0; j < rays && made; ++j) {
        auto* ray = static_cast<CBWRay*>(grid->GetSecondCoordAt(j));
        made = ray != nullptr;
        if (made) {
            position = double(float(j) * rayStep);
            ray->SetAngle(position);
        }
    }
    return FinishGrid(grid, made);
}

CBWGrid* CWEGridController::CurrentGrid() const
{
    return m_pWork ? m_pWork->GetCurrentGrid() : nullptr;
}

template <class Kind> Kind* CWEGridController::GridOf(int type) const
{
    CBWGrid* grid = CurrentGrid();
    // The cast is made only after the type matches, so a getter for one grid kind never reads a
    // grid of another kind.
    return grid && grid->GetGridType() == type ? static_cast<Kind*>(grid) : nullptr;
}

// The name is copied into m_strName and a reference to that member is returned. The next call
// overwrites it, so callers must copy one name before asking for another.
const QString& CWEGridController::Name(const QString& name) const
{
    m_strName = name;
    return m_strName;
}

int CWEGridController::GetGridCount() const
{
    // Counts only the current grid, so the result is 1 when one exists and 0 otherwise.
    return CurrentGrid() ? 1 : 0;
}

bool CWEGridController::SetCurrentGrid(int index)
{
    // Only checks the index against GetGridCount, which means only 0 is accepted and only while a
    // current grid exists; nothing is switched.
    return m_pWork && index >= 0 && index < GetGridCount();
}

bool CWEGridController::RemoveCurrentGrid()
{
    CBWGrid* grid = CurrentGrid();
    // Fails when there is no current grid or when the work refuses the removal.
    return grid && m_pWork->RemoveGrid(grid);
}

bool CWEGridController::IsModified(bool sinceLoaded)
{
    // With no work held, the controller reports no changes.
    return m_pWork && m_pWork->IsModified(sinceLoaded);
}

void CWEGridController::SetModified()
{
    if (m_pWork)
        m_pWork->SetModified();
}

void CWEGridController::ClearModified()
{
    if (m_pWork)
        m_pWork->ClearState(true);
}

void CWEGridController::ShowToleranceAxis(CBWTolerance::EToleranceAxis axis)
{
    if (!m_pWork)
        return;
    // The tolerance axis is part of the work's results parameters, so changing it would normally
    // mark the work as changed.
    CBWResultsParameters& parameters = m_pWork->GetParameters().m_ResultsParameters;
    if (parameters.GetToleranceAxis() == axis)
        return;
    // The changed state is read before the axis is set. A work that had no changes is cleared
    // again afterwards, so choosing an axis alone never makes the document ask to be saved.
    const bool modified = IsModified(false);
    parameters.SetToleranceAxis(axis);
    if (!modified)
        ClearModified();
}

bool CWEGridController::IsEmpty()
{
    return GetPointCount() == 0;
}

const QDateTime& CWEGridController::GetModificationDate() const
{
    // With no work held, a reference to the controller's own empty date is returned, so the
    // reference stays valid after the call.
    return m_pWork ? m_pWork->GetModificationDate() : m_EmptyDate;
}

const QString& CWEGridController::GetModifier() const
{
    return m_pWork ? m_pWork->GetModifier() : m_strEmpty;
}

QDateTime CWEGridController::GetLastMeasurementDate() const
{
    return m_pWork ? m_pWork->GetLastMeasurementDate() : QDateTime();
}

const QString& CWEGridController::GetLastMeasurementModifier() const
{
    // The last measurement modifier is always the empty string, whatever the work holds.
    return m_strEmpty;
}

QString CWEGridController::GetFileCreator()
{
    // The creator is given only while a current grid exists; a work without a grid yields an empty
    // string.
    return m_pWork && GetGridCount() > 0 ? m_pWork->GetCreator() : QString();
}

CBWResultsParameters::EResultReference CWEGridController::GetResultReference()
{
    // With no work held, each of these three result getters returns the enumerator with value 0.
    return m_pWork ? m_pWork->GetParameters().m_ResultsParameters.GetReferenceType()
                   : CBWResultsParameters::EResultReference(0);
}

CBWResultsParameters::EResultType CWEGridController::GetResultType()
{
    return m_pWork ? m_pWork->GetParameters().m_ResultsParameters.GetResultType()
                   : CBWResultsParameters::EResultType(0);
}

CBWResultsParameters::EResultValueMode CWEGridController::GetResultValueMode()
{
    return m_pWork ? m_pWork->GetParameters().m_ResultsParameters.GetValueMode()
                   : CBWResultsParameters::EResultValueMode(0);
}

void CWEGridController::SetResultReference(CBWResultsParameters::EResultReference reference)
{
    if (m_pWork)
        m_pWork->GetParameters().m_ResultsParameters.SetReferenceType(reference);
}

void CWEGridController::SetResultType(CBWResultsParameters::EResultType type)
{
    if (m_pWork)
        m_pWork->GetParameters().m_ResultsParameters.SetResultType(type);
}

void CWEGridController::SetResultValueMode(CBWResultsParameters::EResultValueMode mode)
{
    if (m_pWork)
        m_pWork->GetParameters().m_ResultsParameters.SetValueMode(mode);
}

void CWEGridController::SetSystemPrecisionHigh(bool high)
{
    // The precision flag is static and shared by all results parameters; it is set only while a
    // work is held.
    if (m_pWork)
        CBWResultsParameters::s_bSystemPrecisionHigh = high;
}

void CWEGridController::GetReferencePoint(double& x, double& y)
{
    // The reference point is always the origin, whatever the grid.
    x = 0.0;
    y = 0.0;
}

int CWEGridController::GetCurrentGridType() const
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? int(grid->GetGridType()) : 0;
}

const CBValue& CWEGridController::GetTotalWidth()
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetTotalWidth() : CBWPoint::UNDEFINED_VALUE;
}

const CBValue& CWEGridController::GetTotalLength()
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetTotalLength() : CBWPoint::UNDEFINED_VALUE;
}

CBWPoint* CWEGridController::GetPoint(QPair<int, int> index) const
{
    return GetPoint(index.first, index.second);
}

CBWPoint* CWEGridController::GetPoint(int first, int second) const
{
    const CBWGrid* grid = CurrentGrid();
    // The indices are converted to unsigned before reaching the grid, so a negative index becomes
    // a very large one.
    return grid ? grid->GetPointAt(unsigned(first), unsigned(second)) : nullptr;
}

unsigned int CWEGridController::GetPointCount() const
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetPoints().count() : 0u;
}

unsigned int CWEGridController::GetMeasuredPointCount() const
{
    const CBWGrid* grid = CurrentGrid();
    if (!grid)
        return 0;
    unsigned int count = 0;
    for (unsigned int i = 0; i < grid->GetPoints().count(); ++i) {
        const CBWPoint* point = grid->GetPoints()[i];
        // Only points that are both visible and measured are counted; hidden measured points are
        // left out.
        count += point->IsVisible() && point->IsMeasured() ? 1 : 0;
    }
    return count;
}

unsigned int CWEGridController::GetHiddenCount()
{
    const CBWGrid* grid = CurrentGrid();
    if (!grid)
        return 0;
    unsigned int count = 0;
    for (unsigned int i = 0; i < grid->GetPoints().count(); ++i)
        count += grid->GetPoints()[i]->IsVisible() ? 0 : 1;
    return count;
}

unsigned int CWEGridController::GetFixedCount()
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetFixedPointsCount() : 0u;
}

unsigned int CWEGridController::GetInTolerancePointCount()
{
    CBWGrid* grid = CurrentGrid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    if (!calculator)
        return 0;
    unsigned int count = 0;
    for (unsigned int i = 0; i < grid->GetPoints().count(); ++i) {
        const int range
            = int(calculator->GetPointToleranceRange(*grid->GetPoints()[i], calculator->GetToleranceAxis()));
        // Points whose range comes back negative are skipped and never counted as in tolerance.
        if (range < 0)
            continue;
        // Clearing the negative bit makes a point below the reference and one above it count
        // alike. A level between RANGE_AVERAGE and RANGE_PERFECT, inclusive, counts as in
        // tolerance.
        const int level = range & ~int(CBWTolerance::RANGE_NEGATIVE);
        count += level >= CBWTolerance::RANGE_AVERAGE && level <= CBWTolerance::RANGE_PERFECT ? 1 : 0;
    }
    return count;
}

unsigned int CWEGridController::GetFirstCoordCount() const
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetFirstCoordCount() : 0u;
}

unsigned int CWEGridController::GetSecondCoordCount() const
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetSecondCoordCount() : 0u;
}

CBWResultsCalculator* CWEGridController::GetResultsCalculator()
{
    CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetResultsCalculator() : nullptr;
}

CBWToleranceTable* CWEGridController::GetToleranceTable()
{
    CBWGrid* grid = CurrentGrid();
    return grid ? &grid->GetToleranceTable() : nullptr;
}

unsigned int CWEGridController::GetCurrentToleranceIndex() const
{
    const CBWGrid* grid = CurrentGrid();
    return grid ? grid->GetCurrentToleranceIndex() : 0u;
}

bool CWEGridController::SetCurrentToleranceIndex(unsigned int index)
{
    CBWGrid* grid = CurrentGrid();
    return grid && grid->SetCurrentToleranceIndex(index);
}

const CBValue& CWEGridController::GetCurrentToleranceValue(CBWTolerance::EToleranceAxis axis) const
{
    const CBWGrid* grid = CurrentGrid();
    CBWTolerance* tolerance = grid ? grid->GetCurrentTolerance() : nullptr;
    return tolerance ? tolerance->GetToleranceValue(axis) : CBWPoint::UNDEFINED_VALUE;
}

bool CWEGridController::SetCurrentToleranceValue(CBValue& value)
{
    const CBWGrid* grid = CurrentGrid();
    CBWTolerance* tolerance = grid ? grid->GetCurrentTolerance() : nullptr;
    if (!tolerance)
        return false;
    // The value is stored in the STORED_SECOND slot, and the call reports success whenever a
    // current tolerance exists.
    tolerance->SetToleranceValue(value, CBWTolerance::STORED_SECOND);
    return true;
}

void CWEGridController::SetCurrentToleranceAuto(bool automatic)
{
    const CBWGrid* grid = CurrentGrid();
    // Does nothing when there is no current grid or the grid has no current tolerance.
    if (CBWTolerance* tolerance = grid ? grid->GetCurrentTolerance() : nullptr)
        tolerance->SetAuto(automatic);
}

bool CWEGridController::IsCurrentToleranceAuto() const
{
    const CBWGrid* grid = CurrentGrid();
    const CBWTolerance* tolerance = grid ? grid->GetCurrentTolerance() : nullptr;
    return tolerance && tolerance->IsAuto();
}

unsigned int CWEGridController::GetGridColumnsCount() const
{
    const auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->GetFirstCoordCount() : 0u;
}

unsigned int CWEGridController::GetGridRowsCount() const
{
    const auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->GetSecondCoordCount() : 0u;
}

bool CWEGridController::AddColumn(const CBValue& position)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    // A new column is given as many points as the grid has rows, which keeps every column the same
    // height.
    return grid && grid->AddNewColumn(position, grid->GetSecondCoordCount());
}

bool CWEGridController::InsertColumn(int index)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid && grid->InsertNewColumn(unsigned(index));
}

bool CWEGridController::RemoveColumn(int index)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid && grid->RemoveColumn(unsigned(index));
}

bool CWEGridController::AddRow(const CBValue& position)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    // A new row is given as many points as the grid has columns.
    return grid && grid->AddNewRow(position, grid->GetFirstCoordCount());
}

bool CWEGridController::InsertRow(int index)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid && grid->InsertNewRow(unsigned(index));
}

bool CWEGridController::RemoveRow(int index)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid && grid->RemoveRow(unsigned(index));
}

const CBValue& CWEGridController::GetColumnPosition(int index)
{
    const auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->GetColumnLength(unsigned(index)) : CBWPoint::UNDEFINED_VALUE;
}

const CBValue& CWEGridController::GetRowPosition(int index)
{
    const auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->GetRowWidth(unsigned(index)) : CBWPoint::UNDEFINED_VALUE;
}

int CWEGridController::SetColumnPosition(unsigned int index, const CBValue& position)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    // The rectangular setters and finders return -1 when the current grid is not rectangular;
    // otherwise they return the grid's own result.
    return grid ? grid->SetColumnLength(index, position) : -1;
}

int CWEGridController::SetRowPosition(unsigned int index, const CBValue& position)
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->SetRowWidth(index, position) : -1;
}

int CWEGridController::FindColumnByPosition(double position)
{
    const auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->FindColumnByPosition(position) : -1;
}

int CWEGridController::FindRowByPosition(double position)
{
    const auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    return grid ? grid->FindRowByPosition(position) : -1;
}

const QString& CWEGridController::GetRowName(unsigned int index) const
{
    auto* grid = GridOf<CBWRectangularGrid>(CBWGrid::GRID_TYPE_RECTANGULAR);
    // An index past the last row gives the empty string instead of reaching GetSecondCoordAt.
    if (!grid || index >= grid->GetSecondCoordCount())
        return m_strEmpty;
    return Name(grid->GetSecondCoordAt(index)->GetName());
}

const QString& CWEGridController::GetColumnName(unsigned int index) const
{
    CBWGrid* grid = CurrentGrid();
    // Column names are given for rectangular and single-line grids; circular grids and
    // out-of-range indices give the empty string.
    if (!grid || index >= grid->GetFirstCoordCount()
        || (grid->GetGridType() != CBWGrid::GRID_TYPE_RECTANGULAR
            && grid->GetGridType() != CBWGrid::GRID_TYPE_SINGLE_LINE))
        return m_strEmpty;
    return Name(grid->GetFirstCoordAt(index)->GetName());
}

const QString& CWEGridController::GetPointName(unsigned int index) const
{
    const auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    // The index is checked against the point count before the point is looked up on the grid's
    // only line.
    const CBWPoint* point = grid && index < grid->GetPoints().count() ? grid->GetPointAt(index, 0) : nullptr;
    return point ? point->GetName() : m_strEmpty;
}

const CBValue& CWEGridController::GetPointPosition(int index)
{
    const auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    const CBWPoint* point = grid ? grid->GetPointAt(unsigned(index), 0) : nullptr;
    return point ? point->GetLength() : CBWPoint::UNDEFINED_VALUE;
}

bool CWEGridController::AddPoint(const CBValue& position)
{
    auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    return grid && grid->AddNewPoint(position);
}

bool CWEGridController::InsertPoint(int index)
{
    auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    return grid && grid->InsertNewPoint(unsigned(index));
}

bool CWEGridController::RemovePoint(int index)
{
    auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    return grid && grid->RemovePoint(unsigned(index));
}

int CWEGridController::SetPointPosition(unsigned int index, const CBValue& position)
{
    auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    // Returns -1 when the current grid is not a single line; otherwise it returns the grid's
    // result for the new length.
    return grid ? grid->SetPointLength(index, position) : -1;
}

int CWEGridController::FindPointByPosition(double position)
{
    const auto* grid = GridOf<CBWSingleLineGrid>(CBWGrid::GRID_TYPE_SINGLE_LINE);
    return grid ? grid->FindPointByPosition(position) : -1;
}

unsigned int CWEGridController::GetGridRingsCount() const
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->GetFirstCoordCount() : 0u;
}

unsigned int CWEGridController::GetGridRaysCount() const
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->GetSecondCoordCount() : 0u;
}

const CBValue& CWEGridController::GetInnerDiameter()
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->GetInnerDiameter() : CBWPoint::UNDEFINED_VALUE;
}

const CBValue& CWEGridController::GetOuterDiameter()
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->GetOuterDiameter() : CBWPoint::UNDEFINED_VALUE;
}

bool CWEGridController::AddRing(const CBValue& diameter)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    // A new ring is given one point per existing ray, and a new ray one point per existing ring,
    // so every ring meets every ray.
    return grid && grid->AddNewRing(diameter, grid->GetSecondCoordCount());
}

bool CWEGridController::AddRay(const CBValue& angle)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid && grid->AddNewRay(angle, grid->GetFirstCoordCount());
}

bool CWEGridController::InsertRing(int index)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid && grid->InsertNewRing(unsigned(index));
}

bool CWEGridController::RemoveRing(int index)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid && grid->RemoveRing(unsigned(index));
}

bool CWEGridController::InsertRay(int index)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid && grid->InsertNewRay(unsigned(index));
}

bool CWEGridController::RemoveRay(int index)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid && grid->RemoveRay(unsigned(index));
}

const CBValue& CWEGridController::GetRingPosition(int index)
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    // Ring positions are diameters and ray positions are angles; both give the undefined value
    // when the current grid is not circular.
    return grid ? grid->GetRingDiameter(unsigned(index)) : CBWPoint::UNDEFINED_VALUE;
}

const CBValue& CWEGridController::GetRayPosition(int index)
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->GetRayAngle(unsigned(index)) : CBWPoint::UNDEFINED_VALUE;
}

int CWEGridController::SetRingPosition(unsigned int index, const CBValue& position)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    // Returns -1 when the current grid is not circular; otherwise it returns the grid's own
    // result.
    return grid ? grid->SetRingDiameter(index, position) : -1;
}

int CWEGridController::SetRayPosition(unsigned int index, const CBValue& position)
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->SetRayAngle(index, position) : -1;
}

int CWEGridController::FindRingByPosition(double position)
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->FindRingByPosition(position) : -1;
}

int CWEGridController::FindRayByPosition(double position)
{
    const auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    return grid ? grid->FindRayByPosition(position) : -1;
}

const QString& CWEGridController::GetRingName(unsigned int index) const
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    // Ring names are first coordinates and ray names second coordinates; an out-of-range index
    // gives the empty string.
    if (!grid || index >= grid->GetFirstCoordCount())
        return m_strEmpty;
    return Name(grid->GetFirstCoordAt(index)->GetName());
}

const QString& CWEGridController::GetRayName(unsigned int index) const
{
    auto* grid = GridOf<CBWCircularGrid>(CBWGrid::GRID_TYPE_CIRCULAR);
    if (!grid || index >= grid->GetSecondCoordCount())
        return m_strEmpty;
    // The name comes back through Name, so it is the shared copy that the next name request
    // overwrites.
    return Name(grid->GetSecondCoordAt(index)->GetName());
}
