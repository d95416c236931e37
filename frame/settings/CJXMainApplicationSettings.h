#pragma once

#include "frame/app/CJXWindow.h"

class CJXPropertiesTable;
class QGridLayout;
class QSpacerItem;

// The application settings screen's form, as the form compiler writes it.
class Ui_CJXMainApplicationSettings {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXPropertiesTable* m_pTableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CJXWindow* CJXMainApplicationSettings);
    void retranslateUi(CJXWindow* CJXMainApplicationSettings);
};

namespace Ui {
class CJXMainApplicationSettings : public Ui_CJXMainApplicationSettings { };
} // namespace Ui

// The defaults of the measuring programs: one row per setting, Enter opens
// the row's choice and a confirmed choice goes to the profile at once.
class CJXMainApplicationSettings : public CJXWindow, public Ui::CJXMainApplicationSettings {
    Q_OBJECT
public:
    explicit CJXMainApplicationSettings(QWidget* parent = nullptr);
    ~CJXMainApplicationSettings() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    // The straightness and flatness programs clear it before any window exists.
    static void SetShaftAlignmentMode(bool shaftAlignment);
    static bool IsShaftAlignmentMode() { return s_bShaftAlignmentMode; }

    void CreateTable();
    void ReadSettings();

    void PopupPrecision();
    void PopupDefaultSensor();
    void PopupSignConvention();
    void PopupApplicationMode();
    void PopupWorkflowAssistant();
    void PopupDefaultMeasurementMode();
    void PopupDefaultRPM(int key);
    void PopupReferenceDiameter(int key);

    // Setting numbers of the rows.
    enum : int {
        SETTING_RPM = 0,
        SETTING_DIAMETER = 1,
        SETTING_PRECISION = 2,
        SETTING_SENSOR = 3,
        SETTING_WORKFLOW = 4,
        SETTING_MEASUREMENT_MODE = 5,
        SETTING_SIGN_CONVENTION = 6,
        SETTING_APPLICATION_MODE = 7,
        SETTING_COUNT = 8
    };
    static constexpr int HINT_SECONDS = 10;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow, int, int, int);

private:
    // The row that shows the setting; -1 when it has none.
    int RowOfSetting(int setting) const;
    // The default sensor as the running program reads it.
    int ShownDefaultSensor();

    int m_aiRowSetting[SETTING_COUNT] = {};
    static bool s_bShaftAlignmentMode;
};
