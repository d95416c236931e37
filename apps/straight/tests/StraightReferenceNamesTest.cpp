// The result references as the user sees them: the menu entry's name, the
// results it gives (checked against values worked out by hand) and the name
// the report prints, with the texts the product ships.

#include "apps/straight/tests/StraightFixture.h"

#include "basemodel/CBValue.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "tests/support/ShippedTexts.h"

#include <QList>
#include <QString>

namespace {

class StraightReferenceNamesTest : public StraightTest {
protected:
    void SetUp() override
    {
        StraightTest::SetUp();
        texts = k4test::ShippedEnglishTexts(K4_SOURCE_DIR);
        ASSERT_FALSE(texts.isEmpty());
        k4test::UseEnglishTexts(texts);
        manager = UseTestManager();
        // Points at 0, 100 and 200 mm read 0.1, 0.3 and 0.2 mm.
        MakeLine(3, 200.0);
        const double readings[] = { 0.1, 0.3, 0.2 };
        for (int i = 0; i < 3; ++i) {
            CBValue value;
            value = readings[i];
            CBWManualMeasurement reading;
            reading.SetValues(value, value);
            ASSERT_NE(Grid()->GetPoint(i, 0)->AddMeasurement(&reading, true, true), nullptr);
        }
        StartOn(manager, CSTWindowManager::WINDOW_RESULTS);
        results = static_cast<CSTResultsWindow*>(manager->Cached(CSTWindowManager::WINDOW_RESULTS));
    }
    // The reference entry the results menu offers: its id and name.
    QPair<int, QString> OfferedReference()
    {
        CJXMenu menu(results);
        results->InitializeMenu(menu);
        // Sub-entries follow their entry.
        bool under = false;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            if (const CJXOptionList* sub = item.GetSubItems(); sub && under && !sub->m_items.isEmpty())
                return qMakePair(sub->m_items.first().m_iId, sub->m_items.first().m_strText);
            under = item.m_iId == CSTResultsWindow::MENU_REFERENCE;
            if (const CJXOptionList* sub = item.GetSubItems(); sub && under && !sub->m_items.isEmpty())
                return qMakePair(sub->m_items.first().m_iId, sub->m_items.first().m_strText);
        }
        ADD_FAILURE() << "no reference entry";
        return qMakePair(-1, QString());
    }
    // The vertical results; with the offsets applied as the screens show them.
    static QList<double> Results(bool withOffsets = false)
    {
        QList<double> values;
        for (int i = 0; i < 3; ++i) {
            double value = -999.666;
            Grid()->GetResultsCalculator()->GetPointResultAt(i, 0, value, EDirection(1), withOffsets);
            values << qRound(value * 1e6) / 1e6;
        }
        return values;
    }
    // The report's name of the reference in use.
    QString ReportName() const
    {
        return texts.value(int(Grid()->GetResultReference()) == 1 ? 5033 : 5032);
    }

    QMap<int, QString> texts;
    StraightTestWindowManager* manager = nullptr;
    CSTResultsWindow* results = nullptr;
};

TEST_F(StraightReferenceNamesTest, EachReferenceIsNamedAfterItsResultsInTheMenuAndTheReport)
{
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    // The readings against the laser beam; the menu offers the fit.
    EXPECT_EQ(Results(), (QList<double> { 0.1, 0.3, 0.2 }));
    EXPECT_EQ(ReportName(), "Laser");
    QPair<int, QString> offered = OfferedReference();
    EXPECT_EQ(offered.second, "Best fit");
    results->OnMenuOption(offered.first);

    // The least-squares line 0.15 + 0.0005 mm/mm from point 1.
    ASSERT_EQ(int(Grid()->GetResultReference()), 2);
    EXPECT_EQ(Results(), (QList<double> { -0.05, 0.1, -0.05 }));
    EXPECT_EQ(ReportName(), "Best fit");
    // Fixed end points: the line through them.
    ASSERT_TRUE(Grid()->GetPoint(0, 0)->SetFixed(true));
    ASSERT_TRUE(Grid()->GetPoint(2, 0)->SetFixed(true));
    EXPECT_EQ(Results(), (QList<double> { 0.0, 0.15, 0.0 }));
    // One fixed point: through it, its slope fitted to the others
    // (0.1 + 0.0008 mm/mm).
    ASSERT_TRUE(Grid()->GetPoint(2, 0)->SetFixed(false));
    EXPECT_EQ(Results(), (QList<double> { 0.0, 0.12, -0.06 }));

    offered = OfferedReference();
    EXPECT_EQ(offered.second, "Laser");
    results->OnMenuOption(offered.first);
    EXPECT_EQ(Results(), (QList<double> { 0.1, 0.3, 0.2 }));
    EXPECT_EQ(ReportName(), "Laser");
}

