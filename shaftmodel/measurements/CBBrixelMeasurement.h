#pragma once

#include "basemodel/CBQuality.h"
#include "basemodel/SCouplingResult.h"
#include "compat/Q3ValueList.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"

class CBArchive;

// The measurement with the Brixel laser sensor. The sensor evaluates the
// sweep itself and reports an ellipse as the coefficients A, B and K; these
// give angle and offset per direction. Without complete coefficients the
// measurement falls back to its own ellipse, which the screens fill point by
// point. The rotation angles of the points give the swept arc and quality.
class CBBrixelMeasurement : public CBSensorBaseMeasurement {
    Q_OBJECT
public:
    static const int CLASS_ID = 358000;
    static constexpr double DEFAULT_ELLIPSE_CONSTANT = 20.0;
    static constexpr double DEFAULT_AUXILIARY_CONSTANT = 1.98;
    static constexpr double DEFAULT_DETECTOR_OFFSET = 6.4;
    // The offset lever when the distances are not both known.
    static constexpr double DEFAULT_LEVER = 50.0;

    explicit CBBrixelMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBBrixelMeasurement(
        const CBBrixelMeasurement* other, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBBrixelMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_BRIXEL; }
    void ClearMeasurementData() override;
    bool IsSensorBasedMeasurement() const override { return true; }
    bool IsEllipseMeasurement() const override { return false; }
    // The counted rotation angles, else the sensor's ellipse points.
    long GetNumberOfMeasuredPoints(bool all) const override;
    bool GetResult(SCouplingResult& horizontal, SCouplingResult& vertical) override;
    // Radians.
    bool GetAngle(double& angle, EDirection direction) override;
    // Millimetres.
    bool GetOffset(double& offset, EDirection direction) override;
    CBQuality::EQuality GetQuality(long aspect) const override;

    using CBSensorBaseMeasurement::operator=;
    virtual CBBrixelMeasurement& operator=(const CBBrixelMeasurement& other);
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool GetAngleFromCalculatedEllipse(double& angle, EDirection direction);
    virtual bool GetOffsetFromCalculatedEllipse(double& offset, EDirection direction);
    virtual bool GetResultFromCalculatedEllipse(SCouplingResult& horizontal, SCouplingResult& vertical);

    // Copies every field, the angle list and the ellipse.
    void Copy(const CBBrixelMeasurement& other);

    // The sensor's ellipse; each setter announces only a change.
    double GetARealPart() const { return m_dARe; }
    void SetARealPart(double value);
    double GetAImaginaryPart() const { return m_dAIm; }
    void SetAImaginaryPart(double value);
    double GetBRealPart() const { return m_dBRe; }
    void SetBRealPart(double value);
    double GetBImaginaryPart() const { return m_dBIm; }
    void SetBImaginaryPart(double value);
    double GetKRealPart() const { return m_dKRe; }
    void SetKRealPart(double value);
    double GetKImaginaryPart() const { return m_dKIm; }
    void SetKImaginaryPart(double value);
    double GetEllipseConstant() const { return m_dEllipseConstant; }
    void SetEllipseConstant(double value);
    double GetAuxiliaryConstant() const { return m_dAuxiliaryConstant; }
    void SetAuxiliaryConstant(double value);
    double GetDetectorOffset() const { return m_dDetectorOffset; }
    void SetDetectorOffset(double value);
    int GetNumberOfEllipsePoints() const { return m_iNumberOfEllipsePoints; }
    void SetNumberOfEllipsePoints(int value);
    double GetStandardDeviation() const { return m_dStandardDeviation; }
    void SetStandardDeviation(double value);
    double GetSensorDistanceOffset() const { return m_dSensorDistanceOffset; }
    double GetSpacerLength() const { return m_dSpacerLength; }
    void SetSpacerLength(double value);
    // Distance between the sensor's first plane and its posts (mm, -999.666 unknown), as the sensor reports it.
    double GetDistanceBetweenFirstPlaneAndPosts() const { return m_dDistanceBetweenFirstPlaneAndPosts; }
    void SetDistanceBetweenFirstPlaneAndPosts(double distance);

    CBEllipse& GetEllipse() { return m_Ellipse; }
    const CBEllipse& GetEllipse() const { return m_Ellipse; }

    // Rotation angles (degrees) of the points taken, in order.
    void AddMeasuredPoint(double angle);
    // Empties the angle list; the number of measured points stays.
    void RemoveMeasuredPoints();
    void SetNumberOfMeasuredPoints(int count);
    const Q3ValueList<double>& GetRotationAngles() const { return m_RotationAngles; }

    // Running sums of the extended-range shifts; a shift with an undefined
    // value is not added.
    void AddExtendPoint(double value1, double value2);
    void AddExtendPoint(double value1, double value2, double value3, double value4);
    void RemoveExtendPoint();
    void GetExtendPoint(double& sum1, double& sum2, double& sum3, double& sum4) const;
    void GetExtendPoint(double& sum1, double& sum2) const;
    int GetNumberOfExtendPoints() const { return m_iNumberOfExtendPoints; }

    // The arc swept by the rotation angles, leaving out the skip most recent
    // ones.
    double GetRotateAngle(int skip) const;
    double GetRotateStartAngle(int skip) const;
    double GetRotateEndAngle(int skip) const;
    void CalculateStartEndAngle(double& start, double& end, int skip) const;

    // The turning direction of the angle list; the stored one without angles.
    EMeasurementDirection CalculateMeasurementDirection() const;

private:
    void InitFields();
    template <typename T> void Store(T& field, T value);

    double m_dARe;
    double m_dAIm;
    double m_dBRe;
    double m_dBIm;
    double m_dKRe;
    double m_dKIm;
    double m_dEllipseConstant;
    double m_dAuxiliaryConstant;
    double m_dDetectorOffset;
    int m_iNumberOfEllipsePoints;
    double m_dStandardDeviation;
    double m_dSensorDistanceOffset;
    int m_iNumberOfExtendPoints;
    double m_aExtendSums[4];
    int m_iNumberOfMeasuredPoints;
    Q3ValueList<double> m_RotationAngles;
    double m_dSpacerLength = 0.0;
    double m_dDistanceBetweenFirstPlaneAndPosts = -999.666;
    CBEllipse m_Ellipse;
};
