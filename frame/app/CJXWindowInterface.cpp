/*
 * Gives the hook interface its defaulted virtual destructor, defined out of line.
 */
#include "frame/app/CJXWindowInterface.h"

CJXWindowInterface::~CJXWindowInterface() = default;
