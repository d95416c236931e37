/*
 * Builds the pipe-strain wizard's information form in code. Eighteen labels are each created by
 * one helper at an absolute rectangle, with no layout, so moving a label means editing its
 * rectangle here. setupUi sizes the form, creates the labels, fills their design texts through
 * retranslateUi and then lets Qt connect any slots named after the children. retranslateUi looks
 * every text up under one translation context, so calling it again after a language change
 * replaces the texts in the current language. It dereferences every label, so setupUi must have
 * run before it.
 */
#include "apps/shaft/measure/Ui_CSHPipeMeasurementWizardInformation.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <Qt>

namespace {

// Creates a label owned by the form, named so that lookups by object name and connectSlotsByName
// can find it, and places it at a fixed rectangle.
QLabel* WizardFormLabel(QWidget* form, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(form);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

void Ui_CSHPipeMeasurementWizardInformation::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHPipeMeasurementWizardInformation"));
    // The form fills its background from its palette instead of letting its parent show through.
    form->setAutoFillBackground(true);
    form->resize(400, 300);
    // A widget without a layout has an invalid minimum size hint (-1 by -1), so expandedTo keeps
    // the 400 by 300 size set just above.
    const QSize hint = form->minimumSizeHint();
    form->resize(hint.expandedTo(form->size()));

    m_pLTitleBackground = WizardFormLabel(form, "m_pLTitleBackground", QRect(240, 20, 101, 20));
    m_pLTitleText = WizardFormLabel(form, "m_pLTitleText", QRect(240, 60, 101, 20));
    // The title is centred and wraps at word breaks within its 101 pixel width.
    m_pLTitleText->setAlignment(Qt::AlignCenter);
    m_pLTitleText->setWordWrap(true);
    m_pLInformation = WizardFormLabel(form, "m_pLInformation", QRect(220, 100, 101, 17));
    m_pLInformation->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    m_pLInformation->setWordWrap(true);
    // The only large label, a 161 by 161 square at the top left, left of the icon and value
    // columns.
    m_pLStepImage = WizardFormLabel(form, "m_pLStepImage", QRect(20, 20, 161, 161));
    m_pLVIcon = WizardFormLabel(form, "m_pLVIcon", QRect(180, 130, 57, 17));
    m_pLHIcon = WizardFormLabel(form, "m_pLHIcon", QRect(180, 180, 57, 17));
    m_pLVAngleIcon = WizardFormLabel(form, "m_pLVAngleIcon", QRect(240, 130, 57, 17));
    m_pLVOffsetIcon = WizardFormLabel(form, "m_pLVOffsetIcon", QRect(240, 150, 57, 17));
    m_pLHAngleIcon = WizardFormLabel(form, "m_pLHAngleIcon", QRect(240, 180, 57, 17));
    m_pLHOffsetIcon = WizardFormLabel(form, "m_pLHOffsetIcon", QRect(240, 210, 57, 17));
    // Each value shares the row of its icon at x 310: the vertical angle and result rows at y 130
    // and 150, the horizontal ones at 180 and 210.
    m_pLHResult = WizardFormLabel(form, "m_pLHResult", QRect(310, 210, 51, 20));
    m_pLHAngle = WizardFormLabel(form, "m_pLHAngle", QRect(310, 180, 57, 17));
    m_pLVResult = WizardFormLabel(form, "m_pLVResult", QRect(310, 150, 61, 20));
    m_pLVAngle = WizardFormLabel(form, "m_pLVAngle", QRect(310, 130, 57, 17));
    // Next and Exit each have a background label at y 270 and a text label at y 240; Next's text
    // aligns right and Exit's aligns left, toward the form's edges.
    m_pLNextBackground = WizardFormLabel(form, "m_pLNextBackground", QRect(320, 270, 51, 17));
    m_pLNext = WizardFormLabel(form, "m_pLNext", QRect(300, 240, 57, 17));
    m_pLNext->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    m_pLExitBackground = WizardFormLabel(form, "m_pLExitBackground", QRect(30, 270, 40, 17));
    m_pLExit = WizardFormLabel(form, "m_pLExit", QRect(30, 240, 57, 17));
    m_pLExit->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);

    retranslateUi(form);
    // Connects form slots that follow Qt's on_<object>_<signal> naming to the children's signals,
    // so it has to come after all children exist.
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHPipeMeasurementWizardInformation::retranslateUi(QWidget* form)
{
    // One context for every lookup, so the translation files key all these texts under this class
    // name.
    const char* const context = "CSHPipeMeasurementWizardInformation";
    form->setWindowTitle(QApplication::translate(context, "Form"));
    m_pLTitleBackground->setText(QApplication::translate(context, "Title background"));
    m_pLTitleText->setText(QApplication::translate(context, "Title"));
    m_pLInformation->setText(QApplication::translate(context, "Information"));
    m_pLStepImage->setText(QApplication::translate(context, "TextLabel"));
    m_pLVIcon->setText(QApplication::translate(context, "V icon"));
    m_pLHIcon->setText(QApplication::translate(context, "h icon"));
    m_pLVAngleIcon->setText(QApplication::translate(context, "VAIcon"));
    m_pLVOffsetIcon->setText(QApplication::translate(context, "VOIcon"));
    m_pLHAngleIcon->setText(QApplication::translate(context, "HAIcon"));
    m_pLHOffsetIcon->setText(QApplication::translate(context, "HOIcon"));
    m_pLHResult->setText(QApplication::translate(context, "H Result"));
    m_pLHAngle->setText(QApplication::translate(context, "H angle"));
    m_pLVResult->setText(QApplication::translate(context, "V results"));
    m_pLVAngle->setText(QApplication::translate(context, "V angle"));
    m_pLNextBackground->setText(QApplication::translate(context, "Next"));
    m_pLNext->setText(QApplication::translate(context, "Next"));
    m_pLExitBackground->setText(QApplication::translate(context, "Exit"));
    m_pLExit->setText(QApplication::translate(context, "Exit"));
}
