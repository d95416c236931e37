#pragma once

#include "basemodel/SCouplingResult.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CBValue;
class CBWGrid;
class CBWPoint;
class CBWReferencePlane;

// Evaluates the points of one grid: each point's result in x or y against
// the chosen reference, the statistics of a direction, the tolerance range
// of each point and the result texts. The statistics are kept per direction
// and made anew, when asked, after the grid or the parameters changed.
class CBWResultsCalculator : public QObject {
    Q_OBJECT
public:
    // Only the grid makes its calculator.
    CBWResultsCalculator(CBWGrid* grid, CBWReferencePlane* plane);
    ~CBWResultsCalculator() override;

    // Results in millimetres; the bool says whether the offset applies.
    virtual bool GetPointResult(
        const CBWPoint& point, CBValue& result, EDirection direction, bool withOffset);
    virtual bool GetPointResult(const CBWPoint& point, double& result, EDirection direction, bool withOffset);

    CBWResultsCalculator& operator=(const CBWResultsCalculator& other);

    void Init();
    void Connect();
    // Those of the work that holds the grid; null without one.
    CBWResultsParameters* GetResultsParameters() const;
    void SetResultsParameters(CBWResultsParameters* parameters);
    void RetrieveResultParameters();

    CBWTolerance::EToleranceAxis GetToleranceAxis() const { return m_eToleranceAxis; }
    // Read and cleared by the grid's automatic tolerances.
    bool IsAutoToleranceStale(EDirection direction) const { return m_abAutoToleranceStale[direction]; }
    void SetAutoToleranceStale(EDirection direction, bool stale)
    {
        m_abAutoToleranceStale[direction] = stale;
    }

    void FindResultLimits(EDirection direction);
    // -999.666 where there is no result.
    double GetMinumumValue(EDirection direction, bool withOffset);
    double GetMaximumValue(EDirection direction, bool withOffset);
    // The larger magnitude of minimum and maximum.
    double GetExtremeResultValue(EDirection direction, bool withOffset);
    double GetPeakToPeakValue(EDirection direction, bool withOffset);
    double GetAverageValue(EDirection direction, bool withOffset);
    double GetStandardDeviation(EDirection direction, bool withOffset);

    bool GetPointResultAt(int first, int second, double& result, EDirection direction, bool withOffset);
    bool GetPointResultAt(int first, int second, CBValue& result, EDirection direction, bool withOffset);
    bool GetPointResultString(const CBWPoint& point, QString& text, EDirection direction);
    bool GetPointResultStringAt(int first, int second, QString& text, EDirection direction);

    CBWTolerance::EToleranceRanges GetPointToleranceRange(
        const CBWPoint& point, CBWTolerance::EToleranceAxis axis);
    CBWTolerance::EToleranceRanges GetPointToleranceRangeAt(
        int first, int second, CBWTolerance::EToleranceAxis axis);
    // first is a y result, second an x result, on the calculator's axis.
    CBWTolerance::EToleranceRanges CheckToleranceRange(double first, double second);
    CBWTolerance::EToleranceRanges CheckToleranceRange(double result, EDirection direction);

    // In the current distance unit, "---" for -999.666.
    static QString GetResultString(double value);
    static QString GetResultString(const CBValue& value);

public slots:
    void slotGridDeleted();
    void slotGridChanged();
    void slotParamsChanged();

private:
    // The four result series of a direction.
    enum ESeries {
        SERIES_WITH_OFFSET = 0,
        SERIES_WITHOUT_OFFSET = 1,
        SERIES_WITH_OFFSET_PLANE = 2,
        SERIES_WITHOUT_OFFSET_PLANE = 3,
        SERIES_COUNT = 4,
    };

    struct SStatistics {
        double maximum;
        double minimum;
        double mean;
        double deviation;
    };

    void Disconnect();
    void CopyParameters(const CBWResultsParameters& parameters);
    void UpdateLimits(EDirection direction);
    ESeries ChosenSeries(bool withOffset) const;
    // The series whose minimum or maximum shifts the results of value modes
    // 2 and 3.
    ESeries ShiftSeries() const;
    // The plane's value at the point without its offset.
    double GetPlaneValue(const CBWPoint& point, EDirection direction, bool withPointOffset);
    double GetPointValue(const CBWPoint& point, EDirection direction, bool withOffset) const;
    CBWTolerance* GetCurrentTolerance() const;

    CBWGrid* m_pGrid;
    CBWReferencePlane* m_pPlane;
    CBWResultsParameters::EResultType m_eResultType;
    CBWResultsParameters::EResultReference m_eReference;
    CBWResultsParameters::EResultValueMode m_eValueMode;
    bool m_abLimitsFound[2];
    SStatistics m_aStatistics[2][SERIES_COUNT];
    int m_iCountedPoints;
    QPointer<CBWResultsParameters> m_pResultsParameters;
    CBWTolerance::EToleranceAxis m_eToleranceAxis;
    bool m_abAutoToleranceStale[2];
};
