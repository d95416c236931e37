/*
 * Draws the feet results graph of a shaft train into a cached pixmap and keeps the user's foot
 * selection on it. UpdateGraph rebuilds it all: it regenerates the train polygon and the machine
 * pictures, turns polygon lines into compressed pixel heights per slot and places the foot
 * markers. It then draws the zero line, machines, tolerance envelopes, feet and arrows in that
 * order, and PaintWidget only copies from the pixmap. Each setter redraws through UpdateGraph when
 * what is shown changes. DrawToleranceEnvelope keeps values from its first visited machine for the
 * later ones, so the visiting order matters.
 */
#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "frame/app/CSAApplicationProfile.h"

#include "apps/shaft/results/CSHPixmapTable.h"
#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QResizeEvent>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Ids passed to CDSDisplayScheme for the warning and growth pictures and for the label and warning
// fonts.
const long kFeetTemperatureWarning = 0x800301B;
const long kFeetThermalGrowth = 0x80050C5;
const int kFeetFontLabel = 256;
const int kFeetFontWarning = 265;
// Below this a value or length counts as zero; it is also the token arrow direction for a marker
// on the zero line and the margin that keeps a zero crossing off a line's very ends.
const double kFeetTiny = 1e-6;
// Coupling results and divisors smaller than this count as none, and the tolerance sizes built
// from them fall back to 5 pixels.
const double kFeetNoResult = 9e-05;

CSHTrainController* FeetController()
{
    // Gives the controller only when its singleton exists, otherwise null; every caller in this
    // file checks for null before use.
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                               : nullptr;
}

// An arrow is at least 11 pixels long.
double FeetShownArrowLength(double length)
{
    // The sign keeps the direction and zero counts as upward: 4 gives 11, -3 gives -11, 0 gives
    // -11, 25 stays 25.
    return std::fabs(length) < 11 ? (length > 0 ? 11 : -11) : length;
}

// Where an outlined label's letters lie with their outline (drawn inside a
// margin of 5 pixels of its box).
QRect FeetLabelInk(const QFontMetrics& metrics, const QRect& box, int flags, const QString& text)
{
    // The box the text takes inside the 5-pixel margin, with the alignment flags applied.
    const QRect placed = metrics.boundingRect(box.adjusted(5, 5, -5, -5), flags, text);
    const QRect ink = metrics.tightBoundingRect(text);
    // The tight rectangle is measured from the baseline, so the ascent moves it down to the box's
    // top; one pixel on each side covers the outline.
    return QRect(placed.left() + ink.left(), placed.top() + metrics.ascent() + ink.top(), ink.width(), ink.height())
        .adjusted(-1, -1, 1, 1);
}

bool FeetMachineStatic(const CBMachine* machine)
{
    // A null machine counts as not static.
    return machine && CSHTrainController::AreAllFeetFixed(const_cast<CBMachine*>(machine));
}

} // namespace

CSHFeetResultsControl::CSHFeetResultsControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_iViewIndex(0)
    , m_bShowTemperatureWarning(false)
    , m_bReportRendering(false)
    , m_iSelectedFoot(0)
    , m_iSelectedMachine(0)
    , m_bSelectionVisible(false)
    , m_eDirection(DIRECTION_Y)
    , m_iViewMode(2)
    , m_iFirstMachine(0)
    , m_bShowCorrectionArrows(true)
    , m_bOverviewMode(false)
    , m_eResultType(RESULT_MEASURED_TO_TARGET)
    , m_dCouplingEndOffset(0.0)
    , m_dRise(0.0)
    , m_bMachinePixmapsValid(false)
    , m_bLastRotation(false)
{
    // Init sets the same values again and also loads the selection frame that DrawFoot paints.
    Init();
}

CSHFeetResultsControl::~CSHFeetResultsControl() = default;

void CSHFeetResultsControl::Init()
{
    m_bReportRendering = false;
    m_iSelectedFoot = 0;
    m_iSelectedMachine = 0;
    m_bSelectionVisible = false;
    m_eDirection = DIRECTION_Y;
    m_iViewMode = 2;
    m_iFirstMachine = 0;
    m_bShowCorrectionArrows = true;
    m_bOverviewMode = false;
    m_eResultType = RESULT_MEASURED_TO_TARGET;
    m_dCouplingEndOffset = 0.0;
    m_dRise = 0.0;
    m_bMachinePixmapsValid = false;
    m_iViewIndex = 0;
    m_bLastRotation = false;
    m_bShowTemperatureWarning = false;
    m_SelectionFrame.LoadSelectionFrame();
}

bool CSHFeetResultsControl::OnJoystick(int key)
{
    // No keys are taken here; the base widget decides.
    return CJXWidget::OnJoystick(key);
}

bool CSHFeetResultsControl::OnHardKey(int key)
{
    return CJXWidget::OnHardKey(key);
}

bool CSHFeetResultsControl::OnNumericKey(int key)
{
    return CJXWidget::OnNumericKey(key);
}

void CSHFeetResultsControl::resizeEvent(QResizeEvent*)
{
    // The pixmap is sized to the widget, so any resize rebuilds the whole graph.
    UpdateGraph();
}

void CSHFeetResultsControl::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Only the damaged part is copied; all drawing happens in UpdateGraph.
    painter.drawPixmap(rect, m_GraphPixmap, rect);
}

void CSHFeetResultsControl::SetViewMode(int mode)
{
    // Only 2 to 6 slots are accepted; any other mode keeps the old one, but the graph is still
    // redrawn.
    if (mode >= 2 && mode <= 6)
        m_iViewMode = mode;
    UpdateGraph();
}

void CSHFeetResultsControl::SetShowCorrectionArrows(bool show)
{
    // Unchanged values return early and spare a full redraw.
    if (show == m_bShowCorrectionArrows)
        return;
    m_bShowCorrectionArrows = show;
    UpdateGraph();
}

void CSHFeetResultsControl::SetSelectionVisible(bool visible)
{
    if (visible == m_bSelectionVisible)
        return;
    m_bSelectionVisible = visible;
    UpdateGraph();
}

void CSHFeetResultsControl::AddMarkedMachine(const CBMachine* machine)
{
    // Marks are kept in the train as drawn.
    const CBMachine* shown = CSHTrainController::GetViewMachine(const_cast<CBMachine*>(machine));
    // Machines without a drawn counterpart, and machines already marked, are ignored.
    if (!shown || m_MarkedMachines.contains(shown))
        return;
    m_MarkedMachines.append(shown);
    // The pictures kept while machines are marked lack the new one's tint.
    m_bMachinePixmapsValid = false;
    UpdateGraph();
}

void CSHFeetResultsControl::ClearMarkedMachines()
{
    // While nothing is marked, the pictures are rebuilt on every redraw anyway, so only a list
    // that had marks needs a redraw here.
    m_bMachinePixmapsValid = false;
    if (m_MarkedMachines.isEmpty())
        return;
    m_MarkedMachines.clear();
    UpdateGraph();
}

bool CSHFeetResultsControl::IsMachineMarked(int slot) const
{
    const CBMachine* machine = GetMachine(slot);
    // The slot's layout machine is compared by pointer with the stored marks.
    return machine && m_MarkedMachines.contains(machine);
}

void CSHFeetResultsControl::SelectFoot(int slot, int foot)
{
    // Stored without a range check; the selection methods below derive both values from
    // m_iViewMode and GetNumberOfFeet.
    m_iSelectedMachine = slot;
    m_iSelectedFoot = foot;
    UpdateGraph();
}

void CSHFeetResultsControl::SelectFirstFoot()
{
    SelectFoot(0, 0);
}

void CSHFeetResultsControl::SelectLastFoot()
{
    // The last slot is one below the view mode: mode 2 gives slot 1, whose last foot is 1, or 0
    // for a single flange.
    const int slot = m_iViewMode - 1;
    SelectFoot(slot, GetNumberOfFeet(slot) - 1);
}

void CSHFeetResultsControl::SelectNextFoot()
{
    // Past a machine's last foot the selection moves to the next slot's first foot and wraps: in
    // mode 3, slot 2 goes on to slot 0.
    if (m_iSelectedFoot + 1 < GetNumberOfFeet(m_iSelectedMachine))
        SelectFoot(m_iSelectedMachine, m_iSelectedFoot + 1);
    else
        SelectFoot((m_iSelectedMachine + 1) % m_iViewMode, 0);
}

