#pragma once

// What the end-to-end sweeps share: the device layer's clocks and waits,
// moved by the test instead of waited for, and the turning of the simulated
// shaft while the screen takes the sensor's readings.
//
// Every reading of the workers' clock moves it on by a quarter second, so
// that the periodic readings are due at once; a wait of the transport or a
// controller moves it on by its length. While the shaft turns, a worker's
// wait also lasts until the GUI thread begins its next round of events: a
// worker whose waits take no time would otherwise poll the sensor as fast as
// the line answers and post a reading each time, and where the screen takes
// longer over a reading than the worker over a poll (a sanitizer, a loaded
// machine) the readings pile up and every round takes longer than the last.

#include <QtGlobal>

#include <functional>

namespace endtoend {

// Puts the clocks and the wait in place, the workers' clock at its start.
void InstallClocks();
// Puts back what InstallClocks replaced. The device layer's workers use the
// clocks until its tear-down has ended them: call it after that.
void RestoreClocks();

// Processes events until the condition holds or two minutes have passed (a
// limit for a hung sweep, not a measure: a loaded machine is slow). After
// each reading the sensor gives (`readings` counts them) the shaft turns
// `degreesPerReading` at 10 degrees a second (`turn` moves its clock), so
// that the sweep sees every stretch whatever the machine's load; at most
// three readings' worth a round, since a jump is taken for a sensor put on
// the shaft, not for turning.
bool TurnUntil(const std::function<bool()>& condition, const std::function<int()>& readings,
    const std::function<void(qint64)>& turn, double degreesPerReading);

} // namespace endtoend
