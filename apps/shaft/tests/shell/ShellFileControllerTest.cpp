// The shaft program's documents: the new document, saving and loading with
// the program's clean-up, and damaged files.

#include "apps/shaft/tests/ShaftShellFixture.h"
#include "frame/app/CJXWindow.h"
#include "frame/tests/ModalTestSupport.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

namespace {

// Builds on ShaftShellTest; the helpers below write documents without going through the file
// controller, and reduce a train to one integer per element so that trains can be compared.
class ShellFileControllerTest : public ShaftShellTest {
protected:
    // Every test document lives under the fixture's data directory, so "Pump 3.7sd" becomes
    // m_dataDir + "/userfiles/datafiles/Pump 3.7sd"; a name with a slash, such as "gone/Fan
    // 2.7sd", points into a subfolder.
    QString DocumentPath(const QString& name) const { return m_dataDir + "/userfiles/datafiles/" + name; }

    // A document of `machines` machines on feet, saved by the model alone.
    QString SaveTrainOf(int machines, const QString& name)
    {
        // A standalone train, not the shell's, so the controller's document and its modified state
        // are untouched.
        CBTrain train;
        // Each machine is appended at the current end. EXPECT is used rather than ASSERT because a
        // fatal gtest assertion cannot be used in a function that returns a value.
        for (int i = 0; i < machines; ++i)
            EXPECT_NE(train.AddDefaultMachineAt(train.GetNumberOfElements()), nullptr);
        const QString path = DocumentPath(name);
        // A failed save is only recorded; the path is returned anyway.
        EXPECT_TRUE(train.Save(path));
        return path;
    }

    // Machines map to 100 plus their machine type and other elements keep their element type, so a
    // machine of type 3 gives 103. A whole train then compares with a single list equality.
    static QList<int> ElementTypes(const CBTrain& train)
    {
        QList<int> types;
        for (long i = 0; i < train.GetNumberOfElements(); ++i) {
            CBTrainElement* element = train.GetElementAt(i);
            // qobject_cast returns null for anything that is not a machine, which selects the
            // element-type branch.
            auto* machine = qobject_cast<CBMachine*>(element);
            types << (machine ? 100 + int(machine->GetMachineType()) : int(element->GetElementType()));
        }
        return types;
    }
};

TEST_F(ShellFileControllerTest, NewDocumentHoldsAStaticMachineACouplingAndAMachineOnTwoFeet)
{
    // Cleared first, so the last check proves that New sets the flag again.
    Files()->SetJustInitialised(false);
    ASSERT_TRUE(Files()->New());
    CBTrain* train = Train();
    // Machine, coupling, machine: the coupling is at index 1 and the machines are at 0 and 2.
    ASSERT_EQ(train->GetNumberOfElements(), 3);
    CBMachine* first = MachineAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(int(first->GetMachineType()), 1);
    EXPECT_TRUE(first->IsStatic());
    CBCoupling* coupling = CouplingAt(1);
    ASSERT_NE(coupling, nullptr);
    EXPECT_DOUBLE_EQ(coupling->GetRPM().GetUnitValue(), 1500.0);
    EXPECT_DOUBLE_EQ(coupling->GetDiameter().GetUnitValue(), 100.0);
    EXPECT_DOUBLE_EQ(coupling->GetLeftDiameter().GetUnitValue(), 100.0);
    EXPECT_EQ(int(coupling->GetCouplingSensorType()), 3);
    EXPECT_EQ(int(coupling->GetMeasurementMode()), 1);
    CBMachine* second = MachineAt(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(int(second->GetMachineType()), 3);
    EXPECT_FALSE(second->IsStatic());
    ASSERT_EQ(second->GetNumberOfFixations(), 2);
    for (long i = 0; i < 2; ++i)
        EXPECT_EQ(int(second->GetFixationAt(i)->GetFixationType()), int(CBFixation::FIXATION_TYPE_FOOT));
    // A new document starts with its first element selected.
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), 0);
    EXPECT_FALSE(Files()->IsModified());
    EXPECT_TRUE(CJXFileController::GetJustInitialised());
    // An empty current file name means the document has not been saved under any name yet.
    EXPECT_TRUE(Files()->m_strCurrentFile.isEmpty());
}

