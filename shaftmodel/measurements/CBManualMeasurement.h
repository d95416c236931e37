#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBValue.h"

#include <QString>

class CBBaseCoupling;

// A coupling result typed in: per direction an angle and an offset, entered
// in the coupling's result format and converted by a coupling value set.
// Complete from the start (zeros).
class CBManualMeasurement : public CBBaseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 334000;

    explicit CBManualMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBManualMeasurement(
        const CBManualMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBManualMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_MANUAL; }
    EReliability GetReliability() override { return EReliability(3); }
    void ClearMeasurementData() override;
    bool Check() override { return true; }
    bool GetAngle(double& angle, EDirection direction) override;
    bool GetOffset(double& offset, EDirection direction) override;

    using CBBaseMeasurement::operator=;
    virtual CBManualMeasurement& operator=(const CBManualMeasurement& other);

    // The value set converts the two values of its format and may be
    // overwritten in that direction.
    bool SetValues(double first, double second, EDirection direction, CBBaseCoupling& coupling);
    bool SetValuesInCurrentUnits(double first, double second, EDirection direction, CBBaseCoupling& coupling);

    static bool ValidateResult(void* value, void* context, QString& message);

private:
    void Init();
    bool StoreValues(double first, double second, EDirection direction, CBBaseCoupling& coupling,
        bool currentUnits);

    CBValue m_aAngle[2];
    CBValue m_aOffset[2];
};
