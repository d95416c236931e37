/*
 * Tests for CJXLabelArranger, which places text labels along a row or a column inside an arrange
 * area. A caller sets a font and an area, adds labels with anchor points, then calls
 * ArrangeLabels; as the tests show, the arranger sorts the labels, spreads them, splits a row into
 * two interlaced rows, steps the font down and finally abbreviates the texts. GetRectAt and
 * GetStringAt return either the arranged short form or the full form measured at the caller's
 * font. Helpers load a fixed font file so measurements are stable, repeat the arranger's label
 * measure, and check that a line of rects stays in the area without overlap.
 * ArrangeLabelsHorizontally and ArrangeLabelsVertically are also driven directly, including with
 * lines drawn at random.
 */
#include "common/CJXLabelArranger.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QFont TestFont(int pointSize)
{
    // The font file is added only once per process; if it cannot be added, the family list is
    // empty and the family is requested by name, so sizes can then depend on the fonts the machine
    // has.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString("DejaVu Sans") : families.first();
    }();
    QFont font(family);
    font.setPointSize(pointSize);
    return font;
}

// Size of a label as the arranger measures it: the text's box widened by 4
// pixels on each side.
QSize LabelSize(const QString& text, int pointSize)
{
    // The text is measured centred in a large rect around the origin, and only the size of the
    // result is used.
    const QRect r
        = QFontMetrics(TestFont(pointSize))
              .boundingRect(QRect(-1000, -1000, 2000, 2000), Qt::AlignHCenter | Qt::AlignVCenter, text);
    // Example: a text box 30 wide and 15 high gives QSize(38, 15); the height gets no padding.
    return QSize(r.width() + 8, r.height());
}

// With full set, the rects are the full forms measured at the caller's font rather than the
// arranged short forms.
QList<QRect> Rects(CJXLabelArranger& arranger, bool full = false)
{
    QList<QRect> out;
    for (int i = 0; i < arranger.GetLabelsCount(); ++i)
        out << arranger.GetRectAt(i, full);
    return out;
}

QStringList Texts(CJXLabelArranger& arranger, bool full)
{
    QStringList out;
    for (int i = 0; i < arranger.GetLabelsCount(); ++i)
        out << arranger.GetStringAt(i, full);
    return out;
}

// Consecutive rects may share their border pixel but never overlap further.
void ExpectLine(const QList<QRect>& rects, bool horizontal, const QRect& area)
{
    // QRect::right() is left + width - 1, so when the next left equals the previous right the two
    // rects share one column of pixels; a smaller left would be a real overlap.
    for (int i = 0; i < rects.count(); ++i) {
        const QRect& r = rects[i];
        if (horizontal) {
            EXPECT_GE(r.left(), area.left()) << i;
            EXPECT_LE(r.right(), area.right()) << i;
            if (i > 0) {
                EXPECT_GE(r.left(), rects[i - 1].right()) << i;
            }
        } else {
            EXPECT_GE(r.top(), area.top()) << i;
            EXPECT_LE(r.bottom(), area.bottom()) << i;
            if (i > 0) {
                EXPECT_GE(r.top(), rects[i - 1].bottom()) << i;
            }
        }
    }
}

// The rect mirrored at the diagonal: x and y exchanged.
QRect Mirror(const QRect& r)
{
    // Swaps x with y and width with height, so a horizontal line becomes a vertical one; applying
    // it twice gives the first rect back.
    return QRect(r.y(), r.x(), r.height(), r.width());
}

} // namespace

TEST(LabelArranger, DecreaseFontStepsThroughTheFixedSizes)
{
    struct Case {
        int start;
        int steps;
    };
    // Each start size must reach the bottom in the given number of steps: 16 → 14 → 12 → 10 → 9
    // takes four. Sizes outside that sequence (13, 11) or already at its bottom (9, 8) take none.
    for (const Case& c : { Case { 16, 4 }, Case { 14, 3 }, Case { 12, 2 }, Case { 10, 1 }, Case { 13, 0 },
             Case { 11, 0 }, Case { 9, 0 }, Case { 8, 0 } }) {
        CJXLabelArranger arranger(CJXLabelArranger::eRow);
        arranger.SetFont(TestFont(c.start));
        int steps = 0;
        // The cap of 10 keeps the loop finite even if DecreaseFont never returns false.
        while (steps < 10 && arranger.DecreaseFont())
            ++steps;
        EXPECT_EQ(steps, c.steps) << "from " << c.start;
        // Once the bottom is reached, further calls keep refusing.
        EXPECT_FALSE(arranger.DecreaseFont()) << "from " << c.start;
    }
}

