/*
 * Checks two widget bases: the averaging scale, which shows a list of values as ticks with one
 * entry or an extra choice selected, and the angle control, which draws axes, a device picture
 * turned by an angle and a text into a buffer pixmap. Painting is captured two ways:
 * RecordPainting renders a widget onto RecordingDevice, whose RecordingEngine logs each pixmap,
 * tiled pixmap and text item in widget coordinates, while grab() gives real pixels for colour
 * checks. The averaging fixture writes a language file with the unit word and the extra-choice
 * word and resets the translator before and after each test. Test subclasses expose protected
 * slots and members and supply solid pictures through the bases' pixmap hooks.
 */
#include "common/CJXVESKAngleControlBase.h"
#include "common/CJXVeskAveraginWidgetBase.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QImage>
#include <QMetaMethod>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What a widget painted: pictures with their target rects (told apart by
// size), tiled rects and texts with the font they were drawn in.
struct Painted {
    // A pixmap draw: where it landed and the pixmap's own size, which tells the pictures apart.
    struct Picture {
        QRect rect;
        QSize size;
    };
    struct Text {
        QPointF position;
        QString text;
        QFont font;
    };
    QList<Picture> pictures;
    QList<QRect> tiles;
    QList<Text> texts;

    // Target rects of every picture of that size, in drawing order.
    QList<QRect> PicturesOfSize(const QSize& size) const
    {
        QList<QRect> out;
        for (const Picture& p : pictures)
            if (p.size == size)
                out << p.rect;
        return out;
    }
    // The first text item with exactly this string; the pointer points into texts and is valid
    // only while this Painted lives.
    const Text* Find(const QString& text) const
    {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating operations, so draws arrive here as
    // made.
    explicit RecordingEngine(Painted* out)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_out(out)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the transform is tracked; each draw below maps its coordinates through the latest one,
    // so records are in widget coordinates even after the widget translated or rotated its
    // painter.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override
    {
        m_out->pictures << Painted::Picture { m_transform.mapRect(r).toRect(), pm.size() };
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override
    {
        m_out->tiles << m_transform.mapRect(r).toRect();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        m_out->texts << Painted::Text { m_transform.map(p), item.text(), item.font() };
    }
    // Polygons and paths are accepted and dropped, so only pictures, tiles and texts are recorded.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPath(const QPainterPath&) override { }
    Type type() const override { return QPaintEngine::User; }

private:
    Painted* m_out;
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(const QSize& size, Painted* out)
        : m_size(size)
        , m_engine(out)
    {
    }
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // Reports the given size and the primary screen's logical dpi, so fonts measure as on screen
    // and the widget's QFontMetrics match the recorded texts.
    int metric(PaintDeviceMetric metric) const override
    {
        const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Pixels to millimetres through 25.4 mm per inch in integer maths: 300 pixels at 96
            // dpi give 300 * 254 / 960 = 79.
            return m_size.width() * 254 / (10 * dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // mutable because paintEngine() is const yet hands out a non-const engine.
    mutable RecordingEngine m_engine;
};

Painted RecordPainting(QWidget& widget)
{
    Painted out;
    RecordingDevice device(widget.size(), &out);
    // With only DrawChildren the window background is not painted, so the recording holds just
    // what the widget draws.
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

QPixmap Solid(const QSize& size, const QColor& color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}


// ---- averaging widget

const QString UNIT_WORD = "Samples";
const QString EXTRA_WORD = "Automatic";

// Passes the values, the selected index and whether the extra choice is offered through to the
// averaging base.
class Averaging : public CJXVeskAveraginWidgetBase {
public:
    Averaging(const Q3ValueList<double>& values, int selected, bool extra)
        : CJXVeskAveraginWidgetBase(nullptr, values, selected, extra, 0)
    {
    }
    // The slots are protected, so they are called by name through the meta-object; on the widget's
    // own thread the call runs at once.
    void Up() { QMetaObject::invokeMethod(this, "slotUp"); }
    void Down() { QMetaObject::invokeMethod(this, "slotDown"); }
};

// Pictures of distinct sizes (and colours), so that every drawing can be
// told apart.
class PicturedAveraging : public Averaging {
public:
    using Averaging::Averaging;
    // Each picture gets its own size so PicturesOfSize can pick it out of a recording.
    static QSize Size(eBitmapsID id)
    {
        switch (id) {
        case eScaleBar:
            return QSize(4, 10);
        case eTick:
            return QSize(12, 3);
        case eExtraChoiceSelected:
            return QSize(60, 28);
        case eTickSelected:
            return QSize(14, 5);
        case eValueBox:
            return QSize(100, 40);
        case eExtraChoice:
            return QSize(50, 26);
        }
        return QSize();
    }
    // Colours let grabbed images tell the pictures apart by pixel.
    static QColor Color(eBitmapsID id)
    {
        switch (id) {
        case eScaleBar:
            return Qt::red;
        case eTick:
            return Qt::green;
        case eExtraChoiceSelected:
            return Qt::magenta;
        case eTickSelected:
            return Qt::yellow;
        case eValueBox:
            return Qt::blue;
        case eExtraChoice:
            return Qt::cyan;
        }
        return Qt::black;
    }
    // Logs each requested id and always supplies a picture.
    bool GetPixmap(eBitmapsID id, QPixmap& pixmap) override
    {
        requests << id;
        pixmap = Solid(Size(id), Color(id));
        return true;
    }
    QList<int> requests;
};

class AveragingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept so TearDown can restore the data root for later tests.
        m_oldRoot = CITranslator::GetRootDataDirectory();
        const QString root = k4test::Sysroot() + "/data";
        // Entry 1954 is the unit word that follows the value in the selected text, entry 3450 the
        // extra-choice word, after four lines as in the unit tests.
        const QString body
            = "h0\nh1\nh2\nh3\n1954\n-\n" + UNIT_WORD + "\n#\n3450\n-\n" + EXTRA_WORD + "\n#\n";
        ASSERT_TRUE(
            k4test::WriteFile(root + "/english/PESKARO_translation_english.lng", k4test::Utf16Le(body)));
        CITranslator::SetRootDataDirectory(root);
        // Drops any loaded translator so the next lookup reads this file.
        DropTranslator();
        // Reading text 3450 back confirms the file was found and read before any widget uses it.
        ASSERT_EQ(CITranslator::Str(3450), EXTRA_WORD);
    }
    void TearDown() override
    {
        // Dropped again so later tests do not see these texts, then the old root is restored.
        DropTranslator();
        CITranslator::SetRootDataDirectory(m_oldRoot);
    }
    static void DropTranslator()
    {
        delete CITranslator::s_pInstancePrivate;
        CITranslator::s_pInstancePrivate = nullptr;
    }

    // Top of the tick of entry i, as the scale spreads them.
    static int TickY(const QWidget& widget, int i, int count)
    {
        const int fh = widget.fontMetrics().height();
        // Ticks spread from fh / 2 over height - 32 - fh, leaving the bottom 32 pixels for the
        // extra choice; with height 332 and fh 20 the step is 280 / 4 = 70 and ticks sit at 10,
        // 80, 150, 220, 290. A single entry gets step 0 and sits at fh / 2.
        const double step = count > 1 ? double(widget.height() - 32 - fh) / (count - 1) : 0.0;
        return int(i * step + fh / 2);
    }

    QString m_oldRoot;
};

const Q3ValueList<double> FIVE { 1, 2, 4, 8, 16 };

} // namespace

TEST_F(AveragingTest, SelectionWrapsWithAndWithoutTheExtraChoice)
{
    struct Case {
        bool extra;
        int start;
        const char* moves; // 'u' up, 'd' down
        QList<int> expected;
    };
    // Index 5, one past the last value, is the extra choice. Down raises the index and Up lowers
    // it, both wrapping: with the extra choice 4 goes down to 5 and then 0, and 0 goes up to 5;
    // without it 4 goes down to 0 and 0 goes up to 4.
    const Case cases[] = {
        { true, 4, "dd", { 5, 0 } },
        { true, 0, "uuu", { 5, 4, 3 } },
        { true, 5, "du", { 0, 5 } },
        { false, 4, "d", { 0 } },
        { false, 0, "uu", { 4, 3 } },
        { false, 2, "ddud", { 3, 4, 3, 4 } },
    };
    for (const Case& c : cases) {
        Averaging widget(FIVE, c.start, c.extra);
        EXPECT_EQ(widget.SelectedValue(), c.start);
        QList<int> seen;
        for (const char* m = c.moves; *m; ++m) {
            if (*m == 'u')
                widget.Up();
            else
                widget.Down();
            seen << widget.SelectedValue();
        }
        EXPECT_EQ(seen, c.expected) << "extra " << c.extra << " from " << c.start << " moves " << c.moves;
    }
}

TEST_F(AveragingTest, MetaObjectAndName)
{
    Averaging widget(FIVE, 0, false);
    // The base's own meta-object, so the checks hold whichever subclass is built.
    const QMetaObject* meta = &CJXVeskAveraginWidgetBase::staticMetaObject;
    EXPECT_STREQ(meta->className(), "CJXVeskAveraginWidgetBase");
    EXPECT_EQ(widget.objectName(), QString("MeasurementProgressWidget"));
    for (const char* slot : { "slotUp()", "slotDown()" }) {
        const int index = meta->indexOfSlot(slot);
        ASSERT_GE(index, 0) << slot;
        EXPECT_EQ(meta->method(index).access(), QMetaMethod::Protected) << slot;
    }
    // The class adds exactly the two slots to its meta-object, no other method.
    EXPECT_EQ(meta->methodCount() - meta->methodOffset(), 2);
}

TEST_F(AveragingTest, WithoutPicturesTheTextsAreStillDrawn)
{
    // Averaging keeps the base's GetPixmap, and the recording below holds no pictures at all.
    Averaging widget(FIVE, 2, true);
    widget.resize(300, 332);
    const Painted painted = RecordPainting(widget);

    const QFontMetrics fm2 = widget.fontMetrics();
    for (int i = 0; i < FIVE.count(); ++i) {
        const QString label = QString::number(FIVE[i], 'f', 2);
        const Painted::Text* t = painted.Find(label);
        ASSERT_NE(t, nullptr) << qPrintable(label);
        // Labels have two decimals, 12 points and a weight other than 75, the bold used for the
        // value and extra texts.
        EXPECT_EQ(t->font.pointSize(), 12);
        EXPECT_NE(t->font.weight(), 75);
        // Right-aligned in x 55 .. 121, on the line of its tick.
        const int y = TickY(widget, i, FIVE.count());
        EXPECT_GE(t->position.x(), 55);
        EXPECT_NEAR(t->position.x() + QFontMetrics(t->font).horizontalAdvance(label), 122, 2);
        EXPECT_GT(t->position.y(), y - fm2.height() / 2);
        EXPECT_LE(t->position.y(), y + fm2.height() / 2 + 4);
    }

    // The selected text joins the value, a space and the unit word.
    const Painted::Text* value = painted.Find("4.00 " + UNIT_WORD);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->font.weight(), 75);
    // Centred in the least box, 83 x 32 from x 153 at the selected tick.
    const int y = TickY(widget, 2, FIVE.count());
    const double width = QFontMetrics(value->font).horizontalAdvance(value->text);
    // Centred on x 153 + 41.5 = 194.5.
    EXPECT_NEAR(value->position.x() + width / 2, 153 + 83 / 2.0, 2);
    EXPECT_GT(value->position.y(), y);
    EXPECT_LT(value->position.y(), y + 32);

    const Painted::Text* extra = painted.Find(EXTRA_WORD);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->font.weight(), 75);
    const double extraWidth = QFontMetrics(extra->font).horizontalAdvance(extra->text);
    // x 137 is the scale bar's left edge, where the extra choice is centred.
    EXPECT_NEAR(extra->position.x() + extraWidth / 2, 137, 2);

