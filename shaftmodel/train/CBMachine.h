#pragma once

#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "compat/Q3PtrList.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QDateTime>
#include <QLinkedList>
#include <QString>

class CBArchive;
class CBSFFeetState;
class CBTrain;

// The machine element of a train: it stands on an ordered list of fixations
// (feet, one flange or bearings), carries the distances to its neighbouring
// couplings, the V-support and thermal-growth options and its soft-foot
// measurements, and may be the static machine of the train, the one that is
// not to be moved.
class CBMachine : public CBTrainElement {
    Q_OBJECT
public:
    static const int CLASS_ID = 312000;
    // The fixed bounds of the lists, whatever the settings allow.
    static constexpr long MAXIMUM_NUMBER_OF_FIXATIONS = 20;
    static constexpr long MAXIMUM_NUMBER_OF_SOFT_FEET = 100;
    // The count for ChangeFixationType that keeps the number of fixations.
    static constexpr long NO_FIXATION_NUMBER_CHANGE = -1;

    // Bits of the option flags.
    static constexpr long OPTION_V_SUPPORT = 1;
    static constexpr long OPTION_THERMAL_GROWTH = 2;

    // The kinds are told apart by their translated names only.
    enum EMachineType : int {
        MACHINE_TYPE_DEFAULT = 0,
        MACHINE_TYPE_1,
        MACHINE_TYPE_2,
        MACHINE_TYPE_3,
        MACHINE_TYPE_4,
        MACHINE_TYPE_5,
        MACHINE_TYPE_6,
        MACHINE_TYPE_7,
        MACHINE_TYPE_8,
        MACHINE_TYPE_9,
        MACHINE_TYPE_10,
        MACHINE_TYPE_11,
        MACHINE_TYPE_12,
        MACHINE_TYPE_13,
        MACHINE_TYPE_14,
        MACHINE_TYPE_15,
        MACHINE_TYPE_16,
        MACHINE_TYPE_17,
        MACHINE_TYPE_18,
        MACHINE_TYPE_19,
        MACHINE_TYPE_20,
        MACHINE_TYPE_21,
        MACHINE_TYPE_22,
    };
    // Where a machine's only fixation stands, told apart by name only; a
    // flange always takes placement 1.
    enum EFixationPlacement : int {
        FIXATION_PLACEMENT_NONE = -1,
        FIXATION_PLACEMENT_0 = 0,
        FIXATION_PLACEMENT_1 = 1,
        FIXATION_PLACEMENT_2 = 2,
    };
    // The five measuring points of the vibration measurements.
    enum EMeasurements : int {
        VIBRO_POINT_0 = 0,
        VIBRO_POINT_1 = 1,
        VIBRO_POINT_2 = 2,
        VIBRO_POINT_3 = 3,
        VIBRO_POINT_4 = 4,
    };
    static constexpr int NUMBER_OF_VIBRO_POINTS = 5;

    explicit CBMachine(CBObject* parent = nullptr, const char* name = nullptr);
    // The train is known before the default name is chosen.
    CBMachine(CBTrain* train, CBObject* parent, const char* name);
    // A copy of other when it is given; emits nothing.
    CBMachine(const CBMachine* other, CBObject* parent, const char* name);
    ~CBMachine() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    double GetTotalLength() override;
    EElementType GetElementType() const override { return ELEMENT_TYPE_MACHINE; }
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    bool CheckBeforeResults(long& elementID) override;
    void RemoveAllMeasurements() override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool SerializeFixations(CBArchive& archive);
    virtual bool SerializeSoftFootMeasurements(CBArchive& archive);
    virtual bool SerializeVibroMeasurements(CBArchive& archive);
    // Which parts of FixationsToCouplingResult can be formed.
    virtual bool CheckFixationsToCouplingResult(
        bool& distanceKnown, bool& firstUsable, bool& secondUsable, EResultType type);

    // Vibration measurements, one list per measuring point. The lists own
    // their measurements.
    virtual CBVVibroMeasurement* GetVibroMeasurementAt(EMeasurements kind, int index) const;
    virtual int GetVibroMeasurementCount(EMeasurements kind) const;
    // The caller takes the measurement over.
    virtual CBVVibroMeasurement* TakeVibroMeasurementAt(EMeasurements kind, int index);
    // The machine takes the measurement over.
    virtual void AddVibroMeasurementAt(EMeasurements kind, CBVVibroMeasurement* measurement, int index);
    virtual void RemoveVibroMeasurementAt(EMeasurements kind, int index);
    // Of the first measurement of each point; invalid while point 0 has none.
    virtual QDateTime GetLastMeasurementDate();
    virtual QString GetLastMeasurementModifier();

