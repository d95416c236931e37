#pragma once

#include "basemodel/SCouplingResult.h"

#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

class CBMachine;
class QLabel;
class QPainter;
class QPaintEvent;

// The small graphic of one result direction of the all-in-one view: the two
// machines beside the current coupling, tilted and shifted by the sign of
// their corrections, yellow arrows at the feet that have to move, a row of
// value boxes with the feet corrections and a tolerance symbol at the top.
// Everything is drawn into an off-screen picture at the first paint after
// Invalidate(); later paints only copy it.
class CSHAllInOneControl : public QWidget {
    Q_OBJECT
public:
    // A foot difference, offset or correction up to this (mm) counts as zero.
    static const double ZERO_LIKE;

    explicit CSHAllInOneControl(QWidget* parent = nullptr);
    ~CSHAllInOneControl() override;

    void Init();
    // Shown after the owner's next Invalidate().
    void SetDirection(EDirection direction) { m_eDirection = direction; }
    EDirection GetDirection() const { return m_eDirection; }
    void SetShowValues(bool show) { m_bShowValues = show; }
    bool IsShowValues() const { return m_bShowValues; }

    // The drawing is rebuilt at the next paint.
    virtual void Invalidate();
    virtual double GetMachineAngle(CBMachine* machine, int side);
    virtual int GetMachineShift(CBMachine* machine, int side);
    virtual void CalculateFeetValues();
    virtual void UpdateFixedMachines();
    virtual void DrawFeetBoxes(QPainter& painter);
    virtual void SetFeetTexts();
    virtual void SetValueText(QLabel* label, double value);

protected:
    void paintEvent(QPaintEvent* event) override;

    void DrawMachines(QPainter& painter);
    void DrawMachine(QPainter& painter, QPixmap& picture, CBMachine* machine, int x, int y, int side);
    void DrawFeetArrows(CBMachine* machine, QPainter& painter, int side, int pictureWidth);
    void DrawArrow(QPainter& painter, const QPointF& origin, double length);
    static QPolygonF CreateArrowPolygon(double length, bool down);
    void UpdateToleranceSymbol();
    void SetLabelAlignment(bool left, QLabel* label);
    bool HasMeasurements() const;
    bool HasMeasurementUsedToAverage() const;
    // The element beside the current coupling of the drawn view: side 0 left, 1 right.
    static CBMachine* NeighbourMachine(int side);

    EDirection m_eDirection;
    bool m_bMachineFixed;
    bool m_bLeftMachineFixed;
    QLabel* m_apValueLabels[4];
    QLabel* m_pToleranceLabel;
    QPixmap m_BackBuffer;
    double m_adFeetValues[4];
    bool m_bStale;
    bool m_bShowValues;
    int m_iLeftEmptySlot;
    int m_iRightEmptySlot;
};
