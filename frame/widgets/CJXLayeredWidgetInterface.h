#pragma once

#include <QSize>

class QPainter;
class QPixmap;

// For widgets that keep their static parts in two layer pictures and repaint
// only the live part between them.
class CJXLayeredWidgetInterface {
public:
    CJXLayeredWidgetInterface();
    virtual ~CJXLayeredWidgetInterface();

    // The widget's paint entry.
    virtual void DrawFast(QPainter& painter);
    virtual void DrawBackgroundLayer(QPainter& painter) = 0;
    virtual void DrawForegroundLayer(QPainter& painter) = 0;
    virtual void DrawDynamicContent(QPainter& painter) = 0;
    virtual QSize GetLayerSize() = 0;

    // Switching on creates the layer pictures where they are missing;
    // switching off keeps them.
    void SetFastRedrawEnabled(bool on);
    bool IsFastRedrawEnabled() const { return m_bFastRedraw; }
    const QPixmap* GetBackgroundLayer() const { return m_pBackgroundLayer; }
    const QPixmap* GetForegroundLayer() const { return m_pForegroundLayer; }

    // Set by the widget whenever its static contents change.
    bool m_bRedrawLayers = true;

private:
    void RedrawLayers();

    QPixmap* m_pBackgroundLayer = nullptr;
    QPixmap* m_pForegroundLayer = nullptr;
    bool m_bFastRedraw = false;
};
