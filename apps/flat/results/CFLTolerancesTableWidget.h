#pragma once

#include "apps/level/results/CLVTolerancesTableWidget.h"

#include <Qt>

class QWidget;

// The flatness program's caption/value table (tolerances, statistics, point
// details): frozen while read-only.
class CFLTolerancesTableWidget : public CLVTolerancesTableWidget {
    Q_OBJECT
public:
    explicit CFLTolerancesTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLTolerancesTableWidget() override;

    // While set, the joystick is consumed without moving.
    bool m_bReadOnly = false;

protected:
    bool IsFrozen() const override { return m_bReadOnly; }
    // The flatness program's own rule: the rest of the viewport less 3
    // pixels.
    int ValueColumnWidth(int width) const override;
};
