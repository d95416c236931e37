// The train's side of the history labels: the label list and the links of
// every coupling's measurements change together.

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBHistoryLabel.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"

#include <functional>

namespace {

void TrainHistoryForEachCoupling(const CBTrain& train, const std::function<void(CBCoupling&)>& visit)
{
    // Couplings are visited in position order; machines are skipped.
    for (long position = 0; position < train.GetNumberOfElements(); ++position)
        if (auto* coupling = qobject_cast<CBCoupling*>(train.GetElementAt(position)))
            visit(*coupling);
}

} // namespace

const CBHistoryLabelItem* CBTrain::GetHistoryLabelItem(int index) const
{
    // An index outside the list gives null.
    if (index < 0 || index >= m_HistoryLabels.GetNumberOfElements())
        return nullptr;
    return &m_HistoryLabels.At(index);
}

void CBTrain::SetHistoryLabelString(int index, const QString& text)
{
    m_HistoryLabels.SetLabelString(index, text);
    emit signalModified();
}

int CBTrain::AddHistoryLabel(const QString& text)
{
    // The cleanup runs after every coupling has been given the new label, so a label counts as
    // linked only if some coupling measurement then carries its ID.
    const int id = m_HistoryLabels.AddLabel(text);
    AssignHistoryLabel(id);
    DeleteUnusuedHistoryLabels();
    emit signalModified();
    return id;
}

void CBTrain::AssignHistoryLabel(int labelID)
{
    // A label ID of -1 means no label. Otherwise signalModified fires once per coupling.
    if (labelID == -1)
        return;
    TrainHistoryForEachCoupling(*this, [this, labelID](CBCoupling& coupling) {
        coupling.AssignHistoryLink(labelID);
        emit signalModified();
    });
}

void CBTrain::SelectHistoryLabel(int labelID)
{
    if (labelID == -1)
        return;
    TrainHistoryForEachCoupling(*this, [this, labelID](CBCoupling& coupling) {
        coupling.SelectHistoryLink(labelID);
        emit signalModified();
    });
}

void CBTrain::StoreCurrentHistoryLabel(bool exclusive)
{
    // With no selected label nothing is stored, but signalModified still fires.
    const int selected = m_HistoryLabels.GetSelectedLabelIndex();
    if (selected != -1) {
        const int labelID = m_HistoryLabels.GetLabelID(selected);
        TrainHistoryForEachCoupling(*this, [labelID, exclusive](CBCoupling& coupling) {
            coupling.StoreCurrentHistoryLabel(labelID, exclusive);
        });
    }
    emit signalModified();
}

void CBTrain::SetSelectedHistoryLabelIndex(int index)
{
    if (index == m_HistoryLabels.GetSelectedLabelIndex())
        return;
    // The outgoing selection is stored non-exclusively before the new index takes effect.
    StoreCurrentHistoryLabel(false);
    m_HistoryLabels.SetSelectedLabelIndex(index);
    SelectHistoryLabel(m_HistoryLabels.GetLabelID(index));
    emit signalModified();
}

bool CBTrain::DeleteHistoryLabel(int index)
{
    const int labelID = m_HistoryLabels.GetLabelID(index);
    // A label ID of -1 returns false with nothing deleted.
    if (labelID == -1)
        return false;
    m_HistoryLabels.DeleteLabel(index);
    TrainHistoryForEachCoupling(
        *this, [labelID](CBCoupling& coupling) { coupling.DeleteHistoryLink(labelID); });
    emit signalModified();
    return true;
}

bool CBTrain::DeleteUnusuedHistoryLabels()
{
    if (m_HistoryLabels.GetNumberOfElements() == 0)
        return false;
    // The selection is restored by index, not by ID: if index 3 is selected and label 1 is
    // deleted, the selection ends on what was label 4.
    const int remembered = m_HistoryLabels.GetSelectedLabelIndex();
    const auto linked = [this](int labelID) {
        bool found = false;
        TrainHistoryForEachCoupling(*this, [labelID, &found](CBCoupling& coupling) {
            for (long i = 0; i < coupling.GetNumberOfMeasurements() && !found; ++i)
                if (const CBBaseMeasurement* measurement = coupling.GetMeasurementAt(i))
                    found = measurement->HasHistoryLinkID(labelID);
        });
        return found;
    };
    bool deleted = false;
    int index = 0;
    // After a deletion the later labels shift down, so the index stays put; the initial label is
    // never deleted.
    while (index < m_HistoryLabels.GetNumberOfElements()) {
        const int labelID = m_HistoryLabels.GetLabelID(index);
        // DeleteHistoryLabel also drops the label's link from every coupling.
        if (labelID != CBHistoryLabel::INITIAL_LABEL_ID && !linked(labelID) && DeleteHistoryLabel(index)) {
            deleted = true;
            continue;
        }
        ++index;
    }
    m_HistoryLabels.SetSelectedLabelIndex(remembered);
    return deleted;
}
