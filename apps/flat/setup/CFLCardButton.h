#pragma once

#include "apps/flat/setup/CFLCard.h"

// A soft-key card of a button bar: its picture and caption placed by a Qt
// alignment, the caption over the picture. The straightness program keeps a
// twin of its own.
class CFLCardButton : public CFLCard {
    Q_OBJECT
public:
    CFLCardButton(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, int alignment,
        const QString& hint, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLCardButton() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetAlignment() const { return m_iAlignment; }

    // Taken off the left and the right of the caption.
    static constexpr int CAPTION_MARGIN = 5;

private:
    int m_iAlignment;
};
