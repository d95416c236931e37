/*
 * Shows the laser position as a small lamp. SetStatus records a position and calls UpdateStatus,
 * which puts the red, yellow or green movie on the label. It shows the inactive picture instead
 * when no status was set yet or the position has no colour. StartAnimation and StopAnimation pause
 * or resume the movie on show and remember the choice in m_bRunning, so a movie chosen later
 * starts paused or playing to match. SetAveraging scales the playback speed of the movie on show,
 * and the widget deletes its three movies when destroyed.
 */
#include "frame/widgets/CJXMiniLaserStatusWidget.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QKeyEvent>
#include <QMovie>

#include <cmath>

CJXMiniLaserStatusWidget::CJXMiniLaserStatusWidget(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    Init();
}

CJXMiniLaserStatusWidget::~CJXMiniLaserStatusWidget()
{
    // The label must not keep a movie that is about to go.
    setMovie(nullptr);
    delete m_pRedMovie;
    delete m_pGreenMovie;
    delete m_pYellowMovie;
}

void CJXMiniLaserStatusWidget::Init()
{
    m_iState = 0;
    m_bStateShown = false;
    m_bRunning = false;
    // Movies of our own: the scheme's shared ones may play elsewhere.
    m_pRedMovie = CDSDisplayScheme::GetAnim(3, false);
    m_pGreenMovie = CDSDisplayScheme::GetAnim(0, false);
    m_pYellowMovie = CDSDisplayScheme::GetAnim(1, false);
    setPixmap(CDSDisplayScheme::GetPixmap(0x8003012));
}

void CJXMiniLaserStatusWidget::SetStatus(CMDCommon::ELaserPosition position, bool error)
{
    // A repeat of the shown position changes nothing; the first call always gets through because
    // m_bStateShown starts false.
    if (position == m_iState && m_bStateShown)
        return;
    m_bStateShown = true;
    // On error the red movie is shown, because OFF maps to red in UpdateStatus, while m_iState
    // keeps the reported position, so SetStatus(OK, true) leaves GetState returning
    // LASER_POSITION_OK.
    if (error) {
        m_iState = CMDCommon::LASER_POSITION_OFF;
        UpdateStatus();
        m_iState = position;
    } else {
        m_iState = position;
        UpdateStatus();
    }
}

void CJXMiniLaserStatusWidget::UpdateStatus()
{
    QMovie* chosen = nullptr;
    if (m_bStateShown) {
        switch (m_iState) {
        case CMDCommon::LASER_POSITION_OFF:
        case CMDCommon::LASER_POSITION_BAD_ANGLE:
            chosen = m_pRedMovie;
            break;
        case CMDCommon::LASER_POSITION_END:
        case CMDCommon::LASER_POSITION_END_LINEAR:
            chosen = m_pYellowMovie;
            break;
        case CMDCommon::LASER_POSITION_OK:
        case CMDCommon::LASER_POSITION_CENTERED:
            chosen = m_pGreenMovie;
            break;
        default:
            break;
        }
    }
    if (!chosen) {
        setPixmap(CDSDisplayScheme::GetPixmap(0x8003012));
        return;
    }
    setMovie(chosen);
    // Calling start() and then pausing at once leaves the movie on its first frame while the
    // animation is stopped.
    chosen->start();
    if (!m_bRunning)
        chosen->setPaused(true);
}

void CJXMiniLaserStatusWidget::StartAnimation()
{
    if (QMovie* shown = movie())
        shown->setPaused(false);
    m_bRunning = true;
}

void CJXMiniLaserStatusWidget::StopAnimation()
{
    if (QMovie* shown = movie())
        shown->setPaused(true);
    m_bRunning = false;
}

void CJXMiniLaserStatusWidget::SetAveraging(double seconds)
{
    QMovie* shown = movie();
    // The negated comparison also turns away NaN as well as zero and negative times.
    if (!shown || !(seconds > 0))
        return;
    // Speed is a percentage of the movie's own rate: 1 s gives 100 * 0.25 / 1 = 25 %, and 0.1 s
    // gives 250 %. Only the movie on the label is changed; the other two keep their speed.
    const double speed = 100.0 * FRAME_DURATION / seconds;
    // Averagings far below a millisecond would overflow the speed.
    shown->setSpeed(speed < 1e6 ? static_cast<int>(speed) : 1000000);
}

void CJXMiniLaserStatusWidget::PaintWidget(QPainter& /*painter*/, const QRect& /*rect*/) { }

bool CJXMiniLaserStatusWidget::OnHardKey(int /*key*/)
{
    return false;
}

bool CJXMiniLaserStatusWidget::OnJoystick(int /*key*/)
{
    return false;
}

bool CJXMiniLaserStatusWidget::OnJoystickLong(int /*key*/)
{
    return false;
}

bool CJXMiniLaserStatusWidget::OnNumericKey(int /*key*/)
{
    return false;
}

QSize CJXMiniLaserStatusWidget::sizeHint() const
{
    return QSize(PREFERRED_WIDTH, PREFERRED_HEIGHT);
}

void CJXMiniLaserStatusWidget::keyReleaseEvent(QKeyEvent* event)
{
    KeyReleaseEventHandler(event);
}
