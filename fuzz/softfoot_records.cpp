// The records of the soft-foot model as the machine reads them from a
// document: one foot, or a whole soft-foot measurement with its feet. One
// byte chooses the record, one the units; the rest is the file. What was read
// is then ranked, mirrored, diagnosed and written back.

#include "basemodel/CBArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "softfoot/CBSFDiagnosis.h"

#include <QFile>

#include <functional>

namespace {

// The first input byte is taken modulo SOFTFOOT_RECORD_KINDS, which is 2: byte 5 gives 5 % 2 = 1,
// a whole feet state.
enum ESoftFootRecord { SOFTFOOT_RECORD_FOOT, SOFTFOOT_RECORD_FEET_STATE, SOFTFOOT_RECORD_KINDS };

// Writes one record with the given writer and prefixes the two header bytes the target reads: the
// record kind, then a units choice of 0.
QByteArray SoftFootStoredRecord(int kind, const std::function<void(CBArchive&)>& writer)
{
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        CBArchive archive(file, CBArchive::STORE);
        writer(archive);
        if (!archive)
            k4fuzz::CheckFailed("the seed record is written", __FILE__, __LINE__);
    }
    // For the feet state this gives the bytes 1 and 0 followed by the stored record.
    return QByteArray(1, char(kind)) + char(0) + k4fuzz::ReadFile(path);
}

// The file failing to open skips the check; once it is open, Serialize returning false is a check
// failure.
void SoftFootWriteBack(CBObject& object)
{
    QFile file(k4fuzz::WriteFile("written", QByteArray()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    CBArchive archive(file, CBArchive::STORE);
    K4_FUZZ_CHECK(object.Serialize(archive));
}

void LoadSoftFoot(CBArchive& archive)
{
    CBSFFeetState state;
    state.SetFeetDistance(400.0, "400");
    // The foot is loaded onto a state whose feet distance is 400, so its computed values have a
    // distance to work from.
    CBSFFoot foot(&state, "");
    foot.Serialize(archive);
    (void)foot.GetSFValue().GetString(true);
    for (int gap = 0; gap < CBSFFoot::NUMBER_OF_GAPS; ++gap)
        (void)foot.GetGap(CBSFFoot::EGapPosition(gap)).GetString(true);
    // The count of measured gaps must stay between 0 and NUMBER_OF_GAPS for any input.
    K4_FUZZ_CHECK(foot.CountOfMeasuredGaps() >= 0 && foot.CountOfMeasuredGaps() <= CBSFFoot::NUMBER_OF_GAPS);
    (void)foot.CalculateAvgGap();
    (void)foot.IsSoft();
    // A changed feet distance recomputes a computed value.
    state.SetFeetDistance(250.0, "250");
    // Written back after the distance change, so the record stored is the one computed with 250.
    SoftFootWriteBack(foot);
}

void LoadSoftFootMeasurement(CBArchive& archive)
{
    CBSFFeetState state;
    state.Serialize(archive);
    const int count = state.GetFeetCount();
    K4_FUZZ_CHECK(count >= 0);
    for (int i = 0; i < count; ++i) {
        const CBSFFoot* foot = state.GetFootAt(i);
        // Each loaded foot must exist and point back to the state that read it.
        K4_FUZZ_CHECK(foot && foot->GetFeetState() == &state);
        K4_FUZZ_CHECK(state.GetSortedFootAt(i) != nullptr);
    }
    // One past the last sorted index must give null, not a foot.
    K4_FUZZ_CHECK(state.GetSortedFootAt(count) == nullptr);
    (void)state.GetMaxSF();
    (void)state.CalculateAvgSF();
    (void)state.CalculateAvgGap();
    (void)state.GetMinSF().GetString(true);

    CBSFFeetState flipped;
    // Copying with the feet flipped must succeed and keep the number of feet.
    K4_FUZZ_CHECK(flipped.CopyAndFlipListOfFeet(state));
    K4_FUZZ_CHECK(flipped.GetFeetCount() == count);

    CBSFDiagnosis diagnosis;
    diagnosis.Diagnose(&state);
    // Diagnose runs on the loaded state and then on null, which must also be handled.
    diagnosis.Diagnose(nullptr);
    (void)diagnosis.GetMessage();
    SoftFootWriteBack(state);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Choice 0 picks the first unit of each kind: SYSTEM_METRIC, TEMPERATURE_CELSIUS and
    // ANGLE_DEGREE.
    k4fuzz::Units units(0);
    CBSFFeetState state;
    state.SetMinSF(0.05);
    state.ResetFeetState(2L);
    const double values[] = { 0.5, 0.1, 0.1, 0.5 };
    // Four feet are read after ResetFeetState(2L), so the seed relies on that call giving at least
    // four.
    for (int i = 0; i < 4; ++i) {
        CBSFFoot* foot = state.GetFootAt(i);
        foot->SetSF(values[i]);
        for (int gap = 0; gap < CBSFFoot::NUMBER_OF_GAPS; ++gap)
            foot->SetGap(CBSFFoot::EGapPosition(gap), 0.1 * (gap + i), "");
    }
    CBSFFoot* foot = state.GetFootAt(0);
    foot->SetAngle(0.002);
    foot->CalculateSF();
    foot->SetOffset(0.01);
    // The lambdas capture by reference; this is sound only because SoftFootStoredRecord calls them
    // at once, while foot and state still live.
    seeds.Add("foot", SoftFootStoredRecord(SOFTFOOT_RECORD_FOOT, [&](CBArchive& a) { foot->Serialize(a); }));
    seeds.Add("feet-state",
        SoftFootStoredRecord(SOFTFOOT_RECORD_FEET_STATE, [&](CBArchive& a) { state.Serialize(a); }));
    // A state with no feet gives a seed for the zero-count path of the loader.
    CBSFFeetState empty;
    seeds.Add("feet-state-empty",
        SoftFootStoredRecord(SOFTFOOT_RECORD_FEET_STATE, [&](CBArchive& a) { empty.Serialize(a); }));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two header bytes are needed before any file bytes.
    if (size < 2)
        return 0;
    // Byte 10 gives distance 10 % 3 = 1, temperature (10 / 3) % 2 = 1 and angle (10 / 6) % 7 = 1
    // steps past the first unit; the units stay installed until the function returns.
    k4fuzz::Units units(data[1]);
    QFile file(k4fuzz::WriteFile("input", data + 2, size - 2));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    CBArchive archive(file, CBArchive::LOAD);
    // Any byte whose remainder is 0, such as 0 or 4, reads a single foot; every other byte reads a
    // whole feet state.
    if (data[0] % SOFTFOOT_RECORD_KINDS == SOFTFOOT_RECORD_FOOT)
        LoadSoftFoot(archive);
    else
        LoadSoftFootMeasurement(archive);
    return 0;
}
