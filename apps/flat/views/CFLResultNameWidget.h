#pragma once

#include "apps/flat/views/CFLResultWidget.h"
#include "apps/level/views/CLVResultNameWidget.h"

#include <Qt>

class QResizeEvent;
class QWidget;

// A flatness result with the point's name in front: the graphical results
// screen's focus point.
class CFLResultNameWidget : public CLVResultNameWidget<CFLResultWidget> {
    Q_OBJECT
public:
    explicit CFLResultNameWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultNameWidget() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
