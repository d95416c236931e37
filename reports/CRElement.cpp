#include "reports/CRElement.h"

#include "reports/CPSPainter.h"

#include <QList>
#include <QObjectList>
#include <QPointer>
#include <Qt>

#include <algorithm>

namespace {

// A child that does not fit starts a new page only when less remains.
const int kElementKeepTogetherRest = 150;
// Measuring passes at most: each one after the first only moves keep-together
// breaks by heights known from the pass before, so the layout settles soon.
const int kElementMeasuringPasses = 5;

} // namespace

CRElement::CRElement(CRElement* parent, const char* name, int margin, int spacing)
    : QObject(parent)
    , m_nMargin(margin)
    , m_nSpacing(spacing)
{
    setObjectName(QString::fromLatin1(name));
}

CRElement::~CRElement()
{
    delete[] m_pTabArray;
    m_pTabArray = nullptr;
}

CRElement* CRElement::GetParentElement() const
{
    return qobject_cast<CRElement*>(parent());
}

void CRElement::DestroyChildren()
{
    const QObjectList children = this->children();
    for (QObject* child : children)
        delete child;
}

void CRElement::SetTabArray(int* tabs)
{
    if (!tabs)
        return;
    int count = 0;
    while (tabs[count] != 0)
        ++count;
    int* copy = new int[count + 1];
    std::copy(tabs, tabs + count + 1, copy);
    delete[] m_pTabArray;
    m_pTabArray = copy;
}

bool CRElement::Draw(CPSPainter& painter)
{
    m_rectViewport = painter.GetViewport();
    m_nHeight = 0;
    m_nCurrentY = 0;
    m_bLayoutUnsettled = false;
    const int startTop = m_rectViewport.top();
    const int startPage = painter.GetPageNumber();

    if (!DrawBeforeChildren(painter))
        return false;

    // A child's GetData may rebuild its own subtree; the list of children
    // drawn is the one of now, and a child deleted meanwhile is passed over.
    QList<QPointer<CRElement>> children;
    for (QObject* object : this->children())
        if (CRElement* element = qobject_cast<CRElement*>(object))
            children << element;
    for (const QPointer<CRElement>& child : children) {
        if (!child)
            continue;
        child->GetData();
        if (!child)
            continue;
        // Heights are those of the previous pass (-1 before any).
        const int heightUsed = child->m_nHeight;
        const int limit = painter.GetDeviceHeight() - m_rectViewport.top() - GetTotalFooterHeight();
        const int startY = m_nCurrentY;
        const bool restShort = m_bKeepTogether && startY + kElementKeepTogetherRest > limit;
        const bool brokeBefore = restShort && startY + heightUsed > limit;
        if (brokeBefore)
            BreakPage(painter);
        painter.SetViewport(QRect(m_rectViewport.left() + m_nMargin, m_rectViewport.top() + m_nCurrentY,
            m_rectViewport.width() - m_nMargin, m_rectViewport.height()));
        if (!child->Draw(painter))
            return false;
        if (child) {
            // With the height it has now the child would have been placed
            // otherwise: the next pass lays the pages out differently.
            m_bLayoutUnsettled = m_bLayoutUnsettled || child->m_bLayoutUnsettled
                || (restShort && (startY + child->m_nHeight > limit) != brokeBefore);
            m_nCurrentY += child->m_nCurrentY;
        }
        m_nCurrentY += m_nSpacing;
        painter.SetCurrentY(m_nCurrentY + m_rectViewport.top());
    }

    painter.SetViewport(m_rectViewport);
    if (!DrawAfterChildren(painter))
        return false;

    const int pages = painter.GetPageNumber() - startPage;
    const int pageHeight = painter.GetDeviceHeight();
    if (pages <= 0)
        m_nHeight = m_nCurrentY;
    else
        m_nHeight = m_nCurrentY + (pageHeight - startTop) + (pages - 1) * pageHeight;
    return true;
}

bool CRElement::GetData()
{
    QList<QPointer<CRElement>> children;
    for (QObject* object : this->children())
        if (CRElement* element = qobject_cast<CRElement*>(object))
            children << element;
    for (const QPointer<CRElement>& child : children)
        if (child && !child->GetData())
            return false;
    return true;
}

