#pragma once

#include "common/CJXSingleton.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBViewControllerBase.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class CBPolygonLine;
class CBTarget;
class CBTrain;
class CBTrainElement;

// The one object through which the shaft program's screens reach the
// machine-train document: it owns the document train (and, while the train
// is seen from the other side, a rotated copy of it), keeps the current
// element and the machine and coupling last visited, and answers the
// questions the screens ask of the document. Most operations are class-wide:
// they fetch the instance themselves and answer null, -1 or false, or do
// nothing, when it or the train does not exist.
class CSHTrainController : public QObject,
                           public CBViewControllerBase,
                           public CJXSingleton<CSHTrainController> {
    Q_OBJECT
public:
    // Which elements navigation steps through.
    enum ESelectionType : int {
        SELECTION_ANY = 1,
        SELECTION_MACHINES = 2,
        SELECTION_COUPLINGS = 3,
    };

    // The view index: the document train, or the train as drawn.
    enum EView : int {
        VIEW_DOCUMENT = 0,
        VIEW_DRAWN = 1,
    };

    // What a machine stood on last; type 3 stands for nothing remembered.
    struct SFixationMemory {
        double referenceDistance = 0.0;
        int fixationType = 3;
    };
    static constexpr int NOTHING_REMEMBERED = 3;
    // A coupling keeps its newest measurements up to this count.
    static constexpr int MEASUREMENT_LIMIT = 15;

    CSHTrainController();
    ~CSHTrainController() override;

    // Document and current element
    static CBTrain* GetTrain(int view);
    static CBTrainElement* GetCurrentElement(int view);
    int GetCurrentElementIndex(int view) const;
    int GetViewElementIndex(int index, int view) const;
    static CBMachine* GetCurrentMachine(int view);
    static CBCoupling* GetCurrentCoupling(int view);
    static int GetCurrentMachineIndex(int view);
    static int GetCurrentCouplingIndex(int view);
    void SetCurrentElementIndex(int index);
    void SelectMachine(CBMachine* machine, int view);
    static void ResetSelection();
    bool IsFirstElementSelected() const;
    bool IsLastElementSelected() const;

    // Navigation
    void SetSelectionType(int type);
    int GetSelectionType() const { return m_nSelectionType; }
    CBTrainElement* SelectElementType(int type);
    CBTrainElement* SelectNextElement();
    CBTrainElement* SelectPreviousElement();
    void SelectNextElementCyclic(int type);
    CBTrainElement* SelectPreviousElementCyclic(int type);
    void SelectNextElementCyclic();
    CBTrainElement* SelectPreviousElementCyclic();
    void GoToNextElement();
    bool IsSelectionTypeAvailable(int type) const;
    bool IsSelectionTypeAvailable() const;

    // Rotated view
    void SetViewRotated(bool rotated) override;
    void DeleteRotatedTrain();
    void UpdateRotatedTrain();
    void ReinitializeMeasurements(CBTrain* train, CBTrain* viewTrain) override;
    static CBMachine* GetViewMachine(CBMachine* machine);
    static CBMachine* GetTrainMachine(CBMachine* machine);

    // Checks before results and measurements
    static bool CheckTrainBeforeResults();
    static bool AreSensorDistancesDefined();
    static bool AreCurrentCouplingDistancesDefined();
    static bool AreMeasurementDimensionsMissing(CBCoupling* coupling);
    static bool AreAllFeetFixed(CBMachine* machine);

    // Thermal growth, targets and tolerances
    static bool HasThermalGrowth(CBMachine* machine, int direction);
    static bool HasThermalGrowthValues(CBMachine* machine);
    bool HasThermalGrowthAt(int index) const;
    bool HasThermalGrowthAtCurrentElement() const;
    static bool HasTargetValue(CBCoupling* coupling, int direction);
    static bool HasTargetValues(CBCoupling* coupling);
    bool HasTargetValueAt(int index, int direction) const;
    bool HasTargetsAt(int index) const;
    bool HasTargetsAtCurrentElement() const;
    bool IsToleranceEnabled(int index) const;
    int GetToleranceTypeAt(int index) const;

    // Train properties and machine queries
    bool IsVerticalTrain() const;
    bool IsStaticMeasurementMode() const;
    bool HasSeveralFlangeMachines() const;
    bool HasSeveralTwoFixationMachines() const;
    static CBMachine* GetFlangeMachineAtCurrentCoupling(int view);
    static bool SelectFlangeMachineWithManualInput();
    static CBPolygonLine* GetPolygonLine(int index);
    static bool IsFlangeResultModeSelectable();
    static int GetMeasurementMode(CBCoupling* coupling);

    // Measurement bookkeeping
    static void SelectLatestMeasurement(CBCoupling* coupling, bool skipMove);
    static void SelectLatestMeasurements(bool skipMove);
    static void ClearUsedToAverage(CBCoupling* coupling);
    static void LimitNumberOfMeasurements(CBCoupling* coupling);
    static void RemoveTrailingMoveMeasurements(CBCoupling* coupling);
    static bool IsLastMeasurementNotMove();
    static bool HasAnyMeasurement();
    static bool DoAllCouplingsHaveMeasurements();

    // Results resolution, document state and header
    void UpdateResultsResolution();
    static void SaveModifiedState();
    static void RestoreModifiedState();
    QStringList GetFileHeaderUserInformation() const;
    void SetFileHeaderUserInformation(const QStringList& texts);

    // Fixation types, static machine and fixation memory
    void ClearFixationMemory();
    void RememberFixation(CBMachine* machine);
    void RestoreFeetReferenceDistance(CBMachine* machine);
    int GetRememberedFixationType(CBMachine* machine) const;
    static void ChangeMachineToFeet(CBMachine* machine);
    static void ChangeMachineToFlange(CBMachine* machine);
    static void SetStaticMachine(CBMachine* machine);
    static void SetMachineMovable(CBMachine* machine);
    static bool IsFlangePlacementSelectable(CBMachine* machine);
    static void ToggleFlangePlacement(CBMachine* machine);
    static void ScaleSoftFootValues(CBMachine* machine, double oldDistance, double newDistance);

    // Coupling defaults, target side, tolerance symmetry and distance copying
    static void SetCouplingTypeWithDefaults(CBCoupling* coupling, int type);
    static void ApplyCouplingFormatDefaults(CBCoupling* coupling);
    static void ApplyCouplingFormatDefaults(CBTrain* train);
    static void ApplyCouplingFormatDefaultsToTrain();
    static void StoreShortFlexFormat(CBCoupling* coupling);
    static void FlipStoredSpacerFormat();
    static void StoreTargetsSide(CBCoupling* coupling);
    static void ResetTargetsSide();
    static void FlipStoredTargetsSide();
    static void ApplyStoredTargetsSide(CBTrain* train);
    static void SetTargetSide(CBTarget* target, int side);
    static void FlipShortFlexTargets();
    static void SetToleranceType(CBCoupling* coupling, int type);
    static void ApplyToleranceSymmetry(CBCoupling* coupling);
    static void ApplyToleranceSymmetryToAllCouplings();
    static void CopyDistancesToMeasurements(CBCoupling* coupling);
    static bool AreMeasurementDistancesDifferent(CBCoupling* coupling);
    static void CopyDistancesToPipeStrainMeasurements(CBCoupling* coupling);
    static bool ArePipeStrainDistancesDifferent(CBCoupling* coupling);
    void FlipTrain();

    // Sensor and device types, machine names and letters
    static int GetCurrentDeviceType();
    static int GetCouplingSensorDeviceType(CBCoupling* coupling);
    static int GetCouplingDeviceType(CBCoupling* coupling);
    static int GetCurrentCouplingDeviceType();
    static void SetCouplingSensorType(CBCoupling* coupling, int sensorType);
    static void SetCouplingsSensorType(int sensorType);
    static void SetSensorTypeFromDeviceType(int deviceType);
    static void SelectDeviceForCurrentCoupling();
    static QString GetMachineNameLetter(int index);
    static QString GetMachineLetter(int index);
    static void SetDefaultMachineName(CBTrain* train, CBMachine* machine, bool byUser);
    static bool IsDefaultMachineName(CBTrain* train, CBMachine* machine);
    static void RenameMachinesWithDefaultNames(CBTrain* train, bool byUser);
    static bool HasUserMachineName(CBMachine* machine);
    // The name is the machine's type name, a blank and one more character.
    static bool IsMachineTypeDefaultName(CBMachine* machine);
    static QString GetShortLabel(const QString& text);

    // User-text numbers of the machine letters by machine ordinal; 0 ends it.
    static const int s_aMachineNameLettersStringIds[27];

signals:
    void signalTrainScrolled();

private:
    // Element of the train at index when it has the selection type's kind.
    static bool MatchesSelectionType(const CBTrainElement* element, int type);
    // One step forward or backward without a signal (null when none).
    CBTrainElement* StepForward();
    CBTrainElement* StepBackward();
    // Makes the element at index current and remembers it by its kind.
    void MakeCurrent(int index, CBTrainElement* element);
    // The coupling whose distances AreCurrentCouplingDistancesDefined tests.
    CBCoupling* ChosenCouplingForDistances() const;
    // Conditions 2 and 3 of the sensor distance test for one coupling.
    static bool AreCouplingDistancesDefined(CBCoupling* coupling);
    // Notes the document state, runs change, and leaves an unmodified
    // document as it was.
    template <class Change> void KeepingDocumentState(Change change);
    // The letter of the k-th machine; k stops at the table's end mark.
    static QString MachineLetterText(int ordinal);
    static int MachineOrdinal(CBTrain* train, CBMachine* machine);
    static QString GenericDefaultName(const QString& letter);
    static QString TypeDefaultName(const CBMachine* machine, const QString& letter);
    // Releases the fixations of every machine of the document train.
    static void ReleaseAllFixations();

    CBTrain* m_pTrain;
    int m_nCurrentElement = 0;
    int m_nSelectionType = SELECTION_ANY;
    QPointer<CBMachine> m_pSelectedMachine;
    QPointer<CBCoupling> m_pSelectedCoupling;
    QMap<CBMachine*, SFixationMemory> m_mapFixationMemory;
    bool m_bWasModified = false;
    CBTrain* m_pViewTrain = nullptr;
};
