// The bolt pattern geometry of a flange: generating a pattern, the axial
// offsets at the bolts for a tilted machine and the test whether a bolt
// lies inside the flange outline.
#include "shaftmodel/train/CBFlange.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBBoltPoint.h"
#include "translate/CITranslator.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// The settings key that GenerateBolts reads for the user limit on the bolt count; the other
// constants are message and text identifiers handed to SetError, g_Translator and CITranslator.
const long kGeometrySettingBolts = 11;
const long kGeometryMessageLimit = 309010;
const long kGeometryMessageTooMany = 309011;
const long kGeometryMessageNoSize = 309012;
const long kGeometryMessageBadShape = 309013;
const int kGeometryTextOutside = 3441;

// Falls back to metric when no settings instance exists, so the generators then leave millimetre
// coordinates unconverted.
bool GeometryIsMetric()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
}

bool GeometryIsUndefined(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE;
}

// Returns 0 for an angle of exactly 0, which makes that axis drop out of the corner term in
// CalculateGlobalBoltOffset.
double GeometrySign(double value)
{
    return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0);
}

// Bolts of side 1 to 4 when count bolts are shared by four sides; the first
// sides take the remainder.
long GeometryBoltsOnSide(long count, int side)
{
    // Example: 10 bolts give 10 / 4 = 2 each with a remainder of 2, so sides 1 and 2 get 3 and
    // sides 3 and 4 get 2; fewer than 4 bolts leave the later sides empty.
    return count / 4 + ((count % 4) >= side ? 1 : 0);
}

} // namespace

// The checks run in order: the settings limit, then a non-positive count, which clears the pattern
// and succeeds, then MAXIMUM_NUMBER_OF_BOLTS, then defined pattern sizes; the old bolts are
// removed only after all of them pass, so a rejected call leaves the pattern as it was.
bool CBFlange::GenerateBolts(long count)
{
    const char* method = "GenerateBolts";
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kGeometrySettingBolts);
    if (count > limit) {
        SetError(KIND_LIMIT, kGeometryMessageLimit, method,
            g_Translator.GetString(int(kGeometryMessageLimit)).arg(count).arg(limit));
        return false;
    }
    if (count <= 0) {
        RemoveAllBolts();
        return true;
    }
    if (count > MAXIMUM_NUMBER_OF_BOLTS) {
        SetError(KIND_NOT_ALLOWED, kGeometryMessageTooMany, method,
            g_Translator.GetString(int(kGeometryMessageTooMany)).arg(count));
        return false;
    }
    if (!m_aBoltsSize[0].IsDefined() || !m_aBoltsSize[1].IsDefined()) {
        SetError(KIND_BAD_ARGUMENT, kGeometryMessageNoSize, method, "");
        return false;
    }
    // From here on the old pattern is gone, and a failure inside a generator leaves the bolts
    // added before it.
    RemoveAllBolts();
    const bool metric = GeometryIsMetric();
    const double sizeX = m_aBoltsSize[0].GetValue();
    const double sizeY = m_aBoltsSize[1].GetValue();
    bool generated = false;
    switch (m_eBoltsShape) {
    case SHAPE_CIRCLE:
        generated = GenerateShapeCircle(metric, count, sizeX, sizeY);
        break;
    case SHAPE_RECTANGLE:
        generated = GenerateShapeRectangle(metric, count, sizeX, sizeY);
        break;
    case SHAPE_POLYGON:
        generated = GenerateShapePolygon(metric, count, sizeX, sizeY);
        break;
    default:
        SetError(KIND_BAD_ARGUMENT, kGeometryMessageBadShape, method, "");
        return false;
    }
    if (!generated)
        return false;
    // The generators place bolts around the origin; a copy of the current centre is passed as the
    // change so CorrectByCenterChange can adjust the new bolts without receiving m_Center itself.
    CBPoint centre(m_Center);
    CorrectByCenterChange(centre);
    return true;
}

