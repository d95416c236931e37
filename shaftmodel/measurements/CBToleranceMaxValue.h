#pragma once

#include "basemodel/CBValue.h"
#include "shaftmodel/measurements/CBTolerance.h"

#include <QString>

class CBCoupling;

// Maximum values the user enters as tolerance: one pair (angle or gap,
// offset) for both directions or, switched on, a pair per direction. Each
// mode keeps its own direction-0 pair: the one of the mode not in use is
// parked.
class CBToleranceMaxValue : public CBTolerance {
    Q_OBJECT
public:
    static const int CLASS_ID = 322000;

    explicit CBToleranceMaxValue(CBObject* parent = nullptr, const char* name = nullptr);
    CBToleranceMaxValue(CBCoupling* coupling, CBObject* parent, const char* name);
    CBToleranceMaxValue(const CBToleranceMaxValue* source, CBObject* parent, const char* name);
    ~CBToleranceMaxValue() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    EToleranceType GetToleranceType() const override { return TOLERANCE_MAX_VALUE; }
    void Flip() override;

    using CBTolerance::operator=;
    virtual CBToleranceMaxValue& operator=(const CBToleranceMaxValue& other);
    bool GetFirstValue(double& value, EDirection direction, int level) override;
    bool GetSecondValue(double& value, EDirection direction, int level) override;
    using CBBaseCoupling::GetFirstValue;
    using CBBaseCoupling::GetSecondValue;
    bool SetValues(double first, double second, EDirection direction) override;
    bool GetAngle(double& value, EDirection direction, int level) override;
    bool GetOffset(double& value, EDirection direction, int level) override;
    virtual bool GetYToleranceInCurrentUnitsValues(double& first, double& second, int level);
    virtual bool GetYToleranceInCurrentUnits(QString& first, QString& second, int level);
    void ResetValues() override;

    void Init();
    void SetSeparateVHTolerances(bool on);
    bool IsSeparateVHTolerancesEnabled() const { return m_bSeparateVH; }
    void ChangeTolerancesToPositiveValues();

private:
    EDirection Addressed(EDirection direction) const { return m_bSeparateVH ? direction : DIRECTION_X; }
    // The four values of the current format as shown (mils in inch units).
    void ReadShownValues(double& a1, double& b1, double& a0, double& b0, bool positive);

    bool m_bSeparateVH;
    CBValue m_ParkedAngle;
    CBValue m_ParkedOffset;
};
