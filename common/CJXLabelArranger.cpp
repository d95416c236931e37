/*
 * Places text labels along one axis inside a rectangle so that none overlap. Callers set a font,
 * add labels with their anchors (kept sorted along the axis in column and row modes), set or
 * derive the area, then call ArrangeLabels and read the results through GetRectAt, DrawLabel and
 * GetHeight. ArrangeLabels runs Arrange on a fresh copy of the measured rects and shrinks the font
 * through fixed sizes; after that it switches to abbreviated texts at the full font. Rows may also
 * be split into two interlaced rows. m_State records the outcome, and 2 (two rows) changes how
 * indices map to rects.
 */
#include "common/CJXLabelArranger.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

// One axis of a rect list: y for columns, x for rows. Distances are 64-bit
// because the default area reaches down to INT_MIN.
struct Axis {
    // True works on x (a row), false on y (a column); a2 is inclusive, as QRect's right and bottom
    // are.
    bool horizontal;
    qint64 a1(const QRect& r) const { return horizontal ? r.left() : r.top(); }
    qint64 a2(const QRect& r) const { return horizontal ? r.right() : r.bottom(); }
    qint64 size(const QRect& r) const { return a2(r) - a1(r) + 1; }
    void move(QRect& r, qint64 by) const
    {
        // Shifts beyond the int range are clamped so a distance measured from the INT_MIN default
        // area cannot wrap.
        const int d = int(std::clamp<qint64>(by, INT_MIN, INT_MAX));
        if (horizontal)
            r.translate(d, 0);
        else
            r.translate(0, d);
    }
    void moveTo(QRect& r, qint64 pos) const { move(r, pos - a1(r)); }
};

// Clamps a scaled position to the int range before the cast.
qint64 Truncate(float v)
{
    if (v >= float(INT_MAX))
        return INT_MAX;
    if (v <= float(INT_MIN))
        return INT_MIN;
    return qint64(v);
}

float Scale(float num, float den)
{
    // A zero span, e.g. all rects starting at one place, gives scale 0, which stacks every rect on
    // the fixed point instead of dividing by zero.
    return den == 0.0f ? 0.0f : num / den;
}

} // namespace

// Without SetArrangeArea or FindArrangeArea, the area runs from INT_MIN to -2 on both axes.
CJXLabelArranger::CJXLabelArranger(EMode mode)
    : m_Mode(mode)
    , m_Area(QPoint(INT_MIN, INT_MIN), QPoint(-2, -2))
    , m_State(1)
    , m_MaxHeight(INT_MIN)
    , m_MaxWidth(INT_MIN)
    , m_MinHeight(INT_MAX)
    , m_MinWidth(INT_MAX)
    , m_MultiLine(false)
    , m_Abbreviated(false)
{
    Reset();
}

CJXLabelArranger::~CJXLabelArranger() = default;

// Fonts and area survive a Reset, so a font shrunk by an earlier ArrangeLabels stays shrunk until
// SetFont is called.
void CJXLabelArranger::Reset()
{
    m_LabelRects.clear();
    m_LabelTexts.clear();
    m_SecondRow.clear();
    m_Arranged.clear();
    m_State = 1;
    m_MaxHeight = INT_MIN;
    m_MaxWidth = INT_MIN;
    m_MinHeight = INT_MAX;
    m_MinWidth = INT_MAX;
    m_MultiLine = false;
    m_Abbreviated = false;
}

void CJXLabelArranger::SetFont(const QFont& font)
{
    // The full font is restored when switching to abbreviations and is used for the full-text
    // view.
    m_FullFont = font;
    m_Font = font;
}

void CJXLabelArranger::SetArrangeArea(QRect area)
{
    m_Area = area;
}

void CJXLabelArranger::FindArrangeArea()
{
    if (m_LabelRects.isEmpty())
        return;
    // Spans from the first label to the last; in column and row modes they are sorted, so this
    // covers the whole line.
    m_Area = QRect(m_LabelRects.first().topLeft(), m_LabelRects.last().bottomRight());
}

