#include "apps/straight/setup/CSTCardWidget.h"

#include "apps/straight/setup/CSTCard.h"

#include <QFocusEvent>
#include <QResizeEvent>
#include <QWidget>

namespace {

const int kCardWidgetLeft = 0x3000;
const int kCardWidgetRight = 0x3001;
const int kCardWidgetUp = 0x3002;
const int kCardWidgetDown = 0x3003;
const int kCardWidgetEnter = 0x3008;
const int kCardWidgetClear = 0x300E;

} // namespace

CSTCardWidget::CSTCardWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CSTCardWidget::~CSTCardWidget()
{
    qDeleteAll(m_lstCards);
    m_lstCards.clear();
}

CSTCard* CSTCardWidget::FindCard(int id) const
{
    for (CSTCard* card : m_lstCards) {
        if (card->GetID() == id)
            return card;
    }
    return nullptr;
}

bool CSTCardWidget::ClampCurrentCard()
{
    if (m_lstCards.isEmpty())
        return false;
    m_iCurrentCard = qBound(0, m_iCurrentCard, m_lstCards.size() - 1);
    return true;
}

void CSTCardWidget::AddCard(
    int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint)
{
    CSTCard* card = new CSTCard(id, pixmap0, pixmap1, pixmap2, text, hint, this);
    card->setFocusPolicy(Qt::NoFocus);
    m_lstCards.append(card);
    ArrangeCards();
}

void CSTCardWidget::AddCardWidget(CSTCard* card)
{
    if (!card)
        return;
    card->setParent(this);
    card->setFixedHeight(height());
    card->setFocusPolicy(Qt::NoFocus);
    card->show();
    m_lstCards.append(card);
    ArrangeCards();
}

void CSTCardWidget::InsertCard(
    int position, int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint)
{
    CSTCard* card = new CSTCard(id, pixmap0, pixmap1, pixmap2, text, hint, this);
    card->setFixedHeight(height());
    card->setFocusPolicy(Qt::NoFocus);
    m_lstCards.insert(qBound(0, position, m_lstCards.size()), card);
    ArrangeCards();
}

void CSTCardWidget::RemoveCard(int id)
{
    CSTCard* card = FindCard(id);
    if (!card)
        return;
    m_lstCards.removeOne(card);
    delete card;
    if (m_iCurrentCard >= m_lstCards.size())
        --m_iCurrentCard;
    emit signalTabChanged(this);
    ArrangeCards();
    UpdateCards();
}

void CSTCardWidget::SetCardText(int id, const QString& text)
{
    if (CSTCard* card = FindCard(id)) {
        card->SetText(text);
        update();
    }
}

void CSTCardWidget::SetCurrentCard(int id)
{
    CSTCard* card = FindCard(id);
    if (!card)
        return;
    m_iCurrentCard = m_lstCards.indexOf(card);
    emit signalTabChanged(this);
    UpdateCards();
}

void CSTCardWidget::SelectNextCard()
{
    m_iCurrentCard = qMin(m_iCurrentCard + 1, m_lstCards.size() - 1);
    emit signalTabChanged(this);
    UpdateCards();
    update();
}

void CSTCardWidget::SelectPreviousCard()
{
    m_iCurrentCard = qMax(m_iCurrentCard - 1, 0);
    emit signalTabChanged(this);
    UpdateCards();
    update();
}

QString CSTCardWidget::GetCurrentCardHint() const
{
    if (m_iCurrentCard < 0 || m_iCurrentCard >= m_lstCards.size())
        return QString("");
    return m_lstCards[m_iCurrentCard]->GetHint();
}

QPoint CSTCardWidget::GetCardLabelPosition(int id) const
{
    CSTCard* card = FindCard(id);
    if (!card)
        return QPoint(0, 0);
    return card->mapToGlobal(card->GetTextRect().center());
}