TEST(LabelArranger, DecreaseFontShrinksTheMeasuredLabels)
{
    // After each step the re-measured label has the size of the next font.
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(16));
    arranger.SetArrangeArea(QRect(0, 0, 1000, 100));
    arranger.AddLabel("12.50", QPoint(500, 0), true);
    // Four steps from 16 reach 9, the bottom of the sequence checked in the previous test.
    for (int expected : { 14, 12, 10, 9 }) {
        ASSERT_TRUE(arranger.DecreaseFont());
        // Each step is followed by CalculateRects and ArrangeLabels before the sizes are read
        // back.
        arranger.CalculateRects();
        arranger.ArrangeLabels();
        EXPECT_EQ(arranger.GetRectAt(0, false).size(), LabelSize("12.50", expected)) << expected;
        // The full form keeps the caller's font.
        EXPECT_EQ(arranger.GetRectAt(0, true).size(), LabelSize("12.50", 16)) << expected;
    }
}

TEST(LabelArranger, RowModeSortsByAnchorAndKeepsInsertionOrderOnTies)
{
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(10));
    // Row mode orders labels by the anchor's x only: b1 and b2 share x = 200 and keep the order in
    // which they were added, and the y values play no part.
    arranger.AddLabel("c", QPoint(300, 40), true);
    arranger.AddLabel("a", QPoint(100, 90), false);
    arranger.AddLabel("b1", QPoint(200, 0), false);
    arranger.AddLabel("b2", QPoint(200, 7), false);
    EXPECT_EQ(Texts(arranger, true), QStringList({ "a", "b1", "b2", "c" }));
    EXPECT_EQ(arranger.GetLabelsCount(), 4);

    // reset on the next label starts over.
    arranger.AddLabel("z", QPoint(0, 0), true);
    EXPECT_EQ(Texts(arranger, true), QStringList({ "z" }));
}

TEST(LabelArranger, ColumnModeSortsTallerLabelsAfterShorterOnes)
{
    CJXLabelArranger arranger(CJXLabelArranger::eColumn);
    arranger.SetFont(TestFont(10));
    // The two-line label is added first but goes last; "first" at y 300 still comes before
    // "second" at y 100, so the other two keep their insertion order.
    arranger.AddLabel("two\nlines", QPoint(0, 0), true);
    arranger.AddLabel("first", QPoint(50, 300), false);
    arranger.AddLabel("second", QPoint(10, 100), false);
    EXPECT_EQ(Texts(arranger, true), QStringList({ "first", "second", "two\nlines" }));
}

TEST(LabelArranger, LabelsThatFitStayInOneRowUnchanged)
{
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(12));
    arranger.SetArrangeArea(QRect(0, 0, 600, 50));
    const QStringList texts { "1.00", "22.50", "333.75" };
    // Anchors 200 apart leave enough room at 12 points, so each label keeps its measured size, its
    // top at the area's top and its centre on its anchor's x.
    const int xs[] = { 100, 300, 500 };
    for (int i = 0; i < 3; ++i)
        arranger.AddLabel(texts[i], QPoint(xs[i], 25), false);
    arranger.ArrangeLabels();

    const QList<QRect> rects = Rects(arranger);
    ASSERT_EQ(rects.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i].size(), LabelSize(texts[i], 12)) << i;
        EXPECT_EQ(rects[i].top(), 0) << i;
        EXPECT_EQ(rects[i].center().x(), xs[i]) << i;
    }
    // One row, so the height is that of a single label.
    EXPECT_EQ(arranger.GetHeight(), rects[0].height());
    EXPECT_EQ(Texts(arranger, false), texts);
}