void CSHFeetResultsControl::SelectPreviousFoot()
{
    if (m_iSelectedFoot > 0) {
        SelectFoot(m_iSelectedMachine, m_iSelectedFoot - 1);
        return;
    }
    // Adding the view mode keeps the modulo from going negative: slot 0 in mode 2 gives (0 + 2 -
    // 1) % 2 = 1.
    const int slot = (m_iSelectedMachine + m_iViewMode - 1) % m_iViewMode;
    SelectFoot(slot, GetNumberOfFeet(slot) - 1);
}

bool CSHFeetResultsControl::IsFirstFootSelected() const
{
    return m_iSelectedMachine == 0 && m_iSelectedFoot == 0;
}

bool CSHFeetResultsControl::IsLastFootSelected() const
{
    const int slot = m_iViewMode - 1;
    return m_iSelectedMachine == slot && m_iSelectedFoot == GetNumberOfFeet(slot) - 1;
}

CBMachine* CSHFeetResultsControl::GetSelectedMachine() const
{
    // Null while the selection is hidden.
    return m_bSelectionVisible ? GetMachine(m_iSelectedMachine) : nullptr;
}

CBMachine* CSHFeetResultsControl::GetSelectedMachineInView() const
{
    return m_bSelectionVisible ? GetMachineInView(m_iSelectedMachine) : nullptr;
}

CBFixation* CSHFeetResultsControl::GetSelectedFoot() const
{
    CBMachine* machine = GetMachineInView(m_iSelectedMachine);
    if (!machine) {
        qWarning("CSHFeetResultsControl::GetSelectedFoot: null selected machine!");
        return nullptr;
    }
    // When rotated, the feet are counted from the other end, so with two fixations foot 0 is index
    // 1. Unlike GetSelectedMachine, this ignores whether the selection is shown.
    const long index
        = IsViewRotated() ? machine->GetNumberOfFixations() - m_iSelectedFoot - 1 : long(m_iSelectedFoot);
    return machine->GetFixationAt(index);
}

CBFixation* CSHFeetResultsControl::GetSelectedFixation() const
{
    // Uses the layout machine and the unmirrored foot index.
    CBMachine* machine = GetMachine(m_iSelectedMachine);
    return machine ? machine->GetFixationAt(m_iSelectedFoot) : nullptr;
}

void CSHFeetResultsControl::UpdateSelectionForRotation()
{
    if (CSHTrainController* controller = FeetController()) {
        const bool rotated = controller->IsViewRotated();
        // Only a change of rotation mirrors the selection; repeated calls with the same rotation
        // leave it alone.
        if (rotated != m_bLastRotation) {
            const int slot = std::max(m_iSelectedMachine, 0);
            const int foot = std::max(m_iSelectedFoot, 0);
            const int feet = GetNumberOfFeet(slot);
            m_bLastRotation = rotated;
            // Slot and foot are mirrored, with the feet counted on the slot before mirroring: in
            // mode 2, slot 0 foot 0 with two feet becomes slot 1 foot 1. Negative values were
            // clamped to 0 first.
            SelectFoot(m_iViewMode - 1 - slot, feet - 1 - foot);
        }
    }
    if (!m_bSelectionVisible)
        return;
    CBMachine* machine = GetSelectedMachineInView();
    // A foot index past a single fixation falls back to foot 0.
    if (machine && machine->GetNumberOfFixations() == 1 && m_iSelectedFoot > 0)
        SelectFoot(m_iSelectedMachine, 0);
}

bool CSHFeetResultsControl::IsViewRotated() const
{
    CSHTrainController* controller = FeetController();
    return controller && controller->IsViewRotated();
}

CBMachine* CSHFeetResultsControl::GetMachine(int slot) const
{
    // The slot is bounded by the document train's element count, while the machine itself comes
    // from the train of m_iViewIndex.
    CBTrain* document = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (slot < 0 || !document || slot >= document->GetNumberOfElements())
        return nullptr;
    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(m_iViewIndex);
    if (!train || !coupling)
        return nullptr;
    // In mode 2, slot 0 is the element before the coupling and slot 1 the one after, so a coupling
    // at 3 gives 2 and 4. Otherwise machines sit at even positions, and slot 1 with first machine
    // 0 is position 2.
    const long position
        = m_iViewMode == 2 ? train->GetPosition(coupling) + 2 * slot - 1 : 2 * (slot + m_iFirstMachine);
    if (position < 0 || position >= train->GetNumberOfElements())
        return nullptr;
    // An element that is not a machine yields null through qobject_cast.
    return qobject_cast<CBMachine*>(train->GetElementAt(position));
}

CBMachine* CSHFeetResultsControl::GetMachineInView(int slot) const
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (slot < 0 || !train || !coupling || slot >= train->GetNumberOfElements())
        return nullptr;
    CSHTrainController* controller = FeetController();
    const bool rotated = controller && controller->IsViewRotated();
    long position;
    if (m_iViewMode == 2) {
        const long couplingPosition = train->GetPosition(coupling);
        // Always uses the document train; when rotated, the two slots swap sides and slot 0
        // becomes the element after the coupling.
        position = rotated ? couplingPosition - 2 * slot + 1 : couplingPosition + 2 * slot - 1;
    } else {
        position = 2 * (slot + m_iFirstMachine);
        if (rotated)
            position = controller->GetViewElementIndex(int(position), CSHTrainController::VIEW_DRAWN);
    }
    if (position < 0 || position >= train->GetNumberOfElements())
        return nullptr;
    return qobject_cast<CBMachine*>(train->GetElementAt(position));
}

int CSHFeetResultsControl::GetNumberOfFeet(int slot) const
{
    CBMachine* machine = GetMachine(slot);
    // Only a machine whose single fixation is a flange has one foot; every other case, a null
    // machine included, counts two.
    if (machine && machine->GetNumberOfFixations() == 1) {
        CBFixation* fixation = machine->GetFixationAt(0);
        if (fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE)
            return 1;
    }
    return 2;
}

bool CSHFeetResultsControl::IsFootStatic(int slot, int foot) const
{
    CBMachine* machine = GetMachine(slot);
    if (!machine) {
        qWarning("SHFeetResultsControl::IsFootStatic: machine index invalid");
        return false;
    }
    // A static machine, or one without fixations, has every foot static.
    if (machine->IsStatic() || machine->GetNumberOfFixations() == 0)
        return true;
    // A negative foot or a missing fixation gives a warning and counts as moveable.
    CBFixation* fixation = foot >= 0 ? machine->GetFixationAt(foot) : nullptr;
    if (!fixation) {
        qWarning("SHFeetResultsControl::IsFootStatic: fixation index invalid");
        return false;
    }
    return fixation->GetFixed();
}

int CSHFeetResultsControl::GetTotalNumberOfFeet() const
{
    int total = 0;
    for (int slot = 0; slot < m_iViewMode; ++slot)
        total += GetNumberOfFeet(slot);
    return total;
}

QPointF CSHFeetResultsControl::GetFootPosition(CBFixation* fixation) const
{
    // Positions are those of the last UpdateGraph; an unknown or null fixation gives the origin.
    return fixation ? m_FootPositions.value(fixation, QPointF(0, 0)) : QPointF(0, 0);
}

QPixmap CSHFeetResultsControl::GetMachinePicture(int slot) const
{
    return slot >= 0 && slot < m_MachinePixmaps.size() ? m_MachinePixmaps.at(slot) : QPixmap();
}

int CSHFeetResultsControl::GetNumberOfElements() const
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Counts every element of the document train, not only machines.
    return train ? int(train->GetNumberOfElements()) : 0;
}

double CSHFeetResultsControl::GetMachineScale() const
{
    // Machines shrink as slots are added: mode 2 gives 1.0 and mode 4 gives 0.5.
    return m_iViewMode == 0 ? 1.0 : 2.0 / m_iViewMode;
}

void CSHFeetResultsControl::RegeneratePolygon()
{
    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    // Without any measurement, the polygon is left as it is.
    if (polygon && CSHTrainController::HasAnyMeasurement())
        polygon->GeneratePolygon(m_eResultType);
}