    // Five labels, the selected value text and the extra word; nothing else draws text.
    EXPECT_EQ(painted.texts.count(), FIVE.count() + 2);
    EXPECT_TRUE(painted.pictures.isEmpty());
}

TEST_F(AveragingTest, PicturesGoWhereTheScaleNeedsThem)
{
    using W = PicturedAveraging;
    struct Case {
        int selected;
        bool extra;
    };
    for (const Case& c : { Case { 3, true }, Case { 5, true }, Case { 1, false } }) {
        W widget(FIVE, c.selected, c.extra);
        widget.resize(320, 400);
        const Painted painted = RecordPainting(widget);
        const int fh = widget.fontMetrics().height();
        const int h = widget.height();

        // One tiled bar 4 wide at x 137, running from the top tick to the bottom tick.
        EXPECT_EQ(painted.tiles, QList<QRect>({ QRect(137, fh / 2, 4, h - 32 - fh) }));
        QList<QRect> ticks;
        for (int i = 0; i < FIVE.count(); ++i)
            ticks << QRect(QPoint(125, TickY(widget, i, FIVE.count())), W::Size(W::eTick));
        // Ticks sit at x 125 at TickY, one per value, whatever is selected.
        EXPECT_EQ(painted.PicturesOfSize(W::Size(W::eTick)), ticks);
        // The bottom tick sits at the foot of the scale.
        EXPECT_EQ(ticks.last().top(), h - 32 - fh + fh / 2);

        const bool listEntry = c.selected < FIVE.count();
        QList<QRect> marker;
        QList<QRect> box;
        if (listEntry) {
            const int y = TickY(widget, c.selected, FIVE.count());
            marker << QRect(QPoint(125, y), W::Size(W::eTickSelected));
            // The box begins at x 150 with its top 19 pixels above the tick (y - 20 + 1).
            box << QRect(QPoint(150, y - 20 + 1), W::Size(W::eValueBox));
            ASSERT_NE(painted.Find(QString::number(FIVE[c.selected], 'f', 2) + " " + UNIT_WORD), nullptr);
        }
        EXPECT_EQ(painted.PicturesOfSize(W::Size(W::eTickSelected)), marker);
        EXPECT_EQ(painted.PicturesOfSize(W::Size(W::eValueBox)), box);

        QList<QRect> extraOff;
        QList<QRect> extraOn;
        // The extra choice is centred on x 137 at h - 31: the unselected 50-wide picture from 112,
        // the selected 60-wide one from 107; its word is drawn only when the choice is offered.
        if (c.extra && listEntry)
            extraOff << QRect(QPoint(137 - 25, h - 31), W::Size(W::eExtraChoice));
        if (c.extra && !listEntry)
            extraOn << QRect(QPoint(137 - 30, h - 31), W::Size(W::eExtraChoiceSelected));
        EXPECT_EQ(painted.PicturesOfSize(W::Size(W::eExtraChoice)), extraOff);
        EXPECT_EQ(painted.PicturesOfSize(W::Size(W::eExtraChoiceSelected)), extraOn);
        EXPECT_EQ(painted.Find(EXTRA_WORD) != nullptr, c.extra);
    }
}

