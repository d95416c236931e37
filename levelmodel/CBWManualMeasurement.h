#pragma once

#include "basemodel/CBValue.h"
#include "levelmodel/CBWMeasurement.h"

// A reading of two values entered by hand (millimetres, shown in milli
// units): the x and the y of the result.
class CBWManualMeasurement : public CBWMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 911000;

    explicit CBWManualMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWManualMeasurement(
        const CBWManualMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWManualMeasurement() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override;
    CBWResultXy GetResult() const override;

    CBWManualMeasurement& operator=(const CBWManualMeasurement& other);

    // Announces the change whether or not the values differ.
    void SetValues(const CBValue& first, const CBValue& second);
    const CBValue& GetFirstValue() const { return m_FirstValue; }
    const CBValue& GetSecondValue() const { return m_SecondValue; }

private:
    void Init();

    CBValue m_FirstValue;
    CBValue m_SecondValue;
};
