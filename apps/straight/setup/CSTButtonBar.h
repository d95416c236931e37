#pragma once

#include "apps/straight/setup/CSTCardWidget.h"

// A row of card buttons side by side, each of the same width, like soft keys.
class CSTButtonBar : public CSTCardWidget {
public:
    explicit CSTButtonBar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTButtonBar() override;

    // Number keys do nothing on the bar.
    bool OnNumericKey(int key) override;
    void UpdateCards() override;
    void ArrangeCards() override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
};
