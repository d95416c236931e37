#pragma once

#include "basemodel/CBValue.h"
#include "common/CJXMaterialThermalGrowthData.h"

#include <QObject>
#include <QString>

#include <vector>

class CBFixation;
class CBMachine;
class CBTrainElement;

// The arithmetic behind the thermal growth calculator: a fixed table of
// materials, three inputs shared by every calculator of the run (initial and
// target temperature, length of the growing part), the selected material, and
// the growth value of the current machine a result is meant for.
class CSHThermalGrowthData : public QObject {
    Q_OBJECT
public:
    // Fixation bit plus twice the direction bit; 4 addresses nothing.
    enum EGrowthPosition : int {
        POSITION_FIRST_HORIZONTAL = 0,
        POSITION_LAST_HORIZONTAL = 1,
        POSITION_FIRST_VERTICAL = 2,
        POSITION_LAST_VERTICAL = 3,
        POSITION_NONE = 4,
    };
    static constexpr int MATERIAL_COUNT = 11;

    explicit CSHThermalGrowthData(QObject* parent = nullptr, const char* name = nullptr);
    ~CSHThermalGrowthData() override;

    virtual CBTrainElement* GetCurrentElement();
    virtual CBMachine* GetCurrentMachine();
    virtual CBFixation* GetFixation(CBMachine* machine, int position);

    int GetMaterialCount() const;
    int GetMaterialIndex() const;
    void SetMaterialIndex(int index);
    // Null for an index out of range.
    QString GetMaterialName(int index) const;

    CBValue* GetInitialTemperature();
    CBValue* GetTargetTemperature();
    CBValue* GetLength();

    void SetGrowthPosition(int position) { m_iGrowthPosition = position; }
    int GetGrowthPosition() const { return m_iGrowthPosition; }
    CBValue* GetThermalGrowthValue();

    // In millimetres on a metric instrument, else in mils; -999.666 when it
    // cannot be computed.
    double CalculateGrowth() const;
    QString GetGrowthString() const;

    static bool ValidateTemperature(void* value, void* context, QString& message);
    static bool ValidateLength(void* value, void* context, QString& message);

    // The units of the business settings (metric and Celsius without them).
    static CJXUnit::ESystemDistanceUnit LengthUnit();
    static CJXUnit::ETemperatureUnit TemperatureUnit();

    static std::vector<CJXMaterialThermalGrowthData> s_aMaterials;
    static bool s_bInitialized;
    static int s_iIdxMaterial;
    static CBValue s_InitialTemperature;
    static CBValue s_TargetTemperature;
    static CBValue s_Length;

private:
    void BuildMaterials();

    int m_iGrowthPosition;
};
