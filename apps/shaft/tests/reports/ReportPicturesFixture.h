#pragma once

// The report fixture with measured trains, soft-foot measurements and a
// picture folder of the test's own: elements are drawn into an image page
// (one pixel per report unit) to measure where their pictures land.

#include "apps/shaft/tests/reports/ShaftReportsFixture.h"
#include "basemodel/CBBaseMeasurement.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "reports/CPSPainter.h"
#include "reports/CRElement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFoot.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QSize>

#include <initializer_list>

class ReportPicturesTest : public ShaftReportsTest {
protected:
    void SetUp() override
    {
        ShaftReportsTest::SetUp();
        k4test::UseEnglishTexts(PictureTexts());
    }

    // The shell's and the sections' texts with those of the pictures.
    static QMap<int, QString> PictureTexts()
    {
        QMap<int, QString> texts = ShaftShellTest::Texts();
        const QMap<int, QString> report = ReportTexts();
        for (auto it = report.begin(); it != report.end(); ++it)
            texts.insert(it.key(), it.value());
        texts.insert(1450, "No soft foot");
        texts.insert(1766, "Speed %1");
        texts.insert(2155, "Machines %1 to %2");
        texts.insert(2192, "Measurement %1");
        texts.insert(2194, "Smallest soft foot");
        texts.insert(2219, "Along 0-6");
        texts.insert(2220, "Along 9-3");
        texts.insert(2444, "Enter all dimensions");
        texts.insert(2552, "Soft foot");
        texts.insert(5049, "Horizontal graph");
        texts.insert(5055, "Vertical graph");
        return texts;
    }

    // Pictures from a folder of the test's own: missing ones draw nothing.
    void UseOwnPictures()
    {
        CDSDisplayScheme::RemoveScheme();
        const QString images = m_dataDir + "/images";
        QFile::remove(images);
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    }
    void WritePicture(long id, const QSize& size, const QColor& colour)
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
        // The cache keeps what it loaded before.
        CDSDisplayScheme::RemoveScheme();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    }

    // A soft-foot measurement of the machine's feet with the values in
    // millimetres by foot index (negative: not measured).
    static CBSFFeetState* AddSoftFoot(CBMachine* machine, std::initializer_list<double> values)
    {
        CBSFFeetState state(machine, nullptr, nullptr);
        int index = 0;
        for (double value : values) {
            if (CBSFFoot* foot = state.GetFootAt(index++); foot && value >= 0)
                foot->SetSF(value);
        }
        EXPECT_TRUE(machine->AddSoftFoot(state));
        return machine->GetLastSoftFoot();
    }

    // The element drawn alone on a white page picture, its viewport inside.
    static QImage DrawOnImage(CRElement& element, const QSize& page, const QRect& viewport)
    {
        QImage image(page, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            CPSPainter painter(&image, false);
            painter.SetPainting(true);
            painter.SetViewport(viewport);
            element.GetData();
            element.Draw(painter);
        }
        return image;
    }
    // The smallest rectangle holding every pixel of the colour (a few
    // levels off for smooth scaling); null when there is none.
    static QRect ColourBounds(const QImage& image, const QColor& colour, int tolerance = 12, int* count = nullptr)
    {
        QRect bounds;
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance
                    && qAbs(pixel.blue() - colour.blue()) <= tolerance) {
                    bounds |= QRect(x, y, 1, 1);
                    ++found;
                }
            }
        if (count)
            *count = found;
        return bounds;
    }
    // More than `least` pixels of the colour: a picture, not the edge of a text.
    static bool HasColourArea(const QImage& image, const QColor& colour, int least = 1000)
    {
        int count = 0;
        ColourBounds(image, colour, 6, &count);
        return count > least;
    }
};
