#include "frame/app/CJXLayoutCheck.h"

#include "frame/widgets/CJXBDimensionsControl.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QRadioButton>
#include <QSize>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <QtMath>

namespace {

const int LAYOUT_PANEL_WIDTH = 320;
const int LAYOUT_PANEL_HEIGHT = 240;
// Shown text in findings is cut to this many characters.
const int LAYOUT_TEXT_SHOWN = 32;

QString LayoutRectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The size the text takes in the font: several lines for "\n", rich text
// as its document lays it out; wrapped in `wrapWidth` when that is given.
QSize LayoutTextSize(const QString& text, const QFont& font, bool rich, int wrapWidth = -1)
{
    if (rich) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(text);
        if (wrapWidth >= 0)
            document.setTextWidth(wrapWidth);
        return QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    }
    if (wrapWidth >= 0)
        return QFontMetrics(font).boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text).size();
    return QFontMetrics(font).size(0, text);
}

// Finding for `needed` text in `room`; empty when it fits.
QString LayoutTextFit(const QString& text, const QSize& needed, const QSize& room)
{
    QStringList faults;
    if (needed.width() > room.width())
        faults << QStringLiteral("%1 px wide in %2").arg(needed.width()).arg(room.width());
    if (needed.height() > room.height())
        faults << QStringLiteral("%1 px high in %2").arg(needed.height()).arg(room.height());
    if (faults.isEmpty())
        return QString();
    QString shown = text.simplified();
    if (shown.size() > LAYOUT_TEXT_SHOWN)
        shown = shown.left(LAYOUT_TEXT_SHOWN) + QStringLiteral("...");
    return QStringLiteral("text \"%1\" does not fit: %2").arg(shown, faults.join(QStringLiteral(", ")));
}

