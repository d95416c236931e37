// The model records of classes that are no CBObject, as their owners read
// them from a document: history labels, history links, measured points and
// points. One byte chooses the record, one the units; the rest is the file.

#include "basemodel/CBArchive.h"
#include "basemodel/CBHistoryLabel.h"
#include "basemodel/CBHistoryLink.h"
#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBPoint.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"

#include <QFile>

#include <functional>

namespace {

// The first input byte modulo RECORD_KINDS (4) picks the record: 6 gives 6 % 4 = 2, a measured
// point.
enum ERecordKind {
    RECORD_HISTORY_LABEL,
    RECORD_HISTORY_LINK,
    RECORD_MEASURED_POINT,
    RECORD_POINT,
    RECORD_KINDS
};

// The writer stores its record through a STORE archive. The inner scope destroys the archive and
// the file before the file is read back, so the seed holds everything written. The second byte,
// kind * 7, becomes the units byte.
QByteArray StoredRecord(int kind, const std::function<void(CBArchive&)>& writer)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        CBArchive archive(file, CBArchive::STORE);
        writer(archive);
        // The archive's boolean state reports whether writing failed.
        if (!archive)
            k4fuzz::CheckFailed("the seed record is written", __FILE__, __LINE__);
    }
    return QByteArray(1, char(kind)) + char(kind * 7) + k4fuzz::ReadFile(path);
}

// A label is added before loading, so Serialize loads over a history that is not empty. Whatever
// the file held, the first label must be the initial one and the selected index must lie inside
// the list.
void LoadHistoryLabel(CBArchive& archive)
{
    CBHistoryLabel history;
    history.AddLabel("before loading");
    history.Serialize(archive);
    // What the screens rely on after any load.
    K4_FUZZ_CHECK(history.GetNumberOfElements() >= 1);
    K4_FUZZ_CHECK(history.At(0).GetID() == CBHistoryLabel::INITIAL_LABEL_ID);
    const int selected = history.GetSelectedLabelIndex();
    K4_FUZZ_CHECK(selected >= 0 && selected < history.GetNumberOfElements());
    (void)history.GetLabelString(selected);
    (void)history.At(history.GetNumberOfElements() - 1).GetDate();
    history.AddLabel("after loading");
    // After the added label there are at least two elements, so index 1 exists.
    history.DeleteLabel(1);
}

void LoadHistoryLink(CBArchive& archive)
{
    CBHistoryLink link;
    link.Serialize(archive);
    (void)link.HasUserLinkID();
    // -2 is one of the link IDs that the seed stores.
    link.RemoveLinkID(-2);
}

void LoadMeasuredPoint(CBArchive& archive)
{
    CBMeasuredPoint point;
    point.Serialize(archive);
    (void)point.GetAngleInCurrentUnits();
    (void)point.GetYAtFirstPlaneInCurrentUnits(true);
    (void)point.GetPlanesDifferenceInCurrentUnits(CBMeasuredPoint::PLANES_Y2_MINUS_Y1, true);
    (void)CBMeasuredPoint::NormalizeAngle(point.GetAngle());
}

// Points are read through LoadPoint, the counterpart of the SavePoint the seeds use. Flipping the
// XY mode makes the loaded values be converted into the other representation.
void LoadPoint(CBArchive& archive)
{
    CBPoint point;
    point.LoadPoint(archive);
    (void)point.GetX().GetString(false);
    (void)point.GetRadious().GetString(true);
    point.ChangeRepresentation(!point.GetXYMode(), true);
    (void)point.GetAngle().GetString(false);
}

} // namespace

// Three labels with the one at index 2 deleted and index 1 selected, so the seed stores a history
// with a deletion and a non-default selection.
void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4fuzz::Units units(0);
    CBHistoryLabel history;
    history.AddLabel("as found");
    history.AddLabel("after shimming");
    history.AddLabel("final");
    history.DeleteLabel(2);
    history.SetSelectedLabelIndex(1);
    seeds.Add(
        "history-label", StoredRecord(RECORD_HISTORY_LABEL, [&](CBArchive& a) { history.Serialize(a); }));

    CBHistoryLink link;
    for (int id : { -2, 1, 3, 4 })
        link.AddLinkID(id);
    seeds.Add("history-link", StoredRecord(RECORD_HISTORY_LINK, [&](CBArchive& a) { link.Serialize(a); }));

    CBMeasuredPoint measured(0.12, -0.05, 1.5, 2.25, 271.5);
    seeds.Add(
        "measured-point", StoredRecord(RECORD_MEASURED_POINT, [&](CBArchive& a) { measured.Serialize(a); }));

    CBPoint point;
    point.SetXYInMilimeters(12.5, -3.25);
    seeds.Add("point", StoredRecord(RECORD_POINT, [&](CBArchive& a) { point.SavePoint(a); }));
    // The same point is stored a second time after a switch out of XY mode, giving a seed in the
    // other representation.
    point.ChangeRepresentation(false, true);
    seeds.Add("polar-point", StoredRecord(RECORD_POINT, [&](CBArchive& a) { point.SavePoint(a); }));
}

// If the file cannot be opened for reading, the input is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    k4fuzz::Units units(data[1]);
    QFile file(k4fuzz::WriteFile("input", data + 2, size - 2));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    CBArchive archive(file, CBArchive::LOAD);
    switch (data[0] % RECORD_KINDS) {
    case RECORD_HISTORY_LABEL:
        LoadHistoryLabel(archive);
        break;
    case RECORD_HISTORY_LINK:
        LoadHistoryLink(archive);
        break;
    case RECORD_MEASURED_POINT:
        LoadMeasuredPoint(archive);
        break;
    default:
        LoadPoint(archive);
        break;
    }
    return 0;
}
