#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "compat/Q3PtrList.h"
#include "shaftmodel/train/CBFoot.h"

#include <QDateTime>
#include <QString>

class CBArchive;
class CBMachine;
class CBSFFoot;

// A soft-foot class by name; it lives here, below the soft-foot library, with
// the machine that owns it.
// One soft-foot measurement of one machine: its feet with their values and
// gaps, the minimum value from which on a foot counts as soft, the feet
// distance from which readings become soft-foot values, and when it was
// taken. The machine owns a list of them.
class CBSFFeetState : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 351000;
    // More feet are never made, whatever a caller asks.
    static constexpr long MAXIMUM_NUMBER_OF_FEET = 10;

    explicit CBSFFeetState(CBObject* parent = nullptr, const char* name = nullptr);
    // A measurement of the machine's feet, taken now.
    CBSFFeetState(CBMachine* machine, CBObject* parent, const char* name);
    // Without parent; a copy of other when it is given.
    explicit CBSFFeetState(const CBSFFeetState* other);
    ~CBSFFeetState() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;

    // Everything but the machine link.
    virtual CBSFFeetState& operator=(const CBSFFeetState& other);
    virtual const CBSFFoot* GetFootAt(CBFoot::ELocation location, int position) const;
    virtual CBSFFoot* GetFootAt(CBFoot::ELocation location, int position);
    virtual CBSFFoot* GetFootAt(int index);
    // rank 0 is the largest value; undefined values rank last and among
    // equal values the later foot ranks first.
    virtual CBSFFoot* GetSortedFootAt(long rank);
    virtual bool IsSorted() const { return true; }
    virtual double CalculateAvgGap();
    virtual double GetMaxSF() const;
    virtual bool IsEveryFootOk() const;
    virtual double CalculateAvgSF() const;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual void SetMinSF(double value);
    // value in the display unit, with its entered text.
    virtual void SetMinSFValueAndString(double value, const QString& text);
    virtual void SetMachine(CBMachine* machine);
    virtual bool IsGapsMeasurementNeeded();
    virtual bool InitializeTime();
    virtual const QDateTime& GetTime() const { return m_Time; }
    virtual void ClearAllFeet();
    virtual bool SerializeSoftFoot(CBArchive& archive);

    int GetFeetCount() const { return int(m_Feet.count()); }
    const CBSFFoot* GetFootAt(int index) const { return m_Feet[uint(index)]; }
    // false when the measurement has no such foot.
    bool SetSF(CBFoot::ELocation location, int position, double value);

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

    // Feet with a calculated value from low to high, both included.
    int GetFeetCount(double low, double high) const;
    int GetMeasuredFeetCount() const;
    int GetGapsMeasuredFeetCount() const;
    bool IsEveryFootMeasured() const;

    // 2 × pairs feet (at most 10), keyed anew and reset.
    bool ResetFeetState(long pairs);
    // Four feet for a machine on two fixations, none for any other.
    bool ResetFeetState(CBMachine* machine);
    bool CopyListOfFeet(const CBSFFeetState& other);
    // The feet as seen from the other end of the train.
    bool CopyAndFlipListOfFeet(const CBSFFeetState& other);
    void RemoveAllFeet();
    void SwitchFlags(int mask, bool on);

    // Feet distances are checked as the reference distance of the machine's
    // last fixation; context is the machine.
    static bool ValidateFeetDistance(void* value, void* context, QString& message);

public slots:
    void slotDestroyMachine(QObject* object);

private:
    void Init();
    CBSFFoot* FootAt(CBFoot::ELocation location, int position) const;
    // A copy of the foot linked to this measurement; null when it cannot be
    // made, after the error is recorded.
    CBSFFoot* CopyFoot(const CBSFFoot& foot, const char* method);

    Q3PtrList<CBSFFoot> m_Feet;
    CBValue m_MinSF;
    CBMachine* m_pMachine = nullptr;
    CBValue m_FeetDistance;
    bool m_bSensorOnPreviousMachine = false;
    QDateTime m_Time;
};
