#pragma once

#include "frame/app/CJXWindow.h"

class CJXPropertiesTable;

// Nine settings of the shaft-alignment measurement, one row each; Enter
// opens the row's choice and a changed choice goes to the profile at once.
class CJXMainDetailedSettings : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainDetailedSettings(QWidget* parent = nullptr);
    ~CJXMainDetailedSettings() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void ReadSettings();
    void SetRowsHeight(int height);

    void PopupSpacerFormat();
    void PopupShortFlexFormat();
    void PopupCardanUnits();
    void PopupResultsOverview();
    void PopupMachinesInResults();
    void PopupToleranceEnvelopes();
    void PopupUserToleranceType();
    void PopupToleranceTable();
    void PopupSweepAutoStart();

    CJXPropertiesTable* GetTable() const { return m_pTable; }

    static constexpr int SETTING_COUNT = 9;
    static constexpr int HINT_SECONDS = 10;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow, int, int, int);

private:
    // The list popup of one setting.
    void Popup(int setting);
    // The setting of a table row; -1 outside the rows.
    int SettingOfRow(int row) const;

    CJXPropertiesTable* m_pTable = nullptr;
    int m_aiRowSetting[SETTING_COUNT];
};
