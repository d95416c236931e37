/*
 * Modal text and number entry popup: a line edit, optionally with an on-screen keyboard and a
 * syllable selector under it. Each Edit method picks a key layout and calls StartTextEditor, which
 * prepares the parts, sizes and places the popup, runs ModalExec and copies the text back only
 * when the result is RESULT_ACCEPTED. While the popup runs, hard keys come through OnHardKey, the
 * joystick moves the focus proxy between the parts, and characters from the keyboard or the
 * selector are inserted into the line and composed by the Hangul codec. Painting draws the line
 * frame, the keyboard background, a right-aligned title, a timed hint and the layout badge.
 */
#include "frame/editors/CJXEditorPopup.h"

#include "common/CJXHangulCodec.h"
#include "common/CJXPhoneticDictionary.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXCalculator.h"
#include "frame/editors/CJXCalculatorPopup.h"
#include "frame/editors/CJXEditorPopupMenu.h"
#include "frame/editors/CJXKeyboardWidget.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/editors/CJXSyllabeSelector.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareIO.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>
#include <QSize>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <climits>

// Characters that are refused in file names. EditFileName also shows this same list in its refusal
// message.
const QString CJXEditorPopup::FILE_RESTRICTED_CHARS = QStringLiteral("\\/:*?<>|");
// Both files are looked up in the language directory by ConfigureFacilities, and a part is shown
// only when its file exists and can be read.
const char* const CJXEditorPopup::FILENAME_KEYBOARD_LAYOUT = "keyboard.ini";
const char* const CJXEditorPopup::FILENAME_PHONETIC_DICTIONARY = "phonetic.utf8";

namespace {

constexpr int EDITOR_POPUP_TEXT_CALCULATOR = 3378;
constexpr int EDITOR_POPUP_TEXT_EMPTY_NAME = 2679;
constexpr int EDITOR_POPUP_TEXT_RESTRICTED = 1656;
constexpr int EDITOR_POPUP_TEXT_DOTS_ONLY = 9191;
constexpr int EDITOR_POPUP_TEXT_OUTER_BLANK = 9242;

constexpr int EDITOR_POPUP_FONT_TITLE = 9;
constexpr int EDITOR_POPUP_FONT_HINT = 265;
constexpr int EDITOR_POPUP_FONT_LINE = 14;
constexpr int EDITOR_POPUP_FONT_UNITS = 266;
constexpr int EDITOR_POPUP_UNITS_HEIGHT = 26;
constexpr int EDITOR_POPUP_LINE_MIN_WIDTH = 100;
constexpr int EDITOR_POPUP_TITLE_OPACITY = 160;
constexpr int EDITOR_POPUP_ICON_X = 13;
constexpr int EDITOR_POPUP_ICON_Y = 9;
// Space between the layout badge and the text.
constexpr int EDITOR_POPUP_BADGE_GAP = 2;

constexpr long EDITOR_POPUP_PICTURE_CALCULATOR = 0x7002000;
constexpr long EDITOR_POPUP_PICTURE_ACCEPT = 0x4003004;
constexpr long EDITOR_POPUP_PICTURE_CLEAR = 0x4003005;
constexpr long EDITOR_POPUP_PICTURE_CANCEL = 0x4003006;

// True as soon as any one restricted character appears; for example, "a:b" is refused. An empty
// name gives false.
bool EditorPopupHasRestrictedChar(const QString& name)
{
    return std::any_of(CJXEditorPopup::FILE_RESTRICTED_CHARS.begin(),
        CJXEditorPopup::FILE_RESTRICTED_CHARS.end(),
        [&name](QChar c) { return name.contains(c, Qt::CaseSensitive); });
}

// Dots and blanks alone name no document: the file would be hidden, or
// named by its extension only.
bool EditorPopupIsDotsAndBlanks(const QString& name)
{
    // The empty test comes first so that an empty name is left to EditFileName's own prompt. For
    // example, ".." and " . " give true, while ".a" gives false.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('.') || c.isSpace();
    });
}

