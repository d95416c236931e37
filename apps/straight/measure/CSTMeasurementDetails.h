#pragma once

#include "frame/popups/CJXAdjustedPopUp.h"

#include <QString>

class CBWMeasurement;
class CSTMeasurementTable;
class CSTTolerancesTableWidget;

// The details of one reading in a read-only table of six rows: vertical and
// horizontal result, averaging, date, time and the sensor's serial number.
// Left and right move to the previous or next point that holds readings and
// show its oldest one, the table screen behind following; any hard key
// closes the popup.
class CSTMeasurementDetails : public CJXAdjustedPopUp {
    Q_OBJECT
public:
    enum : int { ROW_VERTICAL = 0, ROW_HORIZONTAL, ROW_AVERAGING, ROW_DATE, ROW_TIME, ROW_SERIAL, ROW_COUNT };

    CSTMeasurementDetails(CSTMeasurementTable* parent, CBWMeasurement* measurement);
    ~CSTMeasurementDetails() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool SetupSkin() override;

    void Init();
    void FillTable();
    // Shows the oldest reading of the point focused now.
    void UpdateTable();
    // Shows the popup modally; returns once it is closed.
    void Execute();

    // The date and the time of a text of CJXDateTime::ToString, which joins
    // them with ", "; a text without it is both.
    static QString GetDatePart(const QString& text);
    static QString GetTimePart(const QString& text);

    // The value of a row for the reading.
    static QString GetRowValue(int row, const CBWMeasurement& measurement);
    static QString GetRowCaption(int row);

    CSTMeasurementTable* m_pMeasurementTable = nullptr;
    CSTTolerancesTableWidget* m_pTableWidget = nullptr;
    CBWMeasurement* m_pMeasurement = nullptr;
};
