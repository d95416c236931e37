/*
 * Builds and runs the modal popup that computes a thermal growth from a chosen material, an
 * initial and a final temperature and a length. Run stores the target position in the data object,
 * refreshes texts and the result line, then blocks in ModalExec. After that, EditGrowthValue or
 * EditFixationGrowth copies a defined growth into the caller's double or into the current
 * machine's fixation value. The three value labels are bound to the data object's shared values,
 * and each change recomputes the result line. Keys and the popup menu decide how the modal loop
 * ends: accepted, cancelled, or cancelled with the key passed on to the screen.
 */
#include "apps/shaft/setup/CSHThermalGrowthCalculator.h"

#include "frame/editors/CJXEditorPopupMenu.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueLabel.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "frame/widgets/CJXLabelWithFocus.h"
#include "frame/widgets/CJXPixmapBar.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QFocusEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace {

// Renders the calculator bar skin at the given size, focused or grey. An empty size still yields a
// 1×1 pixmap. If the bar fails to load, the picture stays filled with transparency.
QPixmap CalculatorBarPicture(bool focused, const QSize& size)
{
    QPixmap picture(size.isEmpty() ? QSize(1, 1) : size);
    picture.fill(Qt::transparent);
    CJXPixmapBar bar;
    if (focused ? bar.LoadFocusedThermalCalculator() : bar.LoadGreyThermalCalculator()) {
        QPainter painter(&picture);
        bar.Paint(painter, QRect(QPoint(0, 0), size));
    }
    return picture;
}

} // namespace

// Lays out the popup with fixed geometry: the caption and the material selector on top, then three
// caption/value rows 30 pixels apart, then the result line.
void Ui_CSHThermalGrowthCalculator::setupUi(QWidget* CSHThermalGrowthCalculator)
{
    if (CSHThermalGrowthCalculator->objectName().isEmpty())
        CSHThermalGrowthCalculator->setObjectName(QStringLiteral("CSHThermalGrowthCalculator"));
    const QFont font = CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(10));
    m_pLMaterialSelectionCaption = new QLabel(CSHThermalGrowthCalculator);
    m_pLMaterialSelectionCaption->setObjectName(QStringLiteral("m_pLMaterialSelectionCaption"));
    m_pLMaterialSelectionCaption->setGeometry(QRect(10, 30, 71, 20));
    m_pLMaterialSelectionCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLMaterialSelectionCaption->setFont(font);
    m_pLMaterialSelection = new CJXLabelWithFocus(CSHThermalGrowthCalculator);
    m_pLMaterialSelection->setObjectName(QStringLiteral("m_pLMaterialSelection"));
    m_pLMaterialSelection->setGeometry(QRect(10, 50, 251, 20));
    m_pLMaterialSelection->setAlignment(Qt::AlignCenter);
    m_pLMaterialSelection->setFocusPolicy(Qt::TabFocus);
    m_pLMaterialSelection->setFont(font);
    m_pLInitialTemp = new QLabel(CSHThermalGrowthCalculator);
    m_pLInitialTemp->setObjectName(QStringLiteral("m_pLInitialTemp"));
    m_pLInitialTemp->setGeometry(QRect(10, 80, 131, 20));
    m_pLInitialTemp->setFont(font);
    m_pInitialTemp = new CJXBValueLabel(CSHThermalGrowthCalculator);
    m_pInitialTemp->setObjectName(QStringLiteral("m_pInitialTemp"));
    m_pInitialTemp->setGeometry(QRect(150, 80, 110, 20));
    m_pLFinalTemp = new QLabel(CSHThermalGrowthCalculator);
    m_pLFinalTemp->setObjectName(QStringLiteral("m_pLFinalTemp"));
    m_pLFinalTemp->setGeometry(QRect(10, 110, 131, 20));
    m_pLFinalTemp->setFont(font);
    m_pFinalTemp = new CJXBValueLabel(CSHThermalGrowthCalculator);
    m_pFinalTemp->setObjectName(QStringLiteral("m_pFinalTemp"));
    m_pFinalTemp->setGeometry(QRect(150, 110, 110, 20));
    m_pLLength = new QLabel(CSHThermalGrowthCalculator);
    m_pLLength->setObjectName(QStringLiteral("m_pLLength"));
    m_pLLength->setGeometry(QRect(10, 140, 131, 20));
    m_pLLength->setFont(font);
    m_pLength = new CJXBValueLabel(CSHThermalGrowthCalculator);
    m_pLength->setObjectName(QStringLiteral("m_pLength"));
    m_pLength->setGeometry(QRect(150, 140, 110, 20));
    // Value labels draw their text inset by 3 pixels on each side, so the 110×20 labels get a text
    // rect at x 3 with width 104 and full height.
    for (CJXBValueLabel* label : { m_pInitialTemp, m_pFinalTemp, m_pLength }) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFocusPolicy(Qt::TabFocus);
        label->SetTextRect(QRect(3, 0, label->width() - 6, label->height()));
    }
    m_pLResult = new CJXLabelWithBackground(CSHThermalGrowthCalculator);
    m_pLResult->setObjectName(QStringLiteral("m_pLResult"));
    m_pLResult->setGeometry(QRect(10, 170, 250, 20));
    m_pLResult->setAlignment(Qt::AlignCenter);
    m_pLResult->setFont(CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(266)));
    // Tab order runs material, initial, final, length; the joystick handlers and slotUpdateResults
    // step focus along this chain.
    QWidget::setTabOrder(m_pLMaterialSelection, m_pInitialTemp);
    QWidget::setTabOrder(m_pInitialTemp, m_pFinalTemp);
    QWidget::setTabOrder(m_pFinalTemp, m_pLength);
    retranslateUi(CSHThermalGrowthCalculator);
    // The popup is 270×200 unless the minimum size hint asks for more in either direction.
    const QSize size = QSize(CSHThermalGrowthCalculator::POPUP_WIDTH, CSHThermalGrowthCalculator::POPUP_HEIGHT)
                           .expandedTo(CSHThermalGrowthCalculator->minimumSizeHint());
    CSHThermalGrowthCalculator->resize(size);
}