// A blank at either end is kept in the file's name but lost where names are
// shown and typed again: " .G" is listed as ".G".
bool EditorPopupHasOuterBlank(const QString& name)
{
    // front() and back() need at least one character, so the empty test has to come first. For
    // example, "a " gives true.
    return !name.isEmpty() && (name.front().isSpace() || name.back().isSpace());
}

} // namespace

CJXEditorPopup::CJXEditorPopup(QWidget* parent)
    : CJXAdjustedPopUp(parent)
{
    Init();
}

// A part that still has this popup as its parent is deleted by Qt along with the popup. Only a
// part that has lost its parent is deleted here.
CJXEditorPopup::~CJXEditorPopup()
{
    if (m_iHintTimerId != 0)
        killTimer(m_iHintTimerId);
    m_iHintTimerId = 0;
    if (m_pLineEdit && !m_pLineEdit->parent())
        delete m_pLineEdit;
    if (m_pUnitsLabel && !m_pUnitsLabel->parent())
        delete m_pUnitsLabel;
    if (m_pKeyboard && !m_pKeyboard->parent())
        delete m_pKeyboard;
    if (m_pSyllabeSelector && !m_pSyllabeSelector->parent())
        delete m_pSyllabeSelector;
    if (m_pLayout && !m_pLayout->parent())
        delete m_pLayout;
}

void CJXEditorPopup::Init()
{
    m_pLineEdit = new CJXLineEdit(this);
    m_pUnitsLabel = new QLabel(this);
    m_pKeyboard = new CJXKeyboardWidget(this);
    m_pSyllabeSelector = new CJXSyllabeSelector(this);
    // The layout takes this popup as its parent, so it becomes the popup's layout, and the
    // contents margins set by SetupSkin apply to it.
    m_pLayout = new QGridLayout(this);
    m_strHint = QString();
    m_iHintTimerId = 0;
    m_iExitHardKey = 0;
    m_iLayoutIconId = 0;
    m_strTitle.clear();
    m_strCalculatorMenuItemName = CITranslator::Str(EDITOR_POPUP_TEXT_CALCULATOR);
    m_bUseMenu = true;
    // The keyboard and selector start hidden, and ConfigureFacilities decides for each run whether
    // they are shown.
    m_pKeyboard->hide();
    m_pSyllabeSelector->hide();

    m_SelectionFrame.LoadSelectionFrame();
    m_KeyboardBackground.LoadPixmaps(
        0x400400D, 0x4004013, 0x4004010, 0x400400F, 0x4004012, 0x400400E, 0x4004014, 0x4004011, 0x4004015);
    // Each margin is overwritten with the same value. PaintBackground widens the keyboard
    // background by the left and right margins.
    for (int& margin : m_KeyboardBackground.m_aiMargins)
        margin = KEYBOARD_BKGND_MARGIN;

    m_bSkinLoaded = SetupSkin();

    if (m_pLayout && m_pUnitsLabel && m_pLineEdit) {
        // Grid layout: row 0 holds the line and the units label, row 1 is a spacer across both
        // columns, row 2 holds the syllable selector and row 3 the keyboard, each centred across
        // both columns.
        m_pLayout->addWidget(m_pLineEdit, 0, 0);
        m_pLayout->addWidget(m_pUnitsLabel, 0, 1);
        m_pLayout->addItem(new QSpacerItem(1, EDITOR_KEYBOARD_SPACING), 1, 0, 1, 2);
        m_pLayout->addWidget(m_pSyllabeSelector, 2, 0, 1, 2, Qt::AlignHCenter);
        m_pLayout->addWidget(m_pKeyboard, 3, 0, 1, 2, Qt::AlignHCenter);
        m_pLayout->setContentsMargins(0, 0, 0, 0);
        m_pLayout->setSpacing(3);
    }

    m_pLineEdit->setFrame(false);
    QPalette palette = m_pLineEdit->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, QColor(0, 0, 0, 0));
    m_pLineEdit->setPalette(palette);
    m_pLineEdit->setFont(CDSDisplayScheme::GetFont(EDITOR_POPUP_FONT_LINE));
    m_pLineEdit->setMinimumWidth(EDITOR_POPUP_LINE_MIN_WIDTH);

    connect(m_pLineEdit, &CJXLineEdit::signalEditorHint, this, &CJXEditorPopup::slotShowEditorHint);
    connect(m_pLineEdit, &CJXLineEdit::signalLayoutChanged, this, &CJXEditorPopup::slotKeyMapLayoutChanged);
    connect(m_pLineEdit, &QLineEdit::textEdited, this, &CJXEditorPopup::slotTextEdited);
    // Keyboard keys and chosen syllables both reach slotKeyboardKeyPressed. Phonetic keys go to
    // the selector first, and its choice then comes back through signalSymbolSelected.
    connect(m_pKeyboard, &CJXKeyboardWidget::signalKeyPressed, this, &CJXEditorPopup::slotKeyboardKeyPressed);
    connect(m_pKeyboard, &CJXKeyboardWidget::signalLayoutChanged, this,
        &CJXEditorPopup::slotKeyboardLayoutChanged);
    connect(m_pKeyboard, &CJXKeyboardWidget::signalPhoneticPressed, m_pSyllabeSelector,
        &CJXSyllabeSelector::slotAddCharacter);
    connect(m_pSyllabeSelector, &CJXSyllabeSelector::signalSymbolSelected, this,
        &CJXEditorPopup::slotKeyboardKeyPressed);

    m_pUnitsLabel->setFont(CDSDisplayScheme::GetFont(EDITOR_POPUP_FONT_UNITS));
    m_pUnitsLabel->clear();
    m_pUnitsLabel->setFixedHeight(EDITOR_POPUP_UNITS_HEIGHT);
    setFocusProxy(m_pLineEdit);
}

