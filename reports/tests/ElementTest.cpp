/*
 * Tests CRElement's layout and paging through ReportsProbe elements, whose hooks set the element's
 * y, fail or log their calls. The cases cover the height of a pass, children stacked inside margin
 * and spacing, stopping at failing hooks and refused data, heights across page breaks, when a
 * child moves to a new page, width, tab copies, empty content and advancing, and the bottom
 * reserve of reports and sections. Each case builds its own tree and its own painter, on the
 * fixture's printer or on a white image.
 */
#include "reports/tests/ReportsFixture.h"

#include "reports/CRFooter.h"
#include "reports/CRReport.h"
#include "reports/CRSection.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <memory>

using ElementTest = ReportsFixture;

TEST_F(ElementTest, ElementWithoutChildrenIsAsHighAsItsContent)
{
    // The fixture's printer page is 1000 units high, as a later test asserts.
    CPSPainter painter(printer, false);
    ReportsProbe element(nullptr);
    element.before = [](ReportsProbe& self, CPSPainter&) {
        self.SetY(37);
        return true;
    };
    // Before any pass the height is -1. The pass returns the hook's y of 37, calls the after hook
    // once, fits on one page and leaves the painter painting.
    EXPECT_EQ(element.GetHeight(), -1);
    EXPECT_EQ(element.CalculateHeight(painter), 37);
    EXPECT_EQ(element.GetHeight(), 37);
    EXPECT_EQ(element.afterCalls, 1);
    EXPECT_EQ(painter.GetPageCount(), 1);
    EXPECT_TRUE(painter.IsPainting());
    EXPECT_EQ(element.startViewports.value(0), QRect(0, 0, 500, 1000 + 50));
}

TEST_F(ElementTest, ChildrenStackWithSpacingInsideTheMargin)
{
    QImage image = ReportsWhiteImage(400, 400);
    CPSPainter painter(&image, false);
    // An image painter with its viewport at (20, 10), 300 by 380.
    painter.SetViewport(QRect(20, 10, 300, 380));
    QStringList log;
    // Margin 12, spacing 5.
    ReportsProbe parent(nullptr, 12, 5);
    parent.setObjectName("parent");
    parent.before = [](ReportsProbe& self, CPSPainter&) {
        self.SetY(8);
        return true;
    };
    auto* first = new ReportsProbe(&parent);
    auto* second = new ReportsProbe(&parent);
    first->setObjectName("first");
    second->setObjectName("second");
    for (ReportsProbe* probe : { &parent, first, second })
        probe->log = &log;
    first->before = [](ReportsProbe& self, CPSPainter&) {
        self.SetY(30);
        return true;
    };
    second->before = [](ReportsProbe& self, CPSPainter&) {
        self.SetY(20);
        return true;
    };

    ASSERT_TRUE(parent.Draw(painter));
    // x is 20 + 12, y is 10 plus the parent's own 8, and the width is 300 − 12.
    EXPECT_EQ(first->startViewports.value(0), QRect(32, 18, 288, 380));
    // The second child starts after the first child's 30 and the spacing of 5.
    EXPECT_EQ(second->startViewports.value(0), QRect(32, 18 + 30 + 5, 288, 380));
    // Each child, the last one included, is followed by the spacing: 8 + 30 + 5 + 20 + 5 = 68.
    EXPECT_EQ(parent.GetHeight(), 8 + 30 + 5 + 20 + 5);
    // Page position of what follows the last child.
    EXPECT_EQ(painter.GetCurrentY(), 10 + 8 + 30 + 5 + 20 + 5);
    // Each child is asked for its data right before it is drawn.
    EXPECT_EQ(log, QStringList({ "draw parent", "data first", "draw first", "data second", "draw second" }));
}

TEST_F(ElementTest, DrawingStopsAtTheFirstHookThatFails)
{
    CPSPainter painter(printer, false);
    ReportsProbe parent(nullptr);
    auto* first = new ReportsProbe(&parent);
    auto* second = new ReportsProbe(&parent);
    // The first child fails, so the parent fails at once: no after hooks run and the second child
    // never starts.
    first->before = [](ReportsProbe&, CPSPainter&) { return false; };
    EXPECT_FALSE(parent.Draw(painter));
    EXPECT_EQ(first->afterCalls, 0);
    EXPECT_TRUE(second->startPages.isEmpty());
    EXPECT_EQ(parent.afterCalls, 0);

    first->before = nullptr;
    // Now only the parent's after hook fails, after both children were drawn.
    parent.after = [](ReportsProbe&, CPSPainter&) { return false; };
    EXPECT_FALSE(parent.Draw(painter));
    EXPECT_EQ(second->startPages.size(), 1);
}