TEST(LabelArranger, CrowdedRowIsSpreadInsideTheArea)
{
    // Fits in one row only after spreading: no font step, no second row.
    const QSize size = LabelSize("8.88", 12);
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(12));
    // The area has room for the four labels plus 10 pixels each, but their anchors lie within 12
    // pixels of the centre, so the labels start out overlapping.
    const QRect area(0, 0, 4 * size.width() + 40, 50);
    arranger.SetArrangeArea(area);
    for (int i = 0; i < 4; ++i)
        arranger.AddLabel("8.88", QPoint(area.center().x() - 6 + 4 * i, 0), false);
    arranger.ArrangeLabels();

    const QList<QRect> rects = Rects(arranger);
    ExpectLine(rects, true, area);
    for (const QRect& r : rects) {
        EXPECT_EQ(r.size(), size);
        EXPECT_EQ(r.top(), 0);
    }
    EXPECT_EQ(arranger.GetHeight(), size.height());
}

TEST(LabelArranger, RowThatDoesNotFitSplitsIntoTwoInterlacedRows)
{
    const QSize size = LabelSize("10.00", 16);
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(16));
    // Six labels need six widths in one row but only three in each of two.
    const QRect area(0, 0, 4 * size.width() + 20, 100);
    arranger.SetArrangeArea(area);
    for (int i = 0; i < 6; ++i)
        arranger.AddLabel(QString("%1.00").arg(10 + i), QPoint(20 + i * size.width() / 2, 0), false);
    arranger.ArrangeLabels();

    const QList<QRect> rects = Rects(arranger);
    ASSERT_EQ(rects.count(), 6);
    QList<QRect> lower;
    QList<QRect> upper;
    for (int i = 0; i < 6; ++i) {
        // Still at the caller's font: the split came before any font step.
        EXPECT_EQ(rects[i].size(), size) << i;
        (i % 2 == 0 ? lower : upper) << rects[i];
    }
    // The upper row sits at the area's top and the lower row one label height below it, which
    // makes the block two labels high.
    for (const QRect& r : upper)
        EXPECT_EQ(r.top(), 0);
    for (const QRect& r : lower)
        EXPECT_EQ(r.top(), size.height());
    ExpectLine(upper, true, area);
    ExpectLine(lower, true, area);
    EXPECT_EQ(arranger.GetHeight(), 2 * size.height());
    // Labels keep their order within each row.
    EXPECT_EQ(Texts(arranger, false), QStringList({ "10.00", "11.00", "12.00", "13.00", "14.00", "15.00" }));
}

TEST(LabelArranger, ColumnThatDoesNotFitUsesASmallerFont)
{
    // Heights at 12 and 14 points are measured separately so the area can be sized between them;
    // the assertion checks that the two heights really differ.
    const int h12 = LabelSize("5.5", 12).height();
    const int h14 = LabelSize("5.5", 14).height();
    ASSERT_LT(h12, h14);
    CJXLabelArranger arranger(CJXLabelArranger::eColumn);
    arranger.SetFont(TestFont(16));
    // Four labels fit at 12 points but not at 14.
    const QRect area(0, 0, 100, 4 * h12 + 1);
    // Even if neighbours shared one pixel row at 14 points, four labels would need 4 * (h14 - 1)
    // pixels, which is more than the area has.
    ASSERT_LT(area.height(), 4 * (h14 - 1));
    arranger.SetArrangeArea(area);
    for (int i = 0; i < 4; ++i)
        arranger.AddLabel(QString("%1.5").arg(i), QPoint(50, 0), false);
    arranger.ArrangeLabels();

    const QList<QRect> rects = Rects(arranger);
    ExpectLine(rects, false, area);
    for (const QRect& r : rects)
        EXPECT_EQ(r.height(), h12);
    EXPECT_EQ(Texts(arranger, false), QStringList({ "0.5", "1.5", "2.5", "3.5" }));
    // In column mode GetHeight gives one label's height, not the length of the column.
    EXPECT_EQ(arranger.GetHeight(), h12);
}

