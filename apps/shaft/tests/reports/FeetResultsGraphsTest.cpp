/*
 * Tests the feet-results graph of shaft reports. A probe subclass replaces the widget's painting
 * with a flat fill, so tests can measure where and at what scale RenderToPixmap puts the graph.
 * Pictures written under known ids in known colours let single pixels show which target,
 * direction, value or tolerance picture was chosen. Whole-report tests print CSHMachineResultsGr
 * and read caption bars or text rows from the pages. Each test builds its train through the
 * fixture before drawing, and several check that rendering leaves the controller's current element
 * and the graph's first machine as they were.
 */
#include "apps/shaft/tests/reports/ReportPicturesFixture.h"

#include "apps/shaft/reports/CSHMachineResultsGr.h"
#include "apps/shaft/reports/CSHReportFeetResultsGr.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBTarget.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <vector>

namespace {

// Each colour marks one thing in rendered images, and tests tell them apart by exact pixel
// comparison, so they must stay distinct from each other and from white and black.
const QColor kFeetGraphFill(250, 200, 0);
const QColor kFeetGraphTarget(0, 0, 230);
const QColor kFeetGraphVerticalIcon(230, 0, 0);
const QColor kFeetGraphHorizontalIcon(0, 160, 0);
// CaptionBars finds bars by exactly this colour, and the page-break test looks for its grey level,
// so both rely on the captions being filled with it.
const QColor kFeetGraphCaption(170, 220, 255);

// The report graph with a graph of one colour; notes what it saw while it
// was painted.
class FeetGraphProbe : public CSHReportFeetResultsGr {
public:
    // Records how often it ran, plus the rendering flag, first machine, view mode and target
    // rectangle as they stand during painting. It then paints the whole rectangle in the fill
    // colour so ColourBounds can locate the scaled graph in the output.
    void PaintWidget(QPainter& painter, const QRect& rect) override
    {
        ++paints;
        rendering = m_bReportRendering;
        firstMachine = m_iFirstMachine;
        viewMode = GetViewMode();
        area = rect;
        painter.fillRect(rect, kFeetGraphFill);
    }
    // Read after rendering to check that the flag and first machine were put back; the probe's own
    // fields hold the values seen during the paint.
    bool IsRendering() const { return m_bReportRendering; }
    int FirstMachine() const { return m_iFirstMachine; }
    int paints = 0;
    bool rendering = false;
    // -1 until a paint records a value, so a skipped paint cannot pass for machine 0.
    int firstMachine = -1;
    int viewMode = 0;
    QRect area;
};

// Keeps its children on the page they start on: a child breaks the page itself.
class FeetGraphLooseContainer : public CRElement {
public:
    // With keep-together off, the container may start on a page with too little room, so any move
    // to a new page is decided by the graph element alone.
    explicit FeetGraphLooseContainer(CRElement* parent)
        : CRElement(parent, "loose", 0, 0)
    {
        m_bKeepTogether = false;
    }
};

// Fills the page down to `rest` above the footer.
class FeetGraphFiller : public CRElement {
public:
    FeetGraphFiller(CRElement* parent, int rest)
        : CRElement(parent, "filler", 0, 0)
        , m_iRest(rest)
    {
    }
    bool DrawBeforeChildren(CPSPainter& painter) override
    {
        // Sets the current y so that exactly m_iRest device units remain above the footer: device
        // height, less the viewport's top, less the footer height, less the rest. With rest 500
        // the graph after it fits; with 60 it does not.
        m_nCurrentY = painter.GetDeviceHeight() - m_rectViewport.top() - GetTotalFooterHeight() - m_iRest;
        return true;
    }

private:
    int m_iRest;
};

// Builds a colour from the id's three lowest base-7 digits, each giving a channel of 40 to 220 in
// steps of 30. For id 10 that is (40 + 3*30, 40 + 1*30, 40) = (130, 70, 40). Tests write each
// picture in its id's colour and compare one pixel to tell which picture was drawn.
QColor FeetGraphIdColour(long id)
{
    return QColor(40 + int(id % 7) * 30, 40 + int((id / 7) % 7) * 30, 40 + int((id / 49) % 7) * 30);
}

} // namespace

