/*
 * Draws one header row introducing a machine: its lettered label, its type name, its name and a
 * short fixation text. The static GetLabel builds such labels for this section and the other
 * machine sections, filling markers from a table of 26 translated letters. The table is made on
 * first use. It is freed when the last description section is destroyed, or right after GetLabel
 * when no description section exists. s_iInstances counts the live sections for this purpose.
 */
#include "apps/shaft/reports/CSHReportMachineDescription.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QFont>
#include <QColor>

// The number of live description sections; the letter table is kept while it is above zero.
int CSHReportMachineDescription::s_iInstances = 0;
QString* CSHReportMachineDescription::s_pLetters = nullptr;

namespace {

void MachineDescriptionFreeLetters()
{
    delete[] CSHReportMachineDescription::s_pLetters;
    CSHReportMachineDescription::s_pLetters = nullptr;
}

void MachineDescriptionMakeLetters()
{
    // The letter texts are not numbered in letter order: A comes last of
    // the first five.
    static const int letterTextIds[26] = K4_TEXTS(20035, 20031, 20032, 20033, 20034, 20036, 20037, 20038, 20039,
        20040, 20041, 20042, 20043, 20044, 20045, 20046, 20047, 20048, 20049, 20050, 20051, 20052, 20053, 20054, 20055,
        20056);
    // Letters are stored in array order, each translated once from its text id.
    auto* letters = new QString[26];
    for (int i = 0; i < 26; ++i)
        letters[i] = CITranslator::Str(letterTextIds[i]);
    CSHReportMachineDescription::s_pLetters = letters;
}

} // namespace

CSHReportMachineDescription::CSHReportMachineDescription(CBMachine* machine, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pMachine(machine)
{
    ++s_iInstances;
}

CSHReportMachineDescription::~CSHReportMachineDescription()
{
    // The last section to go frees the shared letters.
    if (--s_iInstances == 0)
        MachineDescriptionFreeLetters();
}

QString CSHReportMachineDescription::GetLabel(int textId, int first, int second, int third)
{
    if (!s_pLetters)
        MachineDescriptionMakeLetters();
    QString text = CITranslator::Str(textId);
    for (int index : { first, second, third }) {
        // Markers are filled until the first -1; indexes after it are ignored.
        if (index == -1)
            break;
        QString letter;
        // Other negative indexes fill their marker with an empty letter.
        if (index >= 0) {
            // Beyond Z the most significant base-26 digit names the letter.
            int digit = index;
            while (digit >= 26)
                digit /= 26;
            // Index 30 reduces to 1 and takes letter 1; index 700 reduces to 26, then to 1.
            letter = s_pLetters[digit];
        }
        text = text.arg(letter, 0, QLatin1Char(' '));
    }
    // When called with no section alive, the letters are freed again so no table stays behind.
    if (s_iInstances == 0)
        MachineDescriptionFreeLetters();
    // The last character of the filled text is dropped before ": " is appended.
    text.chop(1);
    return text + QStringLiteral(": ");
}

QString CSHReportMachineDescription::GetFixationText() const
{
    const long n = m_pMachine ? m_pMachine->GetNumberOfFixations() : 0;
    // A machine without fixations gets an empty text.
    CBFixation* fixation = n > 0 ? m_pMachine->GetFixationAt(0) : nullptr;
    if (!fixation)
        return QString();
    const int placement = m_pMachine->GetFixationPlacement();
    const auto number = [](const QString& text, long value) { return text.arg(value, 0, 10, QLatin1Char(' ')); };
    QString text;
    switch (fixation->GetFixationType()) {
    case 0:
        // Type 0 with several fixations prints twice the fixation count, so 3 fixations print 6. A
        // single fixation prints 1 or 2 depending on placement, and any other placement uses its
        // own text with 2.
        if (n > 1)
            text = number(CITranslator::Str(2062), 2 * n);
        else if (placement == 1)
            text = number(CITranslator::Str(2063), 1);
        else if (placement == 0)
            text = number(CITranslator::Str(2063), 2);
        else
            text = number(CITranslator::Str(2064), 2);
        if (m_pMachine->GetVSupport())
            text += QLatin1Char(' ') + CITranslator::Str(20671);
        return text;
    case 1:
        // Type 1 has texts only for placements 1 and 0; any other placement gives an empty text.
        if (placement == 1)
            return CITranslator::Str(2060);
        if (placement == 0)
            return CITranslator::Str(2061);
        return QString();
    case 2:
        // Type 2 prints the fixation count, with a text chosen by count and placement.
        if (n > 1)
            return number(CITranslator::Str(2065), n);
        if (placement == 0 || placement == 1)
            return number(CITranslator::Str(2066), n);
        return number(CITranslator::Str(2067), n);
    default:
        return QString();
    }
}

void CSHReportMachineDescription::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    CBTrain* train = CSHTrainController::GetTrain(0);
    // Only header row 0 draws anything.
    if (!train || !m_pMachine || part != TABLE_HEADER || row != 0)
        return;
    const long position = train->GetPosition(m_pMachine);
    if (position < 0)
        return;
    DrawCell(painter, 0, GetLabel(K4_TEXT(1434), int(position / 2), -1, -1), false);
    DrawCell(painter, 1, CBMachine::GetMachineTypeName(m_pMachine->GetMachineType()), false);
    DrawCell(painter, 2, m_pMachine->GetName(), false);
    DrawCell(painter, 3, GetFixationText(), false);
}

void CSHReportMachineDescription::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    columns = 4;
    headerRows = 1;
    footerRows = 0;
    contentRows = 0;
    rowHeight = 16;
}

void CSHReportMachineDescription::InitializeColumns()
{
    SetColumnProperties(0, 230, 1);
    SetColumnProperties(1, 230, 1);
    SetColumnProperties(2, 235, 1);
    SetColumnProperties(3, 150, 1);
}
