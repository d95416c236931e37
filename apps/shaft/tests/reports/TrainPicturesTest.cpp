/*
 * Tests how the report draws the train and each machine's soft-foot picture: where they land, how
 * they scale into the viewport, when they move to a new page, and that drawing leaves the train
 * and its measurements unchanged. The fixture replaces pictures with blocks of one colour, so
 * ColourBounds and HasColourArea can locate them on a drawn or printed page; on a printed page the
 * colours become grey levels. Two local elements build the page-break cases. One is a container
 * with keep-together turned off. The other is a filler that moves the current position down to a
 * set distance above the footer, and the element under test follows it in the container.
 */
#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/reports/CSHMachineDimensionGr.h"
#include "apps/shaft/reports/CSHReportMachineSoftFootGr.h"
#include "apps/shaft/reports/CSHReportTrainDimensionsGr.h"
#include "apps/shaft/reports/CSHReportTrainResultsGr.h"

#include <QSignalSpy>

#include <functional>

namespace {

// The three colours are far apart, so the search for one of them never picks up pixels of another.
const QColor kTrainPicturesGreen(0, 160, 0);
const QColor kTrainPicturesRed(230, 0, 0);
const QColor kTrainPicturesBlue(0, 0, 230);

// Keeps the elements it holds on the page they start on, so that a child
// breaks the page itself.
class TrainPicturesLooseContainer : public CRElement {
public:
    explicit TrainPicturesLooseContainer(CRElement* parent)
        : CRElement(parent, "loose", 0, 0)
    {
        // Keep-together is turned off, so this element does not move its children to a new page as
        // one block.
        m_bKeepTogether = false;
    }
};

// Fills the page down to `rest` above the footer.
class TrainPicturesFiller : public CRElement {
public:
    TrainPicturesFiller(CRElement* parent, int rest)
        : CRElement(parent, "filler", 0, 0)
        , m_iRest(rest)
    {
    }
    bool DrawBeforeChildren(CPSPainter& painter) override
    {
        // The current Y becomes the device height minus the viewport top, the footer and rest. The
        // next sibling therefore starts rest pixels above the footer.
        m_nCurrentY = painter.GetDeviceHeight() - m_rectViewport.top() - GetTotalFooterHeight() - m_iRest;
        return true;
    }

private:
    // The room, in device pixels, left free above the footer.
    int m_iRest;
};

} // namespace

class TrainPicturesTest : public ReportPicturesTest {
protected:
    // The rows of every printed page.
    static QString TrainPicturesText(int pages)
    {
        QStringList rows;
        // Pages are counted from 1, and their rows are joined in page order.
        for (int page = 1; page <= pages; ++page)
            rows << PageRows(page);
        return rows.join("\n");
    }
    // Machine bodies as large as the control: the whole train picture is green.
    void GreenMachineBodies()
    {
        UseOwnPictures();
        // Each of the six machine body pictures becomes a 320 x 200 green block.
        for (long id : { 0x8000012, 0x8000013, 0x8000014, 0x8000018, 0x8000019, 0x800001A })
            WritePicture(id, QSize(320, 200), kTrainPicturesGreen);
    }
};

TEST_F(TrainPicturesTest, TrainIsRenderedPerMachineAndScaledIntoTheViewport)
{
    GreenMachineBodies();
    struct SCase {
        int machines;
        QSize viewport;
    } cases[] = {
        { 2, QSize(1000, 480) }, // height limits: 320 x 200 to 160 x 100
        { 3, QSize(1000, 480) },
        { 4, QSize(1000, 480) },
        { 6, QSize(1000, 1400) }, // width limits
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(c.machines);
        CSHMachineDimensionGr element(nullptr);
        // The page is larger than the viewport, so anything drawn outside the viewport would show
        // on the page.
        const QImage page = DrawOnImage(element, QSize(1300, 1500), QRect(QPoint(0, 0), c.viewport));
        // Each machine adds 183 px and 46 come off the total, so 2 machines render 320 x 200. The
        // bound is 70% of the viewport width by a 4.8th of its height: 1000 x 480 gives 700 x 100,
        // so 320 x 200 becomes 160 x 100. With 6 machines, 1052 x 200 scaled into 700 x 291 comes
        // out at about 700 x 133.
        const QSize rendered(183 * c.machines - 46, 200);
        const QSize expected = rendered.scaled(
            int(c.viewport.width() * 0.7), int(c.viewport.height() / 4.8), Qt::KeepAspectRatio);
        if (c.machines == 2) {
            EXPECT_EQ(expected, QSize(160, 100));
        }
        const QRect green = ColourBounds(page, kTrainPicturesGreen);
        ASSERT_FALSE(green.isNull()) << c.machines;
        EXPECT_NEAR(green.width(), expected.width(), 2) << c.machines;
        EXPECT_NEAR(green.height(), expected.height(), 2) << c.machines;
        // The drawing is centred across the viewport and starts at its top, and the element's
        // current Y ends at the drawn height.
        EXPECT_NEAR(green.left(), (c.viewport.width() - expected.width()) / 2, 2) << c.machines;
        EXPECT_LE(green.top(), 1) << c.machines;
        EXPECT_NEAR(element.GetCurrentY(), expected.height(), 1) << c.machines;
    }
}

