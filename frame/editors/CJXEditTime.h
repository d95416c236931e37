#pragma once

#include "frame/editors/Ui_FJXEditTime.h"
#include "frame/popups/CJXPopUp.h"

#include <QDateTime>
#include <QPen>
#include <QPixmap>
#include <QTime>

class CJXPixmapFrame;
class QPainter;
class QRect;
class QTimer;
class QWidget;

// Sets the clock: an analogue face over hour, minutes and (in 12-hour
// display) AM/PM. The edited time runs on second by second; leaving with
// Back or a screen key writes today's date with it to the clocks.
class CJXEditTime : public CJXPopUp, public Ui::FJXEditTime {
    Q_OBJECT
public:
    enum EField : int { FIELD_HOUR = 1, FIELD_MINUTES = 2, FIELD_AMPM = 3 };

    static constexpr long PICTURE_CLOCK = 0x3000011;
    static constexpr long PICTURE_CLOCK_AMPM = 0x300006d;
    static constexpr long PICTURE_CLOCK_CENTER = 0x3000012;
    static constexpr int TICK_MS = 1000;

    explicit CJXEditTime(QWidget* parent);
    ~CJXEditTime() override;

    // Runs the editor from the hour field; 0 when it closed itself, -1 when
    // it was already running.
    int Show();

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool SetupSkin() override;

    void UpdateToolbarMessage();
    void SwapAMPM();

    const QTime& GetTime() const { return m_Time; }
    void SetTime(const QTime& time)
    {
        m_Time = time;
        slotUpdateAll();
    }
    int GetCurrentField() const { return m_iCurrentField; }
    bool Is12HourFormat() const { return m_b12HourFormat; }
    const QPixmap& GetClockPixmap() const { return m_ClockPixmap; }
    QTimer* GetUpdateTimer() const { return m_pUpdateTimer; }

public slots:
    void slotUpdateAll();
    void slotUpdateTime();
    void slotSetTime(QDateTime& a_rDateTime);

private:
    void MoveFocus(bool right);
    // Writes today's date with the edited time to the clocks.
    void ApplyTime();

    QTimer* m_pUpdateTimer = nullptr;
    CJXPixmapFrame* m_pFieldFrame = nullptr;
    QPixmap m_ClockPixmap;
    QPixmap m_ClockCenterPixmap;
    int m_iCurrentField = FIELD_HOUR;
    QTime m_Time;
    QPen m_MinuteHandPen;
    QPen m_HourHandPen;
    QPen m_SecondHandPen;
    bool m_b12HourFormat = false;
    bool m_bNumberEditorOpen = false;
};
