#pragma once

// The dimensions screen as the program opens it: the real screen from the
// window manager's row 30000 (a subclass that lets the tests read its state),
// the other screens as recording test windows, a fresh document, a test-family
// Brixel on the cable channel, and answerers for the editors and boxes that
// the screen runs modally.

#include "apps/shaft/setup/CSHDimensions.h"
#include "apps/shaft/tests/shell/ShellNavigationSupport.h"
#include "apps/shaft/traincontrol/CSHFullMachineTrainControl.h"
#include "basemodel/CBValue.h"
#include "frame/app/CJXHintWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"
#include "frame/widgets/CJXBDimensionsListItem.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBFixation.h"

#include <QApplication>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

// The screen with its state open to the tests.
class DimTestScreen : public CSHDimensions {
public:
    using CSHDimensions::CSHDimensions;
    using CSHDimensions::m_bAnnounceCompletion;
    using CSHDimensions::m_bCableProbing;
    using CSHDimensions::m_dLeftMachineSpan;
    using CSHDimensions::m_dRightMachineSpan;
    using CSHDimensions::m_nNextWindow;
    using CSHDimensions::m_nProbeTimerId;
    using CSHDimensions::m_tLastCableProbe;
};

class DimTestWindowManager : public ShellTestWindowManager {
public:
    DimTestWindowManager()
    {
        ids.removeAll(30000);
        ids << 4 << 6 << 10 << 11 << 15;
    }
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 30000)
            return new DimTestScreen(nullptr);
        return ShellTestWindowManager::CreateWindow(id);
    }
};

// Answers every dimension editor with a typed value and notes what it edited.
class DimEditorAnswerer {
public:
    explicit DimEditorAnswerer(const QString& typed)
        : m_typed(typed)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* editor = qobject_cast<CJXBDimensionsEditorPopup*>(widget);
                if (!editor || !editor->IsModalWindowActive() || editor->property("answered").toBool())
                    continue;
                editor->setProperty("answered", true);
                auto* control = qobject_cast<CSHFullMachineTrainControl*>(editor->parentWidget());
                if (control) {
                    QRect frame, text;
                    QString prefix;
                    edited << control->GetBoundingRects(
                        control->GetLastFocusedElement(), frame, text, prefix);
                    firstShown << control->m_nFirstShownElement;
                }
                if (m_typed.isEmpty()) {
                    editor->OnHardKey(0x3009);
                } else {
                    editor->GetLineEditor()->setText(m_typed);
                    editor->OnHardKey(0x3008);
                }
            }
        });
        m_Timer.start();
    }

    QList<CBValue*> edited;
    QList<int> firstShown;

private:
    QString m_typed;
    QTimer m_Timer;
};

// Answers every message box with the option given (-1: the default one)
// and keeps its text.
class DimBoxAnswerer {
public:
    explicit DimBoxAnswerer(int answer = -1)
        : m_answer(answer)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                texts << box->GetText();
                if (m_answer < 0)
                    CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
                else
                    box->ModalExit(m_answer);
            }
        });
        m_Timer.start();
    }

    QStringList texts;

private:
    int m_answer;
    QTimer m_Timer;
};

// "Now" and the monotonic clock, moved by the test.
class DimTestClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return now; }
    qint64 MonotonicMs() override { return monotonic; }
    bool SetTime(qint64 seconds, qint64) override
    {
        now = seconds * 1000;
        return true;
    }
    qint64 now = 0;
    qint64 monotonic = 5000000;
};

class DimensionsTest : public ShaftShellTest {
protected:
    // An id no detection carries: while it is pending, the screen's cable
    // probes start no detection of their own.
    static constexpr int PROBES_BLOCKED = 424242;

    void SetUp() override
    {
        ShaftShellTest::SetUp();
        k4test::UseEnglishTexts(DimTexts());
        // Edition 1 is cached for the process once seen: its cases run in
        // a child process (k4test::RunInChild).
        qunsetenv("DodEziraz_TypeOfDevice");
        BlockProbes();
        // Every box of these tests is answered: real seconds, so that a slow
        // run never meets a box's default answer at its time-out.
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        manager = new DimTestWindowManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        ASSERT_TRUE(Files()->SetNewFileDefaults());
        CJXFileController::SetJustInitialised(true);
        PutSensorOnChannel(CMDCommon::EDeviceType(1));
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        ResetProgramSingletons();
        CJXSystemClock::SetInstance(nullptr);
        CJXSensorApplication::AutodetectionEventId(CJXSensorApplication::NO_AUTODETECTION);
        CJXSensorApplication::s_bAutodetectionInProgress = false;
        ShaftShellTest::TearDown();
    }

