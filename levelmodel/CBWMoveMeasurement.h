/*
 * Declares the move reading with its class ID, its measurement type and two point members, of
 * which only the starting point can be set from outside.
 */
#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "levelmodel/CBWResultXy.h"
#include "levelmodel/CBWSensorMeasurement.h"

// A sensor reading taken while a point is being moved; its result is the
// sensor reading's.
class CBWMoveMeasurement : public CBWSensorMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 929000;

    explicit CBWMoveMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    // Takes the base data and the starting point from a non-null source; the extra measured point
    // stays default.
    explicit CBWMoveMeasurement(
        const CBWMoveMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWMoveMeasurement() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    EMeasurementType GetMeasurementType() const override;

    // The extra measured point is not copied.
    CBWMoveMeasurement& operator=(const CBWMoveMeasurement& other);

    const CBWResultXy& GetStartingPoint() const { return m_StartingPoint; }
    void SetStartingPoint(const CBWResultXy& start);
    // Filled only when Serialize loads a record.
    const CBMeasuredPoint& GetExtraMeasuredPoint() const { return m_ExtraMeasuredPoint; }

private:
    void Init();

    CBMeasuredPoint m_ExtraMeasuredPoint;
    CBWResultXy m_StartingPoint;
};
