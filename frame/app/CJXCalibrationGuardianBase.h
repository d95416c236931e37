#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

// A common class by name; it lives in the framework, which its reminder texts
// and data-directory file need.
// Decides when the user is to be reminded that a sensor's calibration (valid
// for two years) runs out, and gives the reminder text. The date of the last
// reminder per sensor is kept in a small file in the data directory, so the
// limits hold across restarts and across the programs.
class CJXCalibrationGuardianBase : public QObject {
    Q_OBJECT
public:
    // 1 is a sensor; every other value (hence the fixed int) is a laser.
    enum ELaserOrSensorType : int { LASER = 0, SENSOR = 1 };

    CJXCalibrationGuardianBase();
    ~CJXCalibrationGuardianBase() override;

    virtual bool IsWarningMessageNeeded(
        const QString& requester, const QString& serialNumber, const QString& calibrationDate);
    virtual QString GetWarningMessageText(
        const QString& requester, const QString& serialNumber, ELaserOrSensorType type);
    virtual int GetSensorCalibrationTextId() const;
    virtual int GetLaserCalibrationTextId() const;

    void ClearAllData();
    void AddSensor(const QString& serialNumber, const QString& calibrationDate);
    static QDate GetCalibrationExpiredDate(const QDate& calibrationDate);
    int GetNotificationTime(int daysLeft) const;
    int GetSecondsToNextWarning(const QString& serialNumber) const;
    void AddWarningToList(const QString& requester, const QString& serialNumber, const QDateTime& due);
    bool LoadLastNotificationDate();
    bool SaveLastNotificationDate(const QString& serialNumber);

protected:
    // The clock all decisions are taken from; "today" is its date.
    virtual QDateTime CurrentDateTime() const;

private:
    typedef QPair<QString, QString> TRequest; // requester, serial number

    static QString NotificationFilePath();
    QDate Today() const { return CurrentDateTime().date(); }

    QMap<QString, QString> m_aSensors; // serial number -> expiry date
    QMap<TRequest, QDateTime> m_aWarnings; // -> next warning due
    QMap<QString, QString> m_aNotifications; // serial number -> last warning date
};
