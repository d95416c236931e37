#pragma once

#include "basemodel/CBHistoryLabel.h"
#include "basemodel/CBMeasurementWork.h"
#include "basemodel/CBMeasuringUnit.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXKorvathenSensor.h"
#include "compat/Q3PtrList.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QDateTime>
#include <QString>

class CBArchive;
class CBCoupling;
class CBPolygon;
class QFile;

// The shaft-alignment document: a machine train of machines at even and
// couplings at odd positions, with the train-wide settings, the history
// labels, the measuring unit and the vibration data. The train creates,
// owns, orders and deletes its elements.
class CBTrain : public CBMeasurementWork {
    Q_OBJECT
public:
    static const int CLASS_ID = 325000;
    static constexpr long MAXIMUM_NUMBER_OF_ELEMENTS = 50;

    enum ETrainType : int {
        TRAIN_TYPE_VERTICAL = 1,
        TRAIN_TYPE_HORIZONTAL = 2,
    };
    enum EShimRepresentation : int {
        SHIM_REPRESENTATION_UNCHANGED = 0,
        SHIM_REPRESENTATION_TOTAL = 1,
        SHIM_REPRESENTATION_INDIVIDUAL = 2,
    };
    // Machine groups of ISO 10816-3.
    enum EIsoGroup : int {
        ISO_GROUP_1 = 1,
        ISO_GROUP_2 = 2,
        ISO_GROUP_3 = 3,
        ISO_GROUP_4 = 4,
    };
    enum EVibroStandard : int {
        VIBRO_STANDARD_NONE = 0,
        // Zones of ISO 10816-3 by machine group and foundation.
        VIBRO_STANDARD_ISO = 1,
        // The machine's own limit: zone B below it, zone D from it on.
        VIBRO_STANDARD_MACHINE = 2,
        VIBRO_STANDARD_ISO_OTHER = 3,
    };
    enum EVibroToleranceType : int {
        VIBRO_TOLERANCE_STANDARD = 0,
        VIBRO_TOLERANCE_MACHINE = 1,
    };
    enum EVibroSensor : int {
        VIBRO_SENSOR_NONE = 0,
    };

    // A vibration parameter of one machine and measuring point; set number
    // 0 belongs to the measurement being taken.
    struct SVibroParameter {
        QString strText1;
        QString strText2;
        QString strText3;
        int iSetNumber = 0;
        int iKey = 0;

        bool operator==(const SVibroParameter& other) const
        {
            return strText1 == other.strText1 && strText2 == other.strText2 && strText3 == other.strText3
                && iSetNumber == other.iSetNumber && iKey == other.iKey;
        }
        bool operator!=(const SVibroParameter& other) const { return !(*this == other); }
    };

    struct SMeasurementSet {
        int iID = 0;
        QDateTime dateTime;
    };

    explicit CBTrain(CBObject* parent = nullptr, const char* name = nullptr);
    CBTrain(const CBTrain* source, CBObject* parent, const char* name, bool withMeasurements);
    ~CBTrain() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // The document header with the user information: the user and the
    // newest measurement are filled in before it is written. A header that
    // cannot be read does not stop the loading.
    bool SerializeHeader(QFile& file, bool loading) override;
    // A document that cannot be read whole leaves the train as it was.
    bool Load(const QString& fileName) override;
    // The train record with every element nested in it.
    bool Serialize(CBArchive& archive) override;
    // The element count and types (loading rebuilds the list from them)...
    bool LoadTrain(CBArchive& archive);
    bool SaveTrain(CBArchive& archive);
    // ... then the elements' own records.
    bool SerializeTrainElements(CBArchive& archive);
    bool SerializeMeasurementSets(CBArchive& archive);
    bool SerializeVibroParameters(CBArchive& archive);

    virtual CBTrain& operator=(const CBTrain& other);
    virtual void RemoveAllMeasurements();
    // Created on first use and kept for the train's life; null when it
    // cannot be created.
    virtual CBPolygon* GetPolygon();
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual EIsoGroup GetIsoGroup() const { return m_eIsoGroup; }
    virtual void SetIsoGroup(EIsoGroup group);
    virtual bool IsFoundationFlexible() const { return m_bFoundationFlexible; }
    virtual void SetFoundationFlexible(bool flexible);
    virtual void OnMoveMeasurementRemoved(int index);
    virtual CBTrainElement* AddElementAt(CBTrainElement::EElementType type, long position);
    virtual bool CopyListOfElements(const CBTrain& source, bool withMeasurements);
    virtual bool CopyListOfMeasurementSets(const CBTrain& source);
    virtual bool CopyListOfVibroParameters(const CBTrain& source);

    void Init();

