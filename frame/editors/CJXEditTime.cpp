/*
 * Clock-setting editor. The current time is copied into m_Time, and a one-second timer keeps
 * advancing it while the user changes the hour, minute and, in 12-hour display, AM/PM fields,
 * either with the joystick or through a CJXEditorPopup number entry. Every change to m_Time goes
 * through slotUpdateAll, which refreshes the field labels and repaints the analogue face drawn by
 * PaintWidget. m_iCurrentField decides which field the keys act on and which label gets the focus
 * frame. ApplyEdit joins m_Time to the date of that moment and passes the result to
 * SetSystemClocks.
 */
#include "frame/editors/CJXEditTime.h"

#include "common/CJXMath.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int EDIT_TIME_FONT_FIELDS = 266;
constexpr double EDIT_TIME_PI = 3.14159265358979323846;

// A hand from the centre at `degrees` (270 points up).
void EditTimeDrawHand(QPainter& painter, const QPoint& centre, double degrees, const QPen& pen, int length)
{
    // Only values above 359 are reduced, one turn at a time. For example, a minute hand at 15
    // minutes gets 15/60*360+270 = 360 degrees, which becomes 0 and points right. In Qt the y axis
    // grows downward, so 270 degrees gives sin = -1 and the hand points up.
    while (degrees > 359)
        degrees -= 360;
    const double radians = degrees * EDIT_TIME_PI / 180.0;
    const int x = int(centre.x() + CJXMath::Cos(radians) * length);
    const int y = int(centre.y() + CJXMath::Sin(radians) * length);
    painter.setPen(pen);
    painter.drawLine(centre, QPoint(x, y));
}

} // namespace

CJXEditTime::CJXEditTime(QWidget* parent)
    : CJXClockEditor(parent)
{
    m_b12HourFormat = false;
    m_bNumberEditorOpen = false;
    if (CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance()) {
        // The 12-hour display is used only when the profile's time format starts with "h:mm:ss". A
        // missing profile or parameter leaves the 24-hour display in place.
        QString format;
        if (profile->GetParam("SYS_TIMEFORMAT", format) && format.startsWith("h:mm:ss"))
            m_b12HourFormat = true;
    }
    setupUi(this);

    // The timer has no parent. The destructor stops it and deletes it.
    m_pUpdateTimer = new QTimer();
    m_iCurrentField = FIELD_HOUR;
    m_Time = Now().time();

    m_MinuteHandPen = QPen(QColor(Qt::black), 2);
    m_HourHandPen = QPen(QColor(Qt::black), 4);
    m_SecondHandPen = QPen(QColor(Qt::black), 1);
    m_ClockPixmap = CDSDisplayScheme::GetPixmap(m_b12HourFormat ? PICTURE_CLOCK_AMPM : PICTURE_CLOCK);
    m_ClockCenterPixmap = CDSDisplayScheme::GetPixmap(PICTURE_CLOCK_CENTER);
    m_pFieldFrame->LoadEditboxFrame();

    setFixedSize(142, 162);
    move(150, 50);

    const QFont font = CDSDisplayScheme::GetFont(EDIT_TIME_FONT_FIELDS);
    for (QLabel* label : { m_pCommaLabel, m_pSpinMinutes, m_pSpinHour, m_pSpinAMPM }) {
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
    }
    m_pSpinAMPM->setVisible(m_b12HourFormat);
    // The 12-hour layout shifts the hour, comma and minute labels to the left to make room for the
    // AM/PM label.
    if (m_b12HourFormat) {
        m_pSpinHour->setGeometry(13, 108, 35, 32);
        m_pCommaLabel->setGeometry(47, 108, 11, 32);
        m_pSpinMinutes->setGeometry(57, 108, 35, 32);
        m_pSpinAMPM->setGeometry(93, 108, 35, 32);
    } else {
        m_pSpinHour->setGeometry(31, 108, 35, 32);
        m_pCommaLabel->setGeometry(65, 108, 11, 32);
        m_pSpinMinutes->setGeometry(75, 108, 35, 32);
    }
    // The AM/PM text stays empty until slotUpdateAll fills it, which happens only in 12-hour
    // display.
    m_pSpinAMPM->setText(QString(""));
    UseTransparentBase();

    m_pUpdateTimer->setInterval(TICK_MS);
    m_pUpdateTimer->start();
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CJXEditTime::slotUpdateTime);

    m_bSkinLoaded = SetupSkin();
    UpdateToolbarMessage();
    // Fills the labels from the time just read, before the first tick arrives.
    slotUpdateAll();
}