TEST_F(ShellFileControllerTest, NewDocumentTakesModeSensorAndSpeedFromTheProfile)
{
    // Each case pairs profile values with the expected coupling values. The mapping is not one to
    // one: profile mode 7 gives mode 1, and profile sensors 5, 2 and 3 all give sensor type 6.
    struct Case {
        int profileMode;
        int mode;
        int profileSensor;
        int sensorType;
    };
    const Case cases[] = { { 3, 2, 5, 6 }, { 7, 1, 1, 1 }, { 2, 3, 0, 3 }, { 4, 4, 2, 6 }, { 1, 1, 3, 6 } };
    for (const Case& c : cases) {
        // Failures are labelled with the case's profile mode.
        SCOPED_TRACE(c.profileMode);
        SetProfileInt("SH_DEFAULT_MEASUREMENT_MODE", c.profileMode);
        SetProfileInt("SYS_DETAILS_DEFAULT_SENSOR", c.profileSensor);
        // The same speed is used in every case, so the check only proves it comes from the
        // profile: 3000 instead of the default 1500.
        SetProfileInt("SH_DEFAULT_RPM_VALUE", 3000);
        // Called once per case, so the coupling is rebuilt from whatever profile values are
        // current.
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        EXPECT_EQ(int(CouplingAt(1)->GetMeasurementMode()), c.mode);
        EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), c.sensorType);
        EXPECT_DOUBLE_EQ(CouplingAt(1)->GetRPM().GetUnitValue(), 3000.0);
    }
}

TEST_F(ShellFileControllerTest, NewDocumentDiameterFollowsTheUnits)
{
    // In inch settings the model's own default: 10 inch, not 100 inch.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", 2);
    // With no profile diameter set, the default reads as 10 in inch units.
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    EXPECT_NEAR(CouplingAt(1)->GetDiameter().GetUnitValue(), 10.0, 1e-9);
    EXPECT_NEAR(CouplingAt(1)->GetLeftDiameter().GetUnitValue(), 10.0, 1e-9);

    // The profile's diameter is in millimetres and shown in the units.
    SetProfileText("SH_DEFAULT_DIAMETER_VALUE", "254");
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    // 254 mm is exactly 10 inch, so the profile value reads as 10 under the inch setting.
    EXPECT_NEAR(CouplingAt(1)->GetDiameter().GetUnitValue(), 10.0, 1e-9);
    // Under unit 1 the same stored 254 reads back unchanged.
    SetProfileInt("JX_CURRENT_LENGTH_UNIT", 1);
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    EXPECT_NEAR(CouplingAt(1)->GetDiameter().GetUnitValue(), 254.0, 1e-9);
}

TEST_F(ShellFileControllerTest, SavedDocumentNamesItselfAndLoadsBackEqual)
{
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    // Appending a machine also brings a coupling before it, so CouplingAt(3) exists afterwards.
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    CouplingAt(3)->SetRPM(900, QString());
    // The element kinds are captured before saving, to compare with what loads back.
    const QList<int> saved = ElementTypes(*Train());
    const QString path = DocumentPath("Pump 3.7sd");
    ASSERT_TRUE(Files()->Save(path));

    CBTrain check;
    ASSERT_TRUE(check.Load(path));
    // The header's long name is the file name without its extension: "Pump 3.7sd" gives "Pump 3".
    EXPECT_EQ(check.GetFileHeader().GetFileHeaderLongFileName(), QString("Pump 3"));

    // The document is reset first, so the loaded values cannot be left over from before.
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    CBTrain* train = Train();
    ASSERT_TRUE(Files()->Load(path));
    // Screens hold the train: loading fills the same object.
    EXPECT_EQ(Train(), train);
    EXPECT_EQ(ElementTypes(*Train()), saved);
    // The changed speed of 900 survives the round trip.
    EXPECT_DOUBLE_EQ(CouplingAt(3)->GetRPM().GetUnitValue(), 900.0);
    EXPECT_FALSE(Files()->IsModified());
    EXPECT_EQ(Files()->m_strCurrentFile, path);
}