QRect CJXLabelArranger::MeasureText(const QFont& font, const QString& text) const
{
    // Measured in a large box centred on the origin, then widened by 4 px on each side as padding;
    // callers recentre the result.
    QRect r = QFontMetrics(font).boundingRect(
        QRect(-1000, -1000, 2000, 2000), Qt::AlignHCenter | Qt::AlignVCenter, text);
    r.setLeft(r.left() - 4);
    r.setRight(r.right() + 4);
    return r;
}

void CJXLabelArranger::AddLabel(const QString& text, const QPoint& anchor, bool reset)
{
    QRect r = MeasureText(m_Font, text);
    // The rect is centred on the anchor, then its top is set to 0 whatever the anchor's y.
    r.moveCenter(anchor);
    r.moveTop(0);

    // Reset runs after measuring, so the new label becomes the first entry of a fresh list.
    if (reset)
        Reset();
    if (text.contains("\n"))
        m_MultiLine = true;

    // Extremes are taken at the font in use now; m_MaxHeight later sets how far the second row
    // drops.
    m_MaxHeight = std::max(m_MaxHeight, r.height());
    m_MaxWidth = std::max(m_MaxWidth, r.width());
    m_MinHeight = std::min(m_MinHeight, r.height());
    m_MinWidth = std::min(m_MinWidth, r.width());

    int pos = m_LabelRects.count();
    if (m_Mode == eColumn || m_Mode == eRow) {
        const QPoint c = r.center();
        // Keeps the list sorted by centre along the axis: the label goes in front of the first one
        // whose centre lies further on, and labels with equal centres stay in insertion order.
        // Other modes append.
        for (int i = 0; i < m_LabelRects.count(); ++i) {
            const QPoint o = m_LabelRects[i].center();
            if (m_Mode == eColumn ? o.y() > c.y() : o.x() > c.x()) {
                pos = i;
                break;
            }
        }
    }
    m_LabelRects.insert(pos, r);
    m_LabelTexts.insert(pos, text);
}

void CJXLabelArranger::CalculateRects()
{
    // Measure what will be shown: once abbreviated, the short form is what
    // must fit.
    for (int i = 0; i < m_LabelRects.count(); ++i) {
        // Without full, GetStringAt returns the abbreviated text once m_Abbreviated is set.
        // Centres are kept, so positions survive the re-measure.
        QRect r = MeasureText(m_Font, GetStringAt(i, false));
        r.moveCenter(m_LabelRects[i].center());
        m_LabelRects[i] = r;
    }
}

bool CJXLabelArranger::DecreaseFont()
{
    // Steps down 14, 12, 10, 9, and any size above 14 goes straight to 14. At 9, 11, 13 or below 9
    // there is no next step and false is returned, as also happens for a pixel-sized font whose
    // pointSize is -1.
    const int size = m_Font.pointSize();
    int next;
    if (size > 14)
        next = 14;
    else if (size == 14)
        next = 12;
    else if (size == 12)
        next = 10;
    else if (size == 10)
        next = 9;
    else
        return false;
    m_Font.setPointSize(next);
    return true;
}

bool CJXLabelArranger::ArrangeLabelsVertically(Q3ValueList<QRect>& rects)
{
    return Arrange(rects, false);
}

bool CJXLabelArranger::ArrangeLabelsHorizontally(Q3ValueList<QRect>& rects)
{
    return Arrange(rects, true);
}