// The contents margins match the frame's margins, so the layout keeps the line inside the painted
// frame. In this code it returns true in every case.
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

// Left empty here. It is still called after each setText and after each edit the user makes.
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
    // Input is suspended only for runs with full facilities, and it is resumed before ModalExec
    // starts.
    if (keyInput)
        keyInput->SuspendInputDevices(true);

    CJXStatusBarWidget::AddMessage(message);

    m_pLineEdit->setText(text);
    CheckNotation();
    m_pLineEdit->selectAll();
    m_pLineEdit->show();
    // A null layout is passed on as an empty layout name.
    m_pLineEdit->SetLayout(QString::fromLatin1(layout ? layout : ""));

    ShowCapitalOrSmallLettersIcon();
    ConfigureFacilities(fullFacilities);

    // Size now and place now: a popup that is still hidden would otherwise
    // only be placed beside its neighbour when it shows, after the bottom
    // limit below was applied.
    const QSize oldSize = size();
    // Invalidating the layout first makes MinimumSize reflect whether the keyboard and selector
    // are now shown or hidden.
    m_pLayout->invalidate();
    setFixedSize(MinimumSize());
    updateGeometry();
    // Delivering the pending resize now lets the layout place the parts before painting, because a
    // hidden popup would otherwise get that resize only when it is shown.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resize(size(), oldSize);
        QCoreApplication::sendEvent(this, &resize);
    }
    // Keeps the bottom edge at or above EDITOR_BOTTOM_LIMIT. For example, with y 200, height 80
    // and a limit of 250, the popup moves to y 170.
    if (y() + height() > EDITOR_BOTTOM_LIMIT)
        move(x(), EDITOR_BOTTOM_LIMIT - height());

    if (keyInput)
        keyInput->SuspendInputDevices(false);

    const int result = ModalExec();
    // The status message saved by AddMessage is brought back, unless a screen key ended the run,
    // in which case it is dropped.
    if (result == RESULT_EXIT_KEY)
        CJXStatusBarWidget::RemoveRestoredMessage();
    else
        CJXStatusBarWidget::RestoreMessage();
    // On any result other than accepted, text is left exactly as it was passed in.
    if (result != RESULT_ACCEPTED)
        return false;

    text = m_pLineEdit->text();
    // An accepted run that has also recorded a screen key passes that key to the parent once the
    // text has been stored.
    if (m_iExitHardKey != 0 && parentWidget())
        CJXWidgetInterface::SendKeyEvent(parentWidget(), m_iExitHardKey, 1);
    return true;
}

