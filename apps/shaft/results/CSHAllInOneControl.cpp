/*
 * A widget that shows the coupling currently picked in the train controller. It draws the two
 * neighbouring machines tilted and shifted by the measured result, puts feet value boxes beneath
 * them, and shows a tolerance symbol at the top. Painting goes through a back buffer: Invalidate
 * marks it stale, and the next paintEvent recomputes the feet values, decides which machine is
 * fixed, lays out boxes and labels, sets texts and the symbol, then draws the machines. Later
 * paints only copy the buffer. Feet values and pictures come from the drawn view, while the
 * measurement and tolerance checks read the document view.
 */
#include "apps/shaft/results/CSHAllInOneControl.h"

#include "apps/shaft/results/CSHPixmapTable.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>

#include <cmath>

// Values within this distance of zero count as zero for arrows, machine angle and machine shift.
const double CSHAllInOneControl::ZERO_LIKE = 0.005;

namespace {

// Marks a foot slot with no value; AllInOneIsDefined compares against it by equality.
const double kAllInOneUndefined = CJXUnit::UNDEFINED_VALUE;
const long kAllInOneBoxPicture = 0x0800E000;
// Fonts of the value boxes: four small ones, or two of one machine.
const int kAllInOneFontFourBoxes = 265;
const int kAllInOneFontTwoBoxes = 266;
// Height of a value box; it is also subtracted from the widget height when the machine pictures
// are scaled.
const int kAllInOneBoxHeight = 24;
// Width of each of the two boxes shown when one machine is fixed; DrawFeetBoxes places the two
// side by side.
const int kAllInOneWideBox = 70;
// Edge of the square the tolerance picture is scaled into; it is also used to centre that
// picture's label.
const int kAllInOneSymbolSize = 26;
const long kAllInOneNeutralSmiley = 0x08004058;
// Level 0, 1 and 2 pictures of the tolerance symbol.
const long kAllInOneSmileysMaxH[3] = { 0x0800405B, 0x08004069, 0x0800405D };
const long kAllInOneSmileysMaxV[3] = { 0x0800405C, 0x0800406A, 0x0800405E };
const long kAllInOneSmileysMax[3] = { 0x08004059, 0x08004068, 0x0800405A };
const long kAllInOneSmileys[3] = { 0x08004004, 0x08004067, 0x08004005 };
// A value text longer than this is left-aligned in its box.
const int kAllInOneCentredChars = 6;

// An exact comparison works because undefined slots are assigned the marker itself and never
// computed.
bool AllInOneIsDefined(double value)
{
    return value != kAllInOneUndefined;
}

// A null machine counts as not fixed, so a missing neighbour never switches the control to the
// two-box layout.
bool AllInOneIsFixed(CBMachine* machine)
{
    return machine && CSHTrainController::AreAllFeetFixed(machine);
}

CBCoupling* AllInOneDocumentCoupling()
{
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

} // namespace

// m_bStale starts true so the first paint builds the buffer; empty-slot indexes of -1 mean both
// machines have two feet.
CSHAllInOneControl::CSHAllInOneControl(QWidget* parent)
    : QWidget(parent)
    , m_eDirection(DIRECTION_X)
    , m_bMachineFixed(false)
    , m_bLeftMachineFixed(false)
    , m_apValueLabels { nullptr, nullptr, nullptr, nullptr }
    , m_pToleranceLabel(nullptr)
    , m_adFeetValues { kAllInOneUndefined, kAllInOneUndefined, kAllInOneUndefined, kAllInOneUndefined }
    , m_bStale(true)
    , m_bShowValues(true)
    , m_iLeftEmptySlot(-1)
    , m_iRightEmptySlot(-1)
{
    Init();
}

CSHAllInOneControl::~CSHAllInOneControl() = default;

void CSHAllInOneControl::Init()
{
    // Labels are created hidden before any paint, so DrawFeetBoxes finds all four and decides
    // which to show on each rebuild.
    for (QLabel*& label : m_apValueLabels) {
        label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        label->hide();
    }
    m_pToleranceLabel = new QLabel(this);
    m_pToleranceLabel->hide();
}

// Only marks the buffer stale and schedules a repaint; the real work waits for paintEvent.
void CSHAllInOneControl::Invalidate()
{
    m_bStale = true;
    update();
}

// Side 0 is the element just before the drawn view's current coupling and side 1 the one after;
// for a coupling at index 3, that is index 2 or 4. A position out of range, or an element that is
// not a machine, gives null.
CBMachine* CSHAllInOneControl::NeighbourMachine(int side)
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    if (!train || index < 0)
        return nullptr;
    const long position = side == 0 ? index - 1 : index + 1;
    if (position < 0 || position >= train->GetNumberOfElements())
        return nullptr;
    return qobject_cast<CBMachine*>(train->GetElementAt(position));
}

