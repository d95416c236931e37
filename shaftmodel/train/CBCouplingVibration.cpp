// The vibration readings and the pipe-strain checks of a coupling.

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"

#include <new>

// Replaces the environment reading by assignment and emits signalModified; none of the other
// methods here emit that signal.
void CBCoupling::SetEnvironmentVibrationMeasurement(CBVVibroMeasurement& measurement)
{
    m_EnvironmentVibration = measurement;
    emit signalModified();
}

CBVVibroMeasurement* CBCoupling::GetVibrationMeasurementAt(unsigned int index)
{
    return m_VibrationMeasurements.GetAt(index);
}

bool CBCoupling::AddVibrationMeasurement(CBVVibroMeasurement& measurement)
{
    // The list stores a new copy built from the argument, so the caller keeps its own object.
    // Nothrow allocation turns a failed allocation into a false result instead of an exception.
    auto* copy = new (std::nothrow) CBVVibroMeasurement(&measurement, nullptr, nullptr);
    if (!copy)
        return false;
    // If the append fails, the copy is deleted here, because no list holds it.
    if (!m_VibrationMeasurements.Append(copy)) {
        delete copy;
        return false;
    }
    return true;
}

bool CBCoupling::DeleteVibrationMeasurementAt(unsigned int index)
{
    // An index at or past the count is refused before the list is touched.
    if (index >= m_VibrationMeasurements.GetCount())
        return false;
    // Auto-delete is switched on before each delete and clear so that the copies this coupling
    // made are released together with their entries.
    m_VibrationMeasurements.SetAutoDelete(true);
    return m_VibrationMeasurements.DeleteAt(index);
}

CBPipeStrainMeasurement* CBCoupling::GetPipeStrainMeasurementAt(unsigned int index)
{
    return m_PipeStrainMeasurements.GetAt(index);
}

bool CBCoupling::AddPipeStrainMeasurement(CBPipeStrainMeasurement& measurement)
{
    auto* copy = new (std::nothrow) CBPipeStrainMeasurement(&measurement, nullptr, nullptr);
    if (!copy)
        return false;
    if (!m_PipeStrainMeasurements.Append(copy)) {
        delete copy;
        return false;
    }
    return true;
}

bool CBCoupling::DeletePipeStrainMeasurementAt(unsigned int index)
{
    if (index >= m_PipeStrainMeasurements.GetCount())
        return false;
    m_PipeStrainMeasurements.SetAutoDelete(true);
    return m_PipeStrainMeasurements.DeleteAt(index);
}

void CBCoupling::RemoveVibrationMeasurements()
{
    // The environment reading is kept but set to undefined, while both lists are emptied.
    m_EnvironmentVibration.SetValue(CJXUnit::UNDEFINED_VALUE);
    m_VibrationMeasurements.SetAutoDelete(true);
    m_VibrationMeasurements.Clear();
    m_PipeStrainMeasurements.SetAutoDelete(true);
    m_PipeStrainMeasurements.Clear();
}
