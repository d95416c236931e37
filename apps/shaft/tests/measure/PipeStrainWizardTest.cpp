// The pipe-strain wizard: its class-wide state and what it stores in the
// coupling, the information screen (window 15) through the steps, and the
// sweep screen (window 16) on the real measurement screen with a sensor of
// the device layer's test family whose sweep the test completes.

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHPipeMeasurementWizardInformation.h"
#include "apps/shaft/measure/CSHPipeMeasurementWizardSweep.h"
#include "apps/shaft/measure/CSHPipeStrainWizardController.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QTimer>

namespace {

// Puts the wizard's class-wide state back to that of a program just started.
class PipeStrainWizardState : public CSHPipeStrainWizardController {
public:
    static void Clear()
    {
        m_eCurrentStep = STEP_NONE;
        m_eCouplingType = CBBaseCoupling::CT_SINGLE_PLAIN;
        m_iPreviousWindow = 0;
        GetFirstMeasurementData()->ClearMeasurementData();
        GetSecondMeasurementData()->ClearMeasurementData();
        GetFirstMeasurementData()->SetCoupling(nullptr);
        GetSecondMeasurementData()->SetCoupling(nullptr);
    }
    static void SetStep(EWizardStep step) { m_eCurrentStep = step; }
};

// A finished sweep: `points` angles 20 degrees apart and the sensor's
// ellipse coefficients, offset by `shift`.
void PipeStrainSweep(CBBrixelMeasurement& m, int points, double shift)
{
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    m.SetDistanceFromSensorToCoupling(100.0, "100");
    m.SetDistanceFromSensorToLaser(200.0, "200");
    for (int i = 0; i < points; ++i)
        m.AddMeasuredPoint(20.0 * i);
    m.SetARealPart(0.10 + shift);
    m.SetAImaginaryPart(-0.05 + shift);
    m.SetBRealPart(0.02);
    m.SetBImaginaryPart(0.01 + shift / 2);
}

// Records the texts a screen paints.
class PipeStrainTextEngine : public QPaintEngine {
public:
    PipeStrainTextEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class PipeStrainTextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 320;
        case PdmHeight:
            return 240;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return 0;
        }
    }
    mutable PipeStrainTextEngine engine;
};

// Answers each message box with the next answer by its position (0 yes or
// OK, 1 no, 2 cancel); without answers a box is left to its time-out.
class PipeStrainAnswerer {
public:
    PipeStrainAnswerer()
    {
        // A look every tick: a timer of no interval kept the event loop from
        // ever sleeping while the answerer lives.
        m_Timer.setInterval(k4test::kWaitTickMs);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<CJXMessageBox*>(widget);
                if (!box || !box->IsModalWindowActive() || box->property("seen").toBool())
                    continue;
                box->setProperty("seen", true);
                texts << box->GetText();
                if (answers.isEmpty())
                    continue;
                box->m_pLWList->SetSelectedItem(answers.takeFirst());
                CJXWidgetInterface::SendKeyEvent(box->m_pLWList, 0x3008, 0);
            }
        });
        m_Timer.start();
    }
    QList<int> answers;
    QStringList texts;

private:
    QTimer m_Timer;
};

// The screens the wizard starts from and leaves to are plain test windows.
class PipeStrainWindowManager : public MeasureWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 30002 || id == 30001 || id == 30010)
            return new MeasureTestWindow(id);
        return MeasureWindowManager::CreateWindow(id);
    }
};

// Where a label shows something, in its parent's coordinates: the place of
// its text, or the part of its picture that is not transparent.
QRect PipeStrainShownRect(const QLabel* label)
{
    const QRect room = label->contentsRect();
    if (!label->text().isEmpty()) {
        const QSize text = QFontMetrics(label->font()).size(0, label->text()).boundedTo(room.size());
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, room).translated(label->pos());
    }
    if (!label->pixmap())
        return QRect();
    const QImage image = label->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    QRect opaque;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                opaque |= QRect(x, y, 1, 1);
    const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), image.size(), room);
    return opaque.translated(placed.topLeft()).translated(label->pos());
}

// A label's picture and where it lies, in the label's parent's coordinates.
struct PipeStrainPlacedPicture {
    QImage image;
    QRect at;
};

PipeStrainPlacedPicture PipeStrainPicture(const QLabel* label)
{
    PipeStrainPlacedPicture picture;
    if (!label->pixmap())
        return picture;
    picture.image = label->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32);
    picture.at = QStyle::alignedRect(
        label->layoutDirection(), label->alignment(), picture.image.size(), label->contentsRect())
                     .translated(label->pos());
    return picture;
}

// The darkest and the lightest grey the picture shows in `area`.
QPair<int, int> PipeStrainGreys(const PipeStrainPlacedPicture& picture, const QRect& area)
{
    int darkest = 255;
    int lightest = 0;
    const QRect under = area.intersected(picture.at);
    for (int y = under.top(); y <= under.bottom(); ++y) {
        for (int x = under.left(); x <= under.right(); ++x) {
            const QRgb pixel = picture.image.pixel(x - picture.at.left(), y - picture.at.top());
            if (qAlpha(pixel) < 128)
                continue;
            darkest = qMin(darkest, qGray(pixel));
            lightest = qMax(lightest, qGray(pixel));
        }
    }
    return { darkest, lightest };
}

QList<int> PipeStrainMenuIds(CJXWindow* window, int* preselected = nullptr)
{
    CJXMenu menu(nullptr);
    window->InitializeMenu(menu);
    QList<int> ids;
    for (const CJXOptionListItem& item : menu.GetOptions().m_items)
        ids << item.m_iId;
    if (preselected)
        *preselected = menu.GetDefaultItem();
    return ids;
}

} // namespace

class PipeStrainWizardTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 1552, 1563, 1822, 1830, 2589, 2593, 2616, 3095, 3097, 3098, 3101, 3102, 3103, 3105, 3107,
                 3108, 3109, 3141, 3186, 3187, 3188, 3189, 3190, 3456, 9250 })
            texts.insert(n, QString("text %1").arg(n));
        k4test::UseEnglishTexts(texts);
        PipeStrainWizardState::Clear();
        Coupling()->SetDiameter(100.0, "100");
        // The test's window manager in place of the fixture's.
        ResetWindows();
        wizardManager = new PipeStrainWindowManager;
        manager = wizardManager;
        CJXWindowManager::s_pWindowManagerInstance = wizardManager;
        PutSensorOnChannel(CMDCommon::EDeviceType(1));
    }
    void TearDown() override
    {
        PipeStrainWizardState::Clear();
        MeasureTest::TearDown();
    }
    void ResetWindows()
    {
        k4test::DeleteWindowManager(CJXWindowManager::s_pWindowManagerInstance);
        manager = nullptr;
    }

    // The user is on window `id`; the wizard starts from there.
    void StartOn(int id)
    {
        ASSERT_TRUE(wizardManager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        wizardManager->switches.clear();
    }
    CJXWindow* Cached(int id)
    {
        CJXWindowCache& cache = wizardManager->GetWindowCache();
        if (!cache.Contains(id))
            return nullptr;
        CJXWindow* window = cache.Take(id);
        cache.Insert(id, window);
        return window;
    }
    CSHPipeMeasurementWizardInformation* Information()
    {
        return qobject_cast<CSHPipeMeasurementWizardInformation*>(Cached(15));
    }
    CSHPipeMeasurementWizardSweep* Sweep() { return qobject_cast<CSHPipeMeasurementWizardSweep*>(Cached(16)); }
    // Switches as the screens do and lets the zero timers run.
    bool Switch(int id, const QVariant& parameter = QVariant())
    {
        const bool done = CJXWindowManager::SwitchTo(id, parameter);
        Settle();
        return done;
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    static int Top() { return CJXWindowManager::GetTopWindowId(); }
    static int Step() { return int(CSHPipeStrainWizardController::GetCurrentStep()); }
    static void AddPipeStrain(CBCoupling* coupling)
    {
        CBBrixelMeasurement first;
        CBBrixelMeasurement second;
        PipeStrainSweep(first, 5, 0.0);
        PipeStrainSweep(second, 5, 0.02);
        CBPipeStrainMeasurement check;
        check.SetMeasurements(first, second);
        check.SetCoupling(coupling);
        ASSERT_TRUE(coupling->AddPipeStrainMeasurement(check));
    }
    // Completes the sweep on the sweep screen as the sensor's controller
    // does: the measured angles reach the screen, which evaluates them.
    void CompleteSweep(int points, double shift)
    {
        CSHPipeMeasurementWizardSweep* sweep = Sweep();
        ASSERT_NE(sweep, nullptr);
        CSHMeasurementOvalController* controller = sweep->GetCurrentOvalController();
        CBBrixelMeasurement& m = controller->GetModel()->GetMeasurement();
        // Each sweep starts from an empty measurement.
        m.ClearMeasurementData();
        PipeStrainSweep(m, points, shift);
        Q3ValueList<double> angles;
        for (int i = 0; i < points; ++i)
            angles.append(20.0 * i);
        controller->PropagateAngleDistrubution(angles);
        Settle();
    }
    // The wizard opened from window 30002 and taken to the given step of
    // the information screen.
    void OpenWizardAt(int step)
    {
        StartOn(CSHWindowManager::WINDOW_COUPLING_RESULTS);
        ASSERT_TRUE(Switch(15));
        PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::EWizardStep(step));
        Information()->UpdateStep();
        wizardManager->switches.clear();
    }

    PipeStrainWindowManager* wizardManager = nullptr;
};

// ---- the wizard's memory --------------------------------------------------------------

TEST_F(PipeStrainWizardTest, StepsAdvanceFromOneToSixAndNoFurther)
{
    // A program just started has no step, and Next does not make one.
    EXPECT_EQ(Step(), 0);
    CSHPipeStrainWizardController::NextStep();
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(CSHPipeStrainWizardController::IsMeasurementStep());

    CSHPipeStrainWizardController::Reset();
    QList<int> steps;
    QList<bool> measuring;
    QList<bool> last;
    for (int i = 0; i < 7; ++i) {
        steps << Step();
        measuring << CSHPipeStrainWizardController::IsMeasurementStep();
        last << CSHPipeStrainWizardController::IsLastStep();
        CSHPipeStrainWizardController::NextStep();
    }
    EXPECT_EQ(steps, QList<int>({ 1, 2, 3, 4, 5, 6, 6 }));
    EXPECT_EQ(measuring, QList<bool>({ false, false, true, false, true, false, false }));
    EXPECT_EQ(last, QList<bool>({ false, false, false, false, false, true, true }));
    // Making an object starts the wizard anew.
    CSHPipeStrainWizardController restart;
    EXPECT_EQ(Step(), 1);
}

