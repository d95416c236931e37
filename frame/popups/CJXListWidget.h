#pragma once

#include "frame/widgets/CJXWidget.h"

// An option list.
class CJXListWidget : public CJXWidget {
    Q_OBJECT
public:
    explicit CJXListWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXListWidget() override;

    // Numeric shortcuts of all option lists on or off.
    static void ShowNumericalShortcuts(bool show) { s_bShowNumericalShortcuts = show; }
    static bool AreNumericalShortcutsShown() { return s_bShowNumericalShortcuts; }

private:
    static bool s_bShowNumericalShortcuts;
};
