#pragma once

#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"

class CBTrain;

// The view of a train seen from its other side: the view-rotated flag, the
// rotated copy of a train with the measured results carried over, and the
// sign rules by which a coupling result looks from the other side.
class CBViewControllerBase {
public:
    CBViewControllerBase();
    virtual ~CBViewControllerBase();

    void Init();

    virtual void SetViewRotated(bool rotated);
    bool IsViewRotated() const { return m_bViewRotated; }

    // A flipped copy of train with its measured results, owned by the
    // caller; null without a train or when it cannot be made.
    virtual CBTrain* CreateRotatedTrain(CBTrain* train);
    // Gives every coupling of rotated, as its only measurement, the measured
    // result of its mirror coupling in source.
    virtual void ReinitializeMeasurements(CBTrain* source, CBTrain* rotated);

    // The pair of one direction as seen from the other side; always true.
    static bool FlipResultBasedOnCpgFormat(
        CBBaseCoupling::ECouplingFormat format, EDirection direction, double& first, double& second);

    // Left and right swap in the rotated view.
    CBMoveMeasurement::EMoveDirections ConvertMoveViewMode(CBMoveMeasurement::EMoveDirections mode) const;

private:
    bool m_bViewRotated = false;
};
