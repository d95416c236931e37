#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBObject.h"
#include "basemodel/SCouplingResult.h"

#include <QPointer>

class CBCoupling;
class CBMachine;
class CBMoveMeasurement;

// Live guidance while one machine is shifted in one direction with a
// Lumovex sensor: the change of the first-plane reading since the start
// gives the coupling's angle and offset change, written into a move
// measurement of that coupling and, mirrored, of the coupling on the
// machine's other side.
class CBLumovexMoveCalculator : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 360000;

    explicit CBLumovexMoveCalculator(CBObject* parent = nullptr);
    ~CBLumovexMoveCalculator() override;

    int GetClassID() const override { return CLASS_ID; }

    void Init();
    // The machine must stand next to the coupling.
    bool Initialize(CBMachine* machine, CBCoupling* coupling, double firstGeometry, double secondGeometry);
    bool StartMove(EDirection direction);
    void PauseMove();
    void RestartMove();
    // The move measurements stay in their couplings.
    void StopMove();
    bool IsPaused() const { return m_bPaused; }
    bool IsStarted() const { return m_bStarted; }
    bool AddMeasuredPoint(const CBMeasuredPoint& point);

    CBMoveMeasurement* GetMoveMeasurement(CBCoupling* coupling);
    CBMoveMeasurement* GetMoveMeasurement() const;
    CBMoveMeasurement* GetFarMoveMeasurement() const;
    CBCoupling* GetFarCoupling() const;
    void UpdateMeasurement(double angle, double offset);
    void UpdateTheOtherMeasurement(double angle, double offset);

private:
    QPointer<CBMachine> m_pMachine;
    QPointer<CBCoupling> m_pCoupling;
    QPointer<CBCoupling> m_pFarCoupling;
    CBMeasuredPoint m_StartPoint;
    bool m_bStarted;
    EDirection m_eDirection;
    double m_dFirstGeometry;
    double m_dSecondGeometry;
    QPointer<CBMoveMeasurement> m_pMoveMeasurement;
    QPointer<CBMoveMeasurement> m_pFarMoveMeasurement;
    bool m_bPaused;
};