// An empty name passes all three checks. EditFileName handles the empty case itself.
bool CJXEditorPopup::ValidateFileName(const QString& name)
{
    return !EditorPopupHasRestrictedChar(name) && !EditorPopupIsDotsAndBlanks(name)
        && !EditorPopupHasOuterBlank(name);
}

// Centres the popup across the parent and puts its top at the item's row, mapped into the parent's
// coordinates. For example, with a parent 240 wide and a width of 200, x is 20. Without an item or
// a parent, the table's own position is used.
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
    // Loops until the user enters a valid name or cancels. After each refusal the editor reopens
    // with the refused name, because StartTextEditor has already stored it.
    for (;;) {
        if (!StartTextEditor(name, message, "capital_letters", true))
            return false;
        if (name.isEmpty()) {
            const int answer = CJXMessageBox::OkCancel(parentWidget(),
                CITranslator::Str(EDITOR_POPUP_TEXT_EMPTY_NAME), CJXMessageBox::BUTTON_OK, -1);
            // Choosing OK reopens the editor with the empty name. Any other answer ends the edit
            // with false.
            if (answer != CJXMessageBox::BUTTON_OK)
                return false;
            continue;
        }
        if (ValidateFileName(name))
            return true;
        // Each refusal says its own reason: the list of characters would not
        // say why dots and blanks or an outer blank are refused.
        QString refusal;
        if (EditorPopupHasRestrictedChar(name)) {
            QString restricted = FILE_RESTRICTED_CHARS;
            // The angle brackets are turned into entities so that the message does not read them
            // as markup.
            restricted.replace("<", "&lt;").replace(">", "&gt;");
            refusal = CITranslator::Str(EDITOR_POPUP_TEXT_RESTRICTED).arg(restricted);
        } else if (EditorPopupIsDotsAndBlanks(name)) {
            refusal = CITranslator::Str(EDITOR_POPUP_TEXT_DOTS_ONLY);
        } else {
            refusal = CITranslator::Str(EDITOR_POPUP_TEXT_OUTER_BLANK);
        }
        CJXMessageBox::Info(parentWidget(), refusal, -1, false);
    }
}

// Only EditText and EditFileName run with full facilities, meaning keyboard, dictionary and
// suspended input. The other Edit methods show the line alone.
bool CJXEditorPopup::EditText(QString& text, const QString& message)
{
    return StartTextEditor(text, message, "capital_letters", true);
}

bool CJXEditorPopup::EditAlpha(QString& text, const QString& message)
{
    return StartTextEditor(text, message, "only_letters", false);
}

bool CJXEditorPopup::EditHex(QString& text, const QString& message)
{
    return StartTextEditor(text, message, "digits_hex", false);
}

bool CJXEditorPopup::EditNumber(int& value, const QString& message)
{
    // The value is shown in base 10, and the whole text is selected when the editor opens.
    QString text = QString("%1").arg(value, 0, 10);
    if (!StartTextEditor(text, message, "digits_short", false))
        return false;
    // An entry that is no whole number is no entry of the old value.
    bool ok = false;
    // The conversion fails on text such as "12a" or an empty line, and value then keeps its old
    // number.
    const int typed = text.toInt(&ok, 10);
    if (!ok)
        return false;
    value = typed;
    return true;
}

bool CJXEditorPopup::EditNumber(double& value, const QString& message)
{
    // The value is formatted with at most 6 significant digits; for example, 3.14159265 is shown
    // as "3.14159".
    QString text = QString("%1").arg(value, 0, 'g', 6);
    if (!StartTextEditor(text, message, "digits_calc", false))
        return false;
    CJXCalculator calculator;
    // The typed text is evaluated as an expression. A parse failure, or a result equal to that
    // constant, leaves value unchanged and returns false.
    calculator.Evaluate(text);
    if (!calculator.IsParsedOK() || calculator.GetResult() == -999.666)
        return false;
    value = calculator.GetResult();
    return true;
}

