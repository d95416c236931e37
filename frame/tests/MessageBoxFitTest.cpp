// Every kind of message box, with the shipped pictures, fonts and the longest
// English texts its callers show, fits the 320 x 240 screen with its text and
// its buttons, also when a caller hands in a control inside a screen.

#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/ShippedTexts.h"
#include "tests/support/TestSupport.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Finds the message box whose modal loop is running by scanning every live widget; returns null
// before the run begins, which makes FitTestWhenRunning retry.
CJXMessageBox* FitTestRunningBox()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<CJXMessageBox*>(widget);
        if (box && box->IsModalWindowActive())
            return box;
    }
    return nullptr;
}

// Each zero-delay shot checks for a running box and reschedules itself until one appears, with no
// deadline, so `act` runs inside the box's own modal loop.
void FitTestWhenRunning(const std::function<void(CJXMessageBox*)>& act)
{
    QTimer::singleShot(0, [act] {
        if (CJXMessageBox* box = FitTestRunningBox())
            act(box);
        else
            FitTestWhenRunning(act);
    });
}

// What of a running box lies outside the screen or outside what its
// parent shows; empty when all of it is seen.
QStringList FitTestFaults(CJXMessageBox* box, const QWidget& screen, bool buttons)
{
    QStringList faults;
    // The box origin is mapped into screen coordinates, so a box on the control is checked against
    // the whole 320 x 240 area; a box at 10,5 inside the control sits at 160,65 on the screen.
    const QRect onScreen(box->mapTo(&screen, QPoint(0, 0)), box->size());
    if (!QRect(0, 0, 320, 240).contains(onScreen))
        faults << QString("box %1,%2 %3x%4 leaves the screen")
                      .arg(onScreen.x())
                      .arg(onScreen.y())
                      .arg(onScreen.width())
                      .arg(onScreen.height());
    // A child widget is cut to its parent.
    if (QWidget* parent = box->parentWidget()) {
        // geometry() is in parent coordinates, so it is compared with the parent's own rect, which
        // starts at 0,0.
        if (!parent->rect().contains(box->geometry()))
            faults << "box cut by its parent";
    }
    const QRect inside = box->rect();
    // The icon label, the text label and the option list must each lie within the box's rect.
    for (QWidget* part : { static_cast<QWidget*>(box->m_pLIcon), static_cast<QWidget*>(box->m_pLText),
             static_cast<QWidget*>(box->m_pLWList) }) {
        if (!inside.contains(part->geometry()))
            faults << part->objectName() + " outside the box";
    }
    const QLabel* text = box->m_pLText;
    // The wrapped text is measured at the label's own width with a 10000-pixel height limit, so
    // the height is not clipped, and then compared with the label's size. A 200-wide label whose
    // text wraps to five 15-pixel lines needs 200 x 75.
    const QRect needed = QFontMetrics(text->font())
                             .boundingRect(QRect(0, 0, text->width(), 10000), Qt::AlignLeft | Qt::TextWordWrap,
                                 text->text());
    if (needed.width() > text->width() || needed.height() > text->height())
        faults << QString("text needs %1x%2 in %3x%4")
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(text->width())
                      .arg(text->height());
    // Callers pass false for Panel boxes, so only the other kinds must show at least one option.
    if (buttons && box->m_pLWList->GetContent().m_items.isEmpty())
        faults << "no buttons";
    return faults;
}

class MessageBoxFitTest : public testing::Test {
protected:
    // The earlier scheme is removed before generated data is loaded and a new one is initialised.
    // The shipped English texts are then installed so the ids in the cases resolve to real
    // strings.
    void SetUp() override
    {
        CDSDisplayScheme::RemoveScheme();
        // The step length is never awaited: each box is checked and ended from the first pass of
        // its loop.
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        k4test::UseEnglishTexts(k4test::ShippedEnglishTexts(QString::fromUtf8(K4_SOURCE_DIR)));
        screen.setGeometry(0, 0, 320, 240);
        // A control in the right half of a screen, as the train's.
        control.setParent(&screen);
        // The control spans x 150 to 309 and y 60 to 169, so a box centred on it must still keep
        // within the screen.
        control.setGeometry(150, 60, 160, 110);
        screen.show();
    }
    void TearDown() override
    {
        // Destroying the status bar singleton means the next test starts without the one these
        // boxes used.
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        // Unsets DBDIR so no value of it carries into later tests.
        qunsetenv("DBDIR");
    }

    QWidget screen;
    QWidget control;
};

} // namespace

TEST_F(MessageBoxFitTest, EveryKindWithItsLongestTextFitsTheScreenWithItsButtons)
{
    // Each case pairs a label for the box kind, a text id translated at run time, and a call that
    // shows that kind. The label feeds the trace and decides whether buttons are required.
    struct Case {
        const char* kind;
        int text;
        std::function<int(QWidget*, const QString&)> show;
    };
    const QList<Case> cases = {
        { "Warn", 2371, [](QWidget* p, const QString& t) { return CJXMessageBox::Warn(p, t, -1, false); } },
        { "Warn", 2249, [](QWidget* p, const QString& t) { return CJXMessageBox::Warn(p, t, -1, false); } },
        { "Warn", 2556, [](QWidget* p, const QString& t) { return CJXMessageBox::Warn(p, t, -1, false); } },
        { "Info", 2509, [](QWidget* p, const QString& t) { return CJXMessageBox::Info(p, t, -1, false); } },
        { "Panel", 3539, [](QWidget* p, const QString& t) { return CJXMessageBox::Panel(p, t, 5, false); } },
        { "YesNo", 3389,
            [](QWidget* p, const QString& t) { return CJXMessageBox::YesNo(p, t, CJXMessageBox::BUTTON_YES, -1); } },
        { "YesNo", 2754,
            [](QWidget* p, const QString& t) { return CJXMessageBox::YesNo(p, t, CJXMessageBox::BUTTON_YES, -1); } },
        { "WorkflowAssistantYesNo", 2690,
            [](QWidget* p, const QString& t) {
                return CJXMessageBox::WorkflowAssistantYesNo(p, t, CJXMessageBox::BUTTON_YES, -1);
            } },
        { "OkCancel", 3333,
            [](QWidget* p, const QString& t) {
                return CJXMessageBox::OkCancel(p, t, CJXMessageBox::BUTTON_OK, -1);
            } },
        { "QuestionYesNoCancel", 3333,
            [](QWidget* p, const QString& t) {
                return CJXMessageBox::QuestionYesNoCancel(p, t, CJXMessageBox::BUTTON_YES, -1);
            } },
    };
    for (const Case& c : cases) {
        // Each case runs twice, on the bare screen and on the control, whose offset and smaller
        // size are what the parent and screen checks catch.
        for (QWidget* parent : { &screen, &control }) {
            SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.text)
                + (parent == &control ? " on a control" : " on the screen"));
            const QString text = CITranslator::Str(c.text);
            // An empty translation would make the fit pass trivially, so the case stops there.
            ASSERT_FALSE(text.isEmpty());
            QStringList faults;
            // Scheduled before the call, because show blocks in its modal loop. The check runs
            // from inside that loop, records the faults and ends the box with 0 so that show
            // returns.
            FitTestWhenRunning([&](CJXMessageBox* box) {
                faults = FitTestFaults(box, screen, std::string(c.kind) != "Panel");
                box->ModalExit(0);
            });
            c.show(parent, text);
            // The faults were captured by reference and filled before show returned.
            EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
        }
    }
}
