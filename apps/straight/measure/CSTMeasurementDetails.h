#pragma once

#include "apps/level/measure/CLVMeasurementDetails.h"

#include <QString>

class CBWMeasurement;
class CBWPoint;
class CSTMeasurementTable;
class CSTTolerancesTableWidget;

// The details of one reading in a read-only table of six rows: vertical and
// horizontal result, averaging, date, time and the sensor's serial number.
// Left and right move to the previous or next point that holds readings and
// show its oldest one, the table screen behind following; any hard key
// closes the popup.
class CSTMeasurementDetails : public CLVMeasurementDetails {
    Q_OBJECT
public:
    enum : int { ROW_VERTICAL = 0, ROW_HORIZONTAL, ROW_AVERAGING, ROW_DATE, ROW_TIME, ROW_SERIAL, ROW_COUNT };

    CSTMeasurementDetails(CSTMeasurementTable* parent, CBWMeasurement* measurement);
    ~CSTMeasurementDetails() override;

    void Init();
    void FillTable() { FillRows(); }
    // Shows the oldest reading of the point focused now.
    void UpdateTable() { UpdateRows(); }
    // Shows the popup modally; returns once it is closed.
    void Execute() { RunModal(); }

    // The date and the time of a text of CJXDateTime::ToString, which joins
    // them with ", "; a text without it is both.
    static QString GetDatePart(const QString& text);
    static QString GetTimePart(const QString& text);

    // The value of a row for the reading.
    static QString GetRowValue(int row, const CBWMeasurement& measurement);
    static QString GetRowCaption(int row);

    CSTMeasurementTable* m_pMeasurementTable = nullptr;
    CSTTolerancesTableWidget* m_pTableWidget = nullptr;

protected:
    int RowCount() const override { return ROW_COUNT; }
    QString RowCaption(int row) const override { return GetRowCaption(row); }
    QString RowValue(int row, const CBWMeasurement& measurement) const override
    {
        return GetRowValue(row, measurement);
    }
    CBWPoint* FocusedPoint() const override;
    // Left and right along the line.
    bool MoveToPointWithReadings(int key) override;
    void RefreshScreen() override;
};
