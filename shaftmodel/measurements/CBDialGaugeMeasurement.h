#pragma once

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/measurements/CBDialGaugeBase.h"
#include "shaftmodel/measurements/CBDialGaugeDoubleReversed.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"

#include <QString>

// A coupling measured with two dial gauges: four readings of each gauge
// (the axial set of the first, the radial set of the second) and the
// mounting set-up give angle and offset per direction. Rim-and-face set-ups
// are calculated here, the reverse-indicator set-up by the calculator. The
// inverse turns an angle and offset into the readings they would show.
class CBDialGaugeMeasurement : public CBBaseMeasurement, public CBDialGaugeBase {
    Q_OBJECT
public:
    static const int CLASS_ID = 330000;

    explicit CBDialGaugeMeasurement(CBObject* parent = nullptr, const char* name = nullptr);
    CBDialGaugeMeasurement(
        const CBDialGaugeMeasurement* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBDialGaugeMeasurement() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    EMeasurementType GetMeasurementType() const override { return MEASUREMENT_TYPE_DIAL_GAUGE; }
    EReliability GetReliability() override;
    void ClearMeasurementData() override;
    bool Check() override;
    long GetNumberOfMeasuredPoints(bool all) const override;
    bool GetAngle(double& angle, EDirection direction) override;
    bool GetOffset(double& offset, EDirection direction) override;

    using CBBaseMeasurement::operator=;
    virtual CBDialGaugeMeasurement& operator=(const CBDialGaugeMeasurement& other);
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool CalculateValuesFromCouplingResults(
        double angleHorizontal, double angleVertical, double offsetHorizontal, double offsetVertical);

    void Init();

    // The set-up
    CBDialGaugeSetup& GetGaugeSetup() { return m_GaugeSetup; }
    const CBDialGaugeSetup& GetGaugeSetup() const { return m_GaugeSetup; }
    CBDialGaugeSetup::EDialGaugeSetupType GetGaugeSetupType() const { return m_GaugeSetup.GetGaugeSetupType(); }
    void SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType type) { m_GaugeSetup.SetGaugeSetupType(type); }
    CBValue& GetDimension(CBDialGaugeSetup::EDimensionMeaning meaning) { return m_GaugeSetup.GetDimension(meaning); }
    void SetDimension(CBDialGaugeSetup::EDimensionMeaning meaning, double value, const QString& text);
    CBValue& GetSag(CBDialGaugeSetup::ESagType sag) { return m_GaugeSetup.GetSag(sag); }
    void SetSag(CBDialGaugeSetup::ESagType sag, double value, const QString& text);
    bool IsDialGaugeSetupDefined() const { return m_GaugeSetup.IsDialGaugeSetupDefined(); }
    bool IsDialGaugeSetupAnythingDefined(bool countType) const
    {
        return m_GaugeSetup.IsDialGaugeSetupAnythingDefined(countType);
    }
    void SetGaugeSetup(const CBDialGaugeSetup& setup) { m_GaugeSetup = setup; }
    void CopyGaugeSetup(const CBDialGaugeMeasurement& other) { m_GaugeSetup.CopyGaugeSetup(other.m_GaugeSetup); }
    void ClearSetup();
    void UseTargetsDimensionsForCalculations(bool use) { m_bUseTargetDimensions = use; }
    bool IsUsingTargetsDimensions() const { return m_bUseTargetDimensions; }

    // Readings; values in the display unit with their entered text.
    CBValue& GetReadingAxial(EReadingPosition position) { return m_aAxial[position]; }
    CBValue& GetReadingRadial(EReadingPosition position) { return m_aRadial[position]; }
    void SetReadingAxial(EReadingPosition position, double value, const QString& text);
    void SetReadingRadial(EReadingPosition position, double value, const QString& text);
    double GetRAxial(EReadingPosition position) const { return m_aAxial[position].GetValue(); }
    double GetRRadial(EReadingPosition position) const { return m_aRadial[position].GetValue(); }
    bool IsReadingAnythingDefined() const;
    bool Normalize();
    bool IsNormalized() const;
    // The readings not entered become 0.
    void StopMeasurement();

    // With readingsOnly only the readings are checked.
    bool Check(bool readingsOnly);
    double CalculateAngle(EDirection direction);
    double CalculateOffset(EDirection direction);
    static EDirection GetOppositeDirection(EDirection direction);

    static bool ValidateReading(void* value, void* context, QString& message);

private:
    double CalculateRimFaceAngle(EDirection direction);
    double CalculateRimFaceOffset(EDirection direction);
    // Runs the reverse-indicator calculator; false when it cannot.
    bool CalculateReversed();
    double CouplingLengthForReversed() const;
    void CopyReadings(const CBDialGaugeMeasurement& source);

    CBDialGaugeSetup m_GaugeSetup;
    CBValue m_aAxial[4];
    CBValue m_aRadial[4];
    CBDialGaugeDoubleReversed m_DoubleReversedCalculator;
    bool m_bUseTargetDimensions;
};
