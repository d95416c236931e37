#pragma once

#include "basemodel/CBKorvathenZorIrir.h"
#include "basemodel/CBObject.h"
#include "common/CJXUnit.h"

#include <QDateTime>
#include <QString>

// Base of every stored measurement document: its ID, who created and last
// modified it on which device and when, the units it was made in, and the
// document header written in front of its records.
class CBMeasurementWork : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 314000;

    explicit CBMeasurementWork(CBObject* parent = nullptr, const char* name = nullptr);
    CBMeasurementWork(
        const CBMeasurementWork* source, CBObject* parent = nullptr, const char* name = nullptr);
    ~CBMeasurementWork() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;
    virtual CBMeasurementWork& operator=(const CBMeasurementWork& other);
    virtual void ResetMeasurementWork();

    void Init();

    const QString& GetID() const { return m_strID; }
    const QString& GetCreator() const { return m_strCreator; }
    const QString& GetModifier() const { return m_strModifier; }
    const QString& GetCreatingDeviceId() const { return m_strCreatingDeviceId; }
    const QString& GetModifingDeviceId() const { return m_strModifyingDeviceId; }
    const QDateTime& GetCreationDate() const { return m_CreationDate; }
    const QDateTime& GetModificationDate() const { return m_ModificationDate; }
    CJXUnit::EDistanceUnit GetDistanceUnit() const { return m_eDistanceUnit; }
    CJXUnit::ETemperatureUnit GetTemperatureUnit() const { return m_eTemperatureUnit; }

    void SetModificationDate(const QDateTime& date) { m_ModificationDate = date; }
    void SetCretionDateToNow() { m_CreationDate = QDateTime::currentDateTime(); }
    void SetDistanceUnit(CJXUnit::EDistanceUnit unit);
    void SetTemperatureUnit(CJXUnit::ETemperatureUnit unit);
    void SetFileHeaderLongFileName(const QString& name);
    void SetZorIrerurInfos(const QString& user2, const QString& user3, const QString& user4,
        const QString& user5, const QString& user6, const QString& user7, const QString& user8);

    // The document's header, for the documents that derive from this class.
    CBKorvathenZorIrir& GetFileHeader() { return m_FileHeader; }
    const CBKorvathenZorIrir& GetFileHeader() const { return m_FileHeader; }

    // What saving changes on the work besides writing it: the header (long
    // name, user), both dates and the state. Taken before a save and put
    // back when the save failed, so that the work stays as it was.
    struct SSaveStamp {
        CBKorvathenZorIrir header;
        QDateTime creationDate;
        QDateTime modificationDate;
        int state = 0;
    };
    SSaveStamp GetSaveStamp() const;
    virtual void RestoreSaveStamp(const SSaveStamp& stamp);

public slots:
    void slotWorkModified();

protected:
    // A loaded document keeps the modification date stored in its file.
    void LoadFinished(CBArchive& archive) override;

    CBKorvathenZorIrir m_FileHeader;

private:
    void CopyFrom(const CBMeasurementWork& other);

    QString m_strID;
    QString m_strModifier;
    QString m_strCreator;
    QString m_strCreatingDeviceId;
    QString m_strModifyingDeviceId;
    QDateTime m_CreationDate;
    QDateTime m_ModificationDate;
    qint32 m_iReserved = 0;
    CJXUnit::EDistanceUnit m_eDistanceUnit = CJXUnit::DISTANCE_MM;
    CJXUnit::ETemperatureUnit m_eTemperatureUnit = CJXUnit::TEMPERATURE_CELSIUS;
};
