// mcudaemon: owns the serial line to the power and keyboard microcontroller.
#include "tools/mcu/mcudaemon_core.h"

int main(int argc, char** argv)
{
    return mcudaemon_main(argc, argv);
}
