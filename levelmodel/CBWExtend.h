#pragma once

#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWResultXy.h"

#include <QList>

class CBArchive;

// The extension tubes mounted on the sensor, at most twelve, and a further
// length entered by hand (millimetres). Their sum is taken off the y result
// of the readings that carry them.
class CBWExtend : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 904000;
    static const int MAXIMUM_TUBES = 12;

    explicit CBWExtend(CBObject* parent = nullptr, const char* name = nullptr);
    explicit CBWExtend(const CBWExtend* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBWExtend() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;

    // Copies the lengths; announces the change once.
    CBWExtend& operator=(const CBWExtend& other);

    // Refused, with an error recorded, when twelve tubes are mounted.
    bool AddOffsetTube(const CBValue& a_rTubeLength);
    bool RemoveTubeAt(int index);
    // Removes the first tube of exactly this length.
    bool RemoveTube(const CBValue& length);
    void RemoveAll();
    // Changes a mounted tube; the list itself announces nothing.
    void SetTubeAt(int index, const CBValue& length);
    void SetManual(const CBValue& length);
    void SetManualLength(double millimetres);

    int GetTubeCount() const { return m_Tubes.size(); }
    // Null outside the list.
    const CBValue* GetTubeAt(int index) const;
    const CBValue& GetManual() const { return m_ManualLength; }

    // (0, all lengths together); y is undefined when one length is.
    CBWResultXy GetResult() const;

private:
    void Init();

    QList<CBValue*> m_Tubes; // owned
    CBValue m_ManualLength;
};
