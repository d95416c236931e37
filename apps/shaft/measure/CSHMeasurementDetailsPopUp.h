#pragma once

#include "apps/shaft/measure/Ui_CSHMeasurementDetailsPopUp.h"
#include "frame/popups/CJXPopUp.h"

#include <QObject>
#include <QSize>

class CBBaseMeasurement;
class QPainter;
class QRect;
class QWidget;

// Shows the details of one stored measurement full screen: its kind, time,
// swept range, points, extended-range values, sensor serial number and type,
// the standard deviation and a dial of the measured angles coloured by
// quality. Details exist for Brixel and move measurements; for any other the
// popup closes itself and says that none are available.
class CSHMeasurementDetailsPopUp : public CJXPopUp, public Ui::CSHMeasurementDetailsPopUp {
    Q_OBJECT
public:
    explicit CSHMeasurementDetailsPopUp(QWidget* parent);
    ~CSHMeasurementDetailsPopUp() override;

    // A null measurement shows that no details exist and no popup.
    int Exec(CBBaseMeasurement* measurement);

    QSize sizeHint() const override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void PaintSkin(QPainter& painter, const QRect& rect) override;

    int ShowDetailsNotAvailable();
    void ShowStandardDeviationHint();

    bool AreTextsPrepared() const { return m_bTextsPrepared; }

public slots:
    void ModalExit(int a_iResult) override;

protected:
    void PrepareTexts();

    CBBaseMeasurement* m_pMeasurement = nullptr;
    bool m_bTextsPrepared = false;
    bool m_bStdDevHintArmed = false;

private:
    // Ends the run from the event loop and then says that no details exist;
    // a message box must not run inside a paint event.
    void CloseNotAvailable();
    bool m_bClosing = false;
};
