/* Hardware access library: requests to the microcontroller daemon, the shared
 * LED state and the board registers. Plain C functions, so that C and C++
 * programs (the measuring programs, the daemon, the hardware tool) share the
 * record layout and bind the functions by their undecorated names. */
#ifndef K4_HWACCESS_H
#define K4_HWACCESS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Daemon FIFO protocol ---------------------------------------------- */

#define MSP_MAX_DATA 128
#define MSP_DATA_FIELD 130
#define MSP_MESSAGE_SIZE 140

/* Record ids the daemon handles itself, and its two answers. */
#define FIFO_ACK 0x0001
#define FIFO_NAK 0x0002
#define FIFO_OPEN 0xFF03
#define FIFO_CLOSE 0xFF04

/* The semaphore key of the system, unless K4_MSP_SEM_KEY names another. */
#define MSP_SEMAPHORE_KEY 1243
#define MSP_SEMAPHORE_KEY_VARIABLE "K4_MSP_SEM_KEY"

/* Time-outs and pauses of a request, in ms (see msp_set_time_divisor). */
#define MSP_OPEN_CLOSE_TIMEOUT_MS 2000
#define MSP_REQUEST_TIMEOUT_MS 500
#define MSP_RETRY_PAUSE_MS 25
#define MSP_RELEASE_PAUSE_MS 10
#define MSP_RESTART_PAUSE_MS 1000
#define MSP_TRIES 4

/* One FIFO record, little-endian as the processor stores it. */
typedef struct msp_message {
    uint16_t id; /* message id; 1 or 2 in answers to FIFO_OPEN/FIFO_CLOSE */
    uint16_t size; /* data bytes, at most MSP_MAX_DATA */
    uint8_t data[MSP_DATA_FIELD];
    uint16_t crc; /* check value of the serial frame; the library sends 0 */
    uint32_t pid; /* the client's process id, set by msp_tell */
} msp_message;

#ifdef __cplusplus
#define MSP_STATIC_ASSERT static_assert
#else
#define MSP_STATIC_ASSERT _Static_assert
#endif
MSP_STATIC_ASSERT(offsetof(msp_message, id) == 0, "id at 0");
MSP_STATIC_ASSERT(offsetof(msp_message, size) == 2, "size at 2");
MSP_STATIC_ASSERT(offsetof(msp_message, data) == 4, "data at 4");
MSP_STATIC_ASSERT(offsetof(msp_message, crc) == 134, "crc at 134");
MSP_STATIC_ASSERT(offsetof(msp_message, pid) == 136, "pid at 136");
MSP_STATIC_ASSERT(sizeof(msp_message) == MSP_MESSAGE_SIZE, "msp_message is 140 bytes");

/* The microcontroller daemon's name for the same record: its FIFOs carry it
 * and its frame decoder fills it. */
typedef msp_message msp_packet;

/* One client connection; lives for one request. */
typedef struct msp_handle {
    int server_fd;
    int reply_fd;
    int pid; /* 0 while not open */
} msp_handle;

/* Daemon's FIFO folder, server FIFO and a client's reply FIFO (printf form). */
#define MSP_FIFO_DIR "/tmp/.mcudaemon"
#define MSP_SERVER_FIFO "/tmp/.mcudaemon/mcudaemon_fifo"
#define MSP_REPLY_FIFO_FORMAT "/tmp/.mcudaemon/mcudaemon_fifo_%04x"

int msp_locked_request(msp_message* request, msp_message* answer, int timeout_ms, uint16_t expected_id);
int msp_request(msp_message* request, msp_message* answer, int timeout_ms, uint16_t expected_id);
int msp_open(msp_handle* handle);
int msp_tell(msp_handle* handle, msp_message* request, msp_message* answer, int timeout_ms);
int msp_close(msp_handle* handle);

int semaphore_get(void);
int semaphore_p(int sem_id); /* 1 when taken, 0 when not */
int semaphore_v(int sem_id); /* 1 when given back, 0 when not */
int semaphore_setval(int sem_id); /* sets the semaphore free (1); 1 on success */

