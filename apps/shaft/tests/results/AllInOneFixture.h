#pragma once

// The all-in-one drawing and screen on the program's train controller: the
// shell's test window manager (real window 17, recording windows for the
// screens it opens), a picture folder of the test's own in which every
// picture of the screen has a colour of its own (so that a label's picture
// tells its id; machines are grey), trains of feet and flange machines
// with manual measurements, and the daemon simulator's hardware unit for
// the LED tests.

#include "apps/shaft/results/CSHAllInOneControl.h"
#include "apps/shaft/results/CSHAllInOneResults.h"
#include "apps/shaft/results/CSHPixmapTable.h"
#include "apps/shaft/tests/shell/ShellNavigationSupport.h"
#include "basemodel/CBBaseMeasurement.h"
#include "common/CJXSingleton.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "frame/app/CJXHintWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXMovieMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBFixation.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// The drawing with its back buffer readable and, when asked, foot values of
// the test's own instead of the computed ones.
class AllInOneProbe : public CSHAllInOneControl {
public:
    using CSHAllInOneControl::CSHAllInOneControl;
    void CalculateFeetValues() override
    {
        CSHAllInOneControl::CalculateFeetValues();
        if (forced) {
            for (int k = 0; k < 4; ++k)
                m_adFeetValues[k] = values[k];
        }
    }
    QImage Buffer() const { return m_BackBuffer.toImage().convertToFormat(QImage::Format_ARGB32); }
    QSize BufferSize() const { return m_BackBuffer.size(); }
    QLabel* Box(int slot) const { return m_apValueLabels[slot]; }
    QLabel* Symbol() const { return m_pToleranceLabel; }
    double Foot(int slot) const { return m_adFeetValues[slot]; }
    void Force(double a, double b, double c, double d)
    {
        forced = true;
        values[0] = a;
        values[1] = b;
        values[2] = c;
        values[3] = d;
    }

    bool forced = false;
    double values[4] = { 0, 0, 0, 0 };
};

// The screen with its background changes counted.
class AllInOneScreenProbe : public CSHAllInOneResults {
public:
    void SetBackgroundPixmap(const QPixmap& pixmap) override
    {
        backgrounds << pixmap.toImage().pixel(pixmap.width() / 2, pixmap.height() / 2);
        CSHAllInOneResults::SetBackgroundPixmap(pixmap);
    }
    QList<QRgb> backgrounds;
};

class AllInOneWindowManager : public ShellTestWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == WINDOW_ALL_IN_ONE_RESULTS)
            return new AllInOneScreenProbe;
        return ShellTestWindowManager::CreateWindow(id);
    }
};

class AllInOneTest : public ShellNavigationTest {
protected:
    void SetUp() override
    {
        ShellNavigationTest::SetUp();
        delete manager;
        manager = new AllInOneWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        // Window 2 is shown as the enhanced results table, window 18.
        manager->ids = { 1, 5, 9, 11, 14, 15, 18, 30000, 30001, 30003 };
        k4test::UseEnglishTexts(AllInOneTexts());
        UsePictures();
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        if (m_daemon) {
            CJXSingleton<CJXHardware>::DestroyInstance();
            m_daemon->Stop();
            m_daemon.reset();
        }
        ShellNavigationTest::TearDown();
    }

    static QMap<int, QString> AllInOneTexts()
    {
        QMap<int, QString> texts = Texts();
        for (int n : { 1787, 1788, 1789, 1791, 1793, 1804, 1807, 1824, 2041, 2219, 2220, 2405, 2539, 2737, 3092,
                 3139, 3279, 3280, 3543 })
            texts.insert(n, Text(n));
        texts.insert(3277, "text 3277 %1");
        texts.insert(3316, "text 3316 %1");
        texts.insert(3278, "text 3278 %1 %2 %3");
        texts.insert(1948, "text 1948 %1");
        texts.insert(1949, "text 1949 %1");
        // Short unit names, so that a value's label length is easy to tell.
        texts.insert(261, "mm");
        texts.insert(262, "u");
        return texts;
    }

