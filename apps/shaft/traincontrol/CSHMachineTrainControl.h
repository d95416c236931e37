#pragma once

#include "frame/widgets/CJXBDimensionsControl.h"

#include <QLinkedList>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QSize>

#include <memory>

class CBMachine;
class CBValue;
class QPaintDevice;
class QPainter;

// One coupling of the machine train with the machine on each side of it:
// the picture of the pair and its distances for entry. Values are the
// model's own objects; the base control edits them in place. Values still to
// be entered are marked red until their object reports a change.
class CSHMachineTrainControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    explicit CSHMachineTrainControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHMachineTrainControl() override;

    void Refresh();
    void ShowCurrentElement();
    void SelectShownCoupling();
    void FocusFirstDimension();
    void MarkSensorDistancesRed(bool on);
    void MarkMachineReferencesRed();
    // While an editing chain walks the undefined dimensions.
    bool IsEditingUndefinedDimensions() const { return m_bEditUndefined; }

    void CreateBackgroundPixmap() override;
    void EditCurrentDimension(int a_iKey) override;
    void OnDimensionEditing(int a_iIndex) override;
    virtual void CreateDimensions();

    void DrawMachine(QPainter& painter, CBMachine* machine, bool left, bool wide);
    static long GetMachineShapePixmapId(CBMachine* machine);
    void RenderTrain(QPaintDevice* device, const QSize& size);

    // Train index of the left machine shown; always even.
    int m_nFirstShownElement;
    // Only while RenderTrain paints for the report.
    bool m_bPrintMode;
    bool m_bShowUnit;

    // The grey of a pixel as the static machine shows it.
    static int GreyOf(int red, int green, int blue) { return (11 * red + 16 * green + 5 * blue) / 32; }
    // The picture in those greys, its alpha kept.
    static QPixmap GreyPixmap(const QPixmap& pixmap);

public slots:
    void slotRemoveRedFromSensorLsrDist();
    void slotRemoveRedFromSensorCpgDist();
    void slotRemoveRedFromLeftMachine1Reference();
    void slotRemoveRedFromRightMachine1Reference();
    void slotRemoveRedFromLeftMachine2Reference();
    void slotRemoveRedFromRightMachine2Reference();

protected:
    void AdjustShownWindow();
    void AddCouplingDimensions();
    void AddLeftMachineDimensions();
    void AddRightMachineDimensions();
    void AddSpeedDimension();
    void DropRedConnections();
    void ConnectRed(CBValue& value, void (CSHMachineTrainControl::*slot)());

    QLinkedList<int> m_lstRedSensorToCoupling;
    QLinkedList<int> m_lstRedSensorToLaser;
    QLinkedList<int> m_lstRedLeftReference;
    QLinkedList<int> m_lstRedRightReference;
    // The connections the last CreateDimensions pass made to the red slots.
    QList<QMetaObject::Connection> m_RedConnections;
    // The sensor-to-laser distance as it was when the running entry began:
    // a refused entry gives it back.
    std::unique_ptr<CBValue> m_pLaserBeforeEntry;

private:
    void Init();
};
