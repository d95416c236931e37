/*
 * Lets the user pick one of five dial-gauge set-up types and edit that set-up's dimensions,
 * working on the document train's set-up or, with no train, on one it creates itself. The table of
 * types supplies each type's name and pictures, both for the cycling button and for the checkable
 * menu entries. The button and the menu both write the type into the set-up, then repaint the
 * button and refresh the control. Opening connects the control's and button's signals and closing
 * disconnects them, so the two calls must alternate. A hard key leaves for the targets screen,
 * passing along whether the set-up is still undefined.
 */
#include "apps/shaft/setup/CSHTargetsAsDialGaugeSetup.h"

#include "apps/shaft/results/CSHTargetsAsDialGaugeSetupControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>

namespace {

// One row per set-up type: the text id of its name, the picture id for its menu entry and the
// picture id shown on the button.
struct SSetupScreenType {
    int name;
    long menuIcon;
    long button;
};

// Set-up types 1 to 5.
const SSetupScreenType kSetupScreenTypes[5] = {
    { K4_TEXT(2035), 0x800B00E, 0x800B002 },
    { K4_TEXT(2036), 0x800B010, 0x800B005 },
    { K4_TEXT(2037), 0x800B00D, 0x800B003 },
    { K4_TEXT(2038), 0x800B00F, 0x800B004 },
    { K4_TEXT(2039), 0x800B011, 0x800B006 },
};
// Picture id the button shows when it has focus, the same for every type.
const long kSetupScreenButtonFocus = 0x800B001;
const long kSetupScreenMenuIcon = 0x8009029;
const long kSetupScreenDimensionsIcon = 0x8009003;
// How long, in seconds, the hint announcing a completed set-up stays up.
const int kSetupScreenHintSeconds = 10;

// Types outside 1 to 5 have no row in kSetupScreenTypes, so this check guards every indexing of
// the table by type - 1.
bool SetupScreenKnownType(int type)
{
    return type >= 1 && type <= 5;
}

} // namespace

void Ui_CSHTargetsAsDialGaugeSetup::setupUi(CJXWindow* CSHTargetsAsDialGaugeSetup)
{
    if (CSHTargetsAsDialGaugeSetup->objectName().isEmpty())
        CSHTargetsAsDialGaugeSetup->setObjectName(QStringLiteral("CSHTargetsAsDialGaugeSetup"));
    // The form's own size is 167 by 113, enlarged only where the layout's minimum size hint is
    // bigger.
    CSHTargetsAsDialGaugeSetup->resize(167, 113);
    gridLayout = new QGridLayout(CSHTargetsAsDialGaugeSetup);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pTargetsAsDialGaugeSetupControl = new CSHTargetsAsDialGaugeSetupControl(CSHTargetsAsDialGaugeSetup, {});
    m_pTargetsAsDialGaugeSetupControl->setObjectName(QStringLiteral("m_pTargetsAsDialGaugeSetupControl"));
    // The button is a child of the control rather than a layout item, so it keeps the fixed
    // geometry set here until WindowOpen moves it to 0, 0.
    m_pPBEnableButton = new CJXEnableDisableButton(m_pTargetsAsDialGaugeSetupControl, "m_pPBEnableButton");
    m_pPBEnableButton->setObjectName(QStringLiteral("m_pPBEnableButton"));
    m_pPBEnableButton->setGeometry(QRect(QPoint(20, 10), QPoint(106, 38)));
    gridLayout->addWidget(m_pTargetsAsDialGaugeSetupControl, 0, 0, 1, 1);
    retranslateUi(CSHTargetsAsDialGaugeSetup);
    const QSize size = QSize(167, 113).expandedTo(CSHTargetsAsDialGaugeSetup->minimumSizeHint());
    CSHTargetsAsDialGaugeSetup->resize(size);
    QMetaObject::connectSlotsByName(CSHTargetsAsDialGaugeSetup);
}

void Ui_CSHTargetsAsDialGaugeSetup::retranslateUi(CJXWindow* CSHTargetsAsDialGaugeSetup)
{
    CSHTargetsAsDialGaugeSetup->setWindowTitle(
        QApplication::translate("CSHTargetsAsDialGaugeSetup", "MyWindow"));
}

