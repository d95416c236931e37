#pragma once

#include "apps/straight/setup/CSTCard.h"

// A soft-key card of a button bar: its picture and label placed by an
// alignment, the label over the picture.
class CSTCardButton : public CSTCard {
public:
    CSTCardButton(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, int alignment,
        const QString& hint, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTCardButton() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetAlignment() const { return m_iAlignment; }

    static constexpr int LABEL_PIXEL_SIZE = 10;
    // Taken off the left and the right of the label.
    static constexpr int LABEL_MARGIN = 5;

private:
    int m_iAlignment;
};