// Adds page, target and image helpers on top of ReportPicturesTest for the feet-graph tests.
class FeetResultsGraphsTest : public ReportPicturesTest {
protected:
    // A page long enough for six graphs on one image page.
    void TallPage()
    {
        // 1300 by 3000 points with zero margins, so six graphs and their captions fit on one page.
        const QPageLayout layout(QPageSize(QSizeF(1300, 3000), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
        ASSERT_TRUE(m_pPrinter->setPageLayout(layout));
    }
    static void SetTargets(std::initializer_list<long> couplings)
    {
        // Enables targets on each listed coupling and gives the same values for Y and X on side 0,
        // so the target picture can appear in vertical and horizontal graphs alike. Positions are
        // train element indices, where couplings sit at odd indices.
        for (long position : couplings) {
            CBCoupling* coupling = CouplingAt(position);
            coupling->SetTargetsEnabled(true);
            ASSERT_TRUE(coupling->GetTarget().SetValues(0.2, 0.1, DIRECTION_Y, CBTarget::SIDE_0));
            ASSERT_TRUE(coupling->GetTarget().SetValues(0.2, 0.1, DIRECTION_X, CBTarget::SIDE_0));
        }
    }
    // The caption bars of the page from top to bottom.
    static QList<QRect> CaptionBars(const QImage& page)
    {
        QList<QRect> bars;
        // Scans rows from top to bottom. A row starts a bar when the bounding span of its
        // caption-coloured pixels is at least 100 wide; the bar then extends downward along its
        // centre column for as long as that colour continues.
        for (int y = 0; y < page.height(); ++y) {
            // Skips rows inside the last bar found, and the row just below it, so each bar is
            // reported once.
            if (!bars.isEmpty() && y <= bars.last().bottom() + 1 && y > bars.last().top())
                continue;
            QRect row;
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) == kFeetGraphCaption)
                    row |= QRect(x, y, 1, 1);
            // Spans narrower than 100 pixels are not counted as bars, so stray caption-coloured
            // pixels are ignored.
            if (row.width() < 100)
                continue;
            int bottom = y;
            // Only the centre column decides the height, so a bar's width comes from its first row
            // and its height from one column.
            while (bottom + 1 < page.height() && page.pixelColor(row.center().x(), bottom + 1) == kFeetGraphCaption)
                ++bottom;
            bars << QRect(QPoint(row.left(), y), QPoint(row.right(), bottom));
        }
        return bars;
    }
    // Draws the text as the graph does onto a picture of the fill colour.
    static QImage FeetGraphExpectedCaption(const QSize& size, const QString& text)
    {
        // The picture is filled with the graph's fill colour, so a band cut from it equals the
        // probe's output wherever no text lies. With an empty string it is fill colour only, which
        // is how tests check that no caption was drawn. The text at (10, 60) with a default
        // painter has to land where the graph puts its caption.
        QPixmap expected(size);
        expected.fill(kFeetGraphFill);
        QPainter painter(&expected);
        painter.drawText(10, 60, text);
        painter.end();
        return expected.toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

// Two machines give one graph scaled by 0.924 and placed at (10, 44). So 340 by 200 becomes about
// 314 by 185 and ends near y 229, inside the 250-high picture.
TEST_F(FeetResultsGraphsTest, TwoMachinesDrawOneScaledGraphWithoutGroupCaption)
{
    UseOwnPictures();
    BuildMeasuredTrain(2);
    Controller()->SetCurrentElementIndex(2);
    FeetGraphProbe graph;
    graph.resize(340, 200);
    QPixmap picture(340, 250);
    picture.fill(Qt::white);
    graph.RenderToPixmap(picture, 0);
    EXPECT_EQ(graph.paints, 1);
    EXPECT_TRUE(graph.rendering);
    // The rendering flag is set only while painting and is cleared again afterwards.
    EXPECT_FALSE(graph.IsRendering());
    EXPECT_EQ(graph.firstMachine, 0);
    // View mode 2 here, against 3 for the wide groups in the next test.
    EXPECT_EQ(graph.viewMode, 2);
    EXPECT_EQ(graph.area, QRect(0, 0, 340, 200));
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect filled = ColourBounds(image, kFeetGraphFill, 4);
    EXPECT_NEAR(filled.left(), 10, 1);
    EXPECT_NEAR(filled.top(), 44, 1);
    EXPECT_NEAR(filled.width(), 340 * 0.924, 1.5);
    EXPECT_NEAR(filled.height(), 200 * 0.924, 1.5);
    // No group caption over the graph.
    const QRect band(10, 46, 150, 18);
    const QImage plain = FeetGraphExpectedCaption(picture.size(), QString());
    EXPECT_EQ(image.copy(band), plain.copy(band));
    // Rendering must not change the controller's current element or the graph's first machine.
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 2);
    EXPECT_EQ(graph.FirstMachine(), 0);
}

// Each case gives the machine count, the group's first machine, the couplings with targets,
// whether the target shows in the first and second part, and the caption. Machine i sits at
// element 2i and its right coupling at 2i + 1. So the group from machine 2 (C) uses couplings 5
// and 7, and the group from machine 1 uses 3 and 5.
TEST_F(FeetResultsGraphsTest, WideGroupHasASecondPartForTheNextCoupling)
{
    UseOwnPictures();
    // Target pictures are plain squares in the target colour, so a pixel of that colour marks a
    // drawn target.
    WritePicture(0x80050BD, QSize(10, 10), kFeetGraphTarget);
    struct SCase {
        int machines;
        int group;
        std::vector<long> targets;
        bool first;
        bool second;
        QString caption;
    } cases[] = {
        { 5, 2, { 5, 7 }, true, true, "Machines C to E" },
        { 5, 2, { 7 }, false, true, "Machines C to E" },
        { 5, 2, { 1, 3 }, false, false, "Machines C to E" },
        { 4, 1, { 3 }, true, false, "Machines B to D" },
        { 3, 0, { 1, 3 }, true, true, QString() },
    };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(c.machines);
        for (long position : c.targets)
            SetTargets({ position });
        Controller()->SetCurrentElementIndex(1);
        FeetGraphProbe graph;
        graph.resize(340, 200);
        QPixmap picture(523, 250);
        picture.fill(Qt::white);
        graph.RenderToPixmap(picture, c.group);
        EXPECT_EQ(graph.firstMachine, c.group) << c.machines;
        EXPECT_EQ(graph.viewMode, 3) << c.machines;
        const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        // Scaled by 1.4 at (10, 0), cut by the picture's bottom.
        const QRect filled = ColourBounds(image, kFeetGraphFill, 4);
        EXPECT_NEAR(filled.left(), 10, 1) << c.machines;
        EXPECT_EQ(filled.top(), 0) << c.machines;
        // 10 + 340 * 1.4 = 486 on the right. The height would be 280, more than the 250 rows, so
        // the fill ends at the last row, 249.
        EXPECT_NEAR(filled.right(), 10 + 340 * 1.4, 2) << c.machines;
        EXPECT_EQ(filled.bottom(), 249) << c.machines;
        // One pixel in each part, 158 pixels apart, shows whether that part drew its coupling's
        // target picture.
        EXPECT_EQ(image.pixelColor(160, 90) == kFeetGraphTarget, c.first) << c.machines << " " << c.group;
        EXPECT_EQ(image.pixelColor(158 + 160, 90) == kFeetGraphTarget, c.second) << c.machines << " " << c.group;
        const QRect band(10, 46, 150, 18);
        // Only the three-machine case expects no caption; the others expect one naming the group's
        // first and last machine.
        EXPECT_EQ(image.copy(band), FeetGraphExpectedCaption(picture.size(), c.caption).copy(band))
            << c.caption.toStdString();
        EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 1) << c.machines;
        // Targets are switched off on every coupling before the next case.
        for (long position = 1; position < Train()->GetNumberOfElements(); position += 2)
            CouplingAt(position)->SetTargetsEnabled(false);
    }
}

