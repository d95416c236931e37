// The layout check on small screens built for each fault: cut text in
// labels, buttons, cells and headers, widgets outside their parent or the
// panel, siblings over each other, with the overlaps that are meant,
// pictures cut or stretched, value fields over each other or the panel's
// edge, and the texts a widget draws itself on its lines or pictures.

#include "basemodel/CBValue.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXLayoutCheck.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXDrawnLayout.h"
#include "frame/widgets/CJXGraph.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

QFont LayoutTestFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

class LayoutTestPopup : public CJXModalWindow {
public:
    using CJXModalWindow::CJXModalWindow;
    void PaintWidget(QPainter&, const QRect&) override { }
};

QLabel* LayoutTestLabel(QWidget* parent, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setFont(LayoutTestFont());
    label->setGeometry(at);
    return label;
}

// A list of `rows` 30-pixel rows at (5, top) in a taller place.
void LayoutTestList(QWidget* parent, int rows, int top)
{
    auto* list = new QTableWidget(rows, 1, parent);
    list->setFrameShape(QFrame::NoFrame);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(30);
    list->setColumnWidth(0, 280);
    list->setGeometry(5, top, 280, 155);
}

// A hint strip above the status line, painted all over.
void LayoutTestStrip(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setGeometry(0, 169, 320, 51);
}

// A screen-sized layer of two value fields at the right, as the set-up
// screens lay them over their picture.
void LayoutTestFields(QWidget* parent)
{
    static CBValue value;
    auto* fields = new CJXBDimensionsControl(parent);
    fields->setGeometry(0, 0, 320, 240);
    fields->AddDimension(QRect(190, 50, 98, 22), QPoint(239, 61), &value);
    fields->AddDimension(QRect(190, 88, 98, 22), QPoint(239, 99), &value);
}

// The battery test's graph with its picture (or, wrongly, a text) raised
// over its lower-right corner.
void LayoutTestBattery(QWidget* parent, const QString& text)
{
    auto* graph = new CJXGraph(parent);
    graph->setObjectName("m_pBatteryGraph");
    graph->setGeometry(3, 22, 314, 133);
    QLabel* icon = LayoutTestLabel(parent, text, QRect(7, 90, 310, 65));
    icon->setObjectName("m_pLBatteryIcon");
    if (text.isEmpty()) {
        QImage image(24, 14, QImage::Format_RGB32);
        image.fill(Qt::gray);
        icon->setPixmap(QPixmap::fromImage(image));
    }
    icon->setAlignment(Qt::AlignRight | Qt::AlignBottom);
}

// A widget that draws its own scale, as the graphs do: what `draw` paints
// and notes.
class LayoutTestDrawing : public QWidget, public CJXDrawnLayout {
public:
    LayoutTestDrawing(QWidget* parent, std::function<void(LayoutTestDrawing&, QPainter&)> draw)
        : QWidget(parent)
        , m_Draw(std::move(draw))
    {
        setGeometry(10, 30, 200, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(LayoutTestFont());
        BeginDrawnLayer();
        m_Draw(*this, painter);
    }

private:
    std::function<void(LayoutTestDrawing&, QPainter&)> m_Draw;
};

// A scale label right-aligned left of x 42, as the straightness graph
// writes its negative end, with a line of the widget at `lineX`.
void LayoutTestScale(QWidget* parent, int lineX)
{
    new LayoutTestDrawing(parent, [lineX](LayoutTestDrawing& drawing, QPainter& painter) {
        painter.drawLine(lineX, 5, lineX, 110);
        drawing.NoteLine(painter, QLineF(lineX, 5, lineX, 110));
        drawing.DrawNotedText(painter, QRect(2, 90, 40, 14), Qt::AlignRight | Qt::AlignVCenter, "-0.06");
    });
}

// A widget that keeps what it draws in a picture, drawn at the first paint
// and, when it `renews`, again after RedrawCachedDrawing: the graphs' way.
class LayoutTestKeptDrawing : public QWidget, public CJXDrawnLayout {
public:
    LayoutTestKeptDrawing(QWidget* parent, bool renews)
        : QWidget(parent)
        , m_bRenews(renews)
    {
        setGeometry(10, 30, 200, 120);
    }
    void RedrawCachedDrawing() override { m_bKept = m_bKept && !m_bRenews; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_bKept) {
            m_Kept = QPixmap(size());
            m_Kept.fill(Qt::transparent);
            QPainter kept(&m_Kept);
            kept.setFont(LayoutTestFont());
            BeginDrawnLayer();
            // Reaches past the right edge.
            DrawNotedText(kept, QPoint(170, 60), "Time [min]");
            m_bKept = true;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_Kept);
    }

private:
    const bool m_bRenews;
    bool m_bKept = false;
    QPixmap m_Kept;
};