TEST_F(AveragingTest, ShortListsDrawWithoutDividingByZero)
{
    {
        // One value gives step 0 in TickY; the widget must place the tick at fh / 2 rather than
        // divide by count - 1 = 0.
        PicturedAveraging one({ 7.5 }, 0, true);
        one.resize(300, 200);
        const Painted painted = RecordPainting(one);
        const int top = one.fontMetrics().height() / 2;
        EXPECT_EQ(painted.PicturesOfSize(PicturedAveraging::Size(PicturedAveraging::eTick)),
            QList<QRect>({ QRect(QPoint(125, top), QSize(12, 3)) }));
        EXPECT_NE(painted.Find("7.50"), nullptr);
        EXPECT_NE(painted.Find("7.50 " + UNIT_WORD), nullptr);
    }
    {
        // Empty list: index 0 is the extra choice.
        PicturedAveraging none({}, 0, true);
        // With no values there are no ticks, only the selected extra choice.
        none.resize(300, 200);
        const Painted painted = RecordPainting(none);
        EXPECT_TRUE(painted.PicturesOfSize(PicturedAveraging::Size(PicturedAveraging::eTick)).isEmpty());
        EXPECT_EQ(
            painted.PicturesOfSize(PicturedAveraging::Size(PicturedAveraging::eExtraChoiceSelected)).count(),
            1);
        EXPECT_NE(painted.Find(EXTRA_WORD), nullptr);
        // With only the extra choice, both moves wrap back to index 0.
        none.Down();
        EXPECT_EQ(none.SelectedValue(), 0);
        none.Up();
        EXPECT_EQ(none.SelectedValue(), 0);
    }
}

