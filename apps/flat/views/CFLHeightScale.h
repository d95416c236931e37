#pragma once

#include "frame/widgets/CJXDrawnLayout.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QStringList>
#include <Qt>

class QPainter;
class QRect;

// The height scale beside the surface of the graphical results: the lamps
// of the tolerance bands from the highest heights down to the lowest, as
// the points show them, the heights that part them and the unit on top.
// Without a tolerance the points have no band colours, and the scale shows
// nothing.
class CFLHeightScale : public CJXWidget, public CJXDrawnLayout {
    Q_OBJECT
public:
    enum : int { LAMPS = 9 };

    explicit CFLHeightScale(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLHeightScale() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The heights between the lamps, from the top; empty without a tolerance.
    static QStringList GetLimitTexts();
    // The unit of the heights; empty without a tolerance.
    static QString GetUnitText();
    // The picture of lamp 0 to LAMPS - 1.
    static QPixmap GetLamp(int index);

    // The band lamps from the top: above the tolerance, above half, a
    // quarter and a tenth of it, within a tenth, then the same below zero.
    QPixmap m_aLamps[LAMPS];
};
