/*
 * Checks a stack of layer widgets, the screen first and windows over it, and returns readable
 * findings. It reports what reaches outside the 320x240 panel or its parent, overlaps not listed
 * as meant, text that does not fit its label, button, header or cell, pictures cut or stretched,
 * and problems in drawn layouts and dimension fields. Check turns noting on and has PaintNoted
 * repaint every layer so drawn widgets record their texts, lines and pictures. It then compares
 * the layers with each other and walks each one through CheckWidget. OverlapMeant decides, from
 * kLayoutOverlaps and the shown areas, which overlaps are allowed.
 */
#include "frame/app/CJXLayoutCheck.h"

#include "basemodel/CBValue.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXDrawnLayout.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QMovie>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRadioButton>
#include <QRectF>
#include <QSize>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace {

// Panel size that PanelRect returns and that layers and dimension fields must stay inside.
const int LAYOUT_PANEL_WIDTH = 320;
const int LAYOUT_PANEL_HEIGHT = 240;
// Shown text in findings is cut to this many characters.
const int LAYOUT_TEXT_SHOWN = 32;

QString LayoutRectText(const QRect& rect)
{
    // QRect(10,20,30,40) gives "10,20 30x40".
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The size the text takes in the font: several lines for "\n", rich text
// as its document lays it out; wrapped in `wrapWidth` when that is given.
QSize LayoutTextSize(const QString& text, const QFont& font, bool rich, int wrapWidth = -1)
{
    // Rich text is laid out by a margin-free QTextDocument. Its ideal width and height are rounded
    // up, so 80.2 wide reports 81.
    if (rich) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(text);
        if (wrapWidth >= 0)
            document.setTextWidth(wrapWidth);
        return QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    }
    // The 100000 height keeps the box from cutting the text; only wrapWidth limits it.
    if (wrapWidth >= 0)
        return QFontMetrics(font).boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text).size();
    // Unwrapped plain text: size() with no flags treats each "\n" as a new line.
    return QFontMetrics(font).size(0, text);
}

// The text as a finding quotes it.
QString LayoutShownText(const QString& text)
{
    // Whitespace runs collapse to single spaces. A 40-character text becomes its first 32
    // characters plus "...".
    QString shown = text.simplified();
    if (shown.size() > LAYOUT_TEXT_SHOWN)
        shown = shown.left(LAYOUT_TEXT_SHOWN) + QStringLiteral("...");
    return shown;
}

// Finding for `needed` text in `room`; empty when it fits.
QString LayoutTextFit(const QString& text, const QSize& needed, const QSize& room)
{
    QStringList faults;
    // Width and height are tested apart, so both faults can appear. For example, 120x14 needed in
    // 100x16 gives "120 px wide in 100".
    if (needed.width() > room.width())
        faults << QStringLiteral("%1 px wide in %2").arg(needed.width()).arg(room.width());
    if (needed.height() > room.height())
        faults << QStringLiteral("%1 px high in %2").arg(needed.height()).arg(room.height());
    if (faults.isEmpty())
        return QString();
    const QString shown = LayoutShownText(text);
    return QStringLiteral("text \"%1\" does not fit: %2").arg(shown, faults.join(QStringLiteral(", ")));
}

bool LayoutIsRich(const QLabel* label)
{
    // AutoText counts as rich only when Qt::mightBeRichText guesses markup.
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The size of a label's text in `width`, wrapped where the label wraps.
QSize LayoutLabelTextSize(const QLabel* label, int width)
{
    // Only a wrapping label gets a wrap width; otherwise the text is measured on its own lines.
    return LayoutTextSize(label->text(), label->font(), LayoutIsRich(label), label->wordWrap() ? width : -1);
}

bool LayoutPictureOnly(const QWidget* widget)
{
    const QLabel* label = qobject_cast<const QLabel*>(widget);
    // Only a label with no text and with a non-null pixmap or a movie counts.
    if (!label || !label->text().isEmpty())
        return false;
    return (label->pixmap() && !label->pixmap()->isNull()) || label->movie();
}

// Where a label draws its picture, in its parent's coordinates.
QRect LayoutPictureRect(const QLabel* label)
{
    const QRect room = label->contentsRect();
    // A scaled picture, or a movie label with no pixmap, covers the whole contents rect.
    if (label->hasScaledContents() || !label->pixmap())
        return room.translated(label->pos());
    const QPixmap& pixmap = *label->pixmap();
    const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), pixmap.size(), room);
    // A picture shows only where it is not transparent.
    QRect opaque = pixmap.rect();
    // The opaque area is the bounding box of all pixels with alpha above 0. A fully transparent
    // picture yields an empty rect, which then overlaps nothing.
    if (pixmap.hasAlphaChannel()) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        opaque = QRect();
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) > 0)
                    opaque |= QRect(x, y, 1, 1);
        }
    }
    // The box moves to where the alignment places the picture, is clipped to the contents rect,
    // and then shifts into the parent's coordinates.
    return opaque.translated(placed.topLeft()).intersected(room).translated(label->pos());
}

