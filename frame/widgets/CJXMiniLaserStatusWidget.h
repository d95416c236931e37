#pragma once

#include "devproto/CMDCommon.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QLabel>
#include <QSize>

class QKeyEvent;
class QMovie;
class QPainter;
class QRect;

// A small lamp that plays a green, yellow or red animation by the laser
// position, or shows the inactive picture. Keys travel on to the window.
class CJXMiniLaserStatusWidget : public QLabel, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    static constexpr int PREFERRED_WIDTH = 25;
    static constexpr int PREFERRED_HEIGHT = 25;
    // The averaging time at which the animations play at their own speed.
    static constexpr double FRAME_DURATION = 0.25;

    explicit CJXMiniLaserStatusWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXMiniLaserStatusWidget() override;

    void SetStatus(CMDCommon::ELaserPosition position, bool error);
    void UpdateStatus();
    void SetAveraging(double seconds);
    void StartAnimation();
    void StopAnimation();

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool OnHardKey(int key) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;

    QSize sizeHint() const override;

    int GetState() const { return m_iState; }
    bool IsRunning() const { return m_bRunning; }
    QMovie* GetRedMovie() const { return m_pRedMovie; }
    QMovie* GetGreenMovie() const { return m_pGreenMovie; }
    QMovie* GetYellowMovie() const { return m_pYellowMovie; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();

    int m_iState = 0;
    bool m_bStateShown = false;
    bool m_bRunning = false;
    QMovie* m_pRedMovie = nullptr;
    QMovie* m_pGreenMovie = nullptr;
    QMovie* m_pYellowMovie = nullptr;
};
