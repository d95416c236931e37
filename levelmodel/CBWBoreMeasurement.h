#pragma once

#include "levelmodel/CBWOppositePoints.h"

// A bore reading: the sensor turned inside a bore, read at two positions
// half a revolution apart by its rotation angle; the result is the mean of
// both readings, each turned into one common frame. Its class name stays the
// sensor reading's.
class CBWBoreMeasurement : public CBWOppositeMeasurement {
public:
    static const int CLASS_ID = 930000;

    explicit CBWBoreMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWBoreMeasurement(
        const CBWBoreMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWBoreMeasurement() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override;
    CBWResultXy GetResult() const override;
    // A bore reading carries no extension.
    bool HasExtend() override;

    CBWBoreMeasurement& operator=(const CBWBoreMeasurement& other);
};