void CSHFeetResultsControl::UpdateMachinePictures()
{
    // The cache is kept only while marks exist; otherwise the pictures are rebuilt on each redraw.
    if (m_bMachinePixmapsValid && !m_MarkedMachines.isEmpty())
        return;
    const int count = GetNumberOfElements();
    // One entry per train element; a slot without a machine gets a null pixmap.
    m_MachinePixmaps.resize(count);
    for (int i = 0; i < count; ++i) {
        CBMachine* machine = GetMachine(i);
        if (!machine) {
            m_MachinePixmaps[i] = QPixmap();
            continue;
        }
        QPixmap picture;
        CDSDisplayScheme::GetPixmap(CSHPixmapTable::GetPixmapId(machine, m_eDirection != DIRECTION_Y, false), picture);
        if (m_MarkedMachines.contains(machine) && !picture.isNull()) {
            QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // A luminance whose weights sum to 32; red is lifted and green and blue
                    // lowered, which tints the picture red. White gives grey 255, red 255 after
                    // capping 357, and green and blue 204.
                    const int grey = (11 * qRed(line[x]) + 16 * qGreen(line[x]) + 5 * qBlue(line[x])) / 32;
                    const int dark = int(0.8 * grey);
                    line[x] = qRgba(std::min(255, int(1.4 * grey)), dark, dark, qAlpha(line[x]));
                }
            }
            picture = QPixmap::fromImage(image);
        }
        // The growth mark is drawn after the tint, so it keeps its own colours, and it is centred
        // on the picture.
        if (CSHTrainController::HasThermalGrowth(machine, m_eDirection) && !picture.isNull()) {
            QPixmap growth;
            CDSDisplayScheme::GetPixmap(kFeetThermalGrowth, growth);
            QPainter painter(&picture);
            painter.drawPixmap(
                (picture.width() - growth.width()) / 2, (picture.height() - growth.height()) / 2, growth);
        }
        // The lowest bit of the mirror option flips the picture horizontally, growth mark
        // included.
        if ((machine->GetMirrorViewOption() & 1) && !picture.isNull())
            picture = picture.transformed(QTransform().scale(-1, 1));
        m_MachinePixmaps[i] = picture;
    }
    m_bMachinePixmapsValid = true;
}