void CJXEditorPopup::SetDoubleValueFromEditor(double value)
{
    if (!m_pLineEdit)
        return;
    // The number is written with 6 decimals and the trailing zeros are then removed; for example,
    // 2.5 first becomes "2.500000".
    QString text = QString("%1").arg(value, 0, 'f', 6);
    CJXCalculatorPopup::RemoveTrailingZeros(text);
    m_pLineEdit->setText(text);
}

bool CJXEditorPopup::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
    // Back accepts just as Enter does and keeps the typed text. Cancelling is done only through
    // the menu's cancel item.
    case WIDGET_KEY_BACK:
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
        if (m_bUseMenu)
            ShowEditorMenu();
        return true;
    case WIDGET_KEY_CLEAR:
        // In phonetic mode the backspace acts on the syllable being composed, not on the line.
        if (IsInPhoneticMode())
            m_pSyllabeSelector->Backspace();
        else if (m_pLineEdit)
            m_pLineEdit->backspace();
        return true;
    case CJXWidgetInterface::WIDGET_KEY_HARD_LONG_CLEAR:
        if (!IsInPhoneticMode())
            ClearEditor();
        return true;
    // Every other key is consumed, so it does not reach the screen behind the popup.
    default:
        return true;
    }
}

void CJXEditorPopup::FocusPart(QWidget* part)
{
    // The focus proxy records which part is current, and OnJoystick and IsInPhoneticMode read it
    // from there.
    setFocusProxy(part);
    setFocus(Qt::OtherFocusReason);
}

bool CJXEditorPopup::OnJoystick(int key)
{
    QWidget* proxy = focusProxy();
    const bool keyboardShown = m_pKeyboard && m_pKeyboard->isVisibleTo(this);
    const bool selectorShown = m_pSyllabeSelector && m_pSyllabeSelector->isVisibleTo(this);
    const bool selectorUsable = selectorShown && m_pSyllabeSelector->isEnabled();
    QWidget* next = proxy;
    // Going up from the line, the keyboard comes first if it is shown, and then the selector if it
    // is shown, even when disabled. Going up from the keyboard, the selector is reached only if it
    // is enabled.
    if (key == WIDGET_KEY_UP) {
        if (proxy == m_pKeyboard) {
            next = selectorUsable ? static_cast<QWidget*>(m_pSyllabeSelector) : m_pLineEdit;
        } else if (proxy == m_pSyllabeSelector) {
            next = m_pLineEdit;
        } else if (keyboardShown) {
            next = m_pKeyboard;
            m_pKeyboard->SelectLastRow();
        } else if (selectorShown) {
            next = m_pSyllabeSelector;
        }
    } else if (key == WIDGET_KEY_DOWN) {
        if (proxy == m_pKeyboard) {
            next = m_pLineEdit;
        } else if (proxy == m_pSyllabeSelector) {
            if (keyboardShown) {
                next = m_pKeyboard;
                // Entering the keyboard from above selects its first row, and entering it from
                // below selects its last row.
                m_pKeyboard->SelectFirstRow();
            } else {
                next = m_pLineEdit;
            }
        } else if (selectorUsable) {
            next = m_pSyllabeSelector;
        } else if (keyboardShown) {
            next = m_pKeyboard;
            m_pKeyboard->SelectFirstRow();
        }
    } else if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT) {
        return true;
    }
    if (next)
        FocusPart(next);
    return true;
}

bool CJXEditorPopup::IsInPhoneticMode() const
{
    // Phonetic mode needs the focus off the line and the selector shown. It then holds unless a
    // shown keyboard has a layout that is not phonetic.
    if (focusProxy() == m_pLineEdit || !m_pSyllabeSelector || !m_pSyllabeSelector->isVisibleTo(this))
        return false;
    const bool keyboardShown = m_pKeyboard && m_pKeyboard->isVisibleTo(this);
    return !keyboardShown || m_pKeyboard->IsCurrentLayoutPhonetic();
}

