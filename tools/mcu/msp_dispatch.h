#pragma once

// The daemon's chain of named packet handlers, walked in registration order.
#include "hwaccess/hwaccess.h" // msp_packet

// Handler results, or-ed together by the walk.
constexpr int MSP_HANDLED = 1;
constexpr int MSP_FINAL = 2; // stops the walk

using msp_handler = int (*)(msp_packet* packet, int user);

// Appends a handler: 0; -22 without name or handler; -12 without memory.
int msp_register_handler(const char* name, msp_handler handler, int user);
// Hands the packet to the handlers until one answers MSP_FINAL; the or of
// their results.
int msp_dispatch_packet(msp_packet* packet);
// Frees the whole chain.
void msp_free_handlers();