    // Every picture of the screen in a colour of its own, machines grey.
    void UsePictures()
    {
        CDSDisplayScheme::RemoveScheme();
        const QString folder = k4test::Sysroot() + "/allinonepictures";
        ASSERT_TRUE(QDir().mkpath(folder + "/images"));
        QFile::link(m_dataDir + "/fonts", folder + "/fonts");
        qputenv("DBDIR", folder.toLocal8Bit());
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        m_ids.clear();
        const long ids[] = { 0x08004001, 0x0800407F, 0x0800E000, 0x08004058, 0x0800405B, 0x08004069, 0x0800405D,
            0x0800405C, 0x0800406A, 0x0800405E, 0x08004059, 0x08004068, 0x0800405A, 0x08004004, 0x08004067,
            0x08004005, 0x0800400B, 0x0800400C, 0x0800400D, 0x0800400E, 0x08004027, 0x08004028, 0x08004029,
            0x0800402A, 0x0800402B, 0x0800402C, 0x0800402D, 0x0800402E, 0x08004088, 0x08004089, 0x0800408A,
            0x0800408B, 0x08004020, 0x08004021, 0x08004022, 0x08004023, 0x080050B6, 0x080050B7, 0x080050B8,
            0x080050B9 };
        int k = 1;
        for (long id : ids) {
            if (CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                continue;
            const QColor colour = QColor::fromRgb(20 + 4 * (k % 40), 40 + 4 * (k / 40), 200);
            ++k;
            WritePicture(id, SizeOf(id), colour);
            m_ids.insert(colour.rgb(), id);
        }
        QSet<long> machines;
        for (const auto& row : CSHPixmapTable::s_iPixmapTable)
            for (uint32_t id : row)
                machines.insert(long(id));
        for (long id : machines) {
            if (id != 0 && !CDSDisplayScheme::GetPixmapPath(id).isEmpty())
                WritePicture(id, QSize(100, 50), QColor(128, 128, 128));
        }
    }
    static QSize SizeOf(long id)
    {
        if (id == 0x08004001 || id == 0x0800407F)
            return QSize(320, 240);
        if (id == 0x0800E000)
            return QSize(43, 24);
        if (id >= 0x080050B6 && id <= 0x080050B9)
            return QSize(25, 25);
        if (id >= 0x08004020 && id <= 0x08004023)
            return QSize(18, 18);
        if (id == 0x08004058 || (id >= 0x08004059 && id <= 0x0800406A) || id == 0x08004004 || id == 0x08004005)
            return QSize(26, 26);
        return QSize(30, 20);
    }
    static void WritePicture(long id, const QSize& size, const QColor& colour)
    {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_FALSE(path.isEmpty()) << std::hex << id;
        ASSERT_TRUE(k4test::WriteImage(path, size, colour)) << path.toStdString();
    }

    // The id of a picture by its centre's colour; -1 for none or unknown.
    long PictureId(const QPixmap* pixmap) const
    {
        if (!pixmap || pixmap->isNull())
            return -1;
        const QImage image = pixmap->toImage();
        const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
        for (auto it = m_ids.constBegin(); it != m_ids.constEnd(); ++it) {
            const QColor known(it.key());
            if (qAbs(known.red() - colour.red()) <= 1 && qAbs(known.green() - colour.green()) <= 1
                && qAbs(known.blue() - colour.blue()) <= 1)
                return it.value();
        }
        return -1;
    }
    long PictureOf(const QLabel* label) const { return label ? PictureId(label->pixmap()) : -1; }
    QRgb ColourOf(long id) const { return m_ids.key(id); }

    // A train of `machines` moveable machines on two feet; couplings with
    // their distances, 1500 rpm, and a manual measurement when asked.
    void BuildTrain(int machines, bool measured = true)
    {
        CBTrain* train = Train();
        train->RemoveAllTrainElements();
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(train->AddMachineAt(train->GetNumberOfElements()), nullptr);
        for (long i = 0; i < train->GetNumberOfElements(); ++i) {
            if (CBMachine* machine = MachineAt(i)) {
                ASSERT_NO_FATAL_FAILURE(GiveTwoFeet(machine));
                machine->SetStatic(false);
            } else if (CBCoupling* coupling = CouplingAt(i)) {
                coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
                coupling->SetDiameter(100, "100");
                coupling->SetDistFromSensorToCoupling(80.0, "80");
                coupling->SetDistFromSensorToLaser(300.0, "300");
                coupling->SetRPM(1500, "1500");
                if (measured)
                    Measure(coupling, 0.02, 0.01, 0.02, 0.01);
            }
        }
        Controller()->SetCurrentElementIndex(1);
    }
    // A manual measurement used to average: angle and offset per direction.
    static void Measure(CBCoupling* coupling, double vAngle, double vOffset, double hAngle, double hOffset)
    {
        auto* manual = qobject_cast<CBManualMeasurement*>(
            coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
        ASSERT_NE(manual, nullptr);
        ASSERT_TRUE(manual->SetValues(vAngle, vOffset, DIRECTION_Y, *coupling));
        ASSERT_TRUE(manual->SetValues(hAngle, hOffset, DIRECTION_X, *coupling));
        manual->SetUsedToAverage(true);
    }
    static void RemoveMeasurements(CBCoupling* coupling)
    {
        while (coupling->GetNumberOfMeasurements() > 0)
            coupling->DeleteMeasurementAt(0);
    }
    // The tolerance table at 1500 rpm: tighter limits angle 0.05 and offset
    // 0.04, wider ones 0.09 and 0.08.
    static void UseToleranceTable(CBCoupling* coupling)
    {
        coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
        Q3ValueList<CBToleranceTable::STableRow> rows;
        rows.append({ 3000, 0.09, 0.08, 0.05, 0.04 });
        coupling->GetToleranceTable().SetTableRows(rows);
    }
    static void PutOnFlange(CBMachine* machine, int placement)
    {
        machine->RemoveAllFixations();
        ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false), nullptr);
        machine->SetFixationPlacement(CBMachine::EFixationPlacement(placement));
    }