// A whole machine-results element is drawn for trains of two to seven machines, and the caption
// bars found give the number of graphs, none for seven machines. The first half of the graphs must
// show the vertical direction picture and the second half the horizontal one.
TEST_F(FeetResultsGraphsTest, GraphsByMachineCountVerticalFirst)
{
    TallPage();
    UseOwnPictures();
    WritePicture(0x80050BD, QSize(10, 10), kFeetGraphTarget);
    WritePicture(0x80050B6, QSize(20, 20), kFeetGraphVerticalIcon);
    WritePicture(0x80050B7, QSize(20, 20), kFeetGraphHorizontalIcon);
    struct SCase {
        int machines;
        int graphs;
        int width; // of the picture before scaling
    } cases[] = { { 2, 2, 340 }, { 3, 2, 523 }, { 4, 4, 523 }, { 5, 4, 523 }, { 6, 6, 523 }, { 7, 0, 523 } };
    for (const SCase& c : cases) {
        BuildMeasuredTrain(c.machines);
        // Only the group starting at machine 2 (C) has a target at its
        // first coupling: groups 0 and 2 of five machines, not group 1.
        if (c.machines == 5)
            SetTargets({ 5 });
        Controller()->SetCurrentElementIndex(0);
        CSHMachineResultsGr element(nullptr);
        // Target 700 x 200: pictures scaled by 0.8 and cut by a pixel.
        const QImage page = DrawOnImage(element, QSize(1100, 3000), QRect(0, 0, 1000, 940));
        const QList<QRect> bars = CaptionBars(page);
        ASSERT_EQ(bars.size(), c.graphs) << c.machines;
        // For 523: int(418.4) - 2 = 416, centred in the 1000-wide target at (1000 - 416) / 2 =
        // 292. For 340: 272 - 2 = 270.
        const int width = int(c.width * 0.8) - 2;
        int withTarget = 0;
        for (int i = 0; i < bars.size(); ++i) {
            // The frame lies on the bar's outer rows and columns.
            const QRect bar = bars.at(i).adjusted(-1, -1, 1, 1);
            EXPECT_NEAR(bar.width(), width, 1) << c.machines;
            EXPECT_EQ(bar.height(), 30) << c.machines;
            EXPECT_NEAR(bar.left(), (1000 - width) / 2, 1) << c.machines;
            // The graph body is the 198 rows below the bar, as wide as the bar.
            const QImage graph = page.copy(bar.left(), bar.bottom() + 1, width, 198);
            // The direction picture at (5, 20) of the graph, 1.5 times its size.
            const bool vertical = i < bars.size() / 2;
            const QRect icon = ColourBounds(graph, vertical ? kFeetGraphVerticalIcon : kFeetGraphHorizontalIcon, 4);
            EXPECT_EQ(icon, QRect(5, 20, 30, 30)) << c.machines << " graph " << i;
            const QRect target = ColourBounds(graph, kFeetGraphTarget, 4);
            if (!target.isNull()) {
                ++withTarget;
                // The target picture sits near x 155 of the unscaled graph, so 155 * 0.8 - 1 = 123
                // after scaling.
                EXPECT_NEAR(target.left(), 155 * 0.8 - 1, 2) << c.machines << " graph " << i;
            }
        }
        // Only the five-machine train has a target, and it must show in exactly two graphs.
        EXPECT_EQ(withTarget, c.machines == 5 ? 2 : 0) << c.machines;
        EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 0) << c.machines;
    }
}

