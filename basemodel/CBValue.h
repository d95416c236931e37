#pragma once

#include "basemodel/CBBaseValue.h"
#include "common/JXTypes.h"

class CBArchive;

// A model number: kept in the internal unit of its representation
// (millimetres, degrees Celsius, degrees), shown and entered in the display
// unit of the current settings, stored as a record of its own.
class CBValue : public CBBaseValue {
    Q_OBJECT
public:
    static const int CLASS_ID = 329000;

    explicit CBValue(QObject* parent = nullptr, const char* name = nullptr);
    CBValue(const CBValue& other);
    ~CBValue() override;

    using CBBaseValue::operator=;
    using CBBaseValue::operator==;
    using CBBaseValue::operator!=;

    int GetClassID() const override;
    bool IsDefined() const override;
    void SetUndefined() override;
    QString GetUndefinedString() const override;
    QString GetString(bool fixed) const override;
    // The number with as many decimals as the user typed when the typed
    // text is in the current unit (a tolerance of 0.5 shows as 0.5, not 0
    // or 0.50); otherwise as GetString(true).
    QString GetStringAsEntered() const;
    // The number of decimals typed when the value shows as entered above,
    // else -1.
    int GetEnteredDecimals() const;
    // Fixes the precision so that GetString(true) shows the decimals typed;
    // nothing when the value does not show as entered.
    void UsePrecisionAsEntered();
    void EmitChangedSignal() override;
    virtual CBValue& operator=(const CBValue& other);
    virtual bool operator==(const CBValue& other) const;
    virtual bool operator!=(const CBValue& other) const;
    virtual bool Serialize(CBArchive& archive);
    virtual bool LoadValue(CBArchive& archive);
    virtual bool SaveValue(CBArchive& archive) const;

    double GetValue() const { return m_dValue; }
    double GetUnitValue() const;

    // value in the display unit.
    void SetValueAndString(double value, const QString& text);
    // value in the internal unit.
    void SetValueAndStringIfNeeded(double value, const QString& text);
    CBValue& operator=(double value);
    void SetValue(const double& value);
    // True when the entry unit is the current one and number and text match;
    // value is compared unconverted.
    bool IsEqual(double value, const QString& text) const;

    short GetPrecision() const;
    void SetPrecision(short decimals);
    double GetBoundForCurrentPrecision() const;

    // value in the display unit, as an editor evaluated it.
    bool Validate(QString& message, double value);
    void CopyValidator(const CBValue& other);

    // The operand is in the display unit.
    CBValue& operator+=(double operand);
    CBValue& operator-=(double operand);

signals:
    void signalValueChanged(DOUBLE value);

private:
    // The number in the display unit; small distances in rounded
    // representations are rounded only when asked.
    double ToDisplayUnit(bool rounded) const;
    void AddInDisplayUnit(double operand, bool subtract);

    double m_dValue;
    short m_sPrecision;
};
