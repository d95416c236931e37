/*
 * Runs a modal popup in which the user picks a machine's type and whether its picture is mirrored,
 * then writes the choice into the machine. The constructor builds the list of offered types with
 * the default type first. Select starts from the machine's current type and mirror bit. The
 * joystick moves through the list and flips the picture, while the hard keys accept, cancel or
 * reset. ChoosePixmap keeps the picture id in step with the index, and PaintWidget draws that
 * picture with the type's name below it.
 */
#include "apps/shaft/setup/CSHMachineSelection.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "apps/shaft/traincontrol/CSHMachineTrainControl.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QLinkedList>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QStringList>

namespace {

constexpr int kSelectionWidth = 210;
constexpr int kSelectionHeight = 170;
constexpr long kStaticGroundPixmap = 0x8000004;

// Type numbers 0, 13, 15, 16 and 18 to 22 are not offered.
bool IsOfferedType(int type)
{
    return type != 0 && type != 13 && type != 15 && type != 16 && (type < 18 || type > 22);
}

long SelectionPixmapId(int type)
{
    switch (type) {
    case 1: return 0x800000E;
    case 2: return 0x800000F;
    case 3: return 0x800000D;
    case 4: return 0x8000008;
    case 5: return 0x8000007;
    case 6: return 0x8000005;
    case 7: return 0x8000009;
    case 8: return 0x8000010;
    case 9: return 0x800000B;
    case 10: return 0x800000C;
    case 11: return 0x800000A;
    case 12: return 0x8000011;
    case 14: return 0x8000006;
    default: return 0x8000002;
    }
}

} // namespace

CSHMachineSelection::CSHMachineSelection(QWidget* parent)
    : CJXTitledPopup(parent)
    , m_nCurrentIndex(0)
    , m_lPixmapId(0)
    , m_bMirrored(false)
    , m_bAccepted(false)
    , m_bStatic(false)
{
    setFixedSize(kSelectionWidth, kSelectionHeight);
    // Centred on the parent: a parent 320 wide puts the left edge at (320 - 210) / 2 = 55.
    if (parent)
        SetPosition((parent->width() - kSelectionWidth) / 2, (parent->height() - kSelectionHeight) / 2);
    SetTitle(CITranslator::Str(3222));

    QList<CBMachine::EMachineType> offered;
    for (CBMachine::EMachineType type : CBMachine::GetAvailableMachineTypes())
        if (IsOfferedType(type) && !offered.contains(type))
            offered.append(type);
    // With nothing offered, the list stays empty, without even the default type. The index checks
    // in ChoosePixmap, Select and PaintWidget then keep the list untouched.
    if (offered.isEmpty())
        return;
    QStringList names;
    for (CBMachine::EMachineType type : offered)
        names.append(CBMachine::GetMachineTypeName(type));
    // Names are sorted ascending, but each match is prepended, so the list ends in descending name
    // order. With Fan and Pump it reads Pump, Fan, and the default type is then put ahead of both.
    names.sort();
    // Types whose names are equal are each taken once.
    QList<CBMachine::EMachineType> remaining = offered;
    for (const QString& name : names) {
        for (int k = 0; k < remaining.count(); ++k) {
            if (CBMachine::GetMachineTypeName(remaining[k]) == name) {
                m_lstTypes.prepend(remaining.takeAt(k));
                break;
            }
        }
    }
    m_lstTypes.prepend(CBMachine::MACHINE_TYPE_DEFAULT);
}

CSHMachineSelection::~CSHMachineSelection() = default;

void CSHMachineSelection::ChoosePixmap()
{
    if (IsIndexValid())
        m_lPixmapId = SelectionPixmapId(m_lstTypes[m_nCurrentIndex]);
}

