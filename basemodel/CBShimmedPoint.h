#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBShim.h"
#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"

// A support point carrying shims: either a total thickness only, or, while
// it keeps shims, the plates (newest first) that make up the total.
// Thicknesses handed to AddShim and DeleteShim are millimetres.
class CBShimmedPoint : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 318000;
    static const int PRECISION_IN_MM = 3;

    explicit CBShimmedPoint(CBObject* parent = nullptr, const char* name = nullptr);
    CBShimmedPoint(const CBShimmedPoint* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBShimmedPoint() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;

    virtual CBShimmedPoint& operator=(const CBShimmedPoint& other);
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool SerializeShimArray(CBArchive& archive);

    CBValue& GetTotalThickness() { return m_TotalThickness; }
    // thickness in the display unit, with its entered text.
    void SetTotalThickness(double thickness, const QString& text);

    bool AddShim(double thickness);
    bool DeleteShim(double thickness);
    long GetNumberOfShims() const { return long(m_Shims.count()); }
    double GetShimAt(long index) const;
    CBShim* GetShimObjectAt(long index) const;

    bool GetKeepShims() const { return m_bKeepShims; }
    void SetKeepShims(bool keep);

    void RemoveAllShims();
    bool CopyListOfShims(const CBShimmedPoint& other);

    static bool ValidateTotalThickness(void* value, void* context, QString& message);

private:
    void Init();
    void ChangeTotal(double millimetres, bool subtract);

    bool m_bKeepShims;
    CBValue m_TotalThickness;
    Q3PtrList<CBShim> m_Shims;
};
