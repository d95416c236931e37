// What a Brixel sensor sends back to a request, as the Brixel controller's
// own reader takes it: read after read into the controller's receive buffer,
// everything received so far offered to the request's telegram, and a
// software-type request in between when the first reads end without an
// answer. The peer is a pseudo-terminal at the cable port's device; the
// first byte chooses the request, the rest is what the sensor sends.

#include "common/CJXBTResetManager.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelDeviceController.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devproto/CMDBrixelAveragePointTelegram.h"
#include "devproto/CMDBrixelEllipseTelegram.h"
#include "devproto/CMDBrixelPointTelegram.h"
#include "devproto/CMDBrixelVersionTelegram.h"
#include "fuzz/support/FuzzCableLine.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/sim/brixel/BrixelSimulator.h"

#include <QByteArray>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<CMDBrixelTelegram> BrixelReaderFuzzRequest(unsigned char choice)
{
    switch (choice % 4) {
    case 0:
        return std::make_unique<CMDBrixelPointTelegram>();
    case 1:
        return std::make_unique<CMDBrixelAveragePointTelegram>();
    case 2:
        return std::make_unique<CMDBrixelEllipseTelegram>();
    default:
        return std::make_unique<CMDBrixelVersionTelegram>();
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    k4test::BrixelSimulator sensor;
    sensor.SetReading({ 1250, -500, 1234, 0x0001, 0x0010 });
    const char* names[] = { "point", "averaged-point", "ellipse", "version" };
    for (unsigned char choice = 0; choice < 4; ++choice) {
        std::unique_ptr<CMDBrixelTelegram> request = BrixelReaderFuzzRequest(choice);
        const QByteArray* bytes = request->CreateRequest();
        if (!bytes)
            continue;
        seeds.Add(names[choice], QByteArray(1, char(choice)) + sensor.Respond(*bytes));
    }
    seeds.Add("noise", QByteArray("\x00\x19zz\x15", 5));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    k4fuzz::CableLine& line = k4fuzz::CableLineSetUp();
    const QByteArray sent(reinterpret_cast<const char*>(data + 1), int(std::min<size_t>(size - 1, 3000)));

    CMDBrixelDeviceController controller;
    if (!controller.GetDevice()->SetCommunicationPort(CJXPort::PORT_RS232_1))
        k4fuzz::CheckFailed("the device takes the cable port", __FILE__, __LINE__);
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    if (!connection.OpenPort(CJXPort::PORT_RS232_1, CMDBrixelDevice::GetParams(), 0, QString(), 0))
        k4fuzz::CheckFailed("the cable port opens", __FILE__, __LINE__);
    k4fuzz::CableLineSend(line, sent);

    std::unique_ptr<CMDBrixelTelegram> request = BrixelReaderFuzzRequest(data[0]);
    const int result = controller.ReadTelegram(*request, connection, 1);
    K4_FUZZ_CHECK(result == 0 || result == -5 || result == -7);
    // An accepted answer says who answered, as the address check reads it.
    if (result == 0)
        controller.CheckTelegramAddressChange(*request);
    connection.ClosePort();
    return 0;
}
