// The vibration readings of a coupling as the coupling reads them from a
// document: a count followed by the readings' records.

#include "basemodel/CBArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"

#include <QFile>

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Builds the list on a coupling of its own, as the target does, so the seed is written by the
    // same Serialize that later reads it.
    CBCoupling coupling;
    CBVibrationMeasurementList list(&coupling);
    CBVVibroMeasurement reading;
    reading.SetValue(2.75);
    reading.SetCreator("service");
    reading.SetComment("motor side");
    list.Append(new CBVVibroMeasurement(&reading, nullptr, nullptr));
    reading.SetManual(true);
    reading.SetMeasurementSetId(3);
    // The second reading is made after the manual flag and the set id are changed, so the two seed
    // records differ in those fields while sharing the value, creator and comment.
    list.Append(new CBVVibroMeasurement(&reading, nullptr, nullptr));
    // WriteFile with no bytes only creates or empties the file below the sysroot and gives its
    // path; the list is written into it next.
    const QString path = k4fuzz::WriteFile("seed", QByteArray());
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        CBArchive archive(file, CBArchive::STORE);
        list.Serialize(archive);
        // A failed write ends the run through CheckFailed, so a broken seed is never saved.
        if (!archive)
            k4fuzz::CheckFailed("the seed list is written", __FILE__, __LINE__);
    }
    // The file is read back only after the inner scope has ended the archive and the file.
    seeds.Add("two-readings", k4fuzz::ReadFile(path));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input goes through a file because the archive reads from a QFile.
    QFile file(k4fuzz::WriteFile("input", data, size));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    CBArchive archive(file, CBArchive::LOAD);
    CBCoupling coupling;
    CBVibrationMeasurementList list(&coupling);
    // Whatever the load leaves in the list, damaged or short, is walked below; the result of
    // Serialize is not checked.
    list.Serialize(archive);
    // What the screens and reports read of each reading.
    for (unsigned int i = 0; i < list.GetCount(); ++i) {
        CBVVibroMeasurement* reading = list.GetAt(i);
        // Every index below GetCount must give a reading, whatever the input was.
        K4_FUZZ_CHECK(reading != nullptr);
        (void)reading->GetValue();
        (void)reading->GetTime().toString();
        (void)reading->GetCreator().size();
        // A copy made from each loaded reading must keep its comment.
        CBVVibroMeasurement copy(reading, nullptr, nullptr);
        K4_FUZZ_CHECK(copy.GetComment() == reading->GetComment());
    }
    // Auto-delete is set before Clear so that clearing applies it to the readings the load put in
    // the list.
    list.SetAutoDelete(true);
    list.Clear();
    return 0;
}
