#pragma once

#include "levelviews/CWEFileController.h"

#include <QString>

// The flatness program's file controller: surfaces in ".7ld" documents,
// shown on a rectangular view when loaded; a new document is made in the new
// surface wizard.
class CFLFileController : public CWEFileController {
    Q_OBJECT
public:
    static const char* const FILE_EXTENSION;

    CFLFileController();
    ~CFLFileController() override;

    // Makes the controller unless the program already has a file controller.
    static void CreateInstance();
    // The program's file controller (made when missing).
    static CJXFileController* GetInstance();

    QString GetDataFileExtension() const override;

protected:
    void RenewViewController() override;
};
