#pragma once

#include "common/compat/Q3PtrList.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTrainElement.h"

#include <QString>

class CBTrain;

// The machine element of a train: it stands on an ordered list of
// fixations and may be the static machine of the train, the one that is not
// to be moved.
class CBMachine : public CBTrainElement {
    Q_OBJECT
public:
    static const int CLASS_ID = 312000;
    // The fixed bound of the fixation list, whatever the settings allow.
    static constexpr long MAXIMUM_NUMBER_OF_FIXATIONS = 20;

    // The kinds are told apart by their translated names only.
    enum EMachineType : int {
        MACHINE_TYPE_DEFAULT = 0,
    };
    // The five measuring points of the vibration measurements.
    enum EMeasurements : int {
        VIBRO_POINT_0 = 0,
        VIBRO_POINT_1 = 1,
        VIBRO_POINT_2 = 2,
        VIBRO_POINT_3 = 3,
        VIBRO_POINT_4 = 4,
    };
    static constexpr int NUMBER_OF_VIBRO_POINTS = 5;

    explicit CBMachine(CBObject* parent = nullptr, const char* name = nullptr);
    CBMachine(CBTrain* train, CBObject* parent, const char* name);
    CBMachine(const CBMachine* other, CBObject* parent, const char* name);
    ~CBMachine() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    double GetTotalLength() override;
    EElementType GetElementType() const override { return ELEMENT_TYPE_MACHINE; }
    void PropagateError(long kind, long messageID, const QString& method, const QString& text) override;
    bool CheckBeforeResults(long& elementID) override;
    void RemoveAllMeasurements() override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBMachine& operator=(const CBMachine& other);

    void Init();

    EMachineType GetMachineType() const { return m_eMachineType; }

    bool IsStatic() const { return m_bStatic; }
    void SetStatic(bool isStatic);

    // With the rules of user actions: one type per machine, a flange only
    // alone, and the limit of the settings.
    CBFixation* AddFixation(long index, CBFixation::EFixationType type);
    CBFixation* AddFixation(long index, CBFixation::EFixationType type, bool checkRules);
    void RemoveAllFixations();
    CBFixation* GetFixationAt(long index) const;
    long GetNumberOfFixations() const { return long(m_Fixations.count()); }
    long GetNumberOfTypedFixations(CBFixation::EFixationType type) const;
    void SetFixationsFixed(bool fixed);
    void SetFootKeepShims(bool keep);
    void CopyListOfFixations(const CBMachine& other);

signals:
    void signalStaticMachineChanged(bool a_bChange, long a_lMachineId);
    void signalFixationFixed();

private:
    CBFixation* CreateFixationCopy(const CBFixation& source);
    void AttachFixation(CBFixation* fixation);

    EMachineType m_eMachineType = MACHINE_TYPE_DEFAULT;
    bool m_bStatic = false;
    Q3PtrList<CBFixation> m_Fixations;
};
