#pragma once

#include "frame/popups/CJXFileController.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>

// A program's document controller on plain bytes, for the tests of the
// framework: files that do not start with "DOC" are damaged.
class BytesFileController : public CJXFileController {
public:
    explicit BytesFileController(const QString& extension)
        : m_strExtension(extension)
    {
    }
    bool CanOpenSave() override { return true; }
    int GetMaxFiles() override { return 10; }
    QString GetDataFileExtension() const override { return m_strExtension; }
    bool IsModified() override { return modified; }
    void SetModified() override { modified = true; }
    bool LoadBusinessObject(const QString& name) override
    {
        const QByteArray bytes = k4test::ReadFile(name);
        if (!bytes.startsWith("DOC"))
            return false;
        document = bytes;
        return true;
    }
    // A saved document is no longer changed, as a program's model is.
    bool SaveBusinessObject(const QString& name) override
    {
        if (!k4test::WriteFile(name, document))
            return false;
        modified = false;
        return true;
    }
    bool LoadSampleBusinessObject() override
    {
        document = "DOC sample";
        return true;
    }
    void SetCretionDateToNow() override { }
    static void Register(CJXFileController* controller) { s_pInstance = controller; }

    QByteArray document = "DOC start";
    bool modified = false;

private:
    QString m_strExtension;
};
