#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QWidget;

// A picture of the display scheme with a caption, in one of three states:
// 0 an ordinary card, 1 the current card, 2 the current card while its row
// has the focus or asked for an edit. Each program paints and places the
// caption itself.
class CLVCard : public CJXWidget {
    Q_OBJECT
public:
    CLVCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLVCard() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    // A card swallows digits.
    bool OnNumericKey(int key) override;
    // The picture shown.
    virtual QSize GetCardSize();

    void SetText(const QString& text);
    // 0, 1 and 2 choose the picture; another state keeps it.
    void SetState(int state);

    int GetID() const { return m_iID; }
    int GetState() const { return m_iState; }
    const QString& GetText() const { return m_strText; }
    const QString& GetHint() const { return m_strHint; }
    // The caption's rectangle as last painted, in the card's coordinates.
    const QRect& GetTextRect() const { return m_rectText; }

    // The caption font's smallest pixel size.
    static constexpr int SMALLEST_PIXEL_SIZE = 8;

protected:
    // The caption font at the largest size from `largest` down to the
    // smallest at which the caption fits `width`; the caption's bounding
    // rectangle goes to m_rectText.
    QFont FitFont(int largest, int width);

    QPixmap m_aStatePixmaps[3];
    QPixmap* m_pCurrentPixmap;
    QString m_strText;
    QString m_strHint;
    int m_iID;
    int m_iState = 0;
    QRect m_rectText;
};
