/*
 * Builds and runs modal message boxes sized for a 320x240 screen. Static helpers turn button codes
 * into options with pictures and translated texts, mark a default, and call Execute. Execute
 * reparents the box, fills and sizes the list, starts an optional countdown, fits the box with
 * MinimumSize, centres it and runs the modal loop. Once a second the timer shows the seconds left
 * on the time-out answer's option and exits with that answer at zero. Any selection change stops
 * the countdown, and the static counter tracks how many boxes are open.
 */
#include "frame/popups/CJXMessageBox.h"

#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGlobal>

#include <cmath>

namespace {

// Screen size the box is fitted and centred in; the box never grows beyond it.
const int MESSAGE_BOX_SCREEN_WIDTH = 320;
const int MESSAGE_BOX_SCREEN_HEIGHT = 240;
const int MESSAGE_BOX_MAX_LIST_WIDTH = 290;
// Translated string used as the hint when an option gets none; the option's text fills its
// placeholder.
const int MESSAGE_BOX_HINT_TEXT = 3050;

// A hint can be the active window that callers hand in as the parent, and it
// deletes itself when its time runs out: a box made its child would go with it
// while still open. Such a box goes over the hint's own window instead.
QWidget* MessageBoxParent(QWidget* parent)
{
    // Climbs past every hint in the chain, so a hint inside a hint is skipped as well.
    while (qobject_cast<CJXHintWidget*>(parent))
        parent = parent->parentWidget();
    return parent;
}
const int MESSAGE_BOX_STATUS_TEXT = 3051;
const int MESSAGE_BOX_FIRST_BUTTON_TEXT = 3052;
const int MESSAGE_BOX_TEXT_FLAGS = Qt::AlignLeft | Qt::TextWordWrap;

// Width and height of a block three times as wide as high holding the
// label's text at its current size.
QSize MessageBoxThreeToOne(const QLabel* label)
{
    // Measures the text word-wrapped in the label's current rectangle.
    const QRect bounds = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->width(), label->height()),
                                 MESSAGE_BOX_TEXT_FLAGS, label->text());
    const double area = double(bounds.width()) * double(bounds.height());
    // Keeps the measured area but reshapes it to 3:1. For example, 300x20 gives an area of 6000;
    // 6000/3 = 2000, whose root rounds up to 45, so the block is 135x45.
    const int h = int(std::ceil(std::sqrt(area / 3.0)));
    const int w = int(std::ceil(h * 3.0));
    return QSize(w, h);
}

} // namespace

// Form setup: the icon label and the word-wrapped text label sit side by side over the option
// list, which expanding spacers centre.
void Ui_CJXMessageBox::setupUi(QWidget* CJXMessageBox)
{
    if (CJXMessageBox->objectName().isEmpty())
        CJXMessageBox->setObjectName(QStringLiteral("CJXMessageBox"));
    CJXMessageBox->resize(360, 371);
    QSizePolicy boxPolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    boxPolicy.setHeightForWidth(CJXMessageBox->sizePolicy().hasHeightForWidth());
    CJXMessageBox->setSizePolicy(boxPolicy);
    vboxLayout = new QVBoxLayout(CJXMessageBox);
    vboxLayout->setSpacing(4);
    vboxLayout->setContentsMargins(6, 6, 6, 6);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    m_pLIcon = new QLabel(CJXMessageBox);
    m_pLIcon->setObjectName(QStringLiteral("m_pLIcon"));
    m_pLIcon->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_pLIcon->setPixmap(QPixmap());
    m_pLIcon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hboxLayout->addWidget(m_pLIcon);
    m_pLText = new QLabel(CJXMessageBox);
    m_pLText->setObjectName(QStringLiteral("m_pLText"));
    m_pLText->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    m_pLText->setMaximumSize(QSize(240, 180));
    m_pLText->setWordWrap(true);
    hboxLayout->addWidget(m_pLText);
    vboxLayout->addLayout(hboxLayout);
    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(0, 0, 0, 0);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    spacerItem = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout1->addItem(spacerItem);
    m_pLWList = new CJXListWidget(CJXMessageBox);
    m_pLWList->setObjectName(QStringLiteral("m_pLWList"));
    hboxLayout1->addWidget(m_pLWList);
    spacerItem1 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout1->addItem(spacerItem1);
    vboxLayout->addLayout(hboxLayout1);
    retranslateUi(CJXMessageBox);
    // The box is at least as large as its layout's minimum hint.
    const QSize size = QSize(360, 371).expandedTo(CJXMessageBox->minimumSizeHint());
    CJXMessageBox->resize(size);
}

