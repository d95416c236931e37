#pragma once

// The results table, window 2, on the all-in-one fixture: the real screen
// from the program's window factory (opened by the framework's switch, as
// the program's rules send requests for window 2 to window 18), the other
// screens recording, every picture of the table in a colour of its own, and
// couplings with manual, move and Brixel measurements.

#include "apps/shaft/results/CSHResultsTable.h"
#include "apps/shaft/tests/results/AllInOneFixture.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"

#include <QTableWidget>
#include <QTableWidgetItem>

// The screen's own steps reachable by the tests.
class ResultsTableProbe : public CSHResultsTable {
public:
    using CSHResultsTable::FillTable;
    using CSHResultsTable::InitializeTable;
};

class ResultsTableScreenTest : public AllInOneTest {
protected:
    void SetUp() override
    {
        AllInOneTest::SetUp();
        // Window 2 is the real screen; the screens it opens record.
        manager->ids = { 1, 5, 9, 11, 14, 15, 17, 18, 30000, 30001, 30002, 30003 };
        QMap<int, QString> texts = AllInOneTexts();
        for (int n : { 1824, 1886, 1888, 1890, 1891, 1892, 1893, 1894, 1895, 1896, 2217, 2218, 2219, 2220,
                 2408, 2550, 2551, 3543 })
            texts.insert(n, Text(n));
        texts.insert(2212, "text 2212 %1");
        texts.insert(2644, "text 2644 %1");
        k4test::UseEnglishTexts(texts);
        const long ids[] = { 0x08004014, 0x08004015, 0x08004016, 0x08004017, 0x0800405F, 0x08004060,
            0x08004061, 0x08004062, 0x08004063, 0x08004064, 0x08004065, 0x08004066, 0x08004084, 0x08004085,
            0x08004086, 0x08004087 };
        int k = 1;
        for (long id : ids) {
            const QColor colour = QColor::fromRgb(30 + 9 * k, 210, 50 + 5 * k);
            ++k;
            WritePicture(id, QSize(14, 12), colour);
            m_ids.insert(colour.rgb(), id);
        }
    }

    CSHResultsTable* OpenTable()
    {
        CJXStatusBarWidget::GetInstance();
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(2, QVariant(), -1));
        answerer.Stop();
        boxes = answerer.texts;
        manager->openings.clear();
        auto* screen = qobject_cast<CSHResultsTable*>(manager->GetWindowCache().Take(2));
        // The status bar shows a screen's messages only while it is visible.
        if (screen)
            screen->show();
        return screen;
    }

    // A manual measurement whose vertical offset is `offset`, the rest
    // growing with `k`, so that no two rows read alike.
    static void MeasureNumbered(CBCoupling* coupling, int k, double offset = 0.02)
    {
        Measure(coupling, 0.01 + 0.01 * k, offset, 0.02 + 0.01 * k, 0.03 + 0.02 * k);
    }
    static void AddMove(CBCoupling* coupling)
    {
        ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true), nullptr);
    }
    static QList<bool> UsedFlags(CBCoupling* coupling)
    {
        QList<bool> flags;
        for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i)
            flags << coupling->GetMeasurementAt(i)->GetUsedToAverage();
        return flags;
    }
    // The texts of the coupling's result over measurement `index` alone:
    // vertical first and second, horizontal first and second.
    static QStringList SingleResult(CBCoupling* coupling, long index)
    {
        CBCoupling only(coupling, nullptr, "Only", true);
        for (long i = only.GetNumberOfMeasurements() - 1; i >= 0; --i) {
            if (i != index)
                only.DeleteMeasurementAt(i);
        }
        only.GetMeasurementAt(0)->SetUsedToAverage(true);
        QStringList texts;
        for (EDirection direction : { DIRECTION_Y, DIRECTION_X }) {
            QString first;
            QString second;
            double a = 0;
            double b = 0;
            only.GetResultInCurrentUnits(direction, first, second, a, b, RESULT_MEASURED_TO_TARGET);
            texts << first << second;
        }
        return texts;
    }
    // The same from a table row, without the unit suffixes.
    static QStringList RowTexts(QTableWidget* table, int row)
    {
        QStringList texts;
        for (int column : { 1, 2 }) {
            for (int role : { 42, 43 })
                texts << table->item(row, column)->data(role).toString().section(' ', 0, 0);
        }
        return texts;
    }
    static QStringList Labels(QTableWidget* table)
    {
        QStringList labels;
        for (int row = 1; row <= 3; ++row)
            labels << table->item(row, 0)->text();
        return labels;
    }
    static QString HintText()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                   : QString();
    }
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    long RolePicture(QTableWidgetItem* item, int role) const
    {
        const QPixmap pixmap = item->data(role).value<QPixmap>();
        return PictureId(&pixmap);
    }
    static QList<int> MenuIds(CSHResultsTable* screen, int* defaultItem = nullptr)
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        if (defaultItem)
            *defaultItem = menu.GetDefaultItem();
        return ids;
    }
};
