#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// A picture of the display scheme with a caption below it, in one of three
// states: 0 an ordinary card, 1 the current card, 2 the current card while
// its row has the focus or asked for an edit.
class CFLCard : public CJXWidget {
    Q_OBJECT
public:
    CFLCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLCard() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    // A card swallows digits.
    bool OnNumericKey(int key) override;
    // The picture shown.
    virtual QSize GetCardSize();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void SetText(const QString& text);
    // 0, 1 and 2 choose the picture; another state keeps it.
    void SetState(int state);
    // The picture of state 0.
    QSize GetNormalSize() const;

    int GetID() const { return m_iID; }
    int GetState() const { return m_iState; }
    const QString& GetText() const { return m_strText; }
    const QString& GetHint() const { return m_strHint; }
    // The caption's rectangle as last painted, in the card's coordinates.
    const QRect& GetTextRect() const { return m_rectText; }

    // Where the caption area starts in states 0 and 1, and in state 2.
    static constexpr int CAPTION_TOP = 60;
    static constexpr int CAPTION_TOP_ACTIVE = 102;
    // The caption font's largest and smallest pixel size.
    static constexpr int CAPTION_PIXEL_SIZE = 12;
    static constexpr int CAPTION_SMALLEST_PIXEL_SIZE = 8;

protected:
    // The caption font at the largest size from CAPTION_PIXEL_SIZE down to
    // the smallest at which the caption fits the card's width; the caption's
    // bounding rectangle goes to m_rectText.
    QFont FitCaptionFont();

    QPixmap m_aStatePixmaps[3];
    QPixmap* m_pCurrentPixmap;
    QString m_strText;
    QString m_strHint;
    int m_iID;
    int m_iState = 0;
    QRect m_rectText;
};