TEST_F(PipeStrainWizardTest, TheSecondMeasurementReplacesEveryStoredPipeStrainMeasurement)
{
    CBCoupling* coupling = Coupling();
    // Two from a loaded document.
    AddPipeStrain(coupling);
    AddPipeStrain(coupling);
    ASSERT_EQ(coupling->GetNumberOfPipeStrainMeasurements(), 2u);

    // Leftovers of an earlier run are cleared by a new first measurement.
    PipeStrainSweep(*CSHPipeStrainWizardController::GetSecondMeasurementData(), 3, 0.5);
    CSHPipeStrainWizardController::Reset();
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT);
    CBBrixelMeasurement first;
    PipeStrainSweep(first, 5, 0.0);
    CSHPipeStrainWizardController::SetMeasurementData(first);
    CBBrixelMeasurement* kept = CSHPipeStrainWizardController::GetFirstMeasurementData();
    EXPECT_EQ(kept->GetNumberOfMeasuredPoints(true), 5);
    EXPECT_DOUBLE_EQ(kept->GetARealPart(), 0.10);
    EXPECT_EQ(kept->GetCoupling(), coupling);
    EXPECT_TRUE(kept->GetTime().isValid());
    // The coupling's sensor set-up is taken over.
    EXPECT_DOUBLE_EQ(kept->GetDistanceFromSensorToLaser().GetValue(), 200.0);
    EXPECT_EQ(CSHPipeStrainWizardController::GetSecondMeasurementData()->GetNumberOfMeasuredPoints(true), 0);
    EXPECT_EQ(coupling->GetNumberOfPipeStrainMeasurements(), 2u);

    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_SECOND_MEASUREMENT);
    CBBrixelMeasurement second;
    PipeStrainSweep(second, 6, 0.03);
    CSHPipeStrainWizardController::SetMeasurementData(second);
    ASSERT_EQ(coupling->GetNumberOfPipeStrainMeasurements(), 1u);
    CBPipeStrainMeasurement* stored = coupling->GetPipeStrainMeasurementAt(0);
    EXPECT_EQ(stored->GetFirstMeasurement().GetNumberOfMeasuredPoints(true), 5);
    EXPECT_EQ(stored->GetSecondMeasurement().GetNumberOfMeasuredPoints(true), 6);
    EXPECT_DOUBLE_EQ(stored->GetSecondMeasurement().GetARealPart(), 0.13);

    // The texts are the stored change in the coupling's format, per direction.
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double a = 0.0;
        double b = 0.0;
        ASSERT_TRUE(stored->GetPipeStrainResults(a, b, direction));
        QString first;
        QString second;
        coupling->FormatResultUnitPrecision(a, b, first, second);
        EXPECT_EQ(CSHPipeStrainWizardController::GetPipeStrainFirstValueText(direction), first) << direction;
        EXPECT_EQ(CSHPipeStrainWizardController::GetPipeStrainSecondValueText(direction), second) << direction;
        EXPECT_NE(first, QString("---"));
        QString before;
        QString beforeSecond;
        CSHPipeStrainWizardController::GetFirstMeasurementResultTexts(before, beforeSecond, direction);
        QString after;
        QString afterSecond;
        CSHPipeStrainWizardController::GetSecondMeasurementResultTexts(after, afterSecond, direction);
        EXPECT_FALSE(before.isEmpty());
        EXPECT_FALSE(afterSecond.isEmpty());
    }
    // The vertical change differs from the horizontal one: the shift is not the same in both.
    EXPECT_NE(CSHPipeStrainWizardController::GetPipeStrainFirstValueText(DIRECTION_X),
        CSHPipeStrainWizardController::GetPipeStrainFirstValueText(DIRECTION_Y));
}

TEST_F(PipeStrainWizardTest, WithoutAFirstMeasurementNothingIsStored)
{
    CBCoupling* coupling = Coupling();
    AddPipeStrain(coupling);
    CSHPipeStrainWizardController::Reset();
    // A first measurement without points.
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT);
    CBBrixelMeasurement empty;
    CSHPipeStrainWizardController::SetMeasurementData(empty);
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_SECOND_MEASUREMENT);
    CBBrixelMeasurement second;
    PipeStrainSweep(second, 5, 0.03);
    CSHPipeStrainWizardController::SetMeasurementData(second);
    ASSERT_EQ(coupling->GetNumberOfPipeStrainMeasurements(), 1u);
    EXPECT_EQ(coupling->GetPipeStrainMeasurementAt(0)->GetSecondMeasurement().GetARealPart(), 0.10 + 0.02);

    // Outside the measurement steps only the coupling type is taken.
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_RELEASE_BOLTS);
    CBBrixelMeasurement third;
    PipeStrainSweep(third, 5, 0.07);
    CSHPipeStrainWizardController::SetMeasurementData(third);
    EXPECT_EQ(CSHPipeStrainWizardController::GetCouplingType(), CBBaseCoupling::CT_SPACER);
    EXPECT_EQ(CSHPipeStrainWizardController::GetSecondMeasurementData()->GetARealPart(), 0.13);
    EXPECT_EQ(coupling->GetNumberOfPipeStrainMeasurements(), 1u);
}

TEST_F(PipeStrainWizardTest, OnlyASpacerCouplingOfKnownLengthGivesASpacerLength)
{
    struct SCase {
        CBBaseCoupling::ECouplingType type;
        bool length;
        double spacer;
    };
    const SCase cases[] = {
        { CBBaseCoupling::CT_SPACER, true, 350.0 },
        { CBBaseCoupling::CT_SPACER, false, 0.0 },
        { CBBaseCoupling::CT_SHORT_FLEX, true, 0.0 },
        { CBBaseCoupling::CT_CARDAN, true, 0.0 },
    };
    for (const SCase& c : cases) {
        CBCoupling* coupling = Coupling();
        coupling->SetCouplingType(c.type);
        if (c.length)
            coupling->SetCouplingLength(350.0, "350");
        else
            coupling->GetCouplingLength().SetValue(-999.666);
        CSHPipeStrainWizardController::Reset();
        PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT);
        CBBrixelMeasurement first;
        PipeStrainSweep(first, 5, 0.0);
        first.SetSpacerLength(12.0);
        CSHPipeStrainWizardController::SetMeasurementData(first);
        PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_SECOND_MEASUREMENT);
        CSHPipeStrainWizardController::SetMeasurementData(first);
        ASSERT_EQ(coupling->GetNumberOfPipeStrainMeasurements(), 1u) << c.type;
        CBPipeStrainMeasurement* stored = coupling->GetPipeStrainMeasurementAt(0);
        EXPECT_EQ(stored->GetFirstMeasurement().GetSpacerLength(), c.spacer) << c.type << c.length;
        EXPECT_EQ(stored->GetSecondMeasurement().GetSpacerLength(), c.spacer) << c.type << c.length;
        EXPECT_EQ(CSHPipeStrainWizardController::GetCouplingType(), c.type);
    }
}

