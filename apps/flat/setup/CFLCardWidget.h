#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <QPoint>
#include <QString>

class CFLCard;
class QFocusEvent;
class QPainter;
class QResizeEvent;

// A grid of cards (3 x 2 unless set before the first card) of which one is
// current: the joystick moves the current card; Enter, Clear and the digits
// ask the owner to edit what the current card stands for.
class CFLCardWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CFLCardWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLCardWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    virtual void AddCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint);
    // Takes over a card made by the caller (a card button).
    virtual void AddCard(CFLCard* card);
    virtual void InsertCard(
        int position, int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint);
    // States, sizes and stacking order of the cards, then their places.
    virtual void UpdateCardStates();
    // Places of the cards.
    virtual void LayoutCards();
    virtual void OnCardsChanged();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void RemoveCard(int id);
    void SetCardText(int id, const QString& text);
    // Does nothing without a card of the id.
    void SetCurrentCard(int id);
    void SelectNextCard();
    void SelectPreviousCard();
    QString GetCurrentCardHint() const;
    // The centre of the card's caption in global coordinates; (0, 0) without
    // the card.
    QPoint GetCardGlobalCenter(int id) const;
    // Only while there are no cards; true when taken.
    bool SetColumns(int columns);
    bool SetRows(int rows);

    int GetColumns() const { return m_iColumns; }
    int GetRows() const { return m_iRows; }
    int GetCardCount() const { return m_lstCards.size(); }
    CFLCard* GetCard(int position) const { return m_lstCards.value(position); }
    CFLCard* FindCard(int id) const;
    int GetCurrentIndex() const { return m_iCurrentCard; }
    void SetCurrentIndex(int index) { m_iCurrentCard = index; }
    bool IsEditRequested() const { return m_bEditRequested; }

signals:
    void signalEditRequest(int a_ID, int a_InitialKey);
    void signalTabChanged(QWidget* a_pSender);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // m_iCurrentCard clamped to the cards; false without cards.
    bool ClampCurrentCard();
    // After a consumed move: tells the owner, updates and repaints.
    void CurrentCardMoved();

    QList<CFLCard*> m_lstCards;
    int m_iCurrentCard = 0;
    bool m_bEditRequested = false;
    int m_iColumns = 3;
    int m_iRows = 2;
};
