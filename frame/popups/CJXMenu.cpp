#include "frame/popups/CJXMenu.h"

#include "frame/app/CJXStatusBarWidget.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

CJXMenu::CJXMenu(QWidget* window)
    : CJXModalWindow(window, Qt::WindowFlags())
{
}

CJXMenu::~CJXMenu() = default;

void CJXMenu::Init()
{
    m_iDefaultItem = 0;
    if (m_pFIconBox)
        return;
    setFixedSize(320, 240);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 26, 5, 0);
    column->setSpacing(0);
    m_pFIconBox = new QFrame(this);
    m_pFIconBox->setObjectName(QStringLiteral("m_pFIconBox"));
    column->addWidget(m_pFIconBox);
    column->addStretch();
    m_pIconLayout = new QHBoxLayout(m_pFIconBox);
    // The icons gather at the right.
    m_pIconLayout->addStretch();
    m_pIconLayout->setContentsMargins(0, 0, 0, 0);
    m_pIconLayout->setSpacing(2);
}

void CJXMenu::AddIcon(const QPixmap& picture)
{
    if (!m_pIconLayout)
        return;
    auto* label = new QLabel(m_pFIconBox);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    m_pIconLayout->addWidget(label);
}

void CJXMenu::AddIcon(QWidget* widget)
{
    if (!widget || !m_pIconLayout)
        return;
    widget->setParent(m_pFIconBox);
    m_pIconLayout->addWidget(widget);
    widget->show();
}

int CJXMenu::GetIconCount() const
{
    // The stretch comes first.
    return m_pIconLayout ? m_pIconLayout->count() - 1 : 0;
}

CJXMenu::Item* CJXMenu::AddItem(
    int id, const QString& text, const QString& hint, const QIcon& icon, long value, int shortcut)
{
    m_options.append(Item { id, text, hint, icon, value, shortcut < 0 ? id : shortcut, {} });
    return &m_options.last();
}

CJXMenu::Item* CJXMenu::AddSubItem(
    int id, int parent, const QString& text, const QString& hint, const QIcon& icon, long value, int shortcut)
{
    for (Item& item : m_options) {
        if (item.id != parent)
            continue;
        item.subItems.append(Item { id, text, hint, icon, value, shortcut < 0 ? id : shortcut, {} });
        return &item.subItems.last();
    }
    return nullptr;
}

int CJXMenu::Show(bool secondForm)
{
    CJXStatusBarWidget::AddMessage(QString());
    CJXStatusBarWidget::SetBatteryStatusDisplay(false);
    QPointer<QWidget> focus = QApplication::focusWidget();
    move(0, 0);
    if (secondForm)
        m_iDefaultItem = -1;
    const int result = ModalExec();
    CJXStatusBarWidget::RestoreMessage();
    CJXStatusBarWidget::SetBatteryStatusDisplay(true);
    if (focus)
        focus->setFocus();
    return result;
}
