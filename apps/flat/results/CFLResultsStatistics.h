#pragma once

#include "frame/widgets/CJXDrawnLayout.h"
#include "apps/level/app/CLVTableForm.h"
#include "apps/flat/app/CFLResultsWindow.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <Qt>

class CFLTolerancesTableWidget;
class CJXMenu;
class QPainter;
class QRect;
class QWidget;

// The statistics screen's form, as the form compiler writes it.
class Ui_CFLResultsStatistics : public CLVTableForm<CFLTolerancesTableWidget> {
public:
    void setupUi(QWidget* CFLResultsStatistics);
    void retranslateUi(QWidget* CFLResultsStatistics);
};

namespace Ui {
class CFLResultsStatistics : public Ui_CFLResultsStatistics { };
} // namespace Ui

// Window 2: the surface's largest, smallest, peak-to-peak and mean result,
// and under the band legend how many points lie in each tolerance range.
// The straightness program has a screen of its own for its line (with its
// reference and result type choices); the two share only the table form of
// the levelling programs' library.
class CFLResultsStatistics : public CFLResultsWindow, public Ui::CFLResultsStatistics, public CJXDrawnLayout {
    Q_OBJECT
public:
    enum : int { MENU_BACK = 1, MENU_REFERENCE_PARENT = 2 };
    static constexpr int COUNTS_Y = 207;

    explicit CFLResultsStatistics(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLResultsStatistics() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void UpdateResults() override;
    void AddResultsMenuItems(CJXMenu& menu) override;

    // The four figures; the rows stay as they are without results.
    void UpdateStatistics();
    // Points of the current grid in the tolerance range (0 to 4, 0x100 added
    // below zero); 0 without results.
    int CountPointsInRange(int range);

    CJXPixmapFrame m_TableFrame;
};