    // Element list.
    long GetNumberOfElements() const { return long(m_Elements.count()); }
    long GetNumberOfElements(CBTrainElement::EElementType type) const;
    long GetNumberOfTypedMachines(CBMachine::EMachineType type) const;
    long GetNumberOfTypedCouplings(CBBaseCoupling::ECouplingType type) const;
    CBTrainElement* GetElementAt(long position) const;
    CBTrainElement::EElementType GetElementType(long position) const;
    long GetPosition(const CBTrainElement* element) const;
    long GetElementPosByID(long elementID) const;
    CBMachine* AddMachineAt(long position);
    // As AddMachineAt, and the new machine stands on two feet.
    CBMachine* AddDefaultMachineAt(long position);
    bool DeleteElementAt(long position);
    bool DeleteMachineAt(long position);
    void RemoveAllTrainElements();
    void ConnectMachineToTrain(CBMachine* machine);

    // Train-wide settings.
    ETrainType GetTrainType() const { return m_eTrainType; }
    void SetTrainType(ETrainType type);
    static QString GetTrainDirectionName(EDirection direction, ETrainType type);
    CBValue& GetAngle() { return m_Angle; }
    static void GetTrainAngleLimits(int& minimum, int& maximum);
    static bool ValidateAngle(void* value, void* context, QString& message);
    EShimRepresentation GetShimRepresentation() const { return m_eShimRepresentation; }
    void SetShimRepresentation(EShimRepresentation representation);

    bool GetMachineOneValueForBothFeet() const { return m_Properties.GetMachineOneValueForBothFeet(); }
    void SetMachineOneValueForBothFeet(bool oneValue)
    {
        m_Properties.SetMachineOneValueForBothFeet(oneValue);
    }
    bool IsThermalGrowthEnabled() const { return m_Properties.GetThermalGrowthEnabled(); }
    void SetThermalGrowthEnabled(bool enabled) { m_Properties.SetThermalGrowthEnabled(enabled); }
    bool GetHistoryView() const { return m_Properties.GetHistoryView(); }
    void SetHistoryView(bool historyView) { m_Properties.SetHistoryView(historyView); }
    bool GetLastMeasurementTypeAndMode(
        CBBaseMeasurement::EMeasurementType& type, CBBaseMeasurement::EMeasurementMode& mode) const
    {
        return m_Properties.GetLastMeasurementTypeAndMode(type, mode);
    }
    void SetLastMeasurementTypeAndMode(
        CBBaseMeasurement::EMeasurementType type, CBBaseMeasurement::EMeasurementMode mode)
    {
        m_Properties.SetLastMeasurementTypeAndMode(type, mode);
    }

    CBTrainProperties& GetTrainProperties() { return m_Properties; }
    const CBTrainProperties& GetTrainProperties() const { return m_Properties; }
    CBMeasuringUnit& GetMeasuringUnit() { return m_MeasuringUnit; }
    const CBMeasuringUnit& GetMeasuringUnit() const { return m_MeasuringUnit; }

    double GetSoftFootAveraging() const { return m_dSoftFootAveraging; }
    void SetSoftFootAveraging(double averaging);
    double GetMoveAveraging() const { return m_dMoveAveraging; }
    void SetMoveAveraging(double averaging);

    bool GetIsModifiedForAutosaveFlag() const { return m_bModifiedForAutosave; }
    void SetIsModifiedForAutosaveFlag(bool modified) { m_bModifiedForAutosave = modified; }

    void SetSensorTypeOnAllCouplings(CJXKorvathenSensor::ESensorType type);
    void RemoveCoupling2SensorDistances();

    bool IsTrainFlipped() const { return m_bFlipped; }

    CBMachine* GetMachineStatic(long& position) const;
    CBMachine* GetMachineStatic() const;

    // History labels: named snapshots of which measurements are averaged.
    int GetNumberOfHistoryLabels() const { return m_HistoryLabels.GetNumberOfElements(); }
    // Null outside the list.
    const CBHistoryLabelItem* GetHistoryLabelItem(int index) const;
    int GetSelectedHistoryLabelIndex() const { return m_HistoryLabels.GetSelectedLabelIndex(); }
    void SetHistoryLabelString(int index, const QString& text);
    // Returns the new label ID.
    int AddHistoryLabel(const QString& text);
    bool DeleteHistoryLabel(int index);
    bool DeleteUnusuedHistoryLabels();
    // Stores the current averaging under the old label, then averages what
    // the new one links.
    void SetSelectedHistoryLabelIndex(int index);
    void StoreCurrentHistoryLabel(bool exclusive);
    void AssignHistoryLabel(int labelID);
    void SelectHistoryLabel(int labelID);

