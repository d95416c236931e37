#pragma once

// The enhanced results table, window 18, on the all-in-one fixture: the
// real screen from the program's window factory, the other screens
// recording, every picture of the table in a colour of its own, and
// couplings with many manual, move and Brixel measurements.

#include "apps/shaft/results/CSHEnhancedResultsTable.h"
#include "apps/shaft/tests/results/AllInOneFixture.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"

#include <QTableWidget>
#include <QTableWidgetItem>

class EnhancedTableTest : public AllInOneTest {
protected:
    void SetUp() override
    {
        AllInOneTest::SetUp();
        // Window 18 is the real screen; 30002 records.
        manager->ids = { 1, 5, 9, 11, 14, 15, 17, 30000, 30001, 30002, 30003 };
        QMap<int, QString> texts = AllInOneTexts();
        for (int n : { 1886, 1888, 1890, 1891, 1892, 1893, 1894, 1895, 1896, 1897, 2218, 3261, 3263, 3265, 3434 })
            texts.insert(n, Text(n));
        texts.insert(2212, "text 2212 %1");
        texts.insert(2644, "text 2644 %1");
        k4test::UseEnglishTexts(texts);
        UseTablePictures();
    }

    // The table's own pictures, each in a colour of its own.
    void UseTablePictures()
    {
        const long ids[] = { 0x08004014, 0x08004015, 0x08004016, 0x08004017, 0x0800405F, 0x08004060, 0x08004061,
            0x08004062, 0x08004063, 0x08004064, 0x08004065, 0x08004066, 0x08004084, 0x08004085, 0x08004086,
            0x08004087, 0x08004075, 0x08004076, 0x08004077, 0x08004078, 0x08004079, 0x0800407A };
        int k = 1;
        for (long id : ids) {
            if (CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                continue;
            const QColor colour = QColor::fromRgb(30 + 8 * k, 220, 60 + 4 * k);
            ++k;
            WritePicture(id, QSize(14, 12), colour);
            m_ids.insert(colour.rgb(), id);
        }
    }

    CSHEnhancedResultsTable* OpenTable()
    {
        CJXStatusBarWidget::GetInstance();
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(18, QVariant(), -1));
        answerer.Stop();
        boxes = answerer.texts;
        manager->openings.clear();
        auto* screen = qobject_cast<CSHEnhancedResultsTable*>(manager->GetWindowCache().Take(18));
        // The status bar shows a screen's messages only while it is visible.
        if (screen) {
            screen->show();
            screen->UpdateResults();
        }
        return screen;
    }

    // `count` manual measurements with values growing by index; every
    // third is not used to average.
    static void MeasureMany(CBCoupling* coupling, int count)
    {
        for (int i = 0; i < count; ++i) {
            Measure(coupling, 0.05 + 0.03 * i, 0.02 + 0.04 * i, -0.15 + 0.02 * i, 0.3 - 0.05 * i);
            coupling->GetMeasurementAt(coupling->GetNumberOfMeasurements() - 1)->SetUsedToAverage(i % 3 != 1);
        }
    }
    static QList<bool> UsedFlags(CBCoupling* coupling)
    {
        QList<bool> flags;
        for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i)
            flags << coupling->GetMeasurementAt(i)->GetUsedToAverage();
        return flags;
    }
    // The model's texts of a coupling that keeps only measurement `index`.
    static QStringList SingleResult(CBCoupling* coupling, long index)
    {
        CBCoupling only(coupling, nullptr, "Only", true);
        for (long i = only.GetNumberOfMeasurements() - 1; i >= 0; --i) {
            if (i != index)
                only.DeleteMeasurementAt(i);
        }
        only.GetMeasurementAt(0)->SetUsedToAverage(true);
        return Result(&only);
    }
    // Vertical first and second, horizontal first and second.
    static QStringList Result(CBCoupling* coupling)
    {
        QStringList texts;
        for (EDirection direction : { DIRECTION_Y, DIRECTION_X }) {
            QString first;
            QString second;
            double a = 0;
            double b = 0;
            coupling->GetResultInCurrentUnits(direction, first, second, a, b, RESULT_MEASURED_TO_TARGET);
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
    static QString HintText()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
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
};
