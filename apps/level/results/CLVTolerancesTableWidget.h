#pragma once

#include "apps/level/tables/CLVTextTable.h"

#include <Qt>

class QWidget;

// The levelling programs' caption/value table (tolerances, statistics,
// point details): row by row without wrapping, frozen while its program
// says so. Each program installs its delegate and sizes the value column.
class CLVTolerancesTableWidget : public CLVTextTable {
    Q_OBJECT
public:
    explicit CLVTolerancesTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLVTolerancesTableWidget() override;

    bool OnJoystick(int key) override;
    void SetFirstColumnWidth(int width);

protected:
    // While true the joystick is consumed without moving.
    virtual bool IsFrozen() const = 0;
    // The value column's width beside a first column of `width`.
    virtual int ValueColumnWidth(int width) const = 0;
};