    // Vibration settings and parameters.
    EVibroStandard GetVibroStandard() const { return m_eVibroStandard; }
    void SetVibroStandard(EVibroStandard standard);
    EVibroToleranceType GetVibroToleranceType() const { return m_eVibroToleranceType; }
    void SetVibroToleranceType(EVibroToleranceType type);
    EVibroSensor GetVibroDeviceType() const { return m_eVibroDeviceType; }
    void SetVibroDeviceType(EVibroSensor type);

    // Measurement sets come only from documents.
    unsigned int GetNumberOfMeasurementSets() const { return m_MeasurementSets.count(); }
    const SMeasurementSet* GetMeasurementSetAt(unsigned int index) const { return m_MeasurementSets[index]; }

    unsigned int GetVibroParametersCount() const { return m_VibroParameters.count(); }
    const SVibroParameter* GetVibroParameterAt(unsigned int index) const { return m_VibroParameters[index]; }
    // The train takes the parameter over.
    bool InsertVibroParameter(unsigned int index, const SVibroParameter* parameter);
    // The caller takes the parameter over.
    SVibroParameter* TakeVibroParameterAt(unsigned int index);
    void SetVibroParameter(unsigned int index, const SVibroParameter& parameter);
    static long GetVibroParameterId(long position, CBMachine::EMeasurements kind);

    // Checks before results are shown. A failing check records its message
    // and gives the element ID of the element concerned.
    bool CheckBeforeResults(long& elementID);
    bool CheckTargetsBeforeResults(long& elementID);
    bool CheckFlangesBeforeResults(long& elementID);
    bool CheckTargetsEnabledOrEntered();

    // The newest measurement of the whole train; of equal dates the first
    // in train order counts.
    virtual QString GetLastMeasurementModifier();
    virtual QDateTime GetLastMeasurementDate();
    // 1 when no coupling has a measurement.
    long GetCouplingIndexWithLastestMeasurement();

    // Vibration zones: 0 not evaluated, 1 to 4 zones A to D. setId 0 is the
    // measurement being taken.
    virtual int GetVibroMeasurementTolerance(const CBMachine* machine, double velocity) const;
    int GetMachineVibroTolerance(int position, int setId);
    int GetTrainVibroTolerance(int setId);
    bool IsVibroMeasurementStarted(const CBMachine* machine) const;
    bool IsVibroMeasurementCompleted(const CBMachine* machine) const;
    bool IsVibroMeasurementStarted() const;
    bool IsVibroMeasurementCompleted() const;
    bool IsVibroMeasurementManual(int setId) const;
    // 1 when the train can be judged by ISO 10816-3, else the reason: -1 not
    // machine, coupling, machine; -2 not a driver and a driven machine of the
    // groups' types; -3 speed out of range; -4 a manual measurement.
    int IsIsoTrain(int setId) const;

    // Velocity limits in mm/s per ISO group: the lower limit of zone A, then
    // the boundaries A/B, B/C and C/D.
    static const double s_aVibroToleranceTableRigid[4][4];
    static const double s_aVibroToleranceTableFlexible[4][4];

    // Turns the train end for end: the description as seen from its other
    // side. Nothing for fewer than two machines.
    void FlipTrain();
    void ClearFlipTrainFlag();

signals:
    void signalFlipMachines();

public slots:
    virtual void slotClearMovePointsCacheFlag();
    void slotStaticMachineChanged(bool a_bChange, long a_lMachineId);
    void slotFixationFixed();
    void slotTrainModified();

private:
    CBMachine* InsertMachine(long position, const char* method);
    void RekeyVibroParameters(long fromPosition, long toPosition);
    void RemoveVibroParameters(long position);

    Q3PtrList<CBTrainElement> m_Elements;
    CBTrainProperties m_Properties;
    ETrainType m_eTrainType = TRAIN_TYPE_HORIZONTAL;
    EShimRepresentation m_eShimRepresentation = SHIM_REPRESENTATION_UNCHANGED;
    CBValue m_Angle;
    CBHistoryLabel m_HistoryLabels;
    CBMeasuringUnit m_MeasuringUnit;
    bool m_bModifiedForAutosave = true;
    double m_dSoftFootAveraging;
    double m_dMoveAveraging;
    bool m_bSensorTypeInheritanceBlock = false;
    EIsoGroup m_eIsoGroup = ISO_GROUP_1;
    bool m_bFoundationFlexible = false;
    Q3PtrList<SVibroParameter> m_VibroParameters;
    EVibroStandard m_eVibroStandard = VIBRO_STANDARD_NONE;
    EVibroToleranceType m_eVibroToleranceType = VIBRO_TOLERANCE_STANDARD;
    EVibroSensor m_eVibroDeviceType = VIBRO_SENSOR_NONE;
    bool m_bFlipped = false;
    Q3PtrList<SMeasurementSet> m_MeasurementSets;
    CBPolygon* m_pPolygon = nullptr;
};
