/*
 * Adds three focusable areas to the base train view: "A" over the left machine, "C" over the
 * coupling and "B" over the right machine. Each Refresh* method stores a one-shot focus letter,
 * and CreateDimensions uses it to focus the matching area and then clears it. A click on an area
 * calls ShowElementProperties, which finds the element from m_nFirstShownElement, makes it the
 * controller's current element and opens a machine or coupling menu in a CJXPropertiesListPopup.
 * Most choices change the model through static CSHTrainController calls and then refresh. Jumps to
 * other screens leave through EmitDeferred, and the format and defaults choices read and write the
 * application profile.
 */
#include "apps/shaft/traincontrol/CSHFullMachineTrainControl.h"

#include "apps/shaft/setup/CSHMachineSelection.h"
#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBValue.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditorPopup.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/popups/CJXPropertiesListPopup.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QTimer>

namespace {

// Seconds the confirmation hints stay visible, passed to CJXHintWidget::ShowMessage by both
// SelectFormat and ApplyCouplingDefaults.
constexpr int kHintSeconds = 10;

// Returns null instead of creating the singleton, so every caller can test for a missing
// controller before using it.
CSHTrainController* FullControlController()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                               : nullptr;
}

// Null when there is no controller; otherwise the train of the document view, which is the train
// every menu action in this file edits.
CBTrain* FullControlTrain()
{
    return FullControlController() ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
}

// Null when no profile instance exists, so the format and defaults actions can skip all profile
// work.
CSAApplicationProfile* FullControlProfile()
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

// An empty icon when the display scheme has no pixmap for the id, so the menu entry is still
// shown, just without a picture.
QIcon MenuIcon(long id)
{
    QPixmap pixmap;
    if (!CDSDisplayScheme::GetPixmap(id, pixmap))
        return QIcon();
    return QIcon(pixmap);
}

// Translates both the entry text and its hint; id is what the popup returns when the entry is
// chosen, and value is stored on the item.
void AddMenuItem(CJXOptionList& list, int id, int text, long icon, int shortcut, int hint, long value)
{
    CJXOptionListItem& item
        = list.AddItem(id, CITranslator::Str(text), MenuIcon(icon), nullptr, value, shortcut);
    item.m_strHint = CITranslator::Str(hint);
}

// True only when there is exactly one fixation and it is a flange; the machine must not be null.
bool IsOneFlange(const CBMachine* machine)
{
    if (machine->GetNumberOfFixations() != 1)
        return false;
    const CBFixation* fixation = machine->GetFixationAt(0);
    return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE;
}

// True when there are exactly two fixations and the first one is a foot; the type of the second
// fixation is not checked.
bool HasTwoFeet(const CBMachine* machine)
{
    if (machine->GetNumberOfFixations() != 2)
        return false;
    const CBFixation* fixation = machine->GetFixationAt(0);
    return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FOOT;
}

// Spacer and cardan are the only coupling types for which HasCouplingLengthForJump requires a
// defined coupling length.
bool IsWideCoupling(const CBCoupling* coupling)
{
    return coupling->GetCouplingType() == CBBaseCoupling::CT_SPACER
        || coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
}

} // namespace

CSHFullMachineTrainControl::CSHFullMachineTrainControl(QWidget* parent, Qt::WindowFlags flags)
    : CSHMachineTrainControl(parent, flags)
{
    // Clears the focus request, so the first CreateDimensions focuses none of the three areas.
    Init();
}

CSHFullMachineTrainControl::~CSHFullMachineTrainControl() = default;

void CSHFullMachineTrainControl::Init()
{
    m_strFocusElement.clear();
}

void CSHFullMachineTrainControl::RefreshFocusingLeftMachine()
{
    // The letter is read once by CreateDimensions during Refresh and then cleared, so it only
    // affects this one rebuild.
    m_strFocusElement = "A";
    Refresh();
}

