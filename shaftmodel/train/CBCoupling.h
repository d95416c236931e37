#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXUnit.h"
#include "compat/Q3PtrList.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceSlidingFriction.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QDateTime>
#include <QString>

class CBTrain;

// The coupling element of a train, standing between two machines: its
// running speed, the sensor set-up with which it is measured, its targets,
// its measurements and the data of a cardan shaft. Its value set (second
// base) holds type, format and dimensions.
class CBCoupling : public CBTrainElement, public CBBaseCoupling {
    Q_OBJECT
public:
    static const int CLASS_ID = 307000;
    // The fixed bound of the measurement list, whatever the settings allow.
    static constexpr long MAXIMUM_NUMBER_OF_MEASUREMENTS = 200;

    // Brackets with which a cardan shaft is measured; each selects its
    // measurement mode.
    enum ECardanBracketType : int {
        CARDAN_BRACKET_NONE = 0,
        CARDAN_BRACKET_1 = 1,
        CARDAN_BRACKET_2 = 2,
        CARDAN_BRACKET_3 = 3,
        CARDAN_BRACKET_4 = 4,
        CARDAN_BRACKET_5 = 5,
    };

    explicit CBCoupling(CBObject* parent = nullptr, const char* name = nullptr);
    // An undefined speed (-999.666) leaves the speed undefined.
    CBCoupling(CBTrain* train, double rpm, CBObject* parent, const char* name);
    CBCoupling(const CBCoupling* source, CBObject* parent, const char* name, bool withMeasurements);
    ~CBCoupling() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The coupling record, the value set's record nested in it.
    bool Serialize(CBArchive& archive) override;
    double GetTotalLength() override;
    EElementType GetElementType() const override { return ELEMENT_TYPE_COUPLING; }
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    bool CheckBeforeResults(long& elementID) override;
    void RemoveAllMeasurements() override;
    // Everything, measurements included.
    virtual CBCoupling& operator=(const CBCoupling& other);
    void SetCouplingType(CBBaseCoupling::ECouplingType type) override;
    bool SetCouplingFormat(CBBaseCoupling::ECouplingFormat format) override;
    virtual double GetTotalLengthInUnits();
    virtual bool AreResultsAvailable();
    EResolution GetResolution() const override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    bool ValidateLength(void* value, QString& message) override;
    void EmitChangedSignal() override;
    // The measurement list of the record: count, types, then the records.
    // Reading keeps the newest measurements that the limit allows.
    virtual bool SerializeBaseMeasurement(CBArchive& archive);

    // Mirror image for a train seen from its other side; the target's
    // values are the train's to turn.
    void FlipCoupling();
    // Takes the other's tolerance table; nothing for null.
    void CopyToleranceTable(CBCoupling* other);

    // Results of one direction in the format's two values, as texts in the
    // current units; the values stay in radians and millimetres.
    bool GetResultInCurrentUnits(EDirection direction, QString& firstText, QString& secondText,
        bool& firstNotNegative, bool& secondNotNegative, EResultType type) override;
    bool GetResultInCurrentUnits(EDirection direction, QString& firstText, QString& secondText, double& first,
        double& second, EResultType type) override;
    // From the values stored in the value set instead of the measurements.
    bool GetResultValues(EDirection direction, double& first, double& second, EResultType type) override;
    virtual bool GetResultStoredInCouplingInCurrentUnits(EDirection direction, QString& firstText,
        QString& secondText, double& first, double& second, EResultType type);
    virtual bool GetMeasuredResultInCurrentUnitsAt(long index, EDirection direction, QString& firstText,
        QString& secondText, double& first, double& second);
    virtual bool GetMeasuredResultInCurrentUnitsAt(long index, EDirection direction, QString& firstText,
        QString& secondText, bool& firstNotNegative, bool& secondNotNegative);
    virtual bool GetHistoryResultInCurrentUnits(int labelID, EDirection direction, QString& firstText,
        QString& secondText, double& first, double& second);
    virtual bool GetHistoryResultInCurrentUnits(int labelID, EDirection direction, QString& firstText,
        QString& secondText, bool& firstNotNegative, bool& secondNotNegative);

    using CBBaseCoupling::GetResultInCurrentUnits;
    using CBBaseCoupling::ValidateLength;

