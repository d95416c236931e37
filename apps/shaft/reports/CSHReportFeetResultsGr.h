#pragma once

#include "apps/shaft/results/CSHFeetResultsControl.h"

#include <QPixmap>
#include <QString>

class QPainter;

// The feet results graph rendered off screen for the report: the graph of a
// group of machines with the tolerance picture, the targets picture, the
// coupling's two result values with their signs and the feet values of the
// machines beside the coupling; for three machines and more also the
// following coupling.
class CSHReportFeetResultsGr : public CSHFeetResultsControl {
    Q_OBJECT
public:
    explicit CSHReportFeetResultsGr(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHReportFeetResultsGr() override;

    // Paints the group starting at machine index `group` into the picture;
    // the train controller's current element is the same afterwards.
    void RenderToPixmap(QPixmap& picture, int group);
    QPixmap GetToleranceIcon();
    QPixmap GetTargetIcon(int trainIndex);
    QPixmap GetValueBox();
    void DrawFeetValues(QPainter& painter, int couplingIndex, bool rightSide);
    QString GetUnitText();
};