void Ui_CSHThermalGrowthCalculator::retranslateUi(QWidget*)
{
    // Placeholders of the form; the popup sets its texts before it shows.
    m_pLMaterialSelectionCaption->setText(QStringLiteral("Material"));
    m_pLInitialTemp->setText(QStringLiteral("Initial"));
    m_pLFinalTemp->setText(QStringLiteral("Final"));
    m_pLLength->setText(QStringLiteral("Length"));
}

// The data object gets no parent and no name. Its inputs are static, so the labels are bound to
// whatever values an earlier calculator left. ApplySkins runs after setupUi because the skins are
// rendered at each widget's final size.
CSHThermalGrowthCalculator::CSHThermalGrowthCalculator(QWidget* parent)
    : CJXTitledPopup(parent)
    , m_Data(nullptr, nullptr)
{
    setupUi(this);
    m_pInitialTemp->SetValue(m_Data.GetInitialTemperature());
    m_pFinalTemp->SetValue(m_Data.GetTargetTemperature());
    m_pLength->SetValue(m_Data.GetLength());
    ApplySkins();
    connect(m_pLMaterialSelection, &CJXLabelWithFocus::signalEdit, this,
        &CSHThermalGrowthCalculator::slotShowMaterialPopUp);
    for (CJXBValueLabel* label : { m_pInitialTemp, m_pFinalTemp, m_pLength })
        connect(label, &CJXBValueLabel::signalValueChanged, this, &CSHThermalGrowthCalculator::slotUpdateResults);
}

// Undoes the constructor's connections, label by label.
CSHThermalGrowthCalculator::~CSHThermalGrowthCalculator()
{
    disconnect(m_pLMaterialSelection, &CJXLabelWithFocus::signalEdit, this,
        &CSHThermalGrowthCalculator::slotShowMaterialPopUp);
    for (CJXBValueLabel* label : { m_pInitialTemp, m_pFinalTemp, m_pLength })
        disconnect(label, &CJXBValueLabel::signalValueChanged, this, &CSHThermalGrowthCalculator::slotUpdateResults);
}

// Value labels and the material selector get a grey and a focused skin, while the result line gets
// only a grey one.
void CSHThermalGrowthCalculator::ApplySkins()
{
    for (CJXBValueLabel* label : { m_pInitialTemp, m_pFinalTemp, m_pLength }) {
        label->SetBackground(CalculatorBarPicture(false, label->size()));
        label->SetFocusedBackground(CalculatorBarPicture(true, label->size()));
    }
    m_pLMaterialSelection->SetBackground(CalculatorBarPicture(false, m_pLMaterialSelection->size()));
    m_pLMaterialSelection->SetFocusedBackground(CalculatorBarPicture(true, m_pLMaterialSelection->size()));
    m_pLResult->SetBackground(CalculatorBarPicture(false, m_pLResult->size()));
}