void CSHFeetResultsControl::UpdateGraph()
{
    // At least 1 by 1 pixel, so an empty widget still gives a paint device.
    m_GraphPixmap = QPixmap(size().expandedTo(QSize(1, 1)));
    m_GraphPixmap.fill(Qt::transparent);
    // Refilled below, so GetFootPosition reflects only this drawing.
    m_FootPositions.clear();
    QPainter painter(&m_GraphPixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    BeginDrawnLayer();

    // The polygon must be current before CalculateLineCoordinates and GetMachineLineValues read
    // it.
    RegeneratePolygon();
    UpdateMachinePictures();

    if (m_bShowTemperatureWarning) {
        painter.drawPixmap(26, 1, CDSDisplayScheme::GetPixmap(kFeetTemperatureWarning));
        painter.save();
        painter.setPen(Qt::red);
        painter.setFont(CDSDisplayScheme::GetFont(kFeetFontWarning));
        DrawNotedText(painter, QPoint(37, 13), CITranslator::Str(1852));
        painter.restore();
    }

    const int width = this->width();
    const int height = this->height();
    const int slotCount = m_iViewMode;
    // A 10-pixel margin on each side: width 300 in mode 2 gives slots of 140, starting at 10 and
    // 150.
    const double slotWidth = double(width - 20) / slotCount;
    // The zero line; integer division, so height 201 puts it at 100.
    const double y0 = height / 2;

    QVector<double> left(slotCount, 0.0);
    QVector<double> right(slotCount, 0.0);
    QVector<bool> danger(slotCount, false);
    // Heights are in pixels above the zero line, so the code subtracts them from y0 below.
    CalculateLineCoordinates(left, right, danger);

    // Marker positions per slot, also for a second marker without fixation.
    QVector<QVector<QPointF>> feet(slotCount);
    bool staticFeetOnZero = true;
    for (int i = 0; i < slotCount; ++i) {
        CBMachine* machine = GetMachine(i);
        if (!machine)
            continue;
        const double x = 10 + i * slotWidth;
        const QPointF first(x, y0 - left[i]);
        const QPointF second(x + slotWidth, y0 - right[i]);
        const int count = GetNumberOfFeet(i);
        for (int k = 0; k < count; ++k) {
            double xk;
            // A single foot sits at 15 or 85 percent of the slot, by fixation placement; two feet
            // sit at thirds, x + w/3 and x + 2w/3.
            if (count == 1)
                xk = x + slotWidth * (machine->GetFixationPlacement() == 0 ? 0.15 : 0.85);
            else
                xk = x + (k + 1) * slotWidth / (count + 1);
            // Slots flagged by CalculateLineCoordinates take their feet from the x positions of
            // the polygon planes instead.
            if (danger.at(i))
                PlaceFootAlongPlanes(i, k, x, slotWidth, xk);
            // The marker lies on the straight line between the slot's two end heights.
            double yk = first.y() + (second.y() - first.y()) * (xk - x) / slotWidth;
            // A static foot off the zero line snaps to where the line crosses it, if that point is
            // within a third of the slot. For slot 140, crossing 70 and foot 46.7 it snaps, since
            // 23.3 < 46.7; a static foot that stays off hides the zero line.
            if (IsFootStatic(i, k) && yk != y0) {
                if (second.y() != first.y()) {
                    const double xc = first.x() + (y0 - first.y()) * slotWidth / (second.y() - first.y());
                    if (std::fabs(xc - xk) < slotWidth / 3) {
                        xk = xc;
                        yk = y0;
                    }
                }
                if (yk != y0)
                    staticFeetOnZero = false;
            }
            feet[i] << QPointF(xk, yk);
            // Only existing fixations get a recorded position; other markers are drawn but not
            // recorded.
            if (CBFixation* fixation = machine->GetFixationAt(k))
                m_FootPositions.insert(fixation, QPointF(xk, yk));
        }
    }

    // The corrections of the feet, and what the zero line and the tolerance
    // lines keep clear of: the machines' labels and the correction arrows,
    // whose translucent start would show a line through it.
    const auto arrowShown = [this](int slot, int foot, double correction) {
        // An arrow is shown only for a moveable foot whose correction does not print as zero,
        // while arrows are on and, when machines are marked, only on marked slots.
        return !IsFootStatic(slot, foot) && !IsShownAsZero(correction) && m_bShowCorrectionArrows
            && (m_MarkedMachines.isEmpty() || IsMachineMarked(slot));
    };
    QVector<QVector<double>> corrections(slotCount);
    QList<QRect> labelAreas;
    QPainterPath labels;
    QPainterPath arrows;
    painter.save();
    painter.setFont(CDSDisplayScheme::GetFont(kFeetFontLabel));
    // The label font's metrics are taken here and the painter is restored, so the drawing below
    // keeps its own font.
    const QFontMetrics labelMetrics = painter.fontMetrics();
    painter.restore();
    for (int i = 0; i < slotCount; ++i) {
        if (!GetMachine(i))
            continue;
        const double x = 10 + i * slotWidth;
        const QPointF first(x, y0 - left[i]);
        const QPointF second(x + slotWidth, y0 - right[i]);
        QString text;
        QRect box;
        int flags = 0;
        // The growth mark's reach moves the label, so the kept area uses the same value as
        // DrawMachine.
        const double reach = GetGrowthMarkReach(i, first, second, GetMachinePicture(i));
        if (GetMachineLabel(painter, i, first, second, reach, text, box, flags)) {
            // The label ink plus 2 pixels stays free of lines.
            labelAreas << FeetLabelInk(labelMetrics, box, flags, text).adjusted(-2, -2, 2, 2);
            labels.addRect(labelAreas.last());
        }
        double start = 0.0;
        double end = 0.0;
        corrections[i] = QVector<double>(feet[i].size(), 0.0);
        // Corrections come raw from the polygon's inner planes, one per drawn foot.
        GetMachineLineValues(i, start, end, corrections[i]);
        for (int k = 0; k < feet[i].size(); ++k) {
            if (!arrowShown(i, k, corrections[i].at(k)))
                continue;
            QPointF arrowStart;
            double length = 0.0;
            // Placed exactly as DrawCorrectionArrow will place it, so the cut-out matches the
            // drawn arrow.
            PlaceCorrectionArrow(feet[i].at(k), corrections[i].at(k), arrowStart, length);
            arrows.addPolygon(ArrowOutline(arrowStart, length));
            arrows.closeSubpath();
            // The notch of its tail too.
            const bool down = FeetShownArrowLength(length) > 0;
            // A 13 by 6.5 box on the tail side fills the tail's notch: below the start for a
            // downward arrow, above it for an upward one.
            arrows.addRect(QRectF(arrowStart.x() - 6.5, down ? arrowStart.y() : arrowStart.y() - 6.5, 13, 6.5));
        }
    }
    QPainterPath kept = labels;
    if (!arrows.isEmpty()) {
        // With the outline's pen.
        QPainterPathStroker pen;
        pen.setWidth(4);
        // The 4-pixel stroke adds the outline's width around the arrows.
        kept = kept.united(arrows.united(pen.createStroke(arrows)));
    }
    QPainterPath linesArea;
    linesArea.addRect(QRectF(0, 0, width, height));
    // The clip for the zero and tolerance lines is the widget minus the labels and arrows.
    linesArea = linesArea.subtracted(kept);

    // When no foot is static this stays true and the zero line is drawn.
    if (staticFeetOnZero) {
        painter.save();
        if (!kept.isEmpty())
            painter.setClipPath(linesArea);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The zero line runs from 10 to the width minus 10.
        painter.drawLine(10, int(y0), int(10 + width - 20), int(y0));
        // The pieces beside the labels.
        double from = 10;
        // Labels that cross the zero line, sorted by left edge, split it, and NoteLine receives
        // the pieces between them. A label over 100 to 130 with width 320 gives pieces from 10 to
        // 100 and from 131 to 310.
        std::sort(labelAreas.begin(), labelAreas.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        for (const QRect& area : qAsConst(labelAreas)) {
            if (int(y0) < area.top() || int(y0) > area.bottom() || area.right() < from)
                continue;
            if (area.left() > from)
                NoteLine(painter, QLineF(from, int(y0), area.left(), int(y0)));
            from = area.right() + 1;
        }
        if (from < 10 + width - 20)
            NoteLine(painter, QLineF(from, int(y0), int(10 + width - 20), int(y0)));
        painter.restore();
    }

    // Machines are drawn before the envelopes, and feet and arrows last, so those lie on top.
    for (int i = 0; i < slotCount; ++i) {
        const double x = 10 + i * slotWidth;
        QPointF first(x, y0 - left[i]);
        QPointF second(x + slotWidth, y0 - right[i]);
        DrawMachine(painter, first, second, GetMachinePicture(i), i);
    }

    // The envelope lies over the machines and under their feet and arrows.
    // While rotated the last machine's line is visited first, at the left.
    const bool rotated = IsViewRotated();
    painter.save();
    if (!kept.isEmpty())
        painter.setClipPath(linesArea);
    for (int v = 0; v < slotCount; ++v) {
        // v is the screen position and machine the slot; rotated in mode 2, v 0 visits slot 1.
        // DrawToleranceEnvelope treats that same slot as first visited and stores its values for
        // the next visit.
        const int machine = rotated ? slotCount - 1 - v : v;
        const double x = 10 + v * slotWidth;
        const QPointF first(x, y0 - left[machine]);
        const QPointF second(x + slotWidth, y0 - right[machine]);
        DrawToleranceEnvelope(painter, first, second, machine);
    }
    painter.restore();

    for (int i = 0; i < slotCount; ++i) {
        const int count = feet[i].size();
        for (int k = 0; k < count; ++k) {
            const QPointF position = feet[i].at(k);
            // The selection frame shows only while the selection is visible; a lone foot is drawn
            // as a rectangle.
            DrawFoot(painter, position, IsFootStatic(i, k),
                m_bSelectionVisible && m_iSelectedMachine == i && m_iSelectedFoot == k, count == 1);
            if (arrowShown(i, k, corrections[i].at(k)))
                DrawCorrectionArrow(painter, position, corrections[i].at(k));
        }
    }
    // The painter must end before update, so the cached pixmap is complete when painted.
    painter.end();
    update();
}

void CSHFeetResultsControl::PlaceFootAlongPlanes(int slot, int foot, double x, double width, double& footX) const
{
    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    CBPolygonLine* line = polygon ? polygon->GetLineAt(2 * slot) : nullptr;
    if (!line)
        return;
    CBPolygonPlane* first = line->GetPlaneAt(0);
    CBPolygonPlane* last = line->GetPlaneAt(line->GetNumberOfPlanes() - 1);
    // Plane 0 is the line's start, so foot k is plane k + 1.
    CBPolygonPlane* plane = line->GetPlaneAt(foot + 1);
    if (!first || !last || !plane)
        return;
    const double length = last->GetX(m_eDirection) - first->GetX(m_eDirection);
    // A line of near-zero length keeps the default position.
    if (std::fabs(length) < kFeetTiny)
        return;
    // The plane's share of the line's length maps into the slot: planes at 0, 200, 600 and 800
    // with width 140 put foot 0 at x + 35.
    footX = x + (plane->GetX(m_eDirection) - first->GetX(m_eDirection)) * width / length;
}

void CSHFeetResultsControl::DrawMachine(
    QPainter& painter, QPointF& left, QPointF& right, const QPixmap& picture, int slot)
{
    const double scale = GetMachineScale();
    int shapes = CSAApplicationProfile::GetDefaultInt("SH_DETAILS_MACHINE_SHAPES");
    CSHReadProfileInt("SH_DETAILS_MACHINE_SHAPES", shapes);
    CBMachine* machine = GetMachine(slot);
    // A profile value of 0 hides the machine pictures; the line and its ticks are still drawn.
    if (shapes != 0 && !picture.isNull()) {
        // The picture turns with the machine line, is scaled for the slot and is centred on the
        // line's midpoint.
        const double angle = std::atan2(right.y() - left.y(), right.x() - left.x()) * 180.0 / M_PI;
        const QPixmap turned
            = picture.transformed(QTransform().rotate(angle).scale(scale, scale), Qt::SmoothTransformation);
        painter.drawPixmap((int(left.x()) + int(right.x()) - turned.width()) / 2,
            (int(left.y()) + int(right.y()) - turned.height()) / 2, turned);
    }

    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    const long position = machine && train ? train->GetPosition(machine) : -1;
    painter.save();
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double dx = right.x() - left.x();
    const double dy = right.y() - left.y();
    if (dx != 0.0) {
        // (-dy*10s/dx, 10s) is perpendicular to the line, so the end ticks stand square to it, 10
        // * scale pixels each way vertically.
        const QPointF tick(-dy * 10 * scale / dx, 10 * scale);
        CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(m_iViewIndex);
        // Ends pull in by 4 instead of 2 pixels when format 4 envelopes are shown; those put
        // brackets 2 pixels to both sides of the joint.
        const double inset = coupling && coupling->GetCouplingFormat() == 4 && AreToleranceEnvelopesShown() ? 4 : 2;
        QPointF start = left;
        QPointF end = right;
        // Only an end facing another element gets a tick: the last element has no right tick and
        // position 0 no left tick.
        if (position >= 0 && train && position < train->GetNumberOfElements() - 1) {
            end = QPointF(right.x() - inset, right.y() - inset * dy / dx);
            painter.drawLine(end - tick, end + tick);
        }
        if (position > 0) {
            start = QPointF(left.x() + inset, left.y() + inset * dy / dx);
            painter.drawLine(start - tick, start + tick);
        }
        painter.drawLine(start, end);
    }
    painter.restore();

    QString text;
    QRect box;
    int flags = 0;
    if (!GetMachineLabel(painter, slot, left, right, GetGrowthMarkReach(slot, left, right, picture), text, box, flags))
        return;
    painter.save();
    painter.setFont(CDSDisplayScheme::GetFont(kFeetFontLabel));
    // The label is drawn with an outline after the line, so it stays readable over it.
    CJXPainter::DrawOutlineText(painter, box, flags, text, Qt::white, Qt::black);
    NoteTextIn(painter, box, flags, text);
    painter.restore();
}

double CSHFeetResultsControl::GetGrowthMarkReach(
    int slot, const QPointF& left, const QPointF& right, const QPixmap& picture) const
{
    int shapes = CSAApplicationProfile::GetDefaultInt("SH_DETAILS_MACHINE_SHAPES");
    CSHReadProfileInt("SH_DETAILS_MACHINE_SHAPES", shapes);
    // There is no mark, and so no reach, without machine pictures or thermal growth.
    if (shapes == 0 || picture.isNull() || !CSHTrainController::HasThermalGrowth(GetMachine(slot), m_eDirection))
        return 0.0;
    // The mark sits in the middle of the picture, which is turned with the line.
    QPixmap growth;
    CDSDisplayScheme::GetPixmap(kFeetThermalGrowth, growth);
    const double width = std::min(growth.width(), picture.width());
    const double height = std::min(growth.height(), picture.height());
    const double radians = std::atan2(right.y() - left.y(), right.x() - left.x());
    // Half the vertical extent of the mark turned with the line, times the machine scale: half its
    // height for a flat line, half its width for a vertical one.
    return GetMachineScale() * (height * std::fabs(std::cos(radians)) + width * std::fabs(std::sin(radians))) / 2;
}

bool CSHFeetResultsControl::GetMachineLabel(QPainter& painter, int slot, const QPointF& left, const QPointF& right,
    double markReach, QString& text, QRect& box, int& flags) const
{
    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    CBMachine* machine = GetMachine(slot);
    // Labels are drawn only in overview mode.
    if (!m_bOverviewMode || !train || !machine)
        return false;
    const long position = train->GetPosition(machine);
    const QPoint a = left.toPoint();
    const QPoint b = right.toPoint();
    const QPoint centre((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    const QString name = machine->GetName().trimmed();
    bool letter = true;
    // With up to 3 slots, a name is shown only when it is the machine type's default and is
    // neither generic nor empty; with more slots, always a letter.
    if (m_iViewMode <= 3) {
        bool generic = CSHTrainController::IsDefaultMachineName(train, machine);
        static const int genericLetters[6] = K4_TEXTS(20035, 20031, 20032, 20033, 20034, 20036);
        for (int id : genericLetters)
            generic = generic
                || name == CITranslator::Str(1434).arg(CITranslator::Str(id), 0, QLatin1Char(' ')).trimmed();
        letter = generic || !CSHTrainController::IsMachineTypeDefaultName(machine) || name.isEmpty();
    }
    // The label stands above the line; above the growth mark too where the
    // machine shows one, or below the mark where above it leaves the graph.
    int lift = 0;
    if (markReach > 0.0) {
        lift = int(std::ceil(markReach)) + 1;
        // The label rises above the mark by its reach plus 1, and moves below the mark if that
        // leaves the top. Centre 40 and reach 20 give lift 21, 40 - 24 - 21 = -5 is off, so lift
        // -45 puts the box at 61 to 85, under the mark's bottom at 60.
        if (centre.y() - 24 - lift < 0)
            lift = -(24 + lift);
    }
    if (letter) {
        CSHTrainController* controller = FeetController();
        // Machines sit at even element positions, so half the view index numbers them.
        const int index = controller ? controller->GetViewElementIndex(int(position), m_iViewIndex) / 2
                                     : int(position / 2);
        // A box 20 pixels wide and 25 high, ending at the centre.
        box = QRect(QPoint(centre.x() - 10, centre.y() - 24), centre - QPoint(-9, 0)).translated(0, -lift);
        text = CSHTrainController::GetMachineNameLetter(index);
        flags = Qt::AlignCenter;
        return true;
    }
    box = QRect(QPoint(centre.x() - 50, centre.y() - 24), QPoint(centre.x() + 49, centre.y())).translated(0, -lift);
    painter.save();
    painter.setFont(CDSDisplayScheme::GetFont(kFeetFontLabel));
    const int textWidth
        = painter.boundingRect(QRect(0, 0, 999, 49), Qt::TextSingleLine | Qt::AlignCenter, name).width();
    painter.restore();
    // A name wider than 93 pixels is left-aligned in its 100-pixel box instead of centred.
    flags = textWidth > 93 ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine)
                           : (Qt::AlignCenter | Qt::TextSingleLine);
    text = name;
    return true;
}

void CSHFeetResultsControl::DrawFoot(
    QPainter& painter, const QPointF& position, bool isStatic, bool selected, bool single)
{
    painter.save();
    // Static feet are filled black, moveable ones white.
    painter.setBrush(isStatic ? Qt::black : Qt::white);
    painter.setPen(Qt::black);
    const bool vertical = m_eDirection == DIRECTION_Y;
    // The frame is painted first, so the foot lies over it; the vertical and horizontal frames
    // differ in height.
    if (selected) {
        const QPoint p = position.toPoint();
        m_SelectionFrame.Paint(painter,
            vertical ? QRect(QPoint(p.x() - 10, p.y() - 5), QPoint(p.x() + 9, p.y() + 19))
                     : QRect(QPoint(p.x() - 10, p.y() - 12), QPoint(p.x() + 9, p.y() + 12)));
    }
    // A lone foot is a 10 by 15 rectangle, hanging below the marker in the vertical direction and
    // centred on it otherwise.
    if (single) {
        painter.drawRect(QRectF(position.x() - 5, vertical ? position.y() : position.y() - 7.5, 10, 15));
    } else {
        const double h = vertical ? 15 : 7.5;
        QPolygonF triangle;
        triangle << position << QPointF(position.x() + 5, position.y() + h)
                 << QPointF(position.x() - 5, position.y() + h);
        painter.drawPolygon(triangle);
        // In the other direction, a second triangle points down to the marker from above, so two
        // tips meet at it.
        if (!vertical) {
            QPolygonF upper;
            upper << position << QPointF(position.x() + 5, position.y() - 7.5)
                  << QPointF(position.x() - 5, position.y() - 7.5);
            painter.drawPolygon(upper);
        }
    }
    painter.restore();
}

void CSHFeetResultsControl::DrawCorrectionArrow(QPainter& painter, const QPointF& marker, double correction)
{
    QPointF start;
    double length = 0.0;
    PlaceCorrectionArrow(marker, correction, start, length);
    DrawArrow(painter, start, length);
}

void CSHFeetResultsControl::PlaceCorrectionArrow(
    const QPointF& marker, double correction, QPointF& start, double& length) const
{
    // The arrow points from the marker towards the zero line, or away from
    // it when the correction says so; on the zero line the correction alone
    // gives the way (a positive one points down).
    double d = height() / 2 - marker.y();
    // d is the distance to the zero line, positive when the marker is above it; its sign flips
    // when the correction disagrees.
    if (correction * d < 0)
        d = -d;
    if (d == 0.0)
        d = correction > 0 ? kFeetTiny : -kFeetTiny;
    // It starts clear of the marker and of the focus frame around it, so
    // that neither is covered and the arrow's own foot stays plain.
    const bool vertical = m_eDirection == DIRECTION_Y;
    // Example: vertical, height 200, marker at 60 and a positive correction give d 40, offset 22,
    // start 82 and length 18, doubled to 36; a negative correction gives d -40, offset -7, start
    // 53 and length -66.
    const double offset = d > 0 ? (vertical ? 22 : 15) : (vertical ? -7 : -14);
    start = QPointF(marker.x(), marker.y() + offset);
    length = d - offset;
    // If the offset would reverse the arrow, only a tiny length in d's direction remains, which
    // FeetShownArrowLength later widens to 11.
    if ((d > 0 && length < 0) || (d < 0 && length > 0))
        length = d * kFeetTiny;
    length *= 2;
}

QPolygonF CSHFeetResultsControl::CreateArrowPolygon(double length, bool down)
{
    const double s = down ? 1.0 : -1.0;
    QPolygonF polygon;
    // A 13-wide shaft of length L with a 26-wide head reaching 13 beyond it; the first and last
    // vertex, 6.5 inside the tail, cut a notch into it.
    polygon << QPointF(0, 6.5 * s) << QPointF(-6.5, 0) << QPointF(-6.5, s * length) << QPointF(-13, s * length)
            << QPointF(0, s * (length + 13)) << QPointF(13, s * length) << QPointF(6.5, s * length)
            << QPointF(6.5, 0) << QPointF(0, 6.5 * s);
    return polygon;
}

QPolygonF CSHFeetResultsControl::ArrowOutline(const QPointF& start, double length)
{
    length = FeetShownArrowLength(length);
    // The minimum length is applied before the polygon is built, and the polygon is then moved to
    // the start point.
    return CreateArrowPolygon(std::fabs(length), length > 0).translated(start);
}

void CSHFeetResultsControl::DrawArrow(QPainter& painter, const QPointF& start, double length)
{
    const QPolygonF polygon = ArrowOutline(start, length);
    length = FeetShownArrowLength(length);
    QLinearGradient gradient(start, start + QPointF(0, length));
    // ARGB values: yellow at alpha 0x40 at the tail, opaque at the base of the head.
    gradient.setColorAt(0, QColor::fromRgba(0x40FFFF00));
    gradient.setColorAt(1, QColor::fromRgba(0xFFFFFF00));
    painter.save();
    painter.setBrush(gradient);
    painter.setPen(Qt::black);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.restore();
}

QString CSHFeetResultsControl::FootValueText(double value)
{
    // An undefined value gives the base value's empty text.
    if (value == CJXUnit::UNDEFINED_VALUE)
        return CBBaseValue::EMPTY_STRING;
    CBBaseValue::ERepresentation representation = CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // Half resolution, unless the units are not metric and the coupling resolution is 1.
    if (settings && settings->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC && train
        && train->GetTrainProperties().GetCouplingResolution() == 1)
        representation = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
    CBValue number;
    number.SetRepresenting(representation);
    number.SetValue(value);
    return number.GetString(true);
}

bool CSHFeetResultsControl::IsShownAsZero(double value)
{
    if (value == CJXUnit::UNDEFINED_VALUE)
        return true;
    bool ok = false;
    // Compared as printed, so a value that rounds to zero counts as zero; text that is not a
    // number counts as zero too.
    const double shown = FootValueText(value).toDouble(&ok);
    return !ok || shown == 0.0;
}

double CSHFeetResultsControl::CompressValue(double value)
{
    if (std::fabs(value) < kFeetTiny)
        return 0.0;
    // Saturates towards 50 pixels: 2.5 gives 31.6 and 10 gives 49.1; the sign is kept.
    const double compressed = 50.0 * (1.0 - std::exp(-std::fabs(value) / 2.5));
    return value < 0 ? -compressed : compressed;
}

void CSHFeetResultsControl::CalculateLineCoordinates(
    QVector<double>& left, QVector<double>& right, QVector<bool>& danger)
{
    const int slotCount = m_iViewMode;
    if (left.size() < slotCount || right.size() < slotCount) {
        qWarning("CSHFeetResultsControl::CalculateLineCoordinates: output buffers too small");
        return;
    }
    if (danger.size() < slotCount)
        danger.resize(slotCount);
    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    if (!train) {
        qWarning("CSHFeetResultsControl::CalculateLineCoordinates: null train");
        return;
    }
    // On this and the other early returns the outputs are untouched, so the caller's zeros draw
    // flat lines.
    if (!CSHTrainController::HasAnyMeasurement())
        return;
    CBPolygon* polygon = train->GetPolygon();
    CBMachine* firstMachine = GetMachine(0);
    // Polygon lines are indexed from the first slot's machine position, two per slot.
    const long base = firstMachine ? train->GetPosition(firstMachine) : -1;
    if (!polygon || base < 0)
        return;
    QVector<double> starts(slotCount, 0.0);
    QVector<double> ends(slotCount, 0.0);
    double largest = 0.0;
    for (int i = 0; i < slotCount; ++i) {
        CBPolygonLine* line = polygon->GetLineAt(base + 2 * i);
        if (!line)
            continue;
        QList<QPointF> points;
        const long planes = line->GetNumberOfPlanes();
        for (long j = 0; j < planes; ++j) {
            CBPolygonPlane* plane = line->GetPlaneAt(j);
            if (!plane) {
                qWarning("CSHFeetResultsControl::CalculateLineCoordinates: could not get polygon plane");
                return;
            }
            // Each plane gives an x along the train and a height for the current direction.
            points << QPointF(float(plane->GetX(m_eDirection)), float(plane->GetY(m_eDirection)));
        }
        if (points.isEmpty())
            continue;
        int largestX = 0;
        for (int j = 1; j < points.size(); ++j)
            if (points.at(j).x() > points.at(largestX).x())
                largestX = j;
        // If an inner point lies farthest right, the last point is replaced by one 10 beyond it on
        // the line from the first point: first (0,0) and far (100,5) give (110,5.5).
        if (largestX != 0 && largestX != points.size() - 1) {
            const QPointF& farPoint = points.at(largestX);
            const QPointF& first = points.first();
            points.last() = QPointF(farPoint.x() + 10, farPoint.y() + 10 * (farPoint.y() - first.y()) / (farPoint.x() - first.x()));
        }
        starts[i] = points.first().y();
        ends[i] = points.last().y();
        // The largest end height over all slots sets one scale for every slot.
        largest = std::max({ largest, std::fabs(starts[i]), std::fabs(ends[i]) });
        danger[i] = false;
        // With one or two feet and the ends on opposite sides of zero, the drawn crossing is
        // fitted to the feet layout.
        if (starts[i] * ends[i] <= 0 && !(starts[i] == 0 && ends[i] == 0)
            && (points.size() == 3 || points.size() == 4)) {
            CBMachine* machine = GetMachine(i);
            const double t = FindZeroPoint(points, machine);
            if (t >= kFeetTiny && t <= 1 - kFeetTiny) {
                // The outer ends are moved so the straight line crosses zero at t: the first
                // slot's start becomes -t*end/(1-t), the last slot's end -start*(1-t)/t.
                if (i == 0)
                    starts[0] = -t * ends[0] / (1 - t);
                else if (i == slotCount - 1)
                    ends[i] = -starts[i] * (1 - t) / t;
                else if (DetectDanger(line, t, machine) && m_iViewMode <= 2)
                    danger[i] = true;
            }
        }
    }
    // Linear scaling keeps the shapes: a largest value of 10 gives factor 4.91, so 10 maps to 49.1
    // pixels and 5 to 24.5.
    const double factor = largest > 0 ? CompressValue(largest) / largest : 1.0;
    for (int i = 0; i < slotCount; ++i) {
        left[i] = starts[i] * factor;
        right[i] = ends[i] * factor;
    }
}

double CSHFeetResultsControl::FindZeroPoint(const QList<QPointF>& points, CBMachine* machine) const
{
    if (!machine) {
        qWarning("CSHFeetResultsControl::FindZeroPoint: null machine");
        return -1.0;
    }
    if (points.size() != 3 && points.size() != 4) {
        qWarning("CSHFeetResultsControl::FindZeroPoint: null or invalid line");
        return -1.0;
    }
    // Returns the crossing as a fraction of the drawn slot, mapping the real crossing piecewise
    // onto where the feet are drawn; -1 on bad input.
    const QPointF& first = points.first();
    const QPointF& last = points.last();
    if (first.y() * last.y() > 0 || first.y() == last.y()) {
        qWarning("CSHFeetResultsControl::FindZeroPoint: line does not intersects zero");
        return -1.0;
    }
    if (last.x() - first.x() < kFeetTiny) {
        qWarning("CSHFeetResultsControl::FindZeroPoint: line has zero length");
        return -1.0;
    }
    // The real crossing xz, taken linearly between the first and the last point.
    const double xz = first.x() - first.y() * (last.x() - first.x()) / (last.y() - first.y());
    if (points.size() == 3) {
        // One foot sits at 0.15 or 0.85, as drawn in UpdateGraph.
        const double p = machine->GetFixationPlacement() == 0 ? 0.15 : 0.85;
        const double foot = points.at(1).x();
        if (std::fabs(xz - foot) < kFeetTiny)
            return p;
        if (xz < foot)
            return p * (xz - first.x()) / (foot - first.x());
        return p + (1 - p) * (xz - foot) / (last.x() - foot);
    }
    const double foot1 = points.at(1).x();
    const double foot2 = points.at(2).x();
    // Two feet sit at thirds: x 0, 100, 300 and 400 with xz 200 give 1/3 + 1/3 * 100/200 = 0.5.
    if (xz < foot1)
        return (1.0 / 3) * (xz - first.x()) / (foot1 - first.x());
    if (xz < foot2)
        return 1.0 / 3 + (1.0 / 3) * (xz - foot1) / (foot2 - foot1);
    return 2.0 / 3 + (1.0 / 3) * (xz - foot2) / (last.x() - foot2);
}

bool CSHFeetResultsControl::DetectDanger(CBPolygonLine* line, double t, CBMachine* machine) const
{
    if (!line || !machine) {
        qWarning("CSHFeetResultsControl::DetectDanger: invalid pointers passed");
        return false;
    }
    const long planes = line->GetNumberOfPlanes();
    CBPolygonPlane* first = line->GetPlaneAt(0);
    CBPolygonPlane* last = line->GetPlaneAt(planes - 1);
    if (!first || !last) {
        qWarning("CSHFeetResultsControl::CalculateLineCoordinates: could not get polygon planes");
        return false;
    }
    const double yFirst = first->GetY(m_eDirection);
    const double yLast = last->GetY(m_eDirection);
    if (yFirst * yLast > 0) {
        qWarning("CSHFeetResultsControl::DetectDanger: line does not intersects zero");
        return false;
    }
    // Ends closer than 0.4 to zero never count.
    if (std::fabs(yFirst) < 0.4 || std::fabs(yLast) < 0.4)
        return false;
    // straight is the crossing fraction taken from the two end heights alone.
    const double straight = yFirst / (yFirst - yLast);
    if (planes == 3) {
        const double p = machine->GetFixationPlacement() == 0 ? 0.15 : 0.85;
        // With one foot, danger means t and straight lie on different sides of the foot at p.
        return !((t < p && straight < p) || (t > p && straight > p) || (t == p && straight == p));
    }
    if (planes == 4) {
        const double third = 1.0 / 3;
        const double twoThirds = 2.0 / 3;
        // With two feet, danger means t and straight fall in different thirds: t 0.5 and straight
        // 0.2 do.
        const bool same = (t < third && straight < third) || (t > twoThirds && straight > twoThirds)
            || (t > third && t < twoThirds && straight > third && straight < twoThirds)
            || (std::fabs(t - third) < kFeetTiny && std::fabs(straight - third) < kFeetTiny)
            || (std::fabs(t - twoThirds) < kFeetTiny && std::fabs(straight - twoThirds) < kFeetTiny);
        return !same;
    }
    // Any other plane count counts as danger.
    return true;
}

void CSHFeetResultsControl::GetMachineLineValues(int slot, double& start, double& end, QVector<double>& feet) const
{
    start = 0.0;
    end = 0.0;
    CBTrain* train = CSHTrainController::GetTrain(m_iViewIndex);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(m_iViewIndex);
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    if (!train || !coupling || !polygon || !CSHTrainController::HasAnyMeasurement())
        return;
    // Same position as GetMachine gives for the slot.
    const long index
        = m_iViewMode == 2 ? train->GetPosition(coupling) + 2 * slot - 1 : 2 * (slot + m_iFirstMachine);
    CBPolygonLine* line = polygon->GetLineAt(index);
    if (!line || line->GetNumberOfPlanes() < 1)
        return;
    const long planes = line->GetNumberOfPlanes();
    CBPolygonPlane* first = line->GetPlaneAt(0);
    CBPolygonPlane* last = line->GetPlaneAt(planes - 1);
    if (first && last) {
        start = first->GetY(m_eDirection);
        end = last->GetY(m_eDirection);
    }
    // Inner planes 1 to planes - 2 are the feet, copied until the vector is full; the values are
    // raw, not compressed.
    for (long j = 1; j <= planes - 2 && j - 1 < feet.size(); ++j)
        if (CBPolygonPlane* plane = line->GetPlaneAt(j))
            feet[int(j - 1)] = plane->GetY(m_eDirection);
}

bool CSHFeetResultsControl::AreToleranceEnvelopesShown() const
{
    // Envelopes need the two-slot view.
    if (m_iViewMode != 2)
        return false;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // A coupling without measurements shows no envelopes; a missing coupling does not stop them
    // here.
    if (coupling && coupling->GetNumberOfMeasurements() < 1)
        return false;
    int shown = CSAApplicationProfile::GetDefaultInt("SH_DETAILS_TOLERANCE_ENVELOPES");
    CSHReadProfileInt("SH_DETAILS_TOLERANCE_ENVELOPES", shown);
    // Only the profile value 1 turns them on.
    if (shown != 1)
        return false;
    CSHTrainController* controller = FeetController();
    // Without a controller the tolerance check is skipped and the envelopes show.
    return !controller
        || controller->IsToleranceEnabled(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT));
}

void CSHFeetResultsControl::GetToleranceColor(QColor& colour) const
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // With no active tolerance, the colour is left as the caller set it.
    if (!coupling || !coupling->IsToleranceEnabled() || !coupling->GetTolerance())
        return;
    const int level = coupling->IsInTolerances(m_eDirection, m_eResultType);
    // Level 0 gives blue, 1 green and anything else red.
    colour = level == 0 ? QColor(Qt::blue) : level == 1 ? QColor(Qt::green) : QColor(Qt::red);
}

int CSHFeetResultsControl::GetActiveMachineSlot() const
{
    // Without marks, the selected slot is active. With marks, slot 1 is active when the coupling
    // index is not above the machine index and slot 0 otherwise; without a controller it is 0.
    if (m_MarkedMachines.isEmpty())
        return m_iSelectedMachine;
    if (!FeetController())
        return 0;
    return CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT)
            <= CSHTrainController::GetCurrentMachineIndex(CSHTrainController::VIEW_DOCUMENT)
        ? 1
        : 0;
}

