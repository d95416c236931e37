#pragma once

#include "basemodel/CBObject.h"
#include "levelmodel/CBWTolerance.h"

class CBArchive;

// The result settings of a levelling work: which result of a point is
// evaluated, against which reference, shifted how, on which tolerance axis,
// and three options of the results screens.
class CBWResultsParameters : public CBObject {
    Q_OBJECT
public:
    // Which result of a point: 1 the averaged reading with the offset taken
    // off y, 2 the averaged reading, 3 the offset alone.
    enum EResultType : int {
        RESULT_TYPE_CORRECTED = 1,
        RESULT_TYPE_MEASURED = 2,
        RESULT_TYPE_OFFSET = 3,
    };

    // 2: results relative to the reference plane; 1 and 3: the point
    // results themselves.
    enum EResultReference : int {
        REFERENCE_POINTS = 1,
        REFERENCE_PLANE = 2,
        REFERENCE_POINTS_ZERO = 3,
    };

    // 2 shifts the smallest result to zero, 3 the largest.
    enum EResultValueMode : int {
        VALUE_MODE_AS_IS = 1,
        VALUE_MODE_MINIMUM_ZERO = 2,
        VALUE_MODE_MAXIMUM_ZERO = 3,
    };

    enum EResultPrecision : int {
        PRECISION_1 = 1,
        PRECISION_2 = 2,
        PRECISION_3 = 3,
        PRECISION_4 = 4,
    };

    enum EResScrPointsConnected : int {
        POINTS_NOT_CONNECTED = 1,
        POINTS_CONNECTED = 2,
    };

    enum EResScrResultMap : int {
        RESULT_MAP_1 = 1,
        RESULT_MAP_2 = 2,
        RESULT_MAP_3 = 3,
    };

    static const int CLASS_ID = 900000;
    // Set by the grid controller; the model does not read it.
    static bool s_bSystemPrecisionHigh;

    explicit CBWResultsParameters(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWResultsParameters(
        const CBWResultsParameters* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWResultsParameters() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // Stored values out of range load as the defaults of their kind.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    // Announces the change once, changed or not.
    CBWResultsParameters& operator=(const CBWResultsParameters& other);

    // Announces nothing.
    void RestoreDefaults();

    // The setters announce a change; none checks the range.
    EResultValueMode GetValueMode() const { return m_eValueMode; }
    void SetValueMode(EResultValueMode mode);
    EResultReference GetReferenceType() const { return m_eReferenceType; }
    void SetReferenceType(EResultReference reference);
    EResultPrecision GetResultPrecision() const { return m_eResultPrecision; }
    void SetResultPrecision(EResultPrecision precision);
    CBWTolerance::EToleranceAxis GetToleranceAxis() const { return m_eToleranceAxis; }
    void SetToleranceAxis(CBWTolerance::EToleranceAxis axis);
    EResScrPointsConnected GetPointsConnectingLine() const { return m_ePointsConnectingLine; }
    void SetPointsConnectingLine(EResScrPointsConnected connected);
    EResScrResultMap GetResultMapMode() const { return m_eResultMapMode; }
    void SetResultMapMode(EResScrResultMap mode);
    EResultType GetResultType() const { return m_eResultType; }
    void SetResultType(EResultType type);

private:
    void Init();
    template <class Field> void SetField(Field& field, Field value);

    EResultValueMode m_eValueMode;
    EResultReference m_eReferenceType;
    EResultPrecision m_eResultPrecision;
    CBWTolerance::EToleranceAxis m_eToleranceAxis;
    EResScrPointsConnected m_ePointsConnectingLine;
    EResScrResultMap m_eResultMapMode;
    EResultType m_eResultType;
};
