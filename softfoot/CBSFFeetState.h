#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"

#include <QDateTime>
#include <QString>

class CBArchive;
class CBMachine;

// One soft-foot measurement of one machine: the minimum value from which on
// a foot counts as soft, the feet distance from which readings become
// soft-foot values, and when it was taken. The machine owns a list of them.
class CBSFFeetState : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 351000;

    explicit CBSFFeetState(CBObject* parent = nullptr, const char* name = nullptr);
    // A measurement of the machine, taken now.
    CBSFFeetState(CBMachine* machine, CBObject* parent, const char* name);
    // Without parent; a copy of other when it is given.
    explicit CBSFFeetState(const CBSFFeetState* other);
    ~CBSFFeetState() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    // Everything but the machine link.
    virtual CBSFFeetState& operator=(const CBSFFeetState& other);
    virtual void SetMinSF(double value);
    // value in the display unit, with its entered text.
    virtual void SetMinSFValueAndString(double value, const QString& text);
    virtual void SetMachine(CBMachine* machine);
    virtual bool InitializeTime();
    virtual const QDateTime& GetTime() const { return m_Time; }
    virtual bool SerializeSoftFoot(CBArchive& archive);

    CBValue& GetMinSF() { return m_MinSF; }
    double GetMinSF() const { return m_MinSF.GetValue(); }

    CBValue& GetFeetDistance() { return m_FeetDistance; }
    // value in the display unit, with its entered text.
    void SetFeetDistance(double value, const QString& text);
    void SetFeetDistance(const CBValue& value);

    CBMachine* GetMachine() const { return m_pMachine; }
    CBMachine* GetMeasuredMachine() const { return m_pMachine; }
    // The machine link, and the feet distance from the machine's last
    // fixation when it has more than one.
    void CopyMachineInformation(CBMachine* machine);

    bool IsSensorOnPreviousMachine() const { return m_bSensorOnPreviousMachine; }
    void SetSensorOnPreviousMachine(bool onPrevious);

    // Feet distances are checked as the reference distance of the machine's
    // last fixation; context is the machine.
    static bool ValidateFeetDistance(void* value, void* context, QString& message);

public slots:
    void slotDestroyMachine(QObject* object);

private:
    void Init();

    CBValue m_MinSF;
    CBMachine* m_pMachine = nullptr;
    CBValue m_FeetDistance;
    bool m_bSensorOnPreviousMachine = false;
    QDateTime m_Time;
};
