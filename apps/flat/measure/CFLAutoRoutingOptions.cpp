/*
 * A screen for choosing the automatic measurement route of the current grid work. A route control
 * shows the routing, and Enter opens a three-by-three card popup. Taking a card writes its
 * auto-routing flag and its primary and secondary moves straight into the work's measurement
 * parameters. The routing found on opening is kept so that Cancel, after a yes answer, can write
 * it back, while Clear turns routing off at once. Without a grid controller or work, the
 * parameters are left untouched.
 */
#include "apps/flat/measure/CFLAutoRoutingOptions.h"

#include "apps/flat/setup/CFLCardWidget.h"
#include "apps/flat/views/CFLRouteControl.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QVariant>

namespace {

using FlatRoute = CBWMeasurementParameters::ERouteMode;

// The cards in their order: identifier, pictures, hint and the routing each
// stands for.
struct FlatRoutingCard {
    int id;
    long picture;
    long pictureActive;
    int hint;
    // False only for the first card, which stands for routing off.
    bool automatic;
    // The route modes written into the parameters when the card is taken.
    FlatRoute primary;
    FlatRoute secondary;
};

// The first card is the off card, with mode 14 on both moves. Ids 2 and 3, and ids 6 and 7, are
// swapped against table order, so a card's id and its position in the popup differ for those four.
const FlatRoutingCard kFlatRoutingCards[] = {
    { 0, 0x09015010, 0x09015021, 5380, false, CBWMeasurementParameters::ROUTE_MODE_14,
        CBWMeasurementParameters::ROUTE_MODE_14 },
    { 1, 0x09015002, 0x09015013, 5381, true, CBWMeasurementParameters::ROUTE_MODE_0,
        CBWMeasurementParameters::ROUTE_MODE_2 },
    { 3, 0x09015003, 0x09015014, 5382, true, CBWMeasurementParameters::ROUTE_MODE_0,
        CBWMeasurementParameters::ROUTE_MODE_3 },
    { 2, 0x09015004, 0x09015015, 5383, true, CBWMeasurementParameters::ROUTE_MODE_1,
        CBWMeasurementParameters::ROUTE_MODE_2 },
    { 4, 0x09015005, 0x09015016, 5384, true, CBWMeasurementParameters::ROUTE_MODE_1,
        CBWMeasurementParameters::ROUTE_MODE_3 },
    { 5, 0x09015007, 0x09015018, 5385, true, CBWMeasurementParameters::ROUTE_MODE_2,
        CBWMeasurementParameters::ROUTE_MODE_0 },
    { 7, 0x09015006, 0x09015017, 5386, true, CBWMeasurementParameters::ROUTE_MODE_2,
        CBWMeasurementParameters::ROUTE_MODE_1 },
    { 6, 0x09015001, 0x09015012, 5387, true, CBWMeasurementParameters::ROUTE_MODE_3,
        CBWMeasurementParameters::ROUTE_MODE_0 },
    { 8, 0x09015000, 0x09015011, 5388, true, CBWMeasurementParameters::ROUTE_MODE_3,
        CBWMeasurementParameters::ROUTE_MODE_1 },
};

CBWMeasurementParameters* FlatRoutingParameters()
{
    // Null without a grid controller or without work; every caller then leaves the parameters
    // alone.
    if (!CJXSingleton<CWEGridController>::CheckInstance())
        return nullptr;
    CBWFlamiroWork* work = CJXSingleton<CWEGridController>::GetInstance()->GetWork();
    return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
}

void FlatRoutingWrite(
    CBWMeasurementParameters& parameters, bool automatic, FlatRoute primary, FlatRoute secondary)
{
    parameters.SetAutoRoutingEnabled(automatic);
    parameters.SetPrimaryMove(primary);
    parameters.SetSecondaryMove(secondary);
}

void FlatRoutingWriteOff(CBWMeasurementParameters& parameters)
{
    // Routing off means auto routing disabled and mode 14 on both moves, which CardForRouting maps
    // to the first card.
    FlatRoutingWrite(
        parameters, false, CBWMeasurementParameters::ROUTE_MODE_14, CBWMeasurementParameters::ROUTE_MODE_14);
}

} // namespace

// QRect corners are inclusive, so this rectangle is 220 by 50 pixels.
const QRect CFLAutoRoutingOptions::LABEL_RECT(QPoint(5, 24), QPoint(224, 73));
const QRect CFLAutoRoutingOptions::ROUTING_RECT(QPoint(227, 24), QPoint(314, 73));
const QRect CFLAutoRoutingOptions::POPUP_RECT(QPoint(155, 74), QPoint(314, 213));