    CBMachine& operator=(const CBMachine& other);

    void Init();

    // Type and name.
    EMachineType GetMachineType() const { return m_eMachineType; }
    // Renames a machine that the user did not name.
    void SetMachineType(EMachineType type);
    QString GetMachineTypeName() const { return GetMachineTypeName(m_eMachineType); }
    static QString GetMachineTypeName(EMachineType type);
    static QLinkedList<EMachineType>& GetAvailableMachineTypes();
    static QLinkedList<EFixationPlacement>& GetAvailableFixationPlacements();
    static QString GetFixationPlacementName(EFixationPlacement placement);

    // -1 unless the machine has exactly one fixation.
    EFixationPlacement GetFixationPlacement() const;
    void SetFixationPlacement(EFixationPlacement placement);

    // Options.
    bool IsStatic() const { return m_bStatic; }
    void SetStatic(bool isStatic);
    // A static machine without fixations gets two feet.
    bool MakeMachineNonStatic();
    // Only a machine with feet stands on a V-support.
    bool GetVSupport() const;
    void SetVSupport(bool vSupport);
    // Never for a machine without fixations or with a flange.
    bool GetThermalGrowth() const;
    void SetThermalGrowth(bool thermalGrowth);

    // Values: degrees for the angles, distances in the display unit, each
    // with its entered text.
    CBValue& GetVSupportAngleFront() { return m_VSupportAngleFront; }
    const CBValue& GetVSupportAngleFront() const { return m_VSupportAngleFront; }
    void SetVSupportAngleFront(double value, const QString& text);
    CBValue& GetVSupportAngleBack() { return m_VSupportAngleBack; }
    const CBValue& GetVSupportAngleBack() const { return m_VSupportAngleBack; }
    void SetVSupportAngleBack(double value, const QString& text);
    CBValue& GetDistanceToLeftReference() { return m_DistanceToLeftReference; }
    const CBValue& GetDistanceToLeftReference() const { return m_DistanceToLeftReference; }
    void SetDistanceToLeftReference(double value, const QString& text);
    CBValue& GetDistanceToRightReference() { return m_DistanceToRightReference; }
    const CBValue& GetDistanceToRightReference() const { return m_DistanceToRightReference; }
    void SetDistanceToRightReference(double value, const QString& text);
    CBValue& GetSFTolerance() { return m_SFTolerance; }
    void SetSFTolerance(double value, const QString& text);
    double GetCustomMachineTolerance() const { return m_dCustomMachineTolerance; }
    void SetCustomMachineTolerance(double tolerance);
    // The machine angle in degrees.
    double GetAngle() const { return m_Angle.GetValue(); }
    void SetAngle(double value, const QString& text);
    bool AreTheLastFeetAfterCardanZeroed() const { return m_bLastFeetAfterCardanZeroed; }
    void ZeroTheLastFeetAfterCardan(bool zeroed);

    static bool ValidateVSupportAngle(void* value, void* context, QString& message);
    static bool ValidateDistanceToCoupling(void* value, void* context, QString& message);
    static bool ValidateSFTolerance(void* value, void* context, QString& message);
    // value in the display unit; reference distances grow strictly along
    // the fixation list.
    bool ValidateReferenceDistance(double value, CBFixation* fixation, QString& message) const;

    // Fixation list. AddFixation with two arguments applies the rules of
    // user actions: one type per machine, a flange only alone, and the
    // limit of the settings.
    CBFixation* AddFixation(long index, CBFixation::EFixationType type);
    CBFixation* AddFixation(long index, CBFixation::EFixationType type, bool checkRules);
    bool DeleteFixation(long index);
    // last -1 removes to the end.
    void RemoveFixations(long first, long last);
    void RemoveAllFixations();
    CBFixation* GetFixationAt(long index) const;
    long GetNumberOfFixations() const { return long(m_Fixations.count()); }
    long GetNumberOfTypedFixations(CBFixation::EFixationType type) const;
    // Type 3 or count 0 removes every fixation; the last fixations hand
    // their common data on to the new ones.
    bool ChangeFixationType(CBFixation::EFixationType type, long count);
    void SetFixationsFixed(bool fixed);
    void SetFootKeepShims(bool keep);
    void CopyListOfFixations(const CBMachine& other);