void Ui_CJXMessageBox::retranslateUi(QWidget* CJXMessageBox)
{
    CJXMessageBox->setWindowTitle(QStringLiteral("Form"));
    // Placeholder text; SetText replaces it.
    m_pLText->setText(QStringLiteral("Message text"));
}

int CJXMessageBox::s_iRunning = 0;
int CJXMessageBox::s_iTimeoutStepMs = 1000;

// The parent passes through MessageBoxParent first, so a hint is never the box's owner.
CJXMessageBox::CJXMessageBox(QWidget* parent)
    : CJXPopUp(MessageBoxParent(parent))
{
    setupUi(this);
    setFocusProxy(m_pLWList);
    // Defaults: centred on the screen, function keys passed on after closing, all keys answering,
    // no countdown.
    m_bCenterToParent = false;
    m_bConsumeFunctionKeys = false;
    m_bOnlyTimeoutWorks = false;
    m_pTimer = new QTimer(this);
    // A precise timer never fires early, so a tick counts a whole second.
    m_pTimer->setTimerType(Qt::PreciseTimer);
    m_iDefaultOption = 0;
    m_iTimeout = 0;
    m_pLWList->setFont(CDSDisplayScheme::GetFont(10));
    m_pLText->setFont(CDSDisplayScheme::GetFont(10));
    setMaximumSize(MESSAGE_BOX_SCREEN_WIDTH, MESSAGE_BOX_SCREEN_HEIGHT);
    connect(m_pLWList, &CJXListWidget::signalItemActivated, this, &CJXMessageBox::slotItemActivated);
    connect(m_pLWList, &CJXListWidget::signalSelectionChanged, this, &CJXMessageBox::slotSelectionChanged);
    connect(m_pTimer, &QTimer::timeout, this, &CJXMessageBox::slotTimeoutTimer);
}

CJXMessageBox::~CJXMessageBox()
{
    if (m_pTimer && !m_pTimer->parent())
        delete m_pTimer;
}

void CJXMessageBox::SetText(const QString& text)
{
    m_pLText->setText(text);
}

QString CJXMessageBox::GetText() const
{
    return m_pLText->text();
}

void CJXMessageBox::SetIcon(const QPixmap& icon)
{
    m_pLIcon->setPixmap(icon);
}

void CJXMessageBox::AddOption(int id, const QPixmap& icon, const QString& text, const QString& hint)
{
    CJXOptionListItem& item = m_options.AddItem(id, text, QIcon(icon), nullptr, 0, -1);
    // A null hint gets the translated default built from the text; an empty but non-null hint
    // stays empty.
    item.m_strHint = hint.isNull() ? CITranslator::Str(MESSAGE_BOX_HINT_TEXT).arg(text) : hint;
}

QList<int> CJXMessageBox::GetOptionIds() const
{
    QList<int> ids;
    for (const CJXOptionListItem& item : m_options.m_items)
        ids.append(item.m_iId);
    return ids;
}