    // The hardware unit on the daemon simulator.
    void StartHardwareUnit()
    {
        QDir().mkpath(k4test::SysPath("/tmp"));
        ASSERT_TRUE(devtest::MakeRegisterFile());
        m_daemon.reset(new k4test::McuDaemonSimulator);
        ASSERT_TRUE(m_daemon->Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
    }
    static int LedsOn() { return CJXHardware::GetHardwareUnit()->GetLedsOnMask(); }

    // The tolerance LEDs of a coupling's result screen on the hardware unit:
    // the LED of the worse direction, all off with the evaluation off, and
    // all off after leaving the screen, on the wire too.
    void CheckToleranceLeds(CSHBaseResultsWindow* screen, CBCoupling* coupling)
    {
        struct Case {
            double hAngle;
            double vAngle;
            int h;
            int v;
            bool hPoor;
            int led;
        } const cases[] = {
            // Manual angles per 100 mm: 10 gives 0.0997, between the wider
            // limit 0.09 and the poor limit 0.13.
            { 1, 1, 0, 0, false, 0x40 },
            { 1, 7, 0, 1, false, 0x10 },
            { 10, 1, 2, 0, true, 0x08 },
            { 20, 1, 2, 0, false, 0x04 },
            { 10, 20, 2, 2, true, 0x04 }, // both outside, only H within its poor band
            { 10, 11, 2, 2, true, 0x08 }, // both within their poor bands
        };
        for (const Case& c : cases) {
            RemoveMeasurements(coupling);
            Measure(coupling, c.vAngle, 0.01, c.hAngle, 0.01);
            ASSERT_EQ(coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET), c.h) << c.hAngle;
            ASSERT_EQ(coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), c.v) << c.vAngle;
            ASSERT_EQ(coupling->IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET), c.hPoor)
                << c.hAngle;
            screen->UpdateResults();
            EXPECT_EQ(LedsOn() & 0x5C, c.led) << c.hAngle << " " << c.vAngle;
        }

        coupling->SetToleranceEnabled(false);
        screen->UpdateResults();
        EXPECT_EQ(LedsOn() & 0x5C, 0);
        coupling->SetToleranceEnabled(true);
        screen->UpdateResults();
        ASSERT_NE(LedsOn() & 0x5C, 0);
        const int recordsBefore = m_daemon->Records().size();
        Press(screen, 0x3018);
        // Window 2 is shown as the enhanced table, window 18.
        ASSERT_EQ(manager->OpenedIds(), QList<int> { 18 });
        EXPECT_EQ(LedsOn() & 0x5C, 0);
        EXPECT_GT(m_daemon->Records().size(), recordsBefore);
    }

    // Opens window 17 as the window the user is on.
    AllInOneScreenProbe* OpenScreen()
    {
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(17, QVariant(), -1));
        answerer.Stop();
        boxes = answerer.texts;
        manager->openings.clear();
        return static_cast<AllInOneScreenProbe*>(manager->GetWindowCache().Take(17));
    }
    // Runs `act`, answering every message box it shows with its default
    // and closing the rotation's picture box at once.
    template <class F> void Answering(F act)
    {
        k4test::MessageBoxAnswerer answerer;
        QTimer pictures;
        pictures.setInterval(5);
        QObject::connect(&pictures, &QTimer::timeout, [] {
            CJXMovieMessageBox* box = CJXMovieMessageBox::s_pImStillStanding.data();
            if (box && box->IsModalWindowActive())
                CJXWidgetInterface::SendKeyEvent(box, 0x3009, 0);
        });
        answerer.Start();
        pictures.start();
        act();
        pictures.stop();
        answerer.Stop();
        boxes = answerer.texts;
        boxesUnattended = answerer.unattended;
    }
    void Press(QWidget* window, int key)
    {
        Answering([&] {
            CJXWidgetInterface::SendKeyEvent(window, key, 0);
            QCoreApplication::processEvents();
        });
    }

    // Presses the key, cancelling every box it shows with the back key; the
    // texts of the boxes.
    static QStringList PressCancellingBoxes(QWidget* window, int key)
    {
        QStringList asked;
        QTimer cancel;
        cancel.setInterval(5);
        QObject::connect(&cancel, &QTimer::timeout, [&asked] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("cancelled").toBool())
                    continue;
                box->setProperty("cancelled", true);
                asked << box->GetText();
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3009, 0);
            }
        });
        cancel.start();
        CJXWidgetInterface::SendKeyEvent(window, key, 0);
        QCoreApplication::processEvents();
        cancel.stop();
        return asked;
    }

    // What each box of the last Answering would have answered alone.
    QList<int> boxesUnattended;
    QHash<QRgb, long> m_ids;
    std::unique_ptr<k4test::McuDaemonSimulator> m_daemon;
};
