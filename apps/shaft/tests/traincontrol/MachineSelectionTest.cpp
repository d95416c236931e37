/*
 * Tests the popup that picks a machine's type and mirror view. A subclass exposes the popup's type
 * list, current index, picture id and mirror flag. RunSelect installs a hook that runs while
 * Select's modal loop is active. The hook lets a test press keys, then closes the popup if it is
 * still open, and afterwards the test checks what Select wrote back to the machine. The cases
 * cover list order, wrap-around browsing, clear and back, keys passed on, machine names, a null
 * machine and the grey picture for a static machine.
 */
#include "TrainControlFixture.h"

#include "apps/shaft/setup/CSHMachineSelection.h"
#include "frame/tests/ModalTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <functional>

// Widens access to protected members only, so tests can read the popup's state while its modal
// loop runs.
class CTestMachineSelection : public CSHMachineSelection {
public:
    using CSHMachineSelection::CSHMachineSelection;
    const QList<CBMachine::EMachineType>& Types() const { return m_lstTypes; }
    int Index() const { return m_nCurrentIndex; }
    long PixmapId() const { return m_lPixmapId; }
    bool Mirrored() const { return m_bMirrored; }
};

class MachineSelectionTest : public TrainControlTest {
protected:
    // Runs Select on the machine; `act` drives the running popup.
    void RunSelect(CTestMachineSelection& popup, CBMachine* machine, const std::function<void()>& act)
    {
        // Stays false if Select returned without running the modal loop, which makes the check
        // after Select fail.
        bool ran = false;
        k4test::WhenRunning<CTestMachineSelection>(&popup, [&] {
            ran = true;
            act();
            // Leaves with code 0 when `act` did not close the popup, so Select returns and the
            // test goes on.
            if (popup.IsModalWindowActive())
                popup.ModalExit(0);
        });
        popup.Select(Train(), machine);
        EXPECT_TRUE(ran);
    }
};

TEST_F(MachineSelectionTest, TypeListStartsWithDefaultAndLeavesOutHiddenTypes)
{
    CTestMachineSelection popup(nullptr);
    const QList<CBMachine::EMachineType>& types = popup.Types();
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first(), CBMachine::MACHINE_TYPE_DEFAULT);
    QSet<int> seen;
    for (CBMachine::EMachineType type : types) {
        EXPECT_FALSE(seen.contains(type)) << type;
        seen.insert(type);
        // These type values must never appear in the list; the second loop checks that every other
        // available type does.
        EXPECT_FALSE(type == 13 || type == 15 || type == 16 || (type >= 18 && type <= 22)) << type;
    }
    // Every other available type is offered, in descending name order.
    for (CBMachine::EMachineType type : CBMachine::GetAvailableMachineTypes()) {
        if (type != 0 && type != 13 && type != 15 && type != 16 && (type < 18 || type > 22)) {
            EXPECT_TRUE(seen.contains(type)) << type;
        }
    }
    // Starts at 2 so the default entry at index 0 is left out; each later pair must be in
    // descending name order.
    for (int k = 2; k < types.count(); ++k)
        EXPECT_GE(CBMachine::GetMachineTypeName(types[k - 1]), CBMachine::GetMachineTypeName(types[k])) << k;
    // The popup has a fixed size of 210 x 170 right after construction.
    EXPECT_EQ(popup.size(), QSize(210, 170));
}

TEST_F(MachineSelectionTest, BrowsingWrapsAndEnterWritesTypeAndMirror)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    CTestMachineSelection popup(nullptr);
    const int last = popup.Types().count() - 1;
    RunSelect(popup, machine, [&] {
        EXPECT_EQ(popup.Index(), 0);
        EXPECT_EQ(popup.PixmapId(), 0x8000002);
        // From index 0, one step with 0x3003 wraps to the last entry, and 0x3002 wraps back to 0.
        popup.OnJoystick(0x3003);
        EXPECT_EQ(popup.Index(), last);
        popup.OnJoystick(0x3002);
        EXPECT_EQ(popup.Index(), 0);
        popup.OnJoystick(0x3002);
        popup.OnJoystick(0x3001);
        // After the second 0x3002 the index is 1 and 0x3001 sets the mirror, so Enter writes type
        // Types()[1] with mirror bit 1 set; a true return means the popup used the key.
        EXPECT_TRUE(popup.OnHardKey(0x3008));
    });
    EXPECT_EQ(machine->GetMachineType(), popup.Types()[1]);
    EXPECT_EQ(machine->GetMirrorViewOption() & 1, 1);
}

TEST_F(MachineSelectionTest, ClearThenBackDiscardsEverything)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    machine->SetMachineType(CBMachine::MACHINE_TYPE_3);
    machine->SetMirrorViewOption(3);
    CTestMachineSelection popup(nullptr);
    RunSelect(popup, machine, [&] {
        EXPECT_EQ(popup.Types()[popup.Index()], CBMachine::MACHINE_TYPE_3);
        EXPECT_TRUE(popup.Mirrored());
        EXPECT_EQ(popup.PixmapId(), 0x800000D);
        // Clear puts the index back to 0 and turns the mirror off, but the popup stays open.
        EXPECT_TRUE(popup.OnHardKey(0x300E));
        EXPECT_EQ(popup.Index(), 0);
        EXPECT_FALSE(popup.Mirrored());
        EXPECT_TRUE(popup.IsModalWindowActive());
        // Back closes the popup, and the machine keeps type 3 and mirror option 3 even though
        // clear was pressed.
        EXPECT_TRUE(popup.OnHardKey(0x3009));
    });
    EXPECT_EQ(machine->GetMachineType(), CBMachine::MACHINE_TYPE_3);
    EXPECT_EQ(machine->GetMirrorViewOption(), 3);
}