int CRElement::CalculateHeight(CPSPainter& painter)
{
    const bool hasDevicePainter = painter.GetDevicePainter() != nullptr;
    if (hasDevicePainter)
        painter.SetPainting(false);
    // Keep-together breaks go by the heights of the pass before, so a pass
    // that met a child whose height it did not know yet may have counted
    // the pages otherwise than the drawing pass will lay them out. Passes
    // repeat until one placed every child by the height it then had.
    int pages = 1;
    for (int pass = 0; pass < kElementMeasuringPasses; ++pass) {
        Draw(painter);
        pages = painter.GetPageNumber();
        painter.SetPageNumber(1);
        if (!m_bLayoutUnsettled)
            break;
    }
    if (hasDevicePainter)
        painter.SetPainting(true);
    painter.SetPageCount(pages);
    return m_nHeight;
}

bool CRElement::BreakPage(CPSPainter& painter)
{
    // Content too tall for an empty page would otherwise ask for pages forever.
    if (painter.IsChangingPage())
        return true;
    painter.SetChangingPage(true);
    bool result = FinishPage(painter) && painter.BreakPage() && InitPage(painter);
    painter.SetChangingPage(false);
    if (!result)
        return false;
    painter.SetViewport(m_rectViewport);
    return true;
}

bool CRElement::FinishPage(CPSPainter& painter)
{
    if (CRElement* parent = GetParentElement())
        return parent->FinishPage(painter);
    return true;
}

bool CRElement::InitPage(CPSPainter& painter)
{
    bool result = true;
    if (CRElement* parent = GetParentElement()) {
        result = parent->InitPage(painter);
        m_rectViewport.moveTop(painter.GetCurrentY());
    } else {
        m_rectViewport.moveTop(0);
        painter.SetCurrentY(0);
    }
    painter.SetViewport(m_rectViewport);
    m_nCurrentY = 0;
    return result;
}

int CRElement::GetTotalFooterHeight() const
{
    if (const CRElement* parent = GetParentElement())
        return m_nFooterHeight + parent->GetTotalFooterHeight();
    return m_nFooterHeight;
}

bool CRElement::DrawBeforeChildren(CPSPainter&)
{
    return true;
}

bool CRElement::DrawAfterChildren(CPSPainter&)
{
    return true;
}

bool CRElement::ExceedsPage(int y, CPSPainter& painter) const
{
    return y + m_rectViewport.top() + GetTotalFooterHeight() > painter.GetDeviceHeight();
}

int CRElement::GetWidth(bool full) const
{
    const int width = full ? m_rectViewport.width() : m_rectViewport.width() - 2 * m_nMargin;
    return std::max(0, width);
}

bool CRElement::FitOnPage(int& y, int h, CPSPainter& painter)
{
    if (!ExceedsPage(y + h, painter))
        return true;
    const bool result = BreakPage(painter);
    y = m_nCurrentY;
    return result;
}

void CRElement::Advance(int y, int h, CPSPainter& painter, bool advance)
{
    if (!advance)
        return;
    painter.MoveCurrentY(h);
    m_nCurrentY = y + h;
}

bool CRElement::DrawText(int x, int y, CPSPainter& painter, const QString& text, int flags, bool advance)
{
    if (text.isEmpty())
        return true;
    const int h = painter.GetTextHeight(m_rectViewport, text, flags);
    const bool result = FitOnPage(y, h, painter);
    painter.drawText(x, y, m_rectViewport.width(), h, flags, text);
    Advance(y, h, painter, advance);
    return result;
}

bool CRElement::DrawText(CPSPainter& painter, const QString& text, int flags)
{
    return DrawText(0, m_nCurrentY, painter, text, flags, true);
}

bool CRElement::DrawTextWithBackground(int x, int y, int w, int h, CPSPainter& painter, const QString& text,
    int flags, const QColor& colour, bool advance)
{
    if (text.isEmpty())
        return true;
    const bool result = FitOnPage(y, h, painter);
    painter.DrawTextWithBackground(x, y, w, h, flags, text, colour);
    Advance(y, h, painter, advance);
    return result;
}

bool CRElement::DrawPixmap(int x, int y, CPSPainter& painter, const QPixmap& picture, int flags, bool advance)
{
    if (picture.isNull())
        return true;
    const int h = picture.height();
    const bool result = FitOnPage(y, h, painter);
    if (flags & Qt::AlignHCenter)
        x += int((m_rectViewport.width() - picture.width()) * 0.5);
    painter.drawPixmap(x, y, picture);
    Advance(y, h, painter, advance);
    return result;
}

bool CRElement::DrawPixmap(CPSPainter& painter, const QPixmap& picture, int flags)
{
    return DrawPixmap(0, m_nCurrentY, painter, picture, flags, true);
}
