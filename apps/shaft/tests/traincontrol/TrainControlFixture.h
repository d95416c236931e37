/*
 * TrainControlTest gives each control test its numbered texts and a fresh display scheme over the
 * test's own picture directory. CTestTrainControl opens the control's dimension list and its red
 * lists to the tests. SetUp brings up the base controller before texts and scheme, and TearDown
 * removes the scheme before the base tears down. Tests then write pictures with WritePicture and
 * shape machines with SetFixations before painting.
 */
#pragma once

// A train controller with a train built by the test, the texts of the
// machine-train controls (text n reads "text n") and a picture directory of
// the test's own for the tests that look at pixels.

#include "../TrainControllerFixture.h"
#include "apps/shaft/traincontrol/CSHMachineTrainControl.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsListItem.h"
#include "shaftmodel/train/CBFixation.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QDir>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

// Reads the dimension list the control built.
class CTestTrainControl : public CSHMachineTrainControl {
public:
    using CSHMachineTrainControl::CSHMachineTrainControl;
    const QList<CJXBDimensionsListItem>& Dimensions() const { return m_Dimensions; }
    // Counts how often an index occurs in one of the red lists, so a duplicate shows as a count
    // above one.
    int RedCount(const QLinkedList<int>& list, int index) const { return list.count(index); }
    const QLinkedList<int>& RedSensorToLaser() const { return m_lstRedSensorToLaser; }
    const QLinkedList<int>& RedSensorToCoupling() const { return m_lstRedSensorToCoupling; }
};

class TrainControlTest : public TrainControllerTest {
protected:
    void SetUp() override
    {
        TrainControllerTest::SetUp();
        // Control texts are set before the scheme is built, so the control sees them from its
        // first paint.
        k4test::UseEnglishTexts(ControlTexts());
        // An old scheme is removed first, so InitScheme builds one over this test's picture
        // directory.
        CDSDisplayScheme::RemoveScheme();
        QDir().mkpath(m_dataDir + "/images");
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    }
    void TearDown() override
    {
        CDSDisplayScheme::RemoveScheme();
        TrainControllerTest::TearDown();
    }

    static QMap<int, QString> ControlTexts()
    {
        // Base texts are kept and these numbers are added or overwritten.
        QMap<int, QString> texts = Texts();
        for (int n : { 259, 261, 1738, 1739, 1740, 1741, 1742, 1743, 1746, 1750, 1764, 1765, 2371, 2428, 2429, 2430,
                 2431, 2461, 2462, 2463, 2464, 2465, 2466, 2467, 2468, 2469, 2470, 5294, 5295, 5296, 5297, 5298,
                 5299, 5300, 5301, 5302, 5303, 5304, 5305, 5306, 5307, 5308, 5309 })
            texts.insert(n, QString("text %1").arg(n));
        // These texts take arguments, so they carry %1 placeholders; 2659 takes three.
        texts.insert(1766, "text 1766 %1");
        texts.insert(1706, "text 1706 %1");
        texts.insert(1707, "text 1707 %1");
        texts.insert(2659, "text 2659 %1 %2 %3");
        return texts;
    }

    void WritePicture(long id, const QSize& size, const QColor& colour) const
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        // An id without a scheme path fails the helper, with the id shown in hex.
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    // kind: -1 static without fixation, 0 none (movable), 1 one flange,
    // 2 two feet, 3 three feet, 4 one foot.
    static void SetFixations(CBMachine* machine, int kind, int placement = 0)
    {
        // All fixations are removed first, so a second call replaces the set rather than adding to
        // it.
        machine->RemoveAllFixations();
        // Only kind -1 leaves the machine static; every other kind clears the static flag.
        machine->SetStatic(kind == -1);
        if (kind == 1)
            machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false);
        // Kinds 2 and 3 add that many feet at positions 0 to kind - 1; kinds -1 and 0 and any
        // other value add none.
        for (int k = 0; kind >= 2 && kind <= 3 && k < kind; ++k)
            machine->AddFixation(k, CBFixation::FIXATION_TYPE_FOOT, false);
        if (kind == 4)
            machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
        machine->SetFixationPlacement(CBMachine::EFixationPlacement(placement));
    }
};
