#pragma once

#include "apps/level/setup/CLVCard.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QPainter;
class QWidget;

// A card of the straightness program's card row: its picture with the label
// at a fixed height below it.
class CSTCard : public CLVCard {
    Q_OBJECT
public:
    CSTCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTCard() override;

    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The picture of state 0.
    QSize GetBaseSize() const { return m_aStatePixmaps[0].size(); }

    // Where the label starts, and the label font's largest size.
    static constexpr int LABEL_TOP = 138;
    static constexpr int LABEL_PIXEL_SIZE = 12;
};