bool CJXLabelArranger::Arrange(Q3ValueList<QRect>& R, bool horizontal)
{
    const int n = R.count();
    if (n == 0)
        return true;

    const Axis ax { horizontal };
    const qint64 A1 = horizontal ? m_Area.left() : m_Area.top();
    const qint64 A2 = horizontal ? m_Area.right() : m_Area.bottom();

    // before(i) and after(i) give the free space in front of and behind rect i, up to its
    // neighbour or the area edge; a negative value means overlap or sticking out.
    auto before = [&](int i) { return i == 0 ? ax.a1(R[0]) - A1 : ax.a1(R[i]) - ax.a2(R[i - 1]); };
    auto after = [&](int i) { return i == n - 1 ? A2 - ax.a2(R[n - 1]) : ax.a1(R[i + 1]) - ax.a2(R[i]); };
    // The relaxation below never looks at the edges again and can push the
    // line out of the area; that is no success.
    auto fits = [&](qint64 overlap) { return overlap == 0 && ax.a1(R[0]) >= A1 && ax.a2(R[n - 1]) <= A2; };
    auto measure = [&](qint64& overlap, qint64& gap) {
        overlap = 0;
        gap = 0;
        for (int i = 0; i + 1 < n; ++i) {
            const qint64 d = ax.a1(R[i + 1]) - ax.a2(R[i]);
            if (d < 0)
                overlap += -d;
            else
                gap += d;
        }
    };

    // A single label in a row is only slid back inside from the edge it crosses, and only if the
    // other side has room. Area 0..99 and rect 90..109 give s=90 and e=-10, so the rect moves to
    // 80..99. The result is true even when the label still does not fit.
    if (horizontal && n == 1) {
        const qint64 s = before(0);
        const qint64 e = after(0);
        if (e < 0 && s >= 1 && -e <= s)
            ax.move(R[0], e);
        else if (s < 0 && e > 0 && -s <= e)
            ax.move(R[0], -s);
        return true;
    }

    // Squeeze or stretch the whole line into the area first.
    qint64 start = before(0);
    qint64 end = after(n - 1);
    const float fA1 = float(A1);
    const float fA2 = float(A2);
    // A line leaving the area is pulled back and its starts are rescaled linearly about a fixed
    // point, keeping order and sizes. Example with only the end out: area 0..99, rects starting at
    // 10, 60 and 100, the last 20 wide. The scale is (99-20-10)/(100-10) = 0.767, which puts the
    // starts at 10, 48 and 79, the last rect ending at 98.
    if (start < 0 && end < 0) {
        for (int i = 0; i < n - 1; ++i)
            ax.move(R[i], -start);
        const float first = float(ax.a1(R[0]));
        const float scale = Scale(fA2 - float(ax.size(R[n - 1])) - first, float(ax.a1(R[n - 1])) - first);
        for (int i = 0; i < n; ++i)
            ax.moveTo(R[i], Truncate(fA1 + (float(ax.a1(R[i])) - fA1) * scale));
    } else if (end < 0) {
        const float first = float(ax.a1(R[0]));
        const float scale = Scale(fA2 - float(ax.size(R[n - 1])) - first, float(ax.a1(R[n - 1])) - first);
        for (int i = 0; i < n; ++i)
            ax.moveTo(R[i], Truncate(first + (float(ax.a1(R[i])) - first) * scale));
    } else if (start < 0) {
        const float last = float(ax.a1(R[n - 1]));
        for (int i = 0; i < n; ++i)
            ax.move(R[i], -start);
        const float scale = Scale(last - fA1, float(ax.a1(R[n - 1])) - float(ax.a1(R[0])));
        for (int i = 0; i < n - 1; ++i)
            ax.moveTo(R[i], Truncate(fA1 + (float(ax.a1(R[i])) - fA1) * scale));
    }

    qint64 overlap;
    qint64 gap;
    measure(overlap, gap);

    // Free space at either end counts as gap. A line still out at one end is shifted into the room
    // at the other end, which uses that room up.
    end = after(n - 1);
    start = before(0);
    if (end > 0) {
        gap += end;
    } else if (start > 0) {
        const qint64 s = std::min(start, -end);
        for (int i = 0; i < n; ++i)
            ax.move(R[i], -s);
        gap -= s;
    }
    start = before(0);
    if (start >= 0) {
        gap += start;
    } else if (end > 0) {
        const qint64 s = std::min(-start, end);
        for (int i = 0; i < n - 1; ++i)
            ax.move(R[i], s);
        gap -= s;
    }

    // With m_State 1, i.e. when called from outside ArrangeLabels, overlaps that the free space
    // cannot absorb fail at once; inside ArrangeLabels the relaxation still runs.
    if (gap < overlap && m_State == 1)
        return false;
    // Nothing can move either way; success still requires the line to lie within the edges.
    if (overlap == 0 || gap == 0)
        return fits(overlap);

    // Let overlaps borrow from the nearest free space, forward then backward.
    for (;;) {
        bool moved = false;

        // Forward pass: k is the last rect with free space in front of it and G is that space;
        // overlaps met after it add up in acc. At a rect with room behind it, acc is split between
        // pushing k..i-1 back into G and pushing i forward. Example: A1=0, R0 10..19, R1 15..24,
        // R2 from 40 gives acc 4, G 10 and a 16, so 2 go each way: R0 to 8..17, R1 to 17..26.
        qint64 acc = 0;
        qint64 G = 0;
        int k = -1;
        for (int i = 0; i < n && overlap != 0 && gap != 0; ++i) {
            const qint64 b = before(i);
            const qint64 a = after(i);
            if (b > 0) {
                k = i;
                G = b;
            }
            if (b >= 0)
                continue;
            acc += -b;
            if (a < 0 || G <= 0)
                continue;
            const qint64 half = acc / 2;
            qint64 toStart;
            qint64 toEnd;
            if (G >= a) {
                toEnd = std::min(half, a);
                toStart = std::min(acc - toEnd, G);
            } else {
                toStart = std::min(half, G);
                toEnd = std::min(acc - toStart, a);
            }
            overlap -= toStart + toEnd;
            gap -= toStart + toEnd;
            qint64 shift = toStart;
            for (int j = k; j < i; ++j) {
                const qint64 d = ax.a1(R[j + 1]) - ax.a2(R[j]);
                ax.move(R[j], -shift);
                shift += d;
            }
            // When rect i has no room behind, it follows the rects in front of it backward instead
            // of moving forward.
            if (a == 0)
                ax.move(R[i], -shift);
            else
                ax.move(R[i], toEnd);
            G -= shift;
            acc = 0;
            moved = true;
        }

        // The backward pass mirrors the forward one, borrowing from space behind for overlaps
        // found while walking toward the start.
        if (overlap != 0) {
            acc = 0;
            G = 0;
            k = -1;
            for (int i = n - 1; i >= 0 && overlap != 0 && gap != 0; --i) {
                const qint64 b = before(i);
                const qint64 a = after(i);
                if (a > 0) {
                    k = i;
                    G = a;
                }
                if (a >= 0)
                    continue;
                acc += -a;
                if (b < 0 || G <= 0)
                    continue;
                const qint64 half = acc / 2;
                qint64 toStart;
                qint64 toEnd;
                if (G >= b) {
                    toStart = std::min(half, b);
                    toEnd = std::min(acc - toStart, G);
                } else {
                    toEnd = std::min(half, G);
                    toStart = std::min(acc - toEnd, b);
                }
                overlap -= toStart + toEnd;
                gap -= toStart + toEnd;
                qint64 shift = toEnd;
                for (int j = k; j > i; --j) {
                    const qint64 d = ax.a2(R[j - 1]) - ax.a1(R[j]);
                    ax.move(R[j], shift);
                    shift -= d;
                }
                G -= shift;
                ax.move(R[i], -toStart);
                acc = 0;
                moved = true;
            }
        }

        // Recounts from the rects themselves; the loop ends at no overlap, no gap, or a round that
        // moved nothing.
        measure(overlap, gap);
        if (overlap == 0 || gap == 0 || !moved)
            break;
    }
    return fits(overlap);
}