// The part of the widget that shows something: a plain label's text, a
// table's rows and columns; the empty rest of its place may lie under
// others.
QRect LayoutShownRect(const QWidget* widget)
{
    QRect shown = widget->geometry();
    const QLabel* label = qobject_cast<const QLabel*>(widget);
    // A picture shows where it is drawn; a label larger than it is empty
    // around it.
    if (LayoutPictureOnly(widget) && label->pixmap() && !label->autoFillBackground()
        && label->frameShape() == QFrame::NoFrame)
        return LayoutPictureRect(label);
    // Labels with a filled ground, a frame, or the CJXLabelWithBackground class show their whole
    // place, so they keep the full geometry.
    if (label && !label->text().isEmpty() && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame
        && !label->inherits("CJXLabelWithBackground")) {
        const QRect room = label->contentsRect();
        const QSize text = LayoutLabelTextSize(label, room.width());
        // The text size is capped at the room and aligned as the label aligns it, so a centred
        // short text in a wide label yields a narrow middle strip.
        const QRect placed = QStyle::alignedRect(
            label->layoutDirection(), label->alignment(), text.boundedTo(room.size()), room);
        return placed.translated(widget->pos());
    }
    const QTableView* table = qobject_cast<const QTableView*>(widget);
    if (!table)
        return shown;
    const int frame = table->frameWidth();
    const QHeaderView* top = table->horizontalHeader();
    const QHeaderView* left = table->verticalHeader();
    // Width is the frames, the vertical header when visible and the columns' total length; height
    // is built the same way from rows. With frame 1, a 30-wide header and 200 px of columns, width
    // is 232, and it is capped by the geometry.
    const int width = 2 * frame + (left->isVisible() ? left->width() : 0) + top->length();
    const int height = 2 * frame + (top->isVisible() ? top->height() : 0) + left->length();
    shown.setWidth(qMin(shown.width(), width));
    shown.setHeight(qMin(shown.height(), height));
    return shown;
}

// The areas of the widget that show something: a dimensions control is a
// layer of value fields over the window's picture, and shows only its
// fields.
QList<QRect> LayoutShownAreas(const QWidget* widget)
{
    const auto* fields = qobject_cast<const CJXBDimensionsControl*>(widget);
    if (!fields)
        return { LayoutShownRect(widget) };
    // GetNumberOfElements and GetBoundingRects are called through a non-const pointer.
    auto* control = const_cast<CJXBDimensionsControl*>(fields);
    QList<QRect> areas;
    // Each field counts as the union of its frame and text rects. A control with no fields has no
    // areas and overlaps nothing.
    for (int i = 0; i < control->GetNumberOfElements(); ++i) {
        QRect frame;
        QRect text;
        QString prefix;
        control->GetBoundingRects(i, frame, text, prefix);
        areas << (frame | text).translated(widget->pos());
    }
    return areas;
}

// Where two widgets' shown areas lie over each other; empty when nowhere.
QRect LayoutOverlapRect(const QWidget* lower, const QWidget* upper)
{
    QRect both;
    for (const QRect& a : LayoutShownAreas(lower))
        for (const QRect& b : LayoutShownAreas(upper))
            both |= a.intersected(b);
    return both;
}

// Widgets whose children scroll inside them: their places are not the
// layout's.
bool LayoutScrolls(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return false;
    const QAbstractScrollArea* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    // True when the widget sits directly in a scroll area or in a scroll area's viewport.
    return qobject_cast<const QAbstractScrollArea*>(parent) || (area && area->viewport() == parent);
}

