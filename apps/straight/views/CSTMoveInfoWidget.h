#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

// The strip above the move chart: its colour tells the state of the move
// (default, yellow while the sensor is not OK, green while it is) and it
// carries one centred line of text.
class CSTMoveInfoWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CSTMoveInfoWidget(QWidget* pParent = nullptr);
    ~CSTMoveInfoWidget() override;

    // 0 empty, 1 no move, 2 move with a sensor fault, 3 move with the sensor OK.
    void SetState(int a_iState, bool a_bUpdateText);
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    QString m_strText;
    int m_iState;
    QPixmap m_pixDefault;
    QPixmap m_pixGreen;
    QPixmap m_pixYellow;
};
