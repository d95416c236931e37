#pragma once

#include "apps/level/tables/CLVMeasurementTableScreen.h"
#include "apps/straight/app/CSTWindow.h"
#include "apps/straight/measure/Ui_CSTMeasurementTable.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"

#include <QString>
#include <Qt>

class CBWMeasurement;
class CBWPoint;
class CJXMenu;
class QWidget;

// Window 4: the readings of the focused point under a header row: number,
// marks, result in the shown direction and averaging. The menu shows a
// reading's details; left and right go to the neighbouring points, 0 turns
// the shown direction with a two-axis sensor.
class CSTMeasurementTable
    : public CLVMeasurementTableScreen<CSTWindow, Ui::CSTMeasurementTable, CSTInfoBaloonItem> {
    Q_OBJECT
public:
    enum : int { MENU_USE = 1, MENU_DETAILS = 2, MENU_DELETE = 3 };
    enum : int { COLUMN_NUMBER = 0, COLUMN_MARKS = 1, COLUMN_VALUE = 2, COLUMN_AVERAGING = 3 };

    explicit CSTMeasurementTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurementTable() override;

    bool OnJoystick(int key) override;
    bool OnNumericKey(int key) override;
    void WindowOpen() override;
    void OnMenuOption(int option) override;
    void InitializeMenu(CJXMenu& menu) override;

    // The point focused in the line view.
    CBWPoint* GetCurrentPoint() const override;
    void BuildHeader();
    void UpdateHeader() override;
    void BuildTable() override;
    void UpdateRows() override;
    void UpdateMarks() override;

    void ToggleUsedToAverage(int index) override;
    void ClearOtherUsedToAverage(int index) { ClearOtherReadingsUsedToAverage(index); }
    bool IsSelectedUsedToAverage() const;
    void DeleteSelectedMeasurement() override;
    void ShowMeasurementDetails() override;
    QString FormatValue(float value) const;
    void SetVertical(bool vertical) { m_bVertical = vertical; }
    void SelectDirection(bool vertical);
    bool IsVertical() const { return m_bVertical != 0; }

    // Texts of a reading's cells.
    QString GetValueText(const CBWMeasurement& reading) const;
    QString ReadingValueText(const CBWMeasurement& reading) const override { return GetValueText(reading); }
    static QString GetAveragingText(const CBWMeasurement& reading);

    int m_bVertical = 1;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar();

private:
    // The reading of the table's current row, or null.
    CBWMeasurement* GetSelectedMeasurement() const;
    void SetHeaderLook();
};
