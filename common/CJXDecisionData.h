/*
 * Declares the decision record: identity and ordering come from the number alone, so sorted
 * containers and lookups treat decisions with the same number as one item, whatever their names.
 */
#pragma once

#include <QString>

// One decision of a decision tree: a number and a name. Decisions compare by
// their number only.
class CJXDecisionData {
public:
    CJXDecisionData(int id, QString name);
    CJXDecisionData(const CJXDecisionData& other);
    CJXDecisionData& operator=(const CJXDecisionData& other);
    virtual ~CJXDecisionData();

    virtual void Copy(const CJXDecisionData& other);
    virtual bool operator==(const CJXDecisionData& other) const;
    virtual bool operator<(const CJXDecisionData& other) const;

    bool operator!=(const CJXDecisionData& other) const { return !(*this == other); }
    // Greater means neither equal nor less: with numbers 5 and 3, 5 > 3 holds because 5 == 3 and 5
    // < 3 are both false.
    bool operator>(const CJXDecisionData& other) const { return !(*this == other) && !(*this < other); }
    bool operator<=(const CJXDecisionData& other) const { return *this < other || *this == other; }
    bool operator>=(const CJXDecisionData& other) const { return !(*this < other); }

    int GetDecisionID() const { return m_iDecisionID; }
    void SetDecisionID(int id);
    QString GetName() const { return m_strName; }
    void SetName(QString name);

private:
    int m_iDecisionID;
    QString m_strName;
};