    static void BlockProbes()
    {
        CJXSensorApplication::s_bAutodetectionInProgress = true;
        CJXSensorApplication::AutodetectionEventId(PROBES_BLOCKED);
    }

    static QMap<int, QString> DimTexts()
    {
        QMap<int, QString> texts = Texts();
        for (int n : { 1795, 1796, 1879, 1880, 1884, 1885, 1904, 1905, 1908, 1909, 1910, 1911, 1912, 1913,
                 1914, 1915, 2041, 2042, 2189, 2190, 2507, 2623, 2690, 2691, 2692, 2746, 3139, 3140, 3251,
                 3252, 3254, 3255, 3281, 3282, 3283, 3284, 3354, 3355, 3356, 3357, 3430, 3440, 3444, 3536,
                 3537, 3538, 3558, 3559, 3569, 3570 })
            texts.insert(n, QString("text %1").arg(n));
        // The control's own texts.
        for (int n : { 259, 261, 1738, 1739, 1740, 1741, 1742, 1743, 1746, 1750, 1764, 1765, 2371, 2428, 2429,
                 2430, 2431, 2461, 2462, 2463, 2464, 2465, 2466, 2467, 2468, 2469, 2470 })
            texts.insert(n, QString("text %1").arg(n));
        texts.insert(1766, "text 1766 %1");
        texts.insert(1706, "text 1706 %1");
        texts.insert(1707, "text 1707 %1");
        texts.insert(1883, "text 1883 %1 %2");
        texts.insert(3431, "text 3431 %1");
        return texts;
    }

    // Opens the screen from the window on top, as a switch of the program.
    DimTestScreen* Open(const QVariant& parameter = QVariant())
    {
        const bool opened = manager->SwitchToMethod(
            CSHWindowManager::WINDOW_DIMENSIONS, parameter, CJXWindowManager::GetTopWindowId());
        EXPECT_TRUE(opened);
        return Screen();
    }
    DimTestScreen* Screen() const
    {
        return dynamic_cast<DimTestScreen*>(
            manager->GetWindowCache().Take(CSHWindowManager::WINDOW_DIMENSIONS));
    }
    CSHFullMachineTrainControl* Control() const { return Screen() ? Screen()->m_pTrainControl : nullptr; }

    static QString Hint()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText()
                                                   : QString();
    }
    static int HintTimeout()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetTimeout() : -1;
    }

    // The value of the control's dimension, or null.
    static CBValue* ValueAt(CSHFullMachineTrainControl* control, int index, int* flags = nullptr)
    {
        QRect frame, text;
        QString prefix;
        int shown = 0;
        CBValue* value = control->GetBoundingRects(index, frame, text, prefix, shown);
        if (flags)
            *flags = shown;
        return value;
    }
    // Flags of the dimension that edits `value`; -1 when none does.
    static int FlagsOf(CSHFullMachineTrainControl* control, const CBValue* value)
    {
        for (int i = 0; i < control->GetNumberOfElements(); ++i) {
            int flags = 0;
            if (ValueAt(control, i, &flags) == value)
                return flags;
        }
        return -1;
    }

    // Every dimension the coupling's view offers gets a value.
    static void CompleteCoupling(int coupling)
    {
        Controller()->SetCurrentElementIndex(coupling);
        CSHFullMachineTrainControl filler;
        filler.ShowCurrentElement();
        for (int i = 0; i < filler.GetNumberOfElements(); ++i) {
            CBValue* value = ValueAt(&filler, i);
            if (value && !value->IsDefined())
                value->SetValueAndString(100.0 + i, QString::number(100 + i));
        }
    }
    // Three machines, every dimension entered, element 0 current.
    static void ThreeCompleteMachines()
    {
        CBMachine* third = Train()->AddMachineAt(Train()->GetNumberOfElements());
        ASSERT_NE(third, nullptr);
        third->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        third->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        CompleteCoupling(1);
        CompleteCoupling(3);
        Controller()->SetCurrentElementIndex(0);
    }
    static void AddMachines(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    }

    DimTestWindowManager* manager = nullptr;
};
