#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"

#include <QColor>
#include <QString>

class CBArchive;
class CBWGrid;

// One named tolerance of a grid: a value for the x results (first axis) and
// one for the y results (second axis), each entered by hand or taken from
// the largest result of the grid. Results are classified into five ranges
// against a tenth, a quarter, half and the whole of the value in force.
class CBWTolerance : public CBObject {
    Q_OBJECT
public:
    enum EToleranceAxis : int {
        AXIS_FIRST = 0, // x results
        AXIS_SECOND = 1, // y results
        AXIS_BOTH = 2,
    };

    enum EStoredTolerance : int {
        STORED_FIRST = 0,
        STORED_SECOND = 1,
    };

    // The low byte is the range; RANGE_NEGATIVE marks a result below zero
    // (never on RANGE_PERFECT).
    enum EToleranceRanges : int {
        RANGE_UNDEFINED = -1,
        RANGE_BAD = 0,
        RANGE_AVERAGE = 1,
        RANGE_GOOD = 2,
        RANGE_VERY_GOOD = 3,
        RANGE_PERFECT = 4,
        RANGE_NEGATIVE = 0x100,
    };

    static const int CLASS_ID = 925000;
    static const int THRESHOLD_COUNT = 5;

    static const QColor s_ColorPerfect;
    static const QColor s_ColorVGood;
    static const QColor s_ColorGood;
    static const QColor s_ColorAverage;
    static const QColor s_ColorBad;
    static const QColor s_ColorUndefined;

    explicit CBWTolerance(CBObject* parent = nullptr, const char* name = nullptr);
    // The grid is not copied.
    explicit CBWTolerance(const CBWTolerance* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWTolerance() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    // Announces the change once; the grid stays.
    CBWTolerance& operator=(const CBWTolerance& other);

    const QString& GetName() const { return m_strName; }
    void SetName(const QString& name);
    bool IsAuto() const { return m_bAuto; }
    void SetAuto(bool automatic);
    CBWGrid* GetGrid() const { return m_pGrid; }
    void SetGrid(CBWGrid* grid) { m_pGrid = grid; }

    // The value in force, after the automatic values were refreshed; for
    // both axes the one the results calculator evaluates, else the larger.
    CBValue& GetToleranceValue(EToleranceAxis axis);
    void SetToleranceValue(const CBValue& value, EStoredTolerance which);
    void SetToleranceValue(double value, EStoredTolerance which);
    const CBValue& GetToleranceManualValue(EStoredTolerance which) const;
    void SetToleranceManualValue(const CBValue& value, EStoredTolerance which);
    void SetToleranceManualValue(double value, EStoredTolerance which);
    const CBValue& GetToleranceAutoValue(EToleranceAxis axis) const;
    void SetToleranceAutoValue(double value, EToleranceAxis axis);

    // Takes the automatic values from the grid's results when they are stale.
    void RetrieveAutoToleranceValue();
    void PrecalculateThresholds();

    EToleranceRanges CheckToleranceRange(double result, EToleranceAxis axis);
    // first is a y result, second an x result.
    EToleranceRanges CheckToleranceRange(double first, double second, EToleranceAxis axis);

    static const QColor& GetToleranceRangeColor(EToleranceRanges range);
    // Validation callback of tolerance entries.
    static bool Validate(void* value, void* context, QString& message);

private:
    void Init();
    void CopyValues(const CBWTolerance& source);
    // The refresh of a source changes only its cache of results.
    static void RefreshSource(const CBWTolerance& source);

    QString m_strName;
    CBValue m_aManualValues[2];
    CBValue m_aAutoValues[2];
    CBValue* m_apValuesInForce[2];
    bool m_bAuto;
    double m_adThresholds[2][THRESHOLD_COUNT];
    CBWGrid* m_pGrid;
};
