/*
 * Declares the quality-factor calculator, which is handed a measurement, a list of quality points
 * and parameters through setters, then turns them into per-point tables, per-aspect scores and
 * contributions, a percent factor and a quality level. It keeps one double array per ETable entry,
 * plus integer arrays for time differences and filter flags. The public step methods each compute
 * one of these tables. Filtering marks points with flag bits, and the two Analyze methods return
 * hint bits. A bool read by IsCalculated and written by SetCalculated lets callers see or reset
 * whether results exist.
 */
#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "compat/Q3PtrList.h"
#include "shaftmodel/measurements/CBQualityFactorParameters.h"
#include "shaftmodel/measurements/CBQualityFactorPoint.h"

#include <memory>

// A forward declaration is enough because the class only stores and returns a pointer to the
// measurement.
class CBEllipseMeasurement;

// Rates a sensor measurement from the quality data of its points: per-point
// tables, a score and a contribution per aspect, and the quality factor in
// percent. Also marks low-quality points and gives hints. One object serves
// every Vesk measurement; each hands it its points before asking.
class CBQualityFactorCalculator {
public:
    // Static, so a single value is shared by every calculator object.
    static const double MAX_STANDARD_DEVIATION;

    // Per-point tables of numbers; DiffTime and the filter flags are
    // integer tables of their own.
    enum ETable : int {
        // Values start at 0 and run without gaps because they index m_apTables directly.
        TABLE_DIFF_ANGLE = 0,
        TABLE_SUM_DIFF_ANGLE,
        TABLE_ANGLE_V,
        TABLE_ABS_V,
        TABLE_ANGLE,
        TABLE_PIE,
        TABLE_ABS_ANGLE,
        TABLE_HOLD_ABS_ANGLE,
        TABLE_BACKTURN,
        TABLE_HOLD_BACKTURN,
        TABLE_RELEVANT_MP,
        TABLE_SUM_ABS_DELTA_V,
        TABLE_HOLD_MAX_V,
        TABLE_HOLD_DISTRUST_W,
        TABLE_RMS_ACC,
        TABLE_HOLD_RMS_ACC,
        TABLE_SD_POINTS,
        TABLE_HOLD_SD_POINTS,
        TABLE_AVERAGING,
        TABLE_SD_ELLIPSE,
        TABLE_EQUAL_DISTRIBUTION,
        TABLE_FILTER_EFFICIENCY,
        TABLE_DELTA_X1,
        TABLE_DELTA_X2,
        TABLE_DELTA_ACCELERATION_X,
        TABLE_DELTA_ACCELERATION_Y,
        TABLE_DELTA_ACCELERATION_Z,
        TABLE_DELTA_DELTA_ANGLE,
        // Must stay the last entry: it sizes m_apTables, so a table added after it would index
        // past the array.
        TABLE_COUNT,
    };

    // Reasons for which the filter marks a point.
    enum EFilterFlag : int {
        // Each flag is a distinct power of two (1, 2, 16), so a point's flags value can hold
        // several reasons at once and be tested with a bitwise AND.
        FILTER_DISTRUST = 1,
        FILTER_POSITION_JUMP = 2,
        FILTER_MOTION = 16,
    };
    // Hints of AnalyzeQualityFactorValueChanges.
    enum EValueHint : int {
        // Distinct bits with unused gaps (4 is skipped), so several hints can come back combined
        // in one int.
        HINT_JERK = 1,
        HINT_ACCELERATION = 2,
        HINT_TURNING_INVERSION = 8,
        HINT_TURNING_VELOCITY = 16,
        HINT_ANGLE = 32,
        HINT_NUMBER_OF_POINTS = 64,
    };
    // Hints of AnalyzeFilteringOutResults.
    enum EFilterHint : int {
        // Separate numbering from EValueHint: HINT_DISTRUST here and HINT_JERK there are both 1,
        // so results of the two Analyze methods must not be mixed in one mask.
        HINT_DISTRUST = 1,
        HINT_COUPLING_PLAY = 4,
    };

    CBQualityFactorCalculator();
    // Virtual so that deleting a derived calculator through a pointer to this class runs the
    // derived destructor.
    virtual ~CBQualityFactorCalculator();
    // Copying is disabled because the tables are held by unique_ptr and would otherwise need a
    // deep copy, while the raw list and measurement pointers would end up shared.
    CBQualityFactorCalculator(const CBQualityFactorCalculator&) = delete;
    CBQualityFactorCalculator& operator=(const CBQualityFactorCalculator&) = delete;

    void SetMeasurement(CBEllipseMeasurement* measurement);
    void SetQualityPointsList(Q3PtrList<CBQualityFactorPoint>* points);
    void SetParameters(const CBQualityFactorParameters& parameters);
    const CBQualityFactorParameters& GetParameters() const { return m_Parameters; }
    CBEllipseMeasurement* GetMeasurement() const { return m_pMeasurement; }

    bool IsCalculated() const { return m_bCalculated; }
    void SetCalculated(bool calculated) { m_bCalculated = calculated; }
    int GetTableCapacity() const { return m_iCapacity; }
    int GetNumberOfPoints() const { return m_iNumberOfPoints; }
    // An entry of a table of the last run; 0 outside it.
    double GetTableValue(ETable table, int index) const;
    int GetDiffTime(int index) const;
    int GetFilterFlags(int index) const;
    int GetFilterResult() const { return m_iFilterResult; }

