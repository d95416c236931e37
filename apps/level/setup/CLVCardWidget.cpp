/*
 * Keeps the shared life of a row of owned cards with one current index. Cards come from the
 * subclass's NewCard or are adopted, sit in m_lstCards in row order and are deleted by the widget.
 * Each change of membership, current index or focus ends in the subclass's PlaceCards or
 * RestackCards, and moves of the current card emit signalTabChanged so the owner can show the
 * card's hint. Enter and Clear become signalEditRequest with the current card's id, and
 * SetCardStates gives subclasses one common pass for states, sizes and stacking.
 */
#include "apps/level/setup/CLVCardWidget.h"

#include <QFocusEvent>
#include <QResizeEvent>
#include <QWidget>

CLVCardWidget::CLVCardWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CLVCardWidget::~CLVCardWidget()
{
    // Deleting a child widget also takes it off this widget's children, so Qt's own child cleanup
    // does not delete the cards a second time.
    qDeleteAll(m_lstCards);
    m_lstCards.clear();
}

CLVCard* CLVCardWidget::FindCardOfId(int id) const
{
    for (CLVCard* card : m_lstCards) {
        // A linear search in row order, so with duplicate ids the leftmost card wins.
        if (card->GetID() == id)
            return card;
    }
    return nullptr;
}

bool CLVCardWidget::ClampCurrentCard()
{
    if (m_lstCards.isEmpty())
        return false;
    // Example: with 3 cards an index of 5 becomes 2 and an index of -1 becomes 0.
    m_iCurrentCard = qBound(0, m_iCurrentCard, m_lstCards.size() - 1);
    return true;
}

void CLVCardWidget::AddCard(
    int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint)
{
    CLVCard* card = NewCard(id, pixmap0, pixmap1, pixmap2, text, hint);
    // Cards never take the focus; the widget itself keeps it and handles every key for the row.
    card->setFocusPolicy(Qt::NoFocus);
    m_lstCards.append(card);
    PlaceCards();
}

void CLVCardWidget::AdoptCard(CLVCard* card)
{
    if (!card)
        return;
    // Giving a widget a new parent leaves it hidden, hence the show() below.
    card->setParent(this);
    card->setFixedHeight(height());
    card->setFocusPolicy(Qt::NoFocus);
    card->show();
    m_lstCards.append(card);
    PlaceCards();
}

void CLVCardWidget::InsertCard(
    int position, int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint)
{
    CLVCard* card = NewCard(id, pixmap0, pixmap1, pixmap2, text, hint);
    card->setFixedHeight(height());
    card->setFocusPolicy(Qt::NoFocus);
    // The position is clamped to 0..size, so -3 inserts at the front and 99 appends.
    m_lstCards.insert(qBound(0, position, m_lstCards.size()), card);
    PlaceCards();
}

void CLVCardWidget::RemoveCard(int id)
{
    CLVCard* card = FindCardOfId(id);
    if (!card)
        return;
    // Taken out of the list before deletion so the list never holds a dangling pointer.
    m_lstCards.removeOne(card);
    delete card;
    // Removing the current last card moves the index back one: 3 cards at index 2 become 2 cards
    // at index 1. Removing a card left of the current one keeps the index, so the next card to the
    // right becomes current.
    if (m_iCurrentCard >= m_lstCards.size())
        --m_iCurrentCard;
    emit signalTabChanged(this);
    PlaceCards();
    RestackCards();
}

void CLVCardWidget::SetCardText(int id, const QString& text)
{
    if (CLVCard* card = FindCardOfId(id)) {
        card->SetText(text);
        update();
    }
}

void CLVCardWidget::SetCurrentCard(int id)
{
    CLVCard* card = FindCardOfId(id);
    if (!card)
        return;
    m_iCurrentCard = m_lstCards.indexOf(card);
    // With m_bQuietWhileHidden set, a hidden widget changes its current card without telling the
    // owner.
    if (!m_bQuietWhileHidden || isVisible())
        emit signalTabChanged(this);
    RestackCards();
}

void CLVCardWidget::SelectNextCard()
{
    // Stops at the last card rather than wrapping; the signal and restack still happen.
    m_iCurrentCard = qMin(m_iCurrentCard + 1, m_lstCards.size() - 1);
    CurrentCardMoved();
}

void CLVCardWidget::SelectPreviousCard()
{
    m_iCurrentCard = qMax(m_iCurrentCard - 1, 0);
    CurrentCardMoved();
}

void CLVCardWidget::CurrentCardMoved()
{
    emit signalTabChanged(this);
    RestackCards();
    update();
}

bool CLVCardWidget::StepAlongRow(bool right, EEnds ends)
{
    const int count = m_lstCards.size();
    if (right) {
        // An index left one past the end by PAST_END is first brought back onto the end card
        // before the step.
        if (m_iCurrentCard < 0)
            ++m_iCurrentCard;
        ++m_iCurrentCard;
        if (m_iCurrentCard >= count) {
            m_iCurrentCard = ends == PAST_END ? count : count - 1;
            // Off an end nothing is emitted or restacked; the false return lets the caller pass
            // the key on.
            return false;
        }
    } else {
        if (m_iCurrentCard > count - 1)
            --m_iCurrentCard;
        --m_iCurrentCard;
        if (m_iCurrentCard < 0) {
            m_iCurrentCard = ends == PAST_END ? -1 : 0;
            return false;
        }
    }
    CurrentCardMoved();
    return true;
}

