#pragma once

#include "compat/Q3PtrList.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBQualityFactorParameters.h"
#include "shaftmodel/measurements/CBQualityFactorPoint.h"

#include <QtGlobal>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QLinkedList>

class CBQualityFactorCalculator;

// The measurement with the Vesk sensor: a Gyrenta measurement whose points
// each carry the sensor's quality data, rated by the quality factor.
class CBVESKMeasurement : public CBGyrentaMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 367000;
    // Aspect numbers of the quality factor: the bit alone is the overall
    // factor, with one further bit 1 << s the aspect s.
    static const long QUALITY_FACTOR_ASPECT = 0x1000;

    explicit CBVESKMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBVESKMeasurement(
        const CBVESKMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBVESKMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_VESK; }
    void ClearMeasurementData() override;
    bool GetAngle(double& angle, EDirection direction) override;
    bool GetOffset(double& offset, EDirection direction) override;
    CBQuality::EQuality GetQuality(long aspect) const override;
    double GetQualityValue(long aspect) const override;
    double GetSensorDistanceOffset() const override { return 0.0; }
    CBMeasuredPoint* AddMeasuredPoint(double x1, double y1, double x2, double y2, double angle) override;
    CBMeasuredPoint* AddMeasuredPointWithQualityFactor(double x1, double y1, double x2, double y2,
        double angle, CBQualityFactorPoint& qualityPoint) override;
    bool DeleteMeasuredPoint(const CBMeasuredPoint* point) override;
    bool DeleteMeasuredPoint(long index) override;
    // The quality points go with the measured points.
    void ResetEllipse() override;

    using CBGyrentaMeasurement::operator=;
    virtual CBVESKMeasurement& operator=(const CBVESKMeasurement& other);
    // Through a base class: a Vesk source is taken whole; the points of any
    // other source come with quality points of their own.
    CBBaseMeasurement& operator=(const CBBaseMeasurement& other) override;
    CBSensorBaseMeasurement& operator=(const CBSensorBaseMeasurement& other) override;
    CBEllipseMeasurement& operator=(const CBEllipseMeasurement& other) override;
    CBGyrentaMeasurement& operator=(const CBGyrentaMeasurement& other) override;

    double GetDistanceCorrection() const { return m_dDistanceCorrection; }
    bool IsQualityFactorInUse() const { return m_bQualityFactorInUse; }
    void SetQualityFactorInUse(bool inUse);
    bool AreMeasuredPointIndexesValid() const { return m_bIndexesValid; }
    CBQualityFactorParameters& GetQualityFactorParameters() { return m_QualityFactorParameters; }
    const Q3PtrList<CBQualityFactorPoint>& GetQualityFactorPoints() const { return m_QualityPoints; }

    void AddMeasuredPointQualityFactor(CBQualityFactorPoint& point);
    void AddMeasuredPointQualityFactorAsNew(const CBQualityFactorPoint* point);
    void ClearQualityFactorPointsList();
    void CopyQualityFactorPoints(CBVESKMeasurement* source);
    void SynchronizeMeasuredPointsIndexesWithPointers();
    void SynchronizeMeasuredPointsPointersWithIndexes();

    bool IsQualityFactorUsedForCalculations(long aspect) const;
    double GetQualityFactorValue(long aspect, bool recalculate);

    void CreateQualityFactorCalculatorInstance() const;
    CBQualityFactorCalculator* GetQualityFactorCalculatorInstance() const;
    void InvalidateQualityFactorCalculations();
    void InvalidateQualityCalculations();
    static CBQualityFactorParameters& GetGlobalQualityFactorParameters();
    static int GetInstancesCounter() { return s_iInstancesCounter; }
    static CBQualityFactorCalculator* GetSharedCalculator() { return s_pQualityCalculator; }

    int FindLowQualityPoints();
    int FilterOutLowQualityPoints();
    QLinkedList<double> GetListOfFilteredOutAngles();
    int AnalyzeQualityFactorValueChanges();
    int AnalyzeFilteringOutResults();

private:
    void Init();
    // Hands the shared calculator this measurement's points and parameters.
    void HandToCalculator() const;
    // -1 the overall factor, 0..11 an aspect, -2 none of the quality factor.
    static int QualityFactorAspectIndex(long aspect);
    // Each quality point to the measured point at its index, or to none.
    void RelinkOrUnlinkByIndexes();
    // After the points were replaced from a source without quality data.
    void GiveEachPointAnEmptyQualityPoint();

    static CBQualityFactorParameters s_aQualityFactorParameters;
    static CBQualityFactorCalculator* s_pQualityCalculator;
    static int s_iInstancesCounter;

    double m_dDistanceCorrection;
    mutable double m_dCachedQualityFactor;
    bool m_bQualityFactorInUse;
    bool m_bIndexesValid;
    CBQualityFactorParameters m_QualityFactorParameters;
    Q3PtrList<CBQualityFactorPoint> m_QualityPoints;
};

QT_WARNING_POP
