// The report screen, run with the straightness program's document and texts.

#include "apps/straight/tests/StraightFixture.h"

#include "apps/level/tests/LevelReportScreenTests.h"
#include "apps/straight/report/CSTReport.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEFileController.h"

namespace {

struct StraightReportScreenTraits : StraightTest {
    using Fixture = StraightTest;
    using Manager = StraightTestWindowManager;
    using Screen = CSTReport;
    static constexpr const char* SOURCE_FILE = __FILE__;
    static constexpr const char* DOCUMENT = "Bed 2.STR";
    static constexpr const char* REPORT = "Report Bed 2";
    static constexpr int TEXT_HINT = 5047;
    static constexpr int GRAPHICAL_HINT = 5050;
    static constexpr const char* TEXT_KEPT = "straight-text.txt";
    static constexpr const char* GRAPHICAL_KEPT = "straight-graphical.txt";

    static bool Locked(CSTReport* screen) { return screen->m_bKeysLocked; }
    static void UseFileController() { CWEFileController::CreateInstance(); }
    static void Measured(bool large)
    {
        const unsigned count = large ? 5 : 3;
        StraightTest::MakeLine(count, 100.0 * (count - 1));
        for (unsigned i = 0; i < count; ++i) {
            CBValue value;
            value = 0.01 * double(i % 3);
            CBWManualMeasurement reading;
            reading.SetValues(value, value);
            ASSERT_NE(StraightTest::Grid()->GetPoint(int(i), 0)->AddMeasurement(&reading, true, true), nullptr);
        }
    }
    // The graphical report shows the graph's caption.
    static void CheckGraphical(const QString&, const QString& text, bool graphical)
    {
        EXPECT_EQ(text.contains(StraightTest::Text(5097)), graphical);
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelReportScreenTest, StraightReportScreenTraits);