bool CBFlange::GenerateShapeCircle(bool metric, long count, double sizeX, double sizeY)
{
    if (count <= 0)
        return true;
    const double a = sizeX / 2.0;
    const double b = sizeY / 2.0;
    const double step = CJXUnit::Degree2Rad(360.0 / double(count));
    // The starting angle, in radians, turns the whole pattern clockwise, but only when the pattern
    // shape is the circle.
    const double start = m_eBoltsShape == SHAPE_CIRCLE ? m_dStartingAngle : 0.0;
    // Bolts go on an ellipse with semi-axes a and b (a circle when the sizes match), clockwise
    // from the top, since t starts at pi/2 and falls by one step per bolt. Example: 4 bolts on a
    // 1000 mm pattern with no starting angle give (0, 500), (500, 0), (0, -500) and (-500, 0).
    for (long i = 0; i < count; ++i) {
        const double t = M_PI / 2.0 - double(i) * step - start;
        double x = a * std::cos(t);
        double y = b * std::sin(t);
        // AddBolt takes display units, so inch settings get converted coordinates.
        if (!metric) {
            x = CJXUnit::Mm2Inch(x);
            y = CJXUnit::Mm2Inch(y);
        }
        if (!AddBolt(x, y, true))
            return false;
    }
    return true;
}

bool CBFlange::GenerateShapeRectangle(bool metric, long count, double sizeX, double sizeY)
{
    // Sides run clockwise: 1 is the top edge from left to right, 2 the right edge downward, 3 the
    // bottom edge from right to left and 4 the left edge upward. Each side starts on its corner,
    // and the spacing divides the full side length. Example: 4 bolts on 1000 x 600 give (-500,
    // 300), (500, 300), (500, -300) and (-500, -300).
    for (int side = 1; side <= 4; ++side) {
        const long k = GeometryBoltsOnSide(count, side);
        if (k <= 0)
            continue;
        // Odd sides are horizontal and use the X size; even sides use the Y size.
        const double spacing = (side % 2 == 1 ? sizeX : sizeY) / double(k);
        for (long j = 0; j < k; ++j) {
            const double along = double(j) * spacing;
            double x = 0.0;
            double y = 0.0;
            switch (side) {
            case 1:
                x = along - sizeX / 2.0;
                y = sizeY / 2.0;
                break;
            case 2:
                x = sizeX / 2.0;
                y = sizeY / 2.0 - along;
                break;
            case 3:
                x = sizeX / 2.0 - along;
                y = -sizeY / 2.0;
                break;
            default:
                x = -sizeX / 2.0;
                y = along - sizeY / 2.0;
                break;
            }
            if (!metric) {
                x = CJXUnit::Mm2Inch(x);
                y = CJXUnit::Mm2Inch(y);
            }
            if (!AddBolt(x, y, true))
                return false;
        }
    }
    return true;
}

bool CBFlange::GenerateShapePolygon(bool /*metric*/, long count, double sizeX, double sizeY)
{
    // Corners clockwise from the top; side s runs from corner s - 1 to s.
    const double cornerX[5] = { 0.0, sizeX / 2.0, 0.0, -sizeX / 2.0, 0.0 };
    const double cornerY[5] = { sizeY / 2.0, 0.0, -sizeY / 2.0, 0.0, sizeY / 2.0 };
    // Bolts are spread along each diamond edge the same way as for the rectangle, starting at the
    // edge's first corner; 4 bolts on 1000 x 600 land on (0, 300), (500, 0), (0, -300) and (-500,
    // 0).
    for (int side = 1; side <= 4; ++side) {
        const long k = GeometryBoltsOnSide(count, side);
        if (k <= 0)
            continue;
        const double stepX = (cornerX[side] - cornerX[side - 1]) / double(k);
        const double stepY = (cornerY[side] - cornerY[side - 1]) / double(k);
        for (long j = 0; j < k; ++j) {
            CBPoint position;
            position.SetXYInMilimeters(
                cornerX[side - 1] + double(j) * stepX, cornerY[side - 1] + double(j) * stepY);
            if (!AddBolt(position.GetX().GetUnitValue(), position.GetY().GetUnitValue(), true))
                return false;
        }
    }
    return true;
}

