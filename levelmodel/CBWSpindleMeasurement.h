#pragma once

#include "levelmodel/CBWOppositePoints.h"

// A spindle reading: two readings half a revolution apart by the auxiliary
// angle given with each; the result is their plain mean less the extension.
// Its class name stays the sensor reading's.
class CBWSpindleMeasurement : public CBWOppositeMeasurement {
public:
    static const int CLASS_ID = 931000;

    explicit CBWSpindleMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWSpindleMeasurement(
        const CBWSpindleMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWSpindleMeasurement() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override;
    CBWResultXy GetResult() const override;

    CBWSpindleMeasurement& operator=(const CBWSpindleMeasurement& other);
};
