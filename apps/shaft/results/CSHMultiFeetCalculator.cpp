/*
 * A modal popup that takes a distance along one machine from the user and shows the value found at
 * that distance on the straight line through the second and the second-last plane of the machine's
 * polygon line. Each distance is kept in a static map under the train machine that
 * CSHTrainController returns, so it survives between popups, and it is dropped once that machine
 * is destroyed. Execute loads the stored distance, draws, runs the modal loop, then stores the
 * result again. When the shown machine is not the train machine, MirrorDistance turns the distance
 * to count from the last fixation's reference distance, both on the way in and on the way out.
 * Enter, digits and Clear edit the distance, and joystick up or down swaps the X and Y orientation
 * and redraws.
 */
#include "apps/shaft/results/CSHMultiFeetCalculator.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPainter>
#include <QPixmap>

#include <cmath>

const QSize CSHMultiFeetCalculator::POPUP_SIZE(150, 185);
const QPoint CSHMultiFeetCalculator::MACHNE_POSITION(15, 6);
const QPoint CSHMultiFeetCalculator::LABEL_POSITION(35, 156);
const QPoint CSHMultiFeetCalculator::LABEL_BACKGROUND_POSITION = CSHMultiFeetCalculator::LABEL_POSITION + QPoint(-2, 1);
const QSize CSHMultiFeetCalculator::LABEL_SIZE(84, 20);
const QPoint CSHMultiFeetCalculator::MACHINE_LABEL_POS(42, 132);
const QRect CSHMultiFeetCalculator::MACHINE_DIMENSION_RECT(QPoint(22, 107), QPoint(65, 124));
// Keyed by train machine; read and written only through Remember, Execute and the lookup helpers
// below.
QMap<CBMachine*, double> CSHMultiFeetCalculator::s_aValues;

namespace {

const long kMultiFeetDimensions = 0x0800E01D;
const long kMultiFeetLabelBackground = 0x08011002;
const int kMultiFeetNameFont = 265;
const int kMultiFeetResultFont = 266;
const int kMultiFeetPictureWidth = 118;
const int kMultiFeetPictureHeight = 150;
const double kMultiFeetInchLimit = 4000.0;
const double kMultiFeetMetricLimit = 100000.0;

struct MultiFeetPictures {
    int type;
    long horizontal;
    long vertical;
};

const MultiFeetPictures kMultiFeetPictures[] = {
    { 1, 0x0800E00A, 0x0800E018 },
    { 2, 0x0800E00B, 0x0800E019 },
    { 3, 0x0800E009, 0x0800E017 },
    { 4, 0x0800E004, 0x0800E012 },
    { 5, 0x0800E003, 0x0800E011 },
    { 6, 0x0800E001, 0x0800E00F },
    { 7, 0x0800E005, 0x0800E013 },
    { 8, 0x0800E00C, 0x0800E01A },
    { 9, 0x0800E007, 0x0800E015 },
    { 10, 0x0800E008, 0x0800E016 },
    { 11, 0x0800E006, 0x0800E014 },
    { 12, 0x0800E00D, 0x0800E01B },
    { 14, 0x0800E002, 0x0800E010 },
};
const long kMultiFeetStandardHorizontal = 0x0800E00E;
const long kMultiFeetStandardVertical = 0x0800E01C;

// A machine's entry goes with the machine: a later machine at the same
// address must not be offered its distance.
QMap<CBMachine*, QMetaObject::Connection>& MultiFeetWatches()
{
    // Holds one destroyed-signal connection per machine in s_aValues.
    static QMap<CBMachine*, QMetaObject::Connection> watches;
    return watches;
}

} // namespace

CSHMultiFeetCalculator::CSHMultiFeetCalculator(QWidget* parent)
    : CJXPopUp(parent)
    , m_pViewMachine(nullptr)
    , m_pTrainMachine(nullptr)
    , m_eOrientation(DIRECTION_Y)
    , m_pMachineDrawing(new CJXBDimensionsControl(this))
    , m_pResultLabel(new QLabel(this))
{
    // Starts undefined, so the label stays empty until a distance is entered or recalled.
    m_Distance.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Distance.SetUndefined();
    Init();
}

CSHMultiFeetCalculator::~CSHMultiFeetCalculator() = default;

