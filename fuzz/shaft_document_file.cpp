// A shaft-alignment document opened by the shaft program's file controller:
// the model's load into a train aside, then the program's clean-up (at most
// six machines, sensor types, static flange machines, coupling formats and
// targets side) on the train controller's train. A document that does not
// load leaves the open one as it was. The first byte chooses the units.

#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "apps/shaft/shell/CSHFileController.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <QDir>

namespace {

using ShellDocumentUnits = k4fuzz::UnitsOn<CSHBusinessSettingsModel>;

// The controllers of the program, made once; the settings file lives in the
// run's sysroot.
CSHFileController& ShellDocumentFiles()
{
    static bool made = false;
    if (!made) {
        const QString data = k4fuzz::Sysroot() + "/data";
        QDir().mkpath(data);
        qputenv("DBDIR", data.toLocal8Bit());
        made = true;
    }
    return *CSHFileController::GetInstance();
}

CBTrain& ShellDocumentTrain()
{
    return *CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
}

QByteArray ShellDocumentSaved(uint8_t units)
{
    const QString path = k4fuzz::WriteFile("seed.7sd", QByteArray());
    if (!ShellDocumentFiles().SaveBusinessObject(path))
        k4fuzz::CheckFailed("the seed document saves", __FILE__, __LINE__);
    return QByteArray(1, char(units)) + k4fuzz::ReadFile(path);
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    ShellDocumentUnits units(0);
    CSHFileController& files = ShellDocumentFiles();
    if (!files.SetNewFileDefaults())
        k4fuzz::CheckFailed("the new document is made", __FILE__, __LINE__);
    seeds.Add("new", ShellDocumentSaved(0));

    // Seven machines, one on a fixed flange, couplings measured by hand and
    // by a Gyrenta sensor.
    CBTrain& train = ShellDocumentTrain();
    while (train.GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) < 7) {
        if (!train.AddMachineAt(train.GetNumberOfElements()))
            k4fuzz::CheckFailed("the seed machine is added", __FILE__, __LINE__);
    }
    auto* flange = qobject_cast<CBMachine*>(train.GetElementAt(4));
    if (CBFixation* fixation = flange ? flange->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE) : nullptr)
        fixation->SetFixed(true);
    auto* first = qobject_cast<CBCoupling*>(train.GetElementAt(1));
    auto* last = qobject_cast<CBCoupling*>(train.GetElementAt(train.GetNumberOfElements() - 2));
    if (!first || !last)
        k4fuzz::CheckFailed("the seed couplings exist", __FILE__, __LINE__);
    first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true);
    last->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, true);
    seeds.Add("seven-machines", ShellDocumentSaved(4));
    files.SetNewFileDefaults();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ShellDocumentUnits units(data[0]);
    CSHFileController& files = ShellDocumentFiles();
    const QString path = k4fuzz::WriteFile("input.7sd", data + 1, size - 1);
    files.SetNewFileDefaults();
    CBTrain& train = ShellDocumentTrain();
    train.SetState(CBObject::STATE_MODIFIED, false);
    const long before = train.GetNumberOfElements();

    if (!files.LoadBusinessObject(path)) {
        K4_FUZZ_CHECK(&ShellDocumentTrain() == &train);
        K4_FUZZ_CHECK(train.GetNumberOfElements() == before && train.IsModified());
        return 0;
    }
    K4_FUZZ_CHECK(&ShellDocumentTrain() == &train);
    K4_FUZZ_CHECK(train.GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE) <= 6);
    int sensorType = -100;
    for (long i = 0; i < train.GetNumberOfElements(); ++i) {
        CBTrainElement* element = train.GetElementAt(i);
        K4_FUZZ_CHECK(element);
        if (auto* coupling = qobject_cast<CBCoupling*>(element)) {
            // The last coupling decided the sensor type of them all.
            K4_FUZZ_CHECK(sensorType == -100 || int(coupling->GetCouplingSensorType()) == sensorType);
            sensorType = int(coupling->GetCouplingSensorType());
            (void)coupling->GetDiameter().GetString(true);
        } else if (auto* machine = qobject_cast<CBMachine*>(element)) {
            (void)machine->GetName();
        }
    }
    (void)CSHTrainController::GetCurrentElement(CSHTrainController::VIEW_DOCUMENT);
    // What a save of the program writes loads again.
    const QString again = k4fuzz::WriteFile("again.7sd", QByteArray());
    K4_FUZZ_CHECK(files.SaveBusinessObject(again));
    CBTrain check;
    K4_FUZZ_CHECK(check.Load(again));
    return 0;
}
