#pragma once

// Where a levelling screen's widget lies on the panel, for the tests of both
// programs.

#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXWindow.h"

#include <QPoint>
#include <QRect>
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