TEST(LabelArranger, AbbreviationIsTheLastFallback)
{
    struct Case {
        QStringList texts;
        QStringList shortForms;
    };
    // Short forms keep the part before the first '.', so "3.5.1" becomes "3"; when one of the
    // texts has a line break, every label becomes "*\n*".
    const Case cases[] = {
        { { "12.75", "7", "3.5.1" }, { "12", "7", "3" } },
        { { "12.75", "a\nb", "7" }, { "*\n*", "*\n*", "*\n*" } },
    };
    for (CJXLabelArranger::EMode mode : { CJXLabelArranger::eColumn, CJXLabelArranger::eRow }) {
        for (const Case& c : cases) {
            CJXLabelArranger arranger(mode);
            arranger.SetFont(TestFont(16));
            arranger.SetArrangeArea(QRect(0, 0, 20, 20)); // too small for anything
            for (const QString& t : c.texts)
                arranger.AddLabel(t, QPoint(10, 10), false);
            arranger.ArrangeLabels();
            // The order after sorting differs between the two modes, so each expected short form
            // is looked up through its full text rather than by position.
            const QStringList full = Texts(arranger, true);
            QStringList expected;
            for (const QString& t : full)
                expected << c.shortForms[c.texts.indexOf(t)];
            EXPECT_EQ(Texts(arranger, false), expected) << mode;
            EXPECT_EQ(full.count(), c.texts.count());
            for (const QString& t : c.texts)
                EXPECT_TRUE(full.contains(t)) << qPrintable(t);
        }
    }
}

TEST(LabelArranger, AbbreviatedLabelsAreArrangedByTheirShortForm)
{
    // The long texts fit at no font size, their integer parts fit at the
    // caller's font.
    const QSize shortSize = LabelSize("8", 16);
    const QSize longAt9 = LabelSize("8.123456789", 9);
    const QRect area(0, 0, 3 * shortSize.width() + 10, 100);
    // At 9 points the three long labels would need more than twice the area's width, so neither
    // two rows nor the smallest font can hold them, and only abbreviation remains.
    ASSERT_GT(3 * longAt9.width(), 2 * area.width());

    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(16));
    arranger.SetArrangeArea(area);
    for (int i = 0; i < 3; ++i)
        arranger.AddLabel(QString("%1.123456789").arg(7 + i), area.center(), false);
    arranger.ArrangeLabels();

    EXPECT_EQ(Texts(arranger, false), QStringList({ "7", "8", "9" }));
    const QList<QRect> rects = Rects(arranger);
    ExpectLine(rects, true, area);
    for (int i = 0; i < 3; ++i) {
        // The short forms are measured at 16 points: abbreviation keeps the caller's font rather
        // than the smallest step.
        EXPECT_EQ(rects[i].size(), LabelSize(QString::number(7 + i), 16)) << i;
        EXPECT_EQ(rects[i].top(), 0) << i; // one row
    }
    // The full form is still measured at the caller's font.
    EXPECT_EQ(arranger.GetRectAt(1, true).width(), LabelSize("8.123456789", 16).width());
}

TEST(LabelArranger, NoAbbreviationWhileLabelsFit)
{
    CJXLabelArranger arranger(CJXLabelArranger::eColumn);
    arranger.SetFont(TestFont(10));
    arranger.SetArrangeArea(QRect(0, 0, 100, 400));
    arranger.AddLabel("12.75", QPoint(50, 0), false);
    arranger.ArrangeLabels();
    // A label that fits keeps its whole text as its short form.
    EXPECT_EQ(arranger.GetStringAt(0, false), "12.75");
}

