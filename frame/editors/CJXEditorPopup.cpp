#include "frame/editors/CJXEditorPopup.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareIO.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QResizeEvent>
#include <QSize>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

const QString CJXEditorPopup::FILE_RESTRICTED_CHARS = QStringLiteral("\\/:*?<>|");

namespace {

constexpr int EDITOR_POPUP_KEY_ENTER = 0x3008;
constexpr int EDITOR_POPUP_KEY_BACK = 0x3009;
constexpr int EDITOR_POPUP_KEY_CLEAR = 0x300E;
constexpr int EDITOR_POPUP_KEY_DIGIT_ONE = 0x300F;
constexpr int EDITOR_POPUP_KEY_DIGIT_ZERO = 0x3018;
constexpr int EDITOR_POPUP_KEY_MINUS = 0x3019;
constexpr int EDITOR_POPUP_KEY_POINT = 0x301A;

constexpr int EDITOR_POPUP_TEXT_CALCULATOR = 3378;
constexpr int EDITOR_POPUP_TEXT_EMPTY_NAME = 2679;
constexpr int EDITOR_POPUP_TEXT_RESTRICTED = 1656;

constexpr int EDITOR_POPUP_FONT_LINE = 14;
constexpr int EDITOR_POPUP_FONT_UNITS = 266;
constexpr int EDITOR_POPUP_UNITS_HEIGHT = 26;
constexpr int EDITOR_POPUP_LINE_MIN_WIDTH = 100;

// "2.500000" -> "2.5", "3.000000" -> "3"; a text without a point stays.
void EditorPopupRemoveTrailingZeros(QString& text)
{
    if (!text.contains('.'))
        return;
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.remove('.');
}

} // namespace

CJXEditorPopup::CJXEditorPopup(QWidget* parent)
    : CJXAdjustedPopUp(parent)
{
    Init();
}

CJXEditorPopup::~CJXEditorPopup() = default;

void CJXEditorPopup::Init()
{
    m_iExitHardKey = 0;
    m_strCalculatorMenuItemName = CITranslator::Str(EDITOR_POPUP_TEXT_CALCULATOR);
    m_pLineEdit = new QLineEdit(this);
    m_pUnitsLabel = new QLabel(this);
    m_pLayout = new QGridLayout(this);

    m_bSkinLoaded = SetupSkin();

    m_pLayout->addWidget(m_pLineEdit, 0, 0);
    m_pLayout->addWidget(m_pUnitsLabel, 0, 1);
    m_pLayout->addItem(new QSpacerItem(1, EDITOR_KEYBOARD_SPACING), 1, 0, 1, 2);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(3);

    m_pLineEdit->setFrame(false);
    QPalette palette = m_pLineEdit->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, QColor(0, 0, 0, 0));
    m_pLineEdit->setPalette(palette);
    m_pLineEdit->setFont(CDSDisplayScheme::GetFont(EDITOR_POPUP_FONT_LINE));
    m_pLineEdit->setMinimumWidth(EDITOR_POPUP_LINE_MIN_WIDTH);
    connect(m_pLineEdit, &QLineEdit::textEdited, this, &CJXEditorPopup::slotTextEdited);

    m_pUnitsLabel->setFont(CDSDisplayScheme::GetFont(EDITOR_POPUP_FONT_UNITS));
    m_pUnitsLabel->clear();
    m_pUnitsLabel->setFixedHeight(EDITOR_POPUP_UNITS_HEIGHT);
    setFocusProxy(m_pLineEdit);
}

bool CJXEditorPopup::SetupSkin()
{
    m_frame.LoadEditboxFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CJXEditorPopup::ClearEditor()
{
    if (m_pLineEdit)
        m_pLineEdit->clear();
}

void CJXEditorPopup::GetNumberFromCalculator() { }

void CJXEditorPopup::ShowEditorMenu() { }

void CJXEditorPopup::CheckNotation() { }

void CJXEditorPopup::slotTextEdited(const QString&)
{
    CheckNotation();
}

bool CJXEditorPopup::StartTextEditor(
    QString& text, const QString& message, const char* layout, bool fullFacilities)
{
    if (!m_pLineEdit)
        return false;
    // A reused popup posts only the key that ended its own run.
    m_iExitHardKey = 0;
    // Key records that come while the editor prepares itself are dropped.
    CJXHardwareIO* keyInput = fullFacilities ? CJXHardware::GetHardwareIO() : nullptr;
    if (keyInput)
        keyInput->SuspendInputDevices(true);

    CJXStatusBarWidget::AddMessage(message);

    m_pLineEdit->setText(text);
    CheckNotation();
    m_pLineEdit->selectAll();
    m_pLineEdit->show();
    m_strEditorLayout = QString::fromLatin1(layout ? layout : "");
    setFocusProxy(m_pLineEdit);

    // Size now and place now: a popup that is still hidden would otherwise
    // only be placed beside its neighbour when it shows, after the bottom
    // limit below was applied.
    const QSize oldSize = size();
    m_pLayout->invalidate();
    setFixedSize(MinimumSize());
    updateGeometry();
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resize(size(), oldSize);
        QCoreApplication::sendEvent(this, &resize);
    }
    if (y() + height() > EDITOR_BOTTOM_LIMIT)
        move(x(), EDITOR_BOTTOM_LIMIT - height());

    if (keyInput)
        keyInput->SuspendInputDevices(false);

    const int result = ModalExec();
    if (result == RESULT_EXIT_KEY)
        CJXStatusBarWidget::RemoveRestoredMessage();
    else
        CJXStatusBarWidget::RestoreMessage();
    if (result != RESULT_ACCEPTED)
        return false;

    text = m_pLineEdit->text();
    if (m_iExitHardKey != 0 && parentWidget())
        CJXWidgetInterface::SendKeyEvent(parentWidget(), m_iExitHardKey, 1);
    return true;
}

