#pragma once

#include "basemodel/CBValue.h"
#include "common/JXTypes.h"

#include <QObject>
#include <QString>

// One of the common classes by name; it lives here because it wraps CBValue,
// which the common library is below.
// A model value for the Vesk displays: every change of the wrapped value is
// told as the bare number and as a text with the unit of the settings.
class CJXVeskValue : public QObject {
    Q_OBJECT
public:
    explicit CJXVeskValue(QObject* parent = nullptr, const char* name = nullptr);
    explicit CJXVeskValue(CBBaseValue::ERepresentation representation);
    explicit CJXVeskValue(const CBValue& source);
    // The copy is not wired; ConnectSignals() wires it.
    CJXVeskValue(const CJXVeskValue& other);
    ~CJXVeskValue() override;

    virtual CJXVeskValue& operator=(const CJXVeskValue& other);

    bool Init();
    // Never doubles the connection.
    bool ConnectSignals();
    void DisconnectSignals();

    // "---" for the undefined value.
    QString GetFormatedString() const;

    // Set and read directly with the operations of the value type.
    CBValue m_Value;

signals:
    void signalValueChanged(DOUBLE a_dNewValue);
    void signalValueChanged(QString a_dNewString);

private slots:
    void slotValueChanged();
};
