#pragma once

#include "compat/Q3CString.h"
#include "shaftmodel/train/CBFoot.h"

#include <QLinkedList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class CBMachine;
class CBSFFeetState;
class CBSFFoot;

// Guides the user through finding and curing the soft foot of a machine on
// two fixations. Each state sets a title and a message, the feet to measure
// and what to measure, the bolt states and proposed shims; Next follows the
// state's successor (a decision on the machine's newest soft-foot
// measurement and on values re-measured meanwhile), Back the history.
class CBSFDiagnoseWizard : public QObject {
    Q_OBJECT
public:
    using FootKey = QPair<CBFoot::ELocation, int>;

    // What the screen shows for each foot's bolt.
    enum EBoltState : int {
        BOLT_STATE_NONE = 0,
        BOLT_STATE_1 = 1,
        BOLT_STATE_2 = 2,
        BOLT_STATE_3 = 3,
    };
    enum ERequiredMeasurement : int {
        REQUIRED_NONE = 0,
        REQUIRED_SOFT_FOOT = 1,
        REQUIRED_GAPS = 2,
    };
    enum ESFMeasurementType : int {
        SF_MEASUREMENT_NEWEST = 0,
        SF_MEASUREMENT_AUXILIARY = 1,
        SF_MEASUREMENT_NONE = 2,
    };

    static const int FIRST_PAIR;
    static const int LAST_PAIR;
    static const double ANGULAR_GAP_MULTIPLY;
    static const double AGULAR_MIN_GAP_SF_MULTIPLY;
    static const int MIN_MEASURED_GAPS;
    static const FootKey UNSPECIFIED_LOCATION;

    explicit CBSFDiagnoseWizard(CBMachine* machine);
    ~CBSFDiagnoseWizard() override;

    void Init();
    // The caller adds the new measurement to the machine afterwards.
    void StartNewMeasurement();
    bool Next();
    bool Back();
    void RefreshState();
    bool IsNextAvailable() const;
    bool IsBackAvailable() const;
    bool IsLast() const { return m_bLast; }
    void ConnectNextSlot(const char* slot);
    void CleanStateData();

    int GetState() const { return m_iState; }
    QString GetSuggestedTitle() const { return m_strSuggestedTitle; }
    QString GetSuggestedMessage() const { return m_strSuggestedMessage; }
    int GetRequiredMeasurement() const { return m_iRequiredMeasurement; }
    int GetSFMeasurementType() const { return m_iSFMeasurementType; }
    CBMachine* GetMachine() const;

    bool GetMeasureFoot(CBFoot::ELocation location, int position) const;
    EBoltState GetBoltStateAt(CBFoot::ELocation location, int position) const;
    bool AreBoltStatesAvailable() const { return !m_BoltStates.isEmpty(); }
    double GetShimValue(CBFoot::ELocation location, int position) const;
    int GetShimNumber(CBFoot::ELocation location, int position) const;
    bool AreShimValuesAvailable() const { return !m_ShimValues.isEmpty() || !m_ShimNumbers.isEmpty(); }

    void SetAuxSF(CBFoot::ELocation location, int position, double value);
    void CleanAuxSFData() { m_AuxSF.clear(); }
    double GetAuxSFValue(const FootKey& foot) const;
    double GetAuxSF(CBFoot::ELocation location, int position) const;
    bool IsAuxSFMeasured(const FootKey& foot) const;
    // The foot with the rank-th largest re-measured value; equal values go
    // to different feet in key order.
    FootKey GetAuxSF(int rank) const;

    // The foot ranked so in the machine's newest measurement.
    FootKey GetSF(int rank) const;
    double GetSFValue(const FootKey& foot) const;
    bool IsSFMeasured(const FootKey& foot) const;
    bool AreAirGapsMeasured(const FootKey& foot) const;
    double GetSFTolerance() const;
    double GetMinGapValue(const FootKey& foot) const;
    double GetMaxGapValue(const FootKey& foot) const;

    // Diagonally opposite feet of a machine on two fixations.
    static bool AreLocationsOpposite(const FootKey& first, const FootKey& second);

signals:
    void signalNextState();
    void signalPreviousState();

public slots:
    virtual void slotStateInitial();
    virtual void slotStateSFMeasurement();
    virtual void slotStateNoSF();
    virtual void slotStateSquishySF();
    virtual void slotStateRecheck();
    virtual void slotStateRockingSF();
    virtual void slotStateRSFBolts1();
    virtual void slotStateRSFRemesureSF1();
    virtual void slotStateRSFBolts2();
    virtual void slotStateRSFRemesureSF2();
    virtual void slotStateRockingSFShimming2();
    virtual void slotStateRockingSFShimming1();
    virtual void slotStateBrokenFoundation();
    virtual void slotStateAngldeOrInducedSF();
    virtual void slotStateAISFAirGap();
    virtual void slotStateAngledSF();
    virtual void slotStateInducedSF();
    virtual void slotStateWrong();
    virtual void slotDecisionSFType();
    virtual void slotDecisionRockingSFType();
    virtual void slotDecisionAngledOrInduced();

private:
    // Number, title and message of a state.
    void EnterState(int state, int title, int message);
    void EnterState(int state, int title, const QString& message);
    // A state that is not final: its successor and its own signature.
    void ChainState(const char* next, const char* current);
    void SetRockingBoltStates();
    CBSFFeetState* NewestMeasurement() const;
    const CBSFFoot* NewestFoot(const FootKey& foot) const;

    // The machine may go while the wizard is open.
    QPointer<CBMachine> m_pMachine;
    int m_iState = 0;
    int m_iRequiredMeasurement = REQUIRED_NONE;
    int m_iSFMeasurementType = SF_MEASUREMENT_NONE;
    Q3CString m_strCurrentSlot;
    QLinkedList<Q3CString> m_History;
    QString m_strSuggestedMessage;
    QString m_strSuggestedTitle;
    QMap<FootKey, double> m_ShimValues;
    QMap<FootKey, int> m_ShimNumbers;
    QLinkedList<FootKey> m_FeetToMeasure;
    QMap<FootKey, EBoltState> m_BoltStates;
    bool m_bBackBlocked = false;
    bool m_bLast = false;
    int m_iRequiredMeasurementCount = 0;
    QMap<FootKey, double> m_AuxSF;
};
