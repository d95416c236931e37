// The report screen, run with the straightness program's document and texts.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/level/tests/LevelReportScreenTests.h"
#include "apps/straight/report/CSTReport.h"
#include "apps/straight/tests/StraightLevelTraits.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"

namespace {

// Traits that run the shared typed report-screen tests with the straightness document and texts;
// deriving from the fixture gives the static helpers access to its grid.
struct StraightReportScreenTraits : StraightTest, StraightLevelTraits {
    using Screen = CSTReport;
    static constexpr LevelReportSample SAMPLE = { __FILE__, "Bed 2.STR", "Report Bed 2", 5047, 5050,
        "straight-text.txt", "straight-graphical.txt", 9021 };

    static bool Locked(CSTReport* screen) { return screen->m_bKeysLocked; }
    static void Measured(bool large)
    {
        // The large line has 5 points over 400 mm, the small one 3 over 200 mm, so points are
        // always 100 mm apart.
        const unsigned count = large ? 5 : 3;
        StraightTest::MakeLine(count, 100.0 * (count - 1));
        for (unsigned i = 0; i < count; ++i) {
            CBValue value;
            // Readings cycle through 0, 0.01 and 0.02 mm, so point 3 of the large line reads 0
            // again.
            value = 0.01 * double(i % 3);
            CBWManualMeasurement reading;
            reading.SetValues(value, value);
            ASSERT_NE(StraightTest::Grid()->GetPoint(int(i), 0)->AddMeasurement(&reading, true, true), nullptr);
        }
    }
    // The graphical report shows the graph's caption.
    static void CheckGraphical(const QString&, const QString& text, bool graphical)
    {
        // The caption text must be present when the report is graphical and absent when it is not.
        EXPECT_EQ(text.contains(StraightTest::Text(9007)), graphical);
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelReportScreenTest, StraightReportScreenTraits);
