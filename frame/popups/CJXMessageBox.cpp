#include "frame/popups/CJXMessageBox.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const int MESSAGE_BOX_SCREEN_WIDTH = 320;
const int MESSAGE_BOX_SCREEN_HEIGHT = 240;
const int MESSAGE_BOX_HINT_TEXT = 3050;
const int MESSAGE_BOX_STATUS_TEXT = 3051;
const int MESSAGE_BOX_FIRST_BUTTON_TEXT = 3052;

} // namespace

bool CJXMessageBox::s_bVisible = false;
int CJXMessageBox::s_iTimeoutStepMs = 1000;

CJXMessageBox::CJXMessageBox(QWidget* parent)
    : CJXModalWindow(parent, parent ? Qt::SubWindow : Qt::WindowFlags())
{
    setObjectName(QStringLiteral("CJXMessageBox"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(4);
    column->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    m_pLIcon = new QLabel(this);
    m_pLIcon->setObjectName(QStringLiteral("m_pLIcon"));
    m_pLIcon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pLText = new QLabel(this);
    m_pLText->setObjectName(QStringLiteral("m_pLText"));
    m_pLText->setWordWrap(true);
    m_pLText->setMaximumSize(240, 180);
    m_pLText->setFont(CDSDisplayScheme::GetFont(10));
    row->addWidget(m_pLIcon);
    row->addWidget(m_pLText);
    column->addLayout(row);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CJXMessageBox::slotTimeoutTimer);
    setMaximumSize(MESSAGE_BOX_SCREEN_WIDTH, MESSAGE_BOX_SCREEN_HEIGHT);
}

CJXMessageBox::~CJXMessageBox() = default;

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
    const QString shown = hint.isNull() ? CITranslator::Str(MESSAGE_BOX_HINT_TEXT).arg(text) : hint;
    m_options.append(Option { id, icon, text, shown });
}

QList<int> CJXMessageBox::GetOptionIds() const
{
    QList<int> ids;
    for (const Option& option : m_options)
        ids.append(option.id);
    return ids;
}

int CJXMessageBox::Execute()
{
    s_bVisible = true;
    if (m_iTimeout > 0) {
        m_iStepsDone = 0;
        m_pTimer->start(s_iTimeoutStepMs);
    }
    adjustSize();
    move((MESSAGE_BOX_SCREEN_WIDTH - width()) / 2, (MESSAGE_BOX_SCREEN_HEIGHT - height()) / 2);
    CJXStatusBarWidget::AddMessage(CITranslator::Str(MESSAGE_BOX_STATUS_TEXT));
    const int result = ModalExec();
    m_pTimer->stop();
    CJXStatusBarWidget::RestoreMessage();
    s_bVisible = false;
    return result;
}

void CJXMessageBox::slotTimeoutTimer()
{
    ++m_iStepsDone;
    if (m_iTimeout - m_iStepsDone <= 0)
        ModalExit(m_iDefaultOption);
}

QPixmap CJXMessageBox::IconByType(EIcon type)
{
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
    box.SetTimeout(timeout < 0 ? DEFAULT_TIMEOUT : timeout);
    const EButton buttons[] = { button1, button2, button3 };
    if (button1 == BUTTON_NONE && button2 == BUTTON_NONE && button3 == BUTTON_NONE) {
        box.m_bOnlyTimeoutWorks = onlyTimeoutWorks;
    } else {
        bool defaultFound = false;
        for (int i = 0; i < 3; ++i) {
            const int id = int(buttons[i]) & 0x3F;
            if (i > 0 && id == BUTTON_NONE)
                continue;
            box.AddOption(id, IconByButton(buttons[i]), TextByButton(buttons[i]), QString());
        }
        for (EButton button : buttons) {
            if (!defaultFound && (int(button) & DEFAULT_BUTTON_FLAG)) {
                box.SetDefaultOption(int(button) & 0x3F);
                defaultFound = true;
            }
        }
    }
    box.m_bConsumeFunctionKeys = consumeFunctionKeys;
    return box.Execute();
}

int CJXMessageBox::Info(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys)
{
    return Show(parent, ICON_INFORMATION, text, EButton(BUTTON_OK | DEFAULT_BUTTON_FLAG), BUTTON_NONE,
        BUTTON_NONE, timeout, consumeFunctionKeys, false);
}

int CJXMessageBox::Warn(QWidget* parent, const QString& text, int timeout, bool consumeFunctionKeys)
{
    return Show(parent, ICON_WARNING, text, EButton(BUTTON_OK | DEFAULT_BUTTON_FLAG), BUTTON_NONE,
        BUTTON_NONE, timeout, consumeFunctionKeys, false);
}

int CJXMessageBox::YesNo(QWidget* parent, const QString& text, EButton defaultButton, int timeout)
{
    const int yes = BUTTON_YES | (defaultButton == BUTTON_YES ? DEFAULT_BUTTON_FLAG : 0);
    const int no = BUTTON_NO | (defaultButton == BUTTON_NO ? DEFAULT_BUTTON_FLAG : 0);
    return Show(parent, ICON_QUESTION, text, EButton(yes), EButton(no), BUTTON_NONE, timeout, false, false);
}
