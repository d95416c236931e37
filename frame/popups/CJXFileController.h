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

    // Byte copy, written beside the target and renamed over it only when
    // every byte was written: a failed copy leaves the old target whole.
    static bool CopyFile(const QString& source, const QString& target);
    static QString FileSizeToString(qint64 size);
    // A file name for word-wrapped questions and hints: a long one gets a
    // zero-width break chance after each character, so that a line too
    // narrow for it breaks the name instead of cutting both its ends.
    static QString BreakableName(const QString& name);
    // The path itself, or the first of path1, path12, ... that does not exist.
    static QString UniqueName(const QString& path);

    virtual bool Load(const QString& name);
    virtual bool Save(const QString& name);
    virtual bool New();
    virtual void Autosave();
    virtual bool RestoreAutosave();
    virtual bool RestoreAutosaveAccordingToResumePolicy();
    virtual bool IsAutosaveAvailable() const;
    virtual QList<QFileInfo> GetFiles();
    // Removal keeps the latest removed document for one undo; the one
    // removed before is deleted for good.
    virtual bool RemoveFile(const QString& name);
    virtual QString FileToRestore() const;
    virtual bool RestoreFile();
    virtual bool RenameFile(const QString& oldName, const QString& newName);
    virtual bool CanOpenSave() = 0;
    virtual int GetMaxFiles() = 0;
    virtual QString GetFilesDirectory() const;
    virtual QString GetDataFileExtension() const = 0;
    virtual bool IsModified() = 0;
    // Marks the document changed: again after an autosave (the autosave file
    // is no save of the user's, yet a program's save may clear the changed
    // state), and after a restore of work that no saved file holds.
    virtual void SetModified() { }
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

    static const char* const DELETED_FILE_SUFFIX;
    static const char* const AUTOSAVE_FILE_BASENAME;
    static const double FILESIZE_STRING_MAX;

    // The current document's file; null for a document never saved.
    QString m_strCurrentFile;
    bool m_bJustInitialised = true;

signals:
    void signalLoadedBusinessObject();

protected:
    // The two halves of New, for programs that clear parts of their
    // document between them: the replaced document goes to the autosave file
    // when it holds work the saved file lacks; then the sample document
    // replaces it and the current name is forgotten.
    void AutosaveReplacedDocument();
    bool StartSampleDocument();

    static CJXFileController* s_pInstance;

private:
    // True when the autosave file and `file` can both be read and hold the
    // same bytes; `readable`, when given, tells whether both could be read.
    bool AutosaveIsCopyOf(const QString& file, bool* readable = nullptr) const;
    // Plain files of the files directory matching the pattern, in name order.
    QList<QFileInfo> ListFiles(const QString& pattern) const;
    // Documents removed with RemoveFile and not yet deleted for good.
    QList<QFileInfo> RemovedFiles() const;
};
