#pragma once

#include "devproto/CMDGyrentaTelegram.h"

#include <QString>
#include <QVector>

// Reads the Brixel sensor's internal parameter block in the Gyrenta framing.
// The answer's length is worked out from its content: it is complete once
// the expected count of numbers followed each section name.
class CMDBrixelInternalParametersTelegram : public CMDGyrentaTelegram {
public:
    CMDBrixelInternalParametersTelegram();
    ~CMDBrixelInternalParametersTelegram() override;

    QByteArray* CreateRequest() override;
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerTimeout() const override;
    int GetAnswerHeaderType() const override;
    int GetAnswerCrcChecksumType() const override;
    bool IsComplete(const QByteArray* buffer, int& start, int& length) override;
    static CJXValueSet GetSupportedValuesSet();

    // Whether the section name and the count of numbers behind it lie in the
    // buffer from the position, with at least one more byte; the position
    // then moves behind the last number.
    virtual bool CheckParameter(const QByteArray* buffer, int& position, const char* name, int count) const;
    // The data length from the first data byte, 0 while incomplete.
    using CMDGyrentaTelegram::GetAnswerDataLength;
    virtual int GetAnswerDataLength(const QByteArray* buffer, int& start) const;

    QString m_SerialNumber;
    QString m_LinearizationDate;
    double m_dPlainDistance;
    int m_iFirstInteger;
    int m_iSecondInteger;
    int m_iInclinometerCount;
    QVector<double> m_DetectorTable;
    QVector<double> m_InclinometerTable;
    int m_iSoftwareType;

    static const char* const DETECTOR1_STRING;
    static const char* const INKLINOMETER_STRING;
    static const char* const SOFTWARE_TYPE_STRING;
    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
    int DecodeAnswer();
};