CSHTargetsAsDialGaugeSetup::CSHTargetsAsDialGaugeSetup(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
    setupUi(this);
    // The form is smaller than the display; the screen keeps the display's size.
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

CSHTargetsAsDialGaugeSetup::~CSHTargetsAsDialGaugeSetup()
{
    // Only the set-up made here has no parent; the train's belongs to the train.
    if (m_pSetup && !m_pSetup->parent())
        delete m_pSetup.data();
}

void CSHTargetsAsDialGaugeSetup::ShowSetupType(CJXEnableDisableButton* button, int type)
{
    if (!button)
        return;
    if (!SetupScreenKnownType(type)) {
        button->setText(QString());
        return;
    }
    // Row index is type - 1: type 3 reads the third row.
    const SSetupScreenType& row = kSetupScreenTypes[type - 1];
    // The same picture is passed for both the enabled and the disabled state, so the button looks
    // the same either way.
    const QPixmap picture = CDSDisplayScheme::GetPixmap(row.button);
    button->SetEnableDisablePixmaps(picture, picture, CDSDisplayScheme::GetPixmap(kSetupScreenButtonFocus));
    button->setText(CITranslator::Str(row.name));
    button->update();
}

bool CSHTargetsAsDialGaugeSetup::OnHardKey(int key)
{
    // The set-up counts as undefined when there is none at all, and in that case the targets
    // screen gets true as its argument; a defined set-up sends an empty variant.
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        if (!m_pSetup || !m_pSetup->IsDialGaugeSetupDefined())
            SwitchTo(WINDOW_DIAL_GAUGE_TARGETS, QVariant(true));
        else
            SwitchTo(WINDOW_DIAL_GAUGE_TARGETS, QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

void CSHTargetsAsDialGaugeSetup::WindowCreated()
{
    CJXWindow::WindowCreated();
    if (m_pTargetsAsDialGaugeSetupControl)
        m_pTargetsAsDialGaugeSetupControl->show();
}

void CSHTargetsAsDialGaugeSetup::WindowOpen()
{
    // The document train's set-up always wins. Without a train, a set-up is created only when none
    // is held yet, so one made on an earlier opening is kept. The destructor deletes it because it
    // has no parent.
    if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        m_pSetup = &train->GetTrainProperties().GetGaugeSetup();
    else if (!m_pSetup)
        m_pSetup = new CBDialGaugeSetup();

    CSHTargetsAsDialGaugeSetupControl* control = m_pTargetsAsDialGaugeSetupControl;
    if (control)
        connect(control, &CJXBDimensionsControl::signalDimensionModified, this,
            &CSHTargetsAsDialGaugeSetup::slotDimensionModified);
    CJXWindow::WindowOpen();
    OnLanguageChange();

    if (control) {
        // Asks for the current coupling only when the train controller singleton exists. With no
        // coupling, the spacer flag is false.
        CBCoupling* coupling = CJXSingleton<CSHTrainController>::GetInstance()
            ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
            : nullptr;
        control->SetSpacerCoupling(coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_SPACER);
        control->SetShowSag(false);
        control->SetDialGaugeSetup(m_pSetup);
        control->SetFocusedElement(1);
        control->UpdateControl();
    }
    // Reset on every opening, so the completion hint in slotDimensionModified can appear once per
    // visit.
    m_bSetupCompletionAnnounced = false;
    RenewButton(false);

    if (m_pPBEnableButton) {
        m_pPBEnableButton->move(0, 0);
        m_pPBEnableButton->SetTextRect(QRect(QPoint(35, 0), QPoint(304, 43)));
        m_pPBEnableButton->SetHintText(CITranslator::Str(2033));
        m_pPBEnableButton->setEnabled(true);
        m_pPBEnableButton->ShowTextAlways(true);
        connect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHTargetsAsDialGaugeSetup::slotFocusedNextPrevChild);
        connect(m_pPBEnableButton, &QAbstractButton::clicked, this,
            &CSHTargetsAsDialGaugeSetup::slotEnableButtonClicked);
        // The button takes focus first, and the control takes it again just below. When the
        // control exists, it ends up focused.
        m_pPBEnableButton->setFocus(Qt::OtherFocusReason);
    }
    if (control) {
        control->SetFocusInLoop(false);
        control->setFocus(Qt::OtherFocusReason);
    }
}

void CSHTargetsAsDialGaugeSetup::WindowClose()
{
    if (m_pTargetsAsDialGaugeSetupControl)
        disconnect(m_pTargetsAsDialGaugeSetupControl, &CJXBDimensionsControl::signalDimensionModified, this,
            &CSHTargetsAsDialGaugeSetup::slotDimensionModified);
    if (m_pPBEnableButton) {
        disconnect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHTargetsAsDialGaugeSetup::slotFocusedNextPrevChild);
        disconnect(m_pPBEnableButton, &QAbstractButton::clicked, this,
            &CSHTargetsAsDialGaugeSetup::slotEnableButtonClicked);
    }
    CJXWindow::WindowClose();
}

void CSHTargetsAsDialGaugeSetup::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    // Repaints the button for the current type, so a language switch also renames the type shown.
    SetTitle(CITranslator::Str(2034));
    if (m_pSetup)
        ShowSetupType(m_pPBEnableButton, int(m_pSetup->GetGaugeSetupType()));
}