void CSHFullMachineTrainControl::RefreshFocusingRightMachine()
{
    m_strFocusElement = "B";
    Refresh();
}

void CSHFullMachineTrainControl::RefreshFocusingCoupling()
{
    m_strFocusElement = "C";
    Refresh();
}

void CSHFullMachineTrainControl::CreateDimensions()
{
    // The base dimensions are added first, so the three areas are always the last elements and
    // GetNumberOfElements() - 1 is the index of the area just added.
    CSHMachineTrainControl::CreateDimensions();
    // Pair number of the shown window. For example, m_nFirstShownElement 4 gives k 2, so the
    // coupling hint shows '3' ('1' + 2).
    const int k = m_nFirstShownElement / 2;
    struct SArea {
        QRect rect;
        const char* prefix;
        QString hint;
    };
    const SArea areas[3] = {
        { QRect(QPoint(3, 57), QPoint(126, 152)), "A",
            CITranslator::Str(1707).arg(CSHTrainController::GetMachineNameLetter(k)) },
        { QRect(QPoint(120, 60), QPoint(149, 189)), "C", CITranslator::Str(1706).arg(QChar('1' + k)) },
        { QRect(QPoint(183, 57), QPoint(306, 152)), "B",
            CITranslator::Str(1707).arg(CSHTrainController::GetMachineLetter(k)) },
    };
    for (const SArea& area : areas) {
        // Each area has no value and uses the same undefined sentinel that the base passes for its
        // distances; the hint text is used for both hint arguments.
        AddDimension(area.rect, QPoint(0, 0), nullptr, area.hint, area.hint, area.prefix, 0, QPixmap(),
            -999.666, QPoint(0, 0));
        // The area is focused only when its letter matches the request stored by a Refresh*
        // method.
        if (m_strFocusElement == area.prefix)
            SetFocusedElement(GetNumberOfElements() - 1);
    }
    // Clearing here stops a later plain Refresh from moving focus back to this area.
    m_strFocusElement.clear();
}

bool CSHFullMachineTrainControl::IsFocusedArea(const char* letter) const
{
    // A prefix match, so any focused prefix that begins with the letter counts as that area.
    return GetFocusedElementPrefix().startsWith(QLatin1String(letter));
}

bool CSHFullMachineTrainControl::OnHardKey(int key)
{
    // Clear on a machine area returns false (not handled). On the coupling area it is swallowed by
    // returning true. Clear anywhere else goes to the base.
    if (key == WIDGET_KEY_CLEAR) {
        if (IsFocusedArea("A") || IsFocusedArea("B"))
            return false;
        if (IsFocusedArea("C"))
            return true;
    }
    return CSHMachineTrainControl::OnHardKey(key);
}

bool CSHFullMachineTrainControl::OnNumericKey(int key)
{
    // Number keys are swallowed on the three areas because they have no value to type into.
    if (IsFocusedArea("A") || IsFocusedArea("B") || IsFocusedArea("C"))
        return true;
    return CSHMachineTrainControl::OnNumericKey(key);
}

void CSHFullMachineTrainControl::OnEmptyDimensionClicked(int a_iIndex)
{
    CSHMachineTrainControl::OnEmptyDimensionClicked(a_iIndex);
    // Runs after the base handler, so the prefix read is that of the element the base left
    // focused.
    ShowElementProperties(GetFocusedElementPrefix());
}

