#pragma once

#include "frame/app/CJXWindow.h"

#include <QString>

class CJXIconTable;
class QGridLayout;
class QSpacerItem;

// The main configuration screen's form, as the form compiler writes it.
class Ui_CJXMainConfiguration {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    CJXIconTable* tableWidget = nullptr;
    QSpacerItem* spacerItem2 = nullptr;
    QSpacerItem* spacerItem3 = nullptr;

    void setupUi(CJXWindow* CJXMainConfiguration);
    void retranslateUi(CJXWindow* CJXMainConfiguration);
};

namespace Ui {
class CJXMainConfiguration : public Ui_CJXMainConfiguration { };
} // namespace Ui

// The main menu of the settings: a grid of the settings areas, each opened
// by Enter on its cell, by its window-menu entry or by its digit.
class CJXMainConfiguration : public CJXWindow, public Ui::CJXMainConfiguration {
    Q_OBJECT
public:
    explicit CJXMainConfiguration(QWidget* parent = nullptr);
    ~CJXMainConfiguration() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanOpen() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void SetupAllIcons();
    // "<entry>. <text>".
    QString GetLabel(int textNumber, int entry);
    // While locked the window manager does not open the screen.
    static void LockScreen(bool canOpen);
    static bool IsLanguageChanged() { return s_bChangeLanguage; }

    static constexpr int ENTRY_COUNT = 5;
    static constexpr int COLUMN_COUNT = 3;

public slots:
    void slotUserChoose(int a_iRow, int a_iColumn);
    void slotUpdateToolBar();
    void slotCheckLanguage();

private:
    // The entry (1 to 5) of a cell; 0 for a cell without one.
    static int EntryOfCell(int row, int column);
    void PerformEntry(int entry);

    static bool s_bCanOpen;
    static bool s_bChangeLanguage;
};
