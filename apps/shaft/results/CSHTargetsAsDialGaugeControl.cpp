/*
 * Lets coupling targets be entered as the eight readings of a dial gauge pair, held in the
 * control's own measurement, which is set to use target dimensions in its calculations.
 * UpdateControl adds one value field per reading. It picks each field's texts by whether the
 * train's gauge set-up is reverse-indicator. CreateBackgroundPixmap layers two scheme pictures. A
 * static pointer lets ClearMeasurement reach the measurement of the most recently constructed
 * control.
 */
#include "apps/shaft/results/CSHTargetsAsDialGaugeControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBDialGaugeBase.h"
#include "shaftmodel/measurements/CBDialGaugeSetup.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainProperties.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>

// Each constructor overwrites it, and any destructor clears it.
CBDialGaugeMeasurement* CSHTargetsAsDialGaugeControl::s_pMeasurement = nullptr;

namespace {

// The display scheme's 9-point bold font.
const int kDialGaugeControlFont = 265;
// The two pictures are drawn in this order at 0,0, the second over the first.
const long kDialGaugeControlBackground = 0x0800B000;
const long kDialGaugeControlPicture = 0x0800C000;
const long kDialGaugeControlFocus = 0x0800C001;
// Texts beside the value.
const int kDialGaugeControlFlags = 2;

// One reading field: axial or radial, the gauge position, where its value stands, and two text
// triples.
struct SDialGaugeReadingField {
    bool axial;
    CBDialGaugeBase::EReadingPosition position;
    QPoint text;
    // Hint, editor hint and prefix: double-reversed set-up, then the others.
    int reversed[3];
    int others[3];
};

// Each position has one axial and one radial field. Within a triple, the third text is shared by
// all axial fields or by all radial fields.
const SDialGaugeReadingField kDialGaugeReadingFields[] = {
    { true, CBDialGaugeBase::READING_POSITION_0, QPoint(97, 60), K4_TEXTS(2132, 2133, 2134),
        K4_TEXTS(2150, 2151, 2152) },
    { false, CBDialGaugeBase::READING_POSITION_0, QPoint(225, 60), K4_TEXTS(2135, 2136, 2137),
        K4_TEXTS(2153, 2156, 2161) },
    { true, CBDialGaugeBase::READING_POSITION_1, QPoint(260, 109), K4_TEXTS(2138, 2139, 2134),
        K4_TEXTS(2162, 2163, 2152) },
    { false, CBDialGaugeBase::READING_POSITION_1, QPoint(260, 135), K4_TEXTS(2140, 2141, 2137),
        K4_TEXTS(2164, 2165, 2161) },
    { false, CBDialGaugeBase::READING_POSITION_2, QPoint(225, 177), K4_TEXTS(2144, 2145, 2137),
        K4_TEXTS(2168, 2169, 2161) },
    { true, CBDialGaugeBase::READING_POSITION_2, QPoint(97, 177), K4_TEXTS(2142, 2143, 2134),
        K4_TEXTS(2166, 2167, 2152) },
    { false, CBDialGaugeBase::READING_POSITION_3, QPoint(49, 135), K4_TEXTS(2148, 2149, 2137),
        K4_TEXTS(2172, 2173, 2161) },
    { true, CBDialGaugeBase::READING_POSITION_3, QPoint(49, 109), K4_TEXTS(2146, 2147, 2134),
        K4_TEXTS(2170, 2171, 2152) },
};

} // namespace

CSHTargetsAsDialGaugeControl::CSHTargetsAsDialGaugeControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
{
    SetDefaultFont(CDSDisplayScheme::EFont(kDialGaugeControlFont));
    // Points at this control's measurement from now on.
    s_pMeasurement = &m_Measurement;
    m_Measurement.UseTargetsDimensionsForCalculations(true);
}

CSHTargetsAsDialGaugeControl::~CSHTargetsAsDialGaugeControl()
{
    // Whichever control it belongs to: a newer one is not tracked further.
    s_pMeasurement = nullptr;
}

void CSHTargetsAsDialGaugeControl::ClearMeasurement()
{
    if (s_pMeasurement)
        s_pMeasurement->ClearMeasurementData();
}

// The background is dropped and all fields are removed. Without a train the control keeps no
// fields but still refreshes the hint.
void CSHTargetsAsDialGaugeControl::UpdateControl()
{
    SetBackgroundPixmap(QPixmap());
    RemoveDimensions();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train) {
        ShowFocusedLabelHint();
        return;
    }
    // Only the reverse-indicator set-up uses the reversed texts; every other type uses the others.
    const bool reversed = train->GetTrainProperties().GetGaugeSetup().GetGaugeSetupType()
        == CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR;
    for (const SDialGaugeReadingField& field : kDialGaugeReadingFields) {
        const int* texts = reversed ? field.reversed : field.others;
        // Fields point into m_Measurement, so entered values go straight into its readings.
        CBValue* value = field.axial ? &m_Measurement.GetReadingAxial(field.position)
                                     : &m_Measurement.GetReadingRadial(field.position);
        AddDimension(QRect(), field.text, value, CITranslator::Str(texts[0]), CITranslator::Str(texts[1]),
            CITranslator::Str(texts[2]), kDialGaugeControlFlags,
            CDSDisplayScheme::GetPixmap(kDialGaugeControlFocus), 0.0, QPoint(0, 0));
    }
    update();
    ShowFocusedLabelHint();
}

void CSHTargetsAsDialGaugeControl::CreateBackgroundPixmap()
{
    // Sized to the widget as it is now. Pictures are drawn unscaled, and any the scheme lacks are
    // skipped.
    QPixmap background(width(), height());
    background.fill(Qt::transparent);
    QPainter painter(&background);
    for (long id : { kDialGaugeControlBackground, kDialGaugeControlPicture }) {
        QPixmap picture;
        if (CDSDisplayScheme::GetPixmap(id, picture) && !picture.isNull())
            painter.drawPixmap(0, 0, picture);
    }
    painter.end();
    SetBackgroundPixmap(background);
}
