#pragma once

#include "basemodel/CBMeasurementWork.h"
#include "levelmodel/CBWFlamiroParameters.h"

// The levelling document: the identity of a measurement document, the
// parameters of the job and its grid.
class CBWFlamiroWork : public CBMeasurementWork {
    Q_OBJECT
public:
    static const int CLASS_ID = 910000;

    explicit CBWFlamiroWork(CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWFlamiroWork() override;

    int GetClassID() const override;

    CBWFlamiroParameters& GetParameters() { return m_Parameters; }
    const CBWFlamiroParameters& GetParameters() const { return m_Parameters; }
    // Set only while the work stores itself as a template, which then
    // carries no readings.
    bool IsTemplate() const { return m_bTemplate; }
    void SetModified();

private:
    void Init();

    CBWFlamiroParameters m_Parameters;
    bool m_bTemplate;
};