void CSHFullMachineTrainControl::ShowElementProperties(const QString& prefix)
{
    CBTrain* train = FullControlTrain();
    if (train) {
        int index;
        QRect neighbour;
        // The left machine sits at m_nFirstShownElement, the coupling at +1 and the right machine
        // at +2. For example, with first shown 2 and prefix "B", index 4 is used. The neighbour
        // rectangle is handed to the popup for placement.
        if (prefix == "B") {
            index = m_nFirstShownElement + 2;
            neighbour = QRect(QPoint(213, 0), QPoint(318, 239));
        } else if (prefix == "C") {
            index = m_nFirstShownElement + 1;
            neighbour = QRect(QPoint(256, 0), QPoint(319, 239));
        } else if (prefix == "A") {
            index = m_nFirstShownElement;
            neighbour = QRect(QPoint(0, 0), QPoint(105, 239));
        } else {
            // An unknown prefix returns here, before the navigation lock is cleared at the end.
            return;
        }
        // Bounds-checked before GetElementAt; an index past the end of the train opens no menu.
        CBTrainElement* element
            = index >= 0 && index < train->GetNumberOfElements() ? train->GetElementAt(index) : nullptr;
        if (element) {
            // The controller's current element is set to the menu's element before any menu action
            // runs.
            FullControlController()->SetCurrentElementIndex(index);
            // qobject_cast chooses the menu; an element that is neither a coupling nor a machine
            // opens nothing.
            if (CBCoupling* coupling = qobject_cast<CBCoupling*>(element))
                ShowCouplingMenu(coupling, neighbour);
            else if (CBMachine* machine = qobject_cast<CBMachine*>(element))
                ShowMachineMenu(machine, neighbour, prefix);
        }
    }
    // Reached when there is no train, no element, or after a menu has finished, so the lock is
    // released after every menu.
    m_bNavigationLock = false;
}

void CSHFullMachineTrainControl::RefreshKeepingFocus()
{
    // Asks again for focus on the machine area that had it; any other focus, including the
    // coupling, gets a plain Refresh.
    if (IsFocusedArea("A"))
        RefreshFocusingLeftMachine();
    else if (IsFocusedArea("B"))
        RefreshFocusingRightMachine();
    else
        Refresh();
}

void CSHFullMachineTrainControl::ToggleMachineStatic(CBMachine* machine)
{
    // The static state is changed through the controller and the view is rebuilt while keeping
    // machine focus.
    CSHTrainController::SetStaticMachine(machine);
    RefreshKeepingFocus();
}

void CSHFullMachineTrainControl::EmitDeferred(void (CSHFullMachineTrainControl::*signal)())
{
    // A zero-delay single shot queues the emit on the event loop; with this as context, the emit
    // is dropped if the control is destroyed first.
    QTimer::singleShot(0, this, [this, signal] { emit(this->*signal)(); });
}