TEST_F(MachineSelectionTest, FunctionKeysCloseWithoutChangeAndPassTheKeyOn)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    // Each of these keys closes the popup and returns false so the key goes on to others, and the
    // earlier browsing step writes nothing.
    for (int key : { 0x300B, 0x300D, 0x302A }) {
        CTestMachineSelection popup(nullptr);
        RunSelect(popup, machine, [&] {
            popup.OnJoystick(0x3002);
            EXPECT_FALSE(popup.OnHardKey(key)) << key;
            EXPECT_FALSE(popup.IsModalWindowActive()) << key;
        });
        EXPECT_EQ(machine->GetMachineType(), CBMachine::MACHINE_TYPE_DEFAULT) << key;
    }
}

TEST_F(MachineSelectionTest, DefaultNameFollowsTypeAndUserNameStays)
{
    Build(2);
    CBMachine* named = MachineAt(0);
    CBMachine* plain = MachineAt(2);
    named->SetName("Feed water", true);
    // Gives the second machine the default name for its current type, so the test can check that
    // its name follows the type change.
    CSHTrainController::SetDefaultMachineName(Train(), plain, false);
    const QString before = plain->GetName();
    ASSERT_TRUE(CSHTrainController::IsDefaultMachineName(Train(), plain));
    for (CBMachine* machine : { named, plain }) {
        CTestMachineSelection popup(nullptr);
        const int pump = popup.Types().indexOf(CBMachine::MACHINE_TYPE_1);
        ASSERT_GE(pump, 0);
        RunSelect(popup, machine, [&] {
            // Steps forward until the index reaches the target type; pump is at least 0, so
            // wrap-around makes sure it is reached.
            while (popup.Index() != pump)
                popup.OnJoystick(0x3002);
            popup.OnHardKey(0x3008);
        });
        EXPECT_EQ(machine->GetMachineType(), CBMachine::MACHINE_TYPE_1);
    }
    EXPECT_EQ(named->GetName(), "Feed water");
    EXPECT_TRUE(CSHTrainController::IsDefaultMachineName(Train(), plain));
    // The default name is rebuilt for the new type, while the user name "Feed water" stays as it
    // was.
    EXPECT_NE(plain->GetName(), before);
}

TEST_F(MachineSelectionTest, NullMachineDoesNothing)
{
    CTestMachineSelection popup(nullptr);
    // With no machine, Select opens no modal loop and loads no picture.
    popup.Select(Train(), nullptr);
    EXPECT_FALSE(popup.IsModalWindowActive());
    EXPECT_EQ(popup.PixmapId(), 0);
}

TEST_F(MachineSelectionTest, StaticMachinePictureIsGreyAndMirroredWithGround)
{
    // A plain red 40 x 30 picture under the type's picture id; the static view must show it in
    // grey, not red.
    WritePicture(0x800000D, QSize(40, 30), QColor(255, 0, 0));
    {
        // The ground picture has a 4-pixel blue stripe on its left edge, which shows which way the
        // picture is mirrored.
        QImage ground(40, 30, QImage::Format_ARGB32);
        ground.fill(Qt::transparent);
        QPainter painter(&ground);
        painter.fillRect(0, 0, 4, 30, QColor(0, 0, 255));
        painter.end();
        ASSERT_TRUE(ground.save(CDSDisplayScheme::ConvertPath(
            CDSDisplayScheme::GetPixmapPath(0x8000004).toLatin1().constData())));
    }
    Build(2);
    CBMachine* machine = MachineAt(0);
    machine->SetMachineType(CBMachine::MACHINE_TYPE_3);
    machine->SetStatic(true);
    for (long mirror : { 0L, 1L }) {
        machine->SetMirrorViewOption(mirror);
        CTestMachineSelection popup(nullptr);
        QImage shot;
        RunSelect(popup, machine, [&] { shot = popup.grab().toImage(); });
        ASSERT_FALSE(shot.isNull());
        // The picture spans x 85..124, y 70..99; the ground marks its left
        // edge, which mirroring moves to the right.
        EXPECT_EQ(shot.pixelColor(100, 85), QColor(87, 87, 87)) << mirror;
        // x 86 and x 123 lie one pixel inside the picture's left and right edges, so the blue
        // stripe (x 85..88 unmirrored, 121..124 mirrored) covers exactly one of them.
        EXPECT_EQ(shot.pixelColor(mirror ? 123 : 86, 85), QColor(0, 0, 255)) << mirror;
        EXPECT_EQ(shot.pixelColor(mirror ? 86 : 123, 85), QColor(87, 87, 87)) << mirror;
    }
}