TEST_F(TrainPicturesTest, TrainThatDoesNotFitStartsANewPage)
{
    GreenMachineBodies();
    BuildMeasuredTrain(2);
    // With rest 300, the drawing fits on page 1. With rest 40 it does not fit and moves whole to
    // page 2, leaving page 1 without its grey.
    for (int rest : { 300, 40 }) {
        CRReport report(nullptr, 15, 15);
        auto* container = new TrainPicturesLooseContainer(&report);
        new TrainPicturesFiller(container, rest);
        new CSHMachineDimensionGr(container);
        const int pages = Print(report);
        const bool broken = rest == 40;
        EXPECT_EQ(pages, broken ? 2 : 1) << rest;
        EXPECT_EQ(PdfPages(), pages) << rest;
        // The printer prints in grey levels.
        const int level = CPSPainter::GreyLevel(kTrainPicturesGreen);
        const QColor grey(level, level, level);
        EXPECT_EQ(HasColourArea(RenderPage(1), grey), !broken) << rest;
        if (broken) {
            EXPECT_TRUE(HasColourArea(RenderPage(2), grey));
        }
    }
}

// Room for a section's title bar but not for the picture below it: the bar
// goes to the next page with the picture instead of staying behind empty.
TEST_F(TrainPicturesTest, TrainSectionTitleGoesToTheNextPageWithItsPicture)
{
    GreenMachineBodies();
    BuildMeasuredTrain(2);
    QMap<int, QString> texts = PictureTexts();
    // These text ids are given English strings so that the section titles and the continuation
    // mark can be searched for on the pages.
    texts.insert(5161, "Train drawing");
    texts.insert(2157, "Feet graphs");
    texts.insert(1774, "(continued)");
    k4test::UseEnglishTexts(texts);
    const struct {
        const char* title;
        std::function<void(CRElement*)> make;
    } cases[] = {
        { "Train drawing",
            [](CRElement* parent) { new CSHReportTrainDimensionsGr(QFont(), parent, Qt::white); } },
        { "Feet graphs", [](CRElement* parent) { new CSHReportTrainResultsGr(QFont(), parent, Qt::white); } },
    };
    for (const auto& c : cases) {
        CRReport report(nullptr, 15, 15);
        auto* container = new TrainPicturesLooseContainer(&report);
        // 60 px leaves room for the title bar but not for the picture below it.
        new TrainPicturesFiller(container, 60);
        c.make(container);
        ASSERT_EQ(Print(report), 2) << c.title;
        const QString first = PageRows(1).join("\n");
        const QString second = PageRows(2).join("\n");
        EXPECT_FALSE(first.contains(c.title)) << first.toStdString();
        EXPECT_TRUE(second.contains(c.title)) << second.toStdString();
        // The section moves whole to page 2, so it is not marked as continued there.
        EXPECT_FALSE(second.contains("(continued)")) << second.toStdString();
    }
}

TEST_F(TrainPicturesTest, SoftFootPictureOnlyForMachinesWithEnoughFeet)
{
    BuildMeasuredTrain(3);
    MachineAt(0)->SetName("Alpha", true);
    MachineAt(2)->SetName("Beta", true);
    MachineAt(4)->SetName("Gamma", true);
    AddSoftFoot(MachineAt(0), { 0.1, 0.2, 0.1, 0.2 });
    // The static Alpha prints no soft foot even with values. Beta, with two measured feet, gets
    // its picture. Gamma has no values and prints no soft foot.
    AddSoftFoot(MachineAt(2), { 0.01, 0.02, -1, -1 });
    AddSoftFoot(MachineAt(4), {});
    CRReport report(nullptr, 15, 15);
    for (int i : { 0, 1, 2 })
        new CSHReportMachineSoftFootGr(&report, MachineAt(2 * i));
    // Print returns the page count, and all those pages are read in order.
    const QString all = TrainPicturesText(Print(report));
    EXPECT_TRUE(all.contains("Alpha: No soft foot")) << all.toStdString();
    EXPECT_TRUE(all.contains("Beta: Soft foot")) << all.toStdString();
    EXPECT_TRUE(all.contains("Gamma: No soft foot")) << all.toStdString();
    EXPECT_LT(all.indexOf("Alpha"), all.indexOf("Beta"));
    EXPECT_LT(all.indexOf("Beta"), all.indexOf("Gamma"));
    // The machine drawn last stays current.
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 4);
}

