/*
 * Picks the picture id for a machine in the results graphics. GetPixmapId builds a row key from
 * bits: static, single flange, flange at the start, seen from above, and second picture. It takes
 * the column from the machine type and reads that cell of s_iPixmapTable. The key bits come from
 * the machine's fixations, the train controller's fully-fixed check and the machine's mirror view
 * option. Rows that are all zeros give id 0, the empty picture, for those key combinations.
 */
#include "apps/shaft/results/CSHPixmapTable.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"

namespace {

// Bit values of the row key. Together they add up to at most 31, so every combination names one
// row of the 32-row table.
const int kPixmapKeyStatic = 1;
const int kPixmapKeyFlange = 2;
const int kPixmapKeyFromAbove = 4;
const int kPixmapKeySecond = 8;
const int kPixmapKeyFlangeAtStart = 16;

} // namespace

// Indexed as [key][machine type], where key is the OR of the bits above. For example, a moveable
// machine on one flange at its start, seen from above, first picture: 2 | 16 | 4 = 22.
const uint32_t CSHPixmapTable::s_iPixmapTable[KEY_COUNT][TYPE_COUNT] = {
    { 0x8005001, 0x800500B, 0x800500E, 0x800500A, 0x8005005, 0x8005004, 0x8005002, 0x8005006, 0x800500C, 0x8005008, 0x8005009, 0x8005007, 0x800500D, 0x8005003 }, // 0
    { 0x800500F, 0x8005019, 0x800501C, 0x8005018, 0x8005013, 0x8005012, 0x8005010, 0x8005014, 0x800501A, 0x8005016, 0x8005017, 0x8005015, 0x800501B, 0x8005011 }, // 1
    { 0x800503A, 0x800504E, 0x8005054, 0x800504C, 0x8005042, 0x8005040, 0x800503C, 0x8005044, 0x8005050, 0x8005048, 0x800504A, 0x8005046, 0x8005052, 0x800503E }, // 2
    { 0x800508E, 0x80050A2, 0x80050A8, 0x80050A0, 0x8005096, 0x8005094, 0x8005090, 0x8005098, 0x80050A4, 0x800509C, 0x800509E, 0x800509A, 0x80050A6, 0x8005092 }, // 3
    { 0x800501D, 0x8005027, 0x800502A, 0x8005026, 0x8005021, 0x8005020, 0x800501E, 0x8005022, 0x8005028, 0x8005024, 0x8005025, 0x8005023, 0x8005029, 0x800501F }, // 4
    { 0x800502B, 0x8005035, 0x8005038, 0x8005034, 0x800502F, 0x800502E, 0x800502C, 0x8005030, 0x8005036, 0x8005032, 0x8005033, 0x8005031, 0x8005037, 0x800502D }, // 5
    { 0x8005056, 0x800506A, 0x8005070, 0x8005068, 0x800505E, 0x800505C, 0x8005058, 0x8005060, 0x800506C, 0x8005064, 0x8005066, 0x8005062, 0x800506E, 0x800505A }, // 6
    { 0x800507F, 0x8005089, 0x800508C, 0x8005088, 0x8005083, 0x8005082, 0x8005080, 0x8005084, 0x800508A, 0x8005086, 0x8005087, 0x8005085, 0x800508B, 0x8005081 }, // 7
    { 0x8005001, 0x800500B, 0x800500E, 0x800500A, 0x8005005, 0x8005004, 0x8005002, 0x8005006, 0x800500C, 0x8005008, 0x8005009, 0x8005007, 0x800500D, 0x8005003 }, // 8
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 9
    { 0x800503A, 0x800504E, 0x8005054, 0x800504C, 0x8005042, 0x8005040, 0x800503C, 0x8005044, 0x8005050, 0x8005048, 0x800504A, 0x8005046, 0x8005052, 0x800503E }, // 10
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 11
    { 0x800501D, 0x8005027, 0x800502A, 0x8005026, 0x8005021, 0x8005020, 0x800501E, 0x8005022, 0x8005028, 0x8005024, 0x8005025, 0x8005023, 0x8005029, 0x800501F }, // 12
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 13
    { 0x8005056, 0x800506A, 0x8005070, 0x8005068, 0x800505E, 0x800505C, 0x8005058, 0x8005060, 0x800506C, 0x8005064, 0x8005066, 0x8005062, 0x800506E, 0x800505A }, // 14
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 15
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 16
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 17
    { 0x8005039, 0x800504D, 0x8005053, 0x800504B, 0x8005041, 0x800503F, 0x800503B, 0x8005043, 0x800504F, 0x8005047, 0x8005049, 0x8005045, 0x8005051, 0x800503D }, // 18
    { 0x800508D, 0x80050A1, 0x80050A7, 0x800509F, 0x8005095, 0x8005093, 0x800508F, 0x8005097, 0x80050A3, 0x800509B, 0x800509D, 0x8005099, 0x80050A5, 0x8005091 }, // 19
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 20
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 21
    { 0x8005055, 0x8005069, 0x800506F, 0x8005067, 0x800505D, 0x800505B, 0x8005057, 0x800505F, 0x800506B, 0x8005063, 0x8005065, 0x8005061, 0x800506D, 0x8005059 }, // 22
    { 0x8005071, 0x800507B, 0x800507E, 0x800507A, 0x8005075, 0x8005074, 0x8005072, 0x8005076, 0x800507C, 0x8005078, 0x8005079, 0x8005077, 0x800507D, 0x8005073 }, // 23
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 24
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 25
    { 0x8005039, 0x800504D, 0x8005053, 0x800504B, 0x8005041, 0x800503F, 0x800503B, 0x8005043, 0x800504F, 0x8005047, 0x8005049, 0x8005045, 0x8005051, 0x800503D }, // 26
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 27
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 28
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 29
    { 0x8005055, 0x8005069, 0x800506F, 0x8005067, 0x800505D, 0x800505B, 0x8005057, 0x800505F, 0x800506B, 0x8005063, 0x8005065, 0x8005061, 0x800506D, 0x8005059 }, // 30
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 31
};

