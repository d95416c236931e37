#pragma once

#include "basemodel/CBPoint.h"
#include "basemodel/CBShimmedPoint.h"

class CBArchive;

// One bolt of a flange: a point in the flange plane relative to the bolt
// pattern's centre that carries shims. In polar form the angle runs from +Y
// towards +X, the direction in which bolt patterns are numbered.
class CBBoltPoint : public CBShimmedPoint, public CBPoint {
    Q_OBJECT
public:
    static const int CLASS_ID = 305000;

    explicit CBBoltPoint(CBObject* parent = nullptr, const char* name = nullptr);
    CBBoltPoint(const CBBoltPoint* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBBoltPoint() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual CBBoltPoint& operator=(const CBBoltPoint& other);
    void XY2RadAngle() override;
    void RadAngle2XY() override;
    void EmitChangedSignal() override;

    void Init() { }
};
