#pragma once

#include "devproto/CMDCommon.h"
#include "frame/popups/CJXPopUp.h"

#include <QDateTime>
#include <QSize>

class CJXPrismAdjustDelegate;
class QPaintEvent;
class QPainter;
class QRect;
class QResizeEvent;

// Guides the adjustment of the prism or sensor: the owner feeds it the beam
// position and the laser state, a painter chosen by the view mode shows the
// arrows. Opened with auto-close, it ends itself once the beam has stayed
// inside the tolerance for more than 3 seconds.
class CJXPrismAdjustPopUp : public CJXPopUp {
    Q_OBJECT
public:
    enum EViewModes { VIEW_MODE_PRISM = 1, VIEW_MODE_GYRENTA = 2, VIEW_MODE_DORV = 3 };

    static constexpr int PREFFERED_WIDTH = 190;
    static constexpr int PREFFERED_HEIGHT = 170;
    // Whole seconds the beam must stay inside before the popup closes itself.
    static constexpr int AUTO_CLOSE_SECONDS = 3;

    explicit CJXPrismAdjustPopUp(QWidget* parent);
    CJXPrismAdjustPopUp(QWidget* parent, EViewModes mode);
    ~CJXPrismAdjustPopUp() override;

    virtual CJXPrismAdjustDelegate* CreateDelegate();
    void SetGyrentaMode(EViewModes mode);
    void ShowAdjustmentArrows(bool on);
    void ShowNonModal();
    int Show(bool autoClose);

    CJXPrismAdjustDelegate* GetDelegate() const { return m_pDelegate; }
    EViewModes GetViewMode() const { return m_eViewMode; }
    bool AreAdjustmentArrowsShown() const { return m_bShowArrows; }
    bool IsAutoClose() const { return m_bAutoClose; }
    const QDateTime& GetInsideToleranceSince() const { return m_InsideSince; }

    QSize sizeHint() const override;
    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool SetupSkin() override;
    void PaintSkin(QPainter& painter, const QRect& rect) override;

    // Set by the owner: half the width and height of the end area.
    double m_dXHalfRange = 0.0;
    double m_dYHalfRange = 0.0;

public slots:
    void slotLaserState(CMDCommon::ELaserPosition a_eState);
    void slotPositionChanged(double a_dXPosition, double a_dYPosition);
    void slotPositionChanged(
        double a_dXPosition1, double a_dYPosition1, double a_dXPosition2, double a_dYPosition2);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CheckAutoClose(double dx, double dy);
    static QDateTime Now();

    CJXPrismAdjustDelegate* m_pDelegate = nullptr;
    bool m_bAutoClose = false;
    QDateTime m_InsideSince;
    bool m_bShowArrows = true;
    EViewModes m_eViewMode = VIEW_MODE_PRISM;
};