void CSHFullMachineTrainControl::ShowMachineMenu(CBMachine* machine, const QRect& neighbour, const QString& prefix)
{
    const long n = machine->GetNumberOfFixations();
    // A machine with no fixations is treated as static. For example, a non-static machine with two
    // feet gets entries 14 (text 3113), 17, 23, 20, 24 and 19 in that order.
    const bool isStatic = machine->IsStatic() || n < 1;
    const bool oneFlange = IsOneFlange(machine);
    CJXOptionList list;
    // Shared by the two one-flange branches. Entry 21 is added only when the controller reports
    // that flange placement can be chosen for this machine.
    const auto addFlangeEntries = [&] {
        AddMenuItem(list, 18, 1711, 0x800900B, 2, 1712, -1);
        AddMenuItem(list, 22, 1715, 0x800901F, 5, 1716, -1);
        if (CSHTrainController::IsFlangePlacementSelectable(machine))
            AddMenuItem(list, 21, 1713, 0x800900C, 6, 1714, -1);
    };
    if (!isStatic) {
        AddMenuItem(list, 14, 3113, 0x8009006, 1, 1710, -1);
        if (oneFlange)
            addFlangeEntries();
        else
            AddMenuItem(list, 17, 1717, 0x800900C, 3, 1718, -1);
    } else if (n < 1) {
        // A machine without fixations is offered only entries 15 and 16 for its fixation, before
        // the common tail entries.
        AddMenuItem(list, 15, 1721, 0x800900B, 2, 1722, -1);
        AddMenuItem(list, 16, 1723, 0x800900C, 3, 1724, -1);
    } else if (!oneFlange) {
        AddMenuItem(list, 14, 3112, 0x8009006, 1, 1710, -1);
        AddMenuItem(list, 17, 1717, 0x800900C, 3, 1718, -1);
    } else {
        AddMenuItem(list, 14, 3111, 0x8009006, 1, 1710, -1);
        addFlangeEntries();
    }
    // Entry 23 (thermal growth) needs two feet, and entry 24 needs exactly two fixations of any
    // type.
    if (HasTwoFeet(machine))
        AddMenuItem(list, 23, 1719, 0x8009020, 7, 1720, -1);
    AddMenuItem(list, 20, 3224, 0x800900E, 8, 1970, -1);
    if (n == 2)
        AddMenuItem(list, 24, 2041, 0x4000023, 9, 2042, -1);
    AddMenuItem(list, 19, 1725, 0x800900D, 0, 1726, -1);

    int result;
    {
        QPointer<CJXPropertiesListPopup> popup = new CJXPropertiesListPopup(this);
        popup->SetNeighbourRect(neighbour);
        // The chosen entry id, or a negative value when nothing was chosen. The popup is deleted
        // as soon as the choice is known.
        result = popup->SelectOption(list, 0);
        delete popup.data();
    }
    // When the menu is dismissed, the focused element's hint is shown again and nothing changes.
    if (result < 0) {
        ShowFocusedLabelHint();
        return;
    }
    switch (result) {
    case 14:
        ToggleMachineStatic(machine);
        break;
    case 15: {
        // The static flag is read before the change to feet, and it is cleared afterwards only if
        // it was set before.
        const bool wasStatic = machine->IsStatic();
        CSHTrainController::ChangeMachineToFeet(machine);
        RefreshKeepingFocus();
        if (wasStatic)
            machine->SetStatic(false);
        break;
    }
    case 16:
        CSHTrainController::ChangeMachineToFlange(machine);
        Refresh();
        // The jump to flange editing is queued only if the change really left a single flange.
        if (IsOneFlange(machine))
            EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToFlangeEdit);
        break;
    case 17:
        // Converts only a machine that is not already a single flange. Both paths then jump to
        // flange editing once a single flange exists.
        if (!IsOneFlange(machine)) {
            CSHTrainController::ChangeMachineToFlange(machine);
            Refresh();
        }
        if (IsOneFlange(machine))
            EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToFlangeEdit);
        break;
    case 18:
        // Converts to feet only when the machine does not already have two feet; this choice never
        // jumps to another screen.
        if (!HasTwoFeet(machine)) {
            CSHTrainController::ChangeMachineToFeet(machine);
            RefreshKeepingFocus();
        }
        break;
    case 19:
        RenameMachine(machine);
        break;
    case 20:
        SelectMachineType(machine, prefix);
        break;
    case 21:
        CSHTrainController::ToggleFlangePlacement(machine);
        Refresh();
        break;
    case 22:
        if (IsOneFlange(machine))
            EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToFlangeEdit);
        break;
    case 23:
        // Both foot jumps check HasTwoFeet again, because entry 24 is offered for any two
        // fixations.
        if (HasTwoFeet(machine))
            EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToThermalGrowth);
        break;
    case 24:
        if (HasTwoFeet(machine))
            EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToSoftFoot);
        break;
    default:
        break;
    }
}