TEST_F(ShellFileControllerTest, AutosaveLeavesTheChangedDocumentChanged)
{
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    const QString path = DocumentPath("Pump 3.7sd");
    ASSERT_TRUE(Files()->Save(path));
    ASSERT_FALSE(Files()->IsModified());
    CouplingAt(1)->SetRPM(900, QString());
    ASSERT_TRUE(Files()->IsModified());

    // Autosave writes the in-memory changes to the autosave file but is not a save, so the
    // document stays modified.
    Files()->Autosave();
    EXPECT_TRUE(Files()->IsModified());
    CBTrain backup;
    ASSERT_TRUE(backup.Load(Files()->GetAutosaveFileName()));
    EXPECT_DOUBLE_EQ(qobject_cast<CBCoupling*>(backup.GetElementAt(1))->GetRPM().GetUnitValue(), 900.0);

    // Opening another document asks for the changes first.
    CJXWindow window;
    QStringList asked;
    // Records the text of each message box shown for the window and closes it with option 2.
    k4test::WhenModalRuns<CJXMessageBox>(&window, [&asked](CJXMessageBox* box) {
        asked << box->GetText();
        box->ModalExit(2);
    });
    window.OpenFile();
    // Exactly one question is asked, and it is the save-before-replace one.
    EXPECT_EQ(asked, QStringList { CITranslator::Str(CJXWindow::TEXT_SAVE_BEFORE_REPLACE) });

    // An unchanged document stays unchanged.
    ASSERT_TRUE(Files()->Save(path));
    // After a real save, an autosave leaves the document unmodified.
    Files()->Autosave();
    EXPECT_FALSE(Files()->IsModified());
}

TEST_F(ShellFileControllerTest, AFailedSaveLeavesNameDatesAndStateAsTheyWere)
{
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    const QString path = DocumentPath("Pump 3.7sd");
    ASSERT_TRUE(Files()->Save(path));
    // Loading back gives the dates as stored in the file, which the comment below relies on.
    ASSERT_TRUE(Files()->Load(path));
    // As stored: whole seconds, so a new stamp of now differs.
    const QDateTime created = Train()->GetCreationDate();
    const QDateTime modified = Train()->GetModificationDate();
    ASSERT_FALSE(Files()->IsModified());

    // A new file in a folder that is not there: the save fails.
    const QString nowhere = DocumentPath("gone/Fan 2.7sd");
    EXPECT_FALSE(Files()->Save(nowhere));
    // The long name stays "Pump 3" and does not become "Fan 2".
    EXPECT_EQ(Train()->GetFileHeader().GetFileHeaderLongFileName(), QString("Pump 3"));
    EXPECT_EQ(Train()->GetCreationDate(), created);
    EXPECT_EQ(Train()->GetModificationDate(), modified);
    EXPECT_FALSE(Files()->IsModified());
    // The current file is still the last good path.
    EXPECT_EQ(Files()->m_strCurrentFile, path);

    // Still a document whose next change counts, and whose changes stay
    // unsaved after another failed save.
    CouplingAt(1)->SetRPM(900, QString());
    // A change made after the failed save still marks the document modified.
    EXPECT_TRUE(Files()->IsModified());
    EXPECT_FALSE(Files()->Save(nowhere));
    // The second failed save must not clear the modified state.
    EXPECT_TRUE(Files()->IsModified());
    // Saving to the original path still works and clears the modified state.
    ASSERT_TRUE(Files()->Save(path));
    EXPECT_FALSE(Files()->IsModified());
}

TEST_F(ShellFileControllerTest, NewBacksUpTheChangedDocumentAsItStood)
{
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    const QString path = DocumentPath("Pump 3.7sd");
    ASSERT_TRUE(Files()->Save(path));
    Files()->SetJustInitialised(false);
    // The autosave file is the saved file; the changes exist in memory only.
    CouplingAt(1)->SetRPM(900, QString());
    // This change is in the gauge setup rather than a coupling, so the backup check covers the
    // train properties as well.
    Train()->GetTrainProperties().GetGaugeSetup().SetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS, 55.0, "55");
    ASSERT_TRUE(Files()->IsModified());

    // New replaces the document, so the coupling is back at the default 1500.
    ASSERT_TRUE(Files()->New());
    EXPECT_DOUBLE_EQ(CouplingAt(1)->GetRPM().GetUnitValue(), 1500.0);
    CBTrain backup;
    // The autosave file now holds the changed document, written by New before it reset.
    ASSERT_TRUE(backup.Load(Files()->GetAutosaveFileName()));
    EXPECT_DOUBLE_EQ(qobject_cast<CBCoupling*>(backup.GetElementAt(1))->GetRPM().GetUnitValue(), 900.0);
    EXPECT_DOUBLE_EQ(backup.GetTrainProperties()
                         .GetGaugeSetup()
                         .GetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS)
                         .GetUnitValue(),
        55.0);
}

