#pragma once

// Where a levelling screen's widget lies on the panel, for the tests of both
// programs.

#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXWindow.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// The widget's place in its screen's coordinates.
inline QRect LevelPlaceOnScreen(const QWidget* screen, const QWidget* widget)
{
    return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

// The shown `screen` holds `widget` between its title and its status line,
// and the layout check finds nothing about the widget.
inline testing::AssertionResult LevelFitsBetweenTitleAndStatusLine(QWidget* screen, const QWidget* widget)
{
    if (!screen->isVisible() || !widget->isVisible())
        return testing::AssertionFailure() << "the screen or the widget is not shown";
    const QRect place = LevelPlaceOnScreen(screen, widget);
    const QRect room(0, CJXWindow::TITLE_HEIGHT, CJXWindow::WINDOW_WIDTH,
        CJXWindow::STATUS_BAR_TOP - CJXWindow::TITLE_HEIGHT);
    if (!room.contains(place))
        return testing::AssertionFailure() << "at " << place.x() << "," << place.y() << " " << place.width()
                                           << "x" << place.height() << ", outside the room between title and "
                                           << "status line";
    const QString name = CJXLayoutCheck::Describe(widget);
    QStringList about;
    for (const QString& finding : CJXLayoutCheck::Check({ screen }))
        if (finding.contains(name))
            about << finding;
    if (!about.isEmpty())
        return testing::AssertionFailure() << about.join(QLatin1Char('\n')).toStdString();
    return testing::AssertionSuccess();
}

// The tolerances (window 1) and statistics (window 2) screens of both
// programs paint a frame round their table's rows.
struct LevelFramedTable {
    int id;
    QRect frame;
    int rows;
    int rowHeight;
};
const LevelFramedTable kLevelFramedTables[] = {
    { 1, QRect(7, 20, 306, 68), 2, 30 },
    { 2, QRect(QPoint(7, 20), QPoint(312, 151)), 4, 25 },
};

// The shown `screen`'s table of type Table ("m_pTableWidget") has its rows
// on the screen's frame and ends above the status line.
template <class Table>
testing::AssertionResult LevelTableStandsOnItsFrame(QWidget* screen, const LevelFramedTable& framed)
{
    if (!screen)
        return testing::AssertionFailure() << "no screen " << framed.id;
    const Table* table = screen->findChild<Table*>(QStringLiteral("m_pTableWidget"));
    if (!table)
        return testing::AssertionFailure() << "no table on screen " << framed.id;
    const testing::AssertionResult fits = LevelFitsBetweenTitleAndStatusLine(screen, table);
    if (!fits)
        return fits;
    const QRect rows(table->pos(), QSize(table->width(), framed.rows * framed.rowHeight));
    if (!framed.frame.contains(rows))
        return testing::AssertionFailure() << "rows at " << rows.y() << ".." << rows.bottom() << " off the frame "
                                           << framed.frame.y() << ".." << framed.frame.bottom();
    return testing::AssertionSuccess();
}