CSHPixmapTable::~CSHPixmapTable() = default;

long CSHPixmapTable::GetPixmapId(CBMachine* machine, bool fromAbove, bool second)
{
    // A null machine gives 0 before any member is read.
    if (!machine)
        return 0;
    int key = 0;
    // A machine counts as static if it is flagged static, has no fixations at all, or the train
    // controller reports all its feet fixed. Any one of these is enough.
    if (machine->IsStatic() || machine->GetNumberOfFixations() == 0 || CSHTrainController::AreAllFeetFixed(machine))
        key |= kPixmapKeyStatic;
    // The flange bits apply only with exactly one fixation, and only when that fixation is of
    // flange type. With two or more fixations they stay clear.
    CBFixation* fixation = machine->GetNumberOfFixations() == 1 ? machine->GetFixationAt(0) : nullptr;
    if (fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE) {
        key |= kPixmapKeyFlange;
        // Placement 0 means the flange sits at the start. Bit 0 of the mirror view option flips
        // this, so a mirrored view gets the picture with the flange at the other end.
        bool atStart = machine->GetFixationPlacement() == 0;
        if (machine->GetMirrorViewOption() & 1)
            atStart = !atStart;
        if (atStart)
            key |= kPixmapKeyFlangeAtStart;
    }
    if (fromAbove)
        key |= kPixmapKeyFromAbove;
    if (second)
        key |= kPixmapKeySecond;
    // The machine type clamps into the 14 columns. Type 14 (equal to TYPE_COUNT) uses the last
    // column, 13. Type 15 or higher, or a negative type, falls back to column 0.
    int column = int(machine->GetMachineType());
    if (column == TYPE_COUNT)
        column = TYPE_COUNT - 1;
    else if (column > TYPE_COUNT || column < 0)
        column = 0;
    if (key >= KEY_COUNT)
        return 0;
    return long(s_iPixmapTable[key][column]);
}