bool CSHFeetResultsControl::GetToleranceValues(double& first, double& second) const
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(m_iViewIndex);
    CBTolerance* tolerance = coupling ? coupling->GetTolerance() : nullptr;
    if (!tolerance)
        return false;
    // The tolerance is read through its CBBaseCoupling base.
    CBBaseCoupling* values = tolerance;
    const bool firstFound = values->GetFirstValue(first, m_eDirection, 1);
    const bool secondFound = values->GetSecondValue(second, m_eDirection, 1);
    return firstFound && secondFound;
}

bool CSHFeetResultsControl::GetCouplingResults(double& first, double& second) const
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(m_iViewIndex);
    if (!coupling)
        return false;
    QString firstText;
    QString secondText;
    // The texts are discarded; only the numbers in current units are returned.
    return coupling->GetResultInCurrentUnits(m_eDirection, firstText, secondText, first, second, m_eResultType);
}

void CSHFeetResultsControl::DrawToleranceCone(QPainter& painter, const QPointF& apex, QPointF& first, QPointF& second)
{
    QColor colour;
    GetToleranceColor(colour);
    painter.save();
    painter.setPen(colour);
    const double width = this->width();
    const double height = this->height();
    // Ends less than a pixel apart are spread by 5 each way, so the cone stays visible.
    if (std::fabs(first.y() - second.y()) < 1) {
        first.ry() -= 5;
        second.ry() += 5;
    }
    // When the far end lies beyond the widget and the line through apex and first meets the bottom
    // within 20 pixels of the apex, the cone is replaced. The new lines run to the full top and
    // bottom 50 pixels beside the middle, on the apex's side.
    if (std::fabs(first.y()) > height && apex.x() != first.x()) {
        const double k = (apex.y() - first.y()) / (apex.x() - first.x());
        const double b = apex.y() - k * apex.x();
        const double xH = k != 0 ? (height - b) / k : apex.x() + 20;
        if (std::fabs(apex.x() - xH) < 20) {
            const double x = apex.x() < width / 2 ? width / 2 - 50 : width / 2 + 50;
            first = QPointF(x, height);
            second = QPointF(x, 0);
        }
    }
    painter.drawLine(apex, first);
    painter.drawLine(apex, second);
    painter.restore();
}

