#include "apps/flat/setup/CFLCardWidget.h"

#include "apps/flat/setup/CFLCard.h"

#include <QFocusEvent>
#include <QResizeEvent>
#include <QWidget>

namespace {

const int kFlatCardsLeft = 0x3000;
const int kFlatCardsRight = 0x3001;
const int kFlatCardsUp = 0x3002;
const int kFlatCardsDown = 0x3003;
const int kFlatCardsEnter = 0x3008;
const int kFlatCardsClear = 0x300E;

} // namespace

CFLCardWidget::CFLCardWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CFLCardWidget::~CFLCardWidget()
{
    qDeleteAll(m_lstCards);
    m_lstCards.clear();
}

CFLCard* CFLCardWidget::FindCard(int id) const
{
    for (CFLCard* card : m_lstCards) {
        if (card->GetID() == id)
            return card;
    }
    return nullptr;
}

bool CFLCardWidget::ClampCurrentCard()
{
    if (m_lstCards.isEmpty())
        return false;
    m_iCurrentCard = qBound(0, m_iCurrentCard, m_lstCards.size() - 1);
    return true;
}

void CFLCardWidget::AddCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint)
{
    CFLCard* card = new CFLCard(id, pixmap0, pixmap1, pixmap2, text, hint, this);
    card->setFocusPolicy(Qt::NoFocus);
    m_lstCards.append(card);
    LayoutCards();
}

void CFLCardWidget::AddCard(CFLCard* card)
{
    if (!card)
        return;
    card->setParent(this);
    card->setFixedHeight(height());
    card->setFocusPolicy(Qt::NoFocus);
    card->show();
    m_lstCards.append(card);
    LayoutCards();
}

void CFLCardWidget::InsertCard(
    int position, int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint)
{
    CFLCard* card = new CFLCard(id, pixmap0, pixmap1, pixmap2, text, hint, this);
    card->setFixedHeight(height());
    card->setFocusPolicy(Qt::NoFocus);
    m_lstCards.insert(qBound(0, position, m_lstCards.size()), card);
    LayoutCards();
}

void CFLCardWidget::RemoveCard(int id)
{
    CFLCard* card = FindCard(id);
    if (!card)
        return;
    m_lstCards.removeOne(card);
    delete card;
    if (m_iCurrentCard >= m_lstCards.size())
        --m_iCurrentCard;
    emit signalTabChanged(this);
    LayoutCards();
    UpdateCardStates();
}

void CFLCardWidget::SetCardText(int id, const QString& text)
{
    if (CFLCard* card = FindCard(id)) {
        card->SetText(text);
        update();
    }
}

void CFLCardWidget::SetCurrentCard(int id)
{
    CFLCard* card = FindCard(id);
    if (!card)
        return;
    m_iCurrentCard = m_lstCards.indexOf(card);
    if (isVisible())
        emit signalTabChanged(this);
    UpdateCardStates();
}

void CFLCardWidget::SelectNextCard()
{
    m_iCurrentCard = qMin(m_iCurrentCard + 1, m_lstCards.size() - 1);
    CurrentCardMoved();
}

void CFLCardWidget::SelectPreviousCard()
{
    m_iCurrentCard = qMax(m_iCurrentCard - 1, 0);
    CurrentCardMoved();
}

void CFLCardWidget::CurrentCardMoved()
{
    emit signalTabChanged(this);
    UpdateCardStates();
    update();
}

QString CFLCardWidget::GetCurrentCardHint() const
{
    if (m_iCurrentCard < 0 || m_iCurrentCard >= m_lstCards.size())
        return QString("");
    return m_lstCards[m_iCurrentCard]->GetHint();
}

QPoint CFLCardWidget::GetCardGlobalCenter(int id) const
{
    CFLCard* card = FindCard(id);
    if (!card)
        return QPoint(0, 0);
    return card->mapToGlobal(card->GetTextRect().center());
}

bool CFLCardWidget::SetColumns(int columns)
{
    if (!m_lstCards.isEmpty())
        return false;
    m_iColumns = columns;
    return true;
}

bool CFLCardWidget::SetRows(int rows)
{
    if (!m_lstCards.isEmpty())
        return false;
    m_iRows = rows;
    return true;
}