TEST_F(PipeStrainWizardTest, WithoutAStoredMeasurementThereIsNoResultToSkipTo)
{
    CSHPipeStrainWizardController::Reset();
    EXPECT_FALSE(CSHPipeStrainWizardController::HasPipeStrainMeasurement());
    EXPECT_FALSE(CSHPipeStrainWizardController::SkipToResults());
    EXPECT_EQ(Step(), 1);
    // No pipe-strain measurement: empty texts, not the undefined text.
    EXPECT_EQ(CSHPipeStrainWizardController::GetPipeStrainFirstValueText(DIRECTION_Y), QString());
    EXPECT_EQ(CSHPipeStrainWizardController::GetPipeStrainSecondValueText(DIRECTION_X), QString());
    QString a("x");
    QString b("y");
    CSHPipeStrainWizardController::GetFirstMeasurementResultTexts(a, b, DIRECTION_X);
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());

    // A stored measurement whose values are unknown shows the undefined text.
    CBPipeStrainMeasurement unknown;
    CBBrixelMeasurement none;
    unknown.SetMeasurements(none, none);
    ASSERT_TRUE(Coupling()->AddPipeStrainMeasurement(unknown));
    EXPECT_EQ(CSHPipeStrainWizardController::GetPipeStrainFirstValueText(DIRECTION_Y), QString("---"));
    EXPECT_TRUE(CSHPipeStrainWizardController::SkipToResults());
    EXPECT_EQ(Step(), 6);

    // Without the train controller there is no coupling at all.
    CSHPipeStrainWizardController::Reset();
    CJXSingleton<CSHTrainController>::DestroyInstance();
    EXPECT_FALSE(CSHPipeStrainWizardController::SkipToResults());
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(CSHPipeStrainWizardController::GetPipeStrainFirstValueText(DIRECTION_Y), QString());
    CBBrixelMeasurement m;
    PipeStrainSweep(m, 5, 0.0);
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT);
    CSHPipeStrainWizardController::SetMeasurementData(m);
    EXPECT_EQ(CSHPipeStrainWizardController::GetFirstMeasurementData()->GetNumberOfMeasuredPoints(true), 0);
}

// ---- the information screen ------------------------------------------------------------

TEST_F(PipeStrainWizardTest, OpeningWithoutParameterRestartsAndRemembersTheWindowBelow)
{
    StartOn(CSHWindowManager::WINDOW_COUPLING_RESULTS);
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_RELEASE_BOLTS);
    ASSERT_TRUE(Switch(15));
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(CSHPipeStrainWizardController::GetPreviousWindow(), 30002);
    EXPECT_EQ(screen->m_pLTitleText->text(), Text(3097));
    EXPECT_EQ(screen->m_pLInformation->text(), Text(3098));
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(3105));
    EXPECT_EQ(StatusText(), Text(2616));

    // The sweep screen's return keeps the step; 0 or a word start anew.
    struct SCase {
        QVariant parameter;
        int step;
    };
    const SCase cases[] = {
        { QVariant(true), 4 },
        { QVariant(4), 4 },
        { QVariant(0), 1 },
        { QVariant(QString("again")), 1 },
    };
    for (const SCase& c : cases) {
        PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_RELEASE_BOLTS);
        CSHPipeStrainWizardController::SetPreviousWindow(30001);
        screen->SetParameter(c.parameter);
        screen->WindowOpen();
        EXPECT_EQ(Step(), c.step) << c.parameter.toString().toStdString();
        EXPECT_EQ(CSHPipeStrainWizardController::GetPreviousWindow(), c.step == 1 ? 30002 : 30001);
    }
    EXPECT_EQ(screen->m_pLTitleText->text(), Text(3097));
}