TEST_F(TrainPicturesTest, DrawingSoftFootPicturesLeavesTheMeasurementsAsStored)
{
    BuildMeasuredTrain(3);
    MachineAt(2)->SetName("Unmeasured", true);
    MachineAt(4)->SetName("Measured", true);
    // A limit and feet distance other than the soft-foot screen would set now.
    CBSFFeetState* stored = AddSoftFoot(MachineAt(4), { 0.01, 0.02, 0.03, 0.04 });
    ASSERT_NE(stored, nullptr);
    stored->SetMinSF(0.5);
    stored->SetFeetDistance(123.0, "123");
    // The spies count modification signals from both machines and from the stored measurement.
    // Every count must stay at zero after both reports.
    QSignalSpy unmeasured(MachineAt(2), &CBObject::signalModified);
    QSignalSpy measured(MachineAt(4), &CBObject::signalModified);
    QSignalSpy measurement(stored, &CBObject::signalModified);
    // Twice: a second report would print a measurement the first one added.
    for (int run = 0; run < 2; ++run) {
        CRReport report(nullptr, 15, 15);
        for (int machine : { 2, 4 })
            new CSHReportMachineSoftFootGr(&report, MachineAt(machine));
        const QString all = TrainPicturesText(Print(report));
        EXPECT_TRUE(all.contains("Unmeasured: No soft foot")) << all.toStdString();
        EXPECT_TRUE(all.contains("Measured: Soft foot")) << all.toStdString();
    }
    // Drawing the unmeasured machine adds no measurement and sets none as current.
    EXPECT_EQ(MachineAt(2)->GetNumberOfSoftFeet(), 0);
    EXPECT_EQ(MachineAt(2)->GetCurrentSoftFoot(), nullptr);
    EXPECT_EQ(MachineAt(4)->GetNumberOfSoftFeet(), 1);
    EXPECT_DOUBLE_EQ(static_cast<const CBSFFeetState*>(stored)->GetMinSF(), 0.5);
    EXPECT_TRUE(stored->GetFeetDistance().IsEqual(123.0, "123"));
    EXPECT_EQ(unmeasured.count(), 0);
    EXPECT_EQ(measured.count(), 0);
    EXPECT_EQ(measurement.count(), 0);
}

TEST_F(TrainPicturesTest, MachinesOfTheSameNameShowTheirOwnFeet)
{
    BuildMeasuredTrain(4);
    MachineAt(2)->SetName("Other", true);
    MachineAt(4)->SetName("Twin", true);
    MachineAt(6)->SetName("Twin", true);
    AddSoftFoot(MachineAt(2), { 0.01, 0.02, 0.03, 0.04 });
    AddSoftFoot(MachineAt(4), { 0.01, 0.02, 0.03, 0.04 });
    AddSoftFoot(MachineAt(6), {});
    // The current index is set to 2 beforehand. After printing, it points to the last machine
    // drawn, 6.
    Controller()->SetCurrentElementIndex(2);
    CRReport report(nullptr, 15, 15);
    new CSHReportMachineSoftFootGr(&report, MachineAt(4));
    new CSHReportMachineSoftFootGr(&report, MachineAt(6));
    const QString all = TrainPicturesText(Print(report));
    // Found by name, the second twin would show the feet of the first one.
    const int measured = all.indexOf("Twin: Soft foot");
    const int unmeasured = all.indexOf("Twin: No soft foot");
    EXPECT_GE(measured, 0) << all.toStdString();
    EXPECT_GT(unmeasured, measured) << all.toStdString();
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 6);
}

