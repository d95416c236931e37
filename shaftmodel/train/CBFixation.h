#pragma once

#include "basemodel/CBObject.h"

class CBMachine;

// One support plane of a machine: a foot, a flange or a bearing. A fixed
// fixation is not moved when corrections are computed.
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
    CBFixation(const CBFixation* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBFixation() override;

    int GetClassID() const override { return CLASS_ID; }
    virtual EFixationType GetFixationType() const = 0;
    virtual bool IsThermalGrowthAvailable() const = 0;

    CBFixation& operator=(const CBFixation& other);

    bool GetFixed() const { return m_bFixed; }
    void SetFixed(bool fixed);

    CBMachine* GetMachine() const { return m_pMachine; }
    // A null machine leaves the link as it is.
    void SetMachine(CBMachine* machine);

signals:
    void signalFixationFixed();

public slots:
    void slotMachineDestroyed();

private:
    bool m_bFixed = false;
    CBMachine* m_pMachine = nullptr;
};
