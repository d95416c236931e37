#pragma once

#include "frame/popups/CJXFileController.h"

#include <QString>

// The shaft program's document controller: its document is the train of
// the train controller. It defines the new document, the clean-up after a
// load and before a save, the file extension and the number of files.
class CSHFileController : public CJXFileController {
    Q_OBJECT
public:
    static const char* const FILE_EXTENSION;

    CSHFileController();
    ~CSHFileController() override;

    // Makes the shaft file controller unless the program already has one.
    static void CreateInstance();
    // The program's file controller when it is the shaft one, else null.
    static CSHFileController* GetInstance();

    bool Save(const QString& name) override;
    bool New() override;
    bool CanOpenSave() override { return true; }
    int GetMaxFiles() override { return 500; }
    QString GetDataFileExtension() const override;
    bool IsModified() override;
    void SetModified() override;
    bool LoadBusinessObject(const QString& file) override;
    bool SaveBusinessObject(const QString& file) override;
    bool LoadSampleBusinessObject() override;
    void SetCretionDateToNow() override;

    // Turns the current train into the default new document.
    bool SetNewFileDefaults();
    // Re-reads the mains frequency and rebuilds the tolerance-table list.
    void ReloadToleranceTables();

private:
    // The train controller's state that belongs to one document.
    static void ForgetDocumentState();
};
