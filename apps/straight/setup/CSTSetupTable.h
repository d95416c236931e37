#pragma once

#include "apps/straight/app/CSTSetupWindow.h"

#include <QString>

class CBWPoint;
class CJXMenu;
class CSTInfoBaloon;
class CSTSetupTableWidget;
class QPainter;
class QRect;

// The setup table screen's form, as the form compiler writes it.
class Ui_CSTSetupTable {
public:
    CSTInfoBaloon* m_pInfoBaloon = nullptr;
    CSTSetupTableWidget* m_pTableWidget = nullptr;
    CSTSetupTableWidget* m_pHeaderWidget = nullptr;

    void setupUi(CSTSetupWindow* CSTSetupTable);
    void retranslateUi(CSTSetupWindow* CSTSetupTable);
};

namespace Ui {
class CSTSetupTable : public Ui_CSTSetupTable { };
} // namespace Ui

// Window 6, the second setup screen: one row per point of the line with its
// number, state, position and offset, four rows at a time under a header.
// The rows follow the line view's focused point; Enter or a digit on a cell
// edits the point's state, position or offset.
class CSTSetupTable : public CSTSetupWindow, public Ui::CSTSetupTable {
    Q_OBJECT
public:
    enum : int { COLUMN_NUMBER = 0, COLUMN_STATE = 1, COLUMN_POSITION = 2, COLUMN_OFFSET = 3 };
    enum : int { MENU_VIEW = 5 };
    // Point states as the table numbers them.
    enum : int { STATE_VISIBLE = 0, STATE_FIXED = 1, STATE_HIDDEN = 2 };
    // The answers of the question whether the whole line moves.
    enum : int { SHIFT_LINE = 1, MOVE_POINT = 2 };
    static constexpr int ROW_HEIGHT = 25;
    static constexpr int POSITION_EDITOR_X = 85;
    static constexpr int OFFSET_EDITOR_X = 152;
    static constexpr int STATE_EDITOR_X = 50;

    explicit CSTSetupTable(QWidget* parent = nullptr);
    ~CSTSetupTable() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int option) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void UpdateSetupView() override;
    void InitializeSetupMenu(CJXMenu& menu) override;
    void EditPointName(int a_iInitialKey) override;
    void EditPointOffset(int a_iInitialKey) override;
    void EditPointState(int a_iInitialKey) override;
    void EditPointPosition(int a_iInitialKey) override;

    void Init();
    void FillTable();
    void UpdateTable();
    void SetupHeader();
    void UpdateHeader();
    void UpdateInfoBaloon();
    CBWPoint* GetCurrentPoint() const;
    // The row of the point focused in the line view; 0 when none matches.
    int GetCurrentPointIndex() const;
    QString GetPointNumberText(int index) const;
    QString GetPointStateText(int index) const;
    QString GetPointPositionText(int index) const;
    QString GetPointOffsetText(int index) const;
    QString GetUnitText() const;
    // The top of an editor beside the current row.
    int GetEditorTop() const;

    bool m_bFocusedRowMoved = false;

public slots:
    void slotUserChoose(int a_iColumn);
    void slotUpdateStatusBar();

private:
    // Cell (0, 0), then the focused point's row in the column, so that the
    // table scrolls from its top.
    void SelectFocusedRow(int column);
    void SetColumnWidths(CSTSetupTableWidget& table);
    // Moves every point by the distance (display units); false when the
    // last point would leave the range, and then nothing moves.
    bool ShiftLine(double distance);
};
