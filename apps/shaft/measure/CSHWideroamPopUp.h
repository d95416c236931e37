#pragma once

#include "frame/popups/CJXModalWindow.h"

#include <QObject>

class CBBaseMeasurement;
class CJXMeasurementModel;
class QPainter;
class QRect;
class QWidget;

// The extended-range popup of the single-plane sensors over the measurement screen.
// Until its content is built, Exec ends at once as cancelled by the user:
// nothing is stored and nothing is sent to the sensor.
class CSHWideroamPopUp : public CJXModalWindow {
    Q_OBJECT
public:
    CSHWideroamPopUp(QWidget* parent, CJXMeasurementModel* model, bool automatic);
    ~CSHWideroamPopUp() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The result of a run the user cancelled.
    static constexpr int RESULT_CANCELLED = -1;

    int Exec();
};