int CJXMessageBox::Execute()
{
    // The box is placed on the screen, and a child is cut to its parent: a
    // box handed a control inside a screen goes over the screen itself, or
    // its text and its buttons would be cut off.
    QWidget* given = parentWidget();
    // A box centred on its parent keeps that parent even when it is a child control.
    if (!m_bCenterToParent && given && !given->isWindow())
        setParent(given->window(), windowFlags());
    // Counts boxes in their modal loop; it is decremented once ModalExec returns.
    ++s_iRunning;
    m_bSkinLoaded = SetupSkin();
    if (m_pLWList) {
        m_pLWList->SetContent(m_options, Qt::Vertical);
        const int index = m_options.IndexById(m_iDefaultOption);
        // If no option has the default id, the first row is preselected.
        m_pLWList->SetSelectedItem(index >= 0 ? index : 0);
        const QSize content = m_pLWList->GetContentSize();
        m_pLWList->setFixedSize(
            qMin(content.width() + TIMEOUT_MARGIN, MESSAGE_BOX_MAX_LIST_WIDTH), content.height());
        m_pLWList->StretchContent();
    }
    const QPixmap* icon = m_pLIcon->pixmap();
    if (icon && !icon->isNull())
        m_pLIcon->setMinimumSize(icon->size());
    // A time-out of zero or less starts no timer and shows no countdown.
    if (m_iTimeout > 0) {
        m_startTime.start();
        m_pTimer->start(s_iTimeoutStepMs);
        UpdateTimeout(m_iTimeout);
    }
    setMaximumSize(MESSAGE_BOX_SCREEN_WIDTH, MESSAGE_BOX_SCREEN_HEIGHT);
    // The layout is recomputed so the label and list sizes read by MinimumSize are current.
    layout()->invalidate();
    layout()->activate();
    m_pLIcon->setFixedSize(icon && !icon->isNull() ? icon->size() : QSize(0, 0));
    // The box is fixed at the computed size, so the layout cannot grow it afterwards.
    setFixedSize(MinimumSize());
    // The text label is kept at least 50 pixels narrower than the box minus the icon, and never
    // below zero.
    m_pLText->setMinimumWidth(qMax(0, width() - m_pLIcon->width() - 50));
    QWidget* owner = parentWidget();
    if (m_bCenterToParent && owner)
        move((owner->width() - width()) / 2, (owner->height() - height()) / 2);
    else
        move((MESSAGE_BOX_SCREEN_WIDTH - width()) / 2, (MESSAGE_BOX_SCREEN_HEIGHT - height()) / 2);
    updateGeometry();
    setFocusProxy(m_pLWList);
    CJXStatusBarWidget::AddMessage(CITranslator::Str(MESSAGE_BOX_STATUS_TEXT));
    // Blocks until ModalExit gives the result: an option id, -1 or -2 from a hard key, or the
    // time-out answer.
    const int result = ModalExec();
    m_pTimer->stop();
    CJXStatusBarWidget::RestoreMessage();
    --s_iRunning;
    return result;
}

QSize CJXMessageBox::MinimumSize() const
{
    const int margin = 6;
    const int spacing = 4;
    // Starts again from size 10 on each call, since an earlier call may have left both labels at
    // size 9.
    m_pLWList->setFont(CDSDisplayScheme::GetFont(10));
    m_pLText->setFont(CDSDisplayScheme::GetFont(10));
    QSize block = MessageBoxThreeToOne(m_pLText);
    const int iconWidth = m_pLIcon->width();
    // Width left for the text on one row beside the icon, inside both margins and the spacing;
    // with a 32-pixel icon this is 320 - 12 - 4 - 32 = 272.
    const int available = MESSAGE_BOX_SCREEN_WIDTH - 2 * margin - spacing - iconWidth;
    QRect text;
    // If the 3:1 block fits, the text is measured wrapped at the block's width. Otherwise both
    // labels drop to size 9 and the text is re-measured at the smaller block's width minus the
    // icon and margins, never below 1.
    if (block.width() <= available) {
        text = QFontMetrics(m_pLText->font())
                   .boundingRect(
                       QRect(0, 0, block.width(), block.height()), MESSAGE_BOX_TEXT_FLAGS, m_pLText->text());
    } else {
        m_pLWList->setFont(CDSDisplayScheme::GetFont(9));
        m_pLText->setFont(CDSDisplayScheme::GetFont(9));
        block = MessageBoxThreeToOne(m_pLText);
        text = QFontMetrics(m_pLText->font())
                   .boundingRect(
                       QRect(0, 0, qMax(1, block.width() - iconWidth - 2 * margin - spacing), block.height()),
                       MESSAGE_BOX_TEXT_FLAGS, m_pLText->text());
    }
    const QMargins frame = contentsMargins();
    const int listWidth = m_pLWList->width();
    const int listHeight = m_pLWList->height();
    // A text too long for the screen is cut rather than pushing the box
    // beyond it.
    const int textWidth = qMin(qMax(m_pLText->width(), text.width()), available);
    const int textRoom
        = MESSAGE_BOX_SCREEN_HEIGHT - frame.top() - frame.bottom() - 2 * margin - spacing - listHeight;
    // The extra 30 pixels are room below the text. The height is capped by what the screen leaves
    // after the frame, margins and list, and is never negative.
    const int textHeight = qMax(0, qMin(qMax(m_pLText->height(), text.height() + 30), textRoom));
    m_pLText->setFixedSize(textWidth, textHeight);
    const int width = frame.left() + frame.right() + 2 * margin + spacing
        + qMax(iconWidth + m_pLText->width(), listWidth);
    const int height = frame.top() + frame.bottom() + 2 * margin + spacing
        + qMax(m_pLIcon->height(), m_pLText->height()) + listHeight;
    // Both sides are capped at the screen size even if the list alone is wider.
    return QSize(qMin(width, MESSAGE_BOX_SCREEN_WIDTH), qMin(height, MESSAGE_BOX_SCREEN_HEIGHT));
}

