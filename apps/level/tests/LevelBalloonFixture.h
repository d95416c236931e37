#pragma once

// The fixture of a levelling program's info balloon tests on the program's
// fixture `Base`: a window with a focusable widget above a balloon of
// `Width` x 130 pixels, rows to fill it and the focus given for a reason.

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/tests/ModalTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <Qt>

template <class Base, class Balloon, class Item, int Width> class LevelBalloonTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        before = new QWidget;
        before->setFocusPolicy(Qt::StrongFocus);
        before->setFixedHeight(20);
        balloon = new Balloon;
        balloon->setFocusPolicy(Qt::StrongFocus);
        balloon->setFixedSize(Width, 130);
        layout->addWidget(before);
        layout->addWidget(balloon);
    }
    void TearDown() override
    {
        delete window;
        Base::TearDown();
    }
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            balloon->AddItem(
                new Item(QString("row %1").arg(i), QString("value %1").arg(i), QString("hint %1").arg(i)));
    }
    // Shows the window and gives the widget the focus for the reason.
    void Focus(QWidget* widget, Qt::FocusReason reason)
    {
        window->show();
        QApplication::setActiveWindow(window);
        widget->setFocus(reason);
        ASSERT_TRUE(k4test::WaitFor([&] { return widget->hasFocus(); }));
    }
    // The balloon painted; the hint it shows reaches the status bar from
    // the event loop.
    QImage Image()
    {
        const QImage image = balloon->grab().toImage();
        QCoreApplication::processEvents();
        return image;
    }
    static CJXStatusBarWidget* Bar() { return CJXStatusBarWidget::GetInstance(); }

    QWidget* window = nullptr;
    QWidget* before = nullptr;
    Balloon* balloon = nullptr;
};
