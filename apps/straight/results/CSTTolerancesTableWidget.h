#pragma once

#include "frame/widgets/CJXPropertiesTable.h"

#include <Qt>

class QWidget;

// The straightness program's caption/value table: row by row without
// wrapping, and frozen altogether while locked.
class CSTTolerancesTableWidget : public CJXPropertiesTable {
    Q_OBJECT
public:
    explicit CSTTolerancesTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTTolerancesTableWidget() override;

    bool OnJoystick(int key) override;
    void SetAlignment(int alignment);
    void SetFirstColumnWidth(int width);

    // The owner sets it before the table takes keys.
    bool m_bLocked = false;
};