void CJXMessageBox::UpdateTimeout(int secondsLeft)
{
    // The seconds count down on the answer the time-out gives, which need
    // not be the preselected one.
    const int index = m_options.IndexById(GetTimeoutAnswer());
    if (index < 0 || !m_pLWList)
        return;
    // The option is copied from the stored list, so each call starts from the plain text and the
    // seconds never pile up. For example, "Yes" with 5 left shows "Yes (5)", and -1 shows plain
    // "Yes" again.
    CJXOptionListItem item = m_options.m_items.at(index);
    if (secondsLeft >= 0)
        item.m_strText = QString("%1 (%2)").arg(item.m_strText).arg(secondsLeft);
    m_pLWList->SetItem(index, item);
}

void CJXMessageBox::slotTimeoutTimer()
{
    // A tick that comes after the answer (in the same pass as the key that
    // gave it) neither answers nor counts.
    if (!IsModalWindowActive()) {
        m_pTimer->stop();
        return;
    }
    // Seconds left are worked out from elapsed time, not by counting ticks, so a late tick cannot
    // drift the countdown. For example, a 10-second time-out after 3500 ms with 1000-ms steps
    // leaves 10 - 3 = 7. qMax guards against a step of zero.
    const int left = m_iTimeout - int(m_startTime.elapsed() / qMax(1, s_iTimeoutStepMs));
    if (left <= 0)
        ModalExit(GetTimeoutAnswer());
    else
        UpdateTimeout(left);
}

void CJXMessageBox::slotSelectionChanged()
{
    // Once the user moves the selection, the countdown stops and its seconds are removed, so the
    // box waits for a key.
    m_pTimer->stop();
    UpdateTimeout(-1);
}

void CJXMessageBox::slotItemActivated(int a_iIndex)
{
    // An index outside the options is ignored and the box stays open.
    if (a_iIndex < 0 || a_iIndex >= m_options.m_items.size())
        return;
    ModalExit(m_options.m_items.at(a_iIndex).m_iId);
}

bool CJXMessageBox::OnJoystick(int)
{
    // Every joystick key is swallowed so none reaches the windows behind the box.
    return true;
}

bool CJXMessageBox::OnNumericKey(int)
{
    // Number keys are swallowed as well.
    return true;
}

bool CJXMessageBox::OnHardKey(int key)
{
    // In this mode hard keys are swallowed without closing the box; only the time-out ends it.
    if (m_bOnlyTimeoutWorks)
        return true;
    return ExitOnHardKey(*this, key, m_bConsumeFunctionKeys);
}

// Any hard key closes the box. Screen keys give -2 and menu keys -1, and these are handed on
// afterwards unless consumeFunctionKeys is set. Every other key gives -1 and is swallowed.
bool CJXMessageBox::ExitOnHardKey(CJXModalWindow& box, int key, bool consumeFunctionKeys)
{
    switch (key) {
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
        box.ModalExit(-2);
        return consumeFunctionKeys;
    case CJXWidgetInterface::WIDGET_KEY_MENU:
    case CJXWidgetInterface::WIDGET_KEY_HARD_LONG_MENU:
        box.ModalExit(-1);
        return consumeFunctionKeys;
    default:
        box.ModalExit(-1);
        return true;
    }
}

