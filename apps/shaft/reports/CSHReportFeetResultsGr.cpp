/*
 * Renders the feet results of one machine pair into a report picture, reusing the on-screen feet
 * results control. RenderToPixmap points the train controller at the group's elements and paints
 * the control into an offscreen pixmap, which it scales. It then overlays a tolerance face, a
 * target marker, a two-line value box and the feet values. Trains with more than four elements are
 * drawn wide, and the next coupling's overlays are painted onto a second pixmap. The helpers all
 * read the current coupling from the controller, so each must run after the index calls that
 * select it. The controller's element index is restored at the end.
 */
#include "apps/shaft/reports/CSHReportFeetResultsGr.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>

namespace {

const long kFeetGrTargets = 0x80050BD;
const long kFeetGrNoTolerance = 0x8004058;
// By tolerance level (tighter, wider, outside).
const long kFeetGrPlainFaces[3] = { 0x8004004, 0x8004067, 0x8004005 };
// Each face table is indexed by the level returned from IsInTolerances, clamped to 0..2.
const long kFeetGrMaxFaces[3] = { 0x8004059, 0x8004068, 0x800405A };
const long kFeetGrMaxVerticalFaces[3] = { 0x800405C, 0x800406A, 0x800405E };
const long kFeetGrMaxHorizontalFaces[3] = { 0x800405B, 0x8004069, 0x800405D };

// A narrow graph is scaled by 0.924 and a wide one by 1.4.
const double kFeetGrScale = 0.924;
const double kFeetGrWideScale = 1.4;
// The value box is 120×50: two 25-pixel lines, each with a sign picture at x 0 and text from x 30.
const int kFeetGrBoxWidth = 120;
const int kFeetGrBoxHeight = 50;
// Baseline for all feet value texts.
const int kFeetGrValuesY = 240;

QPixmap FeetGrPicture(long id)
{
    QPixmap picture;
    CDSDisplayScheme::GetPixmap(id, picture);
    return picture;
}

// Positive and negative sign pictures of one line of the value box.
struct FeetGrSigns {
    long positive;
    long negative;
};

} // namespace

CSHReportFeetResultsGr::CSHReportFeetResultsGr(QWidget* parent, Qt::WindowFlags flags)
    : CSHFeetResultsControl(parent, flags)
{
    Init();
}

CSHReportFeetResultsGr::~CSHReportFeetResultsGr() = default;

