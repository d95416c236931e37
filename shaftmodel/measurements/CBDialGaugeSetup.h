/*
 * Declares how two dial gauges are mounted: a setup type, three dimensions and two sags indexed by
 * enums, changed through setters that check for a change and emit signalModified.
 */
#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"

#include <QString>

// How the two dial gauges are mounted: the setup type, three mounting
// dimensions and the bracket sags of the two gauges.
class CBDialGaugeSetup : public CBObject {
    Q_OBJECT
public:
    // Serialize passes this to Begin and End to mark this object's block in the archive.
    static const int CLASS_ID = 349000;

    // Serialize writes the type as a plain int, so these numbers must keep their values for stored
    // data to load as the same type.
    enum EDialGaugeSetupType : int {
        DIAL_GAUGE_SETUP_NONE = 0,
        DIAL_GAUGE_SETUP_RIM_FACE_1 = 1,
        DIAL_GAUGE_SETUP_RIM_FACE_2 = 2,
        DIAL_GAUGE_SETUP_RIM_FACE_3 = 3,
        DIAL_GAUGE_SETUP_RIM_FACE_4 = 4,
        DIAL_GAUGE_SETUP_REVERSE_INDICATOR = 5,
    };
    // These values index m_aDimensions directly, so they must run from 0 to NUMBER_OF_DIMENSIONS -
    // 1.
    enum EDimensionMeaning : int {
        DIMENSION_OFFSET_DISTANCE = 0,
        DIMENSION_FACE_RADIUS = 1,
        DIMENSION_COUPLING_DISTANCE = 2,
    };
    // These values index m_aSags directly and must stay within NUMBER_OF_SAGS.
    enum ESagType : int {
        SAG_AXIAL = 0,
        SAG_RADIAL = 1,
    };

    static constexpr int NUMBER_OF_DIMENSIONS = 3;
    static constexpr int NUMBER_OF_SAGS = 2;

    explicit CBDialGaugeSetup(CBObject* parent = nullptr, const char* name = nullptr);
    CBDialGaugeSetup(const CBDialGaugeSetup* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBDialGaugeSetup() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    virtual CBDialGaugeSetup& operator=(const CBDialGaugeSetup& other);

    void Init();

    EDialGaugeSetupType GetGaugeSetupType() const { return m_eSetupType; }
    void SetGaugeSetupType(EDialGaugeSetupType type);

    // The index is not range-checked, so only enum values may be passed.
    CBValue& GetDimension(EDimensionMeaning meaning) { return m_aDimensions[meaning]; }
    CBValue& GetSag(ESagType sag) { return m_aSags[sag]; }
    // value in the display unit, with its entered text.
    void SetDimension(EDimensionMeaning meaning, double value, const QString& text);
    void SetSag(ESagType sag, double value, const QString& text);

    // Replaces the type, every dimension and every sag, then emits one signal.
    void CopyGaugeSetup(const CBDialGaugeSetup& other);
    // Only the dimensions still undefined here; no signal.
    void CopyGaugeDimensions(const CBDialGaugeSetup& other);
    bool IsDialGaugeSetupDefined() const;
    bool IsDialGaugeSetupAnythingDefined(bool countType) const;
    void ClearSetup();

    const CBValue& GetDimension(EDimensionMeaning meaning) const { return m_aDimensions[meaning]; }
    const CBValue& GetSag(ESagType sag) const { return m_aSags[sag]; }

    static bool ValidateDistance(void* value, void* context, QString& message);
    static bool ValidateSag(void* value, void* context, QString& message);

private:
    // Static, and emits through the setup it is given.
    static void SetValueIfChanged(
        CBDialGaugeSetup& setup, CBValue& target, double value, const QString& text);

    // Matches the type that Init and ClearSetup set.
    EDialGaugeSetupType m_eSetupType = DIAL_GAUGE_SETUP_RIM_FACE_1;
    CBValue m_aDimensions[NUMBER_OF_DIMENSIONS];
    CBValue m_aSags[NUMBER_OF_SAGS];
};