void CFLCardWidget::UpdateCardStates()
{
    for (int i = 0; i < m_lstCards.size(); ++i) {
        if (i == m_iCurrentCard)
            continue;
        CFLCard* card = m_lstCards[i];
        card->SetState(0);
        card->resize(card->GetCardSize());
        card->lower();
    }
    if (m_iCurrentCard >= 0 && m_iCurrentCard < m_lstCards.size()) {
        CFLCard* current = m_lstCards[m_iCurrentCard];
        current->SetState(hasFocus() || m_bEditRequested ? 2 : 1);
        current->resize(current->GetCardSize());
        current->raise();
    }
    LayoutCards();
}

void CFLCardWidget::LayoutCards()
{
    const int n = m_lstCards.size();
    if (n == 0)
        return;
    const int w = width();
    const int h = height();
    const QSize first = m_lstCards.first()->GetNormalSize();
    const QSize last = m_lstCards.last()->GetNormalSize();
    // One column or one row has no step between cards.
    const int columnStep = n > 1 && m_iColumns > 1 ? (w - last.width() / 2 - first.width() / 2) / (m_iColumns - 1) : 0;
    const int rowStep = n > 1 && m_iRows > 1 ? (h - last.height() / 2 - first.height() / 2) / (m_iRows - 1) : 0;
    const int columns = qMax(1, m_iColumns);
    for (int i = 0; i < n; ++i) {
        CFLCard* card = m_lstCards[i];
        const QSize size = card->size();
        const int x = columnStep * (i % columns) + last.width() / 2 - size.width() / 2;
        const int y = rowStep * (i / columns) + last.height() / 2 - size.height() / 2;
        int placedX = qMax(0, x);
        if (x + size.width() > w)
            placedX -= x + size.width() - w;
        int placedY = qMax(0, y);
        if (y + size.height() > h)
            placedY -= y + size.height() - h;
        card->move(placedX, placedY);
    }
}

void CFLCardWidget::OnCardsChanged() { }

void CFLCardWidget::PaintWidget(QPainter&, const QRect&) { }

bool CFLCardWidget::OnJoystick(int key)
{
    const int count = m_lstCards.size();
    switch (key) {
    case kFlatCardsLeft:
        if (m_iCurrentCard > count - 1)
            --m_iCurrentCard;
        --m_iCurrentCard;
        if (m_iCurrentCard < 0) {
            m_iCurrentCard = 0;
            return false;
        }
        break;
    case kFlatCardsRight:
        if (m_iCurrentCard < 0)
            ++m_iCurrentCard;
        ++m_iCurrentCard;
        if (m_iCurrentCard >= count) {
            m_iCurrentCard = count - 1;
            return false;
        }
        break;
    case kFlatCardsUp:
        if (m_iCurrentCard < m_iColumns)
            return false;
        m_iCurrentCard -= m_iColumns;
        break;
    case kFlatCardsDown:
        if (m_iCurrentCard >= (m_iRows - 1) * m_iColumns || count == 2)
            return false;
        m_iCurrentCard += m_iColumns;
        break;
    default:
        return false;
    }
    CurrentCardMoved();
    return true;
}

bool CFLCardWidget::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CFLCardWidget::OnHardKey(int key)
{
    const bool hasCard = ClampCurrentCard();
    switch (key) {
    case kFlatCardsEnter:
        if (hasCard) {
            m_bEditRequested = true;
            emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), 0);
        }
        return true;
    case kFlatCardsClear:
        if (hasCard)
            emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), kFlatCardsClear);
        return true;
    default:
        return false;
    }
}

bool CFLCardWidget::OnNumericKey(int key)
{
    if (ClampCurrentCard()) {
        m_bEditRequested = true;
        // The identifier, never the position: owners add cards in any order.
        emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), key);
    }
    return true;
}

void CFLCardWidget::focusInEvent(QFocusEvent* event)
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
    UpdateCardStates();
    CJXWidget::focusInEvent(event);
}

void CFLCardWidget::focusOutEvent(QFocusEvent* event)
{
    for (CFLCard* card : m_lstCards) {
        card->SetState(0);
        card->resize(card->GetCardSize());
    }
    if (m_iCurrentCard >= 0 && m_iCurrentCard < m_lstCards.size()) {
        // Still the current card; still active while the owner edits it.
        const bool editing = event && event->reason() == Qt::OtherFocusReason && m_bEditRequested;
        CFLCard* current = m_lstCards[m_iCurrentCard];
        current->SetState(editing ? 2 : 1);
        current->resize(current->GetCardSize());
    }
    LayoutCards();
    update();
    CJXWidget::focusOutEvent(event);
}

void CFLCardWidget::resizeEvent(QResizeEvent* event)
{
    LayoutCards();
    CJXWidget::resizeEvent(event);
}