void CSHMultiFeetCalculator::Init()
{
    m_pViewMachine = nullptr;
    m_pTrainMachine = nullptr;
    m_eOrientation = DIRECTION_Y;
    setFixedSize(POPUP_SIZE);
    m_pMachineDrawing->move(MACHNE_POSITION);
    m_pResultLabel->move(LABEL_POSITION);
    m_pResultLabel->setFixedSize(LABEL_SIZE);
    m_pResultLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pResultLabel->setFont(CDSDisplayScheme::GetFont(kMultiFeetResultFont));
    m_pMachineDrawing->AddDimension(MACHINE_DIMENSION_RECT, MACHINE_LABEL_POS, &m_Distance, QString(), QString(),
        QString(), 0, QPixmap(), CJXUnit::UNDEFINED_VALUE, QPoint(0, 0));
    // Every edit of m_Distance passes through ValidateDistance, which gets no context pointer.
    m_Distance.SetValidateMethod(&CSHMultiFeetCalculator::ValidateDistance, nullptr);
}

void CSHMultiFeetCalculator::Remember(CBMachine* machine, double distance)
{
    if (!machine)
        return;
    // Overwrites any earlier distance for the same machine.
    s_aValues.insert(machine, distance);
    auto& watches = MultiFeetWatches();
    // The connection is made only once per machine. The lambda clears both maps itself, so the
    // watch does not outlive the machine.
    if (!watches.contains(machine)) {
        watches.insert(machine, QObject::connect(machine, &QObject::destroyed, [machine]() {
            s_aValues.remove(machine);
            MultiFeetWatches().remove(machine);
        }));
    }
}

bool CSHMultiFeetCalculator::HasRememberedDistance(CBMachine* machine) { return s_aValues.contains(machine); }

double CSHMultiFeetCalculator::GetRememberedDistance(CBMachine* machine)
{
    // A machine with no entry yields CJXUnit::UNDEFINED_VALUE, not zero.
    return s_aValues.value(machine, CJXUnit::UNDEFINED_VALUE);
}

void CSHMultiFeetCalculator::ForgetDistances()
{
    // Disconnecting first keeps a destroyed signal from reaching a lambda after its entry is gone.
    for (const QMetaObject::Connection& watch : MultiFeetWatches())
        QObject::disconnect(watch);
    MultiFeetWatches().clear();
    s_aValues.clear();
}

void CSHMultiFeetCalculator::MirrorDistance()
{
    if (!m_pTrainMachine) {
        m_Distance.SetUndefined();
        return;
    }
    // With one fixation or none there is no span to mirror against.
    if (!m_Distance.IsDefined() || m_pTrainMachine->GetNumberOfFixations() <= 1)
        return;
    CBFixation* last = m_pTrainMachine->GetFixationAt(m_pTrainMachine->GetNumberOfFixations() - 1);
    if (!last || !last->GetReferenceDistance().IsDefined())
        return;
    // Maps d to ref − d, which undoes itself when applied twice. With a reference distance of 800,
    // an input of 300 gives 500, and 500 gives 300 again, so the calls before and after the modal
    // loop cancel out.
    m_Distance = last->GetReferenceDistance().GetValue() - m_Distance.GetValue();
}

void CSHMultiFeetCalculator::Execute(CBMachine* machine, EDirection orientation)
{
    m_pViewMachine = machine;
    m_eOrientation = orientation;
    // A null machine leaves no train machine, so nothing is recalled or stored.
    m_pTrainMachine = machine ? CSHTrainController::GetTrainMachine(machine) : nullptr;
    if (m_pTrainMachine && s_aValues.contains(m_pTrainMachine))
        m_Distance = s_aValues.value(m_pTrainMachine);
    else
        m_Distance.SetUndefined();
    // Converts the stored train-side distance into the view-side distance that is shown.
    if (m_pViewMachine != m_pTrainMachine)
        MirrorDistance();

    CJXStatusBarWidget::AddMessage(CITranslator::Str(2337));
    UpdateDrawing();
    ModalExec();
    CJXStatusBarWidget::RestoreMessage();

    if (!m_pTrainMachine)
        return;
    // Converts the edited view-side distance back to the train side before it is stored.
    if (m_pViewMachine != m_pTrainMachine)
        MirrorDistance();
    if (m_Distance.IsDefined()) {
        Remember(m_pTrainMachine, m_Distance.GetValue());
    } else {
        // Clearing the value in the popup also forgets the stored distance.
        s_aValues.remove(m_pTrainMachine);
    }
}

