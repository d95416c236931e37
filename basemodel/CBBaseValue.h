#pragma once

#include "common/CJXUnit.h"

#include <QObject>
#include <QString>

class CBBusinessSettings;

// Root of the model's number type: the entered text, the kind of quantity,
// the unit the text was entered in, the validation callback and the change
// signals. Display units are chosen anew from the business settings on every
// call, so a change of the user's units shows at the next display or entry.
class CBBaseValue : public QObject {
    Q_OBJECT
public:
    enum ERepresentation {
        REPRESENTATION_NONE = 0,
        REPRESENTATION_DISTANCE = 1,
        REPRESENTATION_TEMPERATURE = 2,
        REPRESENTATION_ANGLE = 3,
        REPRESENTATION_TEMPERATURE_DIFFERENCE = 4,
        REPRESENTATION_MILI_DISTANCE = 5,
        REPRESENTATION_MILI_DISTANCE_HALF = 6,
        REPRESENTATION_MILI_DISTANCE_ROUNDED = 7,
        REPRESENTATION_HUNDREDTH_MM = 8,
    };

    // value points at a double in the display unit; false refuses the entry
    // with the reason in message.
    typedef bool (*ValidateMethod)(void* value, void* context, QString& message);

    static const int CLASS_ID = 303000;
    static const QString EMPTY_STRING; // "---", the text of an undefined value
    static const QString EMPTY_CHAR; // "-"

    explicit CBBaseValue(QObject* parent = nullptr, const char* name = nullptr);
    CBBaseValue(const CBBaseValue* source, QObject* parent, const char* name = nullptr);
    CBBaseValue(const CBBaseValue& other);
    ~CBBaseValue() override;

    virtual int GetClassID() const;
    virtual CBBaseValue& operator=(const QString& text);
    virtual CBBaseValue& operator=(const CBBaseValue& other);
    virtual bool operator==(const CBBaseValue& other) const;
    virtual bool operator!=(const CBBaseValue& other) const;
    virtual bool IsDefined() const = 0;
    virtual void SetUndefined() = 0;
    virtual QString GetEnteredString() const;
    virtual QString GetUndefinedString() const;
    virtual QString GetString(bool fixed) const;
    virtual void EmitChangedSignal() = 0;

    void SetValidateMethod(ValidateMethod method, void* context);

    ERepresentation GetRepresenting() const { return m_eRepresentation; }
    void SetRepresenting(ERepresentation representation);
    bool GetMiliUnitMode() const;
    void SetMiliUnitMode(bool on);

    int GetUnit() const { return m_sUnit; }
    void SetUnit(int unit);
    // The unit the current settings give for this representation.
    void SetUnit();

    void SetString(const QString& text);
    void SetString(const QString* text);

    int SelectDistanceUnit() const;
    int SelectUnit() const;

    void UseAngleUnit(CJXUnit::EAngleUnit unit);
    void UseSystemAngleUnit();

signals:
    void signalValueChanged(QString text);
    void signalModified();

protected:
    void Init();
    // The process-wide settings, created on first use; null only when they
    // cannot be had.
    static CBBusinessSettings* Settings();
    // The unit an entry takes under the given settings; the value's own angle
    // unit is not consulted here.
    int SettingsUnit(CBBusinessSettings& settings) const;

    QString m_sEnteredString;
    ValidateMethod m_pValidateMethod;
    void* m_pValidateContext;
    ERepresentation m_eRepresentation;
    short m_sUnit;
    CJXUnit::EAngleUnit m_eAngleUnit; // 0 follows the settings
};
