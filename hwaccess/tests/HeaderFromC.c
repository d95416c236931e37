/* The library's header as a C program sees it. */
#include "hwaccess/hwaccess.h"

_Static_assert(sizeof(msp_message) == 140, "one FIFO record");

int hwaccess_header_from_c(void)
{
    msp_message record = { FIFO_OPEN, 0, { 0 }, 0, 0 };
    return record.id == FIFO_OPEN && sizeof(accu_info) == 10 ? 0 : 1;
}
