/*
 * Draws a dial gauge set-up and places its dimension and sag fields, using a fixed layout for each
 * of five set-up types. The setters store the set-up, the spacer flag and the sag flag, and then
 * rebuild. The set-up setter always rebuilds; the flag setters rebuild only on a change.
 * UpdateControl adds up to four fields per type and skips sags while they are hidden.
 * CreateBackgroundPixmap centres a common picture and then the type's picture, shifted by the
 * type's offset.
 */
#include "apps/shaft/results/CSHTargetsAsDialGaugeSetupControl.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>

namespace {

// Same id as the background of the targets dial gauge drawing.
const long kSetupControlBackground = 0x0800B000;

// What a field edits: a dimension or a sag of the set-up.
struct SSetupControlField {
    // sag chooses GetSag over GetDimension, and index is cast to the matching enum.
    bool sag;
    int index;
    QRect focus;
    QPoint text;
    int flags;
    int texts[2]; // hint, editor hint
    int prefix; // 0: none
};

// Both corners are inclusive: (205,88) to (220,132) is 16 px wide and 45 high.
QRect SetupControlRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The picture, or spacerPicture when a spacer coupling is shown, is moved shift px horizontally
// from centre.
struct SSetupControlType {
    long picture;
    long spacerPicture;
    int shift;
    SSetupControlField fields[4];
};

// Indexes type minus one, so type 1 is the first entry. Callers check SetupControlKnownType first.
// Sag fields have empty focus rectangles, and only the fifth type has a separate spacer picture.
const SSetupControlType& SetupControlType(int type)
{
    static const SSetupControlType kTypes[5] = {
        { 0x0800B008, 0x0800B008, -5,
            { { true, 0, QRect(), QPoint(245, 60), 2, K4_TEXTS(2075, 2076), K4_TEXT(2077) },
                { false, 1, SetupControlRect(205, 88, 220, 132), QPoint(250, 108), 2, K4_TEXTS(2071, 2072),
                    0 },
                { false, 0, SetupControlRect(137, 146, 188, 161), QPoint(162, 172), 0, K4_TEXTS(2073, 2074),
                    0 },
                { true, 1, QRect(), QPoint(70, 172), 2, K4_TEXTS(2078, 2079), K4_TEXT(2080) } } },
        { 0x0800B007, 0x0800B007, 0,
            { { true, 0, QRect(), QPoint(70, 60), 2, K4_TEXTS(2075, 2076), K4_TEXT(2077) },
                { false, 1, SetupControlRect(83, 88, 98, 132), QPoint(50, 108), 1, K4_TEXTS(2071, 2072), 0 },
                { true, 1, QRect(), QPoint(70, 172), 2, K4_TEXTS(2078, 2079), K4_TEXT(2080) },
                { false, 0, SetupControlRect(142, 146, 193, 161), QPoint(167, 172), 0, K4_TEXTS(2073, 2074),
                    0 } } },
        { 0x0800B00A, 0x0800B00A, 0,
            { { true, 0, QRect(), QPoint(245, 60), 2, K4_TEXTS(2075, 2076), K4_TEXT(2077) },
                { false, 1, SetupControlRect(83, 88, 98, 132), QPoint(50, 108), 1, K4_TEXTS(2071, 2072), 0 },
                { false, 0, SetupControlRect(116, 146, 167, 161), QPoint(141, 172), 0, K4_TEXTS(2073, 2074),
                    0 },
                { true, 1, QRect(), QPoint(245, 172), 2, K4_TEXTS(2078, 2079), K4_TEXT(2080) } } },
        { 0x0800B009, 0x0800B009, 0,
            { { true, 0, QRect(), QPoint(245, 60), 2, K4_TEXTS(2075, 2076), K4_TEXT(2077) },
                { false, 1, SetupControlRect(210, 88, 225, 132), QPoint(250, 108), 2, K4_TEXTS(2071, 2072),
                    0 },
                { false, 0, SetupControlRect(116, 146, 168, 161), QPoint(142, 172), 0, K4_TEXTS(2073, 2074),
                    0 },
                { true, 1, QRect(), QPoint(245, 172), 2, K4_TEXTS(2078, 2079), K4_TEXT(2080) } } },
        { 0x0800B00B, 0x0800B00C, 25,
            { { true, 0, QRect(), QPoint(55, 58), 2, K4_TEXTS(2086, 2087), K4_TEXT(2088) },
                { false, 0, SetupControlRect(140, 52, 218, 67), QPoint(230, 58), 2, K4_TEXTS(2082, 2083), 0 },
                { true, 1, QRect(), QPoint(55, 177), 2, K4_TEXTS(2089, 2090), K4_TEXT(2091) },
                { false, 2, SetupControlRect(186, 171, 218, 186), QPoint(230, 177), 2, K4_TEXTS(2084, 2085),
                    0 } } },
    };
    return kTypes[type - 1];
}

// Only types in this range have an entry in the table; others get no fields and no type picture.
bool SetupControlKnownType(int type)
{
    return type >= CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1
        && type <= CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR;
}

// 0 gives an empty string instead of a translation lookup.
QString SetupControlText(int number)
{
    return number ? CITranslator::Str(number) : QString();
}

} // namespace

