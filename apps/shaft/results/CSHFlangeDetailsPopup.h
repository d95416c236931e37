#pragma once

#include "apps/shaft/results/Ui_CSHFlangeDetailsPopup.h"
#include "frame/popups/CJXTitledPopup.h"

#include <QPixmap>
#include <QSize>

class CBFlange;
class QShowEvent;
class QWidget;

// A quick look from the feet results at the corrections of one flange's
// bolts, with a reference of its own that the joystick changes.
class CSHFlangeDetailsPopup : public CJXTitledPopup, public Ui::CSHFlangeDetailsPopup {
    Q_OBJECT
public:
    explicit CSHFlangeDetailsPopup(QWidget* parent);
    ~CSHFlangeDetailsPopup() override;

    // Returns when the popup has been closed.
    void ShowFlangeDetails(CBFlange* flange);

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    int GetCurrentRow() const { return m_iCurrentRow; }

    static const QSize POPUP_SIZE;
    static const QSize FLANGE_SIZE;
    // Kept between popups, apart from the flange corrections screen's.
    static int RESULT_MODE;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Init();
    void FillBoltList();
    void UpdateView();
    QPixmap CreateFlangePixmap();
    void UpdateScrollArrows();
    void UpdateTitle();
    bool HasFlangeCouplingMeasurement();

    CBFlange* m_pFlange;
    int m_iCurrentRow;
    QPixmap m_pixArrowUp;
    QPixmap m_pixArrowDown;
};
