/*
 * Builds the coupling results form from eighteen labels placed by absolute geometry on a 333 by
 * 237 form, without any layout. ResultsFormValuePalette builds two palettes once: the dark red one
 * goes to both angle values and the dark green one to both offset values. ResultsFormPolicy gives
 * many of the labels a size policy while it keeps their height-for-width flag. retranslateUi fills
 * placeholder texts under the "CSHResults" context and writes to every label, so setupUi must
 * create them all first.
 */
#include "apps/shaft/results/Ui_CSHResults.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QRect>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

namespace {

// The designer's palette of a value label with its own text colour; the
// screen replaces it on every refresh.
QPalette ResultsFormValuePalette(const QColor& text)
{
    // Starts from a default palette; every role a value label can use is then set explicitly in
    // all three colour groups.
    QPalette palette;
    struct Role {
        QPalette::ColorRole role;
        QColor colour;
    };
    const Role roles[] = { { QPalette::Button, QColor(200, 196, 174) }, { QPalette::Light, QColor(255, 255, 255) },
        { QPalette::Midlight, QColor(227, 225, 214) }, { QPalette::Dark, QColor(100, 98, 87) },
        { QPalette::Mid, QColor(133, 131, 116) }, { QPalette::Text, QColor(0, 0, 0) },
        { QPalette::BrightText, QColor(255, 255, 255) }, { QPalette::ButtonText, QColor(0, 0, 0) },
        { QPalette::Base, QColor(255, 255, 255) }, { QPalette::Window, QColor(207, 207, 176) },
        { QPalette::Shadow, QColor(0, 0, 0) }, { QPalette::Highlight, QColor(0, 0, 128) },
        { QPalette::HighlightedText, QColor(255, 255, 255) }, { QPalette::Link, QColor(0, 0, 238) },
        { QPalette::LinkVisited, QColor(82, 24, 139) }, { QPalette::AlternateBase, QColor(232, 232, 232) } };
    const QColor grey(128, 128, 128);
    // Each of the three groups gets the same sixteen fixed roles. Only WindowText, the label's
    // text colour, differs: it takes the given colour when the group is active or inactive and
    // grey when it is disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (const Role& role : roles)
            palette.setBrush(group, role.role, QBrush(role.colour, Qt::SolidPattern));
        palette.setBrush(group, QPalette::WindowText, QBrush(group == QPalette::Disabled ? grey : text));
    }
    // These two lines must follow the loop, which has just set Text and ButtonText to black in the
    // disabled group as well; placed before the loop, they would be overwritten.
    palette.setBrush(QPalette::Disabled, QPalette::Text, QBrush(grey));
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, QBrush(grey));
    return palette;
}

QLabel* ResultsFormLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// A size policy that keeps the label's height-for-width flag.
void ResultsFormPolicy(QLabel* label, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    // Both stretch factors are set to zero explicitly, so the only things that change are the two
    // policies and the copied height-for-width flag.
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(label->sizePolicy().hasHeightForWidth());
    label->setSizePolicy(policy);
}

} // namespace

