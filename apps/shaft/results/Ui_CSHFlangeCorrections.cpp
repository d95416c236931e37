/*
 * Builds the flange corrections form by absolute geometry on a 320 by 240 form, without any
 * layout, and then fills every label with a placeholder text through retranslateUi. setupUi
 * creates every widget before it calls retranslateUi, which writes to each member in turn, so
 * retranslateUi may only run once setupUi has run. The helper in the anonymous namespace only
 * names a label and places it; alignment and every other setting stay with the caller.
 */
#include "apps/shaft/results/Ui_CSHFlangeCorrections.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QWidget>

namespace {

// Creates a label owned by parent, so Qt deletes it along with the form; the object name is what
// connectSlotsByName and name lookups match against.
QLabel* FlangeCorrectionsFormLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

void Ui_CSHFlangeCorrections::setupUi(QWidget* form)
{
    // A form that already carries a name keeps it; only an unnamed form is called "Form".
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("Form"));
    form->resize(320, 240);
    m_pLWBoltList = new QListWidget(form);
    m_pLWBoltList->setObjectName(QString::fromLatin1("m_pLWBoltList"));
    m_pLWBoltList->setGeometry(QRect(183, 54, 125, 137));
    m_pLWBoltList->setFrameShape(QFrame::NoFrame);
    // Both scroll bars stay hidden; the arrow labels at y 24 and y 197 sit just above and below
    // the list's 54 to 191 span.
    m_pLWBoltList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLWBoltList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLArrowUp = FlangeCorrectionsFormLabel(form, "m_pLArrowUp", QRect(171, 24, 149, 23));
    m_pLArrowUp->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pLArrowDown = FlangeCorrectionsFormLabel(form, "m_pLArrowDown", QRect(171, 197, 149, 23));
    m_pLArrowDown->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The vertical row sits at about y 160 and the horizontal row at about y 190, each made of an
    // icon at x 15, an arrow at x 38 and a correction text at x 63.
    m_pLHIcon = FlangeCorrectionsFormLabel(form, "m_pLHIcon", QRect(15, 191, 21, 21));
    m_pLVIcon = FlangeCorrectionsFormLabel(form, "m_pLVIcon", QRect(15, 162, 21, 21));
    m_pLVCorrection = FlangeCorrectionsFormLabel(form, "m_pLVCorrection", QRect(63, 161, 100, 20));
    m_pLHCorrection = FlangeCorrectionsFormLabel(form, "m_pLHCorrection", QRect(63, 190, 100, 20));
    m_pLHArrow = FlangeCorrectionsFormLabel(form, "m_pLHArrow", QRect(38, 187, 21, 25));
    m_pLVArrow = FlangeCorrectionsFormLabel(form, "m_pLVArrow", QRect(38, 158, 21, 25));
    m_pLFlange = FlangeCorrectionsFormLabel(form, "m_pLFlange", QRect(38, 33, 90, 90));
    m_pLMachineName = FlangeCorrectionsFormLabel(form, "m_pLMachineName", QRect(44, 130, 100, 20));
    retranslateUi(form);
    // Runs last, when every child exists and carries its object name, since it matches slots to
    // children by those names.
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHFlangeCorrections::retranslateUi(QWidget* form)
{
    // Each text goes through the "CSHFlangeCorrections" translation context; the screen replaces
    // these placeholder texts with its own texts and pictures.
    form->setWindowTitle(QApplication::translate("CSHFlangeCorrections", "Form", nullptr));
    m_pLArrowUp->setText(QApplication::translate("CSHFlangeCorrections", "(^)", nullptr));
    m_pLArrowDown->setText(QApplication::translate("CSHFlangeCorrections", "(v)", nullptr));
    m_pLHIcon->setText(QApplication::translate("CSHFlangeCorrections", "H Icon", nullptr));
    m_pLVIcon->setText(QApplication::translate("CSHFlangeCorrections", "V Icon", nullptr));
    m_pLVCorrection->setText(QApplication::translate("CSHFlangeCorrections", "V correction", nullptr));
    m_pLHCorrection->setText(QApplication::translate("CSHFlangeCorrections", "H correction", nullptr));
    m_pLHArrow->setText(QApplication::translate("CSHFlangeCorrections", "H Arrow", nullptr));
    m_pLVArrow->setText(QApplication::translate("CSHFlangeCorrections", "V Arrow", nullptr));
    m_pLFlange->setText(QApplication::translate("CSHFlangeCorrections", "(flange image)", nullptr));
    m_pLMachineName->setText(QApplication::translate("CSHFlangeCorrections", "Machine Name", nullptr));
}