QString CLVCardWidget::GetCurrentCardHint() const
{
    // Covers an empty row and an index left past either end.
    if (m_iCurrentCard < 0 || m_iCurrentCard >= m_lstCards.size())
        return QString("");
    return m_lstCards[m_iCurrentCard]->GetHint();
}

QPoint CLVCardWidget::CaptionGlobalCentre(int id) const
{
    CLVCard* card = FindCardOfId(id);
    if (!card)
        return QPoint(0, 0);
    // Reads the rectangle from the card's last FitFont call, so the result follows the most recent
    // paint.
    return card->mapToGlobal(card->GetTextRect().center());
}

void CLVCardWidget::SetCardStates(ELowering lowering, ECardKind kind)
{
    const bool cards = kind == CARDS;
    // lower() puts each card beneath all its siblings, so a card lowered later lies under those
    // lowered before it. Only cards are resized, because buttons keep the size their bar gave
    // them.
    auto putDown = [cards](CLVCard* card) {
        card->SetState(0);
        if (cards)
            card->resize(card->GetCardSize());
        card->lower();
    };
    const int n = m_lstCards.size();
    if (lowering == LOWER_LEFT_TO_RIGHT) {
        for (int i = 0; i < n; ++i) {
            if (i != m_iCurrentCard)
                putDown(m_lstCards[i]);
        }
    } else {
        // Example with 5 cards and index 2: lowering 3, 4, then 1, 0 leaves the stack 0, 1, 4, 3
        // from the bottom, and card 2 is raised on top.
        for (int i = m_iCurrentCard + 1; i < n; ++i)
            putDown(m_lstCards[i]);
        // qMin keeps an index left past the end (n) from reading past the list.
        for (int i = qMin(m_iCurrentCard, n) - 1; i >= 0; --i)
            putDown(m_lstCards[i]);
    }
    if (m_iCurrentCard >= 0 && m_iCurrentCard < n) {
        CLVCard* current = m_lstCards[m_iCurrentCard];
        // An edit request turns the current card to state 2 only for cards, never for buttons.
        current->SetState(hasFocus() || (cards && m_bEditRequested) ? 2 : 1);
        if (cards)
            current->resize(current->GetCardSize());
        current->raise();
    }
}

void CLVCardWidget::PaintWidget(QPainter&, const QRect&) { }

bool CLVCardWidget::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CLVCardWidget::OnHardKey(int key)
{
    // Clamped first so an index left past an end still names a real card before its id is read.
    const bool hasCard = ClampCurrentCard();
    switch (key) {
    case WIDGET_KEY_ENTER:
        if (hasCard) {
            // Stays set until the next focusInEvent, so SetCardStates keeps showing the card in
            // state 2 while its editor is open.
            m_bEditRequested = true;
            // 0 means the editor starts without a key; Clear passes its own key on.
            emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), 0);
        }
        // Enter and Clear are consumed even when there are no cards.
        return true;
    case WIDGET_KEY_CLEAR:
        if (hasCard)
            emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), WIDGET_KEY_CLEAR);
        return true;
    default:
        return false;
    }
}

void CLVCardWidget::focusInEvent(QFocusEvent* event)
{
    m_bEditRequested = false;
    // Backtab entry selects the last card; forward entry keeps the clamped index.
    const bool backwards = event && event->reason() == Qt::BacktabFocusReason;
    if (m_lstCards.isEmpty()) {
        // An empty row passes the focus on in the same direction it came.
        focusNextPrevChild(!backwards);
        return;
    }
    if (backwards)
        m_iCurrentCard = m_lstCards.size() - 1;
    else
        ClampCurrentCard();
    emit signalTabChanged(this);
    RestackCards();
    CJXWidget::focusInEvent(event);
}

void CLVCardWidget::focusOutEvent(QFocusEvent* event)
{
    // Every card goes back to state 0 and its picture size first; only then does the subclass
    // choose the current card's state.
    for (CLVCard* card : m_lstCards) {
        card->SetState(0);
        card->resize(card->GetCardSize());
    }
    const int state = StateAfterFocusOut(event);
    if (state != 0 && m_iCurrentCard >= 0 && m_iCurrentCard < m_lstCards.size()) {
        CLVCard* current = m_lstCards[m_iCurrentCard];
        current->SetState(state);
        current->resize(current->GetCardSize());
    }
    PlaceCards();
    update();
    CJXWidget::focusOutEvent(event);
}

void CLVCardWidget::resizeEvent(QResizeEvent* event)
{
    // Each resize places the cards again.
    PlaceCards();
    CJXWidget::resizeEvent(event);
}
