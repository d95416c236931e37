#pragma once

#include "common/CJXValueSet.h"
#include "devscreens/CMSMeasurementController.h"

#include <QObject>
#include <QString>

// The measurement of one foot: a reference reading when the measurement
// starts, the closing reading on the user's key, then the finish. It also
// checks that the current machine can be measured for soft foot at all.
class CSHSoftFootController : public CMSMeasurementController {
    Q_OBJECT
public:
    // Foot 5 is the feet control's extra position: the smallest value.
    enum : int { FOOT_NONE = -1, FOOT_MINIMUM = 5 };

    explicit CSHSoftFootController(QObject* parent);
    ~CSHSoftFootController() override;

    QString GetMessage() const override;
    bool RequestSinglePointMeasurement() override;
    bool RequestSinglePointMeasurement(double angle) override;
    bool RequestSweepStart() override;
    bool RequestSweepStop() override;
    bool RequestSweepCancel() override;
    bool RequestStaticStart() override;
    // Nothing is sent: the foot needs no closing request.
    bool RequestStaticEnd() override;
    bool RequestMultipointStart() override;
    bool RequestMultipointEnd() override;
    void OnTaskNotHandled() override;
    CJXValueSet GetValueSetAutomatic() const override;
    bool OnHardKey(long key) override;
    bool OnSoftKey(long command) override;
    bool MeasurementStart() override;
    virtual bool MeasurementFinish();

    void Init();
    void SetSelectedFoot(int foot) { m_iSelectedFoot = foot; }
    int GetSelectedFoot() const { return m_iSelectedFoot; }
    void ShowMeasuringStatus();
    // The machine train allows a soft-foot measurement; when ask, the user
    // may go to the dimensions screen to complete it.
    bool CheckPreconditions(bool ask);
    // What the machine train lacks for a soft-foot measurement, as the
    // status line says it: a machine on two feet, or its distances. Empty
    // when nothing is missing.
    QString PreconditionMessage() const;

private:
    bool OnEnter();
    void ShowCornerWarning();
    QString KeyFreeMessage(int leaveOutText) const;

    int m_iSelectedFoot;
};