void CSHFullMachineTrainControl::ShowCouplingMenu(CBCoupling* coupling, const QRect& neighbour)
{
    const int type = coupling->GetCouplingType();
    const int sensor = coupling->GetCouplingSensorType();
    CJXOptionList list;
    // The icon id is also stored as the item value. For example, a spacer coupling gets entries 5,
    // 12, 2, 1 and 7, then the sensor entries, then 13.
    const auto add = [&list](int id, int text, long icon, int shortcut, int hint) {
        AddMenuItem(list, id, text, icon, shortcut, hint, icon);
    };
    add(5, 1346, 0x8009027, 1, 1971);
    add(12, 3286, 0x8012004, 3, 3287);
    // Entry 2 switches to short flex, entry 3 to spacer and entry 1 to cardan, and each is offered
    // only when the coupling is not already of that type.
    if (type == CBBaseCoupling::CT_CARDAN || type == CBBaseCoupling::CT_SPACER)
        add(2, 1730, 0x800901E, 4, 1731);
    if (type != CBBaseCoupling::CT_SPACER)
        add(3, 1732, 0x800901C, 5, 1733);
    if (type != CBBaseCoupling::CT_CARDAN)
        add(1, 1734, 0x800901D, 6, 1735);
    if (type == CBBaseCoupling::CT_SHORT_FLEX)
        add(8, 3533, 0x8016008, 7, 3534);
    if (type == CBBaseCoupling::CT_SPACER)
        add(7, 3231, 0x8016002, 7, 3246);
    // When sensor 3 hides entry 9, entry 10 takes shortcut 8; otherwise entry 10 uses 9.
    if (sensor != 3)
        add(9, 3356, 0x4005000, 8, 3357);
    if (sensor == 3 || sensor == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK)
        add(10, 3354, 0x4005009, sensor == 3 ? 8 : 9, 3355);
    // Entry 11 also depends on the hardware device type not being 1.
    if (sensor != CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK && CJXHardware::GetDeviceType() != 1)
        add(11, 3560, 0x400500A, 9, 3561);
    add(13, 2631, 0x8009031, -1, 2632);

    int result;
    {
        QPointer<CJXPropertiesListPopup> popup = new CJXPropertiesListPopup(this);
        popup->SetNeighbourRect(neighbour);
        result = popup->SelectOption(list, 0);
        delete popup.data();
    }
    if (result < 0) {
        ShowFocusedLabelHint();
        return;
    }
    switch (result) {
    case 1:
        CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_CARDAN);
        RefreshFocusingCoupling();
        break;
    case 2:
        CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SHORT_FLEX);
        // Only the change to short flex also applies the stored targets side to the whole train.
        CSHTrainController::ApplyStoredTargetsSide(FullControlTrain());
        RefreshFocusingCoupling();
        break;
    case 3:
        CSHTrainController::SetCouplingTypeWithDefaults(coupling, CBBaseCoupling::CT_SPACER);
        RefreshFocusingCoupling();
        break;
    case 5:
        // Entries 5 and 12 first make sure a wide coupling has a length, and may open its editor
        // before jumping.
        SwitchToCouplingTargets(coupling);
        break;
    case 7:
        SelectSpacerFormat();
        break;
    case 8:
        SelectShortFlexFormat();
        break;
    case 9:
        EmitDeferred(&CSHFullMachineTrainControl::signalSwitchSensorToLUMOVEX);
        break;
    case 10:
        EmitDeferred(&CSHFullMachineTrainControl::signalSwitchSensorToGYRENTA);
        break;
    case 11:
        EmitDeferred(&CSHFullMachineTrainControl::signalSwitchSensorToNewGYRENTA);
        break;
    case 12:
        SwitchToToleranceTable(coupling);
        break;
    case 13:
        ApplyCouplingDefaults(coupling);
        break;
    default:
        break;
    }
}

void CSHFullMachineTrainControl::RenameMachine(CBMachine* machine)
{
    QString name = machine->GetName();
    bool accepted;
    {
        QPointer<CJXEditorPopup> editor = new CJXEditorPopup(this);
        editor->setFixedWidth(200);
        // Returns false when the edit is cancelled; name then holds the edited text.
        accepted = editor->EditText(name, CITranslator::Str(1737));
        delete editor.data();
    }
    if (!accepted)
        return;
    // An unchanged name causes no write, except that an empty name is replaced by the default
    // name.
    if (name == machine->GetName()) {
        if (name.isEmpty()) {
            CSHTrainController::SetDefaultMachineName(FullControlTrain(), machine, true);
            Refresh();
        }
        return;
    }
    // Clearing the name resets it to the default name instead of storing an empty string.
    if (name.isEmpty())
        CSHTrainController::SetDefaultMachineName(FullControlTrain(), machine, true);
    else
        machine->SetName(name, true);
    Refresh();
}