// Where on the lower widget a meant overlap may lie.
enum LayoutPlace {
    LAYOUT_ANYWHERE,
    // Above the upper two fifths' line of the lower widget.
    LAYOUT_TOP_BAND,
    // Across the lower widget's middle line.
    LAYOUT_ACROSS_MIDDLE,
    // Inside the lower label's picture, on none of its lines or edges; a
    // text on a ground that stands apart from the text's colour.
    LAYOUT_IN_CELL,
};

// Widgets meant to lie over others (class names, the upper one inheriting
// `upper` over one inheriting `lower`; "Class#name" also asks for the
// object name), each with its reason. A picture lies under values and
// marks only where it is named here as the lower one.
struct LayoutOverlap {
    const char* lower;
    const char* upper;
    const char* reason;
    // Only an upper label that shows a picture and no text.
    bool picturesOnly;
    LayoutPlace place;
    // Also over pictures not named as the lower one.
    bool overEveryPicture = false;
};
// OverlapMeant stops at the first entry that matches, so an entry cannot narrow an earlier, wider
// one.
const LayoutOverlap kLayoutOverlaps[] = {
    { "QWidget", "CJXModalWindow", "menus, editors and message boxes lie over the screen they belong to", false,
        LAYOUT_ANYWHERE },
    { "CSHFeetResultsControl", "QLabel",
        "the feet graph leaves its top band free for the direction, sign, target and tolerance marks", true,
        LAYOUT_TOP_BAND },
    { "CSHFeetResultsControl", "QLabel#m_pLCouplingSelection",
        "the overview's highlight frames the two machines of the current coupling on the graph's zero line", true,
        LAYOUT_ACROSS_MIDDLE },
    { "CSHFeetResultsControl", "QStackedWidget",
        "the move screen's laser-status lamp sits in the feet graph's free top-right corner", false, LAYOUT_ANYWHERE },
    { "QWidget", "QLabel#m_pLBlendLine",
        "the Gyrenta view draws the line between its two laser spots over both views and the lamp", true,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLArrowUp", "QLabel#m_pLSmiley",
        "the overview's current coupling symbol stands in the top of its mark, the arrow below it", true,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLIconTargets", "CSHAllInOneControl",
        "the all-in-one drawing leaves its top-right corner free for the targets and thermal-growth icons", false,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLIconThermal", "CSHAllInOneControl",
        "the all-in-one drawing leaves its top-right corner free for the targets and thermal-growth icons", false,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLTitleBackground", "QLabel#m_pLTitleText", "a wizard's title is written on its title picture", false,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLExitBackground", "QLabel#m_pLExit", "a wizard's key caption is written on its key picture", false,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLNextBackground", "QLabel#m_pLNext", "a wizard's key caption is written on its key picture", false,
        LAYOUT_ANYWHERE },
    { "CJXGraph#m_pBatteryGraph", "QLabel#m_pLBatteryIcon",
        "the battery picture sits in the battery graph's lower-right corner, below its time axis", true,
        LAYOUT_ANYWHERE },
    { "QLabel#m_pLInformation", "QLabel",
        "the pipe-strain wizard's values and their pictures stand in the cells of its result table", false,
        LAYOUT_IN_CELL },
    { "QWidget", "CJXHintWidget", "a hint lies over the screen until its time runs out or a key is pressed", false,
        LAYOUT_ANYWHERE, true },
};

bool LayoutMatches(const QWidget* widget, const char* pattern)
{
    // "QLabel#m_pLSmiley" needs a QLabel or subclass named m_pLSmiley; a pattern with no '#'
    // checks the class alone.
    const QString text = QString::fromLatin1(pattern);
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return widget->inherits(pattern);
    return widget->inherits(text.left(hash).toLatin1().constData()) && widget->objectName() == text.mid(hash + 1);
}

bool LayoutInCell(const QWidget* lower, const QWidget* upper);

// Whether the upper widget's picture lies where the entry allows it on the
// lower one; both widgets in the same coordinates.
bool LayoutInPlace(const QWidget* lower, const QWidget* upper, LayoutPlace place)
{
    if (place == LAYOUT_ANYWHERE)
        return true;
    if (place == LAYOUT_IN_CELL)
        return LayoutInCell(lower, upper);
    // Only an upper label gives a picture rect; any other widget uses its whole geometry.
    const QLabel* label = qobject_cast<const QLabel*>(upper);
    const QRect drawn = label ? LayoutPictureRect(label) : upper->geometry();
    const QRect under = lower->geometry();
    // For a lower widget at top 0 and 100 high, the picture's bottom must be above 40.
    if (place == LAYOUT_TOP_BAND)
        return drawn.bottom() < under.top() + under.height() * 2 / 5;
    // The picture must straddle the middle row: for top 0 and height 100 it needs top < 50 and
    // bottom > 50.
    const int middle = under.top() + under.height() / 2;
    return drawn.top() < middle && drawn.bottom() > middle;
}

