/*
 * A gtest fixture for the flange corrections screen and its details popup. It swaps in a window
 * manager that builds the screen for window id 14, registers the texts the screen needs, and
 * writes one-colour pictures so a test can tell what was drawn from a single pixel.
 * BuildFlangeTrain has to run before OpenCorrections, because the screen opens on the machine that
 * BuildFlangeTrain selects. Both RESULT_MODE statics are shared between tests, so SetUp forces
 * them to 1 and TearDown puts the saved values back.
 */
#pragma once

// The flange corrections screen and the flange details popup on the
// program's train controller: a train whose moveable machine stands on a
// flange, with a measurement on the coupling beside it, and one-colour
// pictures of the flange, its bolts and the arrows, so that a pixel tells
// what was drawn there.

#include "apps/shaft/results/CSHFlangeCorrections.h"
#include "apps/shaft/results/CSHFlangeDetailsPopup.h"
#include "apps/shaft/tests/results/AllInOneFixture.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"

#include <QListWidget>

// Builds a CSHFlangeCorrections for id 14 and leaves every other id to the shell test manager.
class FlangeCorrectionsWindowManager : public ShellTestWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 14)
            return new CSHFlangeCorrections;
        return ShellTestWindowManager::CreateWindow(id);
    }
};

class FlangeCorrectionsTest : public AllInOneTest {
protected:
    void SetUp() override
    {
        AllInOneTest::SetUp();
        // The manager made by the base SetUp is dropped, and the global instance pointer is moved
        // to the new one so that SwitchToMethod reaches it.
        delete manager;
        manager = new FlangeCorrectionsWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        manager->ids = { 1, 2, 5, 9, 17, 18, 30000, 30001, 30002, 30003 };
        QMap<int, QString> texts = AllInOneTexts();
        // Each of these ids gets the text from Text(n); the two inserts below then overwrite
        // entries with patterns whose %1 is filled in, such as the title "corrections" plus a mode
        // mark.
        for (int n : { 1434, 1789, 1790, 1793, 1799, 2374, 2712, 2713, 2783, 3074, 3088, 3089, 3090, 3433 })
            texts.insert(n, Text(n));
        texts.insert(1434, "machine %1");
        texts.insert(3091, "corrections%1");
        k4test::UseEnglishTexts(texts);
        // Bolt pictures are 11 x 11 and the flange and square are 90 x 90; the pixel offsets in
        // the bolt test depend on the 11 x 11 size.
        for (long id : { kFlange, kBolt, kSelectedBolt, kSquare })
            WritePicture(id, id == kBolt || id == kSelectedBolt ? QSize(11, 11) : QSize(90, 90), ColourFor(id));
        // These pictures get the default colour from ColourFor, which depends only on the low
        // byte; for example, 0x080050AD gives (183, 100, 100). The low bytes here are all
        // different, so each picture has its own colour.
        for (long id : { 0x08014000L, 0x08014001L, 0x08014002L, 0x08014003L, 0x08014004L, 0x080050A9L, 0x080050AAL,
                 0x080050ADL, 0x04001024L, 0x04001025L })
            WritePicture(id, QSize(12, 10), ColourFor(id));
        // The statics are saved before they are forced, so TearDown can restore whatever an
        // earlier test left.
        m_iSavedScreenMode = CSHFlangeCorrections::RESULT_MODE;
        m_iSavedPopupMode = CSHFlangeDetailsPopup::RESULT_MODE;
        CSHFlangeCorrections::RESULT_MODE = 1;
        CSHFlangeDetailsPopup::RESULT_MODE = 1;
    }
    void TearDown() override
    {
        CSHFlangeCorrections::RESULT_MODE = m_iSavedScreenMode;
        CSHFlangeDetailsPopup::RESULT_MODE = m_iSavedPopupMode;
        AllInOneTest::TearDown();
    }

