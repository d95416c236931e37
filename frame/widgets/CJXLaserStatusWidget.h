#pragma once

#include "devproto/CMDCommon.h"

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;
class QPaintEvent;
class QRect;
class QResizeEvent;

// A bar with a lamp in the colour of the laser position, a status text, a
// sweep that runs once per averaging period, an averaging icon and a
// temperature-warning icon. Every redraw goes into an off-screen picture; a
// paint event only copies it.
class CJXLaserStatusWidget : public QWidget {
    Q_OBJECT
public:
    // Interval of the sweep timer, in milliseconds.
    static constexpr int SWEEP_INTERVAL = 150;

    explicit CJXLaserStatusWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXLaserStatusWidget() override;

    void LoadPixmaps();
    void SetText(const QString& text, bool redraw);
    void SetStatus(CMDCommon::ELaserPosition position, bool error);
    void SetInitializing();
    void SetCustomErrorStatus();
    void SetLaserBrightError();
    void SetAveraging(double seconds);
    void ShowAveragingIcon(bool on);
    void ShowTemperatureWarning(bool on);
    void StartAnimation();
    void StopAnimation();
    void PaintWidget(const QRect& rect);

    const QString& GetText() const { return m_sText; }
    bool IsInitializing() const { return m_bInitializing; }
    bool IsSteady() const { return m_bSteady; }
    bool IsAveragingIconShown() const { return m_bAveragingIconShown; }
    bool IsTemperatureWarningShown() const { return m_bTemperatureWarningShown; }
    bool IsAnimationRunning() const { return m_Timer.isActive(); }
    int GetSweepPosition() const { return m_iSweepPosition; }
    int GetSweepLength() const { return m_iSweepLength; }
    const QPixmap& GetStateBackground() const { return m_StateBackground; }
    const QPixmap& GetOffscreenPixmap() const { return m_Offscreen; }

public slots:
    void slotPaintTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintWidget(QPainter& painter, const QRect& rect);
    void PaintLamp(const QPixmap& lamp);
    void RedrawAll();

    QString m_sText;
    bool m_bRedrawFromPlain = false;
    bool m_bInitializing = true;
    QPixmap m_StateBackground;
    QPixmap m_PlainBackground;
    QTimer m_Timer;
    int m_iSweepPosition = -1;
    int m_iSweepLength = 10;
    QPixmap m_DefaultLamp;
    QPixmap m_GreenLamp;
    QPixmap m_RedLamp;
    QPixmap m_YellowLamp;
    QPixmap m_OrangeLamp;
    bool m_bSteady = false;
    bool m_bAveragingIconShown = false;
    bool m_bTemperatureWarningShown = false;
    QPixmap m_Offscreen;
    int m_iLastLaserPosition = 0;
    // True while SetStatus hands other events their turn.
    bool m_bHandlingEvents = false;
};