CSHTargetsAsDialGaugeSetupControl::CSHTargetsAsDialGaugeSetupControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
{
}

CSHTargetsAsDialGaugeSetupControl::~CSHTargetsAsDialGaugeSetupControl() = default;

// Always rebuilds, even for the same pointer. A null set-up leaves no fields.
void CSHTargetsAsDialGaugeSetupControl::SetDialGaugeSetup(CBDialGaugeSetup* setup)
{
    m_pDialGaugeSetup = setup;
    UpdateControl();
}

// The flag only chooses the background picture, but the rebuild still drops the current
// background.
void CSHTargetsAsDialGaugeSetupControl::SetSpacerCoupling(bool spacer)
{
    if (m_bSpacerCoupling == spacer)
        return;
    m_bSpacerCoupling = spacer;
    UpdateControl();
}

void CSHTargetsAsDialGaugeSetupControl::SetShowSag(bool show)
{
    if (m_bShowSag == show)
        return;
    m_bShowSag = show;
    UpdateControl();
}

void CSHTargetsAsDialGaugeSetupControl::UpdateControl()
{
    // An unknown type still gets an update and the hint, just no fields.
    SetBackgroundPixmap(QPixmap());
    RemoveDimensions();
    if (!m_pDialGaugeSetup) {
        ShowFocusedLabelHint();
        return;
    }
    const int type = int(m_pDialGaugeSetup->GetGaugeSetupType());
    if (SetupControlKnownType(type)) {
        for (const SSetupControlField& field : SetupControlType(type).fields) {
            // With sags hidden, each type keeps its two dimension fields; type 1 shows only the
            // fields at (250,108) and (162,172).
            if (field.sag && !m_bShowSag)
                continue;
            CBValue* value = field.sag
                ? &m_pDialGaugeSetup->GetSag(CBDialGaugeSetup::ESagType(field.index))
                : &m_pDialGaugeSetup->GetDimension(CBDialGaugeSetup::EDimensionMeaning(field.index));
            AddDimension(field.focus, field.text, value, SetupControlText(field.texts[0]),
                SetupControlText(field.texts[1]), SetupControlText(field.prefix), field.flags, QPixmap(),
                CJXUnit::UNDEFINED_VALUE, QPoint(0, 0));
        }
    }
    update();
    ShowFocusedLabelHint();
}

void CSHTargetsAsDialGaugeSetupControl::CreateBackgroundPixmap()
{
    QPixmap background(width(), height());
    background.fill(Qt::transparent);
    QPainter painter(&background);
    QPixmap common;
    if (CDSDisplayScheme::GetPixmap(kSetupControlBackground, common) && !common.isNull())
        painter.drawPixmap((width() - common.width()) / 2, (height() - common.height()) / 2, common);
    if (m_pDialGaugeSetup && SetupControlKnownType(int(m_pDialGaugeSetup->GetGaugeSetupType()))) {
        const SSetupControlType& type = SetupControlType(int(m_pDialGaugeSetup->GetGaugeSetupType()));
        QPixmap picture;
        // Centred, then shifted. With shift 25, a 320 px widget and a 200 px picture, the picture
        // is drawn at x 85.
        if (CDSDisplayScheme::GetPixmap(m_bSpacerCoupling ? type.spacerPicture : type.picture, picture)
            && !picture.isNull())
            painter.drawPixmap(
                type.shift + (width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
    }
    painter.end();
    SetBackgroundPixmap(background);
}
