#pragma once

#include <QPixmap>

class QPainter;
class QRect;

// Paints, from a rectangle's right edge leftwards, the icons of the result
// reference, the result type and the tolerance mode of the current work.
class CSTResultTypeIndicator {
public:
    CSTResultTypeIndicator();
    virtual ~CSTResultTypeIndicator();

    void Paint(QPainter& painter, const QRect& rectangle);

    QPixmap m_pixToleranceManual;
    QPixmap m_pixToleranceAuto;
    QPixmap m_pixReferenceLaser;
    QPixmap m_pixReferenceBestFit;
    QPixmap m_pixLaser;
    QPixmap m_pixTargets;
};