// The same label on a chart picture with a line at `lineX`, or plain.
void LayoutTestChart(QWidget* parent, int lineX)
{
    new LayoutTestDrawing(parent, [lineX](LayoutTestDrawing& drawing, QPainter& painter) {
        QImage image(200, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(255 - y / 12, 255 - y / 12, 255));
        if (lineX >= 0)
            for (int y = 5; y < 115; ++y)
                image.setPixel(lineX, y, qRgb(40, 40, 40));
        const QPixmap chart = QPixmap::fromImage(image);
        painter.drawPixmap(0, 0, chart);
        drawing.NotePicture(painter, chart.rect(), chart);
        drawing.DrawNotedText(painter, QRect(2, 90, 40, 14), Qt::AlignRight | Qt::AlignVCenter, "-0.06");
    });
}

// A screen-sized layer with fields at two text points and no focus boxes.
void LayoutTestReadings(QWidget* parent, const QPoint& first, const QPoint& second)
{
    static CBValue reading;
    auto* fields = new CJXBDimensionsControl(parent);
    fields->setGeometry(0, 0, 320, 240);
    fields->AddDimension(
        QRect(), first, &reading, QString(), QString(), QStringLiteral("Axial %1"), 2, QPixmap(), 0.0, QPoint(0, 0));
    fields->AddDimension(
        QRect(), second, &reading, QString(), QString(), QStringLiteral("Radial %1"), 2, QPixmap(), 0.0, QPoint(0, 0));
}

// A label of `room` showing a `picture` sized picture.
QLabel* LayoutTestPicture(QWidget* parent, const QSize& picture, const QRect& room)
{
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QLabel* label = LayoutTestLabel(parent, QString(), room);
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}

// A result table drawn as a picture (white, a dark header band at the top,
// a line across at y 60 of the screen) in the label the pipe-strain wizard
// names, and a value at `valueY`.
void LayoutTestTable(QWidget* parent, int valueY)
{
    QImage image(150, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < 16; ++y)
            image.setPixel(x, y, qRgb(90, 100, 115));
        image.setPixel(x, 30, qRgb(48, 52, 58));
    }
    QLabel* table = LayoutTestLabel(parent, QString(), QRect(10, 30, 150, 80));
    table->setObjectName("m_pLInformation");
    table->setPixmap(QPixmap::fromImage(image));
    LayoutTestLabel(parent, "0.04 mm", QRect(60, valueY, 90, 16))->setAlignment(Qt::AlignRight);
}

// A hint strip over a picture and a text, or under a value raised over it
// (the wizard raised its values after showing its hint).
void LayoutTestHint(QWidget* parent, bool valueRaised)
{
    LayoutTestPicture(parent, QSize(100, 60), QRect(10, 130, 100, 60));
    QLabel* value = LayoutTestLabel(parent, "0.04 mm", QRect(200, 175, 90, 16));
    auto* hint = new CJXHintWidget(parent);
    hint->move(0, 169);
    if (valueRaised)
        value->raise();
}

struct LayoutCase {
    const char* name;
    // Builds the screen's children on the 320 x 240 screen.
    std::function<void(QWidget*)> build;
    // A part of the one finding expected; nullptr for none.
    const char* finding;
};

class LayoutCheckTest : public testing::TestWithParam<LayoutCase> {
protected:
    // Noting off, as the programs paint: the check switches it on itself.
    void SetUp() override { CJXDrawnLayout::SetNoting(false); }
    void TearDown() override { CJXDrawnLayout::SetNoting(false); }
};

} // namespace

