#pragma once

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace k4test {

// The language folder of the editors' files: the test runs in
// "<sysroot>/app", so the common data directory "../common/data" lies in the
// sysroot; the English folder gets a keypad map in which every layout the
// editors select types the digits, the minus sign and the point with one
// tap. The working directory is restored at the end.
class EditorLanguageFolder {
public:
    EditorLanguageFolder()
        : m_oldDirectory(QDir::currentPath())
    {
        QDir().mkpath(Sysroot() + "/app");
        QDir::setCurrent(Sysroot() + "/app");
        QByteArray keymap = "[Global]\nKeyboardLayouts=7\n";
        const char* const names[] = { "capital_letters", "small_letters", "only_letters", "digits",
            "digits_short", "digits_calc", "digits_hex" };
        int n = 0;
        for (const char* name : names) {
            keymap += "[KeyboardLayout." + QByteArray::number(++n) + "]\nName=" + name + "\n";
            for (int key = 1; key <= 9; ++key)
                keymap += "K" + QByteArray::number(key) + ".1=" + QByteArray::number(key) + "\n";
            keymap += "K10.1=-\nK11.1=0\nK12.1=.\n";
        }
        Write("keymap.ini", keymap);
    }
    ~EditorLanguageFolder() { QDir::setCurrent(m_oldDirectory); }
    EditorLanguageFolder(const EditorLanguageFolder&) = delete;
    EditorLanguageFolder& operator=(const EditorLanguageFolder&) = delete;

    static QString Path() { return Sysroot() + "/common/data/english"; }
    static bool Write(const QString& name, const QByteArray& bytes)
    {
        return WriteFile(Path() + "/" + name, bytes);
    }

private:
    QString m_oldDirectory;
};

} // namespace k4test
