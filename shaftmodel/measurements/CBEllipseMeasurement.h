#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBQuality.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"

#include <QString>

class CBQualityFactorPoint;

// A sensor measurement whose result comes from the ellipse fitted through
// its points. Points are shifted by the extended measuring range and turned
// by the angle of an angled train before they reach the ellipse; quality is
// rated by the number of points and the rotation they cover.
class CBEllipseMeasurement : public CBSensorBaseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 342000;

    explicit CBEllipseMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBEllipseMeasurement(
        const CBEllipseMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBEllipseMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    EReliability GetReliability() override { return RELIABILITY_NONE; }
    void ClearMeasurementData() override;
    bool Check() override;
    bool IsEllipseMeasurement() const override { return true; }
    long GetNumberOfMeasuredPoints(bool all) const override;
    CBQuality::EQuality GetQuality(long aspect) const override;
    double GetQualityValue(long aspect) const override;

    using CBSensorBaseMeasurement::operator=;
    virtual CBEllipseMeasurement& operator=(const CBEllipseMeasurement& other);
    // Added to the sensor-to-coupling distance when an offset is carried to
    // the coupling.
    virtual double GetSensorDistanceOffset() const { return 0.0; }
    virtual void AddExtendVector(const CBMeasuredPoint& shift);
    virtual bool IsExtended() const { return m_bExtended; }
    virtual CBMeasuredPoint& GetExtendVector() { return m_ExtendVector; }
    virtual void RemoveExtendVector();
    virtual EQuality GetNumberOfMeasuredPointsQuality() const;
    // Degrees.
    virtual double GetMinimumRotationAngle() const;
    virtual CBMeasuredPoint* AddMeasuredPoint(double x1, double y1, double x2, double y2, double angle);
    // The quality-factor point is for measurements that rate every point.
    virtual CBMeasuredPoint* AddMeasuredPointWithQualityFactor(
        double x1, double y1, double x2, double y2, double angle, CBQualityFactorPoint& qualityPoint);
    virtual bool DeleteMeasuredPoint(const CBMeasuredPoint* point);
    virtual bool DeleteMeasuredPoint(long index);
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual void ResetEllipse();
    virtual double GetQualityAspectImportance(CBQuality::EQualityAspect aspect) const;

    CBEllipse& GetEllipse() { return m_Ellipse; }
    const CBEllipse& GetEllipse() const { return m_Ellipse; }
    CBMeasuredPoint* GetMeasuredPointAt(long index) const { return m_Ellipse.GetMeasuredPointAt(index); }
    const Q3PtrList<CBMeasuredPoint>& GetMeasuredPoints() const { return m_Ellipse.GetMeasuredPoints(); }
    // Degrees covered by all points, or by the enabled ones.
    double GetRotateAngle(bool all) const { return m_Ellipse.GetRotateAngle(all); }

    // A new fit unless one exists; force asks for one anyway.
    bool Recalculate(bool force);
    // In millimetres with metric units, else in mils.
    double GetStandardDeviation() const;
    QString GetStandardDeviationString() const;

    bool IsTrainAngled() const { return m_dTrainAngle != 0.0; }
    // Degrees.
    double GetTrainAngle() const { return m_dTrainAngle; }
    void SetTrainAngle(double angle);

    EQuality GetRotateAngleQuality(double angle) const;
    EQuality GetRotateAngleQuality(bool all) const;
    double GetQualityValueAspectPoints() const;
    double GetQualityValueAspectAngle() const;
    // The combined score never reaches a level that either aspect misses.
    double CalculateQuality(double pointsValue, double angleValue) const;

private:
    void Init();

    CBEllipse m_Ellipse;
    double m_dTrainAngle;
    bool m_bExtended;
    CBMeasuredPoint m_ExtendVector;
};