    // Values of the end fixations: thermal growth and simulator values by
    // result type. Returns the number of fixations.
    long CalculateFeetValues(EResultType type, double& firstX, double& firstY, double& lastX, double& lastY);
    // The correction at the coupling on the machine's left (rightOfCoupling)
    // or right; first is direction X, second Y; zeros where not known.
    void FixationsToCouplingResult(
        bool rightOfCoupling, SCouplingResult& first, SCouplingResult& second, EResultType type);
    // Millimetres from the first fixation, or from the left reference unless
    // withinMachine or the machine stands first; undefined out of a train.
    double GetFixationDistance(long index, bool withinMachine);
    // Sets toSet's simulator value so that the machine turns about the left
    // or right reference point; toSet and given are the two end fixations.
    void SetSimulatorValueChangeOnPivotPoint(
        CBFixation* toSet, CBFixation* given, bool pivotOnLeft, EDirection direction);
    void ClearSimulatorValues();

    // Soft-foot measurements, oldest first; a new one becomes current.
    bool CheckMeasurementLimits();
    bool IsSoftFootLimitExceeded() const;
    bool AddSoftFoot(const CBSFFeetState& state);
    bool ResizeSoftFootList(long count);
    bool DeleteSoftFootAt(long index);
    void RemoveAllSoftFootMeasurements();
    CBSFFeetState* GetCurrentSoftFoot() const { return GetSoftFootAt(m_lCurrentSoftFoot); }
    CBSFFeetState* GetLastSoftFoot() const;
    CBSFFeetState* GetSoftFootAt(long index) const;
    long GetNumberOfSoftFeet() const { return long(m_SoftFootMeasurements.count()); }
    void CopyListOfSoftFootMeasurements(const CBMachine& other);

    bool IsVibroMeasurementDisabled(EMeasurements kind) const;
    void SetVibroMeasurementDisabled(EMeasurements kind, bool disabled);
    bool CopyListOfVibroMeasurements(const CBMachine& other);
    // The measuring point that lies opposite when the train is seen from
    // its other side.
    static EMeasurements GetMirroredVibroPoint(EMeasurements kind);

    // Mirror image of source for a train seen from its other side; d1 and
    // d2 are the lengths in display units of the couplings on source's left
    // and right (either may be undefined).
    void CopyAndFlipMachine(const CBMachine& source, double d1, double d2);
    bool CopyAndFlipListOfFixations(const CBMachine& source);
    void FlipFeetInMeasurements();
    bool CopyAndFlipListOfVibroMeasurements(const CBMachine& source);

signals:
    void signalStaticMachineChanged(bool a_bChange, long a_lMachineId);
    void signalFixationFixed();

private:
    CBFixation* CreateFixation(CBFixation::EFixationType type);
    CBFixation* CreateFixationCopy(const CBFixation& source);
    void ConnectValues();
    void DisconnectValues();
    void SetDefaultName();
    void CopyMachineData(const CBMachine& other);
    void RemoveAllVibroMeasurements();
    bool CopyVibroMeasurements(const CBMachine& other, bool mirrored);
    // Whether the machine stands first or last of its train, and the element
    // behind it (null when none).
    void LocateInTrain(bool& first, bool& last, CBTrainElement** next) const;

    static QLinkedList<EMachineType> m_aMachineTypes;
    static QLinkedList<EFixationPlacement> m_aPlacements;

    EMachineType m_eMachineType = MACHINE_TYPE_DEFAULT;
    EFixationPlacement m_eFixationPlacement = FIXATION_PLACEMENT_2;
    long m_lOptions = 0;
    long m_lCurrentSoftFoot = 0;
    CBValue m_Angle;
    bool m_bStatic = false;
    CBValue m_VSupportAngleFront;
    CBValue m_VSupportAngleBack;
    CBValue m_DistanceToLeftReference;
    CBValue m_DistanceToRightReference;
    Q3PtrList<CBFixation> m_Fixations;
    Q3PtrList<CBSFFeetState> m_SoftFootMeasurements;
    CBValue m_SFTolerance;
    Q3PtrList<CBVVibroMeasurement> m_aVibroMeasurements[NUMBER_OF_VIBRO_POINTS];
    bool m_aVibroDisabled[NUMBER_OF_VIBRO_POINTS] = { false, false, false, false, false };
    double m_dCustomMachineTolerance = 0.0;
    bool m_bLastFeetAfterCardanZeroed = false;
};
