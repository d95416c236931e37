#pragma once

#include "basemodel/CBErrorHandler.h"

#include <QObject>

class CBArchive;
class QFile;

// Root of every model class: class ID, change state, propagation of changes
// up the tree of model objects, and storing itself in an archive and a whole
// document in a file.
class CBObject : public QObject, public CBErrorHandler {
    Q_OBJECT
public:
    // State bits; an object with no bit set is new.
    enum EState {
        STATE_LOADED = 1,
        STATE_MODIFIED = 2,
        STATE_CHILD_MODIFIED = 4,
        STATE_PARENT_NOTIFIED = 8,
    };

    // Pass every change on, even when the object is already marked.
    static bool s_bAlwaysNotifyOnChange;

    explicit CBObject(QObject* parent = nullptr, const char* name = nullptr);
    ~CBObject() override;

    // Connects the child's change notification to this object (once).
    bool ConnectChild(CBObject* child);
    void DisconnectChild(CBObject* child);

    bool IsModified() const { return (m_iState & (STATE_MODIFIED | STATE_CHILD_MODIFIED)) != 0; }
    bool IsNew() const { return m_iState == 0; }
    bool IsParentNotified() const { return (m_iState & STATE_PARENT_NOTIFIED) != 0; }
    bool IsLoaded() const { return (m_iState & STATE_LOADED) != 0; }

    // The root's own ID (300000) is reached only by a qualified call.
    virtual int GetClassID() const = 0;
    // Bits 0 clear the state instead.
    virtual void SetState(int bits, bool recursive);
    virtual void ClearState(bool recursive);
    const char* ClassName() const override;

    // Open and close the object's record in the archive.
    virtual bool Begin(CBArchive& archive, int classID);
    virtual bool End(CBArchive& archive, int classID);

    // A document file: what SerializeHeader writes, then the archive records
    // of Serialize. Save replaces the file only when everything was written.
    virtual bool Load(const QString& fileName);
    virtual bool Save(const QString& fileName);

    // Documents read (loading true) or write their header here, at the
    // current position of the open file.
    virtual bool SerializeHeader(QFile& file, bool loading);
    virtual bool Serialize(CBArchive& archive);

signals:
    void signalModified();
    void signalChildModified();
    void signalChangeHappen(long id, long change);

public slots:
    void slotChildModified();
    void slotModified();

protected:
    // Called by Load after Serialize, on success and on failure, with the
    // archive still open; documents take the file dates from it.
    virtual void LoadFinished(CBArchive& archive);

    int m_iState;
};
