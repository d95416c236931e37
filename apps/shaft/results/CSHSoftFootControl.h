#pragma once

#include "frame/widgets/CJXBDimensionsControl.h"

#include <QPixmap>
#include <QSize>

class CBMachine;
class CBSFFeetState;
class CBSFFoot;
class QPaintDevice;
class QPainter;
class QRect;
class QResizeEvent;

// The current machine seen from above with its four feet and their
// soft-foot values, which are the model's own value objects edited in place.
// The control keeps no copy of the model: UpdateControl rebuilds it.
class CSHSoftFootControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    // Selected positions: 1 to 4 the feet, 5 the result face.
    enum : int {
        POSITION_NONE = -1,
        POSITION_LEFT_BACK = 1,
        POSITION_RIGHT_BACK = 2,
        POSITION_RIGHT_FRONT = 3,
        POSITION_LEFT_FRONT = 4,
        POSITION_RESULT = 5,
    };

    explicit CSHSoftFootControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHSoftFootControl() override;

    // False when the current machine cannot carry soft-foot values.
    bool UpdateControl();
    int GetSelectedFoot() const { return m_iSelectedPosition; }
    // Switching on from off starts the selected foot's reading at 0.
    void SetMeasuringMode(bool on);
    bool IsMeasuringMode() const { return m_bMeasuringMode; }
    void ClearSelectedFoot();
    void ClearAllFeetValues();
    // Moves the selection on after a reading.
    void SelectNextFoot();
    bool AreEnoughFeetMeasured() const;
    bool IsEveryFootMeasured() const;
    // Whether a foot's hint shows when the joystick selects it.
    void SetSelectionHintVisible(bool visible) { m_bSelectionHint = visible; }
    void RepaintControl() { update(); }
    // Paints the control without background and selection onto another device.
    void DrawTo(QPaintDevice* device, const QSize& size);
    // For a picture of the document as it stands (a report): UpdateControl
    // then adds no measurement and writes nothing into the current one.
    void SetPictureOnly(bool on) { m_bPictureOnly = on; }

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void EditCurrentDimension(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void DrawCouplingPicture(QPainter& painter);

    // The picture of the machine type; -1 without machine or for another type.
    static long GetMachinePixmapId(CBMachine* machine);

protected:
    // A resize recomputes nothing.
    void resizeEvent(QResizeEvent* event) override;

private:
    void Init();
    static CBSFFeetState* CurrentMeasurement();
    bool AreAllFeetWithinLimit() const;
    CBSFFoot* GetSelectedSoftFoot() const;
    void ZeroSelectedFoot();
    int GetFirstUnmeasuredFoot() const;
    // Focus loop and frame on a foot, off on the result face.
    void ShowFocusOnFoot(bool on);
    void FocusFoot(int position);

    QPixmap m_LeftBackFootFocus;
    QPixmap m_LeftBackFoot;
    QPixmap m_RightBackFootFocus;
    QPixmap m_RightBackFoot;
    QPixmap m_LeftFrontFootFocus;
    QPixmap m_LeftFrontFoot;
    QPixmap m_RightFrontFootFocus;
    QPixmap m_RightFrontFoot;
    QPixmap m_MachineCanvas;
    QPixmap m_Labels;
    QPixmap m_ResultGood;
    QPixmap m_ResultBad;
    QPixmap m_ResultUndefined;
    QPixmap m_WrenchLeftBack;
    QPixmap m_WrenchLeftFront;
    QPixmap m_WrenchRightBack;
    QPixmap m_WrenchRightFront;
    QPixmap m_Background;
    QPixmap m_UnitMm;
    QPixmap m_UnitMils;
    QPixmap m_UnitThou;
    QPixmap m_ResultFocus;

    int m_iSelectedPosition;
    bool m_bMeasuringMode;
    bool m_bSelectionHint;
    bool m_bPrinting;
    bool m_bPictureOnly = false;
};
