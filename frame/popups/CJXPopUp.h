#pragma once

#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>

class QMouseEvent;
class QPainter;
class QRect;

// A small skinned panel shown over the screen and run modally. Its skin is
// painted once per size into a cached background; joystick and keypad keys
// that its children leave stop here.
class CJXPopUp : public CJXModalWindow {
    Q_OBJECT
public:
    explicit CJXPopUp(QWidget* parent);
    ~CJXPopUp() override;

    // Unclamped move.
    virtual void SetPosition(int x, int y);
    void SetPosition(const QPoint& position) { SetPosition(position.x(), position.y()); }

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    // Loads the skin frame and copies its margins into the contents margins.
    virtual bool SetupSkin();
    virtual void PaintSkin(QPainter& painter, const QRect& rect);
    // The layout's minimum size with the contents margins, at least the
    // widget's own minimum size.
    virtual QSize MinimumSize() const;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;

    // The next paint loads the skin and paints the background again.
    void InvalidateBackground();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool m_bSkinLoaded = false;
    CJXPixmapFrame m_frame;
    bool m_bBackgroundValid = false;
    QPixmap m_background;

private:
    void Init();
};