void CJXLabelArranger::ArrangeLabels()
{
    if (m_LabelRects.isEmpty())
        return;

    // Column mode tries at the current font and shrinks the font after each failure. When no
    // smaller size is left, it returns to the full font with abbreviated texts and walks the sizes
    // again. If that also fails, the last attempt stays in m_Arranged with m_State 1.
    if (m_Mode == eColumn) {
        m_State = 0;
        for (;;) {
            if (m_State == 0) {
                // Each try starts from the measured rects, not from the previous attempt.
                m_Arranged = m_LabelRects;
                if (ArrangeLabelsVertically(m_Arranged)) {
                    m_State = 1;
                    break;
                }
                m_State = 2;
            } else if (DecreaseFont()) {
                CalculateRects();
                m_State = 0;
            } else if (!m_Abbreviated) {
                m_Font = m_FullFont;
                m_Abbreviated = true;
                CalculateRects();
                m_State = 0;
            } else {
                m_State = 1;
                break;
            }
        }
    } else if (m_Mode == eRow) {
        m_State = 0;
        for (;;) {
            if (m_State == 0) {
                m_Arranged = m_LabelRects;
                if (ArrangeLabelsHorizontally(m_Arranged)) {
                    m_State = 1;
                    break;
                }
                // Multi-line labels are never split into two rows; they go straight to a smaller
                // font.
                m_State = m_MultiLine ? 2 : 1;
            } else if (m_State == 1) {
                m_Arranged.clear();
                m_SecondRow.clear();
                m_State = 2;
                // Even indices go to the lower row, shifted down by the tallest label, and odd
                // ones stay in the upper row: with five labels, 0, 2 and 4 go below and 1 and 3
                // above.
                if (m_LabelRects.count() > 1) {
                    for (int i = 0; i < m_LabelRects.count(); ++i) {
                        if (i % 2 == 0) {
                            QRect r = m_LabelRects[i];
                            r.moveTop(m_MaxHeight);
                            m_SecondRow.append(r);
                        } else {
                            m_Arranged.append(m_LabelRects[i]);
                        }
                    }
                } else {
                    m_Arranged.append(m_LabelRects.first());
                }
                const QRect area = m_Area;
                // The upper row gets 10 px less on the left and the lower row 10 px less on the
                // right, so the rows start offset; m_Area is restored after each try.
                m_Area.setLeft(area.left() + 10);
                bool ok = ArrangeLabelsHorizontally(m_Arranged);
                m_Area = area;
                if (ok) {
                    m_Area.setRight(area.right() - 10);
                    ok = ArrangeLabelsHorizontally(m_SecondRow);
                    m_Area = area;
                }
                // Success leaves m_State 2; failure reaches the font step on the next round.
                if (ok)
                    break;
            } else if (DecreaseFont()) {
                CalculateRects();
                m_State = 0;
            } else if (!m_Abbreviated) {
                m_Font = m_FullFont;
                m_Abbreviated = true;
                CalculateRects();
                m_State = 0;
            } else {
                // After the last failure, m_State says how m_Arranged is laid out: one line for
                // multi-line labels, two rows otherwise.
                m_State = m_MultiLine ? 1 : 2;
                auto outside = [this](const Q3ValueList<QRect>& row) {
                    for (const QRect& r : row)
                        if (r.left() < m_Area.left() || r.right() > m_Area.right())
                            return true;
                    return false;
                };
                if (outside(m_Arranged) || outside(m_SecondRow)) {
                    // Give up spreading: every label back at its own x. In
                    // two rows the rows interlace the labels; a single line
                    // (multi-line texts) holds them in order.
                    const int count = m_LabelRects.count();
                    const bool single = m_State == 1 || count == 1;
                    // With five labels in two rows, m_SecondRow[1] takes label 2's x and
                    // m_Arranged[1] takes label 3's x.
                    for (int j = 0; j < m_SecondRow.count(); ++j)
                        if (2 * j < count)
                            m_SecondRow[j].moveLeft(m_LabelRects[2 * j].left());
                    for (int j = 0; j < m_Arranged.count(); ++j) {
                        const int label = single ? j : 2 * j + 1;
                        if (label < count)
                            m_Arranged[j].moveLeft(m_LabelRects[label].left());
                    }
                }
                break;
            }
        }
    }
    // Does nothing unless the result is two rows.
    MakeInterlacedLookNice();
}