void CSHFullMachineTrainControl::SelectMachineType(CBMachine* machine, const QString& prefix)
{
    // With a null machine, the controller's current machine in the document view is used; if that
    // is also missing, nothing happens.
    if (!machine)
        machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    if (!machine)
        return;
    QPointer<CSHMachineSelection> selection = new CSHMachineSelection(this);
    // The selection is placed against the right edge for "B" (x = 300 minus its width) and at x 5
    // for "A"; any other prefix keeps its default position.
    if (prefix == "B")
        selection->SetPosition(300 - selection->width(), selection->y());
    else if (prefix == "A")
        selection->SetPosition(5, selection->y());
    // The selection popup is deleted only after the view has been refreshed.
    selection->Select(FullControlTrain(), machine);
    Refresh();
    delete selection.data();
}

bool CSHFullMachineTrainControl::HasCouplingLengthForJump(CBCoupling* coupling, const char* message)
{
    // Non-wide couplings and couplings that already have a length pass at once, without any
    // dialog.
    if (!IsWideCoupling(coupling) || coupling->GetCouplingLength().IsDefined())
        return true;
    // The message box is parented to the active window if there is one, otherwise to this
    // control's window.
    QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : window();
    CJXMessageBox::Info(parent, tr(message), 10, false);
    const int sensor = coupling->GetCouplingSensorType();
    const bool single
        = sensor == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA || sensor == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK;
    // The base adds the coupling dimensions first: one sensor distance and then the length for
    // single-sensor couplings, two distances and then the length otherwise. So the length is at
    // index 1 or 2.
    SetFocusedElement(single ? 1 : 2);
    EditCurrentDimension(0);
    // True only if the user entered a defined length in the editor that was just opened.
    return coupling->GetCouplingLength().IsDefined();
}

void CSHFullMachineTrainControl::SwitchToCouplingTargets(CBCoupling* coupling)
{
    if (HasCouplingLengthForJump(
            coupling, QT_TR_NOOP("Please enter coupling length before going to Targets screen.")))
        EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToCouplingTargets);
}

void CSHFullMachineTrainControl::SwitchToToleranceTable(CBCoupling* coupling)
{
    if (HasCouplingLengthForJump(
            coupling, QT_TR_NOOP("Please enter coupling length before going to Tolerances screen.")))
        EmitDeferred(&CSHFullMachineTrainControl::signalSwitchToToleranceTable);
}

void CSHFullMachineTrainControl::SelectSpacerFormat()
{
    SelectFormat("SH_DETAILS_SPACER_FORMAT", true);
}

void CSHFullMachineTrainControl::SelectShortFlexFormat()
{
    SelectFormat("SH_DETAILS_SHORTFLEX_FORMAT", false);
}