bool CSHMultiFeetCalculator::ValidateDistance(void* value, void*, QString& message)
{
    // A null value is accepted without checking the range.
    if (!value)
        return true;
    const double number = *static_cast<double*>(value);
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // Without a metric distance unit the limit is ±4000; with metric or no settings object it is
    // ±100000. The bound itself is still allowed.
    if (settings && settings->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC) {
        if (number < -kMultiFeetInchLimit || number > kMultiFeetInchLimit) {
            message = CITranslator::Str(2339).arg(QStringLiteral("4000"));
            return false;
        }
        return true;
    }
    if (number < -kMultiFeetMetricLimit || number > kMultiFeetMetricLimit) {
        message = CITranslator::Str(2340).arg(QStringLiteral("100000"));
        return false;
    }
    return true;
}

long CSHMultiFeetCalculator::GetMachinePixmapId(CBMachine* machine)
{
    // DIRECTION_Y selects the vertical picture column, and DIRECTION_X the horizontal one.
    const bool vertical = m_eOrientation == DIRECTION_Y;
    if (machine) {
        for (const MultiFeetPictures& row : kMultiFeetPictures) {
            if (row.type == int(machine->GetMachineType()))
                return vertical ? row.vertical : row.horizontal;
        }
    }
    // A null machine, or a type with no row in the table, falls back to the standard pair.
    return vertical ? kMultiFeetStandardVertical : kMultiFeetStandardHorizontal;
}

void CSHMultiFeetCalculator::DrawOutlinedText(QPainter& painter, int width, int height, const QString& text)
{
    const QRect area(QPoint(1, 1), QPoint(width, height));
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere;
    painter.setPen(Qt::white);
    // White copies one pixel off in each of four directions form a halo, and the black text drawn
    // last sits on top of it.
    for (const QPoint& shift : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) })
        painter.drawText(area.translated(shift), flags, text);
    painter.setPen(Qt::black);
    painter.drawText(area, flags, text);
}

