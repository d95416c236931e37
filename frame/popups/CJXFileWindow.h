#pragma once

#include "frame/app/CJXWindow.h"

#include <QFileInfo>
#include <QPixmap>
#include <QString>

class CJXFileTable;
class CJXMenu;
class QLabel;
class QVBoxLayout;
class QWidget;

// The file window's form, as the form compiler writes it.
class Ui_CJXFileWindow {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* m_pLArrowUp = nullptr;
    CJXFileTable* m_pTWFileTable = nullptr;
    QLabel* m_pLArrowDown = nullptr;

    void setupUi(QWidget* CJXFileWindow);
    void retranslateUi(QWidget* CJXFileWindow);
};

namespace Ui {
class CJXFileWindow : public Ui_CJXFileWindow { };
} // namespace Ui

// The document browser that the open and save screens share: the files of
// the user's folder between two scroll arrows, a status line for the
// selected file, and rename, delete with one undo, restore and sorting.
// What activating a file does is the derived screen's business.
class CJXFileWindow : public CJXWindow, public Ui::CJXFileWindow {
    Q_OBJECT
public:
    // Window menu entries of the file commands; 1 is the derived screen's.
    enum : int {
        MENU_MAIN = 1,
        MENU_RENAME = 2,
        MENU_DELETE = 3,
        MENU_RESTORE = 4,
        MENU_SORT = 5,
        MENU_BACK = 6,
        MENU_SORT_NEWEST_FIRST = 7,
        MENU_SORT_BY_NAME = 8
    };
    // Numbered texts.
    enum : int {
        TEXT_STATUS = 2390,
        TEXT_NO_FILES = 1531,
        TEXT_RENAME = 1532,
        TEXT_RENAME_HINT = 1533,
        TEXT_DELETE = 1534,
        TEXT_DELETE_HINT = 1535,
        TEXT_RESTORE = 1536,
        TEXT_RESTORE_HINT = 1537,
        TEXT_SORT = 1538,
        TEXT_SORT_HINT = 1539,
        TEXT_SORT_NEWEST_FIRST = 1540,
        TEXT_SORT_NEWEST_FIRST_HINT = 1541,
        TEXT_SORT_BY_NAME = 1542,
        TEXT_SORT_BY_NAME_HINT = 1543,
        TEXT_BACK = 1544,
        TEXT_BACK_HINT = 1545,
        TEXT_RENAME_TITLE = 1546,
        TEXT_NAME_EXISTS = 1547,
        TEXT_DELETE_QUESTION = 1548,
        TEXT_RESTORE_QUESTION = 1549
    };
    // Pictures of the display scheme.
    static constexpr long ARROW_UP_PICTURE = 0x4001024;
    static constexpr long ARROW_DOWN_PICTURE = 0x4001025;
    static constexpr long FILE_BACKGROUND_PICTURE = 0x4002009;
    static constexpr long RENAME_PICTURE = 0x4002007;
    static constexpr long DELETE_PICTURE = 0x4002006;
    static constexpr long RESTORE_PICTURE = 0x4002008;
    static constexpr long SORT_PICTURE = 0x4000031;
    static constexpr long BACK_PICTURE = 0x4003006;
    // The name editor spans this much of the window, over the current row.
    static constexpr int EDITOR_WIDTH = 310;
    // After opening, the window takes the activation back once when it lost it.
    static constexpr int RECLAIM_FOCUS_MS = 1000;

    CJXFileWindow(QWidget* parent, Qt::WindowFlags flags);
    ~CJXFileWindow() override;

    void WindowOpen() override;
    void WindowClose() override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnMenuOption(int id) override;

    void UpdateFiles();
    void UpdateArrows();
    // `key` goes to the name editor as its first key press; -1 for none.
    void RenameSelectedFile(int key);
    // The file-name editor over the current row; true when the user
    // accepted a valid name, which is then in `name`.
    bool EditFileName(QString& name, QString title, int key);
    void DeleteSelectedFile();
    void RestoreFile();

public slots:
    virtual void slotItemActivated(const QFileInfo& a_fileInfo) = 0;
    virtual void slotSelectionChanged();
    void slotReclaimFocus();

protected:
    QPixmap m_pixArrowUp;
    QPixmap m_pixArrowDown;

private:
    void Init();

    // Between WindowOpen and WindowClose. A window left stays visible under
    // the next one, so visibility does not tell.
    bool m_bOpen = false;
};
