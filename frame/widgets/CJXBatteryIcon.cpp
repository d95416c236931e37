/*
 * Shows the battery state as a picture, chosen from the status word the hardware unit reports.
 * While visible it is connected to the application's battery signal, whose slot reloads the
 * picture. Every key is passed on.
 */
#include "frame/widgets/CJXBatteryIcon.h"

#include "frame/app/CJXApplication.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QHideEvent>
#include <QPixmap>
#include <QShowEvent>

namespace {
const int BATTERY_ICON_MASK = CJXApplication::MASK_BATTERY;
const int BATTERY_ICON_CRITICAL = 0x01;
const int BATTERY_ICON_WARNING = 0x02;
const int BATTERY_ICON_SUPPLY = 0x08 | 0x10;
} // namespace

CJXBatteryIcon::CJXBatteryIcon(QWidget* parent)
    : QLabel(parent)
{
    setFixedHeight(18);
}

CJXBatteryIcon::~CJXBatteryIcon() = default;

bool CJXBatteryIcon::OnHardKey(int)
{
    return false;
}

bool CJXBatteryIcon::OnJoystick(int)
{
    return false;
}

bool CJXBatteryIcon::OnJoystickLong(int)
{
    return false;
}

bool CJXBatteryIcon::OnNumericKey(int)
{
    return false;
}

void CJXBatteryIcon::PaintWidget(QPainter&, const QRect&) { }

long CJXBatteryIcon::PictureFor(int a_iStatus)
{
    // External supply wins over the charge warnings.
    if (a_iStatus & BATTERY_ICON_SUPPLY)
        return PICTURE_EXTERNAL_SUPPLY;
    // Critical is checked before warning: status 0x03 shows the critical picture, while 0x09 shows
    // the supply picture.
    if (a_iStatus & BATTERY_ICON_CRITICAL)
        return PICTURE_CRITICAL;
    if (a_iStatus & BATTERY_ICON_WARNING)
        return PICTURE_WARNING;
    return PICTURE_NORMAL;
}

void CJXBatteryIcon::UpdateIcon()
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return;
    QPixmap picture;
    CDSDisplayScheme::GetPixmap(PictureFor(unit->GetBatteryStatus()), picture);
    setPixmap(picture);
}

void CJXBatteryIcon::slotBatteryChanged(int)
{
    UpdateIcon();
}

void CJXBatteryIcon::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    CJXApplication* app = CJXApplication::GetApp();
    // A window system's own show comes on top of Qt's: connect once.
    if (!app || event->spontaneous())
        return;
    // Read once before connecting, so the picture is current at once rather than only at the next
    // signal.
    UpdateIcon();
    app->Connect(this, BATTERY_ICON_MASK);
}

void CJXBatteryIcon::hideEvent(QHideEvent* event)
{
    CJXApplication* app = CJXApplication::GetApp();
    // Disconnected before QLabel's own hide handling; a spontaneous hide keeps the connection,
    // matching the show side.
    if (app && !event->spontaneous())
        app->Disconnect(this, BATTERY_ICON_MASK);
    QLabel::hideEvent(event);
}
