/*
 * Gives the check box its device-key behaviour: Enter flips the check state and Clear unchecks,
 * both reported as handled, while joystick and keypad keys are left unhandled. Key releases go
 * through the shared handler first and reach Qt's button only when that handler declines them.
 */
#include "frame/widgets/CJXCheckBox.h"

#include <QKeyEvent>
#include <QString>

CJXCheckBox::CJXCheckBox(QWidget* parent, const char* name)
    : QCheckBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    Init();
}

CJXCheckBox::~CJXCheckBox() = default;

void CJXCheckBox::Init()
{
    setFixedHeight(26);
}

bool CJXCheckBox::OnJoystick(int)
{
    return false;
}

bool CJXCheckBox::OnJoystickLong(int)
{
    return false;
}

bool CJXCheckBox::OnHardKey(int key)
{
    if (key == WIDGET_KEY_ENTER) {
        setChecked(!isChecked());
        return true;
    }
    if (key == WIDGET_KEY_CLEAR) {
        setChecked(false);
        return true;
    }
    return false;
}

bool CJXCheckBox::OnNumericKey(int)
{
    return false;
}

void CJXCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    if (!testAttribute(Qt::WA_WState_Visible))
        return;
    if (!KeyReleaseEventHandler(event))
        QAbstractButton::keyReleaseEvent(event);
}
