#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"

#include <QLinkedList>
#include <QString>

class CBArchive;
class CBMachine;

// One support plane of a machine: a foot, a flange or a bearing. It holds the
// plane's reference distance within the machine, its thermal growth and
// simulated moves per direction; a fixed fixation is not moved when
// corrections are computed.
class CBFixation : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 308000;

    enum EFixationType : int {
        FIXATION_TYPE_FOOT = 0,
        FIXATION_TYPE_FLANGE = 1,
        FIXATION_TYPE_BEARING = 2,
        // No fixations at all, where a machine's fixation type is changed.
        FIXATION_TYPE_NONE = 3,
    };

    explicit CBFixation(QObject* parent = nullptr, const char* name = nullptr);
    // Copies the common data and takes the source's machine; emits nothing.
    CBFixation(const CBFixation* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBFixation() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual EFixationType GetFixationType() const = 0;
    virtual bool IsThermalGrowthAvailable() const = 0;
    // The first fixation stands at the machine's origin and needs no distance.
    virtual bool CheckBeforeResults(bool isFirstFixation);
    // Mirrors the fixation for the view from the other side of the train.
    virtual void Flip();

    CBFixation& operator=(const CBFixation& other);
    // The data every kind of fixation has, without the machine link.
    void CopyCommonData(const CBFixation* source);

    CBValue& GetReferenceDistance() { return m_ReferenceDistance; }
    const CBValue& GetReferenceDistance() const { return m_ReferenceDistance; }
    CBValue& GetXThermalGrowth() { return m_XThermalGrowth; }
    const CBValue& GetXThermalGrowth() const { return m_XThermalGrowth; }
    CBValue& GetYThermalGrowth() { return m_YThermalGrowth; }
    const CBValue& GetYThermalGrowth() const { return m_YThermalGrowth; }
    // value in the display unit, with its entered text.
    void SetReferenceDistance(double value, const QString& text);
    void SetXThermalGrowth(double value, const QString& text);
    void SetYThermalGrowth(double value, const QString& text);

    bool GetFixed() const { return m_bFixed; }
    void SetFixed(bool fixed);

    CBMachine* GetMachine() const { return m_pMachine; }
    // A null machine leaves the link as it is.
    void SetMachine(CBMachine* machine);
    bool GetVSupport() const;

    QString GetFixationTypeName() const;
    static QString GetFixationTypeName(EFixationType type);
    static QLinkedList<EFixationType>& GetAvailableFixationTypes();

    // Millimetres; the undefined value stores 0.
    void SetSimulatorValue(double value, EDirection direction);
    // A fixation between the ends of a machine with more than two answers
    // the straight line between the end fixations' values.
    double GetSimulatorValue(EDirection direction) const;
    void ClearSimulatorValue();
    // The undefined value adds one step of the current unit.
    void AddSimulatorValueChange(double change, EDirection direction);

    static bool ValidateReferenceDistance(void* value, void* context, QString& message);
    static bool ValidateThermalGrowth(void* value, void* context, QString& message);

signals:
    void signalFixationFixed();

public slots:
    void slotMachineDestroyed();

private:
    void InitValues();
    void ConnectValues();
    void CopyValues(const CBFixation& source);
    double StoredSimulatorValue(EDirection direction) const;

    static QLinkedList<EFixationType> m_aFixationTypes;

    CBValue m_XThermalGrowth;
    CBValue m_YThermalGrowth;
    CBValue m_ReferenceDistance;
    bool m_bFixed = false;
    CBMachine* m_pMachine = nullptr;
    double m_aSimulatorValue[2] = { 0.0, 0.0 };
};
