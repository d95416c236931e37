#pragma once

#include "frame/editors/CJXClockEditor.h"
#include "frame/editors/Ui_FJXEditTime.h"

#include <QDateTime>
#include <QPen>
#include <QPixmap>
#include <QTime>

class QPainter;
class QRect;
class QTimer;
class QWidget;

// Sets the clock: an analogue face over hour, minutes and (in 12-hour
// display) AM/PM. The edited time runs on second by second; leaving with
// Back or a screen key writes today's date with it to the clocks.
class CJXEditTime : public CJXClockEditor, public Ui::FJXEditTime {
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
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void UpdateToolbarMessage();
    void SwapAMPM();

    const QTime& GetTime() const { return m_Time; }
    void SetTime(const QTime& time)
    {
        m_Time = time;
        slotUpdateAll();
    }
    bool Is12HourFormat() const { return m_b12HourFormat; }
    const QPixmap& GetClockPixmap() const { return m_ClockPixmap; }
    QTimer* GetUpdateTimer() const { return m_pUpdateTimer; }

public slots:
    void slotUpdateAll();
    void slotUpdateTime();
    void slotSetTime(QDateTime& a_rDateTime);

private:
    void MoveFocus(bool right);
    // The AM/PM field swaps on Enter; the others open the number editor.
    void EditCurrentField() override;
    // Writes today's date with the edited time to the clocks.
    void ApplyEdit() override;

    QTimer* m_pUpdateTimer = nullptr;
    QPixmap m_ClockPixmap;
    QPixmap m_ClockCenterPixmap;
    QTime m_Time;
    QPen m_MinuteHandPen;
    QPen m_HourHandPen;
    QPen m_SecondHandPen;
    bool m_b12HourFormat = false;
};