// Titles and direction pictures switch with the train type. Horizontal trains use the vertical and
// horizontal titles; vertical trains use the along titles, each pair with its own two pictures.
TEST_F(FeetResultsGraphsTest, TitlesAndDirectionPicturesFollowTheTrainType)
{
    UseOwnPictures();
    for (long id : { 0x80050B6, 0x80050B7, 0x80050B8, 0x80050B9 })
        WritePicture(id, QSize(16, 12), FeetGraphIdColour(id));
    BuildMeasuredTrain(2);
    struct SCase {
        bool verticalTrain;
        bool vertical;
        QString title;
        long icon;
    } cases[] = {
        { false, true, "Vertical graph", 0x80050B6 },
        { false, false, "Horizontal graph", 0x80050B7 },
        { true, true, "Along 0-6", 0x80050B8 },
        { true, false, "Along 9-3", 0x80050B9 },
    };
    for (const SCase& c : cases) {
        Train()->SetTrainType(c.verticalTrain ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        EXPECT_EQ(CSHMachineResultsGr::GetGraphTitle(c.vertical), c.title);
        const QPixmap icon = CSHMachineResultsGr::GetDirectionIcon(c.vertical);
        // The 16 by 12 pictures come back at 1.5 times their size, 24 by 18, and (12, 9) is the
        // centre.
        EXPECT_EQ(icon.size(), QSize(24, 18));
        EXPECT_EQ(icon.toImage().pixelColor(12, 9), FeetGraphIdColour(c.icon)) << std::hex << c.icon;
    }
}

TEST_F(FeetResultsGraphsTest, TrainFailingTheResultsCheckPrintsTheHintOnly)
{
    BuildMeasuredTrain(3);
    // An undefined diameter on a gap-offset coupling makes the results check fail. The report then
    // prints one page with the hint and no graph title.
    CouplingAt(3)->GetDiameter().SetUndefined();
    CouplingAt(3)->SetCouplingFormat(CBBaseCoupling::CF_GAP_OFFSET);
    ASSERT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    CRReport report(nullptr, 15, 15);
    new CSHMachineResultsGr(&report);
    ASSERT_EQ(Print(report), 1);
    const QString all = PageRows(1).join("\n");
    EXPECT_TRUE(all.contains("Enter all dimensions")) << all.toStdString();
    EXPECT_FALSE(all.contains("graph")) << all.toStdString();
}

TEST_F(FeetResultsGraphsTest, GraphThatDoesNotFitStartsANewPageWithItsCaption)
{
    BuildMeasuredTrain(2);
    // The caption is searched for as its grey level, compared on rendered pages.
    const int level = CPSPainter::GreyLevel(kFeetGraphCaption);
    const QColor grey(level, level, level);
    for (int rest : { 500, 60 }) {
        CRReport report(nullptr, 15, 15);
        auto* container = new FeetGraphLooseContainer(&report);
        new FeetGraphFiller(container, rest);
        new CSHMachineResultsGr(container);
        const int pages = Print(report);
        ASSERT_EQ(pages, PdfPages());
        const bool broken = rest == 60;
        ASSERT_EQ(pages, broken ? 2 : 1) << rest;
        const QString first = PageRows(1).join("\n");
        EXPECT_EQ(first.contains("Vertical graph"), !broken) << first.toStdString();
        // At least 3000 pixels of that grey mark a drawn caption bar.
        EXPECT_EQ(HasColourArea(RenderPage(1), grey, 3000), !broken) << rest;
        if (broken) {
            const QString second = PageRows(2).join("\n");
            EXPECT_TRUE(second.contains("Vertical graph")) << second.toStdString();
            EXPECT_TRUE(second.contains("Horizontal graph")) << second.toStdString();
            EXPECT_TRUE(HasColourArea(RenderPage(2), grey, 3000));
        }
    }
}

// The value box picks a picture for each line by sign. The upper line at (5, 5) follows the second
// value and the lower line at (5, 30) the first, with one id for zero or above and another for
// below zero.
TEST_F(FeetResultsGraphsTest, ValueBoxLinesBySignAndFormat)
{
    UseOwnPictures();
    for (long id : { 0x8004050, 0x8004051, 0x8004052, 0x8004053 })
        WritePicture(id, QSize(20, 20), FeetGraphIdColour(id));
    BuildMeasuredTrain(2);
    CBCoupling* coupling = CouplingAt(1);
    ASSERT_TRUE(coupling->SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET));
    Controller()->SetCurrentElementIndex(1);
    CSHReportFeetResultsGr graph;
    for (EDirection direction : { DIRECTION_Y, DIRECTION_X }) {
        graph.SetDirection(direction);
        QString firstText, secondText;
        double first = 0, second = 0;
        ASSERT_TRUE(
            coupling->GetResultInCurrentUnits(direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET));
        const QImage box = graph.GetValueBox().toImage();
        ASSERT_EQ(box.size(), QSize(120, 50));
        EXPECT_EQ(box.pixelColor(5, 5), FeetGraphIdColour(second >= 0 ? 0x8004050 : 0x8004051)) << direction;
        EXPECT_EQ(box.pixelColor(5, 30), FeetGraphIdColour(first >= 0 ? 0x8004052 : 0x8004053)) << direction;
    }
    // Both signs occur in the fixture's results.
    QString a, b;
    double vFirst = 0, vSecond = 0, hFirst = 0, hSecond = 0;
    coupling->GetResultInCurrentUnits(DIRECTION_Y, a, b, vFirst, vSecond, RESULT_MEASURED_TO_TARGET);
    coupling->GetResultInCurrentUnits(DIRECTION_X, a, b, hFirst, hSecond, RESULT_MEASURED_TO_TARGET);
    // Makes sure the loop used both pictures of the lower line: if both directions shared a sign,
    // only one of them would have been checked.
    EXPECT_NE(vFirst >= 0, hFirst >= 0);
}

