#pragma once

#include "basemodel/CBObject.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// QLinkedList is deprecated in Qt 5.15 but is the type this list has always
// had; keep the deprecation notice out of every build.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")
#include <QLinkedList>

// The laser of a measuring unit: its type and serial number.
class CBLaser : public CBObject {
    Q_OBJECT
public:
    enum ELaserType : int {
        LASER_TYPE_0 = 0,
        LASER_TYPE_1 = 1,
        LASER_TYPE_2 = 2,
        LASER_TYPE_3 = 3,
        LASER_TYPE_4 = 4,
        LASER_TYPE_5 = 5,
        LASER_TYPE_6 = 6,
    };

    static const int CLASS_ID = 353000;

    explicit CBLaser(QObject* parent = nullptr, const char* name = nullptr);
    CBLaser(const CBLaser* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBLaser() override;

    void Init();

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    virtual void ClearMeasurementData();

    CBLaser& operator=(const CBLaser& other);

    ELaserType GetLaserType() const { return m_eLaserType; }
    void SetLaserType(ELaserType type);
    const QString& GetSerialNumber() const { return m_strSerialNumber; }
    void SetSerialNumber(QString serialNumber);

    QString GetLaserTypeName() const;
    static QString GetLaserTypeName(ELaserType type);
    double GetLaserRangeValue() const;

    // The types offered to the user, in the order they are offered.
    static QLinkedList<ELaserType>& GetAvailableLaserTypeEnum();
    static QList<QString> GetAvaialableLaserTypeString();

signals:
    void signalLaserTypeChanged(int a_iLaserType);
    void signalLaserSerialNumberChanged(QString a_strSerialNumber);

private:
    ELaserType m_eLaserType;
    QString m_strSerialNumber;

    static QLinkedList<ELaserType> m_aLaserTypeList;
};

QT_WARNING_POP
