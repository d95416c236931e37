/*
 * A copyable value for one history label: its text, the moment it was set and an ID, written to
 * and read from an archive by Serialize.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class CBArchive;

// One named stage of the work in a document's history.
class CBHistoryLabelItem {
public:
    static const int CLASS_ID = 344000;

    // The ID is stored unchecked; CBHistoryLabel gives its initial label -2 and numbers user
    // labels from 1 upward.
    CBHistoryLabelItem(const QString& label, const QDateTime& dateTime, int id);
    CBHistoryLabelItem(const CBHistoryLabelItem& other);
    CBHistoryLabelItem& operator=(const CBHistoryLabelItem& other);
    virtual ~CBHistoryLabelItem();

    const QString& GetLabel() const { return m_strLabel; }
    void SetLabel(const QString& label) { m_strLabel = label; }
    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    QDate GetDate() const { return m_DateTime.date(); }
    QTime GetTime() const { return m_DateTime.time(); }
    const QDateTime& GetDateTime() const { return m_DateTime; }
    int GetClassID() const { return CLASS_ID; }

    bool Serialize(CBArchive& archive);

private:
    QString m_strLabel;
    QDateTime m_DateTime;
    int m_iID;
};
