#pragma once

// The feet results graph on the program's train controller: machine trains
// with manual measurements, a picture folder of the test's own (missing
// pictures draw nothing; a test writes one-colour pictures under the
// dictionary's names) and the graph with its drawn picture readable.

#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/tests/ShaftShellFixture.h"
#include "basemodel/CBBaseMeasurement.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// The graph with its protected parts reachable.
class FeetGraphProbe : public CSHFeetResultsControl {
public:
    using CSHFeetResultsControl::DrawCorrectionArrow;
    using CSHFeetResultsControl::DrawFoot;
    QImage Graph() const { return m_GraphPixmap.toImage().convertToFormat(QImage::Format_ARGB32); }
    void ForgetGraph() { m_GraphPixmap = QPixmap(); }
    bool HasGraph() const { return !m_GraphPixmap.isNull(); }
    void SetFirstMachine(int index) { m_iFirstMachine = index; }
    int SelectedSlot() const { return m_iSelectedMachine; }
    int SelectedFootIndex() const { return m_iSelectedFoot; }
};

class FeetGraphTest : public ShaftShellTest {
protected:
    void SetUp() override
    {
        ShaftShellTest::SetUp();
        CDSDisplayScheme::RemoveScheme();
        m_pictures = k4test::Sysroot() + "/feetpictures";
        ASSERT_TRUE(QDir().mkpath(m_pictures + "/images"));
        QFile::link(m_dataDir + "/fonts", m_pictures + "/fonts");
        qputenv("DBDIR", m_pictures.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        k4test::UseEnglishTexts(FeetTexts());
    }

    static QMap<int, QString> FeetTexts()
    {
        QMap<int, QString> texts = Texts();
        texts.insert(1852, "Temperature!");
        return texts;
    }

    // A one-colour picture under the dictionary's name of the id.
    void WritePicture(long id, const QSize& size, const QColor& colour)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        WritePicture(id, image);
    }
    void WritePicture(long id, const QImage& image)
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(image.save(path, "png")) << path.toStdString();
        CDSDisplayScheme::RemoveScheme();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    }

    // A machine standing on one flange at its start (placement 0) or end.
    static void PutOnFlange(CBMachine* machine, int placement)
    {
        machine->RemoveAllFixations();
        ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false), nullptr);
        machine->SetFixationPlacement(CBMachine::EFixationPlacement(placement));
    }

    static CBPolygonLine* PolygonLine(long position) { return Train()->GetPolygon()->GetLineAt(position); }

    // Pixels that match, in an area or the whole picture.
    static int CountPixels(const QImage& image, const std::function<bool(const QColor&)>& match,
        const QRect& area = QRect())
    {
        const QRect box = area.isNull() ? image.rect() : area.intersected(image.rect());
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += match(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
    static bool IsArrowYellow(const QColor& c)
    {
        return c.alpha() > 30 && c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
    static bool IsBlack(const QColor& c)
    {
        return c.alpha() > 150 && c.red() < 60 && c.green() < 60 && c.blue() < 60;
    }
    static bool IsNear(const QColor& c, const QColor& wanted, int tolerance = 6)
    {
        return c.alpha() > 200 && qAbs(c.red() - wanted.red()) <= tolerance
            && qAbs(c.green() - wanted.green()) <= tolerance && qAbs(c.blue() - wanted.blue()) <= tolerance;
    }
    // Every pixel of the row between the two columns is drawn on.
    static bool RowCovered(const QImage& image, int y, int from, int to)
    {
        for (int x = from; x <= to; ++x)
            if (image.pixelColor(x, y).alpha() == 0)
                return false;
        return true;
    }
    // The smallest rectangle of the pixels that match.
    static QRect Bounds(const QImage& image, const std::function<bool(const QColor&)>& match)
    {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (match(image.pixelColor(x, y)))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    QString m_pictures;
};