void CSTCardWidget::UpdateCards()
{
    if (m_lstCards.isEmpty()) {
        ArrangeCards();
        return;
    }
    // Nearer the current card lies higher; the leftmost card lowest.
    auto putDown = [](CSTCard* card) {
        card->SetState(0);
        card->resize(card->GetCardSize());
        card->lower();
    };
    for (int i = m_iCurrentCard + 1; i < m_lstCards.size(); ++i)
        putDown(m_lstCards[i]);
    for (int i = qMin(m_iCurrentCard, m_lstCards.size()) - 1; i >= 0; --i)
        putDown(m_lstCards[i]);
    if (m_iCurrentCard >= 0 && m_iCurrentCard < m_lstCards.size()) {
        CSTCard* current = m_lstCards[m_iCurrentCard];
        current->SetState(hasFocus() || m_bEditRequested ? 2 : 1);
        current->resize(current->GetCardSize());
        current->raise();
    }
    ArrangeCards();
}

void CSTCardWidget::ArrangeCards()
{
    const int n = m_lstCards.size();
    if (n == 0)
        return;
    const int w = width();
    const int firstWidth = m_lstCards.first()->GetBaseSize().width();
    const int lastWidth = m_lstCards.last()->GetBaseSize().width();
    const int spacing = n >= 2 ? (w - lastWidth / 2 - firstWidth / 2) / (n - 1) : 0;
    int centre = lastWidth / 2;
    for (CSTCard* card : m_lstCards) {
        const int cardWidth = card->GetBaseSize().width();
        int x = centre - cardWidth / 2;
        const int overhang = x + cardWidth - w;
        if (x < 0)
            x = 0;
        if (overhang > 0)
            x -= overhang;
        card->move(x, 0);
        centre += spacing;
    }
}

void CSTCardWidget::PaintWidget(QPainter&, const QRect&) { }

bool CSTCardWidget::OnJoystick(int key)
{
    const int count = m_lstCards.size();
    switch (key) {
    case kCardWidgetLeft:
        if (m_iCurrentCard == count)
            m_iCurrentCard = count - 1;
        --m_iCurrentCard;
        if (m_iCurrentCard < 0) {
            m_iCurrentCard = -1;
            return false;
        }
        emit signalTabChanged(this);
        UpdateCards();
        update();
        return true;
    case kCardWidgetRight:
        if (m_iCurrentCard < 0)
            m_iCurrentCard = 0;
        ++m_iCurrentCard;
        if (m_iCurrentCard >= count) {
            m_iCurrentCard = count;
            return false;
        }
        emit signalTabChanged(this);
        UpdateCards();
        update();
        return true;
    case kCardWidgetUp:
    case kCardWidgetDown:
        return false;
    default:
        return CJXWidget::OnJoystick(key);
    }
}

bool CSTCardWidget::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CSTCardWidget::OnHardKey(int key)
{
    const bool hasCard = ClampCurrentCard();
    switch (key) {
    case kCardWidgetEnter:
        if (hasCard) {
            m_bEditRequested = true;
            emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), 0);
        }
        return true;
    case kCardWidgetClear:
        if (hasCard)
            emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), kCardWidgetClear);
        return true;
    default:
        return false;
    }
}

bool CSTCardWidget::OnNumericKey(int key)
{
    m_bEditRequested = true;
    // The position, not the identifier: the owner's cards carry both alike.
    emit signalEditRequest(m_iCurrentCard, key);
    return true;
}

void CSTCardWidget::focusInEvent(QFocusEvent* event)
{
    m_bEditRequested = false;
    const bool backwards = event && event->reason() == Qt::BacktabFocusReason;
    if (m_lstCards.isEmpty()) {
        focusNextPrevChild(!backwards);
        return;
    }
    if (backwards)
        m_iCurrentCard = m_lstCards.size() - 1;
    else
        ClampCurrentCard();
    emit signalTabChanged(this);
    UpdateCards();
    CJXWidget::focusInEvent(event);
}

void CSTCardWidget::focusOutEvent(QFocusEvent* event)
{
    for (CSTCard* card : m_lstCards) {
        card->SetState(0);
        card->resize(card->GetCardSize());
    }
    if (event && event->reason() == Qt::OtherFocusReason && m_iCurrentCard >= 0
        && m_iCurrentCard < m_lstCards.size()) {
        CSTCard* current = m_lstCards[m_iCurrentCard];
        current->SetState(m_bEditRequested ? 2 : 1);
        current->resize(current->GetCardSize());
    }
    ArrangeCards();
    update();
    CJXWidget::focusOutEvent(event);
}

void CSTCardWidget::resizeEvent(QResizeEvent* event)
{
    ArrangeCards();
    CJXWidget::resizeEvent(event);
}
