#pragma once

#include "frame/widgets/CJXDrawnLayout.h"
#include "basemodel/SCouplingResult.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

class CBFixation;
class CBMachine;
class CBPolygonLine;
class QPainter;
class QRect;
class QResizeEvent;

// The graphic of the feet corrections: a row of machine slots, each with the
// machine's picture on a line between the heights of its computed ends, its
// feet as markers on that line, yellow arrows for the way each moveable
// foot has to go, the zero line and, for two machines, the tolerance
// envelope of the current coupling. Everything is drawn into an off-screen
// picture by UpdateGraph; painting only copies that picture.
class CSHFeetResultsControl : public CJXWidget, public CJXDrawnLayout {
    Q_OBJECT
public:
    explicit CSHFeetResultsControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHFeetResultsControl() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    // The text of a foot's correction (internal unit) as the feet screens
    // show it: the results' decimals of the current unit; "---" when
    // undefined. A foot whose text reads zero gets no arrow.
    static QString FootValueText(double value);
    static bool IsShownAsZero(double value);
    // The machine of a slot; null outside the train or without current coupling.
    virtual CBMachine* GetMachine(int slot) const;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void Init();
    void UpdateGraph();
    void RedrawCachedDrawing() override { UpdateGraph(); }

    // 2 to 6 slots; other values keep the mode, the graph is redrawn anyway.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_iViewMode; }
    // The caller redraws.
    void SetDirection(EDirection direction) { m_eDirection = direction; }
    EDirection GetDirection() const { return m_eDirection; }
    void SetShowCorrectionArrows(bool show);
    void SetSelectionVisible(bool visible);
    void SetOverviewMode(bool overview) { m_bOverviewMode = overview; }

    // Machines drawn red (the move screen's machines being moved); only
    // they get correction arrows.
    void AddMarkedMachine(const CBMachine* machine);
    void ClearMarkedMachines();
    void InvalidateMachinePictures() { m_bMachinePixmapsValid = false; }
    bool IsMachineMarked(int slot) const;
    bool HasMarkedMachines() const { return !m_MarkedMachines.isEmpty(); }

    // The selection frame over one foot: slots and feet wrap around.
    void SelectFoot(int slot, int foot);
    void SelectFirstFoot();
    void SelectLastFoot();
    void SelectNextFoot();
    void SelectPreviousFoot();
    // Slot and foot under the selection frame.
    int GetSelectedMachineIndex() const { return m_iSelectedMachine; }
    int GetSelectedFootIndex() const { return m_iSelectedFoot; }
    bool IsFirstFootSelected() const;
    bool IsLastFootSelected() const;
    // Null while the selection frame is hidden.
    CBMachine* GetSelectedMachine() const;
    CBMachine* GetSelectedMachineInView() const;
    // The document's fixation under the frame, mirrored while the view is rotated.
    CBFixation* GetSelectedFoot() const;
    CBFixation* GetSelectedFixation() const;
    // Mirrors the selection when the train view was rotated since the last call.
    void UpdateSelectionForRotation();

    // The document's machine of a slot as the rotated view shows it.
    CBMachine* GetMachineInView(int slot) const;
    int GetNumberOfFeet(int slot) const;
    bool IsFootStatic(int slot, int foot) const;
    int GetTotalNumberOfFeet() const;
    QPointF GetFootPosition(CBFixation* fixation) const;
    QPixmap GetMachinePicture(int slot) const;
    int GetNumberOfElements() const;

    // Geometry of the graph from the alignment polygon.
    void CalculateLineCoordinates(QVector<double>& left, QVector<double>& right, QVector<bool>& danger);
    double FindZeroPoint(const QList<QPointF>& points, CBMachine* machine) const;
    bool DetectDanger(CBPolygonLine* line, double t, CBMachine* machine) const;
    // Pixels above the zero line for a model value: at most 50.
    static double CompressValue(double value);
    void GetMachineLineValues(int slot, double& start, double& end, QVector<double>& feet) const;

    // The tolerance envelope of the current coupling.
    bool AreToleranceEnvelopesShown() const;
    void DrawToleranceEnvelope(QPainter& painter, const QPointF& left, const QPointF& right, int machine);
    void DrawToleranceCone(QPainter& painter, const QPointF& apex, QPointF& first, QPointF& second);
    void DrawToleranceBracket(QPainter& painter, QPointF& first, QPointF& second, bool ticksRight);
    void GetToleranceColor(QColor& colour) const;
    int GetActiveMachineSlot() const;

    // Written directly by the screens that embed the graph: the view of
    // every train-controller lookup (the enhanced overview shows view 1) and
    // the move screen's temperature warning.
    int m_iViewIndex;
    bool m_bShowTemperatureWarning;

protected:
    void resizeEvent(QResizeEvent* event) override;

    void RegeneratePolygon();
    void UpdateMachinePictures();
    // A foot of a slot whose drawn zero crossing falls between other feet
    // than the true one stands at its true place along the line.
    void PlaceFootAlongPlanes(int slot, int foot, double x, double width, double& footX) const;
    void DrawMachine(QPainter& painter, QPointF& left, QPointF& right, const QPixmap& picture, int slot);
    // How far the thermal growth mark on a slot's drawn picture reaches
    // above and below its line; 0 without mark.
    double GetGrowthMarkReach(int slot, const QPointF& left, const QPointF& right, const QPixmap& picture) const;
    // The overview label of a slot's machine: its text, the box it is drawn
    // in and the text flags; false where the slot has no label.
    bool GetMachineLabel(QPainter& painter, int slot, const QPointF& left, const QPointF& right, double markReach,
        QString& text, QRect& box, int& flags) const;
    void DrawFoot(QPainter& painter, const QPointF& position, bool isStatic, bool selected, bool single);
    // The arrow of a moveable foot's correction at its marker.
    void DrawCorrectionArrow(QPainter& painter, const QPointF& marker, double correction);
    // Its start and signed length (positive downward), before the shortest
    // length applies.
    void PlaceCorrectionArrow(const QPointF& marker, double correction, QPointF& start, double& length) const;
    void DrawArrow(QPainter& painter, const QPointF& start, double length);
    // The outline DrawArrow fills.
    static QPolygonF ArrowOutline(const QPointF& start, double length);
    static QPolygonF CreateArrowPolygon(double length, bool down);
    bool GetToleranceValues(double& first, double& second) const;
    bool GetCouplingResults(double& first, double& second) const;
    double GetMachineScale() const;
    bool IsViewRotated() const;

    // The report graph writes the rendering flag (set while it renders the
    // widget into a report), the first machine, the direction and the
    // result type directly.
    bool m_bReportRendering;
    int m_iSelectedFoot;
    int m_iSelectedMachine;
    bool m_bSelectionVisible;
    QVector<QPixmap> m_MachinePixmaps;
    QPixmap m_GraphPixmap;
    CJXPixmapFrame m_SelectionFrame;

    // The result direction shown: vertical (machines from the side) or horizontal.
    EDirection m_eDirection;
    QList<const CBMachine*> m_MarkedMachines;
    QMap<CBFixation*, QPointF> m_FootPositions;
    int m_iViewMode;
    // Machine index of slot 0 outside the two-machine view.
    int m_iFirstMachine;
    bool m_bShowCorrectionArrows;
    bool m_bOverviewMode;
    EResultType m_eResultType;
    // What the first envelope visit of a redraw leaves for the second.
    double m_dCouplingEndOffset;
    double m_dRise;
    bool m_bMachinePixmapsValid;
    // The train controller's rotation at the last UpdateSelectionForRotation.
    bool m_bLastRotation;
};
