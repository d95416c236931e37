/*
 * Shows one value object as text with its unit and lets the keypad change it. SetValue ties
 * repaints to the value's signals. Enter or a digit opens the value editor through Edit, Clear
 * makes the value undefined, and either change ends in signalValueChanged. The value is held
 * through a QPointer, so every method first checks that it still exists.
 */
#include "frame/widgets/CJXBValueLabel.h"

#include "basemodel/CBBaseValue.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CJXBValueEditorPopup.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>

CJXBValueLabel::CJXBValueLabel(QWidget* a_pParent, Qt::WindowFlags a_Flags)
    : QLabel(a_pParent, a_Flags)
    , m_bShowUnit(true)
{
    Init();
}

CJXBValueLabel::~CJXBValueLabel() = default;

void CJXBValueLabel::Init()
{
    m_bShowUnit = true;
    m_pValue = nullptr;
}

void CJXBValueLabel::SetValue(CBValue* a_pValue)
{
    // Drops every connection from the old value to this label, both the modification and the
    // destroyed ones.
    if (m_pValue)
        disconnect(m_pValue, nullptr, this, nullptr);
    m_pValue = a_pValue;
    if (m_pValue) {
        connect(m_pValue, &CBBaseValue::signalModified, this, &CJXBValueLabel::slotValueChanged);
        // Repaint as empty rather than keep showing a value that is gone.
        connect(m_pValue, &QObject::destroyed, this, &CJXBValueLabel::slotValueChanged);
    }
    update();
}

QString CJXBValueLabel::GetText() const
{
    if (!m_pValue)
        return CBBaseValue::EMPTY_STRING;
    const QString text = m_pValue->GetString(true);
    if (!m_bShowUnit)
        return text;
    // With a unit: the formatted number, a space and the coupling unit text, such as 12.5 followed
    // by the unit.
    return QStringLiteral("%1 %2").arg(text, CJXUnit::GetCouplingEnglishUnit(m_pValue->SelectUnit()));
}

void CJXBValueLabel::Edit(int a_iKey)
{
    if (!m_pValue)
        return;
    // The editor runs its own event loop: label, value and popup may all be
    // destroyed before it returns.
    QPointer<CJXBValueLabel> self(this);
    QPointer<CBValue> value(m_pValue);
    QPointer<CJXBValueEditorPopup> popup(new CJXBValueEditorPopup(parentWidget()));
    popup->SetNeighbourRect(QRect(pos(), size()));
    // A value that goes away ends the edit as given up, before the editor
    // could write into it.
    connect(value, &QObject::destroyed, popup, [popup] {
        if (popup)
            popup->ModalExit(-1);
    });
    // A key above 0 is sent into the editor before it runs, so the digit that opened the edit is
    // typed into it; Enter passes -1 and sends nothing.
    if (a_iKey > 0)
        CJXWidgetInterface::SendKeyEvent(popup, a_iKey, 1);
    // Copied because EditValue takes the hint by reference and the label may be destroyed during
    // the run.
    const QString hint = m_strEditorHint;
    const bool changed = popup->EditValue(*value, hint, false);
    // popup.data() is null if the editor was already destroyed, and deleting null does nothing.
    delete popup.data();
    // Nothing of the label is touched once it is gone; an unchanged value sends no signal.
    if (!self || !changed)
        return;
    update();
    emit signalValueChanged();
}

void CJXBValueLabel::Clear()
{
    if (!m_pValue)
        return;
    *m_pValue = CJXUnit::UNDEFINED_VALUE;
    update();
    emit signalValueChanged();
}

void CJXBValueLabel::slotValueChanged()
{
    update();
}

void CJXBValueLabel::PaintWidget(QPainter& a_Painter, const QRect&)
{
    // The focused picture is used only while focused and when one was set; otherwise the plain
    // background, if any, is drawn.
    const QPixmap& picture = hasFocus() && !m_FocusedBackground.isNull() ? m_FocusedBackground : m_Background;
    if (!picture.isNull())
        a_Painter.drawPixmap(0, 0, picture);
    const QRect textRect = m_TextRect.isNull() ? QRect(0, 0, width(), height()) : m_TextRect;
    style()->drawItemText(
        &a_Painter, textRect, int(alignment()), palette(), isEnabled(), GetText(), QPalette::WindowText);
}

bool CJXBValueLabel::OnJoystick(int)
{
    return false;
}

bool CJXBValueLabel::OnJoystickLong(int)
{
    return false;
}

bool CJXBValueLabel::OnHardKey(int a_iKey)
{
    if (a_iKey == WIDGET_KEY_ENTER) {
        Edit(-1);
        return true;
    }
    if (a_iKey == WIDGET_KEY_CLEAR) {
        Clear();
        return true;
    }
    return false;
}

bool CJXBValueLabel::OnNumericKey(int a_iKey)
{
    Edit(a_iKey);
    return true;
}

void CJXBValueLabel::keyReleaseEvent(QKeyEvent* a_pEvent)
{
    if (!KeyReleaseEventHandler(a_pEvent))
        QWidget::keyReleaseEvent(a_pEvent);
}

void CJXBValueLabel::focusInEvent(QFocusEvent*)
{
    CJXStatusBarWidget::ShowMessage(m_strStatusHint);
    update();
}

void CJXBValueLabel::paintEvent(QPaintEvent* a_pEvent)
{
    QPainter painter(this);
    PaintWidget(painter, a_pEvent ? a_pEvent->rect() : rect());
}
