#pragma once

#include "frame/popups/CJXAdjustedPopUp.h"

#include <QString>

class CBWMeasurement;
class CBWPoint;
class CLVTolerancesTableWidget;
class QWidget;

// What the levelling programs' reading details popups share: a read-only
// caption/value table of one reading, the oldest one of the focused point
// after the joystick moved on to a point with readings (the table screen
// behind following), and any hard key closing the popup. Each program names
// the rows, moves the focus its own way and makes its own table. No
// meta-object of its own: each popup's goes on to CJXAdjustedPopUp's.
class CLVMeasurementDetails : public CJXAdjustedPopUp {
public:
    ~CLVMeasurementDetails() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool SetupSkin() override;

    // The reading shown; not owned.
    CBWMeasurement* m_pMeasurement;

protected:
    CLVMeasurementDetails(QWidget* parent, CBWMeasurement* measurement);

    virtual int RowCount() const = 0;
    virtual QString RowCaption(int row) const = 0;
    virtual QString RowValue(int row, const CBWMeasurement& measurement) const = 0;
    // The table screen's focused point; null without one.
    virtual CBWPoint* FocusedPoint() const = 0;
    // Moves the focus for a joystick key to the next point that holds
    // readings; false when the key moves nothing here.
    virtual bool MoveToPointWithReadings(int key) = 0;
    // The table screen behind shows the point focused now.
    virtual void RefreshScreen() = 0;

    // Lays out the program's table (`height` high), fills it with the
    // reading's rows and makes the first row unselectable.
    void SetUpTable(CLVTolerancesTableWidget* table, int height);
    void FillRows();
    // Shows the oldest reading of the point focused now.
    void UpdateRows();
    // Shows the popup modally with its status text; returns once it is closed.
    void RunModal();

private:
    CLVTolerancesTableWidget* m_pTable = nullptr;
};
