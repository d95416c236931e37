#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class CBFixation;
class CBMachine;

// The user's choice of the fixed (static) feet on a result screen. Selecting
// a foot toggles it between fixed and free and switches a partner fixation of
// the opposite state the other way, so the number of fixed points stays the
// same; a flange fixes its whole machine. Selecting the same foot again
// switches the same pair back.
class CSHStaticFeetSelector : public QObject {
    Q_OBJECT
public:
    explicit CSHStaticFeetSelector(int view, QObject* parent = nullptr);
    ~CSHStaticFeetSelector() override;

    void SelectFoot(CBFixation* foot);

    bool IsFixationFixed(CBFixation* fixation) const;
    QList<CBMachine*> GetMachines() const;
    void SetFixationFixed(CBFixation* fixation, bool fixed);
    void FixMachineFixations(CBMachine* machine);
    void ReleaseOtherFixations(CBFixation* keep);
    CBFixation* FindPartnerFixation(CBFixation* foot, bool fixedState) const;

private:
    QPointer<CBFixation> m_pLastFoot;
    QPointer<CBFixation> m_pLastPartner;
    int m_nView;
};
