#pragma once

#include "common/CJXController.h"

class CJXMeasurementModel;
class CJXMeasurementView;

// The state machine of a sample measurement shared by every measuring screen:
// waiting, ready, measuring (three variants), finished. Derived controllers
// switch off the states they do not use and move between the others with
// SetState, which tells the view of every change.
class CJXMeasurementController : public CJXController {
public:
    // Derived controllers give 1 to 5 their own meaning; the names follow the
    // common use: 1 and 2 idle, 3 to 5 measuring, 6 finished.
    enum ESampleMeasurementState : int {
        SMS_NONE = 0,
        SMS_NOT_READY = 1,
        SMS_READY = 2,
        SMS_MEASURING = 3,
        SMS_MEASURING_NOT_READY = 4,
        SMS_MEASURING_WAIT = 5,
        SMS_FINISHED = 6
    };

    CJXMeasurementController();
    ~CJXMeasurementController() override;

    bool ControllerStart() override;
    bool ControllerStop() override;
    bool ControllerCanStop() override;
    bool ControllerFreeze() override;
    bool ControllerDefreeze() override;

    virtual bool IsMeasurementState(long state) const;
    virtual bool MeasurementStart();
    virtual void MeasurementDataReset();
    virtual bool MeasurementStop(bool ask);
    virtual bool MeasurementCanStop();
    virtual bool MeasurementCancel();
    virtual bool OnHardKey(long key) = 0;
    virtual bool OnSoftKey(long key) = 0;
    virtual bool IsReadyToStartRequired() const;
    virtual void Reposition();
    virtual bool IsStartMeasurementConditionIsSatisfy();

    void Init();

    ESampleMeasurementState GetState() const { return m_eState; }
    ESampleMeasurementState GetStatePrevious() const { return m_eStatePrevious; }
    void SetState(ESampleMeasurementState state);
    void SetState(long state);

    bool IsStateUsed(ESampleMeasurementState state) const;
    void SetStateUsed(bool used, ESampleMeasurementState state);

    bool IsMeasurementInProgress() const;
    bool SetFinishedState();

    CJXMeasurementView* GetMeasurementView() const { return m_pView; }
    void SetMeasurementView(CJXMeasurementView* view) { m_pView = view; }
    CJXMeasurementModel* GetMeasurementModel() const { return m_pModel; }
    // Takes ownership; a model set before is not deleted.
    void SetMeasurementModel(CJXMeasurementModel* model) { m_pModel = model; }

    void ProcessMeasurementDataChanged();
    void ProcessMeasurementStateChanged();

private:
    static constexpr int STATE_COUNT = 7;

    ESampleMeasurementState m_eState;
    ESampleMeasurementState m_eStatePrevious;
    CJXMeasurementView* m_pView;
    CJXMeasurementModel* m_pModel;
    bool m_abStateUsed[STATE_COUNT];
};