TEST_F(FeetResultsGraphsTest, UnmeasuredCouplingShowsUndefinedTexts)
{
    UseOwnPictures();
    BuildMeasuredTrain(2, false);
    CBMachine* right = MachineAt(2);
    ASSERT_FALSE(right->IsStatic());
    Controller()->SetCurrentElementIndex(1);
    CSHReportFeetResultsGr graph;
    QString firstText, secondText;
    double first = 0, second = 0;
    const bool results = CouplingAt(1)->GetResultInCurrentUnits(
        DIRECTION_Y, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET);
    // Results come from the targets alone; the box still says nothing was measured.
    ASSERT_TRUE(results);
    const QImage box = graph.GetValueBox().toImage().convertToFormat(QImage::Format_ARGB32);
    // Expected: a transparent 120 by 50 picture with black dashes at (30, 15) and (30, 40) and no
    // sign pictures.
    QImage expected(120, 50, QImage::Format_ARGB32);
    expected.fill(QColor(0, 0, 0, 0));
    {
        QPainter painter(&expected);
        painter.setPen(Qt::black);
        painter.drawText(30, 15, "---");
        painter.drawText(30, 40, "---");
    }
    EXPECT_EQ(box, expected);

    // The feet values of the right machine beside the coupling.
    QImage drawn(340, 250, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    QImage wanted = drawn;
    {
        QPainter painter(&drawn);
        // Draws the values for coupling 1; the expected picture has the unit at x 300 and dashes
        // at x 170 and 240, all on row 240.
        graph.DrawFeetValues(painter, 1, true);
    }
    {
        QPainter painter(&wanted);
        painter.drawText(300, 240, graph.GetUnitText());
        painter.drawText(170, 240, "---");
        painter.drawText(240, 240, "---");
    }
    EXPECT_EQ(drawn, wanted);
}

// The tolerance picture changes with the tolerance state, whether vertical and horizontal limits
// are separate, the direction, the RPM and whether tolerances are enabled. Each step changes one
// of these and reads pixel (3, 3) of the 8 by 8 picture.
TEST_F(FeetResultsGraphsTest, TolerancePictureByKindStateAndDirection)
{
    UseOwnPictures();
    const long ids[] = { 0x8004058, 0x8004004, 0x8004059, 0x800405B, 0x800405C, 0x800405E, 0x8004005 };
    for (long id : ids)
        WritePicture(id, QSize(8, 8), FeetGraphIdColour(id));
    BuildMeasuredTrain(2, false);
    CBCoupling* coupling = CouplingAt(1);
    // A zero measurement leaves both directions in state 0, asserted below.
    AddManualMeasurement(coupling, 0.0, 0.0);
    Controller()->SetCurrentElementIndex(1);
    CSHReportFeetResultsGr graph;
    // Fetches the picture again on each call, so it reflects every later change.
    const auto shown = [&graph]() { return graph.GetToleranceIcon().toImage().pixelColor(3, 3); };

    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    auto* maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance());
    ASSERT_NE(maxValue, nullptr);
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y })
        ASSERT_EQ(coupling->IsInTolerances(direction, RESULT_MEASURED_TO_TARGET), 0) << direction;
    // With separate limits, Y and X show different pictures; with shared limits a third picture
    // serves both.
    maxValue->SetSeparateVHTolerances(true);
    graph.SetDirection(DIRECTION_Y);
    EXPECT_EQ(shown(), FeetGraphIdColour(0x800405C));
    graph.SetDirection(DIRECTION_X);
    EXPECT_EQ(shown(), FeetGraphIdColour(0x800405B));
    maxValue->SetSeparateVHTolerances(false);
    EXPECT_EQ(shown(), FeetGraphIdColour(0x8004059));

    // An undefined RPM gives the same picture as disabled tolerances, which is checked after the
    // RPM is restored.
    coupling->GetRPM().SetUndefined();
    EXPECT_EQ(shown(), FeetGraphIdColour(0x8004058));
    coupling->SetRPM(1500, "1500");
    coupling->SetToleranceEnabled(false);
    EXPECT_EQ(shown(), FeetGraphIdColour(0x8004058));

    // Far outside: the frowning faces.
    AddManualMeasurement(coupling, 5.0, -5.0);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 2);
    // The tolerance object is looked up again after re-enabling rather than reused from before.
    maxValue = qobject_cast<CBToleranceMaxValue*>(coupling->GetTolerance());
    ASSERT_NE(maxValue, nullptr);
    maxValue->SetSeparateVHTolerances(true);
    graph.SetDirection(DIRECTION_Y);
    EXPECT_EQ(shown(), FeetGraphIdColour(0x800405E));
}

// With the controller singleton destroyed, the graph has nothing to draw: no paint, the white
// picture unchanged, and every picture getter returning a null picture.
TEST_F(FeetResultsGraphsTest, NothingToDrawLeavesPictureAndSelectionAlone)
{
    BuildMeasuredTrain(2);
    Controller()->SetCurrentElementIndex(2);
    CJXSingleton<CSHTrainController>::DestroyInstance();
    FeetGraphProbe graph;
    graph.resize(340, 200);
    QPixmap picture(340, 250);
    picture.fill(Qt::white);
    graph.RenderToPixmap(picture, 0);
    EXPECT_EQ(graph.paints, 0);
    QImage white(340, 250, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32), white);
    EXPECT_TRUE(graph.GetValueBox().isNull());
    EXPECT_TRUE(graph.GetToleranceIcon().isNull());
    EXPECT_TRUE(graph.GetTargetIcon(1).isNull());
}