double CBFlange::GetBoltOffsetValue(long index, double angleX, double angleY, EResultMode mode) const
{
    // An undefined tilt or an index out of range yields the undefined value, and no error is set.
    if (GeometryIsUndefined(angleX) || GeometryIsUndefined(angleY) || index < 0
        || index >= GetNumberOfBolts())
        return CJXUnit::UNDEFINED_VALUE;
    // Mount type 1 reverses the tilt, and the reversed angles are also the ones passed to
    // CalculateGlobalBoltOffset.
    if (m_eMountType == MOUNT_TYPE_1) {
        angleX = -angleX;
        angleY = -angleY;
    }
    CBPoint centre(m_Center);
    const double centreX = centre.GetX().GetValue();
    const double centreY = centre.GetY().GetValue();
    const double sinX = std::sin(angleX);
    const double sinY = std::sin(angleY);
    Q3ValueList<double> raw;
    // The raw offset of every bolt is needed even for one index, because the bolt modes take the
    // minimum or maximum over all of them; an undefined coordinate on any bolt makes the whole
    // result undefined.
    for (const CBBoltPoint* bolt : m_Bolts) {
        CBPoint position(*bolt);
        const double x = position.GetX().GetValue();
        const double y = position.GetY().GetValue();
        if (GeometryIsUndefined(x) || GeometryIsUndefined(y) || GeometryIsUndefined(centreX)
            || GeometryIsUndefined(centreY))
            return CJXUnit::UNDEFINED_VALUE;
        // The raw offset is the negated projection of the bolt's face position, centre plus
        // relative position, on the sines of the tilt. Example: bolt (500, 0), centre (0, 0),
        // angleX 0.001 rad and angleY 0 give about -0.5 mm.
        raw.append(-((x + centreX) * sinX + (y + centreY) * sinY));
    }
    const double global = CalculateGlobalBoltOffset(angleX, angleY, mode, raw);
    if (GeometryIsUndefined(global))
        return CJXUnit::UNDEFINED_VALUE;
    // The global term shifts the zero of all offsets to the reference chosen by mode.
    return raw[uint(index)] + global;
}

double CBFlange::CalculateGlobalBoltOffset(
    double angleX, double angleY, EResultMode mode, const Q3ValueList<double>& rawOffsets) const
{
    if (GeometryIsUndefined(angleX) || GeometryIsUndefined(angleY) || rawOffsets.isEmpty())
        return CJXUnit::UNDEFINED_VALUE;
    const double sinX = std::sin(angleX);
    const double sinY = std::sin(angleY);
    switch (mode) {
    // This returns the centre's own projection, which cancels the centre part of each raw offset,
    // so the result becomes -(x sinX + y sinY) with x and y relative to the pattern centre.
    case RESULT_MODE_CENTER: {
        CBPoint centre(m_Center);
        return centre.GetX().GetValue() * sinX + centre.GetY().GetValue() * sinY;
    }
    case RESULT_MODE_LOWEST_BOLT:
    // A sorted copy leaves the caller's list untouched. Negating the smallest raw offset makes
    // that bolt read 0 and all others zero or positive; negating the largest makes that bolt read
    // 0 and the others zero or negative.
    case RESULT_MODE_HIGHEST_BOLT: {
        QList<double> sorted;
        for (int i = 0; i < int(rawOffsets.count()); ++i)
            sorted.append(rawOffsets[uint(i)]);
        std::sort(sorted.begin(), sorted.end());
        return mode == RESULT_MODE_LOWEST_BOLT ? -sorted.first() : -sorted.last();
    }
    case RESULT_MODE_HIGHEST_POINT:
    case RESULT_MODE_LOWEST_POINT: {
        const double a = m_aFlangeSize[0].GetValue() / 2.0;
        const double b = m_aFlangeSize[1].GetValue() / 2.0;
        double extreme = 0.0;
        if (m_eFlangeShape == SHAPE_CIRCLE) {
            // Phi is the direction of the tilt; with equal sizes the extreme becomes a times the
            // length of (sinX, sinY). A level machine gives phi 0 and an extreme of 0.
            const double phi = (sinX == 0.0 && sinY == 0.0) ? 0.0 : std::atan2(sinY, sinX);
            extreme = a * std::cos(phi) * sinX + b * std::sin(phi) * sinY;
        } else {
            // For angles between -pi and pi this equals a |sinX| + b |sinY|. Example: on a 1200 mm
            // square, angleX 0.001 and angleY 0 give 0.6 mm.
            extreme = a * GeometrySign(angleX) * sinX + b * GeometrySign(angleY) * sinY;
        }
        // The lowest point adds the extreme and the highest point subtracts it.
        return mode == RESULT_MODE_LOWEST_POINT ? extreme : -extreme;
    }
    default:
        // Any other mode adds nothing, so the raw offsets are returned unchanged.
        return 0.0;
    }
}