// Whether the segment crosses the rectangle of pixels.
bool LayoutLineCrosses(const QLineF& line, const QRect& rect)
{
    // QRect's right is left + width - 1, so the pixel box is shrunk by one to match it.
    const QRectF box(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
    auto inside = [&box](const QPointF& p) {
        return p.x() >= box.left() && p.x() <= box.right() && p.y() >= box.top() && p.y() <= box.bottom();
    };
    // A segment with an end inside the box crosses it; one passing through has to cut an edge.
    if (inside(line.p1()) || inside(line.p2()))
        return true;
    const QLineF edges[] = { QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
        QLineF(box.bottomRight(), box.bottomLeft()), QLineF(box.bottomLeft(), box.topLeft()) };
    for (const QLineF& edge : edges)
        if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// Whether the picture, drawn at `at` in the widget's coordinates, shows a
// line or an edge (strong contrast) inside `area`.
bool LayoutPictureMarked(const QImage& image, const QRect& at, const QRect& area)
{
    const QRect under = area.intersected(at);
    if (under.isEmpty() || at.isEmpty())
        return false;
    // Widget pixels are scaled to picture pixels, so a picture drawn at half size samples every
    // second picture pixel.
    const double sx = double(image.width()) / at.width();
    const double sy = double(image.height()) / at.height();
    int darkest = 255;
    int lightest = 0;
    for (int y = under.top(); y <= under.bottom(); ++y) {
        for (int x = under.left(); x <= under.right(); ++x) {
            const QPoint pixelAt(int((x - at.left()) * sx), int((y - at.top()) * sy));
            if (!image.valid(pixelAt))
                continue;
            const QRgb pixel = image.pixel(pixelAt);
            // Pixels under half opacity are left out of the contrast range.
            if (qAlpha(pixel) < 128)
                continue;
            darkest = qMin(darkest, qGray(pixel));
            lightest = qMax(lightest, qGray(pixel));
        }
    }
    // A gradient or a tint under the text is no line.
    const int LAYOUT_LINE_CONTRAST = 60;
    // Only the spread between the darkest and lightest opaque pixel counts: 90 to 160 gives 70,
    // which counts as a line.
    return lightest - darkest > LAYOUT_LINE_CONTRAST;
}

// Whether every pixel the picture, drawn at `at`, shows in `area` stands
// apart in brightness from a text of colour `text`.
bool LayoutGroundApart(const QImage& image, const QRect& at, const QRect& area, const QColor& text)
{
    // Black on the scheme's dark header grey (about 100) is not read.
    const int LAYOUT_TEXT_CONTRAST = 110;
    // Pixels are read without scaling, so the picture must be drawn at its own size; LayoutInCell
    // only passes unscaled pictures.
    const int ink = qGray(text.rgb());
    const QRect under = area.intersected(at);
    for (int y = under.top(); y <= under.bottom(); ++y) {
        for (int x = under.left(); x <= under.right(); ++x) {
            const QRgb pixel = image.pixel(x - at.left(), y - at.top());
            // One opaque pixel too close to the ink fails the whole area. White text (255) over a
            // pixel of grey 200 differs by only 55.
            if (qAlpha(pixel) >= 128 && qAbs(qGray(pixel) - ink) < LAYOUT_TEXT_CONTRAST)
                return false;
        }
    }
    return true;
}

bool LayoutInCell(const QWidget* lower, const QWidget* upper)
{
    const QLabel* table = qobject_cast<const QLabel*>(lower);
    // The lower widget must be a label with an unscaled, non-null picture.
    if (!table || !table->pixmap() || table->pixmap()->isNull() || table->hasScaledContents())
        return false;
    const QImage image = table->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect at = QStyle::alignedRect(
        table->layoutDirection(), table->alignment(), image.size(), table->contentsRect())
                         .translated(table->pos());
    const QRect shown = LayoutShownRect(upper);
    // The upper widget's shown part must lie wholly on the picture and cross no line or edge of
    // it.
    if (!at.contains(shown) || LayoutPictureMarked(image, at, shown))
        return false;
    const QLabel* label = qobject_cast<const QLabel*>(upper);
    // A picture or any other widget without text needs no contrast test.
    if (!label || label->text().isEmpty())
        return true;
    return LayoutGroundApart(image, at, shown, label->palette().color(label->foregroundRole()));
}

// The widget's rectangle on the panel.
QRect LayoutPanelRect(const QWidget* widget, const QRect& rect)
{
    const QWidget* window = widget->window();
    // Maps to the window and then adds the window's own position, giving panel coordinates when
    // the window's geometry is relative to the panel.
    return rect.translated(widget->mapTo(window, QPoint(0, 0))).translated(window->geometry().topLeft());
}

} // namespace

QRect CJXLayoutCheck::PanelRect()
{
    return QRect(0, 0, LAYOUT_PANEL_WIDTH, LAYOUT_PANEL_HEIGHT);
}

QString CJXLayoutCheck::Describe(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    // Names starting with "qt_" are left out, like empty names.
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        name += QLatin1Char('#') + widget->objectName();
    QString text;
    // A label named m_pLExit showing "Exit" gives QLabel#m_pLExit "Exit".
    if (const QLabel* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const QAbstractButton* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    text = text.simplified();
    if (text.size() > LAYOUT_TEXT_SHOWN)
        text = text.left(LAYOUT_TEXT_SHOWN) + QStringLiteral("...");
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

QString CJXLayoutCheck::Path(const QWidget* widget)
{
    QStringList names;
    // Walks up to and including the first window, prepending names so that the outermost comes
    // first.
    for (const QWidget* at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        QString name = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            name += QLatin1Char('#') + at->objectName();
        names.prepend(name);
    }
    // The widget's own bare name is swapped for its fuller description.
    names.removeLast();
    names << Describe(widget);
    return names.join(QLatin1Char('/'));
}

void CJXLayoutCheck::PaintNoted(const QList<QWidget*>& layers)
{
    for (QWidget* layer : layers) {
        if (!layer || !layer->isVisible())
            continue;
        QList<QWidget*> widgets = layer->findChildren<QWidget*>();
        widgets.prepend(layer);
        // Cached drawings are rebuilt only for visible drawn widgets, the layer itself included,
        // so they record what they draw while noting is on.
        for (QWidget* widget : qAsConst(widgets))
            if (auto* drawing = dynamic_cast<CJXDrawnLayout*>(widget); drawing && widget->isVisible())
                drawing->RedrawCachedDrawing();
        // Painting is what notes: the picture itself is not needed.
        layer->grab();
    }
}

QStringList CJXLayoutCheck::Check(const QList<QWidget*>& layers)
{
    // Widgets note what they draw only while a check runs.
    const bool noting = CJXDrawnLayout::IsNoting();
    // Noting is switched on before painting and set back to the caller's state at the end.
    CJXDrawnLayout::SetNoting(true);
    PaintNoted(layers);
    QStringList findings;
    const QRect panel = PanelRect();
    for (int i = 0; i < layers.size(); ++i) {
        const QWidget* layer = layers.at(i);
        if (!layer || !layer->isVisible())
            continue;
        // Each visible layer must lie wholly on the panel.
        if (!panel.contains(layer->geometry()))
            findings << QStringLiteral("%1: reaches outside the panel (%2)")
                            .arg(Path(layer), LayoutRectText(layer->geometry()));
        // The screen is the lowest layer; what lies over it is meant to.
        for (int j = 1; j < i; ++j) {
            // Layer 0 is never tested as the lower widget, and only layers below this one are
            // compared.
            const QWidget* lower = layers.at(j);
            if (!lower || !lower->isVisible() || OverlapMeant(lower, layer))
                continue;
            // The overlap is measured on shown areas, so empty margins of a label or table do not
            // count.
            const QRect both = LayoutOverlapRect(lower, layer);
            if (!both.isEmpty())
                findings << QStringLiteral("%1: lies over %2 (%3)").arg(Path(layer), Path(lower), LayoutRectText(both));
        }
        CheckWidget(layer, findings);
    }
    CJXDrawnLayout::SetNoting(noting);
    return findings;
}

void CJXLayoutCheck::CheckWidget(const QWidget* widget, QStringList& findings)
{
    // Each check returns at once for widgets it does not handle. A widget's findings come before
    // its children's.
    CheckText(widget, findings);
    CheckTable(widget, findings);
    CheckPicture(widget, findings);
    CheckDrawn(widget, findings);
    CheckFields(widget, findings);
    CheckChildren(widget, findings);
    // Child windows and hidden children are skipped, and so is everything under them.
    for (const QObject* child : widget->children()) {
        const QWidget* below = qobject_cast<const QWidget*>(child);
        if (below && !below->isWindow() && below->isVisible())
            CheckWidget(below, findings);
    }
}

void CJXLayoutCheck::CheckText(const QWidget* widget, QStringList& findings)
{
    QString fault;
    if (const QLabel* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return;
        // The label's margin comes off every side and its indent comes off the width only.
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->indent() > 0)
            room.setWidth(room.width() - label->indent());
        fault = LayoutTextFit(label->text(), LayoutLabelTextSize(label, room.width()), room.size());
    } else if (const QAbstractButton* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return;
        // TextShowMnemonic leaves out the '&' markers from the measured width.
        QSize needed = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            needed.rwidth() += button->iconSize().width() + 4;
        const QStyle* style = button->style();
        if (qobject_cast<const QCheckBox*>(button))
            needed.rwidth() += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        else if (qobject_cast<const QRadioButton*>(button))
            needed.rwidth() += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        // A button's room is its whole contents rect, whatever the style draws inside it.
        fault = LayoutTextFit(button->text(), needed, button->contentsRect().size());
    }
    if (!fault.isEmpty())
        findings << QStringLiteral("%1: %2").arg(Path(widget), fault);
}

void CJXLayoutCheck::CheckTable(const QWidget* widget, QStringList& findings)
{
    if (const QHeaderView* header = qobject_cast<const QHeaderView*>(widget)) {
        const QAbstractItemModel* model = header->model();
        if (!model)
            return;
        const bool across = header->orientation() == Qt::Horizontal;
        // Headers measure text in one line and get no wrapping.
        const int count = across ? model->columnCount(header->rootIndex()) : model->rowCount(header->rootIndex());
        for (int section = 0; section < count; ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
                continue;
            const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant fontData = model->headerData(section, header->orientation(), Qt::FontRole);
            const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : header->font();
            // A horizontal header gives each section its width at the header's height; a vertical
            // one gives its height at the header's width.
            const QSize room = across ? QSize(header->sectionSize(section), header->height())
                                      : QSize(header->width(), header->sectionSize(section));
            const QString fault = LayoutTextFit(text, LayoutTextSize(text, font, false), room);
            if (!fault.isEmpty())
                findings << QStringLiteral("%1: section %2: %3").arg(Path(widget)).arg(section).arg(fault);
        }
        return;
    }
    const QAbstractItemView* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view || !view->model())
        return;
    const QAbstractItemModel* model = view->model();
    // Viewport coordinates are what visualRect returns.
    const QRect shown = view->viewport()->rect();
    const QTableView* table = qobject_cast<const QTableView*>(view);
    const bool wraps = table && table->wordWrap();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect cell = view->visualRect(index);
            // Rows scrolled out of the viewport, or partly out of it, are
            // the list's to scroll.
            if (cell.isEmpty() || !shown.contains(cell))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : view->font();
            QSize room = cell.size();
            // Qt's own delegates keep a margin each side and elide what
            // does not fit within it.
            const QAbstractItemDelegate* delegate = view->itemDelegate(index);
            const QByteArray delegateClass = delegate ? QByteArray(delegate->metaObject()->className()) : QByteArray();
            // Only these exact delegate classes lose the margin, not subclasses. A focus-frame
            // margin of 2 takes 6 px from the room.
            if (delegateClass == "QStyledItemDelegate" || delegateClass == "QItemDelegate")
                room.rwidth() -= 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            const QVariant decoration = index.data(Qt::DecorationRole);
            // A pixmap takes its own width from the room. An icon takes the view's icon size, or
            // 16 when no valid size is set.
            if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
                room.rwidth() -= decoration.value<QPixmap>().width();
            else if (decoration.canConvert<QIcon>() && !decoration.value<QIcon>().isNull())
                room.rwidth() -= view->iconSize().isValid() ? view->iconSize().width() : 16;
            QSize needed = LayoutTextSize(text, font, false);
            // A wrapping table is measured wrapped only when the single line is too wide, so its
            // fault then shows as height.
            if (needed.width() > room.width() && wraps)
                needed = LayoutTextSize(text, font, false, room.width());
            const QString fault = LayoutTextFit(text, needed, room);
            if (!fault.isEmpty())
                findings << QStringLiteral("%1: cell %2,%3: %4").arg(Path(widget)).arg(row).arg(column).arg(fault);
        }
    }
}

