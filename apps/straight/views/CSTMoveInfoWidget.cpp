/*
 * Drives the move strip: SetState stores the state and, on request, the translated text for it,
 * and PaintWidget chooses the background by state and centres that text over the whole widget.
 * SetState asks for no repaint, so the caller must update the widget itself.
 */
#include "apps/straight/views/CSTMoveInfoWidget.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QPainter>
#include <QRect>

CSTMoveInfoWidget::CSTMoveInfoWidget(QWidget* pParent)
    : CJXWidget(pParent, Qt::WindowFlags())
    , m_iState(0)
{
    m_pixDefault = CDSDisplayScheme::GetPixmap(0x09011001);
    m_pixGreen = CDSDisplayScheme::GetPixmap(0x09011002);
    m_pixYellow = CDSDisplayScheme::GetPixmap(0x09011005);
    setAutoFillBackground(false);
    setMinimumHeight(20);
    setMinimumSize(m_pixDefault.size());
    // Minimum and maximum both take the default picture's size, which fixes the widget to it; the
    // yellow and green pictures are drawn at the same coordinates.
    setMaximumSize(m_pixDefault.size());
}

CSTMoveInfoWidget::~CSTMoveInfoWidget() = default;

void CSTMoveInfoWidget::SetState(int a_iState, bool a_bUpdateText)
{
    m_iState = a_iState;
    // The state is stored even when the text is kept, so colour and text can differ until a later
    // call updates the text.
    if (!a_bUpdateText)
        return;
    switch (a_iState) {
    case 1:
        m_strText = CITranslator::Str(5313);
        break;
    case 2:
        m_strText = CITranslator::Str(5314);
        break;
    case 3:
        m_strText = CITranslator::Str(5315);
        break;
    default:
        m_strText = QString();
        break;
    }
}

void CSTMoveInfoWidget::PaintWidget(QPainter& painter, const QRect& rect)
{
    const QPixmap& picture = m_iState == 2 ? m_pixYellow : (m_iState == 3 ? m_pixGreen : m_pixDefault);
    // Copies only the damaged part of the picture, to the same place.
    painter.drawPixmap(rect, picture, rect);
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter, m_strText);
}
