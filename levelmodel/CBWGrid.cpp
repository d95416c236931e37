/*
 * Base of the grid kinds. It holds a name, a tolerance table and current tolerance, a reference
 * point and plane, an orientation, owned points, a count of fixed points and a results calculator
 * made on demand. Changes of the tolerance table, reference objects and orientation are re-sent as
 * the grid's own change. The grid keeps a pointer to its work and clears it when that work is
 * destroyed. The stored record holds the settings and reference objects but not the points.
 */
#include "levelmodel/CBWGrid.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWTolerance.h"

CBWGrid::CBWGrid(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWGrid::CBWGrid(const CBWGrid* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    // Copying goes through operator=, so a copy gets the settings but no points, reference objects
    // or work.
    if (source)
        operator=(*source);
}

CBWGrid::~CBWGrid()
{
    // The calculator was made by GetResultsCalculator and is owned by the grid.
    delete m_pResultsCalculator;
    m_pResultsCalculator = nullptr;
    DeletePoints();
}

void CBWGrid::Init()
{
    m_pWork = nullptr;
    m_pResultsCalculator = nullptr;
    m_strName.clear();
    m_Points.setAutoDelete(false);
    m_uiFixedPointsCount = 0;
    m_bAutoUpdate = true;
    m_uiCurrentToleranceIndex = 0;
    m_ToleranceTable.SetGrid(this);
    m_dSpareValue = CJXUnit::UNDEFINED_VALUE;
    // Only the child-change signals of these parts are taken, and each is re-sent as the grid's
    // plain change signal.
    connect(&m_ToleranceTable, &CBObject::signalChildModified, this, &CBObject::signalModified);
    connect(&m_ReferencePoint, &CBObject::signalChildModified, this, &CBObject::signalModified);
    connect(&m_ReferencePlane, &CBObject::signalChildModified, this, &CBObject::signalModified);
    connect(&m_Orientation, &CBObject::signalChildModified, this, &CBObject::signalModified);
    m_ReferencePlane.SetGrid(this);
}

void CBWGrid::DeletePoints()
{
    m_Points.setAutoDelete(true);
    m_Points.clear();
    m_Points.setAutoDelete(false);
}

int CBWGrid::GetClassID() const
{
    return CLASS_ID;
}

CBWGrid& CBWGrid::operator=(const CBWGrid& other)
{
    if (&other == this)
        return *this;
    m_strName = other.m_strName;
    // Points, the reference point and plane, the orientation, the work and the calculator are not
    // copied; the fixed-point count is copied without the points it counts.
    m_ToleranceTable = other.m_ToleranceTable;
    m_dSpareValue = other.m_dSpareValue;
    m_uiCurrentToleranceIndex = other.m_uiCurrentToleranceIndex;
    m_uiFixedPointsCount = other.m_uiFixedPointsCount;
    return *this;
}

void CBWGrid::SetWork(CBWFlamiroWork* work)
{
    if (m_pWork) {
        // Drops every connection from the old work to this grid, including the destroyed link made
        // below.
        disconnect(m_pWork, nullptr, this, nullptr);
        m_pWork = nullptr;
    }
    if (work) {
        m_pWork = work;
        // Clears m_pWork when the work goes away, so the grid never keeps a pointer to a destroyed
        // work.
        connect(work, &QObject::destroyed, this, &CBWGrid::slotWorkDestroyed);
    }
    // Announced on every call, even when the work is unchanged or null.
    emit signalModified();
}

void CBWGrid::slotWorkDestroyed()
{
    m_pWork = nullptr;
}

void CBWGrid::SetName(const QString& name)
{
    m_strName = name;
    emit signalModified();
}

void CBWGrid::EnableAutoUpdate(bool enable)
{
    // Only a real change acts; switching on runs Update, which does nothing in this class.
    if (enable == m_bAutoUpdate)
        return;
    m_bAutoUpdate = enable;
    if (enable)
        Update();
}

void CBWGrid::Update() { }

unsigned int CBWGrid::GetFixedPointsLimit() const
{
    return FIXED_POINTS_LIMIT;
}

bool CBWGrid::CanFixPoint() const
{
    // True while the count is below the limit that GetFixedPointsLimit returns.
    return m_uiFixedPointsCount < GetFixedPointsLimit();
}

void CBWGrid::IncreaseFixPointCount()
{
    ++m_uiFixedPointsCount;
    emit signalModified();
}

void CBWGrid::DecreaseFixPointCount()
{
    --m_uiFixedPointsCount;
    emit signalModified();
}

CBWResultsCalculator* CBWGrid::GetResultsCalculator()
{
    // Made on the first call with this grid and its reference plane, then kept until the grid is
    // destroyed.
    if (!m_pResultsCalculator)
        m_pResultsCalculator = new CBWResultsCalculator(this, &m_ReferencePlane);
    return m_pResultsCalculator;
}

bool CBWGrid::SetCurrentToleranceIndex(unsigned int index)
{
    // For example, with three tolerances index 3 is refused; passing the current index also
    // returns false without an announcement.
    if (index == m_uiCurrentToleranceIndex || index >= m_ToleranceTable.GetCount())
        return false;
    m_uiCurrentToleranceIndex = index;
    emit signalModified();
    return true;
}

CBWTolerance* CBWGrid::GetCurrentTolerance() const
{
    return m_ToleranceTable.GetToleranceAt(m_uiCurrentToleranceIndex);
}

QDateTime CBWGrid::GetLastMeasurementDate() const
{
    QDateTime latest;
    for (unsigned int i = 0; i < m_Points.count(); ++i) {
        const QDateTime& measured = m_Points[i]->GetMeasuredTime();
        // Points without a valid time are skipped; with none, the result is an invalid QDateTime.
        if (measured.isValid() && (!latest.isValid() || latest < measured))
            latest = measured;
    }
    return latest;
}

void CBWGrid::RemoveAllPoints()
{
    DeletePoints();
}

void CBWGrid::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
    if (!recursive)
        return;
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        m_Points[i]->SetState(bits, recursive);
    m_ToleranceTable.SetState(bits, recursive);
    m_ReferencePoint.SetState(bits, recursive);
    m_ReferencePlane.SetState(bits, recursive);
    m_Orientation.SetState(bits, recursive);
}

