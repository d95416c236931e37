#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QPixmap>

class QPainter;
class QRect;

// The result reference (laser or best-fit line) and the tolerance mode
// (automatic or manual) of the current work as two icons, right-aligned.
class CFLResultTypeIndicator : public CJXWidget {
public:
    explicit CFLResultTypeIndicator(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultTypeIndicator() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    // Other screens draw the icons into their own areas with this.
    void Draw(QPainter& painter, const QRect& rect);

    QPixmap m_ToleranceManual;
    QPixmap m_ToleranceAuto;
    QPixmap m_ReferenceLaser;
    QPixmap m_ReferenceBestFit;

private:
    void Init();
};