bool CJXEditorPopup::ValidateFileName(const QString& name)
{
    for (const QChar c : FILE_RESTRICTED_CHARS) {
        if (name.contains(c, Qt::CaseSensitive))
            return false;
    }
    return true;
}

void CJXEditorPopup::PlaceOverItem(const QTableWidget& table, const QTableWidgetItem* item, int width)
{
    QWidget* window = parentWidget();
    QPoint anchor = table.pos();
    if (item && window)
        anchor = table.mapTo(window, table.visualItemRect(item).topLeft());
    setFixedWidth(width);
    move(((window ? window->width() : 0) - width) / 2, anchor.y());
}

bool CJXEditorPopup::EditFileName(QString& name, const QString& message)
{
    // The caller's name changes only when a valid one was accepted.
    QString edited = name;
    for (;;) {
        if (!StartTextEditor(edited, message, "capital_letters", true))
            return false;
        if (edited.isEmpty()) {
            const int answer = CJXMessageBox::OkCancel(parentWidget(),
                CITranslator::Str(EDITOR_POPUP_TEXT_EMPTY_NAME), CJXMessageBox::BUTTON_OK, -1);
            if (answer != CJXMessageBox::BUTTON_OK)
                return false;
            continue;
        }
        if (ValidateFileName(edited)) {
            name = edited;
            return true;
        }
        QString restricted = FILE_RESTRICTED_CHARS;
        restricted.replace("<", "&lt;").replace(">", "&gt;");
        QString info = CITranslator::Str(EDITOR_POPUP_TEXT_RESTRICTED);
        info.replace("%1", restricted);
        CJXMessageBox::Info(parentWidget(), info, -1, false);
    }
}

bool CJXEditorPopup::EditText(QString& text, const QString& message)
{
    return StartTextEditor(text, message, "capital_letters", true);
}

void CJXEditorPopup::SetDoubleValueFromEditor(double value)
{
    if (!m_pLineEdit)
        return;
    QString text = QString::number(value, 'f', 6);
    EditorPopupRemoveTrailingZeros(text);
    m_pLineEdit->setText(text);
}

bool CJXEditorPopup::OnHardKey(int key)
{
    switch (key) {
    case EDITOR_POPUP_KEY_ENTER:
    case EDITOR_POPUP_KEY_BACK:
        ModalExit(RESULT_ACCEPTED);
        return true;
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_HARD_LONG_MENU:
        // Not consumed: the key goes on to the screen behind the editor.
        SetExitHardKey(key);
        ModalExit(RESULT_EXIT_KEY);
        return false;
    case CJXWidgetInterface::WIDGET_KEY_MENU:
        ShowEditorMenu();
        return true;
    case EDITOR_POPUP_KEY_CLEAR:
        if (m_pLineEdit)
            m_pLineEdit->backspace();
        return true;
    case CJXWidgetInterface::WIDGET_KEY_HARD_LONG_CLEAR:
        ClearEditor();
        return true;
    default:
        return true;
    }
}

void CJXEditorPopup::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event ? event->key() : 0;
    if (isVisible() && key >= EDITOR_POPUP_KEY_DIGIT_ONE && key <= EDITOR_POPUP_KEY_POINT) {
        TypeKeypadKey(key);
        event->accept();
        return;
    }
    CJXAdjustedPopUp::keyReleaseEvent(event);
}

void CJXEditorPopup::TypeKeypadKey(int key)
{
    if (!m_pLineEdit)
        return;
    QChar c;
    if (key == EDITOR_POPUP_KEY_DIGIT_ZERO)
        c = '0';
    else if (key == EDITOR_POPUP_KEY_MINUS)
        c = '-';
    else if (key == EDITOR_POPUP_KEY_POINT)
        c = '.';
    else
        c = QChar('1' + (key - EDITOR_POPUP_KEY_DIGIT_ONE));
    // Typing replaces a selection, as the start text is selected; the line
    // editor reports the change as the user's, which checks the notation.
    m_pLineEdit->insert(QString(c));
}
