#pragma once

#include "shaftmodel/measurements/CBEllipseMeasurement.h"

// The measurement type of the Kantro sensor family: points, ellipse and
// record like every ellipse measurement, but never a result.
class CBKantroMeasurement : public CBEllipseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 335000;

    explicit CBKantroMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBKantroMeasurement(
        const CBKantroMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBKantroMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_KANTRO; }
    EReliability GetReliability() override { return RELIABILITY_NONE; }
    // Fails without recording an error.
    bool Check() override { return false; }
    bool GetResult(SCouplingResult& first, SCouplingResult& second) override;
    bool GetAngle(double& angle, EDirection direction) override;
    bool GetOffset(double& offset, EDirection direction) override;

    using CBEllipseMeasurement::operator=;
    virtual CBKantroMeasurement& operator=(const CBKantroMeasurement& other);
};