QString CBFlange::GetBoltOffsetString(long index, double angleX, double angleY, EResultMode mode) const
{
    CBValue offset;
    // Undefined offsets still get the value's undefined text in this representation.
    offset.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    const double number = GetBoltOffsetValue(index, angleX, angleY, mode);
    if (GeometryIsUndefined(number))
        return offset.GetUndefinedString();
    offset = number;
    return offset.GetString(true);
}

bool CBFlange::IsInsideFlange(double x, double y) const
{
    // All three tests work on the half sizes and are inclusive on the outline.
    const double a = m_aFlangeSize[0].GetValue() / 2.0;
    const double b = m_aFlangeSize[1].GetValue() / 2.0;
    switch (m_eFlangeShape) {
    case SHAPE_CIRCLE:
        if (std::fabs(x) > a)
            return false;
        // Solves the ellipse for y at this x. Example: 1200 mm circle, point (360, 480):
        // sqrt(600^2 * (1 - 0.36)) = 480, so the point lies on the outline and counts as inside.
        return std::fabs(y) <= std::sqrt(b * b * (1.0 - x * x / (a * a)));
    case SHAPE_RECTANGLE:
        return std::fabs(x) <= a && std::fabs(y) <= b;
    case SHAPE_POLYGON:
        // The bound falls linearly from b at x = 0 to 0 at |x| = a; beyond |x| = a it is negative
        // and no point passes.
        return std::fabs(y) <= b * (1.0 - std::fabs(x) / a);
    default:
        return false;
    }
}

bool CBFlange::ValidateBoltInFlange(void* value, void* context, QString& message)
{
    // A missing value or context sets the no-value message, while a context without a flange or a
    // bolt fails with the message unchanged.
    if (!value || !context) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const auto* check = static_cast<const SBoltInFlangeContext*>(context);
    if (!check->flange || !check->bolt)
        return false;
    const double candidate = *static_cast<double*>(value);
    // Only copies receive the candidate, so the bolt keeps its coordinates even when the candidate
    // is rejected.
    CBPoint copy(*static_cast<CBPoint*>(check->bolt));
    double x = CJXUnit::UNDEFINED_VALUE;
    double y = CJXUnit::UNDEFINED_VALUE;
    switch (check->coordinate) {
    case BOLT_COORDINATE_X:
        x = candidate;
        y = copy.GetY().GetValue();
        break;
    case BOLT_COORDINATE_Y:
        x = copy.GetX().GetValue();
        y = candidate;
        break;
    case BOLT_COORDINATE_ANGLE:
    case BOLT_COORDINATE_RADIUS: {
        // The bolt's own conversions measure the angle from +Y.
        CBBoltPoint polar(check->bolt);
        polar.XY2RadAngle();
        if (check->coordinate == BOLT_COORDINATE_ANGLE)
            polar.GetAngle() = candidate;
        else
            polar.GetRadious() = candidate;
        polar.RadAngle2XY();
        x = polar.GetX().GetValue();
        y = polar.GetY().GetValue();
        break;
    }
    }
    // An unknown coordinate kind or an undefined partner coordinate fails without a message.
    if (GeometryIsUndefined(x) || GeometryIsUndefined(y))
        return false;
    if (!check->flange->IsInsideFlange(x, y)) {
        message = CITranslator::Str(kGeometryTextOutside);
        return false;
    }
    return true;
}
