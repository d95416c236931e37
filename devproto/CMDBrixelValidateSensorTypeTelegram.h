#pragma once

#include "devproto/CMDGyrentaTelegram.h"

#include <QString>

// Asks a sensor in the Gyrenta framing which type and firmware it is (the
// one-letter question 'v') and classifies the answer: a Brixel sensor, a
// Gyrenta sensor, or neither, in which case the type name still tells a
// Brixel sensor left in its boot loader and one of the Lumovex line.
class CMDBrixelValidateSensorTypeTelegram : public CMDGyrentaTelegram {
public:
    CMDBrixelValidateSensorTypeTelegram();
    ~CMDBrixelValidateSensorTypeTelegram() override;

    int GetAnswerTimeout() const override;
    // Always 00 00 00 01 02 'X' 'v' and the '+' checksum tail: any sensor.
    QByteArray* CreateRequest() override;
    // The index behind the answer, -7 for data of 26 bytes or less, or the
    // framing's status.
    int ParseAnswer(const QByteArray& answer) override;
    int GetAnswerCrcChecksumType() const override;

    // The leading printable characters (33 to 126) among at most 30 bytes,
    // stored as the name or version length; 0 for a null pointer.
    int GetSensorTypNameLength(const unsigned char* data, unsigned int length);
    int GetSensorVersionNumberLength(const unsigned char* data, unsigned int length);
    // "2.17" of "2.17/1.4"; null without a version text.
    QString GetMajorVersion() const;
    // "1.4" of "2.17/1.4"; null without a '/' between two digits.
    QString GetMinorVersion() const;
    // Classifies the version and type name of the answer.
    void TakeSensorType();

    bool IsGyrentaDevice() const;
    bool IsBrixelDevice() const;
    bool IsBrixelUpgradeErrorDevice() const;
    bool IsLumovexDevice() const;

    static CJXValueSet GetSupportedValuesSet();

    QString m_SensorTypeName;
    int m_iSensorTypeNameLength;
    QString m_VersionNumber;
    int m_iVersionNumberLength;
    // CMDCommon::EDeviceType numbering: 0 none, 1 Brixel, 2 Gyrenta.
    int m_iSensorType;

    static const CJXValueSet m_ValueTypeMask;

private:
    void Init();
};