TEST(LabelArranger, SingleLabelInARowIsPulledBackWhenThereIsRoom)
{
    struct Case {
        int freeLeft;
        int expectedShift;
    };
    // The label sticks out 5 pixels on the right.
    for (const Case& c : { Case { 10, -5 }, Case { 5, -5 }, Case { 3, 0 }, Case { 0, 0 } }) {
        CJXLabelArranger arranger(CJXLabelArranger::eRow);
        arranger.SetArrangeArea(QRect(QPoint(100, 0), QPoint(200, 20)));
        // freeLeft is the gap between the area's left edge and the label. The label is pulled back
        // by the 5 pixels it sticks out only when that gap is at least 5; otherwise it stays where
        // it is.
        const QRect label(QPoint(100 + c.freeLeft, 0), QPoint(205, 20));
        // The direct arranging methods take a Q3ValueList and move its rects in place, so the
        // result is read back from the same list.
        Q3ValueList<QRect> rects { label };
        EXPECT_TRUE(arranger.ArrangeLabelsHorizontally(rects));
        EXPECT_EQ(rects[0], label.translated(c.expectedShift, 0)) << c.freeLeft;
    }
    // Mirrored: sticking out 4 on the left with 6 free on the right.
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetArrangeArea(QRect(QPoint(100, 0), QPoint(200, 20)));
    // 96..194 sticks out 4 pixels on the left and leaves 6 free before 200, so it moves right by 4
    // to 100..198.
    Q3ValueList<QRect> rects { QRect(QPoint(96, 0), QPoint(194, 20)) };
    EXPECT_TRUE(arranger.ArrangeLabelsHorizontally(rects));
    EXPECT_EQ(rects[0], QRect(QPoint(100, 0), QPoint(198, 20)));
}

TEST(LabelArranger, OneDimensionalArrangementResolvesOverlaps)
{
    struct Case {
        const char* name;
        QList<QPair<int, int>> spans; // a1, a2 along the axis
        bool ok;
    };
    // Spans are inclusive pixel ranges in an area from 0 to 100. Four labels 40 pixels long need
    // at least 4 * 40 - 3 = 157 pixels even when neighbours share a border, so that case must be
    // refused. Every other case fits and must end in order and without overlap.
    const Case cases[] = {
        { "empty", {}, true },
        { "already apart", { { 0, 9 }, { 20, 29 }, { 40, 49 } }, true },
        { "pile in the middle", { { 45, 54 }, { 46, 55 }, { 47, 56 } }, true },
        { "pile at the start", { { 0, 9 }, { 0, 9 }, { 0, 9 }, { 0, 9 } }, true },
        { "sticking out at the end", { { 80, 89 }, { 95, 104 }, { 99, 108 } }, true },
        { "sticking out at both ends", { { -5, 14 }, { 10, 29 }, { 30, 49 }, { 45, 64 }, { 90, 109 } },
            true },
        { "too long for the area", { { 0, 39 }, { 30, 69 }, { 60, 99 }, { 90, 129 } }, false },
    };
    const QRect area(QPoint(0, 0), QPoint(100, 100));
    for (bool horizontal : { false, true }) {
        for (const Case& c : cases) {
            CJXLabelArranger arranger(horizontal ? CJXLabelArranger::eRow : CJXLabelArranger::eColumn);
            arranger.SetArrangeArea(area);
            Q3ValueList<QRect> rects;
            for (const auto& s : c.spans)
                rects << (horizontal ? QRect(QPoint(s.first, 0), QPoint(s.second, 10))
                                     : QRect(QPoint(0, s.first), QPoint(10, s.second)));
            const Q3ValueList<QRect> before = rects;
            // A fresh arranger is in its finished state (1), where a line with
            // less free space than overlap is refused at once.
            const bool ok = horizontal ? arranger.ArrangeLabelsHorizontally(rects)
                                       : arranger.ArrangeLabelsVertically(rects);
            EXPECT_EQ(ok, c.ok) << c.name << " horizontal " << horizontal;
            // Only positions may change: the list keeps its length and every rect its size,
            // whether or not arranging succeeded.
            ASSERT_EQ(rects.count(), before.count());
            for (int i = 0; i < rects.count(); ++i)
                EXPECT_EQ(rects[i].size(), before[i].size()) << c.name;
            if (c.ok)
                ExpectLine(rects, horizontal, area);
        }
    }
}

