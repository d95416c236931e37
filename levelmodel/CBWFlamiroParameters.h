#pragma once

#include "basemodel/CBObject.h"
#include "levelmodel/CBWGeneralParameters.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWResultsParameters.h"

class CBArchive;

// The parameters of a levelling work: results, measurement and general
// parameters, changed, copied, reset and stored together. Its record also
// carries the counter of reading numbers from one document to the next.
class CBWFlamiroParameters : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 909000;

    explicit CBWFlamiroParameters(CBObject* parent = nullptr, const char* name = nullptr);
    // The source must not be null.
    explicit CBWFlamiroParameters(
        const CBWFlamiroParameters* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWFlamiroParameters() override;

    int GetClassID() const override;
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;

    CBWFlamiroParameters& operator=(const CBWFlamiroParameters& other);

    void RestoreDefaults();

    // Reached directly by the work, the grid's points and the results
    // calculator; a change of any of them is a change of the container.
    CBWResultsParameters m_ResultsParameters;
    CBWMeasurementParameters m_MeasurementParameters;
    CBWGeneralParameters m_GeneralParameters;

private:
    void Init();
};
