#pragma once

#include "frame/app/CJXWindow.h"

#include <QStringList>

class CJXFileInfoTable;
class CJXMenu;
class QVBoxLayout;
class QWidget;

// The file information window's form, as the form compiler writes it.
class Ui_CJXFileInfoWindow {
public:
    QVBoxLayout* vboxLayout = nullptr;
    CJXFileInfoTable* m_pEntryTable = nullptr;

    void setupUi(QWidget* CJXFileInfoWindow);
    void retranslateUi(QWidget* CJXFileInfoWindow);
};

namespace Ui {
class CJXFileInfoWindow : public Ui_CJXFileInfoWindow { };
} // namespace Ui

// The screen on which the seven information texts of the current document
// are read and edited. Where they come from and go to is a derived
// screen's business: this one reads none and stores nothing.
class CJXFileInfoWindow : public CJXWindow, public Ui::CJXFileInfoWindow {
    Q_OBJECT
public:
    enum : int { MENU_EDIT = 0, MENU_STORE_AND_LEAVE = 1, MENU_LEAVE = 2 };
    enum : int {
        TEXT_TITLE = 3371,
        TEXT_STATUS = 3372,
        TEXT_EDITOR_TITLE = 3370,
        TEXT_EDIT = 3366,
        TEXT_EDIT_HINT = 3367,
        TEXT_STORE = 2127,
        TEXT_STORE_HINT = 3368,
        TEXT_LEAVE = 2129,
        TEXT_LEAVE_HINT = 3369
    };
    static constexpr long EDIT_PICTURE = 0x300006a;
    static constexpr long STORE_PICTURE = 0x4003004;
    static constexpr long LEAVE_PICTURE = 0x4003006;
    static constexpr long INFO_BACKGROUND_PICTURE = 0x4002009;
    static constexpr int EDITOR_WIDTH = 310;

    CJXFileInfoWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXFileInfoWindow() override;

    void WindowOpen() override;
    void OnLanguageChange() override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnMenuOption(int id) override;
    bool OnNumericKey(int key) override;
    bool OnHardKey(int key) override;

    virtual void UpdateEntrys();
    // `key` goes to the editor as its first key press; -1 for none.
    virtual void EditComment(int key);
    // The values to show, in row order.
    virtual QStringList ReadHeader();
    // Receives the seven values in row order when the user leaves storing.
    virtual void SaveHeader(QStringList entries);

public slots:
    virtual void slotShowHint();

private:
    void Init();
    void StoreAndLeave();
};
