#pragma once

#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QString>

// The memory of the pipe-strain wizard: the current step, the window the
// wizard returns to, and the measurements taken before and after the bolts
// were released. All of it is class-wide, so that the wizard's information
// screen and its sweep screen, which replace each other, share it for the
// program's lifetime. The second measurement stores their difference as the
// pipe-strain measurement of the current coupling.
class CSHPipeStrainWizardController {
public:
    enum EWizardStep : int {
        STEP_NONE = 0,
        STEP_WELCOME = 1,
        STEP_PREPARE_SENSORS = 2,
        STEP_FIRST_MEASUREMENT = 3,
        STEP_RELEASE_BOLTS = 4,
        STEP_SECOND_MEASUREMENT = 5,
        STEP_RESULTS = 6,
    };

    // An object is never needed; making one starts the wizard anew.
    CSHPipeStrainWizardController();
    virtual ~CSHPipeStrainWizardController();

    static void Reset();
    static EWizardStep GetCurrentStep();
    // Steps 1 to 5 advance by one; step 6 and no step stay.
    static void NextStep();
    static bool IsLastStep();
    static bool IsMeasurementStep();
    static bool HasPipeStrainMeasurement();
    // Jumps to the result when the current coupling holds a pipe-strain measurement.
    static bool SkipToResults();

    static void SetPreviousWindow(int id);
    static int GetPreviousWindow();
    static void SetCouplingType(CBBaseCoupling::ECouplingType type);
    static CBBaseCoupling::ECouplingType GetCouplingType();
    static CBBrixelMeasurement* GetFirstMeasurementData();
    static CBBrixelMeasurement* GetSecondMeasurementData();

    // Takes over a finished measurement in step 3 or 5; in step 5 the
    // pipe-strain measurement is stored.
    static void SetMeasurementData(CBBrixelMeasurement& measurement);
    // Replaces the current coupling's pipe-strain measurements by the one of
    // the two measurements taken, when both hold points.
    static void StorePipeStrainMeasurement();

    // The stored result of one direction in the coupling's format, unit and
    // precision; empty without a pipe-strain measurement.
    static QString GetPipeStrainFirstValueText(EDirection direction);
    static QString GetPipeStrainSecondValueText(EDirection direction);
    // The result of one of the stored measurements; both texts empty when
    // either value is unknown.
    static void GetFirstMeasurementResultTexts(QString& first, QString& second, EDirection direction);
    static void GetSecondMeasurementResultTexts(QString& first, QString& second, EDirection direction);

private:
    static void FillMeasurement(CBBrixelMeasurement& target, CBBrixelMeasurement& source, CBCoupling* coupling);
    static bool GetPipeStrainValueTexts(QString& first, QString& second, EDirection direction);
    static void GetMeasurementResultTexts(QString& first, QString& second, EDirection direction, bool firstMeasurement);

protected:
    static EWizardStep m_eCurrentStep;
    static CBBaseCoupling::ECouplingType m_eCouplingType;
    static int m_iPreviousWindow;
};