TEST_F(ShellFileControllerTest, LoadingKeepsSixMachinesAndMakesFixedFlangeMachinesStatic)
{
    CBTrain train;
    // Seven machines, one more than loading keeps.
    for (int i = 0; i < 7; ++i)
        ASSERT_NE(train.AddMachineAt(train.GetNumberOfElements()), nullptr);
    // Machines and couplings alternate, so element 2 is the second machine.
    auto* flange = qobject_cast<CBMachine*>(train.GetElementAt(2));
    CBFixation* fixation = flange->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE);
    ASSERT_NE(fixation, nullptr);
    // The flange on element 2 is fixed; the machine at element 4 gets a flange that is left loose.
    fixation->SetFixed(true);
    // A loose flange stays movable.
    ASSERT_NE(qobject_cast<CBMachine*>(train.GetElementAt(4))->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE),
        nullptr);
    // The model alone does not make the machine static; loading has to.
    ASSERT_FALSE(flange->IsStatic());
    const QString path = DocumentPath("long.7sd");
    ASSERT_TRUE(train.Save(path));

    ASSERT_TRUE(Files()->LoadBusinessObject(path));
    // Seven machines make 13 alternating elements. Keeping six leaves 6 machines and 5 couplings,
    // which is 11.
    EXPECT_EQ(Train()->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE), 6);
    EXPECT_EQ(Train()->GetNumberOfElements(), 11);
    EXPECT_TRUE(MachineAt(2)->IsStatic());
    // A loose flange does not make its machine static.
    EXPECT_FALSE(MachineAt(4)->IsStatic());
}

TEST_F(ShellFileControllerTest, TheLastCouplingDecidesTheSensorTypeOfAll)
{
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    // Measured with device type 2 first and 14 last.
    CouplingAt(1)->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(1));
    CouplingAt(3)->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(6));
    const QString path = DocumentPath("mixed.7sd");
    // Saved with different sensor types on couplings 1 and 3.
    ASSERT_TRUE(Files()->SaveBusinessObject(path));
    ASSERT_TRUE(Files()->SetNewFileDefaults());

    ASSERT_TRUE(Files()->LoadBusinessObject(path));
    // After loading, both couplings carry type 6, the type of coupling 3.
    EXPECT_EQ(int(CouplingAt(1)->GetCouplingSensorType()), 6);
    EXPECT_EQ(int(CouplingAt(3)->GetCouplingSensorType()), 6);
}

TEST_F(ShellFileControllerTest, DamagedFileLeavesTheOpenDocumentAndTheAutosave)
{
    // A valid three-machine file, to be damaged in four ways.
    const QString good = SaveTrainOf(3, "good.7sd");
    const QByteArray bytes = k4test::ReadFile(good);
    // More than 40 bytes, so a 10-byte prefix and the first half are both true truncations.
    ASSERT_GT(bytes.size(), 40);
    QByteArray damaged = bytes;
    // From the middle onward, every seventh byte is XORed with a nonzero mask, which changes each
    // such byte and leaves the first half intact.
    for (int i = bytes.size() / 2; i < bytes.size(); i += 7)
        damaged[i] = char(0xA5 ^ damaged[i]);
    // Empty, first half, first ten bytes, and damaged; these are written as bad0 to bad3 in that
    // order.
    const QList<QByteArray> inputs = { QByteArray(), bytes.left(bytes.size() / 2), bytes.left(10), damaged };

    ASSERT_TRUE(Files()->SetNewFileDefaults());
    // Known autosave content, so any overwrite during a failed load would show.
    const QByteArray autosave = "the autosave of earlier work";
    ASSERT_TRUE(k4test::WriteFile(Files()->GetAutosaveFileName(), autosave));
    // A modified document that a failed load must leave as it is.
    CouplingAt(1)->SetRPM(1234, QString());
    ASSERT_TRUE(Files()->IsModified());

    int n = 0;
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(n);
        // The n++ inside arg yields bad0.7sd, bad1.7sd and so on, while SCOPED_TRACE shows the
        // index before the increment.
        const QString path = DocumentPath(QString("bad%1.7sd").arg(n++));
        ASSERT_TRUE(k4test::WriteFile(path, input));
        // Either outcome is accepted; each branch checks the rules for its own case.
        if (!Files()->Load(path)) {
            EXPECT_EQ(Train()->GetNumberOfElements(), 3);
            EXPECT_DOUBLE_EQ(CouplingAt(1)->GetRPM().GetUnitValue(), 1234.0);
            EXPECT_TRUE(Files()->IsModified());
            EXPECT_EQ(k4test::ReadFile(Files()->GetAutosaveFileName()), autosave);
        } else {
            // A damage the archive cannot see still loads a whole document.
            EXPECT_EQ(Train()->GetNumberOfElements() % 2, 1);
            // Restores a modified default document for the next input.
            ASSERT_TRUE(Files()->SetNewFileDefaults());
            CouplingAt(1)->SetRPM(1234, QString());
        }
    }
    // The empty and the truncated files never load.
    EXPECT_FALSE(Files()->LoadBusinessObject(DocumentPath("bad0.7sd")));
    EXPECT_FALSE(Files()->LoadBusinessObject(DocumentPath("bad1.7sd")));
    // A file that was never written fails the same way.
    EXPECT_FALSE(Files()->LoadBusinessObject(DocumentPath("missing.7sd")));
}