    static QColor ColourFor(long id)
    {
        switch (id) {
        case kFlange:
            return QColor(250, 250, 250);
        case kBolt:
            return QColor(200, 0, 0);
        case kSelectedBolt:
            return QColor(0, 200, 0);
        case kSquare:
            return QColor(0, 0, 200);
        default:
            return QColor(10 + int(id & 0xFF), 100, 100);
        }
    }

    // `machines` machines; machine A static on feet, the machine at
    // `flangeAt` on a flange of size 300 with a bolt circle of 200.
    void BuildFlangeTrain(int machines, long flangeAt, long bolts)
    {
        BuildTrain(machines);
        MachineAt(0)->SetStatic(true);
        PutOnFlange(MachineAt(flangeAt), 1);
        CBFlange* flange = FlangeAt(flangeAt);
        // ASSERT in a void helper only returns from the helper; the calling test keeps going after
        // the failure is recorded.
        ASSERT_NE(flange, nullptr);
        for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
            flange->GetFlangeSize(d).SetValueAndString(300.0, "300");
            flange->GetBoltsSize(d).SetValueAndString(200.0, "200");
        }
        flange->SetStartingAngle(0.0);
        flange->SetManualInputFlag(CBFlange::MANUAL_INPUT_CONFIRMED);
        // Bolts are generated from the sizes and starting angle set just above, so those must be
        // set first.
        ASSERT_TRUE(flange->GenerateBolts(bolts));
        // A measurement with distinct angles gives the flange machine a tilt.
        for (long i = 1; i < Train()->GetNumberOfElements(); i += 2) {
            // Clearing first leaves exactly one measurement on each coupling.
            RemoveMeasurements(CouplingAt(i));
            Measure(CouplingAt(i), 0.05, 0.03, -0.04, 0.02);
        }
        Controller()->SetCurrentElementIndex(flangeAt);
    }
    static CBFlange* FlangeAt(long position)
    {
        // qobject_cast gives nullptr when fixation 0 is not a CBFlange, for example on a machine
        // on feet.
        return qobject_cast<CBFlange*>(MachineAt(position)->GetFixationAt(0));
    }

    CSHFlangeCorrections* OpenCorrections(int from = -1)
    {
        // The answerer runs only around the switch, so any message box raised while opening is
        // answered and its text is kept in boxes.
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(14, QVariant(), from));
        answerer.Stop();
        boxes = answerer.texts;
        // Openings made while opening are cleared, so later checks see only windows opened by a
        // test's own keys.
        manager->openings.clear();
        return static_cast<CSHFlangeCorrections*>(manager->GetWindowCache().Take(14));
    }

    static QStringList Rows(QListWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    // The numbers of the rows; fails on a row without one.
    static QList<double> Values(QListWidget* list)
    {
        QList<double> values;
        for (const QString& row : Rows(list)) {
            bool ok = false;
            // Only the first space-separated field is parsed: "1.25 mm" gives 1.25, while "---"
            // leaves ok false and the row fails the check.
            values << row.section(' ', 0, 0).toDouble(&ok);
            EXPECT_TRUE(ok) << row.toStdString();
        }
        return values;
    }
    static QColor PixelOf(const QLabel* label, int x, int y)
    {
        // An invalid QColor when there is no pixmap makes the comparison fail instead of
        // dereferencing null.
        return label->pixmap() ? label->pixmap()->toImage().pixelColor(x, y) : QColor();
    }
    static QString TitleOf(CJXWindow* window) { return window->GetTitleLabel()->text(); }
    static QString HintText()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }

    // Ids of the fixture's own pictures; ColourFor gives each of them a fixed colour of its own.
    static const long kFlange = 0x0800F000;
    static const long kBolt = 0x0800F001;
    static const long kSelectedBolt = 0x0800F002;
    static const long kSquare = 0x0800F003;

    int m_iSavedScreenMode = 1;
    int m_iSavedPopupMode = 1;
};