    // Coupling results, computed anew on every call: the pair of directions
    // X and Y. labelID -1 averages the measurements used to average, any
    // other the measurements linked to that history label.
    bool GetMeasuredResult(SCouplingResult& horizontal, SCouplingResult& vertical, int labelID);
    // Zero while targets are off.
    bool GetTarget(SCouplingResult& horizontal, SCouplingResult& vertical);
    // Subtracts what the end fixations of both neighbouring machines do here.
    void CorrectTargetByFixations(SCouplingResult& horizontal, SCouplingResult& vertical, EResultType type);
    bool GetResult(EResultType type, SCouplingResult& horizontal, SCouplingResult& vertical);
    bool GetResultStoredInCoupling(EResultType type, SCouplingResult& horizontal, SCouplingResult& vertical);

    // Tolerance levels of a result: 0 within the tighter limits, 1 within
    // the wider ones, 2 outside them or when it cannot be told.
    int IsInTolerances(EDirection direction, EResultType type);
    int IsFirstValueInTolerances(EDirection direction, EResultType type);
    int IsSecondValueInTolerances(EDirection direction, EResultType type);
    // Both directions together; the direction is not used.
    int IsInVectorTolerances(EDirection direction, EResultType type);
    // Just beyond the wider limits, short of the poor limits.
    bool IsInPoorTolerances(EDirection direction, EResultType type);
    bool GetTolerancesAt(
        SCouplingResult& limits, EDirection direction, CBTolerance::EToleranceLevel level, bool unused);
    // Tolerances without dimensions of their own take the coupling's.
    virtual void UpdateToleranceDimensions();

    void Init();

    // Speed in revolutions per minute, a plain number without unit.
    CBValue& GetRPM() { return m_RPM; }
    const CBValue& GetRPM() const { return m_RPM; }
    void SetRPM(double value, const QString& text);
    bool IsRpmMeasured() const { return m_bRpmMeasured; }
    void SetRpmMeasured(bool measured);
    // Exclusive bounds: 0 and the largest dimension are refused.
    static bool ValidateRPM(void* value, void* context, QString& message);

    // The sensor set-up that new sensor measurements of the coupling take.
    const CBSensorBaseMeasurement& GetSensorMeasurementData() const { return m_SensorSetup; }
    CBValue& GetDistFromSensorToCoupling() { return m_SensorSetup.GetDistanceFromSensorToCoupling(); }
    const CBValue& GetDistFromSensorToCoupling() const
    {
        return m_SensorSetup.GetDistanceFromSensorToCoupling();
    }
    CBValue& GetDistanceFromSensorToSpacer() { return GetDistFromSensorToCoupling(); }
    // value in the display unit, with its entered text.
    void SetDistFromSensorToCoupling(double value, const QString& text);
    CBValue& GetDistFromSensorToLaser() { return m_SensorSetup.GetDistanceFromSensorToLaser(); }
    const CBValue& GetDistFromSensorToLaser() const { return m_SensorSetup.GetDistanceFromSensorToLaser(); }
    void SetDistFromSensorToLaser(double value, const QString& text);
    CJXKorvathenSensor::ESensorType GetSensorType() const { return m_SensorSetup.GetSensorType(); }
    void SetSensorType(CJXKorvathenSensor::ESensorType type);
    CBSensorBaseMeasurement::ELaserPosition GetLaserPosition() const
    {
        return m_SensorSetup.GetLaserPosition();
    }
    void SetLaserPosition(CBSensorBaseMeasurement::ELaserPosition position);
    CJXKorvathenSensor::ESensorType GetCouplingSensorType() const { return m_eCouplingSensorType; }
    void SetCouplingSensorType(CJXKorvathenSensor::ESensorType type);

    CBBaseMeasurement::EMeasurementMode GetMeasurementMode() const { return m_eMeasurementMode; }
    void SetMeasurementMode(CBBaseMeasurement::EMeasurementMode mode);