TEST_F(PipeStrainWizardTest, AStoredResultIsAnnouncedAndReachedWithTheResultsKey)
{
    OpenWizardAt(1);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    // Without a stored result: command 1347 does nothing, the results key
    // leaves as on every screen (after the question).
    screen->OnMenu(1347);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Top(), 15);
    {
        PipeStrainAnswerer answerer;
        answerer.answers = { 1 };
        EXPECT_TRUE(screen->OnHardKey(0x300C));
        EXPECT_EQ(answerer.texts, QStringList { Text(3107) });
        EXPECT_EQ(wizardManager->switches, QList<int> {});
        EXPECT_EQ(Top(), 15);
    }

    AddPipeStrain(Coupling());
    screen->UpdateStep();
    EXPECT_EQ(screen->m_pLInformation->text(), Text(3098) + Text(3186));
    struct SCase {
        const char* name;
        bool key;
    };
    for (const SCase& c : { SCase { "results key", true }, SCase { "command 1347", false } }) {
        PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_WELCOME);
        screen->UpdateStep();
        if (c.key)
            EXPECT_TRUE(screen->OnHardKey(0x300C));
        else
            screen->OnMenu(1347);
        EXPECT_EQ(Step(), 6) << c.name;
        EXPECT_EQ(screen->m_pLTitleText->text(), Text(3189)) << c.name;
        EXPECT_EQ(screen->m_pLNext->text(), Text(3095)) << c.name;
        EXPECT_EQ(screen->m_pLExit->text(), Text(1552)) << c.name;
        EXPECT_FALSE(screen->m_pLVAngle->isHidden()) << c.name;
        EXPECT_EQ(HintText(), Text(3190)) << c.name;
    }
    // The values of both directions, the direction icons of a horizontal train.
    const QString vertical = CSHPipeStrainWizardController::GetPipeStrainFirstValueText(DIRECTION_Y);
    const QString horizontal = CSHPipeStrainWizardController::GetPipeStrainSecondValueText(DIRECTION_X);
    EXPECT_NE(vertical, QString("---"));
    EXPECT_TRUE(screen->m_pLVAngle->text().startsWith(vertical)) << screen->m_pLVAngle->text().toStdString();
    EXPECT_TRUE(screen->m_pLHResult->text().startsWith(horizontal)) << screen->m_pLHResult->text().toStdString();
    EXPECT_EQ(screen->m_pLVIcon->pixmap()->toImage(), CDSDisplayScheme::GetPixmap(0x80050b6).toImage());
    // Next in the last step ends the wizard without a question.
    PipeStrainAnswerer answerer;
    EXPECT_TRUE(screen->OnHardKey(0x3008));
    Settle();
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_EQ(Top(), 30002);
}

TEST_F(PipeStrainWizardTest, ResultIconsFollowTheCouplingFormat)
{
    struct SCase {
        int format;
        long first;
        long second;
    };
    const SCase cases[] = {
        { 0, 0x8004016, 0 },
        { 1, 0x8004016, 0 },
        { 2, 0x8004016, 0x8004014 },
        { 10, 0x8004016, 0x8004014 },
        { 4, 0x8004060, 0x800405f },
        { 5, 0x8004063, 0x8004064 },
        { 6, 0x8004084, 0x8004085 },
        { 11, 0, 0 },
        { -1, 0, 0 },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CSHPipeMeasurementWizardInformation::GetResultIcon(true, c.format), c.first) << c.format;
        EXPECT_EQ(CSHPipeMeasurementWizardInformation::GetResultIcon(false, c.format), c.second) << c.format;
    }
    // A cardan coupling's result table and a format without second value.
    Coupling()->SetCouplingType(CBBaseCoupling::CT_CARDAN);
    AddPipeStrain(Coupling());
    OpenWizardAt(6);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->m_pLInformation->pixmap(), nullptr);
    EXPECT_EQ(screen->m_pLInformation->pixmap()->toImage(), CDSDisplayScheme::GetPixmap(0x8013011).toImage());
}

TEST_F(PipeStrainWizardTest, ButtonsToggleAndOkFollowsTheSelectedOne)
{
    OpenWizardAt(1);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    const QImage cancel = CDSDisplayScheme::GetPixmap(0x3001003).toImage();
    const QImage cancelSelected = CDSDisplayScheme::GetPixmap(0x3001004).toImage();
    EXPECT_EQ(screen->m_pLExitBackground->pixmap()->toImage(), cancel);
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003 }) {
        const int before = screen->GetSelectedButton();
        EXPECT_TRUE(screen->OnJoystick(key));
        EXPECT_NE(screen->GetSelectedButton(), before) << key;
    }
    ASSERT_TRUE(screen->OnJoystick(0x3000));
    EXPECT_EQ(screen->GetSelectedButton(), 1);
    EXPECT_EQ(StatusText(), Text(3108));
    EXPECT_EQ(screen->m_pLExitBackground->pixmap()->toImage(), cancelSelected);

    // Next by the menu: the right button is selected again at the new step.
    screen->OnMenuOption(1);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(screen->GetSelectedButton(), 0);
    EXPECT_EQ(screen->m_pLExitBackground->pixmap()->toImage(), cancel);
    EXPECT_EQ(screen->m_pLTitleText->text(), Text(3101));
    EXPECT_EQ(screen->m_pLStepImage->pixmap()->toImage(), CDSDisplayScheme::GetPixmap(0x8013003).toImage());
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    EXPECT_EQ(Step(), 2);

    // OK on the left button leaves after the question: No stays, Yes leaves.
    ASSERT_TRUE(screen->OnJoystick(0x3003));
    {
        PipeStrainAnswerer answerer;
        answerer.answers = { 1 };
        EXPECT_TRUE(screen->OnHardKey(0x3008));
        EXPECT_EQ(answerer.texts, QStringList { Text(3107) });
        EXPECT_EQ(Top(), 15);
        EXPECT_EQ(Step(), 2);
    }
    PipeStrainAnswerer answerer;
    answerer.answers = { 0 };
    EXPECT_TRUE(screen->OnHardKey(0x3008));
    Settle();
    EXPECT_EQ(answerer.texts, QStringList { Text(3107) });
    EXPECT_EQ(Top(), 30002);
}

