/*
 * A push button driven by the joystick and keypad. It moves focus on joystick directions, clicks
 * on Enter, swallows digits and shows a fixed focus colour while focused.
 */
#include "frame/widgets/CJXButton.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QString>

namespace {

constexpr int kButtonHeight = 26;
const QColor kButtonFocusColour(232, 106, 2);

} // namespace

CJXButton::CJXButton(QWidget* parent, const char* name)
    : QPushButton(parent)
{
    setObjectName(QString::fromLatin1(name));
    Init();
}

CJXButton::~CJXButton() = default;

void CJXButton::Init()
{
    setFixedHeight(kButtonHeight);
}

bool CJXButton::OnJoystick(int key)
{
    const bool next = key == WIDGET_KEY_RIGHT || key == WIDGET_KEY_DOWN;
    // Right and down move to the next child, left and up to the previous; true is returned for
    // every joystick key, so none reaches the parent.
    if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_UP || next) {
        focusNextPrevChild(next);
        emit signalFocusedNextPrevChild(next);
    }
    return true;
}

bool CJXButton::OnJoystickLong(int)
{
    return false;
}

bool CJXButton::OnHardKey(int key)
{
    if (key == WIDGET_KEY_ENTER) {
        animateClick(CLICK_ANIMATION_MS);
        return true;
    }
    // Clear is consumed with no effect; every other hard key is passed on.
    return key == WIDGET_KEY_CLEAR;
}

bool CJXButton::OnNumericKey(int)
{
    return true;
}

void CJXButton::PaintWidget(QPainter&, const QRect&) { }

void CJXButton::keyReleaseEvent(QKeyEvent* event)
{
    // A release can arrive after the button was hidden; it is then neither handled nor passed on.
    if (!testAttribute(Qt::WA_WState_Visible))
        return;
    if (!KeyReleaseEventHandler(event))
        QAbstractButton::keyReleaseEvent(event);
}

void CJXButton::focusInEvent(QFocusEvent* event)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::Button, kButtonFocusColour);
    setPalette(palette);
    QPushButton::focusInEvent(event);
}

void CJXButton::focusOutEvent(QFocusEvent* event)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::Button, palette.color(QPalette::Base));
    setPalette(palette);
    QPushButton::focusOutEvent(event);
}
