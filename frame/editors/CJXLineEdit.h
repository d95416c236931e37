#pragma once

#include "frame/widgets/CJXWidgetInterface.h"

#include <QLineEdit>
#include <QString>

class CJXNumericalKeyboardMap;
class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

// The text field of the input editors: a line edit that also takes the
// device keys. The joystick moves the cursor (held: selects to the start or
// end), CLR deletes, and the keypad types by multi-tap through the one
// keypad map that all line edits share.
class CJXLineEdit : public QLineEdit, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    static constexpr int LINE_EDIT_HEIGHT = 26;

    explicit CJXLineEdit(QWidget* parent);
    ~CJXLineEdit() override;

    // The layout is common to every line edit.
    void SetLayout(const QString& name);
    QString GetLayout() const;

    virtual bool OnKeyEvent(QKeyEvent* event);
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The shared map while any line edit exists, else null.
    static CJXNumericalKeyboardMap* GetKeyboardMap() { return s_pKeyboardMap; }
    static int GetInstanceCount() { return s_iInstances; }

signals:
    // The tap texts of the key just used, for a hint.
    void signalEditorHint(QString hint);
    void signalLayoutChanged();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Init();

    static CJXNumericalKeyboardMap* s_pKeyboardMap;
    static int s_iInstances;
};
