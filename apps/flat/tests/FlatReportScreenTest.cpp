// The report screen, run with the flatness program's document and texts,
// and on the instrument's first edition.

#include "apps/flat/tests/FlatFixture.h"

#include "apps/flat/report/CFLReport.h"
#include "apps/flat/tests/FlatLevelTraits.h"
#include "apps/level/tests/LevelReportScreenTests.h"
#include "common/CJXPort.h"
#include "hardware/CJXHardwareUnit.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "tests/support/ChildRun.h"

namespace {

// Traits for the shared report suite, which is instantiated with them further down.
struct FlatReportScreenTraits : FlatTest, FlatLevelTraits {
    using Screen = CFLReport;
    static constexpr LevelReportSample SAMPLE = { __FILE__, "Plate 2.7ld", "Report Plate 2", 5400, 5401,
        "flat-text.txt", "flat-graphical.txt", 5088 };

    static bool Locked(CFLReport* screen) { return screen->m_bPrintingLocked; }
    static void Measured(bool large)
    {
        // A small grid of 3x2 points or a large one of 5x3, with 100 between neighbouring points,
        // so the width is 100 × (columns − 1).
        const unsigned columns = large ? 5 : 3;
        const unsigned rows = large ? 3 : 2;
        FlatTest::MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned r = 0; r < rows; ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                // The heights repeat 0, 0.01 and 0.02. For example, c = 2 and r = 1 give (3 % 3) =
                // 0, so 0.0.
                y = 0.01 * double((c + r) % 3);
                reading.SetValues(x, y);
                ASSERT_NE(FlatTest::Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
    }
    // The graphical report shows the surface (the generated pictures' grey).
    static void CheckGraphical(const QString& pdf, const QString&, bool graphical)
    {
        const QString prefix = k4test::Sysroot() + "/flatreportscreen";
        // Renders each page at 50 dpi to PNG files whose names start with the prefix, so the
        // directory listing below finds them.
        leveltest::RunTool("pdftoppm", { "-r", "50", "-png", pdf, prefix });
        int pixels = 0;
        for (const QString& name : QDir(k4test::Sysroot()).entryList({ "flatreportscreen*.png" }, QDir::Files)) {
            const QImage page(k4test::Sysroot() + "/" + name);
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    // Counts the pixels of every page within ±3 of (196, 204, 214) in each
                    // channel.
                    if (qAbs(c.red() - 196) <= 3 && qAbs(c.green() - 204) <= 3 && qAbs(c.blue() - 214) <= 3)
                        ++pixels;
                }
            // Each page image is deleted once counted, so a later call does not count it again.
            QFile::remove(k4test::Sysroot() + "/" + name);
        }
        // More than 100 matching pixels mean the surface was drawn. This must hold exactly when a
        // graphical report is expected.
        EXPECT_EQ(pixels > 100, graphical);
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelReportScreenTest, FlatReportScreenTraits);

using FlatReportScreenTest = LevelReportScreenTest<FlatReportScreenTraits>;

TEST_F(FlatReportScreenTest, OnTheFirstEditionPdfIsWarnedAndAFailedPreparationReleasesThePortPower)
{
    FlatReportScreenTraits::Measured(false);
    CFLReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // The child's return value is a bit mask of failed checks from 1 to 16. The values 32 and 64
    // mean the setup itself failed, and 0 means every check held.
    const int code = k4test::RunInChild([this, screen] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        if (CJXHardware::GetDeviceType() != 1)
            return 32;
        int failures = 0;
        hints.texts.clear();
        // The first choice of the output row turns PDF output on with the warning text. The second
        // must turn it off without that warning.
        Choose(screen, CFLReport::ROW_OUTPUT);
        if (!service->m_bPdfOutput || !hints.texts.contains(Text(3135)))
            failures |= 1;
        hints.texts.clear();
        Choose(screen, CFLReport::ROW_OUTPUT);
        if (service->m_bPdfOutput || hints.texts.contains(Text(3135)))
            failures |= 2;
        // The stick does not mount: nothing printed, the port power free again.
        CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
        // The port power must be off before printing, so that the test can see it switched back on
        // afterwards.
        if (!unit || !unit->SetPortPower(CJXPort::PORT_RS232_1, false))
            return 64;
        Choose(screen, CFLReport::ROW_OUTPUT);
        // The stick's mount answers ENXIO, so the text report cannot be written.
        stick.answer = ENXIO;
        LevelReportAnswers answers;
        // Answers for the two message boxes in order. Their texts must be 3208 and then 9200, and
        // printing must not stay locked.
        answers.answers = { CJXMessageBox::BUTTON_CANCEL, CJXMessageBox::BUTTON_OK };
        hints.texts.clear();
        Choose(screen, CFLReport::ROW_TEXT);
        if (answers.texts != QStringList({ Text(3208), Text(9200) }) || screen->m_bPrintingLocked)
            failures |= 4;
        if (!hints.texts.contains(Text(3209)))
            failures |= 8;
        bool on = false;
        // Switching the port on again must succeed and read back as on.
        if (!unit->SetPortPower(CJXPort::PORT_RS232_1, true) || !unit->GetPortPower(on, CJXPort::PORT_RS232_1)
            || !on)
            failures |= 16;
        return failures;
    });
    EXPECT_EQ(code, 0);
}