TEST_F(ElementTest, DataIsCollectedUntilTheFirstRefusal)
{
    QStringList log;
    ReportsProbe root(nullptr);
    auto* first = new ReportsProbe(&root);
    auto* second = new ReportsProbe(&root);
    auto* third = new ReportsProbe(&root);
    first->setObjectName("first");
    second->setObjectName("second");
    third->setObjectName("third");
    for (ReportsProbe* probe : { first, second, third })
        probe->log = &log;
    EXPECT_TRUE(root.GetData());
    EXPECT_EQ(log, QStringList({ "data first", "data second", "data third" }));
    log.clear();
    second->data = [](ReportsProbe&) { return false; };
    // The second child refuses, so the third is never asked.
    EXPECT_FALSE(root.GetData());
    EXPECT_EQ(log, QStringList({ "data first", "data second" }));

    // A child that removes a sibling while collecting: the sibling is
    // passed over when the parent draws.
    QPointer<ReportsProbe> removed(third);
    second->data = [third](ReportsProbe&) {
        delete third;
        return true;
    };
    CPSPainter painter(printer, false);
    EXPECT_TRUE(root.Draw(painter));
    // The QPointer turning null shows the sibling is gone; the second child is still drawn once.
    EXPECT_TRUE(removed.isNull());
    EXPECT_EQ(second->startPages.size(), 1);

    // Removes every remaining child.
    root.DestroyChildren();
    EXPECT_TRUE(root.children().isEmpty());
}

TEST_F(ElementTest, HeightCountsThePagesAnElementRunsOver)
{
    struct Case {
        int breaks;
        int height;
    } cases[] = { { 0, 250 }, { 1, 850 }, { 2, 1850 }, { 3, 2850 } };
    // The root puts the child at 400 on a 1000 page. With breaks, the child's height is the 600
    // left on the first page, plus 1000 for each full page, plus its last 250: two breaks give 600
    // + 1000 + 250 = 1850.
    for (const Case& c : cases) {
        CPSPainter painter(printer, false);
        ReportsProbe root(nullptr);
        root.before = [](ReportsProbe& self, CPSPainter&) {
            self.SetY(400);
            return true;
        };
        auto* child = new ReportsProbe(&root);
        child->before = [&c](ReportsProbe& self, CPSPainter& p) {
            for (int i = 0; i < c.breaks; ++i)
                if (!self.BreakPage(p))
                    return false;
            self.SetY(250);
            return true;
        };
        root.CalculateHeight(painter);
        ASSERT_EQ(painter.GetDeviceHeight(), 1000);
        EXPECT_EQ(child->startViewports.value(0).top(), 400);
        EXPECT_EQ(child->GetHeight(), c.breaks == 0 ? 250 : c.height) << c.breaks;
        // One extra page per break; after the pass the painter is back on page 1.
        EXPECT_EQ(painter.GetPageCount(), 1 + c.breaks);
        EXPECT_EQ(painter.GetPageNumber(), 1);
    }
}

TEST_F(ElementTest, ChildThatDoesNotFitStartsANewPageOnlyWhenLittleRemains)
{
    struct Case {
        int remaining;
        int page;
        int top;
    } cases[] = {
        { 200, 1, 800 },
        { 150, 1, 850 },
        { 149, 2, 0 },
        { 100, 2, 0 },
        // It fits: no break however little remains.
        { 300, 1, 700 },
    };
    // The root leaves `remaining` units on the page for a child 300 high. With 150 or more, the
    // child stays on page 1 at 1000 − remaining; with 149 or less, it starts page 2 at its top.
    for (const Case& c : cases) {
        CPSPainter painter(printer, false);
        ReportsProbe root(nullptr);
        root.before = [&c](ReportsProbe& self, CPSPainter& p) {
            self.SetY(p.GetDeviceHeight() - c.remaining);
            return true;
        };
        auto* child = new ReportsProbe(&root);
        child->before = [](ReportsProbe& self, CPSPainter&) {
            self.SetY(300);
            return true;
        };
        // The first pass knows no height yet: the child starts where it is.
        root.CalculateHeight(painter);
        EXPECT_EQ(child->startPages.value(0), 1) << c.remaining;
        EXPECT_EQ(child->GetHeight(), 300);
        // The second pass knows the height of 300 from the first.
        root.CalculateHeight(painter);
        EXPECT_EQ(child->startPages.value(1), c.page) << c.remaining;
        EXPECT_EQ(child->startViewports.value(1).top(), c.top) << c.remaining;
    }
}