void CJXEditorPopup::keyReleaseEvent(QKeyEvent* event)
{
    // A null event gives key 0, which goes on to the base handler.
    const int key = event ? event->key() : 0;
    if (isVisible() && key >= WIDGET_KEY_NUMERIC_ONE && key <= WIDGET_KEY_NUMERIC_POINT) {
        // Digits always type into the text, whichever part has the focus,
        // at once: a key queued again would come after keys posted later.
        if (m_pLineEdit) {
            // The key is forwarded as a release with no text and keeps the original repeat count.
            QKeyEvent forwarded(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, event->count());
            QCoreApplication::sendEvent(m_pLineEdit, &forwarded);
        }
        event->accept();
        return;
    }
    CJXAdjustedPopUp::keyReleaseEvent(event);
}

void CJXEditorPopup::ShowEditorMenu()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    CJXEditorPopupMenu menu(parent);
    // Each row holds the item id, its text, its picture (also stored as item data), its shortcut
    // digit and the text id of its hint.
    const struct {
        int id;
        QString text;
        long picture;
        int shortcut;
        int hint;
    } items[] = {
        { MENU_CALCULATOR, m_strCalculatorMenuItemName, EDITOR_POPUP_PICTURE_CALCULATOR, 1, 3432 },
        { MENU_ACCEPT, CITranslator::Str(1649), EDITOR_POPUP_PICTURE_ACCEPT, 2, 1650 },
        { MENU_CLEAR, CITranslator::Str(1651), EDITOR_POPUP_PICTURE_CLEAR, 3, 1652 },
        { MENU_CANCEL, CITranslator::Str(1653), EDITOR_POPUP_PICTURE_CANCEL, 4, 1654 },
    };
    CJXOptionList list;
    for (const auto& item : items) {
        CJXOptionListItem& added = list.AddItem(item.id, item.text,
            QIcon(CDSDisplayScheme::GetPixmap(item.picture)), nullptr, item.picture, item.shortcut);
        added.m_strHint = CITranslator::Str(item.hint);
    }
    // The menu is placed next to the popup's current geometry.
    menu.SetNeighbourRect(geometry());
    switch (menu.SelectOption(list, 0)) {
    case MENU_CALCULATOR:
        GetNumberFromCalculator();
        break;
    case MENU_ACCEPT:
        ModalExit(RESULT_ACCEPTED);
        break;
    case MENU_CLEAR:
        ClearEditor();
        break;
    case MENU_CANCEL:
        ModalExit(RESULT_CLOSED);
        break;
    default:
        break;
    }
    // A screen key that closed the menu acts as if pressed in the editor
    // (the first answer of the run stands: it must be the key's).
    const int closingKey = menu.GetExitHardKey();
    if (closingKey >= CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN
        && closingKey <= CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN)
        OnHardKey(closingKey);
}

void CJXEditorPopup::GetNumberFromCalculator()
{
    if (QWidget* parent = parentWidget()) {
        CJXCalculatorPopup calculator(parent);
        // The calculator gets the whole parent as its neighbour rectangle.
        calculator.SetNeighbourRect(QRect(0, 0, parent->width(), parent->height()));
        double number = 0.0;
        if (calculator.GetNumber(number))
            SetDoubleValueFromEditor(number);
    }
    // Focus comes back to the popup whether or not a number was taken.
    setFocus(Qt::OtherFocusReason);
}

void CJXEditorPopup::ConfigureFacilities(bool fullFacilities)
{
    // Every run starts with the focus on the line and both extra parts hidden, so a popup that is
    // reused does not keep the previous run's parts.
    setFocusProxy(m_pLineEdit);
    m_pKeyboard->hide();
    m_pSyllabeSelector->hide();
    if (!fullFacilities)
        return;
    const QString directory = CSAApplicationProfile::GetLanguageDirectory();
    const QFileInfo keyboardFile(directory + "/" + FILENAME_KEYBOARD_LAYOUT);
    const QFileInfo dictionaryFile(directory + "/" + FILENAME_PHONETIC_DICTIONARY);
    bool keyboardShown = false;
    if (keyboardFile.isFile() && keyboardFile.isReadable()) {
        m_pKeyboard->show();
        m_pKeyboard->LoadFromFile(keyboardFile.absoluteFilePath());
        keyboardShown = true;
    }
    if (dictionaryFile.isFile() && dictionaryFile.isReadable()) {
        // The dictionary takes this popup as its parent, and a new one is created on each run with
        // full facilities.
        auto* dictionary = new CJXPhoneticDictionary(this);
        dictionary->LoadDictionary(dictionaryFile.absoluteFilePath());
        m_pSyllabeSelector->show();
        // Without a keyboard the selector is enabled. With a keyboard it is enabled only while the
        // keyboard's layout is phonetic.
        m_pSyllabeSelector->setEnabled(!keyboardShown || m_pKeyboard->IsCurrentLayoutPhonetic());
        m_pSyllabeSelector->SetDictionary(dictionary);
    }
}

