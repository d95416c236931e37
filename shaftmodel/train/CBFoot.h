#pragma once

#include "basemodel/CBShimmedPoint.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/train/CBFixation.h"

class CBArchive;

// The ordinary foot plane of a machine: a pair of feet, the closer and the
// farther one, each a shimmed point.
class CBFoot : public CBFixation {
    Q_OBJECT
public:
    static const int CLASS_ID = 310000;

    // Which of the two points an operation works on.
    enum ELocation : int {
        LOCATION_CLOSER = 0,
        LOCATION_FARTHER = 1,
        LOCATION_BOTH = 2,
    };

    explicit CBFoot(CBObject* parent = nullptr, const char* name = nullptr);
    CBFoot(const CBFoot* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBFoot() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    EFixationType GetFixationType() const override { return FIXATION_TYPE_FOOT; }
    bool IsThermalGrowthAvailable() const override { return true; }

    CBFoot& operator=(const CBFoot& other);

    void Init();

    CBShimmedPoint& GetShimmedPointCloser() { return m_Closer; }
    CBShimmedPoint& GetShimmedPointFarther() { return m_Farther; }

    // thickness in the display unit; both points for location 2.
    bool SetTotalThickness(double thickness, ELocation location);
    // thickness in millimetres; location 2 stops at a failure of the
    // farther point.
    bool AddShim(double thickness, ELocation location);
    bool DeleteShim(double thickness, ELocation location);
    void SetKeepShims(bool keep, ELocation location);

    // Location 2 answers for the closer point, except that it counts no shims.
    bool GetKeepShims(ELocation location) const;
    long GetNumberOfShims(ELocation location) const;
    double GetShimAt(long index, ELocation location) const;
    CBValue& GetTotalThicknessValue(ELocation location);
    // Millimetres.
    double GetTotalThickness(ELocation location);

private:
    CBShimmedPoint m_Closer;
    CBShimmedPoint m_Farther;
};