void CBWGrid::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (!recursive)
        return;
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        m_Points[i]->ClearState(recursive);
    m_ToleranceTable.ClearState(recursive);
    m_ReferencePoint.ClearState(recursive);
    m_ReferencePlane.ClearState(recursive);
    m_Orientation.ClearState(recursive);
}

void CBWGrid::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
    if (!recursive)
        return;
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        m_Points[i]->ClearError(recursive);
    m_ToleranceTable.ClearError(recursive);
    m_ReferencePoint.ClearError(recursive);
    m_ReferencePlane.ClearError(recursive);
    m_Orientation.ClearError(recursive);
}

long CBWGrid::GetRecursiveError(bool clear)
{
    // The first non-zero code wins: the grid's own, then the points in order; the tolerance table,
    // reference objects and orientation are not asked.
    if (const long own = CBErrorHandler::GetRecursiveError(clear))
        return own;
    for (unsigned int i = 0; i < m_Points.count(); ++i) {
        if (const long error = m_Points[i]->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

bool CBWGrid::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    // Both branches use the same order: name, tolerance table, current index, reference plane,
    // reference point, orientation, spare value. The fixed-point count and the points are not in
    // this record.
    if (archive.IsStoring()) {
        archive << m_strName;
        m_ToleranceTable.Serialize(archive);
        archive << m_uiCurrentToleranceIndex;
        m_ReferencePlane.Serialize(archive);
        m_ReferencePoint.Serialize(archive);
        m_Orientation.Serialize(archive);
        archive << m_dSpareValue;
    } else {
        archive >> m_strName;
        m_ToleranceTable.Serialize(archive);
        archive >> m_uiCurrentToleranceIndex;
        m_ReferencePlane.Serialize(archive);
        m_ReferencePoint.Serialize(archive);
        m_Orientation.Serialize(archive);
        archive >> m_dSpareValue;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