TEST(LabelArranger, ArrangementAlwaysEndsAndNeverClaimsAFalseSuccess)
{
    int refused = 0;
    // A fixed seed makes every run draw the same 3000 lines, so a failing round number can be run
    // again.
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        CJXLabelArranger arranger(CJXLabelArranger::eRow);
        const int areaLeft = random.bounded(-50, 50);
        // The area is 0 to 399 pixels wide, with 1 to 11 rects placed at random gaps, so some
        // overlap and some lie outside the area.
        const QRect area(QPoint(areaLeft, 0), QPoint(areaLeft + random.bounded(0, 400), 10));
        arranger.SetArrangeArea(area);
        Q3ValueList<QRect> rects;
        const int n = random.bounded(1, 12);
        int x = random.bounded(-80, 80);
        for (int i = 0; i < n; ++i) {
            x += random.bounded(-10, 40);
            rects << QRect(x, 0, random.bounded(1, 60), 10);
        }
        // Half the rounds go through the vertical method: the line and the area are mirrored
        // first, and the result is mirrored back so one check serves both methods.
        const bool vertical = random.bounded(2) == 0;
        if (vertical)
            for (QRect& r : rects)
                r = Mirror(r);
        arranger.SetArrangeArea(vertical ? Mirror(area) : area);
        const bool ok
            = vertical ? arranger.ArrangeLabelsVertically(rects) : arranger.ArrangeLabelsHorizontally(rects);
        if (vertical)
            for (QRect& r : rects)
                r = Mirror(r);
        // A single label in a row is always accepted, wherever it ends up.
        bool good = n == 1 && !vertical;
        if (!good) {
            // Success means the line lies inside the area and each rect starts at or after the
            // previous rect's right edge.
            good = rects.first().left() >= area.left() && rects.last().right() <= area.right();
            for (int i = 1; i < rects.count(); ++i)
                good = good && rects[i].left() >= rects[i - 1].right();
        }
        // (A direct call may refuse a line it could have placed: its early
        // exit compares free space and overlap before anything moves.)
        EXPECT_TRUE(!ok || good) << "round " << round;
        if (!ok)
            ++refused;
    }
    EXPECT_GT(refused, 0); // the cases do include crowded lines
}

TEST(LabelArranger, ResultsOutOfRangeAreEmpty)
{
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(10));
    // With no labels, and again before ArrangeLabels, the getters return an empty rect and a
    // height of 0.
    EXPECT_EQ(arranger.GetRectAt(0, false), QRect());
    EXPECT_EQ(arranger.GetHeight(), 0);
    arranger.AddLabel("1.5", QPoint(10, 0), false);
    arranger.AddLabel("2.5", QPoint(200, 0), false);
    // Before arranging there is no result yet.
    EXPECT_EQ(arranger.GetRectAt(0, false), QRect());
    arranger.ArrangeLabels();
    // Index 2 is past the two labels, so every getter returns an empty value; the full text is
    // even a null QString, not just an empty one.
    EXPECT_EQ(arranger.GetRectAt(2, false), QRect());
    EXPECT_EQ(arranger.GetRectAt(2, true), QRect());
    EXPECT_EQ(arranger.GetStringAt(2, false), QString());
    EXPECT_TRUE(arranger.GetStringAt(2, true).isNull());

    // The black image stays black at its centre, so DrawLabel paints nothing for an index out of
    // range.
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    arranger.DrawLabel(&painter, 2, true);
    painter.end();
    EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 0));
}

TEST(LabelArranger, FullFormIsKeptInsideTheArea)
{
    // A label wider than the area cannot be moved inside it; its full form
    // is pushed back to the area's edge it crosses (the right one first).
    const QSize size = LabelSize("123.45", 16);
    // The area is half a label wide, so the arranged label must cross an edge. With the anchor at
    // the area's centre it crosses the right edge; with the anchor a quarter width left of the
    // area it crosses only the left edge.
    const QRect area(QPoint(0, 0), QPoint(size.width() / 2, 60));
    struct Case {
        int anchorX;
        bool right;
    };
    for (const Case& c :
        { Case { area.center().x(), true }, Case { area.left() - size.width() / 4, false } }) {
        CJXLabelArranger arranger(CJXLabelArranger::eRow);
        arranger.SetFont(TestFont(16));
        arranger.SetArrangeArea(area);
        arranger.AddLabel("123.45", QPoint(c.anchorX, 0), false);
        arranger.ArrangeLabels();
        const QRect arranged = arranger.GetRectAt(0, false);
        EXPECT_TRUE(arranged.left() < area.left() || arranged.right() > area.right());
        const QRect full = arranger.GetRectAt(0, true);
        EXPECT_EQ(full.size(), size);
        if (c.right) {
            EXPECT_EQ(full.right(), area.right());
        } else {
            EXPECT_EQ(full.left(), area.left());
        }
    }
}