// The result's two keys: the one chosen shows it as Finish does at the
// start (the Print key stayed grey, with no frame), its caption stands on
// the key clear of any mark (the back arrow stood on "Pr"), and the status
// line names the keys that move the choice (it said up and down).
TEST_F(PipeStrainWizardTest, TheResultsChosenKeyShowsAndItsKeysAreNamed)
{
    AddPipeStrain(Coupling());
    OpenWizardAt(6);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetSelectedButton(), 0);
    EXPECT_EQ(StatusText(), Text(3109));
    // The result's hint lies over the keys until a key is pressed.
    EXPECT_EQ(HintText(), Text(3190));
    CJXHintWidget::HideMessage();
    // A point of each key's face away from its caption: Print is written
    // from the left, Finish to the right.
    const QRect print = screen->m_pLExitBackground->geometry();
    const QRect finish = screen->m_pLNextBackground->geometry();
    const QPoint printFace(print.right() - 6, print.center().y());
    const QPoint finishFace(finish.left() + 6, finish.center().y());
    const QImage before = screen->grab().toImage();
    ASSERT_TRUE(screen->OnJoystick(0x3000));
    EXPECT_EQ(screen->GetSelectedButton(), 1);
    EXPECT_EQ(StatusText(), Text(9250));
    const QImage after = screen->grab().toImage();
    const QColor chosen = before.pixelColor(finishFace);
    EXPECT_EQ(after.pixelColor(printFace), chosen) << after.pixelColor(printFace).name().toStdString();
    EXPECT_EQ(before.pixelColor(printFace), after.pixelColor(finishFace));
    EXPECT_NE(after.pixelColor(finishFace), chosen);

    // The caption on its key, on a plain part of it, in both states.
    for (bool chosen : { true, false }) {
        const PipeStrainPlacedPicture key = PipeStrainPicture(screen->m_pLExitBackground);
        const QRect caption = PipeStrainShownRect(screen->m_pLExit);
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_TRUE(key.at.contains(caption)) << chosen;
        const QPair<int, int> greys = PipeStrainGreys(key, caption);
        EXPECT_LE(greys.second - greys.first, 20) << chosen << " " << greys.first << "-" << greys.second;
        // Right takes the choice to Finish, left back to Print.
        ASSERT_TRUE(screen->OnJoystick(chosen ? 0x3001 : 0x3000));
    }
    EXPECT_EQ(screen->GetSelectedButton(), 1);

    // Right again: Finish chosen, and Enter finishes.
    ASSERT_TRUE(screen->OnJoystick(0x3001));
    EXPECT_EQ(StatusText(), Text(3109));
}

// The result table: each value on a light ground of its own row, away from
// the table's lines, and every picture inside the table's frame (the first
// value stood black on the dark header band, the second across its edge,
// the values against the right frame line, the direction pictures over the
// left one).
TEST_F(PipeStrainWizardTest, TheResultsValuesAndPicturesStandInTheirTableCells)
{
    AddPipeStrain(Coupling());
    // Formats of two values (four rows filled, with their pictures) and of
    // one, on the cardan coupling's table.
    struct SCase {
        CBBaseCoupling::ECouplingType type;
        CBBaseCoupling::ECouplingFormat format;
        int values;
    };
    for (const SCase& c : { SCase { CBBaseCoupling::CT_SHORT_FLEX, CBBaseCoupling::CF_GAP_OFFSET, 4 },
             SCase { CBBaseCoupling::CT_SPACER, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT, 4 },
             SCase { CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CF_GAP, 2 } }) {
        const CBBaseCoupling::ECouplingType type = c.type;
        Coupling()->SetCouplingType(type);
        Coupling()->SetCouplingFormat(c.format);
        ASSERT_EQ(Coupling()->GetCouplingFormat(), c.format) << type;
        OpenWizardAt(6);
        CSHPipeMeasurementWizardInformation* screen = Information();
        ASSERT_NE(screen, nullptr);
        const PipeStrainPlacedPicture table = PipeStrainPicture(screen->m_pLInformation);
        ASSERT_FALSE(table.image.isNull()) << type;
        QList<QRect> values;
        for (QLabel* value : { screen->m_pLVAngle, screen->m_pLVResult, screen->m_pLHAngle, screen->m_pLHResult }) {
            const std::string name = value->objectName().toStdString();
            if (value->text().isEmpty())
                continue;
            const QRect shown = PipeStrainShownRect(value);
            EXPECT_TRUE(table.at.contains(shown)) << name << " " << type;
            // A few pixels clear all round: a value touching the frame
            // reads as cut.
            const QPair<int, int> greys = PipeStrainGreys(table, shown.adjusted(-4, -2, 4, 2));
            EXPECT_LE(greys.second - greys.first, 20) << name << " lies on a line or an edge " << type;
            const int ink = qGray(value->palette().color(value->foregroundRole()).rgb());
            EXPECT_GE(greys.first - ink, 110) << name << " on a ground too dark to read " << type;
            for (const QRect& other : values)
                EXPECT_FALSE(other.intersects(shown)) << name;
            values << shown;
        }
        EXPECT_EQ(values.size(), c.values) << type;
        for (QLabel* picture : { screen->m_pLVIcon, screen->m_pLHIcon, screen->m_pLVAngleIcon, screen->m_pLVOffsetIcon,
                 screen->m_pLHAngleIcon, screen->m_pLHOffsetIcon }) {
            const std::string name = picture->objectName().toStdString();
            const QRect shown = PipeStrainShownRect(picture);
            if (shown.isEmpty())
                continue;
            EXPECT_TRUE(table.at.contains(shown)) << name << " " << type;
            const QPair<int, int> greys = PipeStrainGreys(table, shown);
            EXPECT_LE(greys.second - greys.first, 20) << name << " stands on a line of the table " << type;
            for (const QRect& value : values)
                EXPECT_FALSE(value.intersects(shown)) << name;
        }
    }
}

