#pragma once

#include "basemodel/CBObject.h"
#include "common/CJXDecisionData.h"
#include "common/CJXDecisionTree.h"

#include <QString>

class CBSFFeetState;

// Diagnoses one soft-foot measurement on a fixed decision tree: are all feet
// measured, is any soft, does one stand out, are gaps needed, and from the
// gaps and the places of the two softest feet which kind of soft foot it is.
// The walk marks the feet concerned and stops at a result, or at a step
// whose data are missing, from where the next Diagnose continues.
class CBSFDiagnosis : public CBObject, public CJXDecisionTree {
    Q_OBJECT
public:
    static const int CLASS_ID = 352000;

    enum EDetectionState : int {
        DETECTION_NONE = 0,
        DETECTION_MEASUREMENT_CHECKED = 1,
        DETECTION_SOFT_FOOT = 2,
        DETECTION_EVERY_FOOT_OK = 3,
    };

    // The decision IDs of the tree's nodes.
    enum EState : int {
        FIRST_PHASE = 0,
        FEET_NOT_MEASURED = 1,
        NO_SF = 2,
        SF_DETECTED = 3,
        ROUGH_DETECTED = 4,
        GAPS_MEASUREMENT = 5,
        FOOT_SQUISHY = 6,
        FOOT_LIKELY_SQUISHY = 7,
        PARALLEL_SF = 8,
        FILL_GAP_FOUND = 9,
        ROUGH_NEEDED = 10,
        LOOSEN_FOOT = 11,
        ANGULAR_SF = 12,
        INDUCED_SF_EXTERNAL_STRAINS = 13,
        INDUCED_SF_COUPLING_STRAIN = 14,
        CONTROL_PHASE_1 = 15,
        CONTROL_PHASE_2 = 16,
        CONTROL_PHASE_3 = 17,
        CONTROL_PHASE_4 = 18,
        CONTROL_PHASE_5 = 19,
        CONTROL_PHASE_6 = 20,
        CONTROL_PHASE_7 = 21,
        CONTROL_PHASE_8 = 22,
        CONTROL_PHASE_9 = 23,
        CONTROL_PHASE_10 = 24,
    };

    // The texts of a node: a title and two texts; empty where a node has none.
    struct SMessage {
        QString strTitle;
        QString strFirst;
        QString strSecond;
        int iValue = 0;
    };

    static const double s_dConst0_05;
    static const double s_dConst0_25;
    static const double s_dConst0_7;
    static const double s_dConst0_98;
    static const double s_dConst1_2;
    static const double s_dConst2_0;

    explicit CBSFDiagnosis(CBObject* parent = nullptr, const char* name = nullptr);
    CBSFDiagnosis(CBSFFeetState* feetState, CBObject* parent, const char* name);
    ~CBSFDiagnosis() override;

    int GetClassID() const override { return CLASS_ID; }

    virtual bool CheckControlCondition(EState state);
    virtual bool NextPhase();
    int CheckCondition(CJXDecisionData& data) override;
    bool TakeAction(CJXDecisionData& data) override;
    void Reset() override;
    // true when the walk ended at a result.
    virtual bool Diagnose(CBSFFeetState* feetState);
    // The texts of the current node; the historical ones when asked for.
    virtual SMessage GetMessage() const;
    virtual EDetectionState GetDetectionState() { return m_eDetectionState; }
    virtual void CreateTree();

    static SMessage GetMessage(int id);
    static SMessage GetHistoricalMessage(int id);
    static bool IsStateControl(EState state) { return state >= CONTROL_PHASE_1 && state <= CONTROL_PHASE_10; }

    CBSFFeetState* GetFeetState() const { return m_pFeetState; }
    // Starts the walk anew, also for the same measurement's replacement.
    void SetFeetState(CBSFFeetState* feetState);

    void SetDetectionState(EDetectionState state) { m_eDetectionState = state; }
    using CBErrorHandler::SetError;
    bool GetError() const { return m_bError; }
    void SetError(bool error) { m_bError = error; }
    bool IsHistorical() const { return m_bHistorical; }
    void SetHistorical(bool historical) { m_bHistorical = historical; }
    bool IsGapsReentering() const { return m_bGapsReentering; }
    void SetGapsReentering(bool reentering) { m_bGapsReentering = reentering; }

    // flags on the soft feet among the count highest ranked (all feet for
    // count 0 or beyond); how many were switched.
    int SwitchSoftFeetFlags(int flags, int count, bool on);

public slots:
    void slotDestroyFeetState(QObject* object);

private:
    // Every rank of a measurement with at least two feet yields a foot.
    bool AreFeetRanked() const;

    CBSFFeetState* m_pFeetState;
    bool m_bError;
    EDetectionState m_eDetectionState;
    bool m_bHistorical;
    bool m_bGapsReentering;
};
