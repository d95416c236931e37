#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBObject.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"

// Train-wide settings that a train embeds: the measuring method chosen last,
// thermal growth, feet and history options, the result-type options, the
// coupling resolution and the train's dial-gauge setup.
class CBTrainProperties : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 326000;

    explicit CBTrainProperties(CBObject* parent = nullptr, const char* name = nullptr);
    CBTrainProperties(
        const CBTrainProperties* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBTrainProperties() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    bool Serialize(CBArchive& archive) override;

    CBTrainProperties& operator=(const CBTrainProperties& other);

    void Init();

    // True when a usable choice is stored: the sensor methods need a mode
    // as well, every other method only a type.
    bool GetLastMeasurementTypeAndMode(
        CBBaseMeasurement::EMeasurementType& type, CBBaseMeasurement::EMeasurementMode& mode) const;
    void SetLastMeasurementTypeAndMode(
        CBBaseMeasurement::EMeasurementType type, CBBaseMeasurement::EMeasurementMode mode);

    bool GetThermalGrowthEnabled() const { return m_bThermalGrowthEnabled; }
    void SetThermalGrowthEnabled(bool enabled);
    bool GetMachineOneValueForBothFeet() const { return m_bOneValueForBothFeet; }
    void SetMachineOneValueForBothFeet(bool oneValue);
    bool GetHistoryView() const { return m_bHistoryView; }
    void SetHistoryView(bool historyView);
    int GetResultTypeOptions() const { return m_iResultTypeOptions; }
    void SetResultTypeOptions(int options);
    int GetCouplingResolution() const { return m_iCouplingResolution; }
    void SetCouplingResolution(int resolution);

    CBDialGaugeSetup& GetGaugeSetup() { return m_GaugeSetup; }
    const CBDialGaugeSetup& GetGaugeSetup() const { return m_GaugeSetup; }
    void SetGaugeSetup(const CBDialGaugeSetup& setup);

private:
    CBBaseMeasurement::EMeasurementType m_eLastMeasurementType = CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA;
    CBBaseMeasurement::EMeasurementMode m_eLastMeasurementMode = CBBaseMeasurement::EMeasurementMode(1);
    bool m_bThermalGrowthEnabled = false;
    bool m_bOneValueForBothFeet = false;
    bool m_bHistoryView = false;
    int m_iResultTypeOptions = 0;
    CBDialGaugeSetup m_GaugeSetup;
    int m_iCouplingResolution = 0;
};
