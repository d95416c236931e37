#pragma once

#include "frame/popups/CJXFileController.h"

#include <QString>

// The levelling programs' file controller: loads, saves, autosaves and
// creates a levelling work through the grid controller, which owns it. The
// flatness program derives its own from it.
class CWEFileController : public CJXFileController {
    Q_OBJECT
public:
    static const char* const FILE_EXTENSION;

    CWEFileController();
    ~CWEFileController() override;

    // Makes a levelling file controller unless the program already has a
    // file controller.
    static void CreateInstance();
    // The program's file controller when it is a levelling one, else null.
    static CWEFileController* GetInstance();

    bool Save(const QString& path) override;
    bool New() override;
    bool CanOpenSave() override { return true; }
    // The base keeps a changed work changed through SetModified below.
    void Autosave() override { CJXFileController::Autosave(); }
    int GetMaxFiles() override { return 50; }
    QString GetDataFileExtension() const override;
    bool IsModified() override;
    void SetModified() override;
    bool LoadBusinessObject(const QString& path) override;
    bool SaveBusinessObject(const QString& path) override;
    bool LoadSampleBusinessObject() override;
    void SetCretionDateToNow() override;

protected:
    // A fresh view controller of the program's kind for a loaded work, at
    // its default viewport: a single line's here.
    virtual void RenewViewController();

private:
    void Init() { }
};
