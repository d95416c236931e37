#pragma once

#include "devproto/CMDGyrentaTelegram.h"

#include <QString>
#include <QVector>

// Reads the sensor's identification and linearization tables: a sequence of
// tokens, each ended by '+', '-' or a blank, the character in front of a
// token being its sign.
class CMDGyrentaInternalParametersTelegram : public CMDGyrentaTelegram {
public:
    enum EMode : int {
        MODE_HEADER = 0,
        MODE_TABLE1 = 1,
        MODE_TABLE2 = 2,
        MODE_INCLINOMETER_HEADER = 3,
        MODE_INCLINOMETER_TABLE = 4
    };

    CMDGyrentaInternalParametersTelegram();
    ~CMDGyrentaInternalParametersTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    static CJXValueSet GetSupportedValuesSet();

    // Stores the token [begin, end) of the answer data as the state and the
    // token index say; returns the next state.
    EMode SetInternalValue(int begin, int end, int index, EMode mode, unsigned char sign);

    QString m_SerialNumber;
    QString m_SecondText;
    double m_dPlainDistance;
    int m_iField3;
    int m_iField4;
    int m_iInclinometerHeader;
    QVector<int> m_Table1;
    QVector<int> m_Table2;
    QVector<float> m_InclinometerTable;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
