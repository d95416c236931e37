#pragma once

#include "frame/app/CJXWindow.h"

#include <QList>
#include <QMap>
#include <QString>

class CJXPropertiesTable;
class QGridLayout;
class QSpacerItem;
class QTimer;

// The regional settings screen's form, as the form compiler writes it.
class Ui_CJXMainLocalSettings {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXPropertiesTable* tableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CJXWindow* CJXMainLocalSettings);
    void retranslateUi(CJXWindow* CJXMainLocalSettings);
};

namespace Ui {
class CJXMainLocalSettings : public Ui_CJXMainLocalSettings { };
} // namespace Ui

// Units, language, time zone, date, time and their formats. Every choice
// goes to the profile at once; the date and time rows follow the clock.
class CJXMainLocalSettings : public CJXWindow, public Ui::CJXMainLocalSettings {
    Q_OBJECT
public:
    explicit CJXMainLocalSettings(QWidget* parent = nullptr);
    ~CJXMainLocalSettings() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void ReadSettings();
    // 0 inch with mils, 1 inch with thou, 2 metric; -1 without a profile.
    int CheckUnits();
    void DisplayUnitPopup();
    void DisplayLangugagePopup();
    void DisplayDatePopup();
    void DisplayTimePopup();
    void DisplayDateTimeFormat();

    // Time zones: offsets in half hours east of UTC.
    void InitTimeZones();
    // The flag gives the stored form, whose sign is the opposite.
    QString FormatTimeZoneFromInt(int halfHours, bool stored);
    // The stored zone; -1 when none (or none of the table) is stored.
    int CurrentTimeZone();
    // Whether an offset is one of the zones of the list: the only zones the
    // instrument takes, from its user or from a PC.
    static bool IsTableTimeZone(int halfHours);
    // The zone of a stored text ("GMT+1:00" is -2); -1 for a text that names
    // no zone of the table.
    static int ReadStoredTimeZone(const QString& stored);
    // The one reader of the stored form: any zone the hardware unit writes,
    // in or out of the table, up to 24 hours from UTC; false for a text that
    // is no zone (then halfHours is left alone).
    static bool ParseStoredTimeZone(const QString& stored, int& halfHours);
    void DisplayTimeZonePopup();
    void ApplyTimeZoneChanges();

    QTimer* GetUpdateTimer() const { return m_pUpdateTimer; }
    const QList<int>& GetTimeZoneOffsets() const { return m_TimeZoneOffsets; }

    enum : int {
        ROW_UNITS = 0,
        ROW_LANGUAGE = 1,
        ROW_TIME_ZONE = 2,
        ROW_DATE = 3,
        ROW_TIME = 4,
        ROW_FORMATS = 5,
        ROW_COUNT = 6
    };
    static constexpr int UPDATE_INTERVAL_MS = 1000;
    static constexpr int HINT_SECONDS = 10;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateTimer();
    void slotUpdateToolbar(int a_iRow, int, int, int);
    void slotUpdateTimeZoneHint(int a_iIndex);

private:
    void StopUpdateTimer();
    void RestartUpdateTimer();

    QTimer* m_pUpdateTimer = nullptr;
    QList<QString> m_TimeZoneTexts;
    QList<int> m_TimeZoneOffsets;
    QMap<int, QString> m_TimeZoneFileNames;
};
