#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QList>
#include <QPoint>
#include <QString>

class CSTCard;
class QFocusEvent;
class QPainter;
class QResizeEvent;

// A row of overlapping cards of which one is current: the joystick moves the
// current card; Enter, C and the number keys ask the owner to edit what the
// current card stands for.
class CSTCardWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CSTCardWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTCardWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    virtual void AddCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint);
    // Takes over a card made by the caller (a card button).
    virtual void AddCardWidget(CSTCard* card);
    virtual void InsertCard(
        int position, int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint);
    // States, sizes and stacking order of the cards.
    virtual void UpdateCards();
    // Positions of the cards.
    virtual void ArrangeCards();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void RemoveCard(int id);
    void SetCardText(int id, const QString& text);
    void SetCurrentCard(int id);
    void SelectNextCard();
    void SelectPreviousCard();
    QString GetCurrentCardHint() const;
    // The centre of the card's label in global coordinates; (0, 0) without it.
    QPoint GetCardLabelPosition(int id) const;

    int GetCardCount() const { return m_lstCards.size(); }
    CSTCard* GetCard(int position) const { return m_lstCards.value(position); }
    int GetCurrentPosition() const { return m_iCurrentCard; }
    void SetCurrentPosition(int position) { m_iCurrentCard = position; }
    bool IsEditRequested() const { return m_bEditRequested; }

signals:
    void signalEditRequest(int a_ID, int a_InitialKey);
    void signalTabChanged(QWidget* a_pSender);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The first card of the id, or null.
    CSTCard* FindCard(int id) const;
    // m_iCurrentCard clamped to the cards; false for an empty row.
    bool ClampCurrentCard();

    QList<CSTCard*> m_lstCards;
    int m_iCurrentCard = 0;
    bool m_bEditRequested = false;
};