void CJXLayoutCheck::CheckChildren(const QWidget* widget, QStringList& findings)
{
    // Scroll areas place their viewport, bars and corner themselves; a
    // stack shows one page at a time.
    if (qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QStackedWidget*>(widget))
        return;
    // Keeps children() order, the order Qt stacks them in.
    QList<const QWidget*> shown;
    for (const QObject* child : widget->children()) {
        const QWidget* below = qobject_cast<const QWidget*>(child);
        // Child windows, hidden children and zero-size children are not compared.
        if (below && !below->isWindow() && below->isVisible() && !below->geometry().isEmpty())
            shown << below;
    }
    const QRect inside = widget->rect();
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget* child = shown.at(i);
        // Children of a scroll area or its viewport may lie outside it, since scrolling moves
        // them.
        if (!LayoutScrolls(child) && !inside.contains(child->geometry()))
            findings << QStringLiteral("%1: reaches outside its parent (%2 in %3)")
                            .arg(Path(child), LayoutRectText(child->geometry()), LayoutRectText(inside));
        // Later children lie over earlier ones.
        for (int j = 0; j < i; ++j) {
            const QWidget* lower = shown.at(j);
            // Each pair is tested once, with the earlier child as the lower one.
            if (OverlapMeant(lower, child))
                continue;
            const QRect both = LayoutOverlapRect(lower, child);
            if (!both.isEmpty())
                findings << QStringLiteral("%1: lies over %2 (%3)").arg(Path(child), Describe(lower), LayoutRectText(both));
        }
    }
}