    bool IsToleranceEnabled() const;
    void SetToleranceEnabled(bool enabled);
    // Nothing when flag and type are as given.
    void SetToleranceEnabled(bool enabled, CBTolerance::EToleranceType type);
    CBTolerance::EToleranceType GetToleranceType() const { return m_eToleranceType; }
    void SetToleranceType(CBTolerance::EToleranceType type);
    // A table chosen by the user stays when the coupling type changes.
    bool IsUserChosenTolerance() const { return m_bUserChosenTolerance; }
    void SetUserChosenTolerance(bool userChosen);
    CBToleranceTable& GetToleranceTable() { return m_ToleranceTable; }
    // 1 the maximum values, 2 the sliding friction, any other type the table.
    CBTolerance* GetTolerance(CBTolerance::EToleranceType type);
    CBTolerance* GetTolerance() { return GetTolerance(m_eToleranceType); }
    CBToleranceMaxValue& GetToleranceMaxValue() { return m_ToleranceMaxValue; }
    CBToleranceSlidingFriction& GetToleranceSlidingFriction() { return m_ToleranceSlidingFriction; }
    bool IsTargetEnabled() const;
    void SetTargetsEnabled(bool enabled);
    CBTarget& GetTarget() { return m_Target; }
    const CBTarget& GetTarget() const { return m_Target; }

    // Cardan shaft; the values are set even when unchanged.
    CBValue& GetCardanLength() { return m_CardanLength; }
    void SetCardanLength(double value, const QString& text);
    CBValue& GetCardanOffset() { return m_CardanOffset; }
    void SetCardanOffset(double value, const QString& text);
    CBValue& GetCardanArticulationAngle() { return m_CardanArticulationAngle; }
    void SetCardanArticulationAngle(double value, const QString& text);
    ECardanBracketType GetCardanBracketType() const { return m_eCardanBracketType; }
    void SetCardanBracketType(ECardanBracketType type);
    void SetMeasurementModeAccordingToCardanBracket();

    // Vibration readings: the environment's and the coupling's own list.
    const CBVVibroMeasurement& GetEnvironmentVibrationMeasurement() const { return m_EnvironmentVibration; }
    void SetEnvironmentVibrationMeasurement(CBVVibroMeasurement& measurement);
    unsigned int GetNumberOfVibrationMeasurements() const { return m_VibrationMeasurements.GetCount(); }
    // Null when the index is not below the count.
    CBVVibroMeasurement* GetVibrationMeasurementAt(unsigned int index);
    // Appends a copy.
    bool AddVibrationMeasurement(CBVVibroMeasurement& measurement);
    bool DeleteVibrationMeasurementAt(unsigned int index);

    // Pipe-strain checks, the same four operations.
    unsigned int GetNumberOfPipeStrainMeasurements() const { return m_PipeStrainMeasurements.GetCount(); }
    CBPipeStrainMeasurement* GetPipeStrainMeasurementAt(unsigned int index);
    bool AddPipeStrainMeasurement(CBPipeStrainMeasurement& measurement);
    bool DeletePipeStrainMeasurementAt(unsigned int index);

    // Measurements, the oldest first.
    long GetNumberOfMeasurements() const { return long(m_Measurements.count()); }
    CBBaseMeasurement* GetMeasurementAt(long index) const;
    long GetSelectedMeasurement() const { return m_lSelectedMeasurement; }
    void SetSelectedMeasurement(long index);
    void SetSelectedMeasurement(long index, bool takeMode);
    // appendOnly false makes the new one the selected and only averaged one.
    CBBaseMeasurement* AddMeasurement(CBBaseMeasurement::EMeasurementType type, bool appendOnly);
    CBBaseMeasurement* AddMeasurement(CBBaseMeasurement& measurement, bool appendOnly);
    bool DeleteMeasurementAt(long index);
    // Whether the flag may be set (or cleared); changes nothing.
    bool CheckMeasurementUsedToAverage(long index, bool set);
    void ClearAllMeasurementsUsedToAverage();
    bool CopyListOfMeasurements(const CBCoupling& source);
    bool CheckLimits();
    CBBaseMeasurement* GetLastMeasurement() const;
    QString GetLastMeasurementModifier() const;
    QDateTime GetLastMeasurementDate() const;
    QDateTime GetLastMeasurementDate(long labelID) const;
    // Points of the move measurements: all, with errors, without.
    long GetNumberOfSingleMoveMeasurements() const;
    long GetNumberOfSingleMoveMeasurementsWithErrors() const;
    long GetNumberOfSingleMoveMeasurementsWithoutErrors() const;
    void AssignHistoryLink(int labelID);
    void SelectHistoryLink(int labelID);
    void DeleteHistoryLink(int labelID);
    void StoreCurrentHistoryLabel(int labelID, bool exclusive);

