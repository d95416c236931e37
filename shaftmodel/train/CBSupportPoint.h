#pragma once

#include "basemodel/CBShimmedPoint.h"
#include "basemodel/CBValue.h"

#include <QString>

class CBArchive;
class CBBearing;

// One support point of a bearing: an angle about the shaft axis, in
// degrees, and the shims placed under it.
class CBSupportPoint : public CBShimmedPoint {
    Q_OBJECT
public:
    static const int CLASS_ID = 319000;

    explicit CBSupportPoint(CBObject* parent = nullptr, const char* name = nullptr);
    // angle in the display unit of an angle.
    CBSupportPoint(double angle, CBObject* parent = nullptr, const char* name = nullptr);
    CBSupportPoint(const CBSupportPoint* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBSupportPoint() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual CBSupportPoint& operator=(const CBSupportPoint& other);

    // Degrees.
    double GetAngle() const { return m_Angle.GetValue(); }
    CBValue& GetAngleValue() { return m_Angle; }
    void SetAngle(double value, const QString& text);

    CBBearing* GetBearing() const { return m_pBearing; }
    void SetBearing(CBBearing* bearing) { m_pBearing = bearing; }

    // A point without a bearing refuses every angle.
    static bool ValidateAngle(void* value, void* context, QString& message);

private:
    void Init();

    CBValue m_Angle;
    CBBearing* m_pBearing = nullptr;
};