void CJXEditorPopup::slotKeyboardLayoutChanged()
{
    // After a layout change the selector is enabled only when the keyboard is shown and its layout
    // is phonetic. Any syllable that was half composed is cleared.
    m_pSyllabeSelector->setEnabled(m_pKeyboard->isVisibleTo(this) && m_pKeyboard->IsCurrentLayoutPhonetic());
    m_pSyllabeSelector->Clear();
}

void CJXEditorPopup::slotKeyboardKeyPressed(QChar character)
{
    if (!m_pLineEdit)
        return;
    m_pLineEdit->insert(QString(character));
    int cursor = m_pLineEdit->cursorPosition();
    // Compose may merge the new character with the ones before it, so the cursor is passed in and
    // moved to match the composed text.
    const QString composed = CJXHangulCodec::Compose(m_pLineEdit->text(), &cursor);
    m_pLineEdit->setText(composed);
    m_pLineEdit->setCursorPosition(cursor);
}

void CJXEditorPopup::ShowCapitalOrSmallLettersIcon()
{
    m_iLayoutIconId = 0;
    if (!m_pLineEdit)
        return;
    const QString layout = m_pLineEdit->GetLayout();
    // Any layout not listed here gets id 0, which means no badge and no text margin.
    if (layout == "capital_letters")
        m_iLayoutIconId = PICTURE_CAPITAL_LETTERS;
    else if (layout == "small_letters")
        m_iLayoutIconId = PICTURE_SMALL_LETTERS;
    else if (layout == "digits" || layout == "digits_calc" || layout == "digits_short")
        m_iLayoutIconId = PICTURE_DIGITS;
    // The text starts right of the badge, which is painted under the line,
    // so that scrolling does not put the first characters beneath it.
    QPixmap badge;
    int left = 0;
    if (m_iLayoutIconId > 0 && CDSDisplayScheme::GetPixmap(m_iLayoutIconId, badge) && !badge.isNull())
        left = qMax(0, EDITOR_POPUP_ICON_X + badge.width() + EDITOR_POPUP_BADGE_GAP - contentsMargins().left());
    m_pLineEdit->setTextMargins(left, 0, 0, 0);
}

void CJXEditorPopup::slotKeyMapLayoutChanged()
{
    ShowCapitalOrSmallLettersIcon();
    repaint();
}

void CJXEditorPopup::slotShowEditorHint(QString hint)
{
    // A hint of zero or one characters clears the shown hint at once and starts no timer.
    if (hint.length() <= 1) {
        m_strHint = QString();
        repaint();
        return;
    }
    m_strHint = hint;
    repaint();
    if (m_iHintTimerId != 0)
        killTimer(m_iHintTimerId);
    // Each new hint restarts the timer, so the hint stays up for HINT_HIDE_TIMEOUT counted from
    // the newest one.
    m_iHintTimerId = startTimer(HINT_HIDE_TIMEOUT);
}

void CJXEditorPopup::timerEvent(QTimerEvent* event)
{
    // Timers other than the hint timer, and any event that arrives after the hint timer has
    // stopped, go to the base handler.
    if (!event || event->timerId() != m_iHintTimerId || m_iHintTimerId == 0) {
        CJXAdjustedPopUp::timerEvent(event);
        return;
    }
    killTimer(m_iHintTimerId);
    m_iHintTimerId = 0;
    m_strHint = QString();
    repaint();
}

