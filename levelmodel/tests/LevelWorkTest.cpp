/*
 * Checks CBWFlamiroWork as a document: adding grids, change marking, saving and loading a work
 * file or template, and how a stored grid count decides what loads. FillWork builds a single line
 * of three points with one reading, a tube and an automatic offset, and most tests save and reload
 * it under the test sysroot. WriteWorkRecord writes a headerless work record with a grid section
 * of the caller's choosing, which Load reads from offset 0, so the tests can set grid counts and
 * types directly.
 */
#include "LevelGridTesting.h"
#include "basemodel/CBKorvathenZorIrir.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWSingleLineGrid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>

using leveltest::AddManualReading;

class LevelWorkTest : public leveltest::ModelTest {
protected:
    QString WorkPath(const QString& name) const { return k4test::Sysroot() + "/" + name; }

    static CBValue WorkMm(double mm)
    {
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        value = mm;
        return value;
    }
    // A single line at 0, 100, 200 with a reading on its first point, a tube
    // and an automatic offset.
    static CBWSingleLineGrid* FillWork(CBWFlamiroWork& work)
    {
        // AddNewGrid returns the base type; asking for a single line lets the result be treated as
        // a CBWSingleLineGrid.
        auto* line = static_cast<CBWSingleLineGrid*>(work.AddNewGrid(CBWGrid::GRID_TYPE_SINGLE_LINE));
        line->EnableAutoUpdate(false);
        for (double position : { 0.0, 100.0, 200.0 })
            line->AddNewPoint(WorkMm(position));
        line->EnableAutoUpdate(true);
        // Only point 0 gets a reading, at x 0 and y 0.125, which the reload tests read back.
        AddManualReading(*line->GetPointAt(0, 0), 0.0, 0.125);
        CBWMeasurementParameters& measurement = work.GetParameters().m_MeasurementParameters;
        CBWExtend tubes;
        tubes.AddOffsetTube(WorkMm(50));
        measurement.SetExtendByTubeList(tubes);
        measurement.SetAutoOffset(WorkMm(3));
        work.GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_BOTH);
        return line;
    }
    // A document without header whose work record the writer fills after the
    // measurement-work record.
    void WriteWorkRecord(CBWFlamiroWork& work, const std::function<void(CBArchive&)>& grids)
    {
        // The grid section sits between the base work part and the parameters, the order Load
        // reads them in.
        ASSERT_EQ(file.Store([&](CBArchive& archive) {
            archive.WriteObjectID(CBWFlamiroWork::CLASS_ID);
            work.CBMeasurementWork::Serialize(archive);
            grids(archive);
            work.GetParameters().Serialize(archive);
            archive.EndOfObject(CBWFlamiroWork::CLASS_ID);
        }),
            0);
    }
    QString RecordPath() const { return k4test::Sysroot() + "/records.bin"; }
};