void CSHMultiFeetCalculator::UpdateDrawing()
{
    QPixmap picture(kMultiFeetPictureWidth, kMultiFeetPictureHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QPixmap& machinePicture = CDSDisplayScheme::GetPixmap(GetMachinePixmapId(m_pViewMachine));
    // Bit 0 of the mirror view option flips the picture. Scaling by −1 alone would draw it at
    // negative x, so the translate moves it back into the pixmap.
    if (m_pViewMachine && (m_pViewMachine->GetMirrorViewOption() & 1)) {
        painter.save();
        painter.scale(-1, 1);
        painter.translate(-picture.width(), 0);
        painter.drawPixmap(0, 0, machinePicture);
        painter.restore();
    } else {
        painter.drawPixmap(0, 0, machinePicture);
    }
    painter.setFont(CDSDisplayScheme::GetFont(kMultiFeetNameFont));
    // Taking 48 pixels off the height keeps the name centred in the upper part, clear of the
    // dimension overlay.
    DrawOutlinedText(painter, picture.width(), picture.height() - 48,
        m_pViewMachine ? m_pViewMachine->GetName() : QString());
    // The dimension overlay goes last so that it stays above the machine and its name.
    painter.drawPixmap(0, 0, CDSDisplayScheme::GetPixmap(kMultiFeetDimensions));
    painter.end();
    m_pMachineDrawing->SetBackgroundPixmap(picture);
    m_pMachineDrawing->setFixedSize(picture.size());
    m_pMachineDrawing->InvalidateContents();
    // When no result can be calculated, the label is emptied rather than left with an old value.
    if (!Calculate())
        m_pResultLabel->setText(CBBaseValue::EMPTY_STRING);
}

bool CSHMultiFeetCalculator::Calculate()
{
    if (!m_pViewMachine || !m_Distance.IsDefined())
        return false;
    const double d = m_Distance.GetValue();
    double result = CJXUnit::UNDEFINED_VALUE;
    CBTrain* train = m_pViewMachine->GetTrain();
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    CBPolygonLine* line = polygon ? polygon->GetLineAt(train->GetPosition(m_pViewMachine)) : nullptr;
    if (line) {
        const long planes = line->GetNumberOfPlanes();
        // Planes 1 and planes−2 leave out the end planes. Four planes is the fewest that gives two
        // distinct indices, 1 and 2.
        if (planes <= 3)
            return false;
        CBPolygonPlane* first = line->GetPlaneAt(1);
        CBPolygonPlane* second = line->GetPlaneAt(planes - 2);
        if (!first || !second)
            return false;
        const double x1 = first->GetX(m_eOrientation);
        const double x2 = second->GetX(m_eOrientation);
        const double y1 = first->GetY(m_eOrientation);
        const double y2 = second->GetY(m_eOrientation);
        for (double v : { x1, x2, y1, y2 }) {
            if (v == CJXUnit::UNDEFINED_VALUE)
                return false;
        }
        // Two planes at one place give no line.
        if (x2 == x1)
            return false;
        // Linear interpolation from the first plane, with d counted from its x. For x1=100,
        // y1=0.2, x2=600, y2=0.7 and d=300, the result is 0.2 + 0.5·300/500 = 0.5, the value at
        // x=400.
        result = y1 + (y2 - y1) * d / (x2 - x1);
    }
    CBValue value;
    // A coupling resolution of 1 shows the value in the mili-distance representation; any other
    // resolution, or no train, uses the half variant.
    value.SetRepresenting(train && train->GetTrainProperties().GetCouplingResolution() == 1
            ? CBBaseValue::REPRESENTATION_MILI_DISTANCE
            : CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    value = result;
    m_pResultLabel->setText(value.GetString(true));
    return true;
}

QString CSHMultiFeetCalculator::GetResultText() const { return m_pResultLabel->text(); }

void CSHMultiFeetCalculator::EditDistance(int key)
{
    CJXBValueEditorPopup editor(parentWidget());
    // A digit key is forwarded as the first keystroke, so typing starts the edit with that digit.
    // Enter passes −1 and opens the editor with no keystroke.
    if (key > 0)
        CJXWidgetInterface::SendKeyEvent(&editor, key, 1);
    QPoint centre = m_pMachineDrawing->pos() + MACHINE_LABEL_POS;
    // The editor belongs to the parent, so the label point is mapped into the parent's coordinates
    // before the editor is centred on it.
    if (parentWidget())
        centre = mapTo(parentWidget(), centre);
    editor.SetPosition(centre - QPoint(editor.width() / 2, editor.height() / 2));
    editor.EditValue(m_Distance, CITranslator::Str(2338), false);
    // Redraws and recalculates even when the edit was cancelled.
    UpdateDrawing();
}

bool CSHMultiFeetCalculator::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        EditDistance(-1);
        return true;
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_THIRD_SCREEN:
        ModalExit(0);
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
    // These keys close the popup but return false, so the key is still handled further, for
    // example to switch screens.
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        ModalExit(0);
        return false;
    case WIDGET_KEY_CLEAR:
        // Clearing here changes only the shown distance. The stored one is removed when Execute
        // finishes.
        m_Distance.SetUndefined();
        UpdateDrawing();
        return true;
    default:
        return CJXWidget::OnHardKey(key);
    }
}

bool CSHMultiFeetCalculator::OnJoystick(int key)
{
    if (key != WIDGET_KEY_UP && key != WIDGET_KEY_DOWN)
        return CJXPopUp::OnJoystick(key);
    // Each up or down press swaps the plane coordinates used by Calculate and the picture column.
    m_eOrientation = m_eOrientation == DIRECTION_Y ? DIRECTION_X : DIRECTION_Y;
    emit signalOrientationChanged(m_eOrientation);
    UpdateDrawing();
    return true;
}

// Swallows every long joystick press, so none reaches the base class.
bool CSHMultiFeetCalculator::OnJoystickLong(int) { return true; }

bool CSHMultiFeetCalculator::OnNumericKey(int key)
{
    EditDistance(key);
    return true;
}

void CSHMultiFeetCalculator::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXPopUp::PaintWidget(painter, rect);
    // Drawn after the base paint, two pixels left of and one below the label origin, so it frames
    // the result text.
    painter.drawPixmap(LABEL_BACKGROUND_POSITION, CDSDisplayScheme::GetPixmap(kMultiFeetLabelBackground));
}

bool CSHMultiFeetCalculator::SetupSkin()
{
    m_frame.LoadLaserSetupFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}