TEST(LabelArranger, FindArrangeAreaSpansFirstToLastLabel)
{
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(10));
    arranger.FindArrangeArea(); // no labels: area unchanged
    arranger.AddLabel("right", QPoint(300, 0), false);
    arranger.AddLabel("left", QPoint(100, 0), false);
    // The area now runs from the first label's left edge to the last label's right edge in anchor
    // order, so the labels already fill it.
    arranger.FindArrangeArea();
    arranger.ArrangeLabels();
    const QList<QRect> rects = Rects(arranger);
    // The labels already span the whole area, so they stay where they are.
    EXPECT_EQ(rects[0].center().x(), 100);
    EXPECT_EQ(rects[1].center().x(), 300);
    // The full form is clamped to exactly that span.
    EXPECT_EQ(arranger.GetRectAt(0, true).left(), rects[0].left());
    EXPECT_EQ(arranger.GetRectAt(1, true).right(), rects[1].right());
}

TEST(LabelArranger, DrawLabelPaintsTheFullFormOnWhite)
{
    CJXLabelArranger arranger(CJXLabelArranger::eRow);
    arranger.SetFont(TestFont(12));
    arranger.SetArrangeArea(QRect(0, 0, 200, 40));
    arranger.AddLabel("88.8", QPoint(100, 0), false);
    arranger.ArrangeLabels();
    const QRect r = arranger.GetRectAt(0, true);

    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::red); // the caller's brush does not colour the box
    // DrawLabel must leave the painter's font as it was.
    const QFont before = painter.font();
    arranger.DrawLabel(&painter, 0, true);
    EXPECT_EQ(painter.font(), before);
    painter.end();

    int white = 0;
    int dark = 0;
    // Only the inside of the box is scanned, one pixel in from the outline, counting white
    // background pixels and dark text pixels.
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            white += p == qRgb(255, 255, 255);
            dark += qGray(p) < 128;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(dark, 0); // the text
    EXPECT_EQ(image.pixel(r.left(), r.top() + r.height() / 2), qRgb(0, 0, 0)); // outline
    EXPECT_EQ(image.pixel(r.left() + 2, r.top() + r.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(r.right() - 2, r.top() + r.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(r.right() + 2, r.top() + 2), qRgb(0, 0, 255)); // nothing outside
}

TEST(LabelArranger, HopelessRowFallsBackToTheLabelsOwnPlaces)
{
    // Nothing fits: in the end every label stands at its own x again, in
    // one line for multi-line texts and in two rows otherwise.
    for (bool multiLine : { true, false }) {
        CJXLabelArranger arranger(CJXLabelArranger::eRow);
        arranger.SetFont(TestFont(16));
        // A 30-pixel area is too small at every font size even after abbreviation, so the final
        // fallback is reached.
        const QRect area(0, 0, 30, 30);
        arranger.SetArrangeArea(area);
        const int xs[] = { 5, 40, 75, 110 };
        for (int i = 0; i < 4; ++i)
            arranger.AddLabel(QString(multiLine ? "%1.5\nmm" : "%1.5").arg(i), QPoint(xs[i], 0), false);
        arranger.ArrangeLabels();
        // The short form still applies: "0.5" becomes "0", and with a line break every label
        // becomes "*\n*".
        EXPECT_EQ(arranger.GetStringAt(0, false), multiLine ? "*\n*" : "0");
        for (int i = 0; i < 4; ++i) {
            const QRect r = arranger.GetRectAt(i, false);
            // Each label's centre must lie within 3 pixels of its own anchor.
            EXPECT_NEAR(r.center().x(), xs[i], 3) << i << " multi-line " << multiLine;
            if (multiLine) {
                EXPECT_EQ(r.top(), arranger.GetRectAt(0, false).top()) << i;
            } else {
                // Lower row (even positions) under the upper one.
                EXPECT_EQ(r.top(), arranger.GetRectAt(i % 2, false).top()) << i;
                // The lower row, which holds the even positions, must start at or below the bottom
                // of the upper row.
                EXPECT_GE(arranger.GetRectAt(0, false).top(), arranger.GetRectAt(1, false).bottom());
            }
        }
    }
}
