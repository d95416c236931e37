/*
 * Pixel tests of the machine-train control. Each test builds a train through the fixture and
 * writes plain or split pictures at the paths the display scheme gives for picture ids. It then
 * either paints the control and reads its background pixmap, or renders the train into an image,
 * and compares colours at chosen pixels. The checks cover how pictures are picked, placed,
 * mirrored, dimmed, layered and left out, and where speed and name texts land relative to them.
 * Coordinates assume the 320x200 control made in SetUp unless a test resizes it.
 */
#include "TrainControlFixture.h"

#include <QImage>
#include <QPainter>

namespace {

// Lets colour checks read as QColor equality; x and y must lie inside the image or pixelColor
// gives an invalid colour.
QColor PixelOf(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

class MachineTrainPictureTest : public TrainControlTest {
protected:
    // Each test gets its own 320x200 control, made after the fixture has set up texts and the
    // scheme; the tests' pixel coordinates depend on this size.
    void SetUp() override
    {
        TrainControlTest::SetUp();
        control = std::make_unique<CTestTrainControl>();
        control->resize(320, 200);
    }
    void TearDown() override
    {
        // The control is destroyed before the fixture removes the scheme and controller it was
        // built over.
        control.reset();
        TrainControlTest::TearDown();
    }
    QImage Background()
    {
        // Refresh and then grab, so the control has painted before its background pixmap is read;
        // converting to ARGB32 keeps alpha and makes exact colour comparisons independent of the
        // pixmap's own format.
        control->Refresh();
        control->grab();
        return control->GetBackgroundPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // A picture whose left half has one colour and right half another.
    void WriteHalves(long id, const QSize& size, const QColor& left, const QColor& right) const
    {
        // The whole image gets the right colour first, then the left half is painted over it: for
        // width 40, columns 0 to 19 get the left colour and 20 to 39 the right.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(right);
        QPainter painter(&image);
        painter.fillRect(0, 0, size.width() / 2, size.height(), left);
        painter.end();
        // The picture is saved where the scheme looks up this id, so the control loads it like any
        // scheme picture.
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        // A failing ASSERT here returns only from this helper; the failure is recorded and the
        // calling test runs on.
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    std::unique_ptr<CTestTrainControl> control;
};

TEST_F(MachineTrainPictureTest, StaticMachineWithoutFixationIsGreyWithGround)
{
    Build(2);
    CBMachine* left = MachineAt(0);
    left->SetMachineType(CBMachine::MACHINE_TYPE_3);
    // Kind -1 makes the machine static and gives it no fixation.
    SetFixations(left, -1);
    WritePicture(0x800000D, QSize(60, 40), QColor(255, 0, 0));
    WritePicture(0x8000004, QSize(4, 4), QColor(0, 0, 255));
    WritePicture(0x8000015, QSize(320, 200), QColor(0, 255, 0));
    WritePicture(0x800002A, QSize(320, 200), QColor(0, 255, 0));
    control->m_bShowUnit = false;
    left->SetName(QString(), false);
    const QImage image = Background();
    // The red 60x40 picture has its top-left at (6, 59); at its centre (30, 30) it must show as
    // the grey (87, 87, 87) rather than red.
    EXPECT_EQ(PixelOf(image, 6 + 30, 59 + 30), QColor(87, 87, 87));
    // The 4x4 blue picture covers the same corner and keeps its own colour.
    EXPECT_EQ(PixelOf(image, 6 + 1, 59 + 1), QColor(0, 0, 255));
    // No fixation picture: nothing green anywhere.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_NE(PixelOf(image, x, y), QColor(0, 255, 0)) << x << "," << y;
    // White maps to full grey, so the greying keeps the top of the range.
    EXPECT_EQ(CSHMachineTrainControl::GreyOf(255, 255, 255), 255);
}

TEST_F(MachineTrainPictureTest, ShapeIdsAndMirroredRightMachine)
{
    struct SCase {
        int type;
        long id;
    };
    Build(2);
    CBMachine* right = MachineAt(2);
    // Types 13, 15 and 22 share one shape id; each case is checked on the machine at element 2.
    for (const SCase& c : { SCase { 13, 0x8000002 }, SCase { 15, 0x8000002 }, SCase { 22, 0x8000002 },
             SCase { 14, 0x8000006 }, SCase { 1, 0x800000E }, SCase { 12, 0x8000011 } }) {
        right->SetMachineType(CBMachine::EMachineType(c.type));
        EXPECT_EQ(CSHMachineTrainControl::GetMachineShapePixmapId(right), c.id) << c.type;
    }
    // A null machine has no shape and gives -1.
    EXPECT_EQ(CSHMachineTrainControl::GetMachineShapePixmapId(nullptr), -1);

    right->SetMachineType(CBMachine::MACHINE_TYPE_13);
    right->SetName(QString(), false);
    control->m_bShowUnit = false;
    SetFixations(right, 2);
    right->SetFixationsFixed(false);
    // 40x30 picture: red in columns 0 to 19, blue in 20 to 39.
    WriteHalves(0x8000002, QSize(40, 30), QColor(255, 0, 0), QColor(0, 0, 255));
    // Only bit 0 of the option counts as mirrored, so option 1 swaps the halves while 0 and 2
    // leave them in place.
    for (long mirror : { 0L, 1L, 2L }) {
        right->SetMirrorViewOption(mirror);
        const QImage image = Background();
        const bool mirrored = mirror & 1;
        // The picture starts at x 185: x 187 lies in its left half and x 222 in its right half, so
        // their colours swap exactly when the machine is mirrored.
        EXPECT_EQ(PixelOf(image, 185 + 2, 59 + 10), mirrored ? QColor(0, 0, 255) : QColor(255, 0, 0)) << mirror;
        EXPECT_EQ(PixelOf(image, 185 + 37, 59 + 10), mirrored ? QColor(255, 0, 0) : QColor(0, 0, 255)) << mirror;
    }
}

TEST_F(MachineTrainPictureTest, OverviewByMachineCount)
{
    WritePicture(0x800003A, QSize(10, 10), QColor(0, 255, 255));
    WritePicture(0x8000039, QSize(10, 10), QColor(255, 255, 0));
    Build(6);
    control->m_bShowUnit = false;
    // With element 9 current the first shown element moves to 8, and the top-right corner (315, 3)
    // shows the cyan picture; element 7 shows the yellow one instead.
    Controller()->SetCurrentElementIndex(9);
    QImage image = Background();
    EXPECT_EQ(control->m_nFirstShownElement, 8);
    EXPECT_EQ(PixelOf(image, 315, 3), QColor(0, 255, 255));
    Controller()->SetCurrentElementIndex(7);
    image = Background();
    EXPECT_EQ(PixelOf(image, 315, 3), QColor(255, 255, 0));
    // Seven machines: no overview.
    Build(1);
    image = Background();
    // After the rebuild nothing is drawn at that corner, so its alpha stays 0.
    EXPECT_EQ(PixelOf(image, 315, 3).alpha(), 0);
}

TEST_F(MachineTrainPictureTest, MissingPicturesDrawNothing)
{
    Build(2);
    // Neither a picture for type 5 nor for the one-flange fixation is written, so sampling every
    // fifth pixel must find only transparent ones.
    MachineAt(0)->SetMachineType(CBMachine::MACHINE_TYPE_5);
    SetFixations(MachineAt(2), 1);
    control->m_bShowUnit = false;
    MachineAt(0)->SetName(QString(), false);
    MachineAt(2)->SetName(QString(), false);
    const QImage image = Background();
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            ASSERT_EQ(PixelOf(image, x, y).alpha(), 0) << x << "," << y;
}

TEST_F(MachineTrainPictureTest, RenderTrainPaintsRightmostCouplingFirst)
{
    Build(4);
    // Couplings 1, 3 and 5 get sensor types 3, 6 and 1, and each type's 320x140 picture has its
    // own colour, so the colour at a pixel tells which view is on top.
    const int types[3] = { 3, 6, 1 };
    const long ids[3] = { 0x800001E, 0x8000033, 0x8000030 };
    const QColor colours[3] = { QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 0, 0) };
    for (int i = 0; i < 3; ++i) {
        CouplingAt(2 * i + 1)->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(types[i]));
        WritePicture(ids[i], QSize(320, 140), colours[i]);
    }
    for (int m = 0; m < 4; ++m)
        MachineAt(2 * m)->SetName(QString(), false);
    control->m_bShowUnit = false;
    control->Refresh();
    // Four machines give a width of 183 * 4 - 46 = 686 pixels.
    const QSize size(183 * 4 - 46, 200);
    // Undefined speeds print "---"; the model may hand a speed on to the
    // other couplings, so the expected texts follow each coupling's value.
    for (bool withSpeed : { false, true }) {
        // Every pass first makes all speeds undefined, so a speed set in the previous pass cannot
        // carry over.
        for (int i = 0; i < 3; ++i)
            CouplingAt(2 * i + 1)->GetRPM().SetUndefined();
        if (withSpeed)
            CouplingAt(3)->SetRPM(1500.0, QString());
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        control->RenderTrain(&image, size);
        // Setting K4_RENDER_PNG saves the rendering to that file for inspection.
        if (qEnvironmentVariableIsSet("K4_RENDER_PNG"))
            image.save(qEnvironmentVariable("K4_RENDER_PNG"));

        // Neighbouring views overlap; at x 250 and x 400 the left view lies over the right one.
        EXPECT_EQ(PixelOf(image, 100, 66), colours[0]);
        EXPECT_EQ(PixelOf(image, 250, 66), colours[0]); // view 0 over view 1
        EXPECT_EQ(PixelOf(image, 400, 66), colours[1]); // view 1 over view 2
        EXPECT_EQ(PixelOf(image, 600, 66), colours[2]);

        // The speed texts, as a plain painter draws them at their places.
        QImage expected(size, QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        for (int i = 0; i < 3; ++i) {
            const CBValue& rpm = CouplingAt(2 * i + 1)->GetRPM();
            // Formats each speed the same way the expected text is built: "---" for the value the
            // test compares against, otherwise the plain number.
            const QString value = rpm.GetValue() == -999.666 ? QString("---") : QString::number(rpm.GetValue());
            if (i == 1) {
                EXPECT_EQ(value, withSpeed ? "1500" : "---");
            }
            // Text i starts at x = 183 * i + 197 with its baseline at y 18; for i = 1 that is x
            // 380.
            painter.drawText(183 * i + 197, 18, CITranslator::Str(1766).arg(value));
        }
        painter.end();
        for (int i = 0; i < 3; ++i) {
            // The checked area begins 7 pixels left of the text, 120x28; for i = 2 it covers x 556
            // to 675, and the width check keeps the scan inside the 686-pixel image.
            const QRect area(183 * i + 190, 0, 120, 28);
            int inked = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right() && x < size.width(); ++x) {
                    // The text is drawn last, over the views.
                    if (qAlpha(expected.pixel(x, y)) == 0)
                        continue;
                    // Every inked pixel of the expected text must match exactly, which only holds
                    // if the control draws the text with a default painter after the views.
                    ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << i << ": " << x << "," << y;
                    ++inked;
                }
            // At least one inked pixel per text, so a text that draws nothing cannot pass by
            // matching nowhere.
            EXPECT_GT(inked, 0) << i;
        }
    }
    // Rendering leaves the current element, the first shown element and print mode at their
    // starting values.
    EXPECT_EQ(Controller()->GetCurrentElementIndex(0), 0);
    EXPECT_EQ(control->m_nFirstShownElement, 0);
    EXPECT_FALSE(control->m_bPrintMode);
}

TEST_F(MachineTrainPictureTest, RenderWithoutTrainDrawsOnlyTheUnit)
{
    // With no train controller, rendering must neither paint nor stay in print mode, for an image
    // and for a null target.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    control->RenderTrain(&image, image.size());
    control->RenderTrain(nullptr, image.size());
    EXPECT_FALSE(control->m_bPrintMode);
    EXPECT_EQ(PixelOf(image, 100, 100).alpha(), 0);
}

TEST_F(MachineTrainPictureTest, GeneratedPicturesDrawTheShownPair)
{
    // The scheme and picture directory are removed and rebuilt from generated data, so only
    // generated pictures are drawn.
    CDSDisplayScheme::RemoveScheme();
    QDir(m_dataDir + "/images").removeRecursively();
    k4test::UseGeneratedData();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    Build(3);
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_SPACER);
    MachineAt(2)->SetMachineType(CBMachine::MACHINE_TYPE_3);
    MachineAt(0)->SetName("Pump P-101", true);
    control->resize(320, 240);
    control->Refresh();
    const QImage shot = control->grab().toImage();
    if (qEnvironmentVariableIsSet("K4_TRAIN_PNG"))
        shot.save(qEnvironmentVariable("K4_TRAIN_PNG"));
    // The left machine's name is written into its name rectangle.
    const QImage background = control->GetBackgroundPixmap().toImage();
    int inked = 0;
    // The left machine's name rectangle runs from (19, 74) to (108, 128); more than 20 black
    // pixels there means the name was written.
    for (int y = 74; y <= 128; ++y)
        for (int x = 19; x <= 108; ++x)
            inked += PixelOf(background, x, y) == QColor(Qt::black);
    EXPECT_GT(inked, 20);
}

// A machine with thermal growth shows the growth mark in its name rectangle
// with the name: the name stands clear of the mark, on the screen and in the
// report's train picture, whether it takes one line or several.
TEST_F(MachineTrainPictureTest, TheNameStandsClearOfTheThermalGrowthMark)
{
    Build(2);
    CBMachine* left = MachineAt(0);
    SetFixations(left, 2);
    left->SetThermalGrowth(true);
    // Only the first fixation gets a Y growth, which is enough for HasThermalGrowthValues to
    // report growth.
    left->GetFixationAt(0)->SetYThermalGrowth(0.12, "0.12");
    ASSERT_TRUE(CSHTrainController::HasThermalGrowthValues(left));
    const QColor mark(0, 200, 0);
    WritePicture(0x80050C5, QSize(24, 24), mark);
    control->m_bShowUnit = false;
    const QRect nameRect(QPoint(19, 74), QPoint(108, 128));
    // The mark's pixels in the picture, and the name's (black) in its rectangle.
    const auto count = [](const QImage& image, const QRect& area, const QColor& colour) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += PixelOf(image, x, y) == colour;
        return found;
    };
    // One short name and one long enough to need several lines.
    for (const char* name : { "Fan B", "Centrifugal compressor unit 12" }) {
        left->SetName(name, true);
        const QImage image = Background();
        // All 24 * 24 = 576 mark pixels must still be visible, so no name pixel covers the mark.
        EXPECT_EQ(count(image, image.rect(), mark), 24 * 24) << name;
        EXPECT_GT(count(image, nameRect, QColor(Qt::black)), 20) << name;

        // Two machines give a report width of 183 * 2 - 46 = 320, and the same name rectangle is
        // checked there.
        QImage report(QSize(183 * 2 - 46, 200), QImage::Format_ARGB32);
        report.fill(Qt::transparent);
        control->RenderTrain(&report, report.size());
        EXPECT_EQ(count(report, report.rect(), mark), 24 * 24) << name;
        EXPECT_GT(count(report, nameRect, QColor(Qt::black)), 20) << name;
    }
}
