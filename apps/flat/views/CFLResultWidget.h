#pragma once

#include "apps/level/views/CLVResultWidget.h"

#include <QString>
#include <Qt>

class QResizeEvent;
class QWidget;

// A flatness result over its picture: the measurement screen's value of the
// current point.
class CFLResultWidget : public CLVResultWidget {
    Q_OBJECT
public:
    explicit CFLResultWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultWidget() override;

    // The caption.
    void SetText(const QString& text) { SetCaption(text); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};
