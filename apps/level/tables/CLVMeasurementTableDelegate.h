#pragma once

#include "apps/level/tables/CLVBarPictures.h"
#include "apps/level/tables/CLVTableDelegate.h"

#include <QPixmap>

class QModelIndex;
class QObject;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Paints a cell of a measurement table (the readings of one point): a bar
// of skin pictures (caption row, normal or focused row), the average and
// manual marks of the reading, then the text. Each program numbers the
// item roles itself and may add marks of its own.
class CLVMeasurementTableDelegate : public CLVTableDelegate {
public:
    CLVMeasurementTableDelegate(QObject* parent, int averageRole, int manualRole, int captionRole);
    ~CLVMeasurementTableDelegate() override;

    // The bars and the two marks from the display scheme.
    void LoadPixmaps();

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    CLVBarPictures m_Caption;
    CLVBarPictures m_Normal;
    CLVBarPictures m_Focused;
    QPixmap m_AveragePixmap;
    QPixmap m_ManualPixmap;

protected:
    // The reading's marks over the bar of `cell`, before the text.
    virtual void PaintMarks(QPainter* painter, const QRect& cell, const QModelIndex& index) const;

private:
    const int m_iAverageRole;
    const int m_iManualRole;
    const int m_iCaptionRole;
};