    // Move results: the fixed move point (offsets at the coupling and at the
    // sensor) and the shafts at the start of a move measurement.
    void SetFixedMovePointResults(
        SCouplingResult horizontal, SCouplingResult vertical, double sensorOffset0, double sensorOffset1);
    void RemoveFixedMovePointResults();
    void SetInitShaftResultsForMoveMeasurement(
        const SCouplingResult& horizontal, const SCouplingResult& vertical);
    void RemoveInitShaftResultsForMoveMeasurement();
    double GetFixedMovePointAngle(EDirection direction) const;
    double GetFixedMovePointOffset(EDirection direction) const;
    double GetFixedMovePointSensorOffset(EDirection direction) const;
    double GetInitShaftAngle(EDirection direction) const;
    double GetInitShaftOffset(EDirection direction) const;
    // The sensor-to-coupling distance is about to change by change (mm):
    // the fixed move point's offsets at the coupling follow.
    void RecalculateInitOffsetsDueToDimensionChange(double change);
    // The sensor's rotation angle (degrees) at the first usable move point.
    double GetAngleFromFirstValidMovePoint() const;
    void SetMoveInitialAngle(double angle, bool manual);
    bool IsMoveInitialAngleManual() const { return m_bMoveInitialAngleManual; }
    double GetMoveInitialAngle() const { return m_dMoveInitialAngle; }

public slots:
    void slotDistFromSensorToLaserChanged();
    void slotDistFromSensorToCouplingChanged();
    void slotCouplingLengthChanged();
    void slotCouplingDiameterChanged();
    void slotCouplingLeftDiameterChanged();

protected:
    // A new measurement of the type without parent, a copy of source when
    // given; null for a type without a measurement class.
    virtual CBBaseMeasurement* CreateMeasurement(
        CBBaseMeasurement::EMeasurementType type, const CBBaseMeasurement* source);

private:
    void ConnectMembers(bool connecting);
    // Empties the vibration readings and the pipe-strain checks and forgets
    // the environment's reading.
    void RemoveVibrationMeasurements();
    bool CombineResult(EResultType type, bool stored, SCouplingResult& horizontal, SCouplingResult& vertical);
    void FormatResult(const SCouplingResult& result, QString& firstText, QString& secondText, double& first,
        double& second) const;
    void InsertMeasurement(CBBaseMeasurement* measurement, bool appendOnly);
    void TakeSensorSetup(CBBaseMeasurement& measurement);

    static int s_iCouplingCounter;

    CBValue m_RPM;
    long m_lFlags = 0;
    bool m_bRpmMeasured = false;
    long m_lSelectedMeasurement = 0;
    CBBaseMeasurement::EMeasurementMode m_eMeasurementMode = CBBaseMeasurement::MEASUREMENT_MODE_NONE;
    CBSensorBaseMeasurement m_SensorSetup;
    Q3PtrList<CBBaseMeasurement> m_Measurements;
    CBVVibroMeasurement m_EnvironmentVibration;
    CBVibrationMeasurementList m_VibrationMeasurements;
    CBPipeStrainMeasurementList m_PipeStrainMeasurements;
    CBTarget m_Target;
    CBTolerance::EToleranceType m_eToleranceType = CBTolerance::TOLERANCE_TABLE;
    bool m_bUserChosenTolerance = false;
    CBToleranceTable m_ToleranceTable;
    CBToleranceMaxValue m_ToleranceMaxValue;
    CBToleranceSlidingFriction m_ToleranceSlidingFriction;
    CBValue m_SensorToSpacer;
    CJXKorvathenSensor::ESensorType m_eCouplingSensorType = CJXKorvathenSensor::ESensorType(0);
    long m_lReservedIndex = -1;
    bool m_bReservedFlag = false;
    ECardanBracketType m_eCardanBracketType = CARDAN_BRACKET_NONE;
    CBValue m_CardanLength;
    CBValue m_CardanOffset;
    CBValue m_CardanArticulationAngle;
    double m_aFixedMovePointAngle[2] = { 0.0, 0.0 };
    double m_aFixedMovePointOffset[2] = { 0.0, 0.0 };
    double m_aFixedMovePointSensorOffset[2] = { 0.0, 0.0 };
    double m_aInitShaftAngle[2] = { 0.0, 0.0 };
    double m_aInitShaftOffset[2] = { 0.0, 0.0 };
    double m_dMoveInitialAngle = CJXUnit::UNDEFINED_VALUE;
    bool m_bMoveInitialAngleManual = false;
};