bool CJXLayoutCheck::OverlapMeant(const QWidget* lower, const QWidget* upper)
{
    // Values and marks are shown on their picture where the list names it.
    const bool picture = LayoutPictureOnly(lower);
    for (const LayoutOverlap& meant : kLayoutOverlaps) {
        // A picture-only lower label matches only entries that name a specific widget or allow
        // every picture. A plain picture under a modal box is therefore not excused by the first
        // entry, but one under a hint is excused by the last.
        if (picture && !QByteArray(meant.lower).contains('#') && !meant.overEveryPicture)
            continue;
        if (LayoutMatches(lower, meant.lower) && LayoutMatches(upper, meant.upper)
            && (!meant.picturesOnly || LayoutPictureOnly(upper)) && LayoutInPlace(lower, upper, meant.place))
            return true;
    }
    return false;
}

void CJXLayoutCheck::CheckPicture(const QWidget* widget, QStringList& findings)
{
    const QLabel* label = qobject_cast<const QLabel*>(widget);
    // A movie label with no pixmap is not checked.
    if (!label || !label->pixmap() || label->pixmap()->isNull())
        return;
    const QSize picture = label->pixmap()->size();
    const QSize room = label->contentsRect().size();
    QString fault;
    // A scaled picture is flagged whenever its size differs from the room. An unscaled one is
    // flagged when it is wider or taller: 48x48 in 40x48 gives "picture 48x48 is cut to 40x48".
    if (label->hasScaledContents() && picture != room)
        fault = QStringLiteral("stretched");
    else if (!label->hasScaledContents() && (picture.width() > room.width() || picture.height() > room.height()))
        fault = QStringLiteral("cut");
    if (!fault.isEmpty())
        findings << QStringLiteral("%1: picture %2x%3 is %4 to %5x%6")
                        .arg(Path(widget))
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(fault)
                        .arg(room.width())
                        .arg(room.height());
}

