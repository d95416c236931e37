#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class CMDDeviceInterface;
class QPainter;
class QRect;
class QResizeEvent;

// Where the laser beam hits the detector: a target with axes, the centred
// area of the current sensor, the dot, an optional trail, the sensor's name,
// a caption and a warning line. Positions come in the sensor's length unit.
class CJXLaserPositionWidget : public CJXWidget {
    Q_OBJECT
public:
    // The system's undefined value.
    static constexpr double UNDEFINED_VALUE = -999.666;

    explicit CJXLaserPositionWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXLaserPositionWidget() override;

    void SetDisplayMaxValues(double x, double y);
    void SetLaserPosition(double x, double y, const QColor& traceColour);
    void SetLaserPositionOutOfRange();
    void ResetLaser();
    void SetInitializing();
    void SetAutoSensorName();

    int GetXInWidgetCoordinates(double x);
    int GetYInWidgetCoordinates(double y);

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void PaintAxisAndCircle(QPainter& painter);
    virtual void PaintSensorName(QPainter& painter);
    virtual QPixmap GetBackgroundPixmap();
    virtual void Repaint();

    void PaintLaserIndicator(QPainter& painter);
    void PaintTraceIndicator(QPainter& painter, const QColor& colour);
    // The centred area's marker (dashed band or its rectangle or circle),
    // drawn when `marker` holds; leaves the pen for the axes.
    void PaintCentredArea(QPainter& painter, CMDDeviceInterface* sensor, bool marker, int left, int top,
        int r, int bandTop, int bandBottom);

    const QString& GetSensorName() const { return m_sSensorName; }
    double GetScale() const { return m_dScale; }
    bool IsLaserDotVisible() const { return m_iLaserVisible != 0; }

    // The sensor on the current measurement channel, or null.
    static CMDDeviceInterface* GetCurrentSensor();
    // An area width as whole units; 0 for a width that is not a finite
    // number or does not fit.
    static int AreaWidthToInt(double width);
    // Truncation toward zero that never overflows: not-a-number gives 0,
    // values beyond the int range the nearest limit.
    static int TruncateToInt(double value);

    static const QColor BACKGROUNDCOLOR;
    static const QColor LASERCOLOR;
    static const QColor TRACINGCOLOR;
    static const QColor MIDDLECOLOR;

    // Fields the owners write directly.
    bool m_bBandMode = false;
    bool m_bTraceMode = false;
    QString m_sCaption;
    bool m_bShowSensorName = true;
    bool m_bWarningShown = false;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A position that is not a finite number counts as undefined.
    static double FiniteOrUndefined(double value);
    void ReadAreaWidths();
    // The warning text in red, at most `maxChars` long, at the top of `rect`;
    // leaves the painter's pen and font as they were.
    void PaintWarning(QPainter& painter, const QRect& rect, int maxChars);

    int m_iLaserX = 0;
    int m_iLaserY = 0;
    double m_dDisplayMaxX = 0.0;
    double m_dDisplayMaxY = 0.0;
    double m_dScale = 0.0;
    int m_iHalfWidth = 0;
    int m_iHalfHeight = 0;
    int m_iOuterAreaWidth = 6000;
    int m_iCenteredAreaWidth = 2500;
    int m_iLaserVisible = 0;
    QPixmap m_BackgroundPixmap;
    QPixmap m_LaserPixmap;
    QString m_sSensorName;
};
