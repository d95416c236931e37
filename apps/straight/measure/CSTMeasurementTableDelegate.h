#pragma once

#include "apps/level/tables/CLVMeasurementTableDelegate.h"

#include <QPixmap>

class QModelIndex;
class QObject;
class QPainter;
class QRect;

// Paints a cell of the straightness program's measurement table: the
// header, normal or focused bar, the marks of the reading, then the text.
class CSTMeasurementTableDelegate : public CLVMeasurementTableDelegate {
public:
    // The straightness program's own numbering: extended and move readings
    // have marks of their own, so the header row is 40 (38 in flatness).
    enum ERole : int {
        ROLE_USED_TO_AVERAGE = 36,
        ROLE_MANUAL_MEASUREMENT = 37,
        ROLE_EXTENDED_MEASUREMENT = 38,
        ROLE_MOVE_MEASUREMENT = 39,
        ROLE_HEADER_ROW = 40,
    };

    explicit CSTMeasurementTableDelegate(QObject* parent);
    ~CSTMeasurementTableDelegate() override;

    // The bars and all four marks.
    void LoadPictures();

    QPixmap m_ExtendPixmap;
    QPixmap m_MovePixmap;

protected:
    void PaintMarks(QPainter* painter, const QRect& cell, const QModelIndex& index) const override;
};