TEST_F(PipeStrainWizardTest, MenuHasNextAndExitThenNextAndPrint)
{
    OpenWizardAt(4);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_pLTitleText->text(), Text(3103));
    EXPECT_EQ(screen->m_pLInformation->text(), Text(3456));
    int preselected = 0;
    EXPECT_EQ(PipeStrainMenuIds(screen, &preselected), QList<int>({ 1, 2 }));
    EXPECT_EQ(preselected, 1);
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_RESULTS);
    EXPECT_EQ(PipeStrainMenuIds(screen, &preselected), QList<int>({ 1, 3 }));
    EXPECT_EQ(preselected, 1);

    // The meta-object knows the form part and the two finished-message slots.
    EXPECT_EQ(screen->qt_metacast("Ui::CSHPipeMeasurementWizardInformation"),
        static_cast<Ui::CSHPipeMeasurementWizardInformation*>(screen));
    EXPECT_GE(screen->metaObject()->indexOfSlot("slotShowFinishedPrintMessage()"), 0);
    EXPECT_GE(screen->metaObject()->indexOfSlot("slotShowFinishedSavingMessage()"), 0);
}

TEST_F(PipeStrainWizardTest, WithoutACouplingTheResultShowsTheEmptyTable)
{
    OpenWizardAt(1);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    CJXSingleton<CSHTrainController>::DestroyInstance();
    PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::STEP_RESULTS);
    screen->UpdateStep();
    ASSERT_NE(screen->m_pLInformation->pixmap(), nullptr);
    EXPECT_EQ(screen->m_pLInformation->pixmap()->toImage(), CDSDisplayScheme::GetPixmap(0x8013008).toImage());
    for (QLabel* label : { screen->m_pLVAngle, screen->m_pLHAngle, screen->m_pLVResult, screen->m_pLHResult,
             screen->m_pLVIcon, screen->m_pLHIcon })
        EXPECT_TRUE(label->isHidden()) << label->objectName().toStdString();
}

// ---- the sweep screen ---------------------------------------------------------------------

TEST_F(PipeStrainWizardTest, TheSweepScreenOutsideAMeasurementStepRestartsTheWizard)
{
    for (int step : { 1, 2, 4, 6 }) {
        OpenWizardAt(step);
        PipeStrainAnswerer answerer;
        ASSERT_TRUE(Switch(16)) << step;
        EXPECT_EQ(Top(), 15) << step;
        EXPECT_EQ(Step(), 1) << step;
        EXPECT_EQ(CSHPipeStrainWizardController::GetPreviousWindow(), 30002) << step;
        EXPECT_TRUE(answerer.texts.isEmpty()) << step;
    }
}

TEST_F(PipeStrainWizardTest, TwoGoodSweepsStoreThePipeStrainAndShowTheResult)
{
    AddPipeStrain(Coupling());
    AddPipeStrain(Coupling());
    OpenWizardAt(2);
    CSHPipeMeasurementWizardInformation* screen = Information();
    ASSERT_NE(screen, nullptr);
    PipeStrainAnswerer answerer;
    // Next in step 2 opens the sweep screen without a question.
    EXPECT_TRUE(screen->OnHardKey(0x3008));
    Settle();
    ASSERT_EQ(Top(), 16);
    EXPECT_EQ(Step(), 3);
    CSHPipeMeasurementWizardSweep* sweep = Sweep();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->GetTitleLabel()->text(), Text(3105));
    const long measurementsBefore = Coupling()->GetNumberOfMeasurements();

    // A sweep of too little rotation stays with text 1927.
    CompleteSweep(2, 0.0);
    EXPECT_EQ(Top(), 16);
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(StatusText(), Text(1927));
    EXPECT_EQ(sweep->GetCurrentOvalController()->GetState(), CJXMeasurementController::SMS_FINISHED);

    CompleteSweep(5, 0.0);
    EXPECT_EQ(Top(), 15);
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(screen->m_pLTitleText->text(), Text(3103));
    EXPECT_EQ(CSHPipeStrainWizardController::GetFirstMeasurementData()->GetNumberOfMeasuredPoints(true), 5);
    EXPECT_EQ(Coupling()->GetNumberOfPipeStrainMeasurements(), 2u);

    EXPECT_TRUE(screen->OnHardKey(0x3008));
    Settle();
    ASSERT_EQ(Top(), 16);
    EXPECT_EQ(Step(), 5);
    CompleteSweep(5, 0.04);
    EXPECT_EQ(Top(), 15);
    EXPECT_EQ(Step(), 6);
    ASSERT_EQ(Coupling()->GetNumberOfPipeStrainMeasurements(), 1u);
    EXPECT_DOUBLE_EQ(Coupling()->GetPipeStrainMeasurementAt(0)->GetSecondMeasurement().GetARealPart(), 0.14);
    // The wizard's measurements are not the coupling's alignment measurements.
    EXPECT_EQ(Coupling()->GetNumberOfMeasurements(), measurementsBefore);
    EXPECT_EQ(screen->m_pLTitleText->text(), Text(3189));
    EXPECT_FALSE(screen->m_pLVAngle->text().isEmpty());
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join("; ").toStdString();
}