// Replaces the form's placeholders with the translated title, captions, status hints and editor
// hints. RefreshContents calls this on every run, so these texts follow the current language,
// though the material names keep the language they were built in.
void CSHThermalGrowthCalculator::OnLanguageChange()
{
    SetTitle(CITranslator::Str(3336));
    m_pLMaterialSelectionCaption->setText(CITranslator::Str(3337));
    m_pLInitialTemp->setText(CITranslator::Str(3338));
    m_pLFinalTemp->setText(CITranslator::Str(3339));
    m_pLLength->setText(CITranslator::Str(3340));
    m_pInitialTemp->SetStatusHint(CITranslator::Str(3341));
    m_pFinalTemp->SetStatusHint(CITranslator::Str(3342));
    m_pLength->SetStatusHint(CITranslator::Str(3343));
    m_pLMaterialSelection->m_strStatusBarMessage = CITranslator::Str(3344);
    m_pInitialTemp->SetEditorHint(CITranslator::Str(3345));
    m_pFinalTemp->SetEditorHint(CITranslator::Str(3346));
    m_pLength->SetEditorHint(CITranslator::Str(3347));
}

// Brings the popup up to date before it shows: the name for the stored material index (empty if
// the index is out of range), then the texts, then the result line.
void CSHThermalGrowthCalculator::RefreshContents()
{
    m_pLMaterialSelection->setText(m_Data.GetMaterialName(m_Data.GetMaterialIndex()));
    OnLanguageChange();
    slotUpdateResults();
}

// Packs both choices into one position, fixation + 2 × direction. For example, last fixation (1)
// and vertical (1) give 3, while first and horizontal give 0. Callers compare the ModalExec result
// against RESULT_ACCEPTED.
int CSHThermalGrowthCalculator::Run(int fixation, int direction)
{
    m_Data.SetGrowthPosition(fixation + 2 * direction);
    RefreshContents();
    return ModalExec();
}

// A cancelled popup leaves the value untouched.
void CSHThermalGrowthCalculator::EditGrowthValue(double& value, int fixation, int direction)
{
    if (Run(fixation, direction) != RESULT_ACCEPTED)
        return;
    // Incomplete inputs leave the value alone: the undefined growth would
    // erase what the user entered there.
    const double growth = m_Data.CalculateGrowth();
    if (growth != CJXUnit::UNDEFINED_VALUE)
        value = growth;
}

// Writes straight into the current machine's fixation. Nothing is written when the popup is
// cancelled, when the growth is undefined, or when GetThermalGrowthValue finds no machine, no
// fixation at the position, or a fixation without thermal growth.
void CSHThermalGrowthCalculator::EditFixationGrowth(int fixation, int direction)
{
    if (Run(fixation, direction) != RESULT_ACCEPTED)
        return;
    const double growth = m_Data.CalculateGrowth();
    CBValue* target = m_Data.GetThermalGrowthValue();
    if (growth == CJXUnit::UNDEFINED_VALUE || !target)
        return;
    target->SetValueAndString(growth, QString());
}

// Recomputes the result line from the shared inputs; an incomplete input set shows the empty-value
// text followed by the unit. It also moves focus one field forward on every call: after value
// changes, refresh, a material choice and clearing.
void CSHThermalGrowthCalculator::slotUpdateResults()
{
    focusNextPrevChild(true);
    m_pLResult->setText(CITranslator::Str(3348) + QLatin1Char(' ') + m_Data.GetGrowthString());
}