CJXEditTime::~CJXEditTime()
{
    // Disconnecting first means no timeout can reach slotUpdateTime while the editor is being torn
    // down.
    disconnect(m_pUpdateTimer, nullptr, this, nullptr);
    if (m_pUpdateTimer->isActive())
        m_pUpdateTimer->stop();
    delete m_pUpdateTimer;
}

int CJXEditTime::Show()
{
    m_iCurrentField = FIELD_HOUR;
    return ModalExec();
}

// The displayed hour is changed only in 12-hour display: 13 to 23 show as 1 to 11, 0 shows as 12,
// and 12 stays 12. The AM/PM text is picked by whether the hour is above 11.
void CJXEditTime::slotUpdateAll()
{
    int hour = m_Time.hour();
    if (m_b12HourFormat) {
        if (hour > 12)
            hour -= 12;
        else if (hour == 0)
            hour = 12;
    }
    m_pSpinHour->setText(QString::number(hour));
    m_pSpinMinutes->setText(QString::number(m_Time.minute()));
    if (m_b12HourFormat)
        m_pSpinAMPM->setText(CITranslator::Str(m_Time.hour() > 11 ? 2580 : 2581));
    repaint();
}

// Advances m_Time by one second on each tick, carrying into minutes and hours. 23:59:59 becomes
// 00:00:00, and no date is kept here.
void CJXEditTime::slotUpdateTime()
{
    int second = m_Time.second() + 1;
    int minute = m_Time.minute();
    int hour = m_Time.hour();
    if (second > 59) {
        second = 0;
        ++minute;
    }
    if (minute > 59) {
        minute = 0;
        ++hour;
    }
    if (hour > 23)
        hour = 0;
    m_Time.setHMS(hour, minute, second, 0);
    slotUpdateAll();
}

void CJXEditTime::slotSetTime(QDateTime& a_rDateTime)
{
    SetSystemClocks(a_rDateTime);
}

void CJXEditTime::ApplyEdit()
{
    // The date is read only at the moment of writing, so an edit that crosses midnight takes the
    // new day.
    QDateTime dateTime(Now().date(), m_Time, Qt::LocalTime);
    slotSetTime(dateTime);
}

void CJXEditTime::UpdateToolbarMessage()
{
    if (m_iCurrentField == FIELD_HOUR)
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1657));
    else if (m_iCurrentField == FIELD_MINUTES)
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1658));
    else
        CJXStatusBarWidget::ShowMessage(QString("Press$KEY_UP/$KEY_DOWNto change AM/PM."));
}

// Moves the time to the other half of the day and keeps minutes and seconds. For example, 13:05
// becomes 1:05 and 0:30 becomes 12:30.
void CJXEditTime::SwapAMPM()
{
    const int hour = m_Time.hour() > 11 ? m_Time.hour() - 12 : m_Time.hour() + 12;
    m_Time.setHMS(hour, m_Time.minute(), m_Time.second());
    UpdateToolbarMessage();
    slotUpdateAll();
}

void CJXEditTime::MoveFocus(bool right)
{
    // Focus wraps around at both ends. In 24-hour display, going right from minutes returns to the
    // hour field; in 12-hour display, going left from the hour field lands on AM/PM.
    const int last = m_b12HourFormat ? FIELD_AMPM : FIELD_MINUTES;
    if (right)
        m_iCurrentField = m_iCurrentField >= last ? FIELD_HOUR : m_iCurrentField + 1;
    else
        m_iCurrentField = m_iCurrentField <= FIELD_HOUR ? last : m_iCurrentField - 1;
    UpdateToolbarMessage();
    repaint();
}

bool CJXEditTime::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        MoveFocus(key == WIDGET_KEY_RIGHT);
        return true;
    case WIDGET_KEY_UP:
    case WIDGET_KEY_DOWN:
        break;
    // Other keys are not consumed and return false.
    default:
        return false;
    }
    if (m_iCurrentField == FIELD_AMPM) {
        SwapAMPM();
        return true;
    }
    const int step = key == WIDGET_KEY_UP ? 1 : -1;
    int hour = m_Time.hour();
    int minute = m_Time.minute();
    if (m_iCurrentField == FIELD_HOUR)
        hour += step;
    else
        minute += step;
    // Moving minutes past an end carries into the hour. For example, 10:59 plus one becomes 11:00,
    // and 10:00 minus one becomes 9:59.
    if (minute > 59) {
        minute = 0;
        ++hour;
    } else if (minute < 0) {
        minute = 59;
        --hour;
    }
    if (!m_b12HourFormat) {
        if (hour > 23)
            hour = 0;
        else if (hour < 0)
            hour = 23;
    } else if (m_Time.hour() > 11) {
        if (hour > 23)
            hour = 12;
        else if (hour <= 11)
            hour = 23;
    } else {
        // The morning half stays within 0 (12 AM) and 11, as typing keeps it.
        if (hour > 11)
            hour = 0;
        else if (hour < 0)
            hour = 11;
    }
    // Seconds are reset to 0 whenever a field is changed.
    m_Time.setHMS(hour, minute, 0);
    slotUpdateAll();
    return true;
}

