#pragma once

// The tolerance table screen (window 10) on the report screen's fixture: a
// measured train, the printer service with a memory stick of fake mounts,
// hints and message boxes recorded; couplings get tables of the test's own
// speeds.

#include "apps/shaft/results/CSHToleranceTable.h"
#include "apps/shaft/results/CSHToleranceTableViewer.h"
#include "apps/shaft/setup/CSHToleranceTablePrintout.h"
#include "apps/shaft/tests/reports/ReportScreenFixture.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceTable.h"

#include <QIcon>
#include <QTableWidgetItem>

#include <initializer_list>

class ToleranceTableTest : public ReportScreenTest {
protected:
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        QMap<int, QString> texts = PictureTexts();
        for (int number : { 1406, 1411, 1423, 1426, 1427, 1824, 1825, 2254, 2394, 2510, 2513, 2514, 2515, 2516,
                 2518, 2519, 2520, 2521, 2523, 2524, 2549, 2558, 2559, 2661, 2662, 2664, 2665, 3068, 3136, 3137,
                 3209, 3285, 3308, 3309, 3310, 3311, 3312, 3313, 3314, 5348, 9200 })
            texts.insert(number, Text(number));
        // The value names of the coupling formats.
        for (int number = 5; number <= 13; ++number)
            texts.insert(number, Text(number));
        texts.insert(2522, "text 2522 %1");
        texts.insert(2525, "text 2525 %1");
        texts.insert(2526, "text 2526 %1");
        texts.insert(2548, "text 2548 %1");
        k4test::UseEnglishTexts(texts);
        m_Texts = texts;
        m_savedUsbWait = CSHToleranceTablePrintout::s_iUsbPowerWaitMs;
        m_savedFinishedDelay = CSHToleranceTablePrintout::s_iFinishedDelayMs;
        m_savedFinishedWait = CSHToleranceTablePrintout::s_iFinishedWaitMs;
        CSHToleranceTablePrintout::s_iUsbPowerWaitMs = 0;
        CSHToleranceTablePrintout::s_iFinishedDelayMs = kFinishedDelayMs;
        CSHToleranceTablePrintout::s_iFinishedWaitMs = 0;
        manager->ids = { 30000, 30002, 30016, CSHToleranceTablePrintout::WINDOW_PRINTER_SETTINGS };
    }
    void TearDown() override
    {
        CSHToleranceTablePrintout::s_iUsbPowerWaitMs = m_savedUsbWait;
        CSHToleranceTablePrintout::s_iFinishedDelayMs = m_savedFinishedDelay;
        CSHToleranceTablePrintout::s_iFinishedWaitMs = m_savedFinishedWait;
        ReportScreenTest::TearDown();
    }

    // The coupling's table with these speeds: limits growing with the row,
    // the wider limit (level 1) twice the tighter one (level 2).
    static CBToleranceTable* UseTable(CBCoupling* coupling, std::initializer_list<double> speeds)
    {
        auto* table = qobject_cast<CBToleranceTable*>(coupling->GetTolerance(CBTolerance::TOLERANCE_TABLE));
        EXPECT_NE(table, nullptr);
        if (!table)
            return nullptr;
        table->GetAvailableTableRows().clear();
        double step = 1;
        for (double speed : speeds) {
            table->AddRow({ speed, 0.002 * step, 0.02 * step, 0.001 * step, 0.01 * step });
            ++step;
        }
        return table;
    }
    // Window 10 opened from the dimensions screen, or with a parameter.
    CSHToleranceTableViewer* OpenViewer(const QVariant& parameter = QVariant())
    {
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CSHWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
        EXPECT_TRUE(manager->SwitchToMethod(CSHToleranceTableViewer::WINDOW_ID, parameter, 30000));
        manager->openings.clear();
        CJXWindowCache& cache = manager->GetWindowCache();
        if (!cache.Contains(CSHToleranceTableViewer::WINDOW_ID))
            return nullptr;
        CJXWindow* window = cache.Take(CSHToleranceTableViewer::WINDOW_ID);
        cache.Insert(CSHToleranceTableViewer::WINDOW_ID, window);
        return qobject_cast<CSHToleranceTableViewer*>(window);
    }
    // The speed texts of the data rows and the rows with a check mark.
    static QStringList SpeedTexts(const QTableWidget* table)
    {
        QStringList texts;
        for (int row = 1; row < table->rowCount(); ++row)
            texts << (table->item(row, 0) ? table->item(row, 0)->text() : QString("<none>"));
        return texts;
    }
    static QList<int> MarkedRows(const QTableWidget* table)
    {
        QList<int> rows;
        for (int row = 1; row < table->rowCount(); ++row)
            if (table->item(row, 0) && !table->item(row, 0)->icon().isNull())
                rows << row;
        return rows;
    }
    static QString Line(const QTableWidget* table, int row, int column, int line)
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->data(Qt::UserRole + 10 + line).toString() : QString("<none>");
    }

    QMap<int, QString> m_Texts;

private:
    int m_savedUsbWait = 8000;
    int m_savedFinishedDelay = 2000;
    int m_savedFinishedWait = 3000;
};