bool LayoutIsRich(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The size of a label's text in `width`, wrapped where the label wraps.
QSize LayoutLabelTextSize(const QLabel* label, int width)
{
    return LayoutTextSize(label->text(), label->font(), LayoutIsRich(label), label->wordWrap() ? width : -1);
}

bool LayoutPictureOnly(const QWidget* widget)
{
    const QLabel* label = qobject_cast<const QLabel*>(widget);
    if (!label || !label->text().isEmpty())
        return false;
    return (label->pixmap() && !label->pixmap()->isNull()) || label->movie();
}

// The part of the widget that shows something: a plain label's text, a
// table's rows and columns; the empty rest of its place may lie under
// others.
QRect LayoutShownRect(const QWidget* widget)
{
    QRect shown = widget->geometry();
    const QLabel* label = qobject_cast<const QLabel*>(widget);
    if (label && !label->text().isEmpty() && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame
        && !label->inherits("CJXLabelWithBackground")) {
        const QRect room = label->contentsRect();
        const QSize text = LayoutLabelTextSize(label, room.width());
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
    auto* control = const_cast<CJXBDimensionsControl*>(fields);
    QList<QRect> areas;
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
    return qobject_cast<const QAbstractScrollArea*>(parent) || (area && area->viewport() == parent);
}

// Widgets meant to lie over others (class names, the upper one inheriting
// `upper` over one inheriting `lower`; "Class#name" also asks for the
// object name), each with its reason.
struct LayoutOverlap {
    const char* lower;
    const char* upper;
    const char* reason;
    // Only an upper label that shows a picture and no text.
    bool picturesOnly;
};
const LayoutOverlap kLayoutOverlaps[] = {
    { "QWidget", "CJXModalWindow", "menus, editors and message boxes lie over the screen they belong to", false },
    { "CSHFeetResultsControl", "QLabel",
        "the feet graph leaves its top band free for the direction, sign, target and tolerance marks", true },
    { "CSHFeetResultsControl", "QStackedWidget",
        "the move screen's laser-status lamp sits in the feet graph's free top-right corner", false },
    { "QWidget", "QLabel#m_pLBlendLine",
        "the Gyrenta view draws the line between its two laser spots over both views and the lamp", true },
    { "CJXGraph#m_pBatteryGraph", "QLabel#m_pLBatteryIcon",
        "the battery picture sits in the battery graph's lower-right corner, below its time axis", true },
};

bool LayoutMatches(const QWidget* widget, const char* pattern)
{
    const QString text = QString::fromLatin1(pattern);
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return widget->inherits(pattern);
    return widget->inherits(text.left(hash).toLatin1().constData()) && widget->objectName() == text.mid(hash + 1);
}

} // namespace

QRect CJXLayoutCheck::PanelRect()
{
    return QRect(0, 0, LAYOUT_PANEL_WIDTH, LAYOUT_PANEL_HEIGHT);
}

QString CJXLayoutCheck::Describe(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        name += QLatin1Char('#') + widget->objectName();
    QString text;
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
    for (const QWidget* at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        QString name = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            name += QLatin1Char('#') + at->objectName();
        names.prepend(name);
    }
    names.removeLast();
    names << Describe(widget);
    return names.join(QLatin1Char('/'));
}

QStringList CJXLayoutCheck::Check(const QList<QWidget*>& layers)
{
    QStringList findings;
    const QRect panel = PanelRect();
    for (int i = 0; i < layers.size(); ++i) {
        const QWidget* layer = layers.at(i);
        if (!layer || !layer->isVisible())
            continue;
        if (!panel.contains(layer->geometry()))
            findings << QStringLiteral("%1: reaches outside the panel (%2)")
                            .arg(Path(layer), LayoutRectText(layer->geometry()));
        // The screen is the lowest layer; what lies over it is meant to.
        for (int j = 1; j < i; ++j) {
            const QWidget* lower = layers.at(j);
            if (!lower || !lower->isVisible() || OverlapMeant(lower, layer))
                continue;
            const QRect both = LayoutOverlapRect(lower, layer);
            if (!both.isEmpty())
                findings << QStringLiteral("%1: lies over %2 (%3)").arg(Path(layer), Path(lower), LayoutRectText(both));
        }
        CheckWidget(layer, findings);
    }
    return findings;
}

void CJXLayoutCheck::CheckWidget(const QWidget* widget, QStringList& findings)
{
    CheckText(widget, findings);
    CheckTable(widget, findings);
    CheckChildren(widget, findings);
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
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->indent() > 0)
            room.setWidth(room.width() - label->indent());
        fault = LayoutTextFit(label->text(), LayoutLabelTextSize(label, room.width()), room.size());
    } else if (const QAbstractButton* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return;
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
        const int count = across ? model->columnCount(header->rootIndex()) : model->rowCount(header->rootIndex());
        for (int section = 0; section < count; ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
                continue;
            const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant fontData = model->headerData(section, header->orientation(), Qt::FontRole);
            const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : header->font();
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
            const QVariant decoration = index.data(Qt::DecorationRole);
            if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
                room.rwidth() -= decoration.value<QPixmap>().width();
            else if (decoration.canConvert<QIcon>() && !decoration.value<QIcon>().isNull())
                room.rwidth() -= view->iconSize().isValid() ? view->iconSize().width() : 16;
            QSize needed = LayoutTextSize(text, font, false);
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
    QList<const QWidget*> shown;
    for (const QObject* child : widget->children()) {
        const QWidget* below = qobject_cast<const QWidget*>(child);
        if (below && !below->isWindow() && below->isVisible() && !below->geometry().isEmpty())
            shown << below;
    }
    const QRect inside = widget->rect();
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget* child = shown.at(i);
        if (!LayoutScrolls(child) && !inside.contains(child->geometry()))
            findings << QStringLiteral("%1: reaches outside its parent (%2 in %3)")
                            .arg(Path(child), LayoutRectText(child->geometry()), LayoutRectText(inside));
        // Later children lie over earlier ones.
        for (int j = 0; j < i; ++j) {
            const QWidget* lower = shown.at(j);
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
    // Values and marks are shown on their picture.
    if (LayoutPictureOnly(lower))
        return true;
    for (const LayoutOverlap& meant : kLayoutOverlaps)
        if (LayoutMatches(lower, meant.lower) && LayoutMatches(upper, meant.upper)
            && (!meant.picturesOnly || LayoutPictureOnly(upper)))
            return true;
    return false;
}