void CJXEditorPopup::PaintWidget(QPainter& painter, const QRect& rect)
{
    const int w = width();
    const QFont titleFont = CDSDisplayScheme::GetFont(EDITOR_POPUP_FONT_TITLE);
    const QFontMetrics titleMetrics(titleFont);
    const int tw = titleMetrics.horizontalAdvance(m_strTitle);
    // The title is drawn only when it fits with 5 pixels to spare. For example, with w 200 and a
    // title 60 wide, its frame starts at x 135 and is 64 wide.
    if (m_strTitle.isEmpty() || tw + 5 >= w) {
        PaintBackground(painter, rect);
    } else {
        CJXPixmapFrame titleFrame;
        titleFrame.LoadSelectionFrame();
        titleFrame.SetOpacity(EDITOR_POPUP_TITLE_OPACITY);
        titleFrame.Paint(painter, QRect(w - tw - 5, 0, tw + 4, titleMetrics.height()));
        // The title frame is painted before the background, and the outlined title text is drawn
        // on top of both.
        PaintBackground(painter, rect);
        painter.setFont(titleFont);
        CJXPainter::DrawOutlineText(painter, QRect(0, -4, w, height()),
            Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, m_strTitle, Qt::black, Qt::white);
    }
    if (!m_pLineEdit)
        return;
    if (!m_strHint.isEmpty()) {
        const QFont hintFont = CDSDisplayScheme::GetFont(EDITOR_POPUP_FONT_HINT);
        const QFontMetrics hintMetrics(hintFont);
        const int hw = hintMetrics.horizontalAdvance(m_strHint);
        // The hint box is right-aligned. For example, with w 200 and a hint 50 wide, the box
        // starts at x 138 and is 60 wide.
        const QRect hintRect(w - hw - 12, 1, hw + 10, hintMetrics.height() + 2);
        m_SelectionFrame.Paint(painter, hintRect);
        painter.setFont(hintFont);
        painter.setPen(Qt::black);
        painter.drawText(hintRect, Qt::AlignCenter | Qt::TextSingleLine, m_strHint);
    }
    // The badge is drawn last, over the frame, in the space that ShowCapitalOrSmallLettersIcon
    // reserved with the text margin.
    if (m_iLayoutIconId > 0) {
        QPixmap icon;
        if (CDSDisplayScheme::GetPixmap(m_iLayoutIconId, icon))
            painter.drawPixmap(EDITOR_POPUP_ICON_X, EDITOR_POPUP_ICON_Y, icon);
    }
}

void CJXEditorPopup::PaintBackground(QPainter& painter, const QRect&)
{
    const bool keyboardShown = m_pKeyboard && m_pKeyboard->isVisibleTo(this);
    const bool selectorShown = m_pSyllabeSelector && m_pSyllabeSelector->isVisibleTo(this);
    const int lineY = m_pLineEdit ? m_pLineEdit->y() : 0;
    // The keyboard background runs from the top of the line down to the bottom of the popup. It
    // spans from the leftmost visible part to the widest one, plus the background's margins on
    // both sides.
    if (keyboardShown || selectorShown) {
        int left = INT_MAX;
        int widest = 0;
        for (QWidget* part :
            { static_cast<QWidget*>(m_pKeyboard), static_cast<QWidget*>(m_pSyllabeSelector) }) {
            if (!part->isVisibleTo(this))
                continue;
            left = qMin(left, part->x());
            widest = qMax(widest, part->width());
        }
        const int x = left - m_KeyboardBackground.GetLeftMargin();
        m_KeyboardBackground.Paint(painter,
            QRect(x, lineY,
                widest + m_KeyboardBackground.GetLeftMargin() + m_KeyboardBackground.GetRightMargin(),
                height() - lineY));
    }
    if (!m_pLineEdit)
        return;
    // The edit frame reaches out from the line by the frame's margins and extends to the popup's
    // right edge.
    m_frame.Paint(painter,
        QRect(m_pLineEdit->x() - m_frame.GetLeftMargin(), lineY - m_frame.GetTopMargin(), width(),
            m_pLineEdit->height() + m_frame.GetTopMargin() + m_frame.GetBottomMargin()));
}