bool CJXEditTime::OnNumericKey(int key)
{
    // Guards against re-entry while a number popup is already open. The AM/PM field never opens
    // the popup, but the key still counts as handled.
    if (m_bNumberEditorOpen || m_iCurrentField == FIELD_AMPM)
        return true;
    const bool hourField = m_iCurrentField == FIELD_HOUR;
    CJXEditorPopup popup(this);
    m_bNumberEditorOpen = true;
    const QString title = CITranslator::Str(hourField ? 1659 : 1660);
    popup.SetTitle(title);
    // A real digit key is passed to the popup so that it becomes the first typed character.
    // Calling with -1 opens the popup without one.
    if (key != -1)
        CJXWidgetInterface::SendKeyEvent(&popup, key, 1);
    int value = m_Time.minute();
    if (hourField) {
        value = m_Time.hour();
        if (m_b12HourFormat) {
            if (value > 12)
                value -= 12;
            else if (value == 0)
                value = 12;
        }
    }
    popup.move(0, 50);
    popup.DoNotUseMenu();
    // A cancelled entry leaves m_Time and the focus unchanged.
    if (!popup.EditNumber(value, title)) {
        UpdateToolbarMessage();
        slotUpdateAll();
        m_bNumberEditorOpen = false;
        return true;
    }
    bool accepted = false;
    int hour = m_Time.hour();
    int minute = m_Time.minute();
    if (!hourField) {
        accepted = value >= 0 && value <= 59;
        if (accepted)
            minute = value;
    } else if (!m_b12HourFormat) {
        accepted = value >= 0 && value <= 23;
        if (accepted)
            hour = value;
    } else {
        // In 12-hour display the typed hour keeps the current half of the day. For example, 3 in
        // the afternoon gives 15, 12 in the afternoon stays 12, and 12 in the morning gives 0.
        accepted = value >= 1 && value <= 12;
        if (accepted) {
            if (m_Time.hour() > 11)
                hour = value == 12 ? 12 : value + 12;
            else
                hour = value == 12 ? 0 : value;
        }
    }
    if (accepted) {
        m_Time.setHMS(hour, minute, 0);
        UpdateToolbarMessage();
        slotUpdateAll();
    }
    // A refused 12-hour value keeps the focus on the hour.
    if (accepted || !hourField || !m_b12HourFormat)
        MoveFocus(true);
    m_bNumberEditorOpen = false;
    return true;
}

void CJXEditTime::EditCurrentField()
{
    if (m_iCurrentField == FIELD_AMPM)
        SwapAMPM();
    else
        OnNumericKey(-1);
}

void CJXEditTime::PaintWidget(QPainter& painter, const QRect& rect)
{
    const QLabel* focused = m_iCurrentField == FIELD_HOUR
        ? m_pSpinHour
        : (m_iCurrentField == FIELD_MINUTES ? m_pSpinMinutes : m_pSpinAMPM);
    QRect focus = focused->frameGeometry();
    // The focused label's geometry is read before the base painting runs. The frame drawn around
    // it is widened beyond the label on every side.
    CJXPopUp::PaintWidget(painter, rect);
    painter.drawPixmap(5, 5, m_ClockPixmap);
    m_pFieldFrame->Paint(painter, focus.adjusted(-6, -15, 3, 6));

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPoint centre(width() / 2, height() / 2 - 22);
    const int hour = m_Time.hour();
    const int minute = m_Time.minute();
    EditTimeDrawHand(painter, centre, m_Time.second() / 60.0 * 360 + 270, m_SecondHandPen, 26);
    // The hour hand also moves with the minutes. For example, 3:30 gives (3/12 + 30/720)*360+270 =
    // 375, which reduces to 15 degrees.
    EditTimeDrawHand(painter, centre, (hour / 12.0 + minute / 60.0 / 12) * 360 + 270, m_HourHandPen, 13);
    EditTimeDrawHand(painter, centre, minute / 60.0 * 360 + 270, m_MinuteHandPen, 20);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int half = m_ClockCenterPixmap.width() / 2;
    // The centre picture is drawn last so that it covers where the hands meet.
    painter.drawPixmap(centre.x() - half, centre.y() - half, m_ClockCenterPixmap);
}