TEST_F(ElementTest, WidthLeavesTheMarginsAndNeverGoesBelowZero)
{
    struct Case {
        int width;
        int margin;
        int inner;
    } cases[] = { { 100, 60, 0 }, { 100, 50, 0 }, { 100, 30, 40 }, { 100, 0, 100 }, { 0, 5, 0 } };
    QImage image = ReportsWhiteImage(200, 200);
    CPSPainter painter(&image, false);
    // The inner width is the width less two margins, clamped at 0: 100 − 2 × 30 = 40, while 100 −
    // 2 × 60 gives 0. The full width is always the viewport's.
    for (const Case& c : cases) {
        CRElement element(nullptr, "element", c.margin, 0);
        painter.SetViewport(QRect(5, 5, c.width, 100));
        element.Draw(painter);
        EXPECT_EQ(element.GetWidth(false), c.inner) << c.width << " " << c.margin;
        EXPECT_EQ(element.GetWidth(true), c.width);
    }
}

TEST_F(ElementTest, TabArrayIsCopiedAndNullKeepsTheCopy)
{
    CRElement element(nullptr, "element", 0, 0);
    EXPECT_EQ(element.GetTabArray(), nullptr);
    element.SetTabArray(nullptr);
    EXPECT_EQ(element.GetTabArray(), nullptr);
    // Entries up to the terminating 0 are checked; changing the source afterwards leaves the copy
    // as it was.
    int tabs[] = { 40, 320, 680, 0, 99 };
    element.SetTabArray(tabs);
    tabs[0] = 1;
    const int* copy = element.GetTabArray();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tabs);
    EXPECT_EQ(copy[0], 40);
    EXPECT_EQ(copy[1], 320);
    EXPECT_EQ(copy[2], 680);
    EXPECT_EQ(copy[3], 0);
    element.SetTabArray(nullptr);
    // Null keeps the very same copy.
    EXPECT_EQ(element.GetTabArray(), copy);
    int none[] = { 0 };
    // A list of just the terminator still gives a copy.
    element.SetTabArray(none);
    ASSERT_NE(element.GetTabArray(), nullptr);
    EXPECT_EQ(element.GetTabArray()[0], 0);
}

TEST_F(ElementTest, EmptyTextsAndNullPicturesNeitherDrawNorMove)
{
    QImage image = ReportsWhiteImage(300, 300);
    const QImage white = image;
    CPSPainter painter(&image, false);
    ReportsEnablePainting(painter);
    // The painter's y of 77 and the element's y of 10 must come through all five calls unchanged.
    painter.SetCurrentY(77);
    ReportsProbe element(nullptr);
    element.before = [](ReportsProbe& self, CPSPainter& p) {
        self.SetY(10);
        EXPECT_TRUE(self.DrawText(p, QString(), Qt::AlignLeft));
        EXPECT_TRUE(self.DrawText(5, 20, p, QStringLiteral(""), Qt::AlignLeft, true));
        EXPECT_TRUE(self.DrawTextWithBackground(5, 20, 50, 50, p, QString(), 0, Qt::red, true));
        EXPECT_TRUE(self.DrawPixmap(p, QPixmap(), Qt::AlignHCenter));
        EXPECT_TRUE(self.DrawPixmap(5, 20, p, QPixmap(), 0, true));
        EXPECT_EQ(self.GetCurrentY(), 10);
        EXPECT_EQ(p.GetCurrentY(), 77);
        return true;
    };
    ASSERT_TRUE(element.Draw(painter));
    painter.GetDevicePainter()->end();
    // Nothing reached the image.
    EXPECT_EQ(image, white);
}

