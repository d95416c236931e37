#pragma once

#include "apps/straight/app/CSTSetupWindow.h"

class CJXMenu;
class CSTInfoBaloon;
class CSTLineSetupWidget;
class QVBoxLayout;

// The dimensions screen's form, as the form compiler writes it.
class Ui_CSTDimensions {
public:
    QVBoxLayout* vboxLayout = nullptr;
    CSTInfoBaloon* m_pInfoBaloon = nullptr;
    CSTLineSetupWidget* m_pLineControl = nullptr;

    void setupUi(CSTSetupWindow* CSTDimensions);
    void retranslateUi(CSTSetupWindow* CSTDimensions);
};

namespace Ui {
class CSTDimensions : public Ui_CSTDimensions { };
} // namespace Ui

// Window 30000, the first setup screen: the line under an info balloon of
// the focused point's name, position, state and offset. The user walks along
// the line, zooms, and edits the four properties from the balloon, the line
// view and the menu; every change goes straight into the model.
class CSTDimensions : public CSTSetupWindow, public Ui::CSTDimensions {
    Q_OBJECT
public:
    // Balloon rows.
    enum : int { ROW_NAME = 0, ROW_POSITION = 1, ROW_STATE = 2, ROW_OFFSET = 3, ROW_COUNT = 4 };
    // Point states as the state list numbers them.
    enum : int { STATE_NORMAL = 0, STATE_FIXED = 1, STATE_HIDDEN = 2 };
    // Menu commands of this screen.
    enum : int { MENU_VIEW = 5, MENU_ZOOM = 6, MENU_ZOOM_IN = 17, MENU_ZOOM_OUT = 18, MENU_VIEW_ALL = 19 };

    explicit CSTDimensions(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTDimensions() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void UpdateSetupView() override;
    void InitializeSetupMenu(CJXMenu& menu) override;
    void EditPointName(int a_iInitialKey) override;
    void EditPointOffset(int a_iInitialKey) override;
    void EditPointState(int a_iInitialKey) override;
    void EditPointPosition(int a_iInitialKey) override;

    void FillInfoBaloon();

    // True from construction until the first closing: the first opening
    // sizes the view controller's zoom anew, later ones keep the user's.
    static bool s_bFirstInitialisation;

public slots:
    void slotPointSelectionChanged();
    void slotEditRequest(int a_iItem, int a_iKey);
    void slotViewChanged();

private:
    void Init();
    void UpdateArrow();
    // Asks the question of the row about the point and resets the row on Yes.
    void ClearRow(int row);
};
