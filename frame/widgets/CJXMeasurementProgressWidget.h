#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "frame/widgets/CJXWidget.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>

#include <functional>

class QPainter;
class QRect;
class QResizeEvent;

// The round progress dial of the measurement screens: a disc for the shaft,
// the mode picture, a tick per point, the covered and the unusable ranges,
// the direction arrow and the sensor on the rim. Angles in degrees, 0 up,
// clockwise on the screen.
class CJXMeasurementProgressWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXMeasurementProgressWidget(
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXMeasurementProgressWidget() override;

    void SetControlPosition(int x, int y, int r);
    void SetMeasurementType(CBBaseMeasurement::EMeasurementMode mode);
    void SetMeasurementDirection(CBBaseMeasurement::EMeasurementDirection direction);
    void SetSensorConnected(bool connected);
    void ShowSensorAngle(bool show);
    void ShowMeasuredPointsNumbers(bool show);
    void DisablePaiting(bool disable);

    void SetStaticPixmap(int id) { m_iStaticPixmap = id; }
    void SetMultiPointPixmap(int id) { m_iMultiPointPixmap = id; }
    void SetSweepPixmap(int id) { m_iSweepPixmap = id; }
    void SetPassModePixmap(int id) { m_iPassModePixmap = id; }
    void SetCWPixmap(int id) { m_iCWPixmap = id; }
    void SetCCWPixamp(int id) { m_iCCWPixmap = id; }
    void SetLaserPixmap(int id) { m_iLaserPixmap = id; }

    void RepaintEmptyWidget(bool reset);
    void MoveSensorToAngle(double angle);
    void SetMeasuredPoint(double angle, const QColor& colour);
    // A sweep's covered degrees as the sectors they form: each an arc along
    // the rim between two ticks, so that a whole turn stays readable.
    void SetMeasuredSectors(const QList<double>& angles, const QColor& colour);
    // The whole degrees of the angles grouped into runs whose neighbours lie
    // at most SECTOR_GAP degrees apart, as pairs of first and last degree; a
    // run through 0 is one sector, from its first degree above 0 round to
    // its last.
    static QList<QPair<int, int>> CoveredSectors(const QList<double>& angles);
    // The most angles the dial takes: one per whole degree.
    static constexpr int MAX_ANGLES = 360;
    static constexpr int SECTOR_GAP = 15;
    void SetMeasuredRange(double start, double end, const QColor& colour);
    void SetPassModeMeasuredRange(double start, double end, const QColor& colour);
    void AddMeasuredRangeWrong(double a, double b);
    void DeleteWrongRanges(double a, double b);
    void DeleteWrongRange(double x, double y);
    void ClearMeasuredRanges();

    double GetSensorAngle() const { return m_dSensorAngle; }
    bool IsSensorConnected() const { return m_bSensorConnected; }
    int GetNumberOfPoints() const { return m_iNumberOfPoints; }
    int GetMeasurementType() const { return m_iMeasurementMode; }
    const QList<double>& GetWrongRanges() const { return m_aWrongRanges; }

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void PaintSensorRepresentation();
    virtual void RemoveSensorRepresentation();
    virtual void PaintLaser(QPainter& painter);

    static const QColor TRANSPARENT_COLOR;
    static const QColor HALF_TRANSPARENT_COLOR;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Init();
    // The area the sensor line and picture take at the current angle.
    QRect SensorRect() const;
    int ModePixmapId() const;
    void DrawDirectionArrow(QPainter& painter);
    void DrawPie(QPainter& painter, double start, double span);
    void DrawSector(QPainter& painter, int first, int last);
    // Redraws the range layer: `drawPies` fills the pies with the brush set
    // to `colour`, then the direction arrow goes on top.
    void PaintRangeLayer(const QColor& colour, const std::function<void(QPainter&)>& drawPies);
    void RequestRepaint();

    double m_dSensorAngle;
    int m_iStaticPixmap;
    int m_iMultiPointPixmap;
    int m_iSweepPixmap;
    int m_iPassModePixmap;
    int m_iCWPixmap;
    int m_iCCWPixmap;
    int m_iCenterX;
    int m_iCenterY;
    int m_iRadius;
    int m_iNumberOfPoints;
    bool m_bSensorConnected;
    bool m_bShowPointNumbers;
    QPixmap m_BackgroundLayer;
    int m_iLaserPixmap;
    QPixmap m_PointsLayer;
    QPixmap m_RangeLayer;
    bool m_bPaintingEnabled;
    bool m_bShowSensorAngle;
    int m_iMeasurementMode;
    int m_iMeasurementDirection;
    QList<double> m_aWrongRanges;
    QMap<int, QColor> m_PointColours;
};