TEST_F(ElementTest, TextAndPicturesAdvanceByTheirHeight)
{
    // The odd width of 301 makes the centring truncate.
    QImage image = ReportsWhiteImage(301, 300);
    CPSPainter painter(&image, false);
    ReportsEnablePainting(painter);
    painter.SetFont(QFont(QStringLiteral("unicode"), 16));
    QPixmap picture(20, 12);
    picture.fill(Qt::red);
    ReportsProbe element(nullptr);
    int textHeight = 0;
    element.before = [&](ReportsProbe& self, CPSPainter& p) {
        const int flags = Qt::AlignLeft | Qt::AlignTop;
        textHeight = p.GetTextHeight(self.GetViewport(), QStringLiteral("Feet"), flags);
        EXPECT_TRUE(self.DrawText(p, QStringLiteral("Feet"), flags));
        // Text advances both the element and the painter by its measured height.
        EXPECT_EQ(self.GetCurrentY(), textHeight);
        EXPECT_EQ(p.GetCurrentY(), textHeight);
        // Centred in the element's width: (301 - 20) / 2, truncated.
        EXPECT_TRUE(self.DrawPixmap(p, picture, Qt::AlignHCenter));
        EXPECT_EQ(self.GetCurrentY(), textHeight + 12);
        // Without advancing: drawn, nothing moves.
        EXPECT_TRUE(self.DrawPixmap(3, 200, p, picture, 0, false));
        EXPECT_EQ(self.GetCurrentY(), textHeight + 12);
        return true;
    };
    ASSERT_TRUE(element.Draw(painter));
    painter.GetDevicePainter()->end();
    ASSERT_GT(textHeight, 10);
    EXPECT_EQ(image.pixel(139, textHeight), qRgb(255, 255, 255));
    // The picture covers x 140 to 159 and the rows from textHeight to textHeight + 11.
    EXPECT_EQ(image.pixel(140, textHeight), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(159, textHeight + 11), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(160, textHeight), qRgb(255, 255, 255));
    // The picture that does not advance is still drawn where asked.
    EXPECT_EQ(image.pixel(3, 200), qRgb(255, 0, 0));
}

// Text that ends exactly on the top of the area kept free at the page
// bottom stays on the page; one unit lower moves it to the next page. The
// root keeps its footer row free and every section level 10 units more.
TEST_F(ElementTest, TextMovesToTheNextPageOnlyWhenItRunsIntoTheReservedBottom)
{
    // depth is the number of sections between the report and the probe; below moves the text 0 or
    // 1 unit lower.
    for (const int depth : { 0, 1, 2 }) {
        for (const int below : { 0, 1 }) {
            CPSPainter painter(printer, false);
            CRReport report(nullptr, 15, 15);
            CRElement* parent = &report;
            for (int level = 0; level < depth; ++level)
                parent = new CRSection(QFont(QStringLiteral("unicode"), 12), Qt::cyan, 9003, parent, 10, 10);
            auto* probe = new ReportsProbe(parent);
            int pageBefore = 0;
            int pageAfter = 0;
            probe->before = [&](ReportsProbe& self, CPSPainter& p) {
                const QString text = QStringLiteral("Bottom line");
                const int flags = Qt::AlignLeft | Qt::AlignTop;
                const int h = p.GetTextHeight(self.GetViewport(), text, flags);
                const int reserved = report.GetFooter()->GetHeight(p) + 10 * depth;
                // The text's bottom lands on the top of the reserve, plus below. With a reserve of
                // 70, a viewport top of 120 and h of 20, y is 790 and the text ends at 930 = 1000
                // − 70.
                const int y = p.GetDeviceHeight() - reserved - self.GetViewport().top() - h + below;
                pageBefore = p.GetPageNumber();
                EXPECT_TRUE(self.DrawText(0, y, p, text, flags, true));
                pageAfter = p.GetPageNumber();
                // On the next page at the top of the element, below the page
                // header and the repeated section titles.
                EXPECT_EQ(self.GetCurrentY(), below ? h : y + h);
                if (below) {
                    EXPECT_GT(self.GetViewport().top(), report.GetHeaderBottom() + 30 * depth);
                }
                return true;
            };
            // Data comes before measuring, the order that CRReport's header gives.
            ASSERT_TRUE(report.GetData());
            report.CalculateHeight(painter);
            EXPECT_EQ(pageAfter, pageBefore + below) << depth << " " << below;
            // A line that moves adds exactly one page.
            EXPECT_EQ(painter.GetPageCount(), 1 + below) << depth << " " << below;
        }
    }
}