void CSHMachineSelection::Select(CBTrain* train, CBMachine* machine)
{
    if (!machine)
        return;
    m_bStatic = machine->IsStatic();
    // A type not in the list gives index -1, which is raised to 0, the default type's place.
    m_nCurrentIndex = qMax(0, m_lstTypes.indexOf(machine->GetMachineType()));
    if (machine->GetMirrorViewOption() & 1)
        m_bMirrored = true;
    CJXStatusBarWidget::AddMessage(CITranslator::Str(3223));
    ChoosePixmap();
    ModalExec();
    CJXStatusBarWidget::RestoreMessage();
    if (!m_bAccepted || !IsIndexValid())
        return;
    // Asked before the type changes, so the default-name test sees the machine as it was. Only a
    // machine that had the default name is given one again.
    const bool defaultName = CSHTrainController::IsDefaultMachineName(train, machine);
    machine->SetMachineType(m_lstTypes[m_nCurrentIndex]);
    if (defaultName)
        CSHTrainController::SetDefaultMachineName(train, machine, false);
    const long option = machine->GetMirrorViewOption();
    // Only the lowest bit changes; the other option bits are kept.
    machine->SetMirrorViewOption(m_bMirrored ? (option | 1) : (option & ~1L));
}

bool CSHMachineSelection::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        m_bMirrored = !m_bMirrored;
        update();
        return true;
    case WIDGET_KEY_UP:
        // Up wraps from the last type to the first, and down wraps from the first to the last.
        // With five types, up from index 4 gives 0 and down from 0 gives 4.
        m_nCurrentIndex = m_nCurrentIndex + 1 >= m_lstTypes.count() ? 0 : m_nCurrentIndex + 1;
        ChoosePixmap();
        update();
        return true;
    case WIDGET_KEY_DOWN:
        m_nCurrentIndex = m_nCurrentIndex - 1 < 0 ? m_lstTypes.count() - 1 : m_nCurrentIndex - 1;
        ChoosePixmap();
        update();
        return true;
    default:
        return CJXPopUp::OnJoystick(key);
    }
}

bool CSHMachineSelection::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        m_bAccepted = true;
        ModalExit(0);
        return true;
    case WIDGET_KEY_BACK:
        m_bAccepted = false;
        ModalExit(0);
        return true;
    // Screen and menu keys cancel and close the popup but return false, so the key is reported as
    // not handled.
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        m_bAccepted = false;
        ModalExit(0);
        return false;
    // Clear resets to the default type, unmirrored, and marks the choice accepted without closing
    // the popup.
    case WIDGET_KEY_CLEAR:
        m_bAccepted = true;
        m_nCurrentIndex = 0;
        m_bMirrored = false;
        ChoosePixmap();
        update();
        return true;
    default:
        return CJXWidget::OnHardKey(key);
    }
}

void CSHMachineSelection::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXPopUp::PaintWidget(painter, rect);
    QPixmap pixmap;
    if (CDSDisplayScheme::GetPixmap(m_lPixmapId, pixmap) && !pixmap.isNull()) {
        // A static machine's picture is greyed, and the ground picture is painted over it.
        if (m_bStatic) {
            pixmap = CSHMachineTrainControl::GreyPixmap(pixmap);
            QPixmap ground;
            if (CDSDisplayScheme::GetPixmap(kStaticGroundPixmap, ground) && !ground.isNull()) {
                QPainter over(&pixmap);
                over.drawPixmap(0, 0, ground);
            }
        }
        painter.save();
        // Scaling by -1 and shifting by the width mirrors about the popup's middle. Save and
        // restore keep the text below unmirrored.
        if (m_bMirrored) {
            painter.scale(-1, 1);
            painter.translate(-width(), 0);
        }
        // The picture is centred in the fixed 210 by 170 area: a 100 by 60 picture starts at (55,
        // 55).
        painter.drawPixmap(
            (kSelectionWidth - pixmap.width()) / 2, (kSelectionHeight - pixmap.height()) / 2, pixmap);
        painter.restore();
    }
    if (IsIndexValid())
        painter.drawText(QRect(QPoint(20, 130), QPoint(185, 149)), Qt::AlignCenter,
            CBMachine::GetMachineTypeName(m_lstTypes[m_nCurrentIndex]));
}
