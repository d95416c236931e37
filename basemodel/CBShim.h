#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"

// One shim plate under a support point. No meta-object of its own: it is
// named as a CBObject in its error records.
class CBShim : public CBObject {
public:
    static const int CLASS_ID = 317000;
    static const int PRECISION_IN_MM = 3;

    explicit CBShim(CBObject* parent = nullptr, const char* name = nullptr);
    CBShim(const CBShim* source, CBObject* parent = nullptr, const char* name = nullptr);
    // thickness in millimetres.
    CBShim(double thickness, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBShim() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    virtual CBShim& operator=(const CBShim& other);

    double GetThickness() const { return m_Thickness.GetValue(); }
    CBValue& GetThicknessValue() { return m_Thickness; }
    // thickness in the display unit, with its entered text.
    void SetThickness(double thickness, const QString& text);

    static bool ValidateThickness(void* value, void* context, QString& message);

private:
    void Init(double thickness, const CBShim* source);

    CBValue m_Thickness;
    QString m_strText;
};
