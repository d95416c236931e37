#pragma once

#include "basemodel/CBValue.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

class QFocusEvent;
class QKeyEvent;
class QPaintEvent;
class QPainter;

// One editable number on a form: shows a value object with its unit over a
// background picture, opens the value editor beside itself on Enter or a
// digit and clears the value on Clear. Repaints whenever the value changes,
// so several widgets can show the same value.
class CJXBValueLabel : public QLabel, public CJXWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(CJXWidgetInterface)
public:
    explicit CJXBValueLabel(QWidget* a_pParent = nullptr, Qt::WindowFlags a_Flags = Qt::WindowFlags());
    ~CJXBValueLabel() override;

    // Not owned; a value destroyed while shown leaves the label empty.
    void SetValue(CBValue* a_pValue);
    void SetBackground(const QPixmap& a_Background) { m_Background = a_Background; }
    void SetFocusedBackground(const QPixmap& a_Background) { m_FocusedBackground = a_Background; }

    virtual QString GetText() const;

    // Shown in the status bar while focused, and as the editor's title.
    void SetStatusHint(const QString& a_strHint) { m_strStatusHint = a_strHint; }
    void SetEditorHint(const QString& a_strHint) { m_strEditorHint = a_strHint; }
    // Null: the whole label.
    void SetTextRect(const QRect& a_Rect) { m_TextRect = a_Rect; }

    // Opens the value editor; a key above 0 is typed into it first.
    void Edit(int a_iKey);
    void Clear();

    void PaintWidget(QPainter& a_Painter, const QRect& a_Rect) override;
    bool OnJoystick(int a_iKey) override;
    bool OnJoystickLong(int a_iKey) override;
    bool OnHardKey(int a_iKey) override;
    bool OnNumericKey(int a_iKey) override;

signals:
    void signalValueChanged();

public slots:
    void slotValueChanged();

protected:
    void keyReleaseEvent(QKeyEvent* a_pEvent) override;
    void focusInEvent(QFocusEvent* a_pEvent) override;
    void paintEvent(QPaintEvent* a_pEvent) override;

    QPixmap m_Background;
    QPixmap m_FocusedBackground;
    QPointer<CBValue> m_pValue;
    bool m_bShowUnit;
    QString m_strStatusHint;
    QString m_strEditorHint;
    // Where the text goes; null for the whole label.
    QRect m_TextRect;

private:
    void Init();
};
