#pragma once

#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>

// A display scheme over a data directory of the test's own, into which the
// test writes one-colour pictures under the dictionary's names.
class SkinFixture : public testing::Test {
protected:
    void SetUp() override
    {
        CDSDisplayScheme::RemoveScheme();
        m_data = k4test::Sysroot() + "/skin";
        QDir().mkpath(m_data + "/images");
        qputenv("DBDIR", m_data.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        WritePicture(0, QSize(8, 8), NullColour());
    }
    void TearDown() override
    {
        CDSDisplayScheme::RemoveScheme();
        qunsetenv("DBDIR");
    }

    static QColor NullColour() { return QColor(255, 0, 255); }

    void WritePicture(long id, const QSize& size, const QColor& colour) const
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    // A transparent picture to paint into.
    static QImage Canvas(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    QString m_data;
};
