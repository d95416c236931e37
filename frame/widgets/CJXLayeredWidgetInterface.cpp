/*
 * Draws a widget in three passes (background, live content, foreground). With fast redraw on, it
 * keeps the two static passes in pictures of the layer size, so each paint redraws only the live
 * part. DrawFast is the paint entry: it rebuilds the pictures when GetLayerSize changes or
 * m_bRedrawLayers is set, then stacks them around DrawDynamicContent.
 */
#include "frame/widgets/CJXLayeredWidgetInterface.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

CJXLayeredWidgetInterface::CJXLayeredWidgetInterface()
{
    // Fast redraw starts off, so this call goes through and creates both layer pictures.
    SetFastRedrawEnabled(true);
}

CJXLayeredWidgetInterface::~CJXLayeredWidgetInterface()
{
    delete m_pBackgroundLayer;
    delete m_pForegroundLayer;
}

void CJXLayeredWidgetInterface::SetFastRedrawEnabled(bool on)
{
    if (on == m_bFastRedraw)
        return;
    m_bFastRedraw = on;
    if (on) {
        if (!m_pBackgroundLayer)
            m_pBackgroundLayer = new QPixmap;
        if (!m_pForegroundLayer)
            m_pForegroundLayer = new QPixmap;
    }
}

void CJXLayeredWidgetInterface::RedrawLayers()
{
    // The flag is cleared before the null check, so a zero-size layer is not retried on every
    // paint.
    m_bRedrawLayers = false;
    // A widget without area has nothing to keep.
    if (m_pBackgroundLayer->isNull())
        return;
    // A transparent fill lets the dynamic content show through wherever a layer draws nothing.
    m_pBackgroundLayer->fill(QColor(0, 0, 0, 0));
    {
        QPainter layer(m_pBackgroundLayer);
        DrawBackgroundLayer(layer);
    }
    m_pForegroundLayer->fill(QColor(0, 0, 0, 0));
    {
        QPainter layer(m_pForegroundLayer);
        DrawForegroundLayer(layer);
    }
}

void CJXLayeredWidgetInterface::DrawFast(QPainter& painter)
{
    // Without both pictures, all three passes go straight to the widget's painter in the same
    // order.
    if (!m_bFastRedraw || !m_pBackgroundLayer || !m_pForegroundLayer) {
        DrawBackgroundLayer(painter);
        DrawDynamicContent(painter);
        DrawForegroundLayer(painter);
        return;
    }
    const QSize size = GetLayerSize();
    if (size != m_pBackgroundLayer->size()) {
        *m_pBackgroundLayer = QPixmap(size);
        *m_pForegroundLayer = QPixmap(size);
        RedrawLayers();
    } else if (m_bRedrawLayers) {
        RedrawLayers();
    }
    painter.drawPixmap(0, 0, *m_pBackgroundLayer);
    DrawDynamicContent(painter);
    painter.drawPixmap(0, 0, *m_pForegroundLayer);
}
