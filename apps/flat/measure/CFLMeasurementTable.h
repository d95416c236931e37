#pragma once

#include "apps/flat/app/CFLWindow.h"
#include "apps/flat/measure/Ui_CFLMeasurementTable.h"
#include "apps/flat/views/CFLInfoBaloonItem.h"
#include "apps/level/tables/CLVMeasurementTableScreen.h"

#include <QString>
#include <Qt>

class CBWMeasurement;
class CBWPoint;
class CJXMenu;
class QWidget;

// Window 4: the readings of the focused point. Long left and right move to
// other points; the menu chooses the reading to average, deletes one, shows
// its details or the surface.
class CFLMeasurementTable
    : public CLVMeasurementTableScreen<CFLWindow, Ui::CFLMeasurementTable, CFLInfoBaloonItem> {
    Q_OBJECT
public:
    // Menu commands of this screen.
    enum : int {
        MENU_USE = 1,
        MENU_SURFACE = 2,
        MENU_DETAILS = 3,
        MENU_DELETE = 4,
    };

    explicit CFLMeasurementTable(QWidget* parent = nullptr);
    ~CFLMeasurementTable() override;

    bool OnJoystickLong(int key) override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    // The point under the rectangular view's focus.
    CBWPoint* GetCurrentPoint() const override;

    void BuildHeaderRow();
    void UpdateHeader() override;
    void BuildTable() override;
    void UpdateRows() override;
    void UpdateMarks() override;
    void ToggleUsedToAverage(int index) override;
    bool IsCurrentMeasurementUsed() const;
    void DeleteSelectedMeasurement() override;
    void ShowSurfacePopup();
    void ShowMeasurementDetails() override;

    // Two decimals in millimetres (three with the high results
    // resolution), one in inch units.
    static QString FormatResultValue(float value);
    // The reading's result as the table shows it, with its trailing blank.
    static QString ResultText(const CBWMeasurement& measurement);
    QString ReadingValueText(const CBWMeasurement& measurement) const override { return ResultText(measurement); }
    // "--- " for a hand-entered reading, else the averaging and a blank.
    static QString AveragingText(const CBWMeasurement& measurement);
    // The unit of the results: the English name of the tolerance's unit.
    static QString ResultUnitName();

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar();
};