QPixmap CJXMessageBox::IconByType(EIcon type)
{
    // Maps an icon type to its display-scheme picture. Type 5 gives no icon, and any unlisted
    // value, type 1 included, gets the picture under the default case.
    switch (int(type)) {
    case 0:
        return CDSDisplayScheme::GetPixmap(0x4003000);
    case 2:
        return CDSDisplayScheme::GetPixmap(0x4003002);
    case 3:
        return CDSDisplayScheme::GetPixmap(0x4003003);
    case 4:
        return CDSDisplayScheme::GetPixmap(0x300005D);
    case 5:
        return QPixmap();
    default:
        return CDSDisplayScheme::GetPixmap(0x4003001);
    }
}

QPixmap CJXMessageBox::IconByButton(EButton button)
{
    // The mask keeps the low six bits, dropping the default flag, so a marked button gets the same
    // picture.
    switch (int(button) & 0x3F) {
    case 0:
    case 2:
    case 5:
        return CDSDisplayScheme::GetPixmap(0x4003004);
    case 3:
        return CDSDisplayScheme::GetPixmap(0x4003005);
    case 1:
    case 4:
        return CDSDisplayScheme::GetPixmap(0x4003006);
    default:
        return QPixmap();
    }
}

QString CJXMessageBox::TextByButton(EButton button)
{
    const int id = int(button) & 0x3F;
    // Button ids 0 to 8 map to consecutive translated strings from the first button text on, so id
    // 3 reads string 3055. Higher ids get an empty text.
    if (id > 8)
        return QString("");
    return CITranslator::Str(MESSAGE_BOX_FIRST_BUTTON_TEXT + id);
}

int CJXMessageBox::Show(QWidget* parent, EIcon icon, const QString& text, EButton button1, EButton button2,
    EButton button3, int timeout, bool consumeFunctionKeys, bool onlyTimeoutWorks)
{
    CJXMessageBox box(parent);
    box.SetIcon(IconByType(icon));
    box.SetText(text);
    // A negative time-out means DEFAULT_TIMEOUT, while zero means no countdown.
    box.SetTimeout(timeout < 0 ? DEFAULT_TIMEOUT : timeout);
    const EButton buttons[] = { button1, button2, button3 };
    // With no buttons at all, the box has no options and closes only through a hard key or the
    // time-out; onlyTimeoutWorks is applied only in this case.
    if (button1 == BUTTON_NONE && button2 == BUTTON_NONE && button3 == BUTTON_NONE) {
        box.SetOnlyTimeoutWorks(onlyTimeoutWorks);
    } else {
        for (int i = 0; i < 3; ++i) {
            const int id = int(buttons[i]) & 0x3F;
            // The first button is always added; later ones are skipped when they are none.
            if (i > 0 && id == BUTTON_NONE)
                continue;
            box.AddOption(id, IconByButton(buttons[i]), TextByButton(buttons[i]), QString());
        }
        for (EButton button : buttons) {
            // The first button carrying the default flag wins. With none flagged, the default id
            // stays 0, and Execute falls back to the first row if no option has that id.
            if (int(button) & DEFAULT_BUTTON_FLAG) {
                box.SetDefaultOption(int(button) & 0x3F);
                break;
            }
        }
    }
    box.m_bConsumeFunctionKeys = consumeFunctionKeys;
    return box.Execute();
}

int CJXMessageBox::Info(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys)
{
    // A single OK button marked as the default.
    return Show(parent, ICON_INFORMATION, text, EButton(BUTTON_OK | DEFAULT_BUTTON_FLAG), BUTTON_NONE,
        BUTTON_NONE, timeout, consumeFunctionKeys, false);
}

int CJXMessageBox::Warn(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys)
{
    return Show(parent, ICON_WARNING, text, EButton(BUTTON_OK | DEFAULT_BUTTON_FLAG), BUTTON_NONE,
        BUTTON_NONE, timeout, consumeFunctionKeys, false);
}

int CJXMessageBox::Panel(QWidget* parent, const QString& text, int timeout, bool onlyTimeoutWorks)
{
    // Always swallows function keys after closing; onlyTimeoutWorks can also make it ignore hard
    // keys.
    return Show(parent, ICON_INFORMATION, text, BUTTON_NONE, BUTTON_NONE, BUTTON_NONE, timeout, true,
        onlyTimeoutWorks);
}

