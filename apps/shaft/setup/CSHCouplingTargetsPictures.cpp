// The pictures of the coupling targets screen: a sign picture beside each
// field and per direction a picture of the coupling halves.

#include "apps/shaft/setup/CSHCouplingTargets.h"

#include "basemodel/CBMath.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTarget.h"

#include <QColor>
#include <QLabel>
#include <QPainter>

namespace {

// Passed to CJXPainter::ApplyOpacityToPixmap to dim every sign picture and coupling picture while
// the coupling's targets are switched off.
const int kTargetPicturesHalfOpacity = 128;
// Tolerance for TargetPictureSign: a value within ±1e-6 counts as zero, so 5e-7 and -5e-7 both
// give class 2.
const double kTargetPicturesZero = 1e-6;

// Sign pictures: first-value non-negative/negative, second-value
// non-negative/negative; 0 clears the label.
struct STargetSignPictures {
    long firstPositive;
    long firstNegative;
    long secondPositive;
    long secondNegative;
};

// Formats 0 and 1 return zero for both second pictures, so UpdateResultIcons clears the offset
// labels for them. Any format not listed, including 2, 3 and 7 to 10, takes the default row.
STargetSignPictures TargetSignPictures(int format)
{
    switch (format) {
    case 0:
    case 1:
        return { 0x0800400D, 0x0800400E, 0, 0 };
    case 4:
        return { 0x08004029, 0x0800402A, 0x08004027, 0x08004028 };
    case 5:
        return { 0x0800402B, 0x0800402C, 0x0800402D, 0x0800402E };
    case 6:
        return { 0x08004088, 0x08004089, 0x0800408A, 0x0800408B };
    default:
        return { 0x0800400D, 0x0800400E, 0x0800400B, 0x0800400C };
    }
}

// Sign class of a coupling picture: 0 positive, 1 negative, 2 zero.
int TargetPictureSign(double value)
{
    // An undefined value falls into the zero class, so a missing value draws the neutral picture
    // rather than a signed one.
    if (value == CJXUnit::UNDEFINED_VALUE)
        return 2;
    if (value > kTargetPicturesZero)
        return 0;
    if (value < -kTargetPicturesZero)
        return 1;
    return 2;
}

// Spacer pictures by group, first sign and second sign (p, n, z); both zero
// is the plain zero picture.
long TargetSpacerPicture(int format, int first, int second)
{
    // Indexed as [group][first sign][second sign], using the sign classes of TargetPictureSign (0
    // positive, 1 negative, 2 zero).
    static const long kGroups[4][3][3] = {
        { { 0x08004037, 0x08004035, 0x08004036 }, { 0x08004031, 0x0800402F, 0x08004030 },
            { 0x08004034, 0x08004032, 0x08004033 } },
        { { 0x0800403F, 0x0800403D, 0x0800403E }, { 0x0800403A, 0x08004038, 0x08004039 },
            { 0x0800403C, 0x0800403B, 0x08004033 } },
        { { 0x08004040, 0x08004041, 0x08004044 }, { 0x08004042, 0x08004043, 0x08004045 },
            { 0x08004046, 0x08004047, 0x08004033 } },
        { { 0x08004048, 0x08004049, 0x0800404C }, { 0x0800404A, 0x0800404B, 0x0800404D },
            { 0x0800404E, 0x0800404F, 0x08004033 } },
    };
    // Checked before the format switch. A format outside 4 to 10 therefore still gets the zero
    // picture when both values are zero, but id 0 for any other combination.
    if (first == 2 && second == 2)
        return 0x08004033;
    int group = -1;
    switch (format) {
    case 4:
        group = 0;
        break;
    case 5:
    case 6:
        group = 1;
        break;
    case 7:
    case 9:
        group = 2;
        break;
    case 8:
    case 10:
        group = 3;
        break;
    default:
        return 0;
    }
    // Example: format 6 maps to group 1. A negative first value (1) and a positive second value
    // (0) give kGroups[1][1][0].
    return kGroups[group][first][second];
}

void TargetPicturesDim(QLabel* label)
{
    // Labels with no picture are skipped, so offset labels cleared by UpdateResultIcons stay empty
    // instead of being dimmed.
    if (!label || !label->pixmap() || label->pixmap()->isNull())
        return;
    // The label's pixmap is only readable, so it is copied, dimmed and set back.
    QPixmap picture = *label->pixmap();
    CJXPainter::ApplyOpacityToPixmap(picture, kTargetPicturesHalfOpacity);
    label->setPixmap(picture);
}

} // namespace

