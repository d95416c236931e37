/*
 * All line edits share one keypad map, counted by instances: the first line edit creates it and
 * the last one destroyed deletes it. Key releases go to the map, whose text extends the entry or
 * replaces the previous tap; joystick and CLR keys move the cursor or delete.
 */
#include "frame/editors/CJXLineEdit.h"

#include "frame/editors/CJXNumericalKeyboardMap.h"

#include <QKeyEvent>

CJXNumericalKeyboardMap* CJXLineEdit::s_pKeyboardMap = nullptr;
int CJXLineEdit::s_iInstances = 0;

CJXLineEdit::CJXLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    ++s_iInstances;
    Init();
}

CJXLineEdit::~CJXLineEdit()
{
    // Reset to null so that the next line edit creates a fresh map.
    if (--s_iInstances == 0) {
        delete s_pKeyboardMap;
        s_pKeyboardMap = nullptr;
    }
}

void CJXLineEdit::Init()
{
    setFixedHeight(LINE_EDIT_HEIGHT);
    if (!s_pKeyboardMap)
        s_pKeyboardMap = new CJXNumericalKeyboardMap();
}

void CJXLineEdit::SetLayout(const QString& name)
{
    if (s_pKeyboardMap)
        s_pKeyboardMap->SetLayout(name);
}

QString CJXLineEdit::GetLayout() const
{
    return s_pKeyboardMap ? s_pKeyboardMap->GetLayout() : QString();
}

void CJXLineEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (!isVisible())
        return;
    // A release that the interface handler takes never reaches the keypad map.
    if (KeyReleaseEventHandler(event))
        return;
    OnKeyEvent(event);
}

bool CJXLineEdit::OnKeyEvent(QKeyEvent* event)
{
    if (!event)
        return false;
    if (!s_pKeyboardMap) {
        event->ignore();
        return false;
    }
    // The layout is compared before and after the call, because a switch entry in the map can
    // change it even when no text results.
    const QString layout = s_pKeyboardMap->GetLayout();
    QString text;
    const bool ok = s_pKeyboardMap->GetString(event, text);
    if (s_pKeyboardMap->GetLayout() != layout)
        emit signalLayoutChanged();
    if (!ok) {
        event->ignore();
        return false;
    }
    // A repeated tap replaces the character that the previous tap inserted.
    if (s_pKeyboardMap->IsBackspaceNeeded())
        backspace();
    insert(text);
    // Moves the cursor back one character, into the text just inserted.
    if (s_pKeyboardMap->IsCursorBackNeeded())
        cursorBackward(false);
    QString hint;
    if (s_pKeyboardMap->GetKeyMapping(event, hint))
        emit signalEditorHint(hint);
    event->accept();
    return true;
}

bool CJXLineEdit::OnJoystick(int key)
{
    if (key == WIDGET_KEY_LEFT) {
        cursorBackward(false);
        return true;
    }
    if (key == WIDGET_KEY_RIGHT) {
        cursorForward(false);
        return true;
    }
    return false;
}

bool CJXLineEdit::OnJoystickLong(int key)
{
    if (key == WIDGET_KEY_LONG_LEFT) {
        home(true);
        return true;
    }
    if (key == WIDGET_KEY_LONG_RIGHT) {
        end(true);
        return true;
    }
    return false;
}

bool CJXLineEdit::OnHardKey(int key)
{
    if (key == WIDGET_KEY_CLEAR) {
        backspace();
        return true;
    }
    return false;
}

bool CJXLineEdit::OnNumericKey(int)
{
    return false;
}

void CJXLineEdit::PaintWidget(QPainter&, const QRect&) { }