TEST_F(AveragingTest, CrowdedTicksLabelOnlyTheFirst)
{
    Q3ValueList<double> many;
    for (int i = 0; i < 60; ++i)
        many << i;
    Averaging widget(many, 0, false);
    widget.resize(300, 132);
    // Confirms the setup: 60 ticks in a 132-pixel widget lie closer than half a font height, so
    // labels would overlap.
    ASSERT_LT(
        double(widget.height() - 32 - widget.fontMetrics().height()) / 59, widget.fontMetrics().height() / 2);
    const Painted painted = RecordPainting(widget);
    QStringList labels;
    // The bold texts are the selected value and extra word; the rest are labels, and only the
    // first value gets one.
    for (const Painted::Text& t : painted.texts)
        if (t.font.weight() != 75)
            labels << t.text;
    EXPECT_EQ(labels, QStringList({ "0.00" }));
}

TEST_F(AveragingTest, GrabbedImageShowsTheScale)
{
    using W = PicturedAveraging;
    W widget(FIVE, 1, true);
    widget.resize(320, 400);
    // grab() paints the real widget with its background, unlike RecordPainting.
    const QImage image = widget.grab().toImage();
    ASSERT_EQ(image.size(), widget.size());
    const int fh = widget.fontMetrics().height();
    auto color = [&](int x, int y) { return QColor(image.pixel(x, y)); };

    // The bar runs down the scale between the ticks.
    const int between = (TickY(widget, 3, 5) + TickY(widget, 4, 5)) / 2;
    // x 138 lies inside the 4-wide bar from 137; above fh / 2 the bar has not begun.
    EXPECT_EQ(color(138, between), QColor(Qt::red));
    EXPECT_NE(color(138, fh / 2 - 2), QColor(Qt::red));
    // Entry 1 is left out because the selected marker covers its tick; a 3-high tick is green on
    // row y + 1 at x 130.
    for (int i : { 0, 2, 3, 4 })
        EXPECT_EQ(color(130, TickY(widget, i, 5) + 1), QColor(Qt::green)) << i;
    // The 14 x 5 marker covers the tick from x 125, so x 126, 4 rows down, is yellow.
    EXPECT_EQ(color(126, TickY(widget, 1, 5) + 4), QColor(Qt::yellow));
    // The value box spans y - 19 to y + 20 from x 150, so (151, y + 18) lies inside it.
    EXPECT_EQ(color(151, TickY(widget, 1, 5) + 18), QColor(Qt::blue));
    // With entry 1 selected the unselected extra choice, rows h - 31 to h - 6, is drawn, not the
    // selected one.
    EXPECT_EQ(color(137, widget.height() - 6), QColor(Qt::cyan));
    EXPECT_NE(color(137, widget.height() - 6), QColor(Qt::magenta));

    // Labels and the value text leave dark pixels in their places.
    auto darkIn = [&](const QRect& r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    // The label of entry 4 lies in x 55 to 121 around its tick; the value text lies in the box
    // beside tick 1.
    EXPECT_GT(darkIn(QRect(55, TickY(widget, 4, 5) - fh / 2 + 3, 67, fh)), 0);
    EXPECT_GT(darkIn(QRect(153, TickY(widget, 1, 5) - 20, 100, 40)), 0);
}

// ---- angle control

namespace {

class Angle : public CJXVESKAngleControlBase {
public:
    explicit Angle(QWidget* parent = nullptr)
        : CJXVESKAngleControlBase(parent)
    {
    }
    // Hands the base whatever picture the test put in device.
    bool GetDevicePixmap(QPixmap& pixmap) override
    {
        pixmap = device;
        return true;
    }
    // Counts paint events so tests can tell whether SetAngle scheduled a repaint.
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        CJXVESKAngleControlBase::paintEvent(event);
    }
    QPixmap device;
    int paints = 0;
    using CJXVESKAngleControlBase::m_bAxesOn;
    using CJXVESKAngleControlBase::m_bDirty;
    using CJXVESKAngleControlBase::m_dAngle;
    using CJXVESKAngleControlBase::m_nDrawMode;
    using CJXVESKAngleControlBase::m_pPixmap;
    using CJXVESKAngleControlBase::m_strText;
};

// The active window colour, which shows where nothing was drawn over the background.
QColor Background()
{
    return QApplication::palette().brush(QPalette::Active, QPalette::Window).color();
}

// Counts pixels with a grey level below 60, i.e. lines and text drawn dark over the background.
int DarkPixels(const QImage& image, const QRect& r)
{
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 60;
    return dark;
}

} // namespace

