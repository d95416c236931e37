/*
 * Turns the sensor's laser position, laser status and device status codes into text and state on a
 * laser status widget, and on several paths clears the laser spot on a position widget. Both
 * widgets are held by reference from construction, so they must outlive the view. The return
 * values only say whether a status was handled and, for device statuses, whether the screen
 * cancels.
 */
#include "apps/level/measure/CLVSensorStatusView.h"

#include "devproto/CMDCommon.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "translate/CITranslator.h"

CLVSensorStatusView::CLVSensorStatusView(CJXLaserStatusWidget& status, CJXLaserPositionWidget& position)
    : m_Status(status)
    , m_Position(position)
{
}

void CLVSensorStatusView::ShowLaserPosition(int position)
{
    // The raw position goes in with false first; positions 1 and 6 then set status 1 with true, so
    // 6 ends up shown like 1.
    m_Status.SetStatus(CMDCommon::ELaserPosition(position), false);
    switch (position) {
    case 1:
    case 6:
        m_Status.SetText(CITranslator::Str(183), true);
        m_Status.SetStatus(CMDCommon::ELaserPosition(1), true);
        m_Position.ResetLaser();
        break;
    case 2:
    case 3:
        m_Status.SetText(CITranslator::Str(270), true);
        break;
    case 4:
        m_Status.SetText(CITranslator::Str(271), true);
        break;
    case 5:
        m_Status.SetText(CITranslator::Str(269), true);
        break;
    default:
        m_Status.SetInitializing();
        break;
    }
}

bool CLVSensorStatusView::ShowLaserStatus(int status, bool laserOff)
{
    // Negative statuses pass this check and, like 2 or 4, fall through to text 183.
    if (status == 5 || status > 12)
        return false;
    // Zero means no text: only status 0 with the laser on leaves it at zero, and shows the
    // brightness error instead.
    int text = 0;
    if (status == 0) {
        if (laserOff)
            text = 183;
        else
            m_Status.SetLaserBrightError();
    } else if (status == 1 || status == 11) {
        text = 1847;
    } else if (status == 3 || status == 12) {
        text = 2801;
    } else {
        text = 183;
    }
    if (text != 0) {
        m_Status.SetText(CITranslator::Str(text), true);
        m_Status.SetStatus(CMDCommon::ELaserPosition(1), true);
    }
    m_Position.ResetLaser();
    return true;
}

bool CLVSensorStatusView::ShowDeviceStatus(int status, bool bluetooth, bool markSpotWarning)
{
    int error = 0;
    // Statuses 8 and 9 show the same text, but only 9 returns true.
    bool cancel = true;
    switch (status) {
    case 3:
        if (bluetooth) {
            m_Status.SetCustomErrorStatus();
            m_Status.SetText(CITranslator::Str(1850), false);
        }
        return false;
    case 4:
        m_Status.SetText(CITranslator::Str(1851), false);
        return false;
    case 5:
        m_Status.ShowTemperatureWarning(true);
        // The mark is set once; later warnings skip the repaint.
        if (markSpotWarning && !m_Position.m_bWarningShown) {
            m_Position.m_bWarningShown = true;
            m_Position.update();
        }
        return false;
    case 8:
        error = 1853;
        cancel = false;
        break;
    case 9:
        error = 1853;
        break;
    case 10:
    case 14:
        error = 272;
        break;
    case 11:
        error = 1854;
        break;
    case 36:
        error = 1855;
        break;
    default:
        return false;
    }
    m_Status.SetText(CITranslator::Str(error), false);
    m_Status.SetStatus(CMDCommon::ELaserPosition(1), true);
    m_Position.ResetLaser();
    return cancel;
}