void CJXLabelArranger::MakeInterlacedLookNice()
{
    if (m_State != 2 || m_Arranged.isEmpty() || m_SecondRow.isEmpty())
        return;

    Q3ValueList<QRect>& U = m_Arranged;
    Q3ValueList<QRect>& S = m_SecondRow;
    // If the upper row does not start at least 20 px right of the lower one and ends inside the
    // area, up to 20 px of offset are added. The upper row moves right by the room on its right,
    // and the rest moves the lower row left, limited by its room on the left. With 12 px of room
    // on the right, the upper row moves 12 and the lower up to 8.
    if (U.first().left() - 20 < S.first().left() && U.last().right() <= m_Area.right()) {
        const int shiftRight = std::min(20, m_Area.right() - U.last().right());
        const int shiftLeft = std::min(20 - shiftRight, S.first().left() - m_Area.left());
        for (QRect& r : U)
            r.translate(shiftRight, 0);
        if (shiftLeft > 0)
            for (QRect& r : S)
                r.translate(-shiftLeft, 0);
    }
    // Both rows are then moved up or down so the upper row's top is at 0.
    const int dy = -U.first().top();
    for (QRect& r : U)
        r.translate(0, dy);
    for (QRect& r : S)
        r.translate(0, dy);
}

int CJXLabelArranger::GetLabelsCount()
{
    return m_LabelRects.count();
}