TEST_F(PipeStrainWizardTest, SweepTitleMenuAndKeysFollowTheStep)
{
    ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
    CouplingAt(3)->SetDistFromSensorToCoupling(100.0, "100");
    CouplingAt(3)->SetDistFromSensorToLaser(200.0, "200");
    CouplingAt(3)->SetDiameter(100.0, "100");
    OpenWizardAt(2);
    Information()->ProceedToNextStep();
    Settle();
    CSHPipeMeasurementWizardSweep* sweep = Sweep();
    ASSERT_NE(sweep, nullptr);
    ASSERT_EQ(Top(), 16);

    struct SCase {
        int step;
        int title;
        bool sensorItem;
    };
    EXPECT_GE(sweep->metaObject()->indexOfSlot("slotExitPipeStrainWizard()"), 0);
    EXPECT_GE(sweep->metaObject()->indexOfSlot("PaintWidget(QPainter&,QRect)"), 0);
    for (const SCase& c : { SCase { 3, 3187, true }, SCase { 5, 3188, false } }) {
        PipeStrainWizardState::SetStep(CSHPipeStrainWizardController::EWizardStep(c.step));
        PipeStrainTextDevice device;
        {
            QPainter painter(&device);
            sweep->PaintWidget(painter, QRect(0, 0, 320, 240));
        }
        EXPECT_TRUE(device.engine.texts.contains(Text(c.title))) << device.engine.texts.join("; ").toStdString();
        EXPECT_TRUE(device.engine.texts.contains(Text(1830))) << c.step;
        const QList<int> ids = PipeStrainMenuIds(sweep);
        EXPECT_EQ(ids.contains(CSHMeasurement::MENU_SENSOR_SELECTION), c.sensorItem) << c.step;
        EXPECT_TRUE(ids.contains(20)) << c.step;
        EXPECT_FALSE(ids.contains(CSHMeasurement::MENU_NEXT_COUPLING)) << c.step;
    }
    // Long joystick keys neither step to the other coupling nor warn.
    const int element = Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    for (int key : { 0x3004, 0x3005, 0x3006, 0x3007 })
        EXPECT_TRUE(sweep->OnJoystickLong(key)) << key;
    sweep->SwitchToNextElement();
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), element);
    EXPECT_EQ(Top(), 16);

    // Leaving asks 3107: No stays, Yes leaves and restarts the wizard.
    {
        PipeStrainAnswerer answerer;
        answerer.answers = { 1 };
        EXPECT_TRUE(sweep->OnHardKey(0x3009));
        EXPECT_EQ(answerer.texts, QStringList { Text(3107) });
        EXPECT_EQ(Top(), 16);
        EXPECT_EQ(Step(), 5);
    }
    PipeStrainAnswerer answerer;
    answerer.answers = { 0 };
    sweep->OnMenu(20);
    Settle();
    EXPECT_EQ(answerer.texts, QStringList { Text(3107) });
    EXPECT_EQ(Top(), 30002);
    EXPECT_EQ(Step(), 1);
}

// The action key at the lower right stands inside the window's frame line:
// drawn against the right edge it ran over the line to the screen's edge.
TEST_F(PipeStrainWizardTest, TheSweepScreensActionKeyStandsInsideTheFrame)
{
    OpenWizardAt(2);
    Information()->ProceedToNextStep();
    Settle();
    CSHPipeMeasurementWizardSweep* sweep = Sweep();
    ASSERT_NE(sweep, nullptr);
    ASSERT_EQ(Top(), 16);
    const QImage key = CDSDisplayScheme::GetPixmap(0x3001006).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(key.isNull());
    QImage shown(sweep->size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        sweep->PaintWidget(painter, shown.rect());
    }
    // A row through the key's face above its caption.
    const int row = shown.height() - key.height() - 14 + 2;
    const QRgb face = key.pixel(key.width() / 2, 2);
    int rightmost = -1;
    for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, row) == face)
            rightmost = x;
    ASSERT_GE(rightmost, shown.width() / 2) << "the key is drawn at the lower right";
    EXPECT_LT(rightmost, shown.width() - 2);
    // The frame line at the key's height as just above the key (the
    // background's shading changes it a little from row to row).
    const int edge = shown.width() - 1;
    const QColor line = shown.pixelColor(edge, row);
    const QColor above = shown.pixelColor(edge, row - key.height());
    EXPECT_LE(qAbs(line.red() - above.red()) + qAbs(line.green() - above.green()) + qAbs(line.blue() - above.blue()),
        12)
        << line.name().toStdString() << " " << above.name().toStdString();
}

TEST_F(PipeStrainWizardTest, ASensorChangeAsksBeforeLeavingThroughTheDimensions)
{
    devtest::TestDeviceScript script;
    script.reportedType = CMDCommon::EDeviceType(2);
    families.Install(CMDCommon::EDeviceType(2), script);
    const int gyrenta = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::EDeviceType(2), CJXPort::PORT_RS232_2);
    ASSERT_GE(gyrenta, 0);
    const int brixel = CMDSensorModel::GetInstance()->GetChannelInterfaceId(0);
    OpenWizardAt(2);
    Information()->ProceedToNextStep();
    Settle();
    CSHPipeMeasurementWizardSweep* sweep = Sweep();
    ASSERT_NE(sweep, nullptr);
    ASSERT_EQ(Step(), 3);
    const QVariantList back { 15, QString("sensorchanged") };
    {
        // No: the wizard keeps its step with the new sensor.
        PipeStrainAnswerer answerer;
        answerer.answers = { 0, 1 };
        sweep->ChangeSensor(gyrenta);
        Settle();
        EXPECT_EQ(answerer.texts, QStringList({ "text 3396 text 3251", Text(3107) }));
        EXPECT_EQ(CSHTrainController::GetCurrentDeviceType(), 2);
        EXPECT_EQ(Top(), 16);
        EXPECT_EQ(Step(), 3);
    }
    // Yes: through the dimensions screen, the wizard starts again.
    PipeStrainAnswerer answerer;
    answerer.answers = { 0, 0 };
    sweep->ChangeSensor(brixel);
    Settle();
    EXPECT_EQ(answerer.texts, QStringList({ "text 3396 text 3252", Text(3107) }));
    EXPECT_EQ(Top(), 30000);
    ASSERT_FALSE(wizardManager->parameters.isEmpty());
    EXPECT_EQ(wizardManager->parameters.last().toList(), back);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Coupling()->GetNumberOfPipeStrainMeasurements(), 0u);
}
