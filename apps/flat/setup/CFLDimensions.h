#pragma once

#include "apps/flat/app/CFLWindow.h"

#include <QPixmap>
#include <QString>
#include <Qt>

class CBWPoint;
class CFLSurfaceWidget;
class CJXMenu;
class QGridLayout;
class QPainter;
class QRect;
class QWidget;

// The dimensions screen's form, as the form compiler writes it.
class Ui_CFLDimensions {
public:
    QGridLayout* gridLayout = nullptr;
    CFLSurfaceWidget* m_pSurfaceWidget = nullptr;
    QWidget* widget = nullptr;

    void setupUi(CFLWindow* CFLDimensions);
    void retranslateUi(CFLWindow* CFLDimensions);
};

namespace Ui {
class CFLDimensions : public Ui_CFLDimensions { };
} // namespace Ui

// Window 30000: the surface as a grid editor. The user walks the grid,
// selects a point and edits its name, the positions of its column and row
// and its state from a side panel of four fields; columns and rows are
// inserted and deleted from the menu. Every change goes straight into the
// model through the grid controller.
class CFLDimensions : public CFLWindow, public Ui::CFLDimensions {
    Q_OBJECT
public:
    // Panel fields.
    enum : int { FIELD_NAME = 0, FIELD_COLUMN = 1, FIELD_ROW = 2, FIELD_STATE = 3, FIELD_COUNT = 4 };
    // Point states as the state list numbers them.
    enum : int { STATE_NORMAL = 0, STATE_FIXED = 1, STATE_HIDDEN = 2 };
    // View modes: surface beside the panel, or wide without it.
    enum : int { VIEW_PANEL = 0, VIEW_WIDE = 1 };
    // Menu items of this screen.
    enum : int {
        MENU_INSERT = 1,
        MENU_DELETE = 2,
        MENU_POSITION = 3,
        MENU_POINT = 4,
        MENU_VIEW = 5,
        MENU_INSERT_COLUMN = 13,
        MENU_INSERT_ROW = 14,
        MENU_DELETE_COLUMN = 15,
        MENU_DELETE_ROW = 16,
        MENU_EDIT_COLUMN = 17,
        MENU_EDIT_ROW = 18,
        MENU_EDIT_NAME = 19,
        MENU_TOGGLE_FIXED = 20,
        MENU_TOGGLE_HIDDEN = 21,
        MENU_VIEW_WIDE = 22,
        MENU_VIEW_PANEL = 23,
        MENU_TOLERANCES = 24,
    };
    static constexpr int PANEL_SURFACE_WIDTH = 185;
    static constexpr int WIDE_SURFACE_WIDTH = 300;

    explicit CFLDimensions(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLDimensions() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    int GetSelectedField() const { return m_iSelectedField; }
    int GetViewMode() const { return m_iViewMode; }
    void SetViewMode(int mode);
    // The text after a shown length: a space and the unit's English name.
    QString GetLengthUnitSuffix() const;

public slots:
    void slotFocusMoved();
    void slotPointSelected();

private:
    void Init();
    void StartEditing();
    void UpdateStatusMessage();
    void SelectField(int field);
    void EditPointName(int key);
    void EditColumnPosition(int key);
    void EditRowPosition(int key);
    // Column (rows false) or row (rows true) position editing.
    void EditLinePosition(bool rows, int key);
    void EditPointState();
    void InsertColumnAtFocus();
    void InsertRowAtFocus();
    void InsertAtFocus(bool rows);
    void DeleteColumnAtFocus();
    void DeleteRowAtFocus();
    void DeleteAtFocus(bool rows);
    void AdjustSelectedField();
    void ClearPointName();
    void ToggleFixedPoint();
    void ToggleHiddenPoint();
    // The point at the view's focus, null without one.
    CBWPoint* FocusedPoint() const;

    QPixmap m_pixPanel;
    QPixmap m_pixField;
    int m_iSelectedField;
    int m_iViewMode;
    int m_iSavedViewMode;
};
