#pragma once

#include "apps/level/setup/CLVCard.h"
#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <Qt>

class QFocusEvent;
class QPainter;
class QRect;
class QResizeEvent;
class QWidget;

// The life of a row or grid of cards of which one is current, as both
// levelling programs keep it: the owned cards, the current card and its
// hint, the edit request of Enter and Clear, the focus and the states. Each
// program places the cards, restacks them and moves over them with the
// joystick by its own rule (CLVCardWidgetOf below types the cards).
class CLVCardWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CLVCardWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLVCardWidget() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    // The cards are child widgets and paint themselves.
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // A new card of the program's kind at the end or at a position (its
    // height fixed to the widget's).
    virtual void AddCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint);
    virtual void InsertCard(
        int position, int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint);
    // Deletes the card of the id; nothing without one.
    void RemoveCard(int id);
    void SetCardText(int id, const QString& text);
    void SetCurrentCard(int id);
    void SelectNextCard();
    void SelectPreviousCard();
    QString GetCurrentCardHint() const;

    int GetCardCount() const { return m_lstCards.size(); }
    bool IsEditRequested() const { return m_bEditRequested; }

signals:
    void signalEditRequest(int a_ID, int a_InitialKey);
    void signalTabChanged(QWidget* a_pSender);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The program's steps under its own names: states, sizes and stacking
    // order then places; places alone; a new card of the program's kind.
    virtual void RestackCards() = 0;
    virtual void PlaceCards() = 0;
    virtual CLVCard* NewCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text,
        const QString& hint) = 0;
    // State 1 or 2 for the current card after the focus left, 0 for none.
    virtual int StateAfterFocusOut(QFocusEvent* event) const = 0;

    // Takes over a card made by the caller (a card button).
    void AdoptCard(CLVCard* card);

    // The first card of the id, or null.
    CLVCard* FindCardOfId(int id) const;
    // The centre of the card's caption as last painted, in global
    // coordinates; (0, 0) without the card.
    QPoint CaptionGlobalCentre(int id) const;
    // m_iCurrentCard clamped to the cards; false without cards.
    bool ClampCurrentCard();
    // After a consumed move: tells the owner, restacks and repaints.
    void CurrentCardMoved();
    // Joystick left or right: one card along, an index off the cards first
    // coming back one step. Off either end the key is given back (false)
    // and the index rests one past the end card or on it.
    enum EEnds { PAST_END, ON_END };
    bool StepAlongRow(bool right, EEnds ends);
    // The other cards to state 0 and below, the current card to 1 (2 with
    // the focus or an edit asked) and on top. Each lowered card goes under
    // all before it: lowering the cards left to right leaves the rightmost
    // lowest, else the leftmost lies lowest and nearer the current card lies
    // higher. Cards take the size of their picture; buttons keep the size
    // their bar gave them and are 2 only with the focus, as an edit asked of
    // a button is the button's action, not an editor.
    enum ELowering { LOWER_LEFT_TO_RIGHT, LOWER_TOWARDS_CURRENT };
    enum ECardKind { CARDS, BUTTONS };
    void SetCardStates(ELowering lowering, ECardKind kind = CARDS);

    QList<CLVCard*> m_lstCards;
    int m_iCurrentCard = 0;
    bool m_bEditRequested = false;
    // SetCurrentCard tells the owner only while the widget is visible.
    bool m_bQuietWhileHidden = false;
};

// The card widget of one program's card type.
template <class Card> class CLVCardWidgetOf : public CLVCardWidget {
public:
    using CLVCardWidget::CLVCardWidget;

    Card* GetCard(int position) const { return static_cast<Card*>(m_lstCards.value(position)); }
    Card* FindCard(int id) const { return static_cast<Card*>(FindCardOfId(id)); }

protected:
    Card* CardAt(int position) const { return static_cast<Card*>(m_lstCards[position]); }
    CLVCard* NewCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text,
        const QString& hint) override
    {
        return new Card(id, pixmap0, pixmap1, pixmap2, text, hint, this);
    }
};