bool CSHAllInOneControl::HasMeasurements() const
{
    // Reads the document view's coupling, not the drawn one used for the feet values.
    CBCoupling* coupling = AllInOneDocumentCoupling();
    return coupling && coupling->GetNumberOfMeasurements() > 0;
}

// True as soon as one measurement of the document coupling is marked as used to average; null
// entries are skipped.
bool CSHAllInOneControl::HasMeasurementUsedToAverage() const
{
    CBCoupling* coupling = AllInOneDocumentCoupling();
    if (!coupling)
        return false;
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (measurement && measurement->GetUsedToAverage())
            return true;
    }
    return false;
}

void CSHAllInOneControl::paintEvent(QPaintEvent* event)
{
    // Order matters. Feet values and empty slots come before the fixed-machine check and the box
    // layout. Alignment is reset to centred before the texts are set, so long texts can then turn
    // left-aligned. Machines are drawn last because their tilt and arrows use the feet values.
    if (m_bStale) {
        // The buffer is remade at the current size on each rebuild, so a resize only shows
        // properly after Invalidate.
        m_BackBuffer = QPixmap(size());
        m_BackBuffer.fill(Qt::transparent);
        QPainter painter(&m_BackBuffer);
        CalculateFeetValues();
        UpdateFixedMachines();
        DrawFeetBoxes(painter);
        SetLabelAlignment(false, nullptr);
        SetFeetTexts();
        UpdateToleranceSymbol();
        DrawMachines(painter);
        m_bStale = false;
    }
    QPainter painter(this);
    // Only the exposed rectangle is copied from the buffer.
    painter.drawPixmap(event->rect(), m_BackBuffer, event->rect());
}

void CSHAllInOneControl::CalculateFeetValues()
{
    // The empty slots are reset first, so an early return below leaves both machines marked as
    // having two feet while the previous values stay in m_adFeetValues.
    m_iLeftEmptySlot = -1;
    m_iRightEmptySlot = -1;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    if (!coupling || !polygon)
        return;
    const long position = train->GetPosition(coupling);
    if (position < 0)
        return;
    // The coupling must sit between two machines; otherwise nothing is read.
    auto* left = qobject_cast<CBMachine*>(train->GetElementAt(position - 1));
    auto* right = qobject_cast<CBMachine*>(train->GetElementAt(position + 1));
    if (!left || !right)
        return;
    // Polygon lines are indexed like train elements, so the machines' lines sit at the coupling's
    // position minus and plus one.
    polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    CBPolygonLine* leftLine = polygon->GetLineAt(position - 1);
    CBPolygonLine* rightLine = polygon->GetLineAt(position + 1);
    if (!leftLine || !rightLine)
        return;
    // From here on every slot starts at 0, so a machine with too few planes shows zeros rather
    // than stale values.
    for (double& value : m_adFeetValues)
        value = 0.0;

    // Planes 0 and n-1 are the machine's ends, the ones between its fixations.
    auto readFeet = [this](CBMachine* machine, CBPolygonLine* line, int firstSlot) {
        const long planes = line->GetNumberOfPlanes();
        // At least fixations + 2 planes are needed: with two fixations, planes 1 and 2 are read as
        // the feet and planes 0 and 3 are the ends.
        if (planes < machine->GetNumberOfFixations() + 2)
            return;
        CBPolygonPlane* first = line->GetPlaneAt(1);
        CBPolygonPlane* last = line->GetPlaneAt(planes - 2);
        if (!first || !last)
            return;
        // Slots 0 and 1 hold the left machine's feet and slots 2 and 3 the right machine's, in
        // plane order.
        m_adFeetValues[firstSlot] = first->GetY(m_eDirection);
        m_adFeetValues[firstSlot + 1] = last->GetY(m_eDirection);
    };
    readFeet(left, leftLine, 0);
    readFeet(right, rightLine, 2);

    // A single fixation leaves one of the machine's two slots without a foot.
    if (left->GetNumberOfFixations() == 1) {
        // With placement 0 the machine's second slot is left empty, otherwise its first; on the
        // right machine that is slot 3 or slot 2.
        m_iLeftEmptySlot = left->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 1 : 0;
        m_adFeetValues[m_iLeftEmptySlot] = kAllInOneUndefined;
    }
    if (right->GetNumberOfFixations() == 1) {
        m_iRightEmptySlot = right->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 3 : 2;
        m_adFeetValues[m_iRightEmptySlot] = kAllInOneUndefined;
    }
    // Without any measurement on the document coupling, every slot is blanked, though the
    // empty-slot indexes stay set for the layout.
    if (!HasMeasurements()) {
        for (double& value : m_adFeetValues)
            value = kAllInOneUndefined;
    }
}

