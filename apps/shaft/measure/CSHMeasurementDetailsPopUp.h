#pragma once

#include "frame/popups/CJXModalWindow.h"

#include <QObject>

class CBBaseMeasurement;
class CJXMeasurementModel;
class QPainter;
class QRect;
class QWidget;

// Shows the details of a stored measurement modally.
// Until its content is built, Exec ends at once as cancelled by the user:
// nothing is stored and nothing is sent to the sensor.
class CSHMeasurementDetailsPopUp : public CJXModalWindow {
    Q_OBJECT
public:
    explicit CSHMeasurementDetailsPopUp(QWidget* parent);
    ~CSHMeasurementDetailsPopUp() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The result of a run the user cancelled.
    static constexpr int RESULT_CANCELLED = -1;

    int Exec(CBBaseMeasurement* measurement);
};
