#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

// Base of the document controller each program supplies: loads and saves the
// current document through the program's model, keeps the autosave copy that
// lets work survive a restart, and remembers the last document file.
class CJXFileController : public QObject {
    Q_OBJECT
public:
    CJXFileController();
    ~CJXFileController() override;

    // The program's controller, or null before the program made it.
    static CJXFileController* GetInstance() { return s_pInstance; }
    static bool GetJustInitialised();
    static void SetJustInitialised(bool justInitialised);

    // Byte copy; false when a file cannot be opened or not every byte is written.
    static bool CopyFile(const QString& source, const QString& target);

    virtual bool Load(const QString& name);
    virtual bool Save(const QString& name);
    virtual bool New();
    virtual void Autosave();
    virtual bool RestoreAutosave();
    virtual QList<QFileInfo> GetFiles();
    virtual bool CanOpenSave() = 0;
    virtual int GetMaxFiles() = 0;
    virtual QString GetFilesDirectory() const;
    virtual QString GetDataFileExtension() const = 0;
    virtual bool IsModified() = 0;
    virtual void AutosaveCopyOfExistingFile();
    virtual bool LoadBusinessObject(const QString& name) = 0;
    virtual bool SaveBusinessObject(const QString& name) = 0;
    virtual bool LoadSampleBusinessObject() = 0;
    virtual void SetCretionDateToNow() = 0;
    virtual QString GetAutosaveDirectory() const;

    QString GetAutosaveFileName() const;
    void SetLastFileName(const QString& name);
    QString GetLastFileName() const;
    // True when the autosave file holds nothing the saved last file lacks.
    bool CompareAutosaveFileWithSavedOne();

    static const char* const AUTOSAVE_FILE_BASENAME;

    // The current document's file; null for a document never saved.
    QString m_strCurrentFile;
    bool m_bJustInitialised = true;

signals:
    void signalLoadedBusinessObject();

protected:
    static CJXFileController* s_pInstance;
};
