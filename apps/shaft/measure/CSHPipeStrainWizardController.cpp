/*
 * Keeps the pipe-strain wizard's state in class-wide fields and in two measurements created on
 * first use, so every screen of the wizard reads and changes the same data. The step advances from
 * welcome to results. In step 3, SetMeasurementData clears both measurements and fills the first.
 * In step 5 it fills the second and stores a pipe-strain measurement on the current coupling,
 * replacing any earlier ones. The text getters read the newest pipe-strain measurement of the
 * current coupling and format its values with that coupling's unit and precision.
 */
#include "apps/shaft/measure/CSHPipeStrainWizardController.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"

namespace {

// Marker placed in the result outputs before each read: a value still equal to it after the call
// counts as unknown in GetMeasurementResultTexts.
constexpr double kWizardUndefined = -999.666;

CBCoupling* WizardCoupling()
{
    // Every model access in this file goes through this call, so the wizard always works on the
    // coupling currently selected in the document view; it may be null.
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

// The newest pipe-strain measurement of the current coupling.
CBPipeStrainMeasurement* WizardLastPipeStrain(CBCoupling* coupling)
{
    if (!coupling || coupling->GetNumberOfPipeStrainMeasurements() == 0)
        return nullptr;
    // The newest measurement is the last one: with 3 stored, index 2 is returned.
    // StorePipeStrainMeasurement leaves exactly the new one there.
    return coupling->GetPipeStrainMeasurementAt(coupling->GetNumberOfPipeStrainMeasurements() - 1);
}

// The two measurements of the wizard, made on first use: the model's
// objects they are built of must exist before them, whatever the order in
// which the program's units start.
CBBrixelMeasurement& WizardFirstMeasurement()
{
    static CBBrixelMeasurement s_first;
    return s_first;
}

CBBrixelMeasurement& WizardSecondMeasurement()
{
    static CBBrixelMeasurement s_second;
    return s_second;
}

} // namespace

CSHPipeStrainWizardController::EWizardStep CSHPipeStrainWizardController::m_eCurrentStep
    = CSHPipeStrainWizardController::STEP_NONE;
CBBaseCoupling::ECouplingType CSHPipeStrainWizardController::m_eCouplingType = CBBaseCoupling::CT_SINGLE_PLAIN;
int CSHPipeStrainWizardController::m_iPreviousWindow = 0;

CSHPipeStrainWizardController::CSHPipeStrainWizardController()
{
    // Creating an object only restarts the shared step; the coupling type, previous window and
    // measurements keep their values.
    Reset();
}

CSHPipeStrainWizardController::~CSHPipeStrainWizardController() = default;

void CSHPipeStrainWizardController::Reset()
{
    m_eCurrentStep = STEP_WELCOME;
}

CSHPipeStrainWizardController::EWizardStep CSHPipeStrainWizardController::GetCurrentStep()
{
    return m_eCurrentStep;
}

void CSHPipeStrainWizardController::NextStep()
{
    // Example: step 3 becomes 4. STEP_RESULTS and STEP_NONE are outside the range and stay
    // unchanged, so NextStep never leaves the enum.
    if (m_eCurrentStep >= STEP_WELCOME && m_eCurrentStep < STEP_RESULTS)
        m_eCurrentStep = EWizardStep(int(m_eCurrentStep) + 1);
}

bool CSHPipeStrainWizardController::IsLastStep()
{
    return m_eCurrentStep == STEP_RESULTS;
}

bool CSHPipeStrainWizardController::IsMeasurementStep()
{
    return m_eCurrentStep == STEP_FIRST_MEASUREMENT || m_eCurrentStep == STEP_SECOND_MEASUREMENT;
}

bool CSHPipeStrainWizardController::HasPipeStrainMeasurement()
{
    CBCoupling* coupling = WizardCoupling();
    return coupling && coupling->GetNumberOfPipeStrainMeasurements() > 0;
}

bool CSHPipeStrainWizardController::SkipToResults()
{
    const bool stored = HasPipeStrainMeasurement();
    // Without a stored measurement the step stays unchanged and false is returned.
    if (stored)
        m_eCurrentStep = STEP_RESULTS;
    return stored;
}

void CSHPipeStrainWizardController::SetPreviousWindow(int id)
{
    m_iPreviousWindow = id;
}

int CSHPipeStrainWizardController::GetPreviousWindow()
{
    return m_iPreviousWindow;
}

void CSHPipeStrainWizardController::SetCouplingType(CBBaseCoupling::ECouplingType type)
{
    m_eCouplingType = type;
}

CBBaseCoupling::ECouplingType CSHPipeStrainWizardController::GetCouplingType()
{
    return m_eCouplingType;
}

CBBrixelMeasurement* CSHPipeStrainWizardController::GetFirstMeasurementData()
{
    return &WizardFirstMeasurement();
}

CBBrixelMeasurement* CSHPipeStrainWizardController::GetSecondMeasurementData()
{
    return &WizardSecondMeasurement();
}

void CSHPipeStrainWizardController::SetMeasurementData(CBBrixelMeasurement& measurement)
{
    CBCoupling* coupling = WizardCoupling();
    // Without a current coupling nothing is taken over, not even the coupling type.
    if (!coupling)
        return;
    // Refreshed before the step check, so FillMeasurement sees the type of the coupling just
    // measured; in steps other than 3 and 5 only this refresh happens.
    m_eCouplingType = coupling->GetCouplingType();
    if (m_eCurrentStep == STEP_FIRST_MEASUREMENT) {
        // Clearing the second measurement too means a repeated first measurement discards any
        // second one taken with an older first.
        WizardFirstMeasurement().ClearMeasurementData();
        WizardSecondMeasurement().ClearMeasurementData();
        FillMeasurement(WizardFirstMeasurement(), measurement, coupling);
    } else if (m_eCurrentStep == STEP_SECOND_MEASUREMENT) {
        FillMeasurement(WizardSecondMeasurement(), measurement, coupling);
        // Stores only when both measurements hold points, see StorePipeStrainMeasurement.
        StorePipeStrainMeasurement();
    }
}

void CSHPipeStrainWizardController::FillMeasurement(
    CBBrixelMeasurement& target, CBBrixelMeasurement& source, CBCoupling* coupling)
{
    // Guards against self-assignment when a caller passes one of the wizard's own measurements as
    // the source.
    if (&target != &source)
        target = source;
    target.CopyDimensionsAndSensorSetup(coupling->GetSensorMeasurementData());
    target.SetTime();
    target.SetCoupling(coupling);
    double spacer = 0.0;
    const CBValue& length = static_cast<const CBBaseCoupling&>(*coupling).GetCouplingLength();
    // Only a spacer coupling with a defined length gets a spacer length; every other case stores
    // 0.
    if (m_eCouplingType == CBBaseCoupling::CT_SPACER && length.IsDefined())
        spacer = length.GetValue();
    // The setter announces only a change.
    target.SetSpacerLength(spacer);
    // The ellipse is calculated only when measured points exist.
    if (target.GetEllipse().GetNumberOfMeasuredPoints(true) > 0)
        target.GetEllipse().CalculateEllipse();
}

void CSHPipeStrainWizardController::StorePipeStrainMeasurement()
{
    CBCoupling* coupling = WizardCoupling();
    if (!coupling)
        return;
    // Either measurement without points leaves the coupling's stored measurements untouched.
    if (WizardFirstMeasurement().GetNumberOfMeasuredPoints(true) <= 0
        || WizardSecondMeasurement().GetNumberOfMeasuredPoints(true) <= 0)
        return;
    CBPipeStrainMeasurement pipeStrain;
    pipeStrain.SetMeasurements(WizardFirstMeasurement(), WizardSecondMeasurement());
    // Deletes from the end until none are left. Stopping at the first failed delete keeps the loop
    // from spinning forever on a measurement that cannot be removed.
    while (coupling->GetNumberOfPipeStrainMeasurements() > 0) {
        if (!coupling->DeletePipeStrainMeasurementAt(coupling->GetNumberOfPipeStrainMeasurements() - 1))
            break;
    }
    // Added last, so WizardLastPipeStrain and the text getters read this one.
    coupling->AddPipeStrainMeasurement(pipeStrain);
}

bool CSHPipeStrainWizardController::GetPipeStrainValueTexts(QString& first, QString& second, EDirection direction)
{
    CBCoupling* coupling = WizardCoupling();
    CBPipeStrainMeasurement* pipeStrain = WizardLastPipeStrain(coupling);
    if (!pipeStrain)
        return false;
    // Preset to the marker so a result the measurement does not set keeps a recognisable value.
    double firstValue = kWizardUndefined;
    double secondValue = kWizardUndefined;
    pipeStrain->GetPipeStrainResults(firstValue, secondValue, direction);
    // Unlike GetMeasurementResultTexts, this formats the values even when they are still the
    // marker.
    coupling->FormatResultUnitPrecision(firstValue, secondValue, first, second);
    return true;
}

QString CSHPipeStrainWizardController::GetPipeStrainFirstValueText(EDirection direction)
{
    QString first;
    QString second;
    return GetPipeStrainValueTexts(first, second, direction) ? first : QString();
}

QString CSHPipeStrainWizardController::GetPipeStrainSecondValueText(EDirection direction)
{
    QString first;
    QString second;
    return GetPipeStrainValueTexts(first, second, direction) ? second : QString();
}

void CSHPipeStrainWizardController::GetMeasurementResultTexts(
    QString& first, QString& second, EDirection direction, bool firstMeasurement)
{
    // Cleared first, so every early return leaves both texts empty.
    first = QString();
    second = QString();
    CBCoupling* coupling = WizardCoupling();
    CBPipeStrainMeasurement* pipeStrain = WizardLastPipeStrain(coupling);
    if (!pipeStrain)
        return;
    double firstValue = kWizardUndefined;
    double secondValue = kWizardUndefined;
    if (firstMeasurement)
        pipeStrain->GetFirstMeasurementResults(firstValue, secondValue, direction);
    else
        pipeStrain->GetSecondMeasurementResults(firstValue, secondValue, direction);
    // One unknown value empties both texts, so a half-known result is never shown.
    if (firstValue == kWizardUndefined || secondValue == kWizardUndefined)
        return;
    coupling->FormatResultUnitPrecision(firstValue, secondValue, first, second);
}

void CSHPipeStrainWizardController::GetFirstMeasurementResultTexts(
    QString& first, QString& second, EDirection direction)
{
    GetMeasurementResultTexts(first, second, direction, true);
}

void CSHPipeStrainWizardController::GetSecondMeasurementResultTexts(
    QString& first, QString& second, EDirection direction)
{
    GetMeasurementResultTexts(first, second, direction, false);
}
