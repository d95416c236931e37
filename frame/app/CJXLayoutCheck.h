#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Finds layout faults of what a screen shows on the 320 x 240 panel: text
// wider (or taller) than the label, button, table cell or header that shows
// it, a widget reaching outside its parent or the panel, sibling widgets
// lying over each other where neither is meant to, a picture stretched or
// cut by its label, the value fields of a dimensions layer over each other
// or outside the panel, and the texts a widget draws itself (CJXDrawnLayout)
// outside it, over each other or on its frame and axis lines. Each finding is one line:
// the widget's path from its top-level widget, then what is wrong.
class CJXLayoutCheck {
public:
    // The panel in the coordinates of the top-level widgets.
    static QRect PanelRect();

    // Findings of the visible widgets of `layers`, top-level widgets drawn
    // in this order: a later layer may lie over an earlier one where the
    // earlier one is the screen itself (the first); two later layers (status
    // bar, menu, popup) only where that overlap is meant. The layers are
    // painted afresh with noting on, so that drawn texts are seen; noting is
    // left as it was.
    static QStringList Check(const QList<QWidget*>& layers);

    // The widget's name in findings: class, object name and shown text.
    static QString Describe(const QWidget* widget);

private:
    static void PaintNoted(const QList<QWidget*>& layers);
    static void CheckWidget(const QWidget* widget, QStringList& findings);
    static void CheckText(const QWidget* widget, QStringList& findings);
    static void CheckTable(const QWidget* widget, QStringList& findings);
    static void CheckPicture(const QWidget* widget, QStringList& findings);
    static void CheckDrawn(const QWidget* widget, QStringList& findings);
    static void CheckFields(const QWidget* widget, QStringList& findings);
    static void CheckChildren(const QWidget* widget, QStringList& findings);
    static bool OverlapMeant(const QWidget* lower, const QWidget* upper);
    static QString Path(const QWidget* widget);
};