TEST_F(LevelWorkTest, NewGridReplacesTheCurrentOneAndRestoresDefaults)
{
    CBWFlamiroWork work;
    EXPECT_EQ(work.GetCurrentGrid(), nullptr);
    CBWGrid* rectangle = work.AddNewGrid(CBWGrid::GRID_TYPE_RECTANGULAR);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetWork(), &work);
    EXPECT_EQ(rectangle->objectName(), QStringLiteral("RectangularGrid"));
    work.GetParameters().m_ResultsParameters.SetToleranceAxis(CBWTolerance::AXIS_BOTH);
    ASSERT_TRUE(work.GetParameters().m_MeasurementParameters.SetMeasurementsPerPoint(3));

    CBWGrid* line = work.AddNewGrid(CBWGrid::GRID_TYPE_SINGLE_LINE);
    ASSERT_NE(line, nullptr);
    // The second grid replaces the first rather than joining it, the grid type follows it, and the
    // tolerance axis and readings per point set earlier are back at their defaults.
    EXPECT_EQ(work.GetGridCount(), 1u);
    EXPECT_EQ(work.GetCurrentGrid(), line);
    EXPECT_EQ(line->objectName(), QStringLiteral("SingleLineGrid"));
    EXPECT_EQ(work.GetParameters().m_MeasurementParameters.GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    CBWFlamiroParameters defaults;
    EXPECT_EQ(work.GetParameters().m_ResultsParameters.GetToleranceAxis(),
        defaults.m_ResultsParameters.GetToleranceAxis());
    EXPECT_EQ(work.GetParameters().m_MeasurementParameters.GetMeasurementsPerPoint(),
        defaults.m_MeasurementParameters.GetMeasurementsPerPoint());

    for (int type : { 4, 7, 0 }) {
        // Types 4, 7 and 0 give no grid and leave both the current grid and the stored grid type
        // untouched.
        EXPECT_EQ(work.AddNewGrid(CBWGrid::EGridType(type)), nullptr) << type;
        EXPECT_EQ(work.GetCurrentGrid(), line) << type;
        EXPECT_EQ(work.GetParameters().m_MeasurementParameters.GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    }
}

TEST_F(LevelWorkTest, WorkWithoutGridIsNeverModifiedAndSavesNothing)
{
    CBWFlamiroWork work;
    work.SetModified();
    // Without a grid SetModified does not take hold, and Save and SaveTemplate report success
    // without creating either file.
    EXPECT_FALSE(work.IsModified(false));
    EXPECT_FALSE(work.IsModified(true));
    EXPECT_TRUE(work.Save(WorkPath("none.7td")));
    EXPECT_TRUE(work.SaveTemplate(WorkPath("none.tpl")));
    EXPECT_FALSE(QFile::exists(WorkPath("none.7td")));
    EXPECT_FALSE(QFile::exists(WorkPath("none.tpl")));
}

TEST_F(LevelWorkTest, ChangesOfTheGridMarkTheWork)
{
    CBWFlamiroWork work;
    CBWSingleLineGrid* line = FillWork(work);
    // After ClearState(true), renaming a point is enough to mark the work at both levels of
    // IsModified.
    work.ClearState(true);
    EXPECT_FALSE(work.IsModified(true));
    EXPECT_FALSE(work.IsModified(false));
    line->GetPointAt(1, 0)->SetName(QStringLiteral("x"));
    EXPECT_TRUE(work.IsModified(true));
    EXPECT_TRUE(work.IsModified(false));
}

TEST_F(LevelWorkTest, SaveAndLoadGiveTheSameDocument)
{
    CBWFlamiroWork work;
    FillWork(work);
    const QString path = WorkPath("line.7td");
    ASSERT_TRUE(work.Save(path));
    EXPECT_FALSE(work.IsModified(false));

    CBWFlamiroWork loaded;
    ASSERT_TRUE(loaded.Load(path));
    // The loaded work differs by argument: IsModified(true) is set, IsModified(false) is not.
    EXPECT_TRUE(loaded.IsModified(true));
    EXPECT_FALSE(loaded.IsModified(false));
    ASSERT_NE(loaded.GetCurrentGrid(), nullptr);
    ASSERT_EQ(loaded.GetCurrentGrid()->GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    auto* line = static_cast<CBWSingleLineGrid*>(loaded.GetCurrentGrid());
    EXPECT_EQ(line->GetWork(), &loaded);
    ASSERT_EQ(line->GetFirstCoordCount(), 3u);
    EXPECT_EQ(line->GetPointLength(2).GetValue(), 200.0);
    ASSERT_EQ(line->GetPointAt(0, 0)->GetMeasurementCount(), 1);
    EXPECT_EQ(line->GetPointAt(0, 0)->GetMeasuredResult().GetY(), 0.125);
    const CBWMeasurementParameters& measurement = loaded.GetParameters().m_MeasurementParameters;
    EXPECT_EQ(measurement.GetExtendByTubeList().GetTubeCount(), 1);
    EXPECT_EQ(measurement.GetAutoOffset().GetValue(), 3.0);
    EXPECT_EQ(measurement.GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    EXPECT_EQ(loaded.GetParameters().m_ResultsParameters.GetToleranceAxis(), CBWTolerance::AXIS_BOTH);
    // The loaded work keeps the saved work's ID, and its header holds the user name the business
    // settings give.
    EXPECT_EQ(loaded.GetID(), work.GetID());
    EXPECT_EQ(loaded.GetFileHeader().GetFileHeaderUserName(), QStringLiteral("tester"));
    // The header keeps whole seconds.
    EXPECT_TRUE(work.GetLastMeasurementDate().isValid());
    EXPECT_EQ(loaded.GetFileHeader().GetFileHeaderLastMeasurementDate().toSecsSinceEpoch(),
        work.GetLastMeasurementDate().toSecsSinceEpoch());

    CBWFlamiroWork copy(&loaded);
    ASSERT_NE(copy.GetCurrentGrid(), nullptr);
    EXPECT_EQ(copy.GetCurrentGrid()->GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    // A copy made from the loaded work rebinds its grid to the copy.
    EXPECT_EQ(copy.GetCurrentGrid()->GetWork(), &copy);
}

TEST_F(LevelWorkTest, StoredGridCountDecidesWhatLoads)
{
    CBWFlamiroWork source;
    CBWRectangularGrid rectangle;
    rectangle.AddNewColumn(WorkMm(0), 2);
    CBWSingleLineGrid line;
    line.AddNewPoint(WorkMm(0));
    line.AddNewPoint(WorkMm(40));

    // Two grids: the second one stays. The record starts at offset 0.
    WriteWorkRecord(source, [&](CBArchive& archive) {
        archive << 2 << int(CBWGrid::GRID_TYPE_RECTANGULAR);
        rectangle.Serialize(archive);
        archive << int(CBWGrid::GRID_TYPE_SINGLE_LINE);
        line.Serialize(archive);
    });
    CBWFlamiroWork two;
    ASSERT_TRUE(two.Load(RecordPath()));
    // With two grids stored, only the second, the two-point line, remains as the single grid.
    EXPECT_EQ(two.GetGridCount(), 1u);
    ASSERT_EQ(two.GetCurrentGrid()->GetGridType(), CBWGrid::GRID_TYPE_SINGLE_LINE);
    EXPECT_EQ(two.GetCurrentGrid()->GetPoints().count(), 2u);
    EXPECT_EQ(two.GetID(), source.GetID());

    WriteWorkRecord(source, [&](CBArchive& archive) { archive << 0; });
    CBWFlamiroWork none;
    EXPECT_FALSE(none.Load(RecordPath()));
    // A count of 0 fails the load with text 10004, raised in CBWFlamiroWork::Serialize.
    EXPECT_EQ(NewestError().GetInfo(), QStringLiteral("text 10004"));
    EXPECT_EQ(NewestError().GetMethodName(), QStringLiteral("CBWFlamiroWork::Serialize"));

    WriteWorkRecord(source, [&](CBArchive& archive) {
        archive << 1 << 7;
        line.Serialize(archive);
    });
    CBWFlamiroWork unknown;
    EXPECT_FALSE(unknown.Load(RecordPath()));
    // An unknown grid type 7 fails the load and leaves no current grid.
    EXPECT_EQ(unknown.GetCurrentGrid(), nullptr);

    // A claimed million grids fails before any is made.
    WriteWorkRecord(source, [&](CBArchive& archive) {
        archive << 1000000 << int(CBWGrid::GRID_TYPE_SINGLE_LINE);
        line.Serialize(archive);
    });
    CBWFlamiroWork huge;
    EXPECT_FALSE(huge.Load(RecordPath()));
    // The error kept by the work is the archive's bad-length error.
    EXPECT_EQ(huge.GetLastError(false), CBArchive::ERROR_BAD_LENGTH);
    EXPECT_EQ(huge.GetCurrentGrid(), nullptr);
}

TEST_F(LevelWorkTest, TemplateCarriesNoReadingsAndGetsANewIdentity)
{
    CBWFlamiroWork work;
    FillWork(work);
    const QString path = WorkPath("line.tpl");
    ASSERT_TRUE(work.SaveTemplate(path));
    // Saving a template does not leave the work or its measurement parameters marked as templates.
    EXPECT_FALSE(work.IsTemplate());
    EXPECT_FALSE(work.GetParameters().m_MeasurementParameters.IsTemplate());

    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    CBKorvathenZorIrir header;
    // The saved template opens with a file header that the header class reads on its own.
    ASSERT_TRUE(header.Load(raw, true));
    // A null date is stored as all ones and read back as no date.
    EXPECT_TRUE(header.GetFileHeaderLastMeasurementDate().isNull());
    raw.seek(6);
    EXPECT_EQ(raw.read(4), QByteArray::fromHex("ffffffff"));

    CBWFlamiroWork loaded;
    ASSERT_TRUE(loaded.LoadTemplate(path));
    EXPECT_FALSE(loaded.IsModified(true));
    // The loaded template is unmodified, has a fresh ID and keeps the three points, but has no
    // readings, no tubes and an automatic offset of 0.
    EXPECT_NE(loaded.GetID(), work.GetID());
    ASSERT_NE(loaded.GetCurrentGrid(), nullptr);
    EXPECT_EQ(loaded.GetCurrentGrid()->GetPoints().count(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetCurrentGrid()->GetPointAt(i, 0)->GetMeasurementCount(), 0);
    EXPECT_EQ(loaded.GetParameters().m_MeasurementParameters.GetExtendByTubeList().GetTubeCount(), 0);
    EXPECT_EQ(loaded.GetParameters().m_MeasurementParameters.GetAutoOffset().GetValue(), 0.0);
}

TEST_F(LevelWorkTest, FailedTemplateSaveLeavesTheNextSaveWhole)
{
    CBWFlamiroWork work;
    FillWork(work);
    // The folder does not exist, so the template save fails; the template flags are still clear
    // afterwards.
    EXPECT_FALSE(work.SaveTemplate(WorkPath("missing/folder/line.tpl")));
    EXPECT_FALSE(work.IsTemplate());
    EXPECT_FALSE(work.GetParameters().m_MeasurementParameters.IsTemplate());

    const QString path = WorkPath("line.7td");
    ASSERT_TRUE(work.Save(path));
    CBWFlamiroWork loaded;
    ASSERT_TRUE(loaded.Load(path));
    // A normal save after the failure keeps the reading, the tube and the offset of 3.0, so
    // nothing the template save removes stays removed.
    EXPECT_EQ(loaded.GetCurrentGrid()->GetPointAt(0, 0)->GetMeasurementCount(), 1);
    EXPECT_EQ(loaded.GetParameters().m_MeasurementParameters.GetExtendByTubeList().GetTubeCount(), 1);
    EXPECT_EQ(loaded.GetParameters().m_MeasurementParameters.GetAutoOffset().GetValue(), 3.0);
}