void CJXLayoutCheck::CheckDrawn(const QWidget* widget, QStringList& findings)
{
    const auto* drawn = dynamic_cast<const CJXDrawnLayout*>(widget);
    if (!drawn)
        return;
    const QList<CJXDrawnLayout::Text>& texts = drawn->DrawnTexts();
    const QString path = Path(widget);
    // A picture kept from before the check holds texts nobody noted.
    if (!drawn->IsDrawingNoted())
        findings << QStringLiteral("%1: drew without noting: a kept picture was not drawn afresh for the check")
                        .arg(path);
    QList<QImage> pictures;
    // Each picture is converted once; the index p below pairs each image with its DrawnPictures
    // entry.
    for (const CJXDrawnLayout::Picture& picture : drawn->DrawnPictures())
        pictures << picture.pixmap.toImage();
    for (int i = 0; i < texts.size(); ++i) {
        const CJXDrawnLayout::Text& text = texts.at(i);
        const QString shown = LayoutShownText(text.text);
        if (!widget->rect().contains(text.rect))
            findings << QStringLiteral("%1: drawn text \"%2\" reaches outside the widget (%3 in %4)")
                            .arg(path, shown, LayoutRectText(text.rect), LayoutRectText(widget->rect()));
        for (const CJXDrawnLayout::Line& drawnLine : drawn->DrawnLines()) {
            const QLineF& line = drawnLine.line;
            // Every drawn line crossing the text's rect gives its own finding.
            if (LayoutLineCrosses(line, text.rect))
                findings << QStringLiteral("%1: drawn text \"%2\" lies on a drawn line (%3 on %4,%5-%6,%7)")
                                .arg(path, shown, LayoutRectText(text.rect))
                                .arg(qRound(line.x1()))
                                .arg(qRound(line.y1()))
                                .arg(qRound(line.x2()))
                                .arg(qRound(line.y2()));
        }
        for (int p = 0; p < pictures.size(); ++p)
            if (LayoutPictureMarked(pictures.at(p), drawn->DrawnPictures().at(p).rect, text.rect))
                findings << QStringLiteral("%1: drawn text \"%2\" lies on a line of the picture under it (%3)")
                                .arg(path, shown, LayoutRectText(text.rect));
        // Each pair of texts is reported once, from the later one.
        for (int j = 0; j < i; ++j)
            if (text.rect.intersects(texts.at(j).rect))
                findings << QStringLiteral("%1: drawn text \"%2\" lies over drawn text \"%3\" (%4)")
                                .arg(path, shown, LayoutShownText(texts.at(j).text),
                                    LayoutRectText(text.rect.intersected(texts.at(j).rect)));
    }
}

