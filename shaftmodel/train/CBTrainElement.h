#pragma once

#include "basemodel/CBObject.h"

#include <QString>

class CBTrain;

// Base of the elements of a machine train, machines and couplings: a name,
// an element ID that copies keep, the link to the train and view options.
class CBTrainElement : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 327000;

    enum EElementType : int {
        ELEMENT_TYPE_MACHINE = 0,
        ELEMENT_TYPE_COUPLING = 1,
        // What the train answers for a position without element.
        ELEMENT_TYPE_NONE = 2,
    };

    // Bit of the mirror-view option: the element is drawn mirrored.
    static constexpr long MIRROR_VIEW = 1;

    explicit CBTrainElement(CBObject* parent = nullptr, const char* name = nullptr);
    CBTrainElement(CBTrain* train, CBObject* parent, const char* name);
    CBTrainElement(const CBTrainElement* source, CBObject* parent, const char* name);
    ~CBTrainElement() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual CBTrainElement& operator=(const CBTrainElement& other);
    virtual double GetTotalLength() = 0;
    virtual EElementType GetElementType() const = 0;
    virtual void PropagateError(long kind, long messageID, const QString& method, const QString& text) = 0;
    virtual bool CheckBeforeResults(long& elementID) = 0;
    virtual void RemoveAllMeasurements() = 0;

    void Init();

    const QString& GetName() const { return m_strName; }
    // byUser marks the element as named by the user; nothing clears that.
    void SetName(const QString& name, bool byUser);
    bool IsNamedByUser() const { return m_bNamedByUser; }

    long GetMirrorViewOption() const { return m_lMirrorViewOption; }
    void SetMirrorViewOption(long option);

    long GetElementID() const { return m_lElementID; }

    CBTrain* GetTrain() const { return m_pTrain; }
    void SetTrain(CBTrain* train);

signals:
    void signalClearMovePointsCacheFlag();

public slots:
    void slotTrainDestoyed();

protected:
    // The name without change signals, for copies that keep their source's.
    void AssignName(const QString& name) { m_strName = name; }

private:
    void DisconnectFromTrain(bool keepOwnerLink);

    static long s_lNextElementID;

    CBTrain* m_pTrain = nullptr;
    QString m_strName;
    bool m_bNamedByUser = false;
    long m_lMirrorViewOption = 0;
    long m_lElementID = 0;
};
