#pragma once

#include "frame/app/CJXWindow.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QTimer>

class CJXGraph;
class CJXGraphModel;
class CJXPropertiesTable;
class QGridLayout;
class QLabel;

// The battery test screen's form, as the form compiler writes it.
class Ui_CJXMainBatteryTest {
public:
    QGridLayout* gridLayout = nullptr;
    CJXGraph* m_pBatteryGraph = nullptr;
    QLabel* m_pLBatteryIcon = nullptr;
    CJXPropertiesTable* m_pOtherInformations = nullptr;

    void setupUi(CJXWindow* CJXMainBatteryTest);
    void retranslateUi(CJXWindow* CJXMainBatteryTest);
};

namespace Ui {
class CJXMainBatteryTest : public Ui_CJXMainBatteryTest { };
} // namespace Ui

// Runs the instrument on battery until it is nearly empty and records the
// discharge as a graph, keeping graph and running time on disk so that they
// survive the instrument switching itself off.
class CJXMainBatteryTest : public CJXWindow, public Ui::CJXMainBatteryTest {
    Q_OBJECT
public:
    explicit CJXMainBatteryTest(QWidget* parent = nullptr);
    ~CJXMainBatteryTest() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    bool CanClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void OnMenu(int id) override;
    void OnBattery(int status) override;
    void InitializeMenu(CJXMenu& menu) override;

    void StartTest();
    void StopTest();
    void ClearTestValues();
    void ReadSettings();
    void SaveLastBatteryUpTime();
    void LoadLastBatteryUpTime();

    // The up-time file: one big-endian double of minutes. Reading gives false
    // for a missing file; a file too short for the number reads as 0.
    static bool ReadUpTimeFile(const QString& path, double& minutes);
    // Replaces the file whole, or leaves the old one when writing fails.
    static bool WriteUpTimeFile(const QString& path, double minutes);

    bool IsTestRunning() const { return m_timerMeasure.isActive(); }
    CJXGraphModel* GetModel() const { return m_pModel; }
    double GetLastUpTime() const { return m_dLastUpTime; }

    static const QString s_strDataFile;
    static const QString s_strUpTimeFile;
    static const double s_dLowPower;
    static const double s_dCriticalPower;
    // The last up-time when there is none.
    static const double UNDEFINED_UP_TIME;

    // Sampling and table periods; tests lower them before opening.
    int m_iMeasureIntervalMs = 30000;
    int m_iUpdateIntervalMs = 500;

public slots:
    void slotMeasureBattery();
    void slotBatteryChanged(int status);
    void slotUpdateTable();

private:
    void Init();
    // Reads the battery; false when there is no unit or no reading.
    static bool ReadBattery(int& status, int& charge, int& full);
    int InfoBox(int text);
    // Seconds as the message box takes them; 0: the question waits for an answer.
    bool Question(int text, int timeout = -1);

    QTimer m_timerMeasure;
    QTimer m_timerUpdate;
    QDateTime m_dtStart;
    CJXGraphModel* m_pModel = nullptr;
    bool m_bModelChanged = false;
    QPixmap m_pixBattery;
    int m_nSavedPowerProfile = 0;
    int m_nLastBatteryStatus = -1;
    bool m_bMessageOpen = false;
    double m_dLastUpTime = -999.666;
};
