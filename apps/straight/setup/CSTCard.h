#pragma once

#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// A picture of the display scheme with a label below it, in one of three
// states: 0 not current, 1 current, 2 current and active (its row has the
// focus or asked for an edit).
class CSTCard : public CJXWidget {
    Q_OBJECT
public:
    CSTCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTCard() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    // A card swallows number keys.
    bool OnNumericKey(int key) override;
    // The picture of the current state.
    virtual QSize GetCardSize();
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void SetText(const QString& text);
    // 0, 1 and 2 choose the picture; another state keeps it.
    void SetState(int state);
    QSize GetBaseSize() const;

    int GetID() const { return m_iID; }
    int GetState() const { return m_iState; }
    const QString& GetText() const { return m_strText; }
    const QString& GetHint() const { return m_strHint; }
    const QRect& GetTextRect() const { return m_rectText; }

    // Where the label starts, and the label font's largest and smallest size.
    static constexpr int LABEL_TOP = 138;
    static constexpr int LABEL_PIXEL_SIZE = 12;
    static constexpr int LABEL_SMALLEST_PIXEL_SIZE = 8;

protected:
    // The font of the label at the largest size that fits `width`, from
    // `largest` down to the smallest; the label's bounding rectangle goes to
    // m_rectText.
    QFont FitLabelFont(int largest, int width);

    QPixmap m_aStatePixmaps[3];
    QPixmap* m_pCurrentPixmap;
    QString m_strText;
    QString m_strHint;
    int m_iID;
    int m_iState = 0;
    QRect m_rectText;
};