void Ui_CFLAutoRoutingOptions::setupUi(QWidget* CFLAutoRoutingOptions)
{
    if (CFLAutoRoutingOptions->objectName().isEmpty())
        CFLAutoRoutingOptions->setObjectName(QStringLiteral("CFLAutoRoutingOptions"));
    // Both widgets are children of the screen, and their object names allow connectSlotsByName to
    // match slots.
    m_pRoutingSelector = new CFLCardWidget(CFLAutoRoutingOptions);
    m_pRoutingSelector->setObjectName(QStringLiteral("m_pRoutingSelector"));
    m_pRoutingIndicator = new CFLRouteControl(CFLAutoRoutingOptions);
    m_pRoutingIndicator->setObjectName(QStringLiteral("m_pRoutingIndicator"));
    retranslateUi(CFLAutoRoutingOptions);
    // The screen is 365 by 250 pixels unless its minimum size hint is larger in either direction.
    CFLAutoRoutingOptions->resize(QSize(365, 250).expandedTo(CFLAutoRoutingOptions->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CFLAutoRoutingOptions);
}

void Ui_CFLAutoRoutingOptions::retranslateUi(QWidget* CFLAutoRoutingOptions)
{
    CFLAutoRoutingOptions->setWindowTitle(QCoreApplication::translate("CFLAutoRoutingOptions", "MyWindow"));
}

CFLAutoRoutingOptions::CFLAutoRoutingOptions(QWidget* parent, Qt::WindowFlags flags)
    : CFLWindow(parent, flags)
{
    Init();
}

CFLAutoRoutingOptions::~CFLAutoRoutingOptions() = default;

void CFLAutoRoutingOptions::Init()
{
    setupUi(this);
    m_LabelFrame.LoadSelectionFrame();
    m_RoutingFrame.LoadSelectionFrame();
    m_PopupFrame.LoadSubmenuFrame();
    m_pRoutingIndicator->setGeometry(ROUTING_RECT);
    // The cards sit inside POPUP_RECT, inset on each side by the popup frame's margin plus 2
    // pixels.
    m_pRoutingSelector->setGeometry(
        POPUP_RECT.adjusted(m_PopupFrame.GetLeftMargin() + 2, m_PopupFrame.GetTopMargin() + 2,
            -(m_PopupFrame.GetRightMargin() + 2), -(m_PopupFrame.GetBottomMargin() + 2)));
    // A 3 by 3 grid holds the nine cards in table order, each using its active picture for two of
    // the picture arguments.
    m_pRoutingSelector->SetColumns(3);
    m_pRoutingSelector->SetRows(3);
    for (const FlatRoutingCard& card : kFlatRoutingCards)
        m_pRoutingSelector->AddCard(card.id, card.picture, card.pictureActive, card.pictureActive, QString(),
            CITranslator::Str(card.hint));
}

int CFLAutoRoutingOptions::CardForRouting(bool automatic, FlatRoute primary, FlatRoute secondary)
{
    // Routing off, or mode 14 on either move, maps to the off card. Example: automatic with
    // primary mode 1 and secondary mode 3 finds id 4. An automatic pair not in the table gives -1.
    if (!automatic || primary == CBWMeasurementParameters::ROUTE_MODE_14
        || secondary == CBWMeasurementParameters::ROUTE_MODE_14)
        return kFlatRoutingCards[0].id;
    for (const FlatRoutingCard& card : kFlatRoutingCards) {
        if (card.automatic && card.primary == primary && card.secondary == secondary)
            return card.id;
    }
    return -1;
}

void CFLAutoRoutingOptions::WindowOpen()
{
    CJXWindow::WindowOpen();
    OnLanguageChange();
    setFocus(Qt::OtherFocusReason);
    // The popup starts hidden and is opened only by Enter.
    m_pRoutingSelector->hide();
    // UniqueConnection keeps a repeated open from connecting the slots twice.
    connect(m_pRoutingSelector, &CFLCardWidget::signalEditRequest, this,
        &CFLAutoRoutingOptions::slotEditRequest, Qt::UniqueConnection);
    connect(m_pRoutingSelector, &CFLCardWidget::signalTabChanged, this, &CFLAutoRoutingOptions::slotTabChange,
        Qt::UniqueConnection);
    if (CBWMeasurementParameters* parameters = FlatRoutingParameters()) {
        // Kept so that Cancel can restore the routing found when the screen opened.
        m_eSavedPrimaryMove = parameters->GetPrimaryMove();
        m_eSavedSecondaryMove = parameters->GetSecondaryMove();
        m_bSavedAutoRouting = parameters->IsAutoRoutingEnabled();
    }
    const int card = CardForRouting(m_bSavedAutoRouting, m_eSavedPrimaryMove, m_eSavedSecondaryMove);
    // A -1 leaves the popup on whatever card it already shows.
    if (card >= 0)
        m_pRoutingSelector->SetCurrentCard(card);
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(5389));
}

void CFLAutoRoutingOptions::WindowClose()
{
    // The connections made on open are removed on close, so the next open makes them again.
    disconnect(
        m_pRoutingSelector, &CFLCardWidget::signalEditRequest, this, &CFLAutoRoutingOptions::slotEditRequest);
    disconnect(
        m_pRoutingSelector, &CFLCardWidget::signalTabChanged, this, &CFLAutoRoutingOptions::slotTabChange);
    CJXWindow::WindowClose();
}

void CFLAutoRoutingOptions::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5390));
}