void CJXLayoutCheck::CheckFields(const QWidget* widget, QStringList& findings)
{
    const auto* fields = qobject_cast<const CJXBDimensionsControl*>(widget);
    if (!fields)
        return;
    auto* control = const_cast<CJXBDimensionsControl*>(fields);
    QList<QRect> placed;
    QStringList names;
    for (int i = 0; i < control->GetNumberOfElements(); ++i) {
        QRect frame;
        QRect text;
        QString prefix;
        const CBValue* value = control->GetBoundingRects(i, frame, text, prefix);
        // Fields without a value or with an empty text rect are left out; placed and names stay
        // parallel.
        if (!value || text.isEmpty())
            continue;
        placed << text;
        const QString shown = value->GetString(true);
        // A prefix "A = %1" with value "12.3" gives "A = 12.3". A prefix without "%1" is put in
        // front of the value.
        const QString composed = prefix.contains(QLatin1String("%1")) ? prefix.arg(shown) : prefix + shown;
        // The index in the name is the control's field index, which can differ from the index into
        // placed.
        names << QStringLiteral("field %1 \"%2\"").arg(i).arg(LayoutShownText(composed));
    }
    const QString path = Path(widget);
    const QRect panel = CJXLayoutCheck::PanelRect();
    for (int i = 0; i < placed.size(); ++i) {
        const QRect& text = placed.at(i);
        // A field must lie inside the control and also, mapped to the panel, inside the panel.
        if (!widget->rect().contains(text) || !panel.contains(LayoutPanelRect(widget, text)))
            findings << QStringLiteral("%1: %2 reaches outside the control or the panel (%3 on the panel)")
                            .arg(path, names.at(i), LayoutRectText(LayoutPanelRect(widget, text)));
        for (int j = 0; j < i; ++j)
            if (text.intersects(placed.at(j)))
                findings << QStringLiteral("%1: %2 lies over %3 (%4)")
                                .arg(path, names.at(i), names.at(j), LayoutRectText(text.intersected(placed.at(j))));
    }
}
