#pragma once

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QString>

#include <memory>

// A data directory ($DBDIR) of the test's own with the settings files the
// test writes; the profile is released at the end so the next test gets a
// fresh one.
class ProfileFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // A profile an earlier test left (a line editor looks up its keymap
        // through it) would still write to that test's folder.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        m_dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(m_dataDir);
        qputenv("DBDIR", m_dataDir.toLocal8Bit());
    }
    void TearDown() override
    {
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
        qunsetenv("KTROCFROOT");
    }

    QString FilePath(const QString& base) const { return m_dataDir + "/" + base + ".ini"; }
    void WriteIni(const QString& base, const QByteArray& text)
    {
        ASSERT_TRUE(k4test::WriteFile(FilePath(base), text));
    }
    QByteArray ReadIni(const QString& base) const { return k4test::ReadFile(FilePath(base)); }

    // The file as another program would read it now.
    std::unique_ptr<QSettings> Reader(const QString& base) const
    {
        return std::make_unique<QSettings>(FilePath(base), QSettings::IniFormat);
    }

    CSAApplicationProfile* Profile() { return CJXSingleton<CSAApplicationProfile>::GetInstance(); }

    QString m_dataDir;
};
