#pragma once

#include "apps/shaft/shell/CSHWindow.h"

#include <Qt>

class CBFlange;
class CJXMenu;
class CJXWindow;
class CSHFlangeControl;
class QGridLayout;
class QWidget;

// The flange edit screen's form, as the form compiler writes it.
class Ui_CSHFlangeEdit {
public:
    QGridLayout* gridLayout = nullptr;
    CSHFlangeControl* m_pFlangeControl = nullptr;

    void setupUi(CJXWindow* CSHFlangeEdit);
    void retranslateUi(CJXWindow* CSHFlangeEdit);
};

namespace Ui {
class CSHFlangeEdit : public Ui_CSHFlangeEdit { };
} // namespace Ui

// The flange of a machine standing on a single flange: outline and
// bolt-pattern shapes, the standard bolt patterns and the bolt count.
class CSHFlangeEdit : public CSHWindow, public Ui::CSHFlangeEdit {
    Q_OBJECT
public:
    enum : int { WINDOW_ID = CSHWindowManager::WINDOW_FLANGE_EDIT };
    enum : int {
        MENU_DIMENSIONS = 0,
        MENU_SHAPES = 1,
        MENU_BOLT_PATTERNS = 2,
        MENU_NEXT_MACHINE = 3,
        MENU_PATTERN_FIRST = 4,
        MENU_PATTERN_LAST = 11,
        MENU_SHAPE_ROUND = 12,
        MENU_SHAPE_SQUARE = 13,
        MENU_SHAPE_SQUARE_BOLTS = 14,
        MENU_COMMON_DIMENSIONS = 1345,
    };

    explicit CSHFlangeEdit(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHFlangeEdit() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;

    // Angle in degrees, or undefined to keep the starting angle.
    void SetBoltPattern(int bolts, double angle);
    void SetShapes(int outline, int bolts);

private:
    CBFlange* Flange() const;
};