void CSHAllInOneControl::UpdateFixedMachines()
{
    CBMachine* left = NeighbourMachine(0);
    CBMachine* right = NeighbourMachine(1);
    // If both machines are fixed, the left one counts as the fixed one, so the right machine's
    // boxes are shown. m_bLeftMachineFixed keeps its old value when neither is fixed; it is only
    // read when one is.
    m_bMachineFixed = AllInOneIsFixed(left) || AllInOneIsFixed(right);
    if (m_bMachineFixed)
        m_bLeftMachineFixed = AllInOneIsFixed(left);
}

void CSHAllInOneControl::DrawFeetBoxes(QPainter& painter)
{
    // Gives up without any change if any label is missing.
    for (QLabel* label : m_apValueLabels) {
        if (!label)
            return;
    }
    for (QLabel* label : m_apValueLabels) {
        label->hide();
        label->clear();
    }
    const QPixmap& box = CDSDisplayScheme::GetPixmap(kAllInOneBoxPicture);
    // The boxes sit along the bottom edge, 25 pixels up.
    const int top = height() - 25;
    // Four-box layout: the width is split into quarters. For example, 400 pixels gives four
    // 100-pixel boxes at x 0, 100, 200 and 300. Empty slots get no picture and stay hidden.
    if (!m_bMachineFixed) {
        const int boxWidth = width() / 4;
        const QPixmap scaled = box.isNull()
            ? QPixmap()
            : box.scaled(boxWidth, kAllInOneBoxHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QFont font = CDSDisplayScheme::GetFont(kAllInOneFontFourBoxes);
        for (int slot = 0; slot < 4; ++slot) {
            QLabel* label = m_apValueLabels[slot];
            label->setFixedSize(boxWidth, kAllInOneBoxHeight);
            label->move(slot * boxWidth, top);
            label->setFont(font);
            // Empty slots are still sized and moved; only their picture and show are skipped.
            if (slot == m_iLeftEmptySlot || slot == m_iRightEmptySlot)
                continue;
            painter.drawPixmap(slot * boxWidth, top, scaled);
            label->show();
        }
        return;
    }
    const QPixmap scaled = box.isNull()
        ? QPixmap()
        : box.scaled(kAllInOneWideBox, kAllInOneBoxHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QFont font = CDSDisplayScheme::GetFont(kAllInOneFontTwoBoxes);
    // The boxes of the machine that moves: the right one's when the left is fixed.
    const int first = m_bLeftMachineFixed ? 2 : 0;
    // Only the moving machine's empty slot matters here; the fixed machine's labels stay hidden
    // from the loop above.
    const int emptySlot = m_bLeftMachineFixed ? m_iRightEmptySlot : m_iLeftEmptySlot;
    // With the left machine fixed, the boxes hug the right edge, at 259 and 329 in a 400-pixel
    // widget; otherwise they sit at 0 and 70.
    const int xs[2] = { m_bLeftMachineFixed ? width() - 141 : 0, m_bLeftMachineFixed ? width() - 71 : 70 };
    for (int k = 0; k < 2; ++k) {
        QLabel* label = m_apValueLabels[first + k];
        label->setFixedSize(kAllInOneWideBox, kAllInOneBoxHeight);
        label->move(xs[k], top);
        // An empty slot gets no box picture; its label is shown by this loop and hidden again just
        // after it.
        if (first + k != emptySlot)
            painter.drawPixmap(xs[k], top, scaled);
        label->setFont(font);
        label->show();
    }
    if (emptySlot >= 0)
        m_apValueLabels[emptySlot]->hide();
}

void CSHAllInOneControl::SetFeetTexts()
{
    // Texts go only to slots whose labels can be visible: all four, or the moving machine's two.
    int first = 0;
    int count = 4;
    if (m_bMachineFixed) {
        first = m_bLeftMachineFixed ? 2 : 0;
        count = 2;
    }
    for (int slot = first; slot < first + count; ++slot)
        SetValueText(m_apValueLabels[slot], m_adFeetValues[slot]);
}

// The text is blank when values are switched off or the value is undefined. Otherwise the value is
// formatted with REPRESENTATION_MILI_DISTANCE_HALF, switched to REPRESENTATION_MILI_DISTANCE for
// non-metric units when the document train's coupling resolution is 1.
void CSHAllInOneControl::SetValueText(QLabel* label, double value)
{
    if (!label)
        return;
    QString text;
    if (!m_bShowValues) {
        text = CBBaseValue::EMPTY_STRING;
    } else {
        CBBaseValue::ERepresentation representation = CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF;
        CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
        if (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC && train
            && train->GetTrainProperties().GetCouplingResolution() == 1)
            representation = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
        CBValue number;
        number.SetRepresenting(representation);
        number.SetValue(value);
        text = AllInOneIsDefined(value) ? number.GetString(true) : CBBaseValue::EMPTY_STRING;
    }
    label->setText(text);
    // Texts longer than six characters turn left-aligned; paintEvent resets every label to centred
    // beforehand, so the choice is made afresh on each rebuild.
    if (text.length() > kAllInOneCentredChars)
        SetLabelAlignment(true, label);
}

// With left true, only the given label changes; with false, every label is centred and the label
// argument is ignored.
void CSHAllInOneControl::SetLabelAlignment(bool left, QLabel* label)
{
    if (left) {
        if (label)
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    for (QLabel* each : m_apValueLabels) {
        if (each)
            each->setAlignment(Qt::AlignCenter);
    }
}

void CSHAllInOneControl::UpdateToleranceSymbol()
{
    CBCoupling* coupling = AllInOneDocumentCoupling();
    if (!coupling || !m_pToleranceLabel)
        return;
    // The picture set follows the tolerance kind: the default set, one set for a single maximum
    // value, or a set per direction when the horizontal and vertical maxima are separate.
    const long* levels = kAllInOneSmileys;
    CBTolerance* tolerance = coupling->GetTolerance();
    if (tolerance && tolerance->GetToleranceType() == CBTolerance::TOLERANCE_MAX_VALUE) {
        auto* maximum = static_cast<CBToleranceMaxValue*>(tolerance);
        if (!maximum->IsSeparateVHTolerancesEnabled())
            levels = kAllInOneSmileysMax;
        else
            levels = m_eDirection == DIRECTION_X ? kAllInOneSmileysMaxH : kAllInOneSmileysMaxV;
    }
    auto scaled = [](long id) {
        const QPixmap& picture = CDSDisplayScheme::GetPixmap(id);
        return picture.isNull() ? QPixmap()
                                : picture.scaled(kAllInOneSymbolSize, kAllInOneSymbolSize, Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation);
    };
    // The symbol is centred horizontally 2 pixels from the top and shown whenever there is a
    // document coupling.
    m_pToleranceLabel->move((width() - kAllInOneSymbolSize) / 2, 2);
    m_pToleranceLabel->show();
    long shown = kAllInOneNeutralSmiley;
    // A graded symbol needs measurements, at least one of them used to average, a defined RPM and
    // tolerances enabled; otherwise the neutral picture is shown.
    if (HasMeasurements() && HasMeasurementUsedToAverage() && coupling->GetRPM().IsDefined()
        && coupling->IsToleranceEnabled()) {
        const int level = coupling->IsInTolerances(m_eDirection, RESULT_MEASURED_TO_TARGET);
        // Levels 0 and 2 map to themselves and any other returned value maps to 1, so the index
        // always stays inside the three-entry tables.
        shown = levels[level == 0 ? 0 : (level == 2 ? 2 : 1)];
    }
    const QPixmap picture = scaled(shown);
    m_pToleranceLabel->setPixmap(picture);
    // The label takes the picture's size, which can be under 26 on one side because the aspect
    // ratio is kept.
    m_pToleranceLabel->setFixedSize(picture.size());
}

void CSHAllInOneControl::DrawMachines(QPainter& painter)
{
    CBMachine* left = NeighbourMachine(0);
    CBMachine* right = NeighbourMachine(1);
    if (!left || !right)
        return;
    // fromAbove is true only for DIRECTION_X and selects the picture variant passed to
    // GetPixmapId.
    const bool fromAbove = m_eDirection == DIRECTION_X;
    const int w = width();
    // Pictures fit in 80% of the area above the boxes, keeping their aspect ratio; a 300x148
    // widget gives h = 124 and a picture of at most 240x99.
    const int h = height() - kAllInOneBoxHeight;
    const int pictureWidth = int(0.8 * w);
    const int pictureHeight = int(0.8 * h);
    auto scaled = [&](CBMachine* machine) {
        const QPixmap& picture = CDSDisplayScheme::GetPixmap(CSHPixmapTable::GetPixmapId(machine, fromAbove, false));
        return picture.isNull()
            ? QPixmap()
            : picture.scaled(pictureWidth, pictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    QPixmap leftPicture = scaled(left);
    QPixmap rightPicture = scaled(right);
    // Both machines share one vertical centre, taken from the left picture: 18% down the area plus
    // half that picture's height.
    const int yc = int(0.18 * h) + leftPicture.height() / 2;
    // The pivots sit 2 pixels either side of the middle, and each picture is drawn outward from
    // its pivot.
    DrawMachine(painter, leftPicture, left, w / 2 - 2, yc, 0);
    DrawMachine(painter, rightPicture, right, w / 2 + 2, yc, 1);
}

void CSHAllInOneControl::DrawMachine(QPainter& painter, QPixmap& picture, CBMachine* machine, int x, int y, int side)
{
    if (!machine)
        return;
    painter.save();
    QPixmap shown = picture;
    // Bit 0 of the mirror option flips the picture horizontally before it is drawn.
    if ((machine->GetMirrorViewOption() & 1) && !shown.isNull())
        shown = shown.transformed(QTransform::fromScale(-1, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The painter translates and then rotates, so the machine tilts around its coupling end at (x,
    // y) after the vertical shift.
    painter.translate(x, y + GetMachineShift(machine, side));
    painter.rotate(GetMachineAngle(machine, side));
    const int pw = shown.width();
    const int ph = shown.height();
    // Left pictures end 10 pixels left of the pivot and right ones start 10 pixels right of it;
    // both are centred vertically on it.
    painter.drawPixmap(side == 0 ? -10 - pw : 10, -(ph / 2), shown);
    painter.setPen(QPen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // A short vertical tick at the pivot marks the coupling point.
    painter.drawLine(QPointF(0, -3), QPointF(0, 3));
    // The shaft fades out over the first half of its length.
    const int length = pw / 4 + 12;
    for (int i = 0; i < length; ++i) {
        // For a length of 40, alpha is 255 at i = 0, 128 at i = 10, and 0 from i = 20 on.
        const int alpha = qMax(0, 255 - int(double(i) / length * 510));
        painter.setPen(QPen(QBrush(QColor(0, 0, 0, alpha)), 2.0));
        painter.drawPoint(QPointF(side == 0 ? -i : i, 0));
    }
    DrawFeetArrows(machine, painter, side, pw);
    painter.restore();
}

void CSHAllInOneControl::DrawFeetArrows(CBMachine* machine, QPainter& painter, int side, int pictureWidth)
{
    // Fixed machines get no arrows; feet that are undefined or within ZERO_LIKE of zero are
    // skipped as well.
    if (!machine || AllInOneIsFixed(machine))
        return;
    painter.setPen(QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double q = pictureWidth / 4.0;
    const double angle = GetMachineAngle(machine, side);
    const int firstSlot = side == 0 ? 0 : 2;
    // Arrows stand at a quarter and three quarters of the picture width, measured outward from the
    // 10-pixel gap; for a 200-pixel picture on the right, that is 60 and 160.
    const double xs[2] = { side == 0 ? -10 - 3 * q : 10 + q, side == 0 ? -10 - q : 10 + 3 * q };
    for (int foot = 0; foot < 2; ++foot) {
        const double value = m_adFeetValues[firstSlot + foot];
        if (!AllInOneIsDefined(value) || std::fabs(value) <= ZERO_LIKE)
            continue;
        painter.save();
        painter.translate(xs[foot], 0);
        // Undoing the machine's rotation keeps the arrows upright in the widget even though the
        // picture is tilted.
        painter.rotate(-angle);
        // Only the sign of the value counts: every arrow is 10 long and points down for positive
        // values.
        DrawArrow(painter, QPointF(0, 0), value > 0 ? 10 : -10);
        painter.restore();
    }
}

void CSHAllInOneControl::DrawArrow(QPainter& painter, const QPointF& origin, double length)
{
    // Lengths shorter than 10 are raised to 10 in the same direction; a length of zero becomes
    // -10.
    if (std::fabs(length) < 10)
        length = length > 0 ? 10 : -10;
    const QPolygonF outline = CreateArrowPolygon(std::fabs(length), length > 0).translated(origin);
    painter.save();
    painter.setBrush(QBrush(Qt::yellow));
    painter.drawPolygon(outline, Qt::OddEvenFill);
    painter.restore();
}

QPolygonF CSHAllInOneControl::CreateArrowPolygon(double length, bool down)
{
    // The outline is a 6-wide shaft from near the origin to length, with a 12-wide head whose tip
    // is 6 beyond it; s flips every y for upward arrows, and the last point repeats the first to
    // close the shape.
    const double s = down ? 1.0 : -1.0;
    QPolygonF polygon;
    polygon << QPointF(0, 3 * s) << QPointF(-3, 0) << QPointF(-3, s * length) << QPointF(-6, s * length)
            << QPointF(0, s * (length + 6)) << QPointF(6, s * length) << QPointF(3, s * length) << QPointF(3, 0)
            << QPointF(0, 3 * s);
    return polygon;
}

// The angle follows only the sign of the difference between the machine's two feet: left feet of
// 0.02 and 0 give +4 degrees when the other machine also moves. The maximum is 8 when the other
// machine is fixed or missing, and undefined feet count as 0.
double CSHAllInOneControl::GetMachineAngle(CBMachine* machine, int side)
{
    if (!machine || AllInOneIsFixed(machine))
        return 0.0;
    CBMachine* other = NeighbourMachine(side == 0 ? 1 : 0);
    const double maximum = other && !AllInOneIsFixed(other) ? 4.0 : 8.0;
    const int first = side == 0 ? 0 : 2;
    const double a = AllInOneIsDefined(m_adFeetValues[first]) ? m_adFeetValues[first] : 0.0;
    const double b = AllInOneIsDefined(m_adFeetValues[first + 1]) ? m_adFeetValues[first + 1] : 0.0;
    const double d = a - b;
    if (d < -ZERO_LIKE)
        return -maximum;
    if (d > ZERO_LIKE)
        return maximum;
    return 0.0;
}

// The shift is a fixed step whose sign follows the measured offset: 8 pixels, halved to 4 when the
// other machine also moves, and negated for the right machine. An offset of 0.003 is within
// ZERO_LIKE and gives 0.
int CSHAllInOneControl::GetMachineShift(CBMachine* machine, int side)
{
    if (!machine || AllInOneIsFixed(machine))
        return 0;
    CBMachine* other = NeighbourMachine(side == 0 ? 1 : 0);
    int m = side == 0 ? 8 : -8;
    if (other && !AllInOneIsFixed(other))
        m /= 2;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    if (!coupling)
        return 0;
    double v = 0.0;
    const int format = coupling->GetCouplingFormat();
    // For CF_ANGLE_OFFSET and CF_GAP_OFFSET, the second value of the result in current units is
    // used. The formats from CF_OFFSET_LEFT_OFFSET_RIGHT to CF_ANGLE_OFFSET_RIGHT use the offset
    // field of the result for the current direction. Other formats leave v at 0.
    if (format == CBBaseCoupling::CF_ANGLE_OFFSET || format == CBBaseCoupling::CF_GAP_OFFSET) {
        QString firstText;
        QString secondText;
        double first = 0.0;
        double second = 0.0;
        if (HasMeasurements()
            && coupling->GetResultInCurrentUnits(
                m_eDirection, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET))
            v = second;
    } else if (format >= CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT && format <= CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT) {
        SCouplingResult horizontal { 0.0, 0.0 };
        SCouplingResult vertical { 0.0, 0.0 };
        // Here the result is fetched before the measurement check, but without measurements v
        // stays 0 either way.
        if (coupling->GetResult(RESULT_MEASURED_TO_TARGET, horizontal, vertical) && HasMeasurements())
            v = m_eDirection == DIRECTION_X ? horizontal.offset : vertical.offset;
    }
    if (v < -ZERO_LIKE)
        return -m;
    if (v > ZERO_LIKE)
        return m;
    return 0;
}
