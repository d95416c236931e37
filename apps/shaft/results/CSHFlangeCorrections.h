#pragma once

#include "apps/shaft/results/Ui_CSHFlangeCorrections.h"
#include "apps/shaft/shell/CSHBaseResultsWindow.h"

#include <QPixmap>
#include <QString>
#include <Qt>

class CBFlange;
class CBMachine;
class CJXMenu;
class QLabel;
class QWidget;

// Window 14: the corrections of a machine on a single flange, with one value
// per bolt relative to a reference the user picks from the menu, the flange
// picture with the selected bolt and both flange corrections.
class CSHFlangeCorrections : public CSHBaseResultsWindow, public Ui::CSHFlangeCorrections {
    Q_OBJECT
public:
    enum : int { MENU_RESULTS_TABLE = 1, MENU_RESULT_MODE = 2, MENU_MOVE = 3 };
    enum : int {
        WINDOW_FEET_RESULTS = CSHWindowManager::WINDOW_FEET_RESULTS,
        WINDOW_RESULTS_TABLE = CSHWindowManager::WINDOW_RESULTS_TABLE,
        WINDOW_ENHANCED_OVERVIEW = CSHWindowManager::WINDOW_ENHANCED_RESULTS_OVERVIEW,
        WINDOW_COUPLING_RESULTS = CSHWindowManager::WINDOW_COUPLING_RESULTS,
    };

    CSHFlangeCorrections(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHFlangeCorrections() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void OnMenuOption(int option) override;
    void InitializeMenu(CJXMenu& menu) override;
    void UpdateResults() override;
    // The coupling on the static side of the flange machine has a
    // measurement; `coupling` gets its train position, -1 when none was
    // looked at.
    virtual bool HasFlangeCouplingMeasurement(int& coupling);
    virtual bool HasFlangeCouplingMeasurementUsedToAverage(int& coupling);

    // Shared with the flange details popup.
    static QPixmap DrawFlangePixmap(CBFlange* flange, int selectedRow);
    static bool FlangeCouplingMeasurement(CBFlange* flange, int& coupling);
    // " (mark)" of a result mode.
    static QString ResultModeMark(int mode);

    CBFlange* GetFlange() const { return m_pFlange; }
    CBMachine* GetMachine() const { return m_pMachine; }
    int GetCurrentRow() const { return m_iCurrentRow; }
    double GetHorizontalCorrection() const { return m_dHorizontalCorrection; }
    double GetVerticalCorrection() const { return m_dVerticalCorrection; }

    // The reference of the bolt values, for all screens of the process.
    static int RESULT_MODE;

private:
    void Init();
    void FillBoltList();
    void UpdateCorrections();
    void SetArrowPixmap(QLabel* label, double value);
    QPixmap CreateFlangePixmap();
    void UpdateScrollArrows();
    void UpdateTitle();
    void GoToCouplingResults();

    CBFlange* m_pFlange;
    CBMachine* m_pMachine;
    int m_iCurrentRow;
    double m_dHorizontalCorrection;
    double m_dVerticalCorrection;
};
