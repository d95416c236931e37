#pragma once

// The guard words that mark a Vesk flash or reset request as meant: the
// first data word of each such request. Protocol constants, not secrets.
//
// PLACEHOLDERS: these are not yet the values the sensor firmware accepts.
// Until they are filled in, a real sensor refuses firmware updates and
// resets; the simulator takes its values from here.
struct CMDVeskGuardWords {
    static constexpr unsigned int START_FW_UPDATE = 0x5346574Bu; // placeholder
    static constexpr unsigned int END_FW_UPDATE = 0x4546574Bu; // placeholder
    static constexpr unsigned int ERASE_FLASH = 0x4552464Bu; // placeholder
    static constexpr unsigned int WRITE_FLASH = 0x5752464Bu; // placeholder
    static constexpr unsigned int RESET = 0x5253544Bu; // placeholder
};