void CSHFullMachineTrainControl::SelectFormat(const char* key, bool spacer)
{
    CSAApplicationProfile* profile = FullControlProfile();
    if (profile) {
        int stored = 0;
        profile->GetParam(key, stored);
        CJXOptionList list;
        // The spacer list has seven rows and the short-flex list has two. Each row's id is its
        // index, and that index is the value stored in the profile.
        const QList<int> texts = spacer ? QList<int> { 3236, 3235, 3380, 3381, 14, 17, 18 } : QList<int> { 21, 16 };
        for (int id = 0; id < texts.count(); ++id) {
            CJXOptionListItem& item = list.AddItem(id, CITranslator::Str(texts[id]), QIcon(), nullptr, -1, -101);
            item.m_strHint = CITranslator::Str(1478);
            item.m_bCheckable = true;
            // On the spacer list only the row equal to the stored value is checked. On the
            // short-flex list row 1 is checked when the stored value is 1, and row 0 is checked
            // otherwise.
            const bool checked = spacer ? id == stored : (id == 1) == (stored == 1);
            item.m_eCheckState = checked ? Qt::Checked : Qt::Unchecked;
        }
        int result;
        {
            QPointer<CJXListPopup> popup = new CJXListPopup(this);
            popup->SetCenterPoint(QPoint((width() - 1) / 2, (height() - 1) / 2));
            popup->setFont(CDSDisplayScheme::GetFont(12));
            // qBound keeps the preselected row inside the list; for example, a stored 9 preselects
            // row 6 of the spacer list.
            result = popup->SelectOption(list, qBound(0, stored, texts.count() - 1));
            delete popup.data();
        }
        // Only a different choice writes the profile and applies the format defaults to the whole
        // train. Choosing the stored row, or cancelling, changes nothing.
        if (result >= 0 && result != stored) {
            profile->SetParam(key, result);
            CSHTrainController::ApplyCouplingFormatDefaultsToTrain();
            CJXHintWidget::ShowMessage(
                QApplication::activeWindow(), CITranslator::Str(3535), false, kHintSeconds, false);
        }
    }
    // Runs even when there is no profile, so the coupling area is always focused again afterwards.
    RefreshFocusingCoupling();
}

void CSHFullMachineTrainControl::ApplyCouplingDefaults(CBCoupling* coupling)
{
    CSAApplicationProfile* profile = FullControlProfile();
    if (!profile)
        return;
    // speed -1 and table 50 are what the final hint shows when the profile has no RPM or no table
    // parameter.
    int speed = -1;
    int table = 50;
    QString diameterText;
    int rpm = 0;
    if (profile->GetParam("SH_DEFAULT_RPM_VALUE", rpm)) {
        speed = rpm;
        coupling->SetRPM(rpm, QString());
    }
    // Without a diameter of the user's, the model's own default, as a new
    // document gets it.
    double diameter = coupling->GetTarget().GetDefaultDiameterInCurrentUnits();
    double millimetres = 0.0;
    if (profile->GetParam("SH_DEFAULT_DIAMETER_VALUE", millimetres)) {
        CBValue converted;
        // The stored number is set while the value has no representation, then read back as a
        // distance. Both the hint text and the number therefore come from CBValue's distance
        // handling.
        converted.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
        converted.SetValueAndString(millimetres, QString());
        converted.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        diameterText = converted.GetString(true);
        diameter = converted.GetUnitValue();
    }
    coupling->SetDiameter(diameter, QString());
    // The left diameter is set to the same value, matching the base control, which keeps the two
    // equal on every edit.
    coupling->SetLeftDiameter(diameter, QString());
    int tableValue = 0;
    if (profile->GetParam("SH_DEFAULT_TOLERANCE_TABLE", tableValue)) {
        table = tableValue;
        // The 60 Hz table flag is set from the stored table (anything other than 50) only while
        // the table loads, and the previous setting is restored afterwards.
        const bool saved = CSHBusinessSettingsModel::Is60HzToleranceTableInUse();
        CSHBusinessSettingsModel::SetIs60HzToleranceTableInUse(tableValue != 50);
        CSHTrainController::SetToleranceType(coupling, 0);
        coupling->SetToleranceEnabled(true);
        if (CBToleranceTable* tolerance
            = dynamic_cast<CBToleranceTable*>(coupling->GetTolerance(CBTolerance::EToleranceType(0))))
            tolerance->LoadTable(QString(), false);
        CSHBusinessSettingsModel::SetIs60HzToleranceTableInUse(saved);
    }
    // The hint appears only when a diameter came from the profile. For example, with no RPM
    // parameter it shows -1 as the speed.
    if (!diameterText.isEmpty())
        CJXHintWidget::ShowMessage(QApplication::activeWindow(),
            CITranslator::Str(2659).arg(speed).arg(diameterText).arg(table), false, kHintSeconds, false);
    Refresh();
}