void CSHReportFeetResultsGr::RenderToPixmap(QPixmap& picture, int group)
{
    // Without a controller instance the picture is left untouched.
    if (!CJXSingleton<CSHTrainController>::CheckInstance())
        return;
    CSHTrainController* controller = CJXSingleton<CSHTrainController>::GetInstance();
    // m_bReportRendering stays set while the graph and the first overlays are painted and is
    // cleared before the wide part.
    m_bReportRendering = true;
    SetOverviewMode(true);
    // The element index is saved here and restored at the end, so the document view keeps its
    // selection.
    const int remembered = controller->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    // The last call of each pair decides the current element, which the helpers read.
    controller->SetCurrentElementIndex(group + 1);
    controller->SetCurrentElementIndex(group);
    m_iFirstMachine = group;

    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // The picture is wide when the train has more than four elements, e.g. five.
    const bool wide = train && train->GetNumberOfElements() > 4;

    // The pixmap is at least 1×1, so a zero-sized widget still gives a valid pixmap.
    QPixmap graph(size().expandedTo(QSize(1, 1)));
    graph.fill(Qt::transparent);
    UpdateGraph();
    SetViewMode(wide ? 3 : 2);
    {
        QPainter graphPainter(&graph);
        PaintWidget(graphPainter, QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
    }

    QPainter painter(&picture);
    const double scale = wide ? kFeetGrWideScale : kFeetGrScale;
    // A 300-pixel-wide graph becomes about 277 pixels at 0.924 or 420 at 1.4.
    const QPixmap scaled = graph.transformed(QTransform::fromScale(scale, scale), Qt::SmoothTransformation);
    // Element 2*group+1 is the coupling, and DrawFeetValues reads the machines at the indexes on
    // either side of it.
    controller->SetCurrentElementIndex(2 * group + 1);
    controller->SetCurrentElementIndex(2 * group);
    painter.drawPixmap(10, wide ? 0 : 44, scaled);

    const QPixmap box = GetValueBox();
    painter.drawPixmap(125, 30, GetToleranceIcon());
    painter.drawPixmap(155, 85, GetTargetIcon(2 * group + 1));
    if (!box.isNull()) {
        // The box's upper half is drawn at x 170 and its lower half at x 55.
        painter.drawPixmap(170, 5, box.copy(0, 0, box.width(), box.height() / 2));
        painter.drawPixmap(55, 5, box.copy(0, box.height() / 2, box.width(), box.height() / 2));
    }
    // In a narrow picture the right machine's values and the unit are drawn here; a wide picture
    // leaves them to the second pass.
    DrawFeetValues(painter, 2 * group + 1, !wide);
    // Only groups after the first get a caption, which names machine letters group and group+1, or
    // group+2 when wide.
    if (group > 0)
        painter.drawText(10, 60,
            CITranslator::Str(2155)
                .arg(CSHTrainController::GetMachineNameLetter(group))
                .arg(CSHTrainController::GetMachineNameLetter(wide ? group + 2 : group + 1)));
    // This painter must end before another one opens on the same picture below, because QPainter
    // allows one active painter per device.
    painter.end();
    m_bReportRendering = false;

    if (wide) {
        // The next coupling's overlays are painted on a 340×270 pixmap, which is drawn onto the
        // picture at x 158.
        QPixmap next(340, 270);
        next.fill(Qt::transparent);
        controller->SetCurrentElementIndex(2 * group + 3);
        controller->SetCurrentElementIndex(2 * group + 2);
        QPainter nextPainter(&next);
        const QPixmap nextBox = GetValueBox();
        nextPainter.drawPixmap(195, 30, GetToleranceIcon());
        nextPainter.drawPixmap(155, 85, GetTargetIcon(2 * group + 3));
        if (!nextBox.isNull()) {
            nextPainter.drawPixmap(235, 5, nextBox.copy(0, 0, nextBox.width(), nextBox.height() / 2));
            nextPainter.drawPixmap(120, 5, nextBox.copy(0, nextBox.height() / 2, nextBox.width(), nextBox.height() / 2));
        }
        DrawFeetValues(nextPainter, 2 * group + 3, true);
        nextPainter.end();
        QPainter onto(&picture);
        onto.drawPixmap(158, 0, next);
    }
    controller->SetCurrentElementIndex(remembered);
    m_iFirstMachine = 0;
}

// With no current coupling an empty pixmap is returned. Missing results, a disabled tolerance or
// an undefined speed give the no-tolerance face. Otherwise the level selects a face from the set
// that matches the tolerance kind and, for separate vertical/horizontal limits, m_eDirection.
QPixmap CSHReportFeetResultsGr::GetToleranceIcon()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!coupling)
        return QPixmap();
    if (!coupling->AreResultsAvailable() || !coupling->IsToleranceEnabled() || !coupling->GetRPM().IsDefined())
        return FeetGrPicture(kFeetGrNoTolerance);
    int level = coupling->IsInTolerances(m_eDirection, m_eResultType);
    // An out-of-range level such as -1 or 3 is drawn as level 2, the outside face.
    if (level < 0 || level > 2)
        level = 2;
    CBTolerance* tolerance = coupling->GetTolerance();
    // The cast is tried only when max value is the tolerance kind in force.
    auto* maxValue = coupling->GetToleranceType() == CBTolerance::TOLERANCE_MAX_VALUE
        ? qobject_cast<CBToleranceMaxValue*>(tolerance)
        : nullptr;
    if (!maxValue)
        return FeetGrPicture(kFeetGrPlainFaces[level]);
    if (!maxValue->IsSeparateVHTolerancesEnabled())
        return FeetGrPicture(kFeetGrMaxFaces[level]);
    return FeetGrPicture(
        m_eDirection == DIRECTION_Y ? kFeetGrMaxVerticalFaces[level] : kFeetGrMaxHorizontalFaces[level]);
}

QPixmap CSHReportFeetResultsGr::GetTargetIcon(int trainIndex)
{
    if (!CJXSingleton<CSHTrainController>::CheckInstance())
        return QPixmap();
    // The target marker is drawn only where the controller reports a target value at that index in
    // the current direction.
    return CJXSingleton<CSHTrainController>::GetInstance()->HasTargetValueAt(trainIndex, m_eDirection)
        ? FeetGrPicture(kFeetGrTargets)
        : QPixmap();
}

