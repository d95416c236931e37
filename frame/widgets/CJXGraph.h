#pragma once

#include "frame/widgets/CJXDrawnLayout.h"

#include <QLabel>
#include <QPixmap>

class CJXGraphModel;
class QPaintEvent;

// Plots a graph model as a line chart over a background picture: y from 0 to
// 100, x labelled in units of x / 60.
class CJXGraph : public QLabel, public CJXDrawnLayout {
    Q_OBJECT
public:
    explicit CJXGraph(QWidget* parent = nullptr);
    ~CJXGraph() override;

    // The model is not owned.
    void SetModel(CJXGraphModel* model);
    void InvalidateGraphData();
    void SetBackgroundPixmap(QPixmap& pixmap);
    void UpdateCache();
    void RedrawCachedDrawing() override { m_bChartValid = false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CJXGraphModel* m_pModel;
    QPixmap m_Background;
    QPixmap m_Chart;
    bool m_bChartValid;
};
