#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBObject.h"
#include "shaftmodel/train/CBFoot.h"

#include <QPointer>

class CBMachine;
class CBSFFeetState;

// Turns the live readings of a laser sensor into soft-foot values while the
// user loosens one foot after the other: the first point after a foot is
// started is the reference (bolt tight), every further point gives the foot's
// value in the bound measurement.
class CBLumovexSoftfootCalculator : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 359000;

    explicit CBLumovexSoftfootCalculator(QObject* parent = nullptr);
    ~CBLumovexSoftfootCalculator() override;

    int GetClassID() const override { return CLASS_ID; }

    // The machine's current measurement and its span from the first to the
    // last fixation; third may not exceed first + second.
    bool Initialize(CBMachine* machine, double first, double second, double third);
    bool Initialize(CBSFFeetState* feetState, double span, double first, double second, double third);
    // false without a measurement; the next point becomes the reference.
    bool StartSoftFoot(CBFoot::ELocation location, int position);
    void StopSoftFoot();
    virtual bool AddMeasuredPoint(const CBMeasuredPoint& point);

protected:
    // The measurement is the machine's: it may go while the calculator lives.
    QPointer<CBSFFeetState> m_pFeetState;
    CBFoot::ELocation m_eLocation;
    int m_iPosition;
    double m_dFeetSpan;
    // Millimetres: the first two add up to the lever of the readings; the
    // third is only checked.
    double m_dGeometryFirst;
    double m_dGeometrySecond;
    double m_dGeometryThird;
    CBMeasuredPoint m_ReferencePoint;
    bool m_bReferenceTaken;

private:
    void Init();
};