QPixmap CSHReportFeetResultsGr::GetValueBox()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!coupling)
        return QPixmap();
    QPixmap box(kFeetGrBoxWidth, kFeetGrBoxHeight);
    box.fill(QColor(0, 0, 0, 0));
    // Without measurements the text becomes EMPTY_STRING, but the sign pictures are still drawn
    // from the numbers.
    const bool measured = coupling->GetNumberOfMeasurements() > 0;
    QString firstText;
    QString secondText;
    double first = 0.0;
    double second = 0.0;
    // If no result is available, the transparent, empty box is returned.
    if (!coupling->GetResultInCurrentUnits(m_eDirection, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET))
        return box;
    const FeetGrSigns angle { 0x80050AE, 0x80050AF };
    const FeetGrSigns offset { 0x80050B1, 0x80050B2 };
    QPainter painter(&box);
    painter.setPen(Qt::black);
    const auto line = [&](bool upper, bool firstValue, const FeetGrSigns& signs) {
        const double value = firstValue ? first : second;
        QString text = CBBaseValue::EMPTY_STRING;
        if (measured) {
            const QString unit = firstValue ? coupling->GetFirstValueUnitName() : coupling->GetSecondValueUnitName();
            text = (firstValue ? firstText : secondText) + (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
        }
        painter.drawText(30, upper ? 15 : 40, text);
        // Zero counts as positive when choosing the sign picture.
        painter.drawPixmap(0, upper ? 0 : 25, FeetGrPicture(value >= 0 ? signs.positive : signs.negative));
    };
    // Formats 0 and 1 draw only the first value, in the lower and upper line. Formats 2–6 and all
    // others draw the second value on top and the first below, each with its own sign pictures.
    switch (int(coupling->GetCouplingFormat())) {
    case 0:
        line(false, true, angle);
        break;
    case 1:
        line(true, true, angle);
        break;
    case 2:
    case 3:
    case 4:
        line(true, false, FeetGrSigns { 0x8004050, 0x8004051 });
        line(false, true, FeetGrSigns { 0x8004052, 0x8004053 });
        break;
    case 5:
        line(true, false, FeetGrSigns { 0x8004056, 0x8004057 });
        line(false, true, FeetGrSigns { 0x8004054, 0x8004055 });
        break;
    case 6:
        line(true, false, FeetGrSigns { 0x8004082, 0x8004083 });
        line(false, true, FeetGrSigns { 0x8004080, 0x8004081 });
        break;
    default:
        line(true, false, offset);
        line(false, true, angle);
        break;
    }
    return box;
}

void CSHReportFeetResultsGr::DrawFeetValues(QPainter& painter, int couplingIndex, bool rightSide)
{
    const EDirection direction = m_eDirection;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!train)
        return;
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    // Distances are shown in the half representation unless the unit system is not metric and the
    // coupling resolution is 1.
    if (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC
        && train->GetTrainProperties().GetCouplingResolution() == 1)
        value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);

    // The machines on either side of the coupling index are used; if either is missing, or the
    // polygon is, nothing is drawn.
    CBMachine* left = qobject_cast<CBMachine*>(train->GetElementAt(couplingIndex - 1));
    CBMachine* right = qobject_cast<CBMachine*>(train->GetElementAt(couplingIndex + 1));
    CBPolygon* polygon = train->GetPolygon();
    if (!left || !right || !polygon)
        return;
    // The polygon is regenerated as measured-to-target before its lines are read.
    polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    CBPolygonLine* leftLine = polygon->GetLineAt(couplingIndex - 1);
    CBPolygonLine* rightLine = polygon->GetLineAt(couplingIndex + 1);
    if (!leftLine || !rightLine)
        return;

    // Front comes from plane 1 and back from plane planes-2, but only when the line has at least
    // fixations+2 planes; with 2 fixations, 4 planes give planes 1 and 2. Otherwise both stay 0. A
    // machine with one fixation marks back undefined when its placement is 0, and front otherwise.
    const auto frontAndBack = [direction](CBMachine* machine, CBPolygonLine* line, double& front, double& back) {
        front = 0.0;
        back = 0.0;
        const long planes = line->GetNumberOfPlanes();
        if (planes >= machine->GetNumberOfFixations() + 2) {
            if (CBPolygonPlane* plane = line->GetPlaneAt(1))
                front = plane->GetY(direction);
            if (CBPolygonPlane* plane = line->GetPlaneAt(planes - 2))
                back = plane->GetY(direction);
        }
        if (machine->GetNumberOfFixations() == 1) {
            if (machine->GetFixationPlacement() == 0)
                back = CJXUnit::UNDEFINED_VALUE;
            else
                front = CJXUnit::UNDEFINED_VALUE;
        }
    };
    double leftFront, leftBack, rightFront, rightBack;
    frontAndBack(left, leftLine, leftFront, leftBack);
    frontAndBack(right, rightLine, rightFront, rightBack);
    // Without measurements, the feet values on the side being drawn become undefined.
    if (!coupling || coupling->GetNumberOfMeasurements() < 1) {
        if (rightSide)
            rightFront = rightBack = CJXUnit::UNDEFINED_VALUE;
        else
            leftFront = leftBack = CJXUnit::UNDEFINED_VALUE;
    }
    // Each number is formatted through the same CBValue, so all texts share the chosen
    // representation.
    const auto text = [&value](double number) {
        value.SetValue(number);
        return value.GetString(true);
    };
    // Static machines get no feet values.
    if (!left->IsStatic()) {
        painter.drawText(40, kFeetGrValuesY, text(leftFront));
        painter.drawText(100, kFeetGrValuesY, text(leftBack));
    }
    // The unit and the right machine's values are drawn only for the right side.
    if (rightSide) {
        painter.drawText(300, kFeetGrValuesY, GetUnitText());
        if (!right->IsStatic()) {
            painter.drawText(170, kFeetGrValuesY, text(rightFront));
            painter.drawText(240, kFeetGrValuesY, text(rightBack));
        }
    }
}

QString CSHReportFeetResultsGr::GetUnitText()
{
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    // The unit is taken from the half representation via SelectUnit and named with GetEnglishUnit.
    return CJXUnit::GetEnglishUnit(value.SelectUnit());
}