void RestartMCUDAEMON(void);

/* Divides every time-out and pause above by `divisor` (1 restores them);
 * for tests, which cannot wait seconds per request. */
void msp_set_time_divisor(int divisor);

/* ---- Microcontroller records -------------------------------------------- */

#define AKKU_NEARLYEMPTY 0x01
#define AKKU_EMPTY 0x02
#define AKKU_NBAT 0x04
#define AKKU_CHARGING 0x08
#define AKKU_EXTSUPPLY 0x10
#define AKKU_LOADERROR 0x20

/* Battery record of the microcontroller (answer 0x040C). */
typedef struct morvane_accu_info {
    uint16_t akkuU;
    uint16_t akkuI;
    uint8_t remainigCapacity;
    uint8_t accuFlags;
    uint8_t reserved[22];
} morvane_accu_info;

/* Battery summary: level in percent, -1 nearly empty, -2 empty; charger
 * status 0, 1 charging, 4 load error. */
typedef struct __attribute__((packed)) accu_info {
    uint64_t accuId;
    int8_t level;
    uint8_t chargerStatus;
} accu_info;

MSP_STATIC_ASSERT(sizeof(morvane_accu_info) == 28, "battery record is 28 bytes");
MSP_STATIC_ASSERT(sizeof(accu_info) == 10, "battery summary is 10 bytes");

/* Shared LED state: 21 words, see OpenTessivanLib. */
#define LED_STATE_FILE "/tmp/led_state"
#define LED_STATE_WORDS 21
#define LED_STATE_SIZE 84
#define LED_NO_END 0xFFFFFFFFu

/* ---- Exported functions -------------------------------------------------- */

int OpenTessivanLib(void);
int CloseTessivanLib(void);
int SetLeds(int mask, int onTime, int period, int duration);
int GetLeds(uint32_t* buffer); /* LED_STATE_WORDS words */
int SetKeyboardParameter(uint16_t StartDelay, uint16_t Repeatdelay, uint32_t Repeatmask, uint32_t BeepMask,
    uint32_t BeepRepMask, uint16_t BeepDuration);
int Beep(uint16_t duration);
int SetRTC(uint32_t seconds);
int GetMorvaneAccuInfo(morvane_accu_info* record);
int GetMspBuild(uint32_t* value);
int GetTemperature(int8_t* value);
int SetBright(int level);
int BacklightPower(int on);
int SetDigOutPwr(int on);
int SetUsbOutPwr(int on);
int GetUsbOutPwr(void);
int SetUsbSlaveState(int state);
int Rs0Select(int x);
int Rs485Term(int x);
int BtPower(int x);

/* ---- Kept for the hardware tool ------------------------------------------ */

int GetRTC(uint32_t* value);
int GetAccuInfo(accu_info* summary);
int GetDigOutPwr(void);
int SetKeyboardLight(uint8_t value); /* the board has no keyboard light: 0 */
int ShutdownDevice(void);
int SetDisplayPwr(int on);
int SetUsbPwr(int on);
int MapRegisters(void);
int UnmapRegisters(void);
/* The mapped page of one of the six register bases (REG_GPIO_BASE ...), or
 * NULL while the registers are not mapped. */
volatile void* MappedRegisterPage(uint32_t physicalBase);
uint32_t GetLedTimeMs(void);

/* Up to 8 hexadecimal characters (0-9, A-F, a-f) as a number; any other
 * character counts as digit 0, and so does every digit from the end of the
 * text on. */
uint32_t HexToUInt(const char* text, int count);

/* ---- Register pages ------------------------------------------------------ */

#define REG_DEVICE "/dev/mem"
#define REG_PAGE_SIZE 0x1000
#define REG_GPIO_BASE 0x40E00000u
#define REG_BANK_BASE 0x08000000u
#define REG_SSP_BASE 0x41000000u
#define REG_PWM0_BASE 0x40B00000u
#define REG_40C_BASE 0x40C00000u
#define REG_CLOCK_BASE 0x41300000u

#ifdef __cplusplus
}
#endif

#endif /* K4_HWACCESS_H */
