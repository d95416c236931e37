/*
 * Sets up tests of the flatness measurement table screen over the surface fixture. SetUp writes
 * single-colour pictures under fixed ids, loads English texts, and creates the file controller and
 * the status bar. A test builds a surface with Surface, fills points with AddSensor or AddManual,
 * then calls Open, which has the test window manager open window 4 through the program's factory.
 * Table, Cell, Row, Role and Inert read the opened screen's table widget, so they need Open to
 * have returned a screen. TearDown deletes the screen before the surface fixture's teardown and
 * resets the class-wide pixel scale.
 */
#pragma once

// The measurement table (window 4), its balloon, widget and popups over
// one-colour pictures of the test's own: the balloon's frame and rows, the
// table's row bands and marks. The real screen comes from the program's
// factory; readings are put into the points as a loaded document holds them.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/measure/CFLMeasurementTable.h"
#include "apps/flat/measure/CFLMeasurementTableWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/ModalTestSupport.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEViewRectangular.h"

#include <QDateTime>
#include <QTableWidgetItem>

#include <functional>

namespace flattable {

// The colours all differ, so a test can tell from one pixel which picture was drawn.
const QColor kFrame(200, 220, 240);
const QColor kRow(230, 230, 180);
const QColor kRowFocused(250, 120, 120);
const QColor kColumnNameBand(20, 40, 60);
const QColor kNormalBand(60, 80, 100);
const QColor kFocusedBand(100, 120, 140);
const QColor kAverageMark(200, 0, 0);
const QColor kManualMark(0, 200, 0);

} // namespace flattable

class FlatMeasurementTableTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        using namespace flattable;
        // The ranges are inclusive: nine 4 x 4 frame pictures, then three row pictures and three
        // focused-row pictures of 4 x 20.
        for (long id = 0x900d000; id <= 0x900d008; ++id)
            WritePicture(id, QSize(4, 4), kFrame);
        for (long id = 0x900d009; id <= 0x900d00b; ++id)
            WritePicture(id, QSize(4, 20), kRow);
        for (long id = 0x900d00c; id <= 0x900d00e; ++id)
            WritePicture(id, QSize(4, 20), kRowFocused);
        // The table's row bands are 4 x 35 pixels high; the marks below are 16 x 16.
        for (long id : { 0x9002004, 0x9002005, 0x9002006 })
            WritePicture(id, QSize(4, 35), kColumnNameBand);
        for (long id : { 0x900200A, 0x900200B, 0x900200C })
            WritePicture(id, QSize(4, 35), kNormalBand);
        for (long id : { 0x9002007, 0x9002008, 0x9002009 })
            WritePicture(id, QSize(4, 35), kFocusedBand);
        WritePicture(0x9002003, QSize(16, 16), kAverageMark);
        WritePicture(0x9002001, QSize(16, 16), kManualMark);
        QMap<int, QString> texts = Texts();
        for (int n : { 1573, 5162, 5378, 5379, 9142, 9192 })
            texts.insert(n, Text(n));
        for (int n = 5183; n <= 5188; ++n)
            texts.insert(n, Text(n));
        for (int n = 5216; n <= 5229; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        CWEFileController::CreateInstance();
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }
    void TearDown() override
    {
        // The screen is hidden and deleted here, before the surface fixture's teardown.
        if (screen) {
            screen->hide();
            delete screen;
            screen = nullptr;
        }
        // The pixel scale is class-wide, so it is reset to zero for the next test.
        CWEViewController::s_fPixelPerMm = 0.0f;
        FlatSurfaceTest::TearDown();
    }

    // A surface of columns x rows points 100 mm apart, focused on (column, row).
    static void Surface(unsigned columns, unsigned rows, QPair<int, int> focus)
    {
        // Points are 100 mm apart: 3 columns by 2 rows give a 200 x 100 mm surface. With 1 row the
        // height stays 100, since rows - 1 would be 0.
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows > 1 ? rows - 1 : 1));
        CWEViewRectangular::GetInstance()->SetFocusedPosition(focus);
    }
    static CBWPoint* Point(int column, int row) { return Grid()->GetPoint(column, row); }
    static QPair<int, int> Focused() { return CWEViewRectangular::GetInstance()->GetFocusedPosition(); }

    // A laser reading of y millimetres as a loaded document holds it.
    static CBWMeasurement* AddSensor(CBWPoint* point, double y, bool used, double averaging = 2.0,
        const QString& serial = "S1", const QDateTime& time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)))
    {
        CBWSensorMeasurement reading;
        // y goes in as the second coordinate and the averaging as the sixth argument. A failed set
        // is reported, but the reading is still added.
        EXPECT_TRUE(reading.SetMeasuredPointAvg(0.0, y, 0.0, 0.0, 20.0, averaging, 0.0, 0.0, 0.0));
        reading.SetSensorSerialNo(serial);
        reading.SetTime(time);
        reading.SetUsedToAverage(used);
        return point->AddMeasurement(&reading, false, false);
    }
    // A value typed by hand; without y its result is undefined.
    static CBWMeasurement* AddManual(CBWPoint* point, bool used, double y = CJXUnit::UNDEFINED_VALUE)
    {
        CBWManualMeasurement reading;
        // Without y no values are set, so the reading's result stays undefined.
        if (y != CJXUnit::UNDEFINED_VALUE) {
            CBValue first;
            first = 0.0;
            CBValue second;
            second = y;
            reading.SetValues(first, second);
        }
        reading.SetTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        reading.SetUsedToAverage(used);
        return point->AddMeasurement(&reading, false, false);
    }
    static QList<bool> Used(CBWPoint* point)
    {
        QList<bool> used;
        // The flags follow the point's measurement order.
        for (int i = 0; i < point->GetMeasurementCount(); ++i)
            used << point->GetMeasurementAt(i)->IsUsedToAverage();
        return used;
    }

    // The screen opened by the program's factory as the window manager
    // opens it.
    CFLMeasurementTable* Open()
    {
        manager = UseTestManager();
        // Removing window 4 from the test screens makes the manager build the real table screen
        // through the program's factory.
        manager->screens.removeAll(4);
        // The qualified call runs the base class's SwitchToMethod directly, skipping any override
        // in the test manager.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(4, QVariant(), -1));
        // Null when the switch failed; the table helpers must not be used then.
        screen = dynamic_cast<CFLMeasurementTable*>(manager->Cached(4));
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }
    CFLMeasurementTableWidget* Table() const { return screen->m_pTableWidget; }
    QString Cell(int row, int column) const
    {
        QTableWidgetItem* cell = Table()->item(row, column);
        return cell ? cell->text() : QString("<none>");
    }
    QStringList Row(int row) const
    {
        QStringList texts;
        for (int column = 0; column < 4; ++column)
            texts << Cell(row, column);
        return texts;
    }
    QVariant Role(int row, int column, int role) const
    {
        QTableWidgetItem* cell = Table()->item(row, column);
        return cell ? cell->data(role) : QVariant();
    }
    // Whether the row's cells can be neither selected nor used.
    bool Inert(int row) const
    {
        for (int column = 0; column < 4; ++column) {
            QTableWidgetItem* cell = Table()->item(row, column);
            // A missing cell, or any cell with one of the three flags set, makes the row not
            // inert.
            if (!cell || (cell->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable)))
                return false;
        }
        return true;
    }
    static QString Status()
    {
        // CheckInstance is used so that reading the status does not create a status bar; with none
        // the result is empty.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QList<int> MenuIds(const CJXMenu& menu)
    {
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    }
    // Runs `act` (which opens a modal T) and calls `inside` once the T runs;
    // `inside` must end the T.
    template <class T> static void WhileRunning(const std::function<void()>& act, const std::function<void(T*)>& inside)
    {
        // The watch is set before act runs, because act blocks in T's modal loop until inside ends
        // it.
        QObject context;
        k4test::WhenModalRuns<T>(&context, inside);
        act();
    }

    FlatTestWindowManager* manager = nullptr;
    CFLMeasurementTable* screen = nullptr;
};