void CFLAutoRoutingOptions::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    // The popup frame is drawn only while the card popup is shown.
    if (!m_pRoutingSelector->isHidden())
        m_PopupFrame.Paint(painter, POPUP_RECT);
    m_LabelFrame.Paint(painter, LABEL_RECT);
    m_RoutingFrame.Paint(painter, ROUTING_RECT);
    painter.drawText(LABEL_RECT.adjusted(5, 5, -5, -5), Qt::AlignVCenter, CITranslator::Str(5391));
}

bool CFLAutoRoutingOptions::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // Enter opens the popup, focuses it and shows its current card's hint. The key still goes
        // to the base handler afterwards, as it also does when the popup is already open.
        if (m_pRoutingSelector->isHidden()) {
            m_pRoutingSelector->show();
            repaint();
            m_pRoutingSelector->setFocus(Qt::OtherFocusReason);
            slotTabChange(m_pRoutingSelector);
        }
        return CFLWindow::OnHardKey(key);
    case WIDGET_KEY_BACK:
        if (!m_pRoutingSelector->isHidden()) {
            // Back takes the current card, as Enter on the popup does.
            CJXWidgetInterface::SendKeyEvent(m_pRoutingSelector, WIDGET_KEY_ENTER, 1);
            // Consumed here, so the base handler does not act on Back while the popup is open.
            return true;
        }
        return CFLWindow::OnHardKey(key);
    case WIDGET_KEY_CLEAR:
        // Clear turns routing off at once and selects the off card; without parameters, nothing
        // changes before the base handler runs.
        if (CBWMeasurementParameters* parameters = FlatRoutingParameters()) {
            FlatRoutingWriteOff(*parameters);
            m_pRoutingSelector->SetCurrentCard(kFlatRoutingCards[0].id);
            m_pRoutingIndicator->update();
        }
        return CFLWindow::OnHardKey(key);
    default:
        return CFLWindow::OnHardKey(key);
    }
}

void CFLAutoRoutingOptions::slotEditRequest(int a_ID, int a_InitialKey)
{
    CBWMeasurementParameters* parameters = FlatRoutingParameters();
    // A Clear key inside the popup selects the off card even without parameters. Any other key
    // writes the routing of the card with this id.
    if (a_InitialKey == WIDGET_KEY_CLEAR) {
        if (parameters)
            FlatRoutingWriteOff(*parameters);
        m_pRoutingSelector->SetCurrentCard(kFlatRoutingCards[0].id);
    } else if (parameters) {
        const FlatRoutingCard* chosen = nullptr;
        for (const FlatRoutingCard& card : kFlatRoutingCards) {
            if (card.id == a_ID)
                chosen = &card;
        }
        // An id that is missing from the table or above 8 turns routing off. Example: id 2 writes
        // automatic routing with modes 1 and 2.
        if (chosen && a_ID <= 8)
            FlatRoutingWrite(*parameters, chosen->automatic, chosen->primary, chosen->secondary);
        else
            FlatRoutingWriteOff(*parameters);
    }
    // Every path closes the popup, gives focus back to the screen and restores the screen's prompt
    // in the status line.
    setFocus(Qt::OtherFocusReason);
    m_pRoutingSelector->hide();
    repaint();
    m_pRoutingIndicator->update();
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(5389));
}

void CFLAutoRoutingOptions::slotTabChange(QWidget*)
{
    // Shows the hint of the card now current in the popup.
    CJXStatusBarWidget::ShowMessage(m_pRoutingSelector->GetCurrentCardHint());
}

void CFLAutoRoutingOptions::InitializeMenu(CJXMenu& menu)
{
    // Only Accept and Cancel are offered; no base menu setup runs here.
    menu.AddItem(MENU_ACCEPT, CITranslator::Str(5000), CITranslator::Str(5001),
        QIcon(CDSDisplayScheme::GetPixmap(0x04003004)), 0x04003004, -1);
    menu.AddItem(MENU_CANCEL, CITranslator::Str(3053), CITranslator::Str(5003),
        QIcon(CDSDisplayScheme::GetPixmap(0x04003006)), 0x04003006, -1);
    menu.SetDefaultItem(MENU_ACCEPT);
}

void CFLAutoRoutingOptions::OnMenuOption(int command)
{
    switch (command) {
    case MENU_ACCEPT:
        // Accept writes nothing, because each card was already written to the parameters when it
        // was taken.
        SwitchToPrevious(QVariant());
        break;
    case MENU_CANCEL:
        // No time-out: the changes are thrown away only on an answer.
        if (CJXMessageBox::YesNo(
                this, CITranslator::Str(5006), CJXMessageBox::BUTTON_YES, 0)
            == CJXMessageBox::BUTTON_YES) {
            // Yes writes back the routing saved on opening and leaves the screen; No stays on the
            // screen with the current routing.
            if (CBWMeasurementParameters* parameters = FlatRoutingParameters())
                FlatRoutingWrite(
                    *parameters, m_bSavedAutoRouting, m_eSavedPrimaryMove, m_eSavedSecondaryMove);
            SwitchToPrevious(QVariant());
        }
        break;
    default:
        CJXWindow::OnMenuOption(command);
        break;
    }
}