TEST_F(ShellFileControllerTest, ToleranceTablesFollowTheMainsFrequency)
{
    struct Case {
        const char* stored;
        bool sixtyHz;
    };
    // Only the text "60" selects the 60 Hz tables. Absent, "50", "abc" and empty text all select
    // the other tables.
    const Case cases[] = { { nullptr, false }, { "50", false }, { "60", true }, { "abc", false }, { "" , false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Destroying the profile singleton and removing settings.ini keeps each case from seeing
        // the previous case's value.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QFile::remove(m_dataDir + "/settings.ini");
        // In the absent case nothing is written.
        if (c.stored)
            SetProfileText("SH_DEFAULT_TOLERANCE_TABLE", c.stored);
        Files()->ReloadToleranceTables();
        EXPECT_EQ(CSHBusinessSettingsModel::Is60HzToleranceTableInUse(), c.sixtyHz);
        // A tolerance table list exists whichever tables were chosen.
        EXPECT_NE(CBToleranceTableList::s_pInstancePrivate, nullptr);
    }
}

// Saved, changed, left, started again and resumed: the resumed changes are
// in no saved file, so opening another file asks for them first.
TEST_F(ShellFileControllerTest, ResumedChangesAskBeforeAnotherFileOpens)
{
    // The program's settings group, which records the last file.
    ASSERT_TRUE(Profile()->Init("shaftalignment"));
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    const QString path = DocumentPath("Pump 3.7sd");
    ASSERT_TRUE(Files()->Save(path));
    CouplingAt(1)->SetRPM(900, QString());
    // The autosave now holds 900, while the saved file still holds 1500.
    Files()->Autosave();
    // The next start: a new document, then Resume > Continue.
    ASSERT_TRUE(Files()->SetNewFileDefaults());
    ASSERT_FALSE(Files()->IsModified());
    CJXWindow window;
    QStringList asked;
    // Prepares the answer to the next message box: its text is recorded and it is closed with the
    // given option.
    const auto answer = [&window, &asked](int option) {
        k4test::WhenModalRuns<CJXMessageBox>(&window, [&asked, option](CJXMessageBox* box) {
            asked << box->GetText();
            box->ModalExit(option);
        });
    };
    answer(2);
    // Resuming asks one question, then takes the autosave's content and the saved file's name. It
    // keeps the document modified because those changes are in no saved file.
    window.ResumeFile();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_DOUBLE_EQ(CouplingAt(1)->GetRPM().GetUnitValue(), 900.0);
    EXPECT_EQ(Files()->m_strCurrentFile, path);
    EXPECT_TRUE(Files()->IsModified());

    asked.clear();
    answer(2);
    window.OpenFile();
    // The resumed changes trigger the save-before-replace question.
    EXPECT_EQ(asked, QStringList { CITranslator::Str(CJXWindow::TEXT_SAVE_BEFORE_REPLACE) });
    // After answer 2 the document still holds 900.
    EXPECT_DOUBLE_EQ(CouplingAt(1)->GetRPM().GetUnitValue(), 900.0);
    CBTrain backup;
    ASSERT_TRUE(backup.Load(Files()->GetAutosaveFileName()));
    // The autosave still holds the resumed changes.
    EXPECT_DOUBLE_EQ(qobject_cast<CBCoupling*>(backup.GetElementAt(1))->GetRPM().GetUnitValue(), 900.0);
}

TEST_F(ShellFileControllerTest, IdentityOfTheDocuments)
{
    EXPECT_EQ(Files()->GetDataFileExtension(), QString("7sd"));
    EXPECT_EQ(Files()->GetMaxFiles(), 500);
    EXPECT_TRUE(Files()->CanOpenSave());
    // The file controller's singleton is the same object the fixture uses.
    EXPECT_EQ(CSHFileController::GetInstance(), Files());
}

} // namespace