void CSHFeetResultsControl::DrawToleranceBracket(QPainter& painter, QPointF& first, QPointF& second, bool ticksRight)
{
    QColor colour;
    GetToleranceColor(colour);
    painter.save();
    painter.setPen(colour);
    const double bottom = height() - 2;
    // Both ends are clamped to the range 10 to height - 2.
    for (QPointF* point : { &first, &second }) {
        if (point->y() < 10)
            point->setY(10);
        if (point->y() > bottom)
            point->setY(bottom);
    }
    // Ticks of 4 pixels point right or left from both ends.
    const QPointF tick(ticksRight ? 4 : -4, 0);
    painter.drawLine(first, second);
    painter.drawLine(first, first + tick);
    painter.drawLine(second, second + tick);
    painter.restore();
}

void CSHFeetResultsControl::DrawToleranceEnvelope(
    QPainter& painter, const QPointF& left, const QPointF& right, int machine)
{
    if (!AreToleranceEnvelopesShown())
        return;
    const bool rotated = IsViewRotated();
    const double y0 = height() / 2;
    const double scale = GetMachineScale();
    // The first visited slot matches the order in UpdateGraph: the last slot when rotated.
    const int firstVisited = rotated ? m_iViewMode - 1 : 0;
    const bool firstVisit = machine == firstVisited;
    const int otherIndex = machine == 0 ? 1 : machine - 1;
    CBMachine* visited = GetMachine(machine);
    CBMachine* other = GetMachine(otherIndex);
    const bool visitedStatic = FeetMachineStatic(visited);
    const bool otherMoveable = other && !FeetMachineStatic(other);
    if (firstVisit) {
        // The first visit stores the coupling end's offset from zero and the line's rise, both 0
        // for a static machine; the end is the right one, or the left one when rotated. Later
        // visits read them.
        m_dCouplingEndOffset = visitedStatic ? 0.0 : (rotated ? left.y() : right.y()) - y0;
        m_dRise = visitedStatic ? 0.0 : right.y() - left.y();
    }
    const double offset = m_dCouplingEndOffset;
    const double rise = m_dRise;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(m_iViewIndex);
    if (!coupling)
        return;
    double t1 = 0.0, t2 = 0.0, r1 = 0.0, r2 = 0.0;
    GetToleranceValues(t1, t2);
    GetCouplingResults(r1, r2);
    int format = int(coupling->GetCouplingFormat());
    // Formats above 10 are drawn as format 2.
    if (format > 10)
        format = 2;
    const int active = GetActiveMachineSlot();
    const double x1 = left.x(), y1 = left.y(), x2 = right.x(), y2 = right.y();

    // half scales the tolerance by the pixel distance per unit of result: t 0.05, r 0.10 and d 30
    // give 15 pixels; a result below kFeetNoResult gives 5.
    const auto half = [](double r, double t, double d) { return std::fabs(r) >= kFeetNoResult ? std::fabs(t * std::fabs(d) / r) : 5.0; };
    const auto guarded = [](double divisor, double value) { return std::fabs(divisor) < kFeetNoResult ? 5.0 : value; };
    const auto cone = [&](const QPointF& apex, double farX, double centre, double size) {
        QPointF first(farX, centre + size);
        QPointF second(farX, centre - size);
        DrawToleranceCone(painter, apex, first, second);
    };
    const auto bracket = [&](double x, double centre, double size, bool ticksRight) {
        QPointF first(x, centre + size);
        QPointF second(x, centre - size);
        DrawToleranceBracket(painter, first, second, ticksRight);
    };

    // In the two-slot view, left.x lies at the joint between the machines on the second visit, so
    // format 4 draws its two brackets there, 2 pixels to each side.
    if (format == 4) {
        if (firstVisit)
            return;
        // Bracket half-heights follow the compressed tolerance plus 10 scaled pixels.
        const double firstHalf = CompressValue(std::fabs(t1)) + 10 * scale;
        const double secondHalf = CompressValue(std::fabs(t2)) + 10 * scale;
        const bool shifted = offset != 0 && !visitedStatic;
        if (!rotated) {
            bracket(x1 - 2, offset == 0 ? y0 : y1, firstHalf, false);
            bracket(x1 + 2, shifted ? y1 : y0, secondHalf, true);
        } else {
            bracket(x1 + 2, offset == 0 ? y0 : y2, firstHalf, true);
            bracket(x1 - 2, shifted ? y2 : y0, secondHalf, false);
        }
        return;
    }
    if (format == 5 || format == 6) {
        if (firstVisit)
            return;
        // Formats 5 and 6 draw two cones from the joint, one over each side; without an offset
        // they are sized by the line's drop d, otherwise by the stored rise.
        const double d = y1 - y2;
        if (!rotated) {
            const QPointF apex(x1 - 2, y0 + offset);
            if (offset == 0) {
                const bool none = std::fabs(r2) < kFeetNoResult;
                // With no second result, the first cone narrows to 5 pixels at the apex height.
                cone(apex, 2 * x1 - x2, none ? apex.y() : apex.y() + r1 * d / r2, none ? 5.0 : std::fabs(t1) * d / r2);
                cone(QPointF(x1 + 2, y1), x2, y1, guarded(r2, std::fabs(t2 * d) / r2));
            } else {
                cone(apex, 2 * x1 - x2, apex.y(), guarded(r1, std::fabs(t1) * rise / r1));
                cone(QPointF(x1 + 2, y1), x2, y2 + rise, guarded(r2, std::fabs(t2 * rise) / r2));
            }
        } else {
            const QPointF apex(x1 + 2, y0 + offset);
            if (offset == 0) {
                const bool none = std::fabs(r1) < kFeetNoResult;
                cone(apex, x2, none ? apex.y() : apex.y() - r2 * d / r1, none ? 5.0 : std::fabs(t1) * d / r1);
                cone(QPointF(x1 - 2, y2), 2 * x1 - x2, y2, guarded(r1, std::fabs(t2 * d) / r1));
            } else {
                cone(apex, x2, apex.y(), guarded(r2, std::fabs(t1) * rise / r2));
                cone(QPointF(x1 - 2, y2), 2 * x1 - x2, y1 - rise, guarded(r1, std::fabs(t2 * rise) / r1));
            }
        }
        return;
    }

    // Formats 2, 3 and 7 to 10 draw one bracket at the joint on the second visit, then go on to
    // the cone rule.
    const bool bracketFormat = format == 2 || format == 3 || (format >= 7 && format <= 10);
    if (bracketFormat && !firstVisit) {
        double x;
        double centre;
        double d;
        bool ticksRight;
        // The side of the joint and the centre depend on whether the visited machine is static, on
        // the stored offset and on the active slot.
        if (!rotated) {
            if (visitedStatic) {
                x = x1 + 2, centre = y1, ticksRight = false, d = offset;
            } else if (offset == 0) {
                x = x1 - 2, centre = y0, ticksRight = true, d = y1 - y0;
            } else if (active == 1) {
                x = x1 - 2, centre = y0 + offset, ticksRight = true, d = y1 - y0 - offset;
            } else {
                x = x1 + 2, centre = y1, ticksRight = false, d = y1 - y0 - offset;
            }
        } else {
            if (visitedStatic) {
                x = x1 - 2, centre = y1, ticksRight = true, d = offset;
            } else if (offset == 0) {
                x = x1 + 2, centre = y0, ticksRight = false, d = y2 - y0;
            } else if (active == 0) {
                x = x1 + 2, centre = y0 + offset, ticksRight = false, d = y2 - y0 - offset;
            } else {
                x = x1 - 2, centre = y2, ticksRight = true, d = y2 - y0 - offset;
            }
        }
        // Formats 2 and 3 size the bracket by the compressed tolerance, the others by the
        // tolerance scaled with d over the second result.
        const double size = (format == 2 || format == 3) ? CompressValue(std::fabs(t2)) + 10 * scale
                                                         : std::fabs(d * t2 / r2) + 10 * scale;
        bracket(x, centre, size, ticksRight);
    }

    // The cone rule of formats 0 to 3 and 7 to 10.
    if (visitedStatic)
        return;
    // A static visited machine gets no cone; otherwise one cone opens from near the joint, chosen
    // by whether the other machine moves and which slot is active.
    if (!rotated) {
        // Not rotated, slot 0 is the first visit; it gets a cone from the joint leftwards only
        // when the other machine is static.
        if (machine == 0) {
            if (otherMoveable)
                return;
            const QPointF apex(x2 - 2, y2);
            cone(apex, x1, apex.y(), half(r1, t1, y1 - apex.y()));
        } else if (!otherMoveable) {
            const QPointF apex(x1 + 2, y1);
            cone(apex, x2, apex.y(), half(r1, t1, y2 - apex.y()));
        } else if (active == 0) {
            const QPointF apex(x1 - 2, y0 + offset);
            const QPointF farPoint(2 * x1 - x2, y2 - rise);
            cone(apex, farPoint.x(), apex.y() - (y2 - y1), half(r1, t1, farPoint.y() - apex.y()));
        } else {
            const QPointF apex(x1 + 2, y1);
            const QPointF farPoint(x2, y2 - offset);
            cone(apex, farPoint.x(), apex.y() + offset, half(r1, t1, farPoint.y() - apex.y()));
        }
        return;
    }
    // When rotated, slot 1 is the first visit, and these branches mirror the ones above, with the
    // cones reaching the other way.
    if (machine != 0) {
        if (otherMoveable)
            return;
        const QPointF apex(x2 + 2, y1);
        const QPointF farPoint(2 * x2 - x1, y2);
        cone(apex, farPoint.x(), apex.y(), half(r1, t1, farPoint.y() - apex.y()));
    } else if (!otherMoveable) {
        const QPointF apex(x1 - 2, y2);
        const QPointF farPoint(2 * x1 - x2, y1);
        cone(apex, farPoint.x(), apex.y(), half(r1, t1, farPoint.y() - apex.y()));
    } else if (active == 1) {
        const QPointF apex(x1 + 2, y0 + offset);
        const QPointF farPoint(x2, y1 + rise);
        cone(apex, farPoint.x(), apex.y() + (y2 - y1), half(r1, t1, farPoint.y() - apex.y()));
    } else {
        const QPointF apex(x1 - 2, y2);
        const QPointF farPoint(2 * x1 - x2, y1 - offset);
        cone(apex, farPoint.x(), apex.y() + offset, half(r1, t1, farPoint.y() - apex.y()));
    }
}