    // Percent; 0.0 when the measurement cannot be rated.
    double CalculateQualityFactor();
    double GetQualityFactor();
    // Score of an aspect, 0 to 1.
    double GetQualityFactor(CBQualityFactorParameters::EQFSubGroup aspect);
    // Contribution of an aspect, in percent.
    double GetQualityFactorValue(CBQualityFactorParameters::EQFSubGroup aspect);
    int CalculateQualityFactorPercentage();
    void CalculateQualityFactorValueAndLevel(
        double& value, int& percentage, CBBaseMeasurement::EQuality& level);
    // The level of a fraction (percent / 100): 0 to 3.
    CBBaseMeasurement::EQuality ConvertQualityFactorToQualityLevel(double value) const;
    double CalculateTemporaryTable_QF_Value();
    double CalculateTemporaryTable_QF_Value(CBQualityFactorParameters::EQFGroup group);

    int FilterOutLowQualityPoints();
    bool IsPointFilteredOut(int index) const;
    double GetDispValue(
        int index, CBQualityFactorParameters::EQFGroup group, CBQualityFactorParameters::EQFSubGroup aspect);
    int AnalyzeQualityFactorValueChanges();
    int AnalyzeFilteringOutResults();

    // The method whose tables rate the measurement.
    CBQualityFactorParameters::EQFGroup GetGroup() const;

    // Steps.
    int GetTheNumberOfPointsForCalculations() const;
    int CreateListOfQualityPointsForCalculations(int count);
    void AllocatedAdditionalTables(int count);
    bool AreTablesCorrectlyAllocated() const;
    void ClearAdditionalTables();
    void FreeAllocatedAdditionalTables();
    void FreeAllocatedPointsListIfNeeded();
    double CalculateQualityFactorMethod();
    void ClearTable_SD_and_QF();
    void CalculateTemporaryTable_SD_And_QF(
        CBQualityFactorParameters::EQFGroup group, CBQualityFactorParameters::EQFSubGroup aspect);
    void CalculateTemporaryTable_DiffTime();
    void CalculateTemporaryTable_DiffAngle();
    void CalculateTemporaryTable_SumDiffAngle();
    void CalculateTemporaryTable_AngleV();
    void CalculateTemporaryTable_AbsV();
    void CalculateTemporaryTable_Angle();
    void CalculateTemporaryTable_Pie();
    void CalculateTemporaryTable_AbsAngle();
    void CalculateTemporaryTable_HoldAbsAngle();
    void CalculateTemporaryTable_Backturn();
    void CalculateTemporaryTable_HoldBackturn();
    void CalculateTemporaryTable_RelevantMP();
    void CalculateTemporaryTable_SumAbsDeltaV();
    void CalculateTemporaryTable_HoldMaxV();
    void CalculateTemporaryTable_HoldDistrustW();
    void CalculateTemporaryTable_RMSAcc();
    void CalculateTemporaryTable_HoldRMSAcc();
    void CalculateTemporaryTable_SDPoints();
    void CalculateTemporaryTable_HoldSDPoints();
    void CalculateTemporaryTable_Averaging();
    void CalculateTemporaryTable_SDEllipse();
    void CalculateTemporaryTable_EqualDistribution();
    void CalculateTemporaryTable_FilterEfficiency();
    int FilterOutLowQualityPointsMethod();
    void CalculateTemporaryTable_DeltaX();
    void CalculateTemporaryTable_DeltaAcceleration();
    void CalculateTemporaryTable_DeltaDeltaAngle();
    void CalculateTemporaryTable_FilteredOut();

private:
    CBQualityFactorPoint* CalcPoint(int index) const;
    // Hands out the raw array of a table while the unique_ptr keeps ownership; it is null when
    // that table has not been allocated, and it is invalidated once the table is freed or
    // replaced.
    double* Table(ETable table) const { return m_apTables[table].get(); }
    double AspectLastValue(CBQualityFactorParameters::EQFSubGroup aspect) const;
    // Returns a read-only pointer, so callers can scan an aspect's per-point values but not change
    // them.
    const double* AspectTable(CBQualityFactorParameters::EQFSubGroup aspect) const;
    // Running maximum (or minimum) of one table into another.
    void HoldMaximum(ETable source, ETable target);

    CBQualityFactorParameters m_Parameters;
    CBEllipseMeasurement* m_pMeasurement;
    Q3PtrList<CBQualityFactorPoint>* m_pQualityPoints;
    Q3PtrList<CBQualityFactorPoint>* m_pCalculationPoints;
    bool m_bCalculationPointsOwned;
    int m_iCapacity;
    int m_iNumberOfPoints;
    // Integer tables kept apart from m_apTables; like those arrays, they are released
    // automatically when reset or when the calculator is destroyed.
    std::unique_ptr<int[]> m_pDiffTime;
    std::unique_ptr<int[]> m_pFilterFlags;
    // One slot per ETable value, so Table(table) needs table below TABLE_COUNT.
    std::unique_ptr<double[]> m_apTables[TABLE_COUNT];
    int m_iFilterResult;
    // Contribution and score arrays are sized by the aspect count from the parameters class, so
    // any aspect index used with them must be below QF_SUBGROUP_COUNT.
    double m_adContribution[CBQualityFactorParameters::QF_SUBGROUP_COUNT];
    double m_adScore[CBQualityFactorParameters::QF_SUBGROUP_COUNT];
    // Sized by the group count, so the groups from GetGroup and the group overloads index it
    // directly.
    double m_adSum[CBQualityFactorParameters::QF_GROUP_COUNT];
    bool m_bCalculated;
};
