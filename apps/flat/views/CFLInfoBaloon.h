#pragma once

#include "apps/flat/views/CFLInfoBaloonItem.h"
#include "apps/level/views/CLVInfoBaloon.h"

#include <Qt>

class QPainter;
class QRect;
class QWidget;

// A framed panel of caption and value rows, centred vertically. It handles
// no keys: with the focus it marks its current row and shows that row's
// hint on the status bar.
class CFLInfoBaloon : public CLVInfoBaloon {
    Q_OBJECT
public:
    explicit CFLInfoBaloon(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLInfoBaloon() override;

    // Takes the row (null is ignored); the caller repaints.
    void AddItem(CFLInfoBaloonItem* item) { AddBaloonItem(item); }
    // Null out of range.
    const CFLInfoBaloonItem* GetItem(int index) const
    {
        return static_cast<const CFLInfoBaloonItem*>(GetBaloonItem(index));
    }

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetCurrentItem() const { return m_iCurrentItem; }
};