TEST(AngleControl, InitialStateAndSize)
{
    Angle control;
    // The buffer starts at 500 x 500 whatever the widget size.
    ASSERT_NE(control.m_pPixmap, nullptr);
    EXPECT_EQ(control.m_pPixmap->size(), QSize(500, 500));
    control.SetControlSize(200, 120);
    EXPECT_EQ(control.size(), QSize(200, 120));
    EXPECT_EQ(control.m_pPixmap->size(), QSize(500, 500)); // until resized on purpose
    // ResizePixmap brings the buffer to the widget size and reports success.
    EXPECT_TRUE(control.ResizePixmap());
    EXPECT_EQ(control.m_pPixmap->size(), QSize(200, 120));
    EXPECT_FALSE(control.m_bDirty);
    EXPECT_EQ(control.m_dAngle, 0.0);
}

TEST(AngleControl, UnchangedAngleIsIgnoredAndUndefinedOneRepaints)
{
    Angle control;
    control.SetControlSize(100, 100);
    control.show();
    // Waits for the first paint after show, then flushes pending events so the counter starts from
    // a quiet widget.
    ASSERT_TRUE(k4test::WaitFor([&] { return control.paints > 0; }));
    QApplication::processEvents();
    control.paints = 0;

    // The control starts at angle 0, so this angle equals the current one and the call is ignored:
    // no text taken, nothing marked dirty.
    control.SetAngle(0.0, "ignored");
    QApplication::processEvents();
    EXPECT_TRUE(control.m_strText.isEmpty());
    EXPECT_FALSE(control.m_bDirty);

    control.SetAngle(30.0, "thirty");
    EXPECT_TRUE(control.m_bDirty);
    EXPECT_EQ(control.m_dAngle, 30.0);
    EXPECT_EQ(control.m_strText, QString("thirty"));
    EXPECT_TRUE(k4test::WaitFor([&] { return control.paints > 0; }));
    EXPECT_EQ(control.paints, 1) << "the unchanged angle painted too";

    control.m_bDirty = false;
    control.paints = 0;
    // The undefined marker leaves angle and text as they were but still marks the buffer dirty and
    // repaints.
    control.SetAngle(-999.666, "undefined");
    EXPECT_EQ(control.m_dAngle, 30.0);
    EXPECT_EQ(control.m_strText, QString("thirty"));
    EXPECT_TRUE(control.m_bDirty);
    EXPECT_TRUE(k4test::WaitFor([&] { return control.paints > 0; }));

    control.paints = 0;
    // The same angle with a new text is ignored too: text is only taken along with a changed
    // angle.
    control.SetAngle(30.0, "again");
    QApplication::processEvents();
    EXPECT_EQ(control.m_strText, QString("thirty"));
    EXPECT_EQ(control.paints, 0);
}

