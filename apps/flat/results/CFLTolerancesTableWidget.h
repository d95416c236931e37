#pragma once

#include "frame/widgets/CJXPropertiesTable.h"

#include <Qt>

class QWidget;

// The flatness program's caption/value table (tolerances, statistics, point
// details): row by row without wrapping, and frozen while read-only. The
// straightness program keeps a twin of its own: programs share no library.
class CFLTolerancesTableWidget : public CJXPropertiesTable {
    Q_OBJECT
public:
    explicit CFLTolerancesTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLTolerancesTableWidget() override;

    bool OnJoystick(int key) override;
    void SetAlignment(int alignment);
    // The value column takes the rest of the viewport less 3 pixels.
    void SetFirstColumnWidth(int width);

    // While set, the joystick is consumed without moving.
    bool m_bReadOnly = false;
};
