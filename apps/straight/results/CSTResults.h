#pragma once

#include "apps/straight/app/CSTResultsWindow.h"

class CJXMenu;
class CSTLineResultWidget;
class CSTResultNameWidget;
class QVBoxLayout;

// The graphical results screen's form, as the form compiler writes it.
class Ui_CSTResults {
public:
    QVBoxLayout* vboxLayout = nullptr;
    CSTLineResultWidget* m_pLineControl = nullptr;
    CSTResultNameWidget* m_pResult = nullptr;

    void setupUi(CSTResultsWindow* CSTResults);
    void retranslateUi(CSTResultsWindow* CSTResults);
};

namespace Ui {
class CSTResults : public Ui_CSTResults { };
} // namespace Ui

// Window 30002: the line's results as a graph over the focused point's name
// and value. The joystick walks and zooms, Enter fixes or releases the
// focused point, and with the two-axis sensor the 0 key, long up/down and
// the results key switch between vertical and horizontal results.
class CSTResults : public CSTResultsWindow, public Ui::CSTResults {
    Q_OBJECT
public:
    enum : int { MENU_VIEW = 4, MENU_ZOOM = 6, MENU_ZOOM_IN = 16, MENU_ZOOM_OUT = 17, MENU_VIEW_ALL = 18 };

    explicit CSTResults(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTResults() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void LimitWidgetSizes() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateResults() override;
    void InitializeResultsMenu(CJXMenu& menu) override;

    void UpdateResult();
    void ShowFixedPointHint();
    void SetDirection(int direction);
    int GetDirection() const { return m_eDirection; }

    int m_eDirection;

public slots:
    void slotPointSelectionChanged();
};