void CSHTargetsAsDialGaugeSetup::InitializeMenu(CJXMenu& menu)
{
    // With no set-up the current type is 0, which matches no entry, so none is checked.
    const int current = m_pSetup ? int(m_pSetup->GetGaugeSetupType()) : 0;
    menu.AddItem(MENU_SETUP, CITranslator::Str(2227), CITranslator::Str(2228),
        QIcon(CDSDisplayScheme::GetPixmap(kSetupScreenMenuIcon)), 0, -1);
    for (int type = 1; type <= 5; ++type) {
        const SSetupScreenType& row = kSetupScreenTypes[type - 1];
        // Menu ids run from MENU_FIRST_TYPE upward: type 1 gets id 3 and type 5 gets id 7, and
        // OnMenu reverses this mapping.
        menu.AddCheckableSubItem(MENU_FIRST_TYPE + type - 1, MENU_SETUP, CITranslator::Str(row.name),
            CITranslator::Str(2033), QIcon(CDSDisplayScheme::GetPixmap(row.menuIcon)),
            type == current ? Qt::Checked : Qt::Unchecked, row.menuIcon, type);
    }
    menu.AddItem(MENU_DIMENSIONS, CITranslator::Str(1777), CITranslator::Str(1778),
        QIcon(CDSDisplayScheme::GetPixmap(kSetupScreenDimensionsIcon)), kSetupScreenDimensionsIcon, -1);
}

void CSHTargetsAsDialGaugeSetup::OnMenu(int command)
{
    if (command >= MENU_FIRST_TYPE && command <= MENU_LAST_TYPE) {
        if (m_pSetup)
            m_pSetup->SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType(command - MENU_FIRST_TYPE + 1));
        RenewButton(false);
        if (m_pTargetsAsDialGaugeSetupControl)
            m_pTargetsAsDialGaugeSetupControl->UpdateControl();
        return;
    }
    // MENU_FIRST_SCREEN opens the dimensions screen, the same as the dimensions entry.
    if (command == MENU_DIMENSIONS || command == MENU_FIRST_SCREEN) {
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    }
    CSHWindow::OnMenu(command);
}

void CSHTargetsAsDialGaugeSetup::RenewButton(bool step)
{
    if (!m_pPBEnableButton || !m_pSetup)
        return;
    int type = int(m_pSetup->GetGaugeSetupType());
    if (step && SetupScreenKnownType(type)) {
        // Cycles 1 to 5 and wraps: type 3 becomes 4, and type 5 becomes 5 % 5 + 1 = 1. An unknown
        // type is left unchanged and shown with empty text.
        type = type % 5 + 1;
        m_pSetup->SetGaugeSetupType(CBDialGaugeSetup::EDialGaugeSetupType(type));
    }
    ShowSetupType(m_pPBEnableButton, type);
}

void CSHTargetsAsDialGaugeSetup::slotFocusedNextPrevChild(bool a_bNext)
{
    CSHTargetsAsDialGaugeSetupControl* control = m_pTargetsAsDialGaugeSetupControl;
    if (!control)
        return;
    // Backwards the last field the set-up shows.
    control->SetFocusedElement(a_bNext ? 0 : qMax(0, control->GetNumberOfElements() - 1));
}

void CSHTargetsAsDialGaugeSetup::slotEnableButtonClicked()
{
    RenewButton(true);
    if (m_pTargetsAsDialGaugeSetupControl)
        m_pTargetsAsDialGaugeSetupControl->UpdateControl();
}

void CSHTargetsAsDialGaugeSetup::slotDimensionModified(int)
{
    // Stays silent once the hint has been shown, and also while the set-up is still undefined. The
    // first edit that completes the set-up shows the hint.
    if (m_bSetupCompletionAnnounced || !m_pSetup || !m_pSetup->IsDialGaugeSetupDefined())
        return;
    ShowHintMessage(CITranslator::Str(2620), kSetupScreenHintSeconds);
    m_bSetupCompletionAnnounced = true;
}
