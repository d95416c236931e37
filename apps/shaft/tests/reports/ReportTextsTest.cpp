// The text of each report kind as printed on the stick, held against the
// texts kept in data/report-texts/ (K4_WRITE_REPORT_TEXTS=1 rewrites them).

#include "apps/shaft/tests/reports/ReportScreenFixture.h"

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBMeasurementWork.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/ReportText.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

TEST_F(ReportScreenTest, EveryKindPrintsTheKeptText)
{
    k4test::UseNumberedReportTexts();
    BuildMeasuredTrain(3);
    // Soft-foot values on the third machine, so its section shows up in the kept texts.
    AddSoftFoot(MachineAt(2), { 0.02, 0.03 });
    // The document's dates as a saved document holds them, not today's.
    const QDateTime created(QDate(2026, 7, 1), QTime(8, 30));
    // Creation date overwritten, and the measurement times below derive from it, so no date in the
    // report depends on when the test runs.
    CBMeasurementWork::SSaveStamp stamp = Train()->GetSaveStamp();
    stamp.creationDate = created;
    Train()->RestoreSaveStamp(stamp);
    // Positions 1, 3 and so on hold the couplings; each measurement's time is created plus 600
    // times position plus its index in seconds, for example 1801 s for the second measurement at
    // position 3.
    for (long position = 1; position < Train()->GetNumberOfElements(); position += 2) {
        for (long i = 0; i < CouplingAt(position)->GetNumberOfMeasurements(); ++i)
            ASSERT_TRUE(
                CouplingAt(position)->GetMeasurementAt(i)->SetTime(created.addSecs(600 * position + i)));
    }
    const k4test::FreshPdfMargins margins(*m_pPrinter);
    CSHReport* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    const struct {
        int row;
        const char* name;
    } kinds[] = {
        { CSHReport::ROW_FULL, "shaft-full.txt" },
        { CSHReport::ROW_GRAPHIC, "shaft-graphic.txt" },
        { CSHReport::ROW_TEXT, "shaft-text.txt" },
        { CSHReport::ROW_PIPE_STRAIN, "shaft-pipe-strain.txt" },
    };
    for (const auto& kind : kinds) {
        // Puts the kept file's name into any failure inside this iteration.
        SCOPED_TRACE(kind.name);
        mounts.stickDirectory.clear();
        Choose(screen, kind.row);
        ASSERT_TRUE(WaitUntilIdle(screen));
        const QStringList files = PdfFiles(mounts.stickDirectory);
        ASSERT_EQ(files.size(), 1);
        const QString pdf = mounts.stickDirectory + "/" + files.first();
        EXPECT_TRUE(k4test::IsKeptReportText(__FILE__, kind.name, k4test::PdfLayoutText(pdf)));
        QFile::remove(pdf);
    }
}
