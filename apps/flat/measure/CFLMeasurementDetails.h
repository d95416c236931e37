#pragma once

#include "apps/level/measure/CLVMeasurementDetails.h"

#include <QString>

class CBWMeasurement;
class CBWPoint;
class CFLMeasurementTable;
class CFLTolerancesTableWidget;
class QShowEvent;

// The details of one reading of the focused point over the measurement
// table: result with unit, averaging, date, time and sensor. The joystick
// moves the focus on to the next point that holds readings and shows its
// first one; any hard key closes the popup.
class CFLMeasurementDetails : public CLVMeasurementDetails {
    Q_OBJECT
public:
    CFLMeasurementDetails(CFLMeasurementTable* screen, CBWMeasurement* measurement);
    ~CFLMeasurementDetails() override;

    // Runs the popup until a hard key closes it.
    void Exec() { RunModal(); }

    // The shown reading's values as the rows show them.
    static QString ResultText(const CBWMeasurement& measurement);
    static QString AveragingText(const CBWMeasurement& measurement);
    static QString SensorText(const CBWMeasurement& measurement);
    // The reading's date and time texts, each with its trailing blank.
    static QString DateText(const CBWMeasurement& measurement);
    static QString TimeText(const CBWMeasurement& measurement);

    CFLTolerancesTableWidget* m_pTableWidget = nullptr;
    const CBWMeasurement* GetMeasurement() const { return m_pMeasurement; }

protected:
    void showEvent(QShowEvent* event) override;
    int RowCount() const override;
    QString RowCaption(int row) const override;
    QString RowValue(int row, const CBWMeasurement& measurement) const override;
    CBWPoint* FocusedPoint() const override;
    // In all four directions over the surface.
    bool MoveToPointWithReadings(int key) override;
    void RefreshScreen() override;

private:
    void Init();

    CFLMeasurementTable* m_pScreen;
};
