#pragma once

#include "apps/level/views/CLVResultNameWidget.h"
#include "apps/straight/views/CSTResultWidget.h"

#include <Qt>

class QWidget;

// A straightness result with the point's name at its left: the graphical
// results screen's focused point.
class CSTResultNameWidget : public CLVResultNameWidget<CSTResultWidget> {
    Q_OBJECT
public:
    explicit CSTResultNameWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResultNameWidget() override;
};
