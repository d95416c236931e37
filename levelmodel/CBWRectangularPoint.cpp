/*
 * Holds a rectangular point's length and width, its links to one column and one row, and the name
 * parts those lines hand it. A change of length or width is stored, announced with signalModified
 * and then handed to the linked line of that axis. Copies and assignment keep values and name
 * parts but start without links until SetColumn and SetRow are called. Unless the user named the
 * point, a new name part from either line rebuilds the default name as column part, colon, row
 * part.
 */
#include "levelmodel/CBWRectangularPoint.h"

#include "basemodel/CBArchive.h"
#include "levelmodel/CBWColumn.h"
#include "levelmodel/CBWPointAggregator.h"
#include "levelmodel/CBWRow.h"

CBWRectangularPoint::CBWRectangularPoint(CBWGrid* grid, CBObject* parent, const char* name)
    : CBWPoint(grid, parent, name)
{
    Init();
}

CBWRectangularPoint::CBWRectangularPoint(
    const CBWRectangularPoint* source, CBWGrid* grid, CBObject* parent, const char* name)
    : CBWPoint(source, grid, parent, name)
{
    // Init runs first, so a null source leaves a zeroed, unlinked point; the links are not copied
    // from the source.
    Init();
    if (source) {
        m_Width = source->m_Width;
        m_Length = source->m_Length;
        m_strColumnNamePart = source->m_strColumnNamePart;
        m_strRowNamePart = source->m_strRowNamePart;
    }
}

CBWRectangularPoint::~CBWRectangularPoint() = default;

void CBWRectangularPoint::Init()
{
    m_pRow = nullptr;
    m_pColumn = nullptr;
    m_Width.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Length.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Width = 0.0;
    m_Length = 0.0;
    m_strColumnNamePart.clear();
    m_strRowNamePart.clear();
    ClearState(false);
}

CBWRectangularPoint& CBWRectangularPoint::operator=(const CBWRectangularPoint& other)
{
    if (&other == this)
        return *this;
    CBWPoint::operator=(other);
    m_Width = other.m_Width;
    m_Length = other.m_Length;
    // Without links, SetLength and SetWidth move only this point until SetColumn and SetRow are
    // called again.
    m_pColumn = nullptr;
    m_pRow = nullptr;
    m_strColumnNamePart = other.m_strColumnNamePart;
    m_strRowNamePart = other.m_strRowNamePart;
    emit signalModified();
    return *this;
}

int CBWRectangularPoint::GetClassID() const
{
    return CLASS_ID;
}

void CBWRectangularPoint::SetState(int bits, bool recursive)
{
    CBWPoint::SetState(bits, recursive);
}

void CBWRectangularPoint::ClearState(bool recursive)
{
    CBWPoint::ClearState(recursive);
}

void CBWRectangularPoint::ClearError(bool recursive)
{
    CBWPoint::ClearError(recursive);
}

long CBWRectangularPoint::GetRecursiveError(bool clear)
{
    return CBWPoint::GetRecursiveError(clear);
}

bool CBWRectangularPoint::Serialize(CBArchive& archive)
{
    // A failed opening marker or base read returns at once, reporting false only if the archive
    // recorded an error.
    if (!Begin(archive, CLASS_ID) || !CBWPoint::Serialize(archive))
        return archive.GetLastError(false) == 0;
    // Read into the values directly: loading moves no line.
    if (archive.IsStoring())
        archive << m_Width << m_Length;
    else
        archive >> m_Width >> m_Length;
    // Only length and width follow the base data; name parts and line links are not part of the
    // archive.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

void CBWRectangularPoint::SetLength(const CBValue& value)
{
    // A value equal within the coordinate tolerance changes nothing and sends no signal. The value
    // is stored before the column is told, so if the column passes the same value back to this
    // point, the call ends here.
    if (CBWPoint::IsSameCoordinate(value.GetValue(), m_Length.GetValue()))
        return;
    m_Length = value;
    emit signalModified();
    if (m_pColumn)
        m_pColumn->SetLength(value);
}

void CBWRectangularPoint::SetWidth(const CBValue& value)
{
    if (CBWPoint::IsSameCoordinate(value.GetValue(), m_Width.GetValue()))
        return;
    m_Width = value;
    emit signalModified();
    if (m_pRow)
        m_pRow->SetWidth(value);
}

void CBWRectangularPoint::ClearAggregatorLink(CBWPointAggregator* aggregator)
{
    if (m_pColumn && static_cast<CBWPointAggregator*>(m_pColumn) == aggregator)
        m_pColumn = nullptr;
    if (m_pRow && static_cast<CBWPointAggregator*>(m_pRow) == aggregator)
        m_pRow = nullptr;
}

void CBWRectangularPoint::SetPartialAutoName(const QString& text, void* aggregator)
{
    if (!aggregator)
        return;
    // The link is converted to CBWPointAggregator* before the comparison, so the line must pass
    // that address; any other pointer reaches the final return. When the row renames, an empty
    // column part is filled from the column's current name, so the first rebuild already has both
    // parts.
    if (m_pRow && aggregator == static_cast<void*>(static_cast<CBWPointAggregator*>(m_pRow))) {
        if (text == m_strRowNamePart)
            return;
        m_strRowNamePart = text;
        if (m_pColumn && m_strColumnNamePart.isEmpty())
            m_strColumnNamePart = m_pColumn->GetName();
    } else if (m_pColumn && aggregator == static_cast<void*>(static_cast<CBWPointAggregator*>(m_pColumn))) {
        if (text == m_strColumnNamePart)
            return;
        m_strColumnNamePart = text;
        if (m_pRow && m_strRowNamePart.isEmpty())
            m_strRowNamePart = m_pRow->GetName();
    } else {
        return;
    }
    // The parts are kept even for a user-named point, but its visible name stays and no signal
    // goes out.
    if (IsUserNamed())
        return;
    RebuildDefaultName();
    emit signalModified();
}

void CBWRectangularPoint::RebuildDefaultName()
{
    // Column part B and row part 3 give B:3; an empty row part gives B alone.
    QString name = m_strColumnNamePart;
    if (!m_strRowNamePart.isEmpty())
        name += QLatin1Char(':') + m_strRowNamePart;
    SetDefaultName(name);
}

void CBWRectangularPoint::OnNameCleared()
{
    // From the lines' current names; the stored name parts stay as they are.
    if (!m_pColumn)
        return;
    QString name = m_pColumn->GetName();
    if (m_pRow)
        name += QLatin1Char(':') + m_pRow->GetName();
    SetDefaultName(name);
}