QString CJXLabelArranger::GetStringAt(unsigned int index, bool full)
{
    if (index >= unsigned(m_LabelTexts.count()))
        return QString();
    if (m_Abbreviated && !full)
        return m_MultiLine ? QString("*\n*") : m_LabelTexts[index].section(".", 0, 0);
    return m_LabelTexts[index];
}

QRect CJXLabelArranger::GetRectAt(unsigned int index, bool full)
{
    if (index >= unsigned(m_LabelRects.count()))
        return QRect();

    int top = -1000;
    int bottom = 1000;
    QRect r;
    const int i = int(index);
    // In two rows, index i is entry i/2 of the lower row when even and of the upper row when odd:
    // index 3 is m_Arranged[1] and index 4 is m_SecondRow[2]. An index not arranged yet gives an
    // empty rect.
    if (m_State == 2) {
        if (i % 2 == 0) {
            if (i / 2 < m_SecondRow.count()) {
                r = m_SecondRow[i / 2];
                bottom = r.bottom();
            }
        } else if (i / 2 < m_Arranged.count()) {
            r = m_Arranged[i / 2];
            top = r.top();
        }
    } else if (i < m_Arranged.count()) {
        r = m_Arranged[i];
    }
    if (!full)
        return r;

    // The full text at the full font is centred on the arranged rect and kept inside the area
    // horizontally. A lower-row label may not reach below its row and an upper-row label not above
    // its row; otherwise the bounds are ±1000.
    QRect f = MeasureText(m_FullFont, GetStringAt(index, true));
    f.moveCenter(r.center());
    if (f.right() > m_Area.right())
        f.moveRight(m_Area.right());
    else if (f.left() < m_Area.left())
        f.moveLeft(m_Area.left());
    if (f.bottom() > bottom)
        f.moveBottom(bottom);
    else if (f.top() < top)
        f.moveTop(top);
    return f;
}

void CJXLabelArranger::DrawLabel(QPainter* painter, unsigned int index, bool full)
{
    if (!painter || index >= unsigned(m_LabelRects.count()))
        return;

    // The painter's font and brush are both put back before returning.
    const QFont saved = painter->font();
    QRect r = GetRectAt(index, full);
    const int firstBottom = m_LabelRects.first().bottom();
    // A full multi-line label that would reach below the first label's bottom is lifted to end 2
    // px above it.
    if (r.bottom() > firstBottom && full && m_MultiLine)
        r.moveBottom(firstBottom - 2);
    if (full) {
        painter->setFont(m_FullFont);
        const QBrush brush = painter->brush();
        // The full view paints a white box first, so the text covers what lies behind it.
        painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter->drawRects(&r, 1);
        painter->setBrush(brush);
    } else {
        painter->setFont(m_Font);
    }
    painter->drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, GetStringAt(index, full));
    painter->setFont(saved);
}

int CJXLabelArranger::GetHeight()
{
    // For two rows the height runs from the upper row's top to the lower row's bottom, inclusive;
    // otherwise it is the first arranged rect's height, and 0 before arranging.
    if (m_State == 2) {
        if (m_Arranged.isEmpty() || m_SecondRow.isEmpty())
            return 0;
        return m_SecondRow.first().bottom() - m_Arranged.first().top() + 1;
    }
    return m_Arranged.isEmpty() ? 0 : m_Arranged.first().height();
}
