#pragma once

#include "basemodel/CBObject.h"

#include <QList>
#include <QPair>
#include <QString>

class CBArchive;

// The general parameters of a levelling job: its zoom factor and a list
// of named numbers kept with the job.
class CBWGeneralParameters : public CBObject {
    Q_OBJECT
public:
    typedef QPair<QString, float> SNamedNumber;

    static const int CLASS_ID = 922000;

    explicit CBWGeneralParameters(CBObject* parent = nullptr, const char* name = nullptr);
    // Copies the zoom factor and the numbers; announces nothing.
    explicit CBWGeneralParameters(
        const CBWGeneralParameters* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWGeneralParameters() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    // A zoom factor of 0 or below, or not a number, loads as 1.0.
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWGeneralParameters& operator=(const CBWGeneralParameters& other);

    // The zoom factor only; the numbers stay.
    void RestoreDefaults();

    float GetCurrentZoomFactor() const { return m_fCurrentZoomFactor; }
    void SetCurrentZoomFactor(float factor);

    // Copied and stored as a whole; nothing else reads them.
    QList<SNamedNumber> m_NamedNumbers;

private:
    void Init();

    float m_fCurrentZoomFactor;
};