TEST_P(LayoutCheckTest, FindsTheFaultOfTheScreen)
{
    const LayoutCase c = GetParam();
    // Frameless as the program's windows, so that the platform adds no frame.
    auto screen = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    screen->setGeometry(0, 0, 320, 240);
    c.build(screen.get());
    screen->show();
    // Painted before the check, noting nothing.
    screen->grab();
    const QStringList findings = CJXLayoutCheck::Check({ screen.get() });
    EXPECT_FALSE(CJXDrawnLayout::IsNoting());
    if (!c.finding) {
        EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
        return;
    }
    ASSERT_EQ(findings.size(), 1) << findings.join('\n').toStdString();
    EXPECT_TRUE(findings.first().contains(QString::fromUtf8(c.finding))) << findings.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckTest,
    testing::Values(
        LayoutCase { "LabelThatFits",
            [](QWidget* s) { LayoutTestLabel(s, "Serial number", QRect(5, 30, 150, 16)); }, nullptr },
        LayoutCase { "LabelTooNarrow",
            [](QWidget* s) { LayoutTestLabel(s, "Serial number", QRect(5, 30, 40, 16)); },
            "QLabel \"Serial number\": text \"Serial number\" does not fit" },
        LayoutCase { "LabelTooLow",
            [](QWidget* s) { LayoutTestLabel(s, "Value", QRect(5, 30, 100, 6)); }, "px high in 6" },
        LayoutCase { "WrappedLabelTooLow",
            [](QWidget* s) {
                LayoutTestLabel(s, "A longer sentence that takes three lines here", QRect(5, 30, 90, 16))
                    ->setWordWrap(true);
            },
            "px high in 16" },
        LayoutCase { "ButtonTooNarrow",
            [](QWidget* s) {
                auto* button = new QPushButton("Firmware update", s);
                button->setFont(LayoutTestFont());
                button->setGeometry(5, 30, 30, 20);
            },
            "QPushButton \"Firmware update\": text" },
        LayoutCase { "CellAndHeader",
            [](QWidget* s) {
                auto* table = new QTableWidget(2, 1, s);
                table->setGeometry(5, 30, 300, 150);
                table->setFont(LayoutTestFont());
                table->setWordWrap(false);
                table->setColumnWidth(0, 200);
                table->setHorizontalHeaderLabels({ "N" });
                table->horizontalHeader()->setFont(LayoutTestFont());
                table->setItem(0, 0, new QTableWidgetItem("A text much wider than its narrow column"));
                table->setColumnWidth(0, 40);
            },
            "cell 0,0: text \"A text much wider" },
        // Qt's delegate keeps a margin each side and elides within it.
        LayoutCase { "CellTextElidedWithinTheDelegatesMargins",
            [](QWidget* s) {
                auto* table = new QTableWidget(1, 1, s);
                table->setGeometry(5, 30, 300, 150);
                table->setFont(LayoutTestFont());
                table->setWordWrap(false);
                table->horizontalHeader()->hide();
                table->setItem(0, 0, new QTableWidgetItem("Serial number"));
                table->setColumnWidth(0, QFontMetrics(LayoutTestFont()).size(0, "Serial number").width() + 2);
            },
            "cell 0,0: text \"Serial number\" does not fit" },
        LayoutCase { "HeaderTooNarrow",
            [](QWidget* s) {
                auto* table = new QTableWidget(1, 1, s);
                table->setGeometry(5, 30, 300, 150);
                table->setHorizontalHeaderLabels({ "Averaging of the points" });
                table->horizontalHeader()->setFont(LayoutTestFont());
                table->setColumnWidth(0, 30);
            },
            "section 0: text \"Averaging of the points\"" },
        LayoutCase { "ChildOutsideItsParent",
            [](QWidget* s) {
                auto* tile = new QWidget(s);
                tile->setGeometry(10, 30, 100, 80);
                LayoutTestLabel(tile, "Device", QRect(10, 72, 80, 16));
            },
            "QLabel \"Device\": reaches outside its parent (10,72 80x16 in 0,0 100x80)" },
        LayoutCase { "TextsOverEachOther",
            [](QWidget* s) {
                LayoutTestLabel(s, "X1", QRect(10, 30, 60, 16));
                LayoutTestLabel(s, "-0.10 mm", QRect(12, 38, 60, 16));
            },
            "QLabel \"-0.10 mm\": lies over QLabel \"X1\"" },
        LayoutCase { "LabelPlacesOverlappingWhereNoTextIs",
            [](QWidget* s) {
                LayoutTestLabel(s, "Calibration", QRect(150, 163, 80, 17));
                LayoutTestLabel(s, "The sensor is ready.", QRect(5, 173, 300, 48))->setAlignment(Qt::AlignCenter);
            },
            nullptr },
        LayoutCase { "ValueOnItsNamedPicture",
            [](QWidget* s) {
                LayoutTestPicture(s, QSize(200, 100), QRect(10, 30, 200, 100))->setObjectName("m_pLTitleBackground");
                LayoutTestLabel(s, "Pipe strain", QRect(40, 40, 80, 16))->setObjectName("m_pLTitleText");
            },
            nullptr },
        LayoutCase { "ValueOnAPictureNotNamedForIt",
            [](QWidget* s) {
                LayoutTestPicture(s, QSize(200, 100), QRect(10, 30, 200, 100));
                LayoutTestLabel(s, "0.04 mm", QRect(40, 40, 60, 16));
            },
            "QLabel \"0.04 mm\": lies over QLabel" },
        LayoutCase { "PictureBesideAValueInALargerLabel",
            [](QWidget* s) {
                LayoutTestLabel(s, "0.04 mm", QRect(40, 40, 60, 16));
                LayoutTestPicture(s, QSize(24, 24), QRect(10, 30, 150, 50))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            },
            nullptr },
        LayoutCase { "PictureCutByItsLabel",
            [](QWidget* s) { LayoutTestPicture(s, QSize(24, 24), QRect(10, 30, 18, 18)); },
            "picture 24x24 is cut to 18x18" },
        LayoutCase { "PictureStretchedByItsLabel",
            [](QWidget* s) { LayoutTestPicture(s, QSize(20, 18), QRect(10, 30, 40, 36))->setScaledContents(true); },
            "picture 20x18 is stretched to 40x36" },
        LayoutCase { "PictureFillingItsScaledLabel",
            [](QWidget* s) { LayoutTestPicture(s, QSize(40, 36), QRect(10, 30, 40, 36))->setScaledContents(true); },
            nullptr },
        // Drawn texts: the minus of a negative scale label on the chart's
        // frame line reads as a plus.
        LayoutCase { "DrawnLabelOnItsFrameLine", [](QWidget* s) { LayoutTestScale(s, 20); },
            "drawn text \"-0.06\" lies on a drawn line" },
        LayoutCase { "DrawnLabelLeftOfItsAxis", [](QWidget* s) { LayoutTestScale(s, 44); }, nullptr },
        LayoutCase { "DrawnLabelOnALineOfItsPicture", [](QWidget* s) { LayoutTestChart(s, 20); },
            "drawn text \"-0.06\" lies on a line of the picture under it" },
        LayoutCase { "DrawnLabelOnAShadedPicture", [](QWidget* s) { LayoutTestChart(s, -1); }, nullptr },
        LayoutCase { "DrawnTextOutsideItsWidget",
            [](QWidget* s) {
                new LayoutTestDrawing(s, [](LayoutTestDrawing& drawing, QPainter& painter) {
                    drawing.DrawNotedText(painter, QPoint(170, 60), "Time [min]");
                });
            },
            "drawn text \"Time [min]\" reaches outside the widget" },
        LayoutCase { "DrawnTextsOverEachOther",
            [](QWidget* s) {
                new LayoutTestDrawing(s, [](LayoutTestDrawing& drawing, QPainter& painter) {
                    drawing.DrawNotedText(painter, QPoint(10, 60), "75");
                    drawing.DrawNotedText(painter, QPoint(12, 64), "50");
                });
            },
            "drawn text \"50\" lies over drawn text \"75\"" },
        // A picture kept from a paint before the check: drawn afresh, or
        // named when it cannot be.
        LayoutCase { "DrawnTextInAKeptPicture", [](QWidget* s) { new LayoutTestKeptDrawing(s, true); },
            "drawn text \"Time [min]\" reaches outside the widget" },
        LayoutCase { "KeptPictureNotDrawnAfresh", [](QWidget* s) { new LayoutTestKeptDrawing(s, false); },
            "QWidget/QWidget: drew without noting" },
        // Value fields of one layer, as the dial-gauge readings.
        LayoutCase {
            "ReadingsApart", [](QWidget* s) { LayoutTestReadings(s, QPoint(97, 60), QPoint(225, 60)); }, nullptr },
        LayoutCase { "ReadingsOverEachOther",
            [](QWidget* s) { LayoutTestReadings(s, QPoint(97, 60), QPoint(120, 64)); },
            "field 1 \"Radial ---\" lies over field 0" },
        LayoutCase { "ReadingCutAtThePanelsEdge",
            [](QWidget* s) { LayoutTestReadings(s, QPoint(97, 60), QPoint(300, 135)); },
            "field 1 \"Radial ---\" reaches outside the control or the panel" },
        LayoutCase { "PicturesOverAValue",
            [](QWidget* s) {
                QImage image(200, 100, QImage::Format_RGB32);
                image.fill(Qt::gray);
                LayoutTestLabel(s, "0.04 mm", QRect(40, 40, 60, 16));
                LayoutTestLabel(s, QString(), QRect(10, 30, 200, 100))->setPixmap(QPixmap::fromImage(image));
            },
            "lies over QLabel \"0.04 mm\"" },
        LayoutCase { "StripOverTheEmptyRestOfAList",
            [](QWidget* s) { LayoutTestList(s, 5, 19); LayoutTestStrip(s); }, nullptr },
        LayoutCase { "StripOverTheLastRowOfAList",
            [](QWidget* s) { LayoutTestList(s, 5, 33); LayoutTestStrip(s); },
            "QWidget: lies over QTableWidget (5,169 280x14)" },
        LayoutCase { "LabelOnADimensionsLayerBesideItsFields",
            [](QWidget* s) {
                LayoutTestFields(s);
                LayoutTestLabel(s, "Horizontal", QRect(140, 125, 120, 16));
            },
            nullptr },
        LayoutCase { "LabelOverADimensionsField",
            [](QWidget* s) {
                LayoutTestFields(s);
                LayoutTestLabel(s, "Horizontal", QRect(140, 92, 120, 16));
            },
            "QLabel \"Horizontal\": lies over CJXBDimensionsControl" },
        // Meant overlaps named by the object: only the named picture.
        LayoutCase { "BatteryPictureInItsGraphsCorner",
            [](QWidget* s) { LayoutTestBattery(s, QString()); }, nullptr },
        LayoutCase { "BatteryTextOverItsGraph",
            [](QWidget* s) { LayoutTestBattery(s, "Charge"); }, "lies over CJXGraph#m_pBatteryGraph" },
        // Values in the cells of a table picture: not on its lines, not on
        // a ground too dark for them.
        LayoutCase { "ValueInACellOfItsTable", [](QWidget* s) { LayoutTestTable(s, 70); }, nullptr },
        LayoutCase { "ValueOnALineOfItsTable", [](QWidget* s) { LayoutTestTable(s, 52); },
            "QLabel \"0.04 mm\": lies over QLabel#m_pLInformation" },
        LayoutCase { "ValueOnTheDarkBandOfItsTable", [](QWidget* s) { LayoutTestTable(s, 31); },
            "QLabel \"0.04 mm\": lies over QLabel#m_pLInformation" },
        LayoutCase { "ValueAcrossTheEdgeOfItsTable", [](QWidget* s) { LayoutTestTable(s, 100); },
            "QLabel \"0.04 mm\": lies over QLabel#m_pLInformation" },
        LayoutCase { "HintOverTheScreen", [](QWidget* s) { LayoutTestHint(s, false); }, nullptr },
        LayoutCase { "ValueOverAHint", [](QWidget* s) { LayoutTestHint(s, true); },
            "QLabel \"0.04 mm\": lies over CJXHintWidget" },
        LayoutCase { "PopupOverTheScreen",
            [](QWidget* s) {
                LayoutTestLabel(s, "Name", QRect(10, 30, 60, 16));
                auto* popup = new LayoutTestPopup(s);
                popup->setGeometry(5, 20, 200, 100);
            },
            nullptr }),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Top-level widgets: a popup outside the panel, and two layers over the
// screen lying over each other (a menu over the status bar).
TEST(LayoutCheckLayers, LayersOutsideThePanelAndOverEachOther)
{
    QWidget screen(nullptr, Qt::FramelessWindowHint);
    screen.setGeometry(0, 0, 320, 240);
    QWidget bar(nullptr, Qt::FramelessWindowHint);
    bar.setGeometry(0, 221, 320, 19);
    QWidget menu(nullptr, Qt::FramelessWindowHint);
    menu.setGeometry(0, 100, 200, 150);
    for (QWidget* widget : { &screen, &bar, &menu })
        widget->show();
    const QStringList findings = CJXLayoutCheck::Check({ &screen, &bar, &menu });
    ASSERT_EQ(findings.size(), 2) << findings.join('\n').toStdString();
    EXPECT_EQ(findings.at(0), "QWidget: reaches outside the panel (0,100 200x150)");
    EXPECT_EQ(findings.at(1), "QWidget: lies over QWidget (0,221 200x19)");
}

// A check run while noting is on (nested in another) leaves it on.
TEST(LayoutCheckLayers, LeavesNotingOnWhereItWasOn)
{
    QWidget screen(nullptr, Qt::FramelessWindowHint);
    screen.setGeometry(0, 0, 320, 240);
    screen.show();
    CJXDrawnLayout::SetNoting(true);
    CJXLayoutCheck::Check({ &screen });
    const bool after = CJXDrawnLayout::IsNoting();
    CJXDrawnLayout::SetNoting(false);
    EXPECT_TRUE(after);
}