int CJXMessageBox::ShowWithDefault(QWidget* parent, EIcon icon, const QString& text,
    const QList<EButton>& buttons, EButton defaultButton, int timeout)
{
    EButton marked[3] = { BUTTON_NONE, BUTTON_NONE, BUTTON_NONE };
    // Only the first three buttons are used. Only a button equal to defaultButton gets the flag,
    // so an unmatched default marks none.
    for (int i = 0; i < buttons.size() && i < 3; ++i)
        marked[i] = EButton(buttons.at(i) | (defaultButton == buttons.at(i) ? DEFAULT_BUTTON_FLAG : 0));
    return Show(parent, icon, text, marked[0], marked[1], marked[2], timeout, false, false);
}

int CJXMessageBox::YesNo(QWidget* parent, const QString& text, EButton defaultButton, int timeout)
{
    return ShowWithDefault(parent, ICON_QUESTION, text, { BUTTON_YES, BUTTON_NO }, defaultButton, timeout);
}

int CJXMessageBox::QuestionYesNoCancel(
    QWidget* parent, const QString& text, EButton defaultButton, int timeout)
{
    return ShowWithDefault(
        parent, ICON_QUESTION, text, { BUTTON_YES, BUTTON_NO, BUTTON_CANCEL }, defaultButton, timeout);
}

int CJXMessageBox::QuestionYesNoCancel(
    QWidget* parent, const QString& text, EButton defaultButton, int timeout, EButton timeoutButton)
{
    // Built directly rather than through Show, so the time-out answer can differ from the
    // preselected option. Function keys keep the constructor's pass-on setting.
    CJXMessageBox box(parent);
    box.SetIcon(IconByType(ICON_QUESTION));
    box.SetText(text);
    box.SetTimeout(timeout < 0 ? DEFAULT_TIMEOUT : timeout);
    for (EButton button : { BUTTON_YES, BUTTON_NO, BUTTON_CANCEL })
        box.AddOption(button, IconByButton(button), TextByButton(button), QString());
    box.SetDefaultOption(defaultButton);
    box.SetTimeoutOption(timeoutButton);
    return box.Execute();
}

int CJXMessageBox::WorkflowAssistantYesNo(
    QWidget* parent, const QString& text, EButton defaultButton, int timeout)
{
    return ShowWithDefault(
        parent, ICON_WORKFLOW_ASSISTANT, text, { BUTTON_YES, BUTTON_NO }, defaultButton, timeout);
}

int CJXMessageBox::OkCancel(QWidget* parent, const QString& text, EButton defaultButton, int timeout)
{
    return ShowWithDefault(
        parent, ICON_INFORMATION, text, { BUTTON_OK, BUTTON_CANCEL }, defaultButton, timeout);
}

int CJXMessageBox::QuestionYesNo(QWidget* parent, const QString& text, int yesPicture, const QString& yesText,
    int noPicture, const QString& noText, EButton defaultButton, int timeout)
{
    return GeneralYesNoMessageBox(
        parent, ICON_QUESTION, text, yesPicture, yesText, noPicture, noText, defaultButton, timeout);
}

int CJXMessageBox::WarningYesNo(QWidget* parent, const QString& text, int yesPicture, const QString& yesText,
    int noPicture, const QString& noText, EButton defaultButton, int timeout)
{
    return GeneralYesNoMessageBox(
        parent, ICON_WARNING, text, yesPicture, yesText, noPicture, noText, defaultButton, timeout);
}

int CJXMessageBox::GeneralYesNoMessageBox(QWidget* parent, EIcon icon, const QString& text, int yesPicture,
    const QString& yesText, int noPicture, const QString& noText, EButton defaultButton, int timeout)
{
    CJXMessageBox box(parent);
    box.SetIcon(IconByType(icon));
    box.SetText(text);
    box.SetTimeout(timeout < 0 ? DEFAULT_TIMEOUT : timeout);
    // Pictures and texts come from the caller rather than the button tables.
    box.AddOption(BUTTON_YES, CDSDisplayScheme::GetPixmap(yesPicture), yesText, QString());
    box.AddOption(BUTTON_NO, CDSDisplayScheme::GetPixmap(noPicture), noText, QString());
    // Any default other than yes preselects no.
    box.SetDefaultOption(defaultButton == BUTTON_YES ? BUTTON_YES : BUTTON_NO);
    return box.Execute();
}