void CSHCouplingTargets::UpdateResultIcons(CBCoupling* coupling)
{
    // With no coupling, the labels keep whatever pictures they last showed.
    if (!coupling)
        return;
    CBTarget& target = coupling->GetTarget();
    const int format = int(coupling->GetCouplingFormat());
    const STargetSignPictures pictures = TargetSignPictures(format);
    struct SDirectionLabels {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    };
    const SDirectionLabels directions[] = {
        { DIRECTION_X, m_pLHAngleIcon, m_pLHOffsetIcon },
        { DIRECTION_Y, m_pLVAngleIcon, m_pLVOffsetIcon },
    };
    for (const SDirectionLabels& labels : directions) {
        double first = CJXUnit::UNDEFINED_VALUE;
        double second = CJXUnit::UNDEFINED_VALUE;
        // If a direction's values cannot be read, that direction keeps its previous pictures and
        // the loop moves on to the other direction.
        if (!target.GetTargetInCurrentUnitsValues(labels.direction, first, second, int(target.GetSide())))
            continue;
        first = CBMath::RoundToZero(first);
        second = CBMath::RoundToZero(second);
        // The test is >= 0.0, so a zero value shows the non-negative picture.
        labels.first->setPixmap(
            CDSDisplayScheme::GetPixmap(first >= 0.0 ? pictures.firstPositive : pictures.firstNegative));
        // The offset picture is set only when the format defines second pictures.
        if (pictures.secondPositive)
            labels.second->setPixmap(CDSDisplayScheme::GetPixmap(
                second >= 0.0 ? pictures.secondPositive : pictures.secondNegative));
    }
    // This runs after the loop, so offset labels are cleared for one-value formats even when
    // neither direction could be read.
    if (!pictures.secondPositive) {
        m_pLHOffsetIcon->setPixmap(QPixmap());
        m_pLVOffsetIcon->setPixmap(QPixmap());
    }
    // Dimming comes after the new pictures are set, so it always acts on the fresh ones. Because
    // each call sets new pictures first, dimming does not build up over repeated calls.
    if (!IsTargetsEnabled()) {
        for (QLabel* label : { m_pLHAngleIcon, m_pLVAngleIcon, m_pLHOffsetIcon, m_pLVOffsetIcon })
            TargetPicturesDim(label);
    }
}

void CSHCouplingTargets::UpdateCouplingPictures(CBCoupling* coupling)
{
    QPixmap vertical = CreateCouplingPicture(coupling, DIRECTION_Y);
    QPixmap horizontal = CreateCouplingPicture(coupling, DIRECTION_X);
    // Each label is sized to its picture. A missing coupling gives an empty pixmap and shrinks the
    // label to 0×0.
    m_pLVCouplings->setFixedSize(vertical.size());
    m_pLHCouplings->setFixedSize(horizontal.size());
    // The pictures are dimmed before they are handed to the labels, so the labels only ever show
    // the final look.
    if (!IsTargetsEnabled()) {
        CJXPainter::ApplyOpacityToPixmap(vertical, kTargetPicturesHalfOpacity);
        CJXPainter::ApplyOpacityToPixmap(horizontal, kTargetPicturesHalfOpacity);
    }
    m_pLVCouplings->setPixmap(vertical);
    m_pLHCouplings->setPixmap(horizontal);
}

QPixmap CSHCouplingTargets::CreateCouplingPicture(CBCoupling* coupling, EDirection direction)
{
    if (!coupling)
        return QPixmap();
    CBTarget& target = coupling->GetTarget();
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    const bool readable
        = target.GetTargetInCurrentUnitsValues(direction, first, second, int(target.GetSide()));

    switch (coupling->GetCouplingType()) {
    case CBBaseCoupling::CT_CARDAN: {
        // A cardan picture depends only on the first value. A zero value and an unreadable target
        // both show this neutral picture.
        long id = 0x08004024;
        if (readable) {
            const int sign = TargetPictureSign(CBMath::RoundToZero(first));
            id = sign == 0 ? 0x08004025 : sign == 1 ? 0x08004026 : 0x08004024;
        }
        return CDSDisplayScheme::GetPixmap(id);
    }
    case CBBaseCoupling::CT_SPACER: {
        // An unreadable spacer target shows the same picture as a spacer whose two values are both
        // zero.
        if (!readable)
            return CDSDisplayScheme::GetPixmap(0x08004033);
        return CDSDisplayScheme::GetPixmap(TargetSpacerPicture(
            int(coupling->GetCouplingFormat()), TargetPictureSign(first), TargetPictureSign(second)));
    }
    default:
        break;
    }

    // Short flexible and single plane: the right half drawn beside the left
    // shaft, tilted by the first value and moved by the second.
    const int width = 86;
    // This is an 86×60 transparent canvas; the area around the halves stays transparent.
    const int height = 60;
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QPixmap& left = CDSDisplayScheme::GetPixmap(0x08004010);
    // The left half is placed at x 11 and centred vertically. For example, a picture 40 pixels
    // high is drawn at y 10.
    painter.drawPixmap(11, (height - left.height()) / 2, left);
    if (readable) {
        const int firstSign = TargetPictureSign(first);
        const int secondSign = TargetPictureSign(second);
        // The offset sign moves the right half 10 pixels up when positive and 10 pixels down when
        // negative, because y grows downward. A zero or undefined offset leaves it centred.
        const int move = secondSign == 0 ? -10 : secondSign == 1 ? 10 : 0;
        const long id = firstSign == 0 ? 0x08004012 : firstSign == 1 ? 0x08004013 : 0x08004011;
        const QPixmap& right = CDSDisplayScheme::GetPixmap(id);
        // The right half's right edge always sits at x 75. For example, a picture 30 pixels wide
        // starts at x 45, and a positive offset lifts it by 10.
        painter.drawPixmap(75 - right.width(), (height - right.height()) / 2 + move, right);
    }
    // The painter is ended before the pixmap is returned, so all drawing is finished in the copy
    // that leaves this function.
    painter.end();
    return picture;
}