TEST(AngleControl, FullPictureTurnsTheDeviceAboutTheCentre)
{
    struct Case {
        double angle;
        bool vertical;
    };
    for (const Case& c :
        { Case { 0.0, false }, Case { 90.0, true }, Case { -90.0, true }, Case { 180.0, false } }) {
        Angle control;
        // An odd size puts the centre on pixel (100, 100).
        control.SetControlSize(201, 201);
        control.ResizePixmap();
        // Mode 1 draws the device picture; the DrawModesAxesAndText test lists what each mode
        // draws.
        control.m_nDrawMode = 1;
        control.device = Solid(QSize(120, 10), Qt::red);
        control.SetAngle(c.angle, "x");
        control.m_bDirty = true; // also for angle 0, which SetAngle ignores
        const QImage image = control.grab().toImage();

        auto red = [&](int x, int y) { return QColor(image.pixel(x, y)) == QColor(Qt::red); };
        // The 120 x 10 bar reaches 60 pixels either side of the centre along its length: x 40 to
        // 160 on row 100 at 0 and 180 degrees, the same along column 100 at plus or minus 90, so
        // points 50 off centre are red only in that direction.
        EXPECT_TRUE(red(100, 100)) << c.angle;
        EXPECT_EQ(red(150, 100), !c.vertical) << c.angle;
        EXPECT_EQ(red(50, 100), !c.vertical) << c.angle;
        EXPECT_EQ(red(100, 150), c.vertical) << c.angle;
        EXPECT_EQ(red(100, 50), c.vertical) << c.angle;
        EXPECT_EQ(QColor(image.pixel(3, 3)), Background()) << c.angle;
    }
}

