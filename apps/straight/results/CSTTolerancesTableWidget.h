#pragma once

#include "apps/level/results/CLVTolerancesTableWidget.h"

#include <Qt>

class QWidget;

// The straightness program's caption/value table: frozen altogether while
// locked.
class CSTTolerancesTableWidget : public CLVTolerancesTableWidget {
    Q_OBJECT
public:
    explicit CSTTolerancesTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTTolerancesTableWidget() override;

    // The owner sets it before the table takes keys.
    bool m_bLocked = false;

protected:
    bool IsFrozen() const override { return m_bLocked; }
    // The straightness program's own rule: the table's width less its
    // frame pixel and 3.
    int ValueColumnWidth(int width) const override;
};