// Offers every material as a checkable item, with the current one checked and preselected. A
// negative result keeps the old material; in either case the name and the result are redrawn.
void CSHThermalGrowthCalculator::slotShowMaterialPopUp()
{
    CJXOptionList list;
    for (int i = 0; i < m_Data.GetMaterialCount(); ++i) {
        CJXOptionListItem& item = list.AddItem(i, m_Data.GetMaterialName(i));
        item.m_strHint = CITranslator::Str(1478);
        item.m_bCheckable = true;
        item.m_eCheckState = i == m_Data.GetMaterialIndex() ? Qt::Checked : Qt::Unchecked;
    }
    CJXListPopup popup(this);
    popup.setFont(CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(10)));
    const int chosen = popup.SelectOption(list, m_Data.GetMaterialIndex());
    if (chosen >= 0)
        m_Data.SetMaterialIndex(chosen);
    m_pLMaterialSelection->setText(m_Data.GetMaterialName(m_Data.GetMaterialIndex()));
    slotUpdateResults();
}

// Shows a four-entry action menu at a fixed spot, with the first entry preselected.
void CSHThermalGrowthCalculator::ShowMenu()
{
    CJXEditorPopupMenu menu(this);
    menu.move(50, 50);
    const struct {
        int id;
        int text;
        int hint;
        long picture;
    } items[] = {
        { MENU_ACCEPT, 2127, 3349, 0x4003004 },
        { MENU_TO_SCREEN_MENU, 3435, 3436, 0x5000004 },
        { MENU_CLEAR, 1651, 1652, 0x4003005 },
        { MENU_CANCEL, 2129, 3350, 0x4003006 },
    };
    CJXOptionList list;
    for (const auto& item : items) {
        CJXOptionListItem& added = list.AddItem(item.id, CITranslator::Str(item.text),
            QIcon(CDSDisplayScheme::GetPixmap(item.picture)), nullptr, item.picture, item.id);
        added.m_strHint = CITranslator::Str(item.hint);
    }
    switch (menu.SelectOption(list, 0)) {
    case MENU_ACCEPT:
        ModalExit(RESULT_ACCEPTED);
        return;
    // Cancels the calculator and sends a menu key to the parent screen for it to handle; with no
    // parent the popup just closes.
    case MENU_TO_SCREEN_MENU: {
        ModalExit(RESULT_CANCELLED);
        if (QWidget* parent = parentWidget())
            CJXWidgetInterface::SendKeyEvent(parent, WIDGET_KEY_MENU, 0);
        return;
    }
    // Clears the three inputs but keeps the material. Because the inputs are static, later
    // calculators also start empty.
    case MENU_CLEAR:
        m_Data.GetInitialTemperature()->SetUndefined();
        m_Data.GetTargetTemperature()->SetUndefined();
        m_Data.GetLength()->SetUndefined();
        slotUpdateResults();
        return;
    case MENU_CANCEL:
        ModalExit(RESULT_CANCELLED);
        return;
    // Any other result leaves the popup open and unchanged.
    default:
        return;
    }
}

// Whenever the popup gains focus, focus moves on to the material selector.
void CSHThermalGrowthCalculator::focusInEvent(QFocusEvent* event)
{
    CJXTitledPopup::focusInEvent(event);
    m_pLMaterialSelection->setFocus(Qt::OtherFocusReason);
}

// The first and third joystick keys step focus backwards and the second and fourth step it
// forwards through the tab chain; every other key goes to the base popup.
bool CSHThermalGrowthCalculator::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_FIRST:
    case WIDGET_KEY_FIRST + 2:
        focusNextPrevChild(false);
        return true;
    case WIDGET_KEY_FIRST + 1:
    case WIDGET_KEY_FIRST + 3:
        focusNextPrevChild(true);
        return true;
    default:
        return CJXTitledPopup::OnJoystick(key);
    }
}

// Long joystick presses and numeric keys are reported as handled and do nothing.
bool CSHThermalGrowthCalculator::OnJoystickLong(int) { return true; }

bool CSHThermalGrowthCalculator::OnNumericKey(int) { return true; }

// Back accepts rather than cancels, which keeps the inputs and lets the caller take the growth.
// The screen keys cancel and return false.
bool CSHThermalGrowthCalculator::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_HARD_FIRST: // enter
    case WIDGET_KEY_HARD_LAST: // clear
        return true;
    case WIDGET_KEY_HARD_FIRST + 1: // back accepts
        ModalExit(RESULT_ACCEPTED);
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_HARD_LONG_MENU:
        // Not consumed: the screen takes the key on.
        ModalExit(RESULT_CANCELLED);
        return false;
    case WIDGET_KEY_MENU:
        ShowMenu();
        return true;
    default:
        return CJXTitledPopup::OnHardKey(key);
    }
}