TEST(AngleControl, DrawModesAxesAndText)
{
    struct Case {
        int mode;
        bool axes;
        bool fixedAxis;
        bool turnedAxis;
        bool device;
    };
    // Mode 0 draws the fixed axes when axes are on; mode 1 adds the turned axes and draws the
    // device and the text even with axes off; mode 2 draws none of these.
    const Case cases[] = {
        { 0, true, true, false, false },
        { 0, false, false, false, false },
        { 1, true, true, true, true },
        { 1, false, false, false, true },
        { 2, true, false, false, false },
    };
    for (const Case& c : cases) {
        Angle control;
        control.SetControlSize(600, 600);
        control.ResizePixmap();
        control.m_nDrawMode = c.mode;
        control.m_bAxesOn = c.axes;
        control.device = Solid(QSize(40, 40), Qt::red);
        control.SetAngle(45.0, "Angle text");
        const QImage image = control.grab().toImage();
        const QString what = QString("mode %1 axes %2").arg(c.mode).arg(c.axes);

        // The fixed vertical axis runs down column 300 of the 600-wide control.
        EXPECT_EQ(DarkPixels(image, QRect(299, 10, 3, 3)) > 0, c.fixedAxis) << qPrintable(what);
        // 45 degrees: the turned cross runs along the diagonals.
        EXPECT_EQ(DarkPixels(image, QRect(448, 448, 4, 4)) > 0, c.turnedAxis) << qPrintable(what);
        // Turned 45 degrees, the 40 x 40 square becomes a diamond reaching about 28 pixels from
        // the centre along each axis, so (300, 325) is red only when the device is drawn.
        EXPECT_EQ(QColor(image.pixel(300, 300 + 25)) == QColor(Qt::red), c.device) << qPrintable(what);
        // The text sits on the baseline 500 pixels down, from x 22.
        EXPECT_EQ(DarkPixels(image, QRect(22, 485, 80, 15)) > 0, c.mode == 1) << qPrintable(what);
        EXPECT_EQ(QColor(image.pixel(590, 200)), Background()) << qPrintable(what);
    }
}

TEST(AngleControl, CleanPictureIsShownWithoutRedrawing)
{
    Angle control;
    control.SetControlSize(100, 100);
    control.ResizePixmap();
    // A buffer the test filled and left clean is shown as it is.
    control.m_pPixmap->fill(Qt::green);
    control.m_nDrawMode = 2;
    EXPECT_EQ(QColor(control.grab().toImage().pixel(50, 50)), QColor(Qt::green));
    // Once dirty, the buffer is redrawn from the background, and mode 2 adds nothing on top.
    control.m_bDirty = true;
    EXPECT_EQ(QColor(control.grab().toImage().pixel(50, 50)), Background());
}

TEST(AngleControl, HelpersRefuseMissingPainterOrPicture)
{
    Angle control;
    control.SetControlSize(201, 101);
    QPixmap device(31, 11);
    // Each helper refuses a null painter.
    EXPECT_FALSE(control.ShiftPainterToCenter(nullptr));
    EXPECT_FALSE(control.PreparePaiterToDrawDevice(nullptr, device));
    EXPECT_FALSE(control.DrawAxis(nullptr, false));
    EXPECT_FALSE(control.DrawTexts(nullptr));
    EXPECT_FALSE(control.DrawDevice(nullptr));

    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_TRUE(control.ShiftPainterToCenter(&painter));
    // The origin moves to the integer half of 201 x 101, (100, 50).
    EXPECT_EQ(painter.transform().map(QPointF(0, 0)), QPointF(100, 50));
    control.SetAngle(90.0, QString());
    painter.resetTransform();
    // The shift by minus half the picture applies inside the rotation: (0, 0) first goes to (-15,
    // -5), and turning that by 90 degrees gives (5, -15).
    EXPECT_TRUE(control.PreparePaiterToDrawDevice(&painter, device));
    // Rotated by 90 degrees, then moved by half the picture (15, 5).
    const QPointF p = painter.transform().map(QPointF(0, 0));
    EXPECT_NEAR(p.x(), 5, 1e-9);
    EXPECT_NEAR(p.y(), -15, 1e-9);

    // Without a buffer the drawing helpers fail, while DrawTexts still succeeds.
    delete control.m_pPixmap;
    control.m_pPixmap = nullptr;
    EXPECT_FALSE(control.DrawAxis(&painter, false));
    EXPECT_FALSE(control.DrawDevice(&painter));
    EXPECT_FALSE(control.DrawBackground());
    EXPECT_FALSE(control.DrawBuffer());
    EXPECT_TRUE(control.DrawTexts(&painter));
    control.grab(); // paints nothing, no crash
}