void Ui_CSHResults::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHResults"));
    form->resize(333, 237);
    // Right alignment lines up the last digits of values of different lengths under one another.
    const Qt::Alignment valueAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // Each palette is built once and then copied into a label by setPalette, so both angle labels
    // share the red text and both offset labels share the green text.
    const QPalette firstPalette = ResultsFormValuePalette(QColor(170, 0, 0));
    const QPalette secondPalette = ResultsFormValuePalette(QColor(0, 85, 0));

    m_pLVerticalIcon = ResultsFormLabel(form, "m_pLVerticalIcon", QRect(20, 10, 20, 18));
    ResultsFormPolicy(m_pLVerticalIcon, QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_pLVCouplings = ResultsFormLabel(form, "m_pLVCouplings", QRect(60, 40, 57, 45));
    ResultsFormPolicy(m_pLVCouplings, QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pLHCouplings = ResultsFormLabel(form, "m_pLHCouplings", QRect(60, 160, 57, 45));
    ResultsFormPolicy(m_pLHCouplings, QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pLHSmiley = ResultsFormLabel(form, "m_pLHSmiley", QRect(160, 180, 16, 21));
    ResultsFormPolicy(m_pLHSmiley, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pLHSmiley->setAlignment(Qt::AlignCenter);
    m_pLVSmiley = ResultsFormLabel(form, "m_pLVSmiley", QRect(165, 50, 16, 21));
    ResultsFormPolicy(m_pLVSmiley, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pLVSmiley->setAlignment(Qt::AlignCenter);
    // The vertical angle and offset keep their default size policy; only the horizontal pair gets
    // an Expanding width.
    m_pLVAngle = ResultsFormLabel(form, "m_pLVAngle", QRect(250, 40, 61, 35));
    m_pLVAngle->setPalette(firstPalette);
    m_pLVAngle->setAlignment(valueAlignment);
    m_pLVOffset = ResultsFormLabel(form, "m_pLVOffset", QRect(260, 70, 51, 34));
    m_pLVOffset->setPalette(secondPalette);
    m_pLVOffset->setAlignment(valueAlignment);
    m_pLHAngle = ResultsFormLabel(form, "m_pLHAngle", QRect(240, 150, 61, 35));
    ResultsFormPolicy(m_pLHAngle, QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLHAngle->setPalette(firstPalette);
    m_pLHAngle->setAlignment(valueAlignment);
    m_pLHOffset = ResultsFormLabel(form, "m_pLHOffset", QRect(240, 180, 61, 34));
    ResultsFormPolicy(m_pLHOffset, QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLHOffset->setPalette(secondPalette);
    m_pLHOffset->setAlignment(valueAlignment);
    m_pLVAngleIcon = ResultsFormLabel(form, "m_pLVAngleIcon", QRect(209, 40, 41, 41));
    m_pLVOffsetIcon = ResultsFormLabel(form, "m_pLVOffsetIcon", QRect(200, 70, 41, 41));
    m_pLHAngleIcon = ResultsFormLabel(form, "m_pLHAngleIcon", QRect(200, 150, 41, 41));
    m_pLHOffsetIcon = ResultsFormLabel(form, "m_pLHOffsetIcon", QRect(200, 180, 41, 41));
    // The four sign pictures share one policy and top-left alignment, so a picture smaller than
    // its 41 by 41 box sits in the box's corner.
    for (QLabel* icon : { m_pLVAngleIcon, m_pLVOffsetIcon, m_pLHAngleIcon, m_pLHOffsetIcon }) {
        ResultsFormPolicy(icon, QSizePolicy::Preferred, QSizePolicy::Preferred);
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_pLHorizontalIcon = ResultsFormLabel(form, "m_pLHorizontalIcon", QRect(10, 110, 21, 17));
    ResultsFormPolicy(m_pLHorizontalIcon, QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_pLHorizontalResult = ResultsFormLabel(form, "m_pLHorizontalResult", QRect(40, 110, 286, 17));
    ResultsFormPolicy(m_pLHorizontalResult, QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLVerticalResult = ResultsFormLabel(form, "m_pLVerticalResult", QRect(50, 10, 151, 20));
    ResultsFormPolicy(m_pLVerticalResult, QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLIconTargets = ResultsFormLabel(form, "m_pLIconTargets", QRect(300, 10, 21, 17));
    m_pLIconThermal = ResultsFormLabel(form, "m_pLIconThermal", QRect(280, 10, 21, 17));

    // The placeholder texts come after all the labels exist, because retranslateUi writes to every
    // one of them.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHResults::retranslateUi(QWidget* form)
{
    // One context string keeps every text of the form in the same translation group.
    const char* const context = "CSHResults";
    form->setWindowTitle(QApplication::translate(context, "Form", nullptr));
    m_pLVerticalIcon->setText(QApplication::translate(context, "(V)", nullptr));
    m_pLVCouplings->setText(QApplication::translate(context, "Coupling\npictures", nullptr));
    m_pLHCouplings->setText(QApplication::translate(context, "Coupling\npictures", nullptr));
    m_pLHSmiley->setText(QApplication::translate(context, ":)", nullptr));
    m_pLVSmiley->setText(QApplication::translate(context, ":)", nullptr));
    m_pLVAngle->setText(QApplication::translate(context, "(-0.02)", nullptr));
    m_pLVOffset->setText(QApplication::translate(context, "(-0.08)", nullptr));
    m_pLHAngle->setText(QApplication::translate(context, "(-0.02)", nullptr));
    m_pLHOffset->setText(QApplication::translate(context, "(-0.08)", nullptr));
    m_pLVAngleIcon->setText(QApplication::translate(context, "(V)", nullptr));
    m_pLVOffsetIcon->setText(QApplication::translate(context, "(V)", nullptr));
    m_pLHAngleIcon->setText(QApplication::translate(context, "(H)", nullptr));
    m_pLHOffsetIcon->setText(QApplication::translate(context, "(H)", nullptr));
    m_pLHorizontalIcon->setText(QApplication::translate(context, "(H)", nullptr));
    m_pLHorizontalResult->setText(QApplication::translate(context, "(Horizontal result)", nullptr));
    m_pLVerticalResult->setText(QApplication::translate(context, "(Vertical result)", nullptr));
    // The targets and thermal icons start with empty text rather than a translated placeholder.
    m_pLIconTargets->setText(QString());
    m_pLIconThermal->setText(QString());
}
