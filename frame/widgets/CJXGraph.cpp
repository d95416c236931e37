/*
 * Draws the model into a cached transparent chart picture and paints the background and then the
 * chart onto the widget. The chart is rebuilt only when marked invalid, by a new model,
 * invalidated data, a new background or a request to redraw the cached drawing, and each rebuild
 * begins drawn layer 0 afresh so the layout notes match the chart. Fewer than five points yield a
 * message instead of a plot.
 */
#include "frame/widgets/CJXGraph.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXGraphModel.h"
#include "translate/CITranslator.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPoint>

namespace {
const int GRAPH_FONT = 9;
const int GRAPH_TEXT_X_TITLE = 2501;
const int GRAPH_TEXT_Y_TITLE = 2503;
const int GRAPH_TEXT_NO_POINTS = 2504;
const int GRAPH_TEXT_TOO_FEW_FIRST = 2505;
const int GRAPH_MIN_PLOTTED = 5;
} // namespace

CJXGraph::CJXGraph(QWidget* parent)
    : QLabel(parent)
    , m_pModel(nullptr)
    , m_bChartValid(false)
{
}

CJXGraph::~CJXGraph() = default;

void CJXGraph::SetModel(CJXGraphModel* model)
{
    m_pModel = model;
    m_bChartValid = false;
}

void CJXGraph::InvalidateGraphData()
{
    m_bChartValid = false;
}

void CJXGraph::SetBackgroundPixmap(QPixmap& pixmap)
{
    m_Background = pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_Chart = QPixmap(size());
    m_bChartValid = false;
    update();
}

void CJXGraph::UpdateCache()
{
    if (m_bChartValid)
        return;
    const int w = width();
    const int h = height();
    if (m_Chart.size() != size())
        m_Chart = QPixmap(size());
    m_Chart.fill(Qt::transparent);
    QPainter painter(&m_Chart);
    BeginDrawnLayer();
    NotePicture(painter, rect(), m_Background);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(CDSDisplayScheme::GetFont(GRAPH_FONT));
    // With no model the count is -1, which falls into the too-few branch and shows its three
    // lines.
    const int count = m_pModel ? m_pModel->GetNumberOfPoints() : -1;
    if (count == 0) {
        DrawNotedText(painter, QPoint(w / 2 - 90, h / 2), CITranslator::Str(GRAPH_TEXT_NO_POINTS));
    } else if (count < GRAPH_MIN_PLOTTED) {
        for (int line = 0; line < 3; ++line)
            DrawNotedText(painter, QPoint(w / 2 - 90, h / 2 - 20 + line * 20),
                CITranslator::Str(GRAPH_TEXT_TOO_FEW_FIRST + line));
    } else {
        const double modelWidth = m_pModel->GetWidth();
        double minX = 0;
        double minY = 0;
        m_pModel->GetMinPoint(minX, minY);
        // Points that all share one x have no horizontal scale: they stand at
        // the left edge of the plot.
        const double sx = modelWidth != 0 ? (w - 60) / modelWidth : 0;
        // y spans 0 to 100 over the height less 45 pixels, plotted from 30 above the bottom: with
        // h = 245, y = 50 lands at 245 - 100 - 30 = 115.
        const double sy = (h - 45) / 100.0;
        QPoint previous;
        for (int i = 0; i < count; ++i) {
            double x = 0;
            double y = 0;
            m_pModel->GetPoint(i, x, y);
            const QPoint at(int((x - minX) * sx + 45), int(h - y * sy - 30));
            painter.drawPoint(at);
            if (i > 0)
                painter.drawLine(at, previous);
            previous = at;
        }
        for (int v = 0; v < 100; v += 25)
            DrawNotedText(painter, QPoint(11, int(h - v * sy - 24)), QString::number(v));
        for (int step = 0; step < 5; ++step) {
            const double t = step * 0.2;
            // The five x labels show the model x at 0, 20, 40, 60 and 80 percent of its width,
            // divided by 60 to one decimal: minX 0 and width 300 give 0.0, 1.0, 2.0, 3.0 and 4.0.
            DrawNotedText(painter, QPoint(int(t * (w - 60) + 35), h - 10),
                QString::number((t * modelWidth + minX) / 60, 'f', 1));
        }
        DrawNotedText(painter, QPoint(w - 35, h - 10), CITranslator::Str(GRAPH_TEXT_X_TITLE));
        DrawNotedText(painter, QPoint(6, 22), CITranslator::Str(GRAPH_TEXT_Y_TITLE));
    }
    m_bChartValid = true;
}

void CJXGraph::paintEvent(QPaintEvent*)
{
    if (!m_bChartValid)
        UpdateCache();
    QPainter painter(this);
    if (!m_Background.isNull())
        painter.drawPixmap(0, 0, m_Background);
    painter.drawPixmap(0, 0, m_Chart);
}
