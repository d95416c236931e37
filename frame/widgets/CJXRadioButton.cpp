/*
 * A radio button of fixed 26-pixel height whose only device key is Enter, which flips its checked
 * state. Every other joystick, long and numeric key is reported as unhandled.
 */
#include "frame/widgets/CJXRadioButton.h"

#include <QKeyEvent>
#include <QString>

CJXRadioButton::CJXRadioButton(QWidget* parent, const char* name)
    : QRadioButton(parent)
{
    setObjectName(QString::fromLatin1(name));
    Init();
}

CJXRadioButton::~CJXRadioButton() = default;

void CJXRadioButton::Init()
{
    setFixedHeight(26);
}

bool CJXRadioButton::OnJoystick(int)
{
    return false;
}

bool CJXRadioButton::OnJoystickLong(int)
{
    return false;
}

bool CJXRadioButton::OnHardKey(int key)
{
    if (key == WIDGET_KEY_ENTER) {
        setChecked(!isChecked());
        return true;
    }
    return false;
}

bool CJXRadioButton::OnNumericKey(int)
{
    return false;
}

void CJXRadioButton::keyReleaseEvent(QKeyEvent* event)
{
    // A hidden button ignores releases. Otherwise the interface handler goes first, and Qt's
    // default runs only when that handler returns false.
    if (!testAttribute(Qt::WA_WState_Visible))
        return;
    if (!KeyReleaseEventHandler(event))
        QAbstractButton::keyReleaseEvent(event);
}