TEST_F(TrainPicturesTest, SoftFootPictureIsScaledCentredAndCarriesTheName)
{
    UseOwnPictures();
    // A 100 x 100 red picture and a 320 x 240 blue background, so each can be located separately.
    WritePicture(0x8006002, QSize(100, 100), kTrainPicturesRed);
    WritePicture(0x8006000, QSize(320, 240), kTrainPicturesBlue);
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    machine->SetName("Motor", true);
    AddSoftFoot(machine, { 0.01, 0.02, 0.03, 0.04 });
    CSHReportMachineSoftFootGr element(nullptr, machine);
    // Target 600 x 120: the 320 x 240 picture is halved.
    const QImage page = DrawOnImage(element, QSize(1300, 700), QRect(0, 0, 1000, 480));
    const QRect red = ColourBounds(page, kTrainPicturesRed, 30);
    ASSERT_FALSE(red.isNull());
    EXPECT_NEAR(red.width(), 50, 2);
    EXPECT_NEAR(red.height(), 50, 2);
    // Halved, the 320-wide picture is 160 wide and is centred in 1000 at 420; the red block starts
    // one pixel in from there.
    EXPECT_NEAR(red.left(), (1000 - 160) / 2 + 1, 2);
    // No background while printing.
    EXPECT_TRUE(ColourBounds(page, kTrainPicturesBlue, 30).isNull());
    // The name at (130, 25) of the picture, halved.
    const int top = red.top() - 12;
    bool dark = false;
    for (int y = top; y < top + 14; ++y)
        for (int x = 420 + 64; x < 420 + 100; ++x)
            dark = dark || qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(dark);
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2);
}

TEST_F(TrainPicturesTest, SoftFootCaptionGoesToTheNextPageWithItsPicture)
{
    UseOwnPictures();
    WritePicture(0x8006002, QSize(100, 100), kTrainPicturesRed);
    BuildMeasuredTrain(2);
    CBMachine* machine = MachineAt(2);
    machine->SetName("Motor", true);
    AddSoftFoot(machine, { 0.01, 0.02, 0.03, 0.04 });
    const int level = CPSPainter::GreyLevel(kTrainPicturesRed);
    const QColor grey(level, level, level);
    // Room for the caption alone, then for both.
    for (int rest : { 60, 400 }) {
        CRReport report(nullptr, 15, 15);
        auto* container = new TrainPicturesLooseContainer(&report);
        new TrainPicturesFiller(container, rest);
        new CSHReportMachineSoftFootGr(container, machine);
        // With 60 px the caption alone fits and the picture does not, so both move to page 2. With
        // 400 px both stay on page 1.
        const bool broken = rest == 60;
        ASSERT_EQ(Print(report), broken ? 2 : 1) << rest;
        const QString first = PageRows(1).join("\n");
        EXPECT_EQ(first.contains("Motor: Soft foot"), !broken) << first.toStdString();
        EXPECT_EQ(HasColourArea(RenderPage(1), grey), !broken) << rest;
        if (broken) {
            const QString second = PageRows(2).join("\n");
            EXPECT_TRUE(second.contains("Motor: Soft foot")) << second.toStdString();
            EXPECT_TRUE(HasColourArea(RenderPage(2), grey));
        }
    }
}

TEST_F(TrainPicturesTest, MissingTrainOrMachineDrawsNothing)
{
    GreenMachineBodies();
    BuildMeasuredTrain(2);
    AddSoftFoot(MachineAt(2), { 0.01, 0.02, 0.03, 0.04 });
    CBMachine loose(static_cast<CBTrain*>(nullptr), nullptr, "loose");
    CSHReportMachineSoftFootGr looseElement(nullptr, &loose);
    CSHReportMachineSoftFootGr nullElement(nullptr, nullptr);
    // The index set to 1 here must still be 1 after both draws.
    Controller()->SetCurrentElementIndex(1);
    for (CRElement* element : { static_cast<CRElement*>(&looseElement), static_cast<CRElement*>(&nullElement) }) {
        const QImage page = DrawOnImage(*element, QSize(600, 600), QRect(0, 0, 500, 480));
        EXPECT_EQ(element->GetCurrentY(), 0);
        // With tolerance 0, the bounds of white must cover the whole 600 x 600 page, so nothing at
        // all was drawn.
        EXPECT_EQ(ColourBounds(page, Qt::white, 0), QRect(0, 0, 600, 600));
    }
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1);

    // Without train controller there is no document to draw.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    CSHMachineDimensionGr train(nullptr);
    CSHReportMachineSoftFootGr feet(nullptr, nullptr);
    for (CRElement* element : { static_cast<CRElement*>(&train), static_cast<CRElement*>(&feet) }) {
        const QImage page = DrawOnImage(*element, QSize(600, 600), QRect(0, 0, 500, 480));
        EXPECT_EQ(element->GetCurrentY(), 0);
        // With no controller, neither the train drawing nor the soft-foot picture puts any green
        // on the page.
        EXPECT_TRUE(ColourBounds(page, kTrainPicturesGreen).isNull());
    }
}