// The result types by the names the results menu and the report give
// them, against the results the screens show (offsets applied) when point 2
// carries an offset of 0.5 mm.
TEST_F(StraightReferenceNamesTest, EachResultTypeIsNamedAfterItsResults)
{
    CBValue offset;
    offset = 0.5;
    Grid()->GetPoint(1, 0)->SetOffset(offset);
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    const struct {
        int option, menuName, reportName;
        const char* word;
        QList<double> results;
    } types[] = {
        { CSTResultsWindow::MENU_TYPE_ONE, 5109, 5079, "deviation", { 0.1, -0.2, 0.2 } },
        { CSTResultsWindow::MENU_TYPE_THREE, 5111, 5080, "offset", { 0.0, 0.5, 0.0 } },
        { CSTResultsWindow::MENU_TYPE_TWO, 5107, 5078, "straightness", { 0.1, 0.3, 0.2 } },
    };
    for (const auto& type : types) {
        SCOPED_TRACE(type.word);
        results->OnMenuOption(type.option);
        EXPECT_EQ(Results(true), type.results);
        EXPECT_TRUE(texts.value(type.menuName).contains(type.word, Qt::CaseInsensitive))
            << texts.value(type.menuName).toStdString();
        EXPECT_EQ(texts.value(type.reportName), texts.value(type.menuName));
    }
}

TEST_F(StraightReferenceNamesTest, MenuEntriesSayWhatTheyDo)
{
    // The route of the measurement options: mode 0 steps forwards, mode 1
    // backwards; the mode entry 5101 chooses the sensor, 5122 typing.
    EXPECT_EQ(texts.value(5020), "Forwards");
    EXPECT_EQ(texts.value(5010), texts.value(5020));
    EXPECT_EQ(texts.value(5022), "Backwards");
    EXPECT_EQ(texts.value(5011), texts.value(5022));
    EXPECT_FALSE(texts.value(5283).contains("reference", Qt::CaseInsensitive));
    // The setup menu's first entry inserts a point at once.
    EXPECT_TRUE(texts.value(5130).startsWith("Insert")) << texts.value(5130).toStdString();
    // The readings menu: entry 2 opens the details, entry 3 deletes the
    // selected reading only.
    EXPECT_FALSE(texts.value(5219).contains("Delete"));
    EXPECT_FALSE(texts.value(5221).contains("all"));
    EXPECT_FALSE(texts.value(5222).contains("all"));
}

TEST_F(StraightReferenceNamesTest, StatusesSayWhatHappens)
{
    // After every stored reading, whether the route moves on or not.
    EXPECT_FALSE(texts.value(5192).contains("next", Qt::CaseInsensitive));
    // Once the PDF file is finished.
    EXPECT_FALSE(texts.value(2511).contains("being", Qt::CaseInsensitive));
    // The move screen: its title, the strip while a move runs, the hint
    // after the move reading was stored.
    EXPECT_NE(texts.value(5058), "Results");
    EXPECT_FALSE(texts.value(5315).contains("Stored"));
    EXPECT_FALSE(texts.value(5314).contains("Stored"));
    EXPECT_FALSE(texts.value(5083).startsWith("Starting"));
}

} // namespace
