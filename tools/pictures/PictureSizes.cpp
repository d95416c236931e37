#include "tools/pictures/PictureSizes.h"

#include "tools/pictures/art/ArtKit.h"

#include <QStringList>

namespace {

const QColor SIZES_DARK_ORANGE(255, 154, 30);
const QColor SIZES_LIGHT_GREY(228, 228, 228);

// The left column of the hint frames: as wide as the sign it holds.
const int SIZES_HINT_SIGN_COLUMN = 26;

// A nine-part skin in the order top-left, left, bottom-left, top, bottom,
// top-right, right, bottom-right, centre; margins as the skin's users set them.
struct SizesNinePart {
    uint32_t ids[9];
    int left, top, right, bottom;
    QColor fill;
    bool outlineOnly;
};

const SizesNinePart SIZES_NINE_PARTS[] = {
    // yellow popup
    { { 0x400100d, 0x400100b, 0x400100c, 0x4001011, 0x4001009, 0x4001010, 0x400100e, 0x400100f, 0x400100a },
        4, 4, 8, 8, QColor(255, 246, 192), false },
    // white popup
    { { 0x4001004, 0x4001002, 0x4001003, 0x4001008, 0x4001000, 0x4001007, 0x4001005, 0x4001006, 0x4001001 },
        4, 4, 8, 8, QColor(255, 255, 255), false },
    // submenu
    { { 0x400001b, 0x4000019, 0x400001a, 0x400001f, 0x4000017, 0x400001e, 0x400001c, 0x400001d, 0x4000018 },
        8, 8, 9, 12, QColor(143, 163, 191), false },
    // edit box
    { { 0x4001016, 0x4001014, 0x4001015, 0x400101a, 0x4001012, 0x4001019, 0x4001017, 0x4001018, 0x4001013 },
        15, 21, 10, 10, QColor(255, 255, 255), false },
    // selection
    { { 0x400101f, 0x400101d, 0x400101e, 0x4001023, 0x400101b, 0x4001022, 0x4001020, 0x4001021, 0x400101c },
        3, 2, 3, 3, SIZES_DARK_ORANGE, false },
    // transparent selection
    { { 0x400102a, 0x4001028, 0x4001029, 0x400102e, 0x4001026, 0x400102d, 0x400102b, 0x400102c, 0x4001027 },
        3, 2, 3, 3, SIZES_DARK_ORANGE, true },
    // hint information, both kinds; the hints' left column is wider than
    // their text margin of 7: its corner holds the sign in the title band,
    // clear of the border, and the text below runs over its plain fill
    { { 0x4001033, 0x4001031, 0x4001032, 0x4001037, 0x400102f, 0x4001036, 0x4001034, 0x4001035, 0x4001030 },
        SIZES_HINT_SIGN_COLUMN, 37, 7, 3, QColor(214, 232, 255), false },
    { { 0x4001079, 0x4001077, 0x4001078, 0x400107d, 0x4001075, 0x400107c, 0x400107a, 0x400107b, 0x4001076 },
        SIZES_HINT_SIGN_COLUMN, 37, 7, 3, QColor(214, 232, 255), false },
    // hint warning
    { { 0x400103c, 0x400103a, 0x400103b, 0x4001040, 0x4001038, 0x400103f, 0x400103d, 0x400103e, 0x4001039 },
        SIZES_HINT_SIGN_COLUMN, 37, 7, 3, QColor(255, 226, 74), false },
    // hint error
    { { 0x4001045, 0x4001043, 0x4001044, 0x4001049, 0x4001041, 0x4001048, 0x4001046, 0x4001047, 0x4001042 },
        SIZES_HINT_SIGN_COLUMN, 37, 7, 3, QColor(255, 200, 200), false },
    // laser set-up
    { { 0x400104e, 0x400104c, 0x400104d, 0x4001052, 0x400104a, 0x4001051, 0x400104f, 0x4001050, 0x400104b },
        7, 7, 7, 7, QColor(236, 236, 236), false },
    // sensor selection
    { { 0x4001060, 0x400105e, 0x400105f, 0x4001064, 0x400105c, 0x4001063, 0x4001061, 0x4001062, 0x400105d },
        9, 40, 9, 8, QColor(222, 230, 240), false },
    // averaging
    { { 0x4001057, 0x4001055, 0x4001056, 0x400105b, 0x4001053, 0x400105a, 0x4001058, 0x4001059, 0x4001054 },
        9, 42, 9, 8, QColor(222, 230, 240), false },
    // table background
    { { 0x900d004, 0x900d002, 0x900d003, 0x900d008, 0x900d000, 0x900d007, 0x900d005, 0x900d006, 0x900d001 },
        3, 3, 9, 8, SIZES_LIGHT_GREY, false },
    // titled popup
    { { 0x400106f, 0x400106d, 0x400106e, 0x4001073, 0x400106b, 0x4001072, 0x4001070, 0x4001071, 0x400106c },
        12, 28, 10, 9, QColor(255, 255, 255), false },
    // keypad frame of the on-screen keyboard and the calculator
    { { 0x400400d, 0x4004013, 0x4004010, 0x400400f, 0x4004012, 0x400400e, 0x4004014, 0x4004011, 0x4004015 },
        4, 4, 4, 4, QColor(70, 78, 90), false },
    // the calculator's log tape (its right edge is named "righborder")
    { { 0x7000004, 0x7000002, 0x7000003, 0x7000008, 0x7000000, 0x7000007, 0x7000005, 0x7000006, 0x7000001 },
        6, 6, 6, 6, QColor(250, 250, 236), false },
    // window menu, outer and inner frame
    { { 0x4000006, 0x4000004, 0x4000005, 0x400000A, 0x4000002, 0x4000009, 0x4000007, 0x4000008, 0x4000003 },
        4, 25, 4, 7, QColor(143, 163, 191), false },
    { { 0x4000012, 0x4000010, 0x4000011, 0x4000016, 0x400000E, 0x4000015, 0x4000013, 0x4000014, 0x400000F },
        1, 1, 1, 2, QColor(176, 190, 212), false },
};

// The other top-left corners of the sensor-selection skin.
const uint32_t SIZES_SENSOR_CORNERS[] = { 0x4001074, 0x400107E, 0x400107F };

const int SIZES_NINE_PART_EDGES[9] = {
    EDGE_TOP | EDGE_LEFT,
    EDGE_LEFT,
    EDGE_LEFT | EDGE_BOTTOM,
    EDGE_TOP,
    EDGE_BOTTOM,
    EDGE_TOP | EDGE_RIGHT,
    EDGE_RIGHT,
    EDGE_RIGHT | EDGE_BOTTOM,
    0,
};

// A three-part bar: left end, middle, right end.
struct SizesBar {
    uint32_t ids[3];
    int height;
    QColor fill;
};

const SizesBar SIZES_BARS[] = {
    { { 0x4000024, 0x4000025, 0x4000026 }, 20, QColor(255, 200, 60) },
    { { 0x400002e, 0x400002f, 0x4000030 }, 20, QColor(127, 178, 240) },
    // the menu's icon row: icon 24 + 8
    { { 0x4000027, 0x4000028, 0x4000029 }, 32, SIZES_DARK_ORANGE },
    { { 0x300001b, 0x300001c, 0x300001d }, 28, QColor(228, 228, 228, 128) },
    { { 0x300001e, 0x300001f, 0x3000020 }, 28, QColor(255, 255, 255) },
    { { 0x3000021, 0x3000022, 0x3000023 }, 28, SIZES_DARK_ORANGE },
    { { 0x4001067, 0x4001066, 0x4001065 }, 20, SIZES_LIGHT_GREY },
    { { 0x400106a, 0x4001069, 0x4001068 }, 20, SIZES_DARK_ORANGE },
    { { 0x900d00b, 0x900d00a, 0x900d009 }, 24, SIZES_LIGHT_GREY },
    { { 0x900d00e, 0x900d00d, 0x900d00c }, 24, SIZES_DARK_ORANGE },
    { { 0x800201b, 0x800201c, 0x800201d }, 24, SIZES_LIGHT_GREY },
    { { 0x800201e, 0x800201f, 0x8002020 }, 24, SIZES_DARK_ORANGE },
    // the measurement tables' 35-pixel rows: normal, focused, column names
    { { 0x900200C, 0x900200B, 0x900200A }, 35, SIZES_LIGHT_GREY },
    { { 0x9002009, 0x9002008, 0x9002007 }, 35, SIZES_DARK_ORANGE },
    { { 0x9002006, 0x9002005, 0x9002004 }, 35, QColor(90, 100, 115) },
    // the setup table's 25-pixel point rows: normal, focused, column names
    { { 0x900F00B, 0x900F00A, 0x900F009 }, 25, SIZES_LIGHT_GREY },
    { { 0x900F005, 0x900F004, 0x900F003 }, 25, SIZES_DARK_ORANGE },
    { { 0x900F008, 0x900F007, 0x900F006 }, 25, QColor(90, 100, 115) },
    // the shaft tolerance table's heading row: its captions are light
    { { 0x8012006, 0x8012007, 0x8012008 }, 24, QColor(90, 100, 115) },
};
const int SIZES_BAR_END_WIDTH = 6;
const int SIZES_BAR_MIDDLE_WIDTH = 8;
const int SIZES_BAR_HEIGHT = 24;
const int SIZES_GENERIC_MARGIN = 6;
const int SIZES_PIECE_LENGTH = 8;
const int SIZES_FRAME_TITLE_WIDTH = 100;
const int SIZES_FRAME_TITLE_HEIGHT = 20;

struct SizesFixed {
    uint32_t first, last;
    PictureKind kind;
    int width, height;
    // Optional: fill colour, outer edges (frame and bar pieces, where
    // outline-only draws the edges alone) and arrow direction.
    QColor colour = QColor();
    int edges = 0;
    bool outlineOnly = false;
    int direction = -1;
};

const QColor SIZES_LINE_GREY(150, 150, 150);
const QColor SIZES_FIXED_POINT(40, 70, 160);
const QColor SIZES_HIDDEN_POINT(215, 215, 215);
const QColor SIZES_OPEN_POINT(150, 150, 150);
const QColor SIZES_MEASURED_POINT(70, 70, 70);
const QColor SIZES_RESULTLESS_POINT(150, 110, 70);
const QColor SIZES_OFFSET_MARK(40, 110, 220);
const QColor SIZES_SURFACE(196, 204, 214);
// Tolerance bands whose names carry no colour of their own.
const QColor SIZES_BLUE_POINT = ArtToleranceRangeColour(3);
const QColor SIZES_PERFECT_POINT = ArtToleranceRangeColour(4);
const int SIZES_ALL_EDGES = EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM | EDGE_RIGHT;
// A light field over a row piece that keeps the row's colour showing.
const QColor SIZES_TEXT_FIELD(255, 255, 255, 60);

const SizesFixed SIZES_FIXED[] = {
    { 0x0, 0x0, PictureKind::Null, 8, 8 },
    { 0x1000000, 0x1000000, PictureKind::Null, 8, 8 },
    { 0x2000000, 0x2000000, PictureKind::Null, 8, 8 },
    // the focus box of a configuration icon, as high as the configuration
    // table's cell (185 / 2), so that the caption at the cell's foot lies in it
    { 0x3000010, 0x3000010, PictureKind::Background, 100, 92 },
    // the time editor's clock face, drawn at (5, 5) of its 142 x 162 popup
    // with the hands' centre at (71, 59), above the hour and minute fields
    { 0x3000011, 0x3000011, PictureKind::Background, 132, 88 },
    // the date editor's calendar, drawn at (4, 9) of its 240 x 190 popup
    // behind the month's name and the table of days at (13, 34)
    { 0x3000013, 0x3000013, PictureKind::Background, 228, 134 },
    // the details popup is 318 x 220 and draws it from (-3, -1)
    { 0x3000043, 0x3000043, PictureKind::Background, 324, 222 },
    // the battery test's graph: as large as the graph widget, which draws
    // it unscaled under its chart
    { 0x300004A, 0x300004A, PictureKind::Background, 314, 133 },
    // the clock face of the 12-hour display
    { 0x300006d, 0x300006d, PictureKind::Background, 132, 88 },
    { 0x4000000, 0x4000000, PictureKind::Background, 320, 240 },
    { 0x4000020, 0x4000023, PictureKind::Icon, 32, 24 },
    { 0x400002a, 0x400002a, PictureKind::RadioButton, 14, 14 },
    { 0x400002b, 0x400002b, PictureKind::RadioButton, 14, 14 },
    { 0x400002c, 0x400002d, PictureKind::CheckBox, 14, 14 },
    { 0x4000031, 0x4000031, PictureKind::Arrow, 12, 14 },
    { 0x4000032, 0x4000035, PictureKind::Battery, 30, 18 },
    { 0x4001024, 0x4001025, PictureKind::Arrow, 20, 10 },
    { 0x4002009, 0x4002009, PictureKind::Background, 320, 240 },
    { 0x4003000, 0x4003003, PictureKind::MessageIcon, 32, 32 },
    { 0x4003004, 0x4003006, PictureKind::SoftKey, 16, 16 },
    // the on-screen keyboard's key cells, the syllable selector's strip and
    // its arrows, drawn beside the strip's two fields
    { 0x4004003, 0x4004005, PictureKind::CalculatorKey, 20, 21 },
    { 0x4004006, 0x4004006, PictureKind::Background, 275, 25 },
    { 0x4004007, 0x400400c, PictureKind::Arrow, 8, 21 },
    { 0x4006000, 0x4006000, PictureKind::Background, 140, 140 },
    // the sensor check screen's sensor view at (3, 22)
    { 0x4008001, 0x4008006, PictureKind::Icon, 150, 170 },
    { 0x5000000, 0x5000000, PictureKind::StatusBar, 320, 19 },
    { 0x5000001, 0x5000008, PictureKind::StatusKey, 17, 15 },
    { 0x5001000, 0x5001000, PictureKind::Waiting, 32, 32 },
    // the calculator's keys, as large as their buttons
    { 0x7001000, 0x7001005, PictureKind::CalculatorKey, 21, 22 },
    { 0x7001006, 0x7001009, PictureKind::CalculatorKey, 22, 22 },
    { 0x700100a, 0x700101d, PictureKind::CalculatorKey, 21, 22 },
    { 0x700101e, 0x7001021, PictureKind::CalculatorKey, 22, 22 },
    { 0x7001022, 0x7001023, PictureKind::CalculatorKey, 21, 22 },
    // a selection list row's colour tag at the row's left edge, beside the
    // row's picture (drawn 3 pixels in) and as high as the 30-pixel row less
    // the bar's 2-pixel drop
    { 0x7003000, 0x7003000, PictureKind::Icon, 6, 28 },
    // the machine train screen: machine shapes at (6, 59) or (185, 59) with
    // the ground overlay laid on them, the set-up pictures (machines,
    // coupling with sensor and distances, feet and flanges) centred on the
    // whole train area, the train overview at its top right
    { 0x8000001, 0x8000011, PictureKind::Icon, 120, 95 },
    { 0x8000012, 0x8000020, PictureKind::Background, 310, 190 },
    { 0x8000023, 0x8000029, PictureKind::Icon, 72, 14 },
    { 0x800002a, 0x8000035, PictureKind::Background, 310, 190 },
    { 0x8000036, 0x800003a, PictureKind::Icon, 72, 14 },
    // the still train views before and after the view turns, as large as
    // the turning animation shown between them in the message box
    { 0x800003d, 0x8000040, PictureKind::Icon, 160, 64 },
    // the thermal growth machines (left, middle, right of a train), not the
    // pieces of a bar their names would suggest
    { 0x800200f, 0x800201a, PictureKind::Icon, 100, 70 },
    // drawn centred over the machine and as large as the control on its
    // screen (the window's area less the layout's margins): the growth
    // arrows under the feet, the places of the two values joined to them,
    // the blend over all of it for a machine without growth
    { 0x8002002, 0x800200b, PictureKind::Icon, 310, 192 },
    // the focus of a growth value, which is written right-aligned in it
    // less 12 px: wide enough for a growth with its unit
    { 0x8002001, 0x8002001, PictureKind::Icon, 100, 24 },
    // the feet results and move screens' backgrounds (the names misspell
    // "background") and the value rows, laid with their bottom edge on the
    // window's: the panels behind the values at y 190 to 216, clear over
    // the status bar below
    { 0x8005000, 0x8005000, PictureKind::Background, 320, 240 },
    { 0x80050bc, 0x80050bc, PictureKind::Background, 320, 240 },
    { 0x80050c8, 0x80050c9, PictureKind::Background, 320, 240 },
    { 0x80050c3, 0x80050c3, PictureKind::Icon, 270, 50 },
    // the feet values' focus boxes, as large as the large and the small
    // value labels they are drawn centred on
    { 0x80050c6, 0x80050c6, PictureKind::Icon, 128, 29 },
    { 0x80050c7, 0x80050c7, PictureKind::Icon, 76, 23 },
    { 0x80050c4, 0x80050c4, PictureKind::Icon, 320, 50 },
    // the soft foot drawing: layers of one canvas painted at (2, 25) of the
    // control (the machine from above, feet at its corners, values above
    // and below them), the coupling picture at (14, 26)
    { 0x8006000, 0x8006000, PictureKind::Background, 316, 195 },
    { 0x8006001, 0x800600a, PictureKind::Icon, 316, 195 },
    { 0x800600d, 0x8006013, PictureKind::Icon, 316, 195 },
    // the result position's highlight, over the whole canvas as the feet's
    { 0x8006014, 0x8006014, PictureKind::Icon, 316, 195 },
    { 0x8006015, 0x8006023, PictureKind::Icon, 316, 195 },
    { 0x8006024, 0x8006026, PictureKind::Icon, 40, 40 },
    // a foot value's focus box, centred on the value like its label; the
    // face drawn at (140, 179) of the control
    { 0x800600b, 0x800600b, PictureKind::Icon, 86, 20 },
    { 0x800600c, 0x800600c, PictureKind::Icon, 24, 24 },
    // the all-in-one value box (scaled to its slot); the multi-feet
    // calculator's 118 x 150 drawing: the machine above the dimension row
    { 0x800e000, 0x800e000, PictureKind::Background, 80, 24 },
    { 0x800e001, 0x800e01c, PictureKind::Icon, 118, 100 },
    { 0x800e01d, 0x800e01d, PictureKind::Icon, 118, 150 },
    // the results overview's coupling highlight, scaled to its label, two
    // machines' width less 2 (198 x 58 for three machines, less for more):
    // drawn that large, its frame stays a thin line instead of a blurred blot
    { 0x8011003, 0x8011003, PictureKind::Icon, 198, 58 },
    // the overview's current-coupling mark: the 24-pixel symbol lies over
    // its top (4 pixels in, 1 down), the arrow under the symbol
    { 0x8011005, 0x8011005, PictureKind::Icon, 32, 40 },
    // the flange set-up: layers as large as the control under the title
    // (320 x 202), bolts on an ellipse of radii 50 and 55 around (128, 121),
    // the bolt count's focus box round (155, 12)
    { 0x8001000, 0x8001002, PictureKind::Icon, 320, 202 },
    { 0x8001008, 0x8001008, PictureKind::Icon, 320, 202 },
    { 0x8001003, 0x8001003, PictureKind::Icon, 13, 13 },
    { 0x8001004, 0x8001004, PictureKind::Icon, 96, 20 },
    // the XY view's window background with the panels of its value rows
    { 0x800d001, 0x800d001, PictureKind::Background, 320, 240 },
    // the flange details: bolts on an ellipse of radii 30 and 33 around
    // (51, 44) of the flange picture, which fills its 90 x 90 label; the
    // bolt list's rows (stretched)
    { 0x800f000, 0x800f000, PictureKind::Icon, 90, 90 },
    { 0x800f003, 0x800f003, PictureKind::Icon, 90, 90 },
    { 0x800f001, 0x800f002, PictureKind::Icon, 9, 9 },
    { 0x8014005, 0x8014006, PictureKind::Background, 125, 18 },
    { 0x8003000, 0x8003000, PictureKind::LaserDot, 13, 13 },
    { 0x8003001, 0x8003003, PictureKind::Sensor, 20, 12 },
    // the laser status bar's lamps: a ring round the bar's status text
    { 0x8003004, 0x8003008, PictureKind::Lamp, 110, 30 },
    // a 90 x 90 drawing area beside the dial of the shaft measurement screen
    { 0x8003009, 0x8003009, PictureKind::Background, 110, 125 },
    { 0x800300a, 0x800300a, PictureKind::Background, 110, 30 },
    { 0x800300c, 0x800300c, PictureKind::Background, 160, 100 },
    // the dial draws them centred
    { 0x800300d, 0x8003010, PictureKind::Mode, 246, 176 },
    { 0x8003011, 0x8003011, PictureKind::Background, 190, 170 },
    { 0x8003012, 0x8003016, PictureKind::Lamp, 25, 25 },
    { 0x8003017, 0x8003018, PictureKind::Direction, 246, 176 },
    // the laser adjustment popup's sensor (Gyrenta, VeskGyr) with the
    // places of its arrows: a drawing, not a plain surface
    { 0x8003019, 0x800301a, PictureKind::Icon, 160, 120 },
    { 0x800301b, 0x800301b, PictureKind::Icon, 16, 16 },
    // the coupling targets screen: direction pictures, the two shaft halves
    // composed on an 86 x 60 canvas, the cardan and spacer pictures of that
    // size, a target field's focus box, the on/off button's pictures with
    // room for its text
    // (the vertical ones on 20 x 18 labels, the horizontal ones on 21 x 17)
    { 0x8004002, 0x8004002, PictureKind::Icon, 20, 18 },
    { 0x8004003, 0x8004003, PictureKind::Icon, 21, 17 },
    { 0x8004010, 0x8004013, PictureKind::Icon, 30, 16 },
    // the coupling results' sign icons beside the values (rows 36 apart),
    // within the all-in-one screen's 35-pixel labels
    { 0x800400b, 0x800400f, PictureKind::Icon, 35, 26 },
    { 0x800401d, 0x800401d, PictureKind::Icon, 20, 18 },
    { 0x800401e, 0x800401e, PictureKind::Icon, 21, 17 },
    // the thermal-growth and targets indicators, on 18 x 18 labels
    { 0x8004020, 0x8004023, PictureKind::Icon, 18, 18 },
    // the enhanced results table's used-to-average mark, drawn centred on a
    // 50 x 41 first cell: a frame around the row's number and mode picture
    { 0x8004075, 0x8004075, PictureKind::Icon, 48, 37 },
    { 0x8004024, 0x8004026, PictureKind::Background, 86, 60 },
    { 0x8004027, 0x800402e, PictureKind::Icon, 36, 26 },
    { 0x800402f, 0x800404f, PictureKind::Background, 86, 60 },
    { 0x8008002, 0x8008002, PictureKind::Background, 100, 26 },
    { 0x8008003, 0x8008003, PictureKind::Background, 320, 200 },
    { 0x8008004, 0x8008006, PictureKind::Background, 120, 43 },
    // the coupling tolerances' on/off button at (67, 79) of the control,
    // as large as its text rectangle: clear over the diameter row, its lamp
    // and focus band on the lower section's title row below it
    { 0x8008007, 0x8008009, PictureKind::Icon, 202, 44 },
    // the tolerance table's background, centred in the window at (5, 25):
    // a dark band behind the light coupling-type and unit captions above
    // the table
    { 0x8012005, 0x8012005, PictureKind::Icon, 310, 190 },
    // the coupling tolerances' focus boxes, as large as their fields: the
    // speed, the diameter row (centred on (137, 88), round caption and
    // value), the maximum values of one or two columns, one or two rows
    { 0x8015007, 0x8015007, PictureKind::Icon, 75, 38 },
    { 0x801500a, 0x801500a, PictureKind::Icon, 75, 38 },
    { 0x801500c, 0x801500c, PictureKind::Icon, 75, 38 },
    { 0x8015008, 0x8015008, PictureKind::Icon, 252, 20 },
    { 0x8015006, 0x8015006, PictureKind::Icon, 170, 22 },
    { 0x8015009, 0x8015009, PictureKind::Icon, 85, 22 },
    { 0x801500b, 0x801500b, PictureKind::Icon, 85, 22 },
    { 0x8015013, 0x8015013, PictureKind::Icon, 170, 18 },
    { 0x8015014, 0x8015015, PictureKind::Icon, 85, 18 },
    // the dial-gauge screens: set-up button pictures with room for the type's
    // name, the set-up drawings, the readings' picture and a reading's focus
    // box
    { 0x800b001, 0x800b006, PictureKind::Background, 305, 43 },
    { 0x800b007, 0x800b00c, PictureKind::Background, 200, 130 },
    { 0x800c000, 0x800c000, PictureKind::Background, 300, 200 },
    { 0x800c001, 0x800c001, PictureKind::Background, 64, 20 },
    { 0x800a002, 0x800a002, PictureKind::Background, 118, 96 },
    { 0x800a003, 0x800a003, PictureKind::LaserDot, 9, 9 },
    // the straightness wizard's buttons fill its 20-pixel bar, the selected
    // ones (the bar has the focus) in orange like the current card; its cards
    // leave room for the label below y 138, and three side by side fit the
    // row of a 320 x 240 screen
    { 0x9001004, 0x9001004, PictureKind::SoftKey, 90, 20, SIZES_DARK_ORANGE },
    { 0x9001006, 0x9001006, PictureKind::SoftKey, 90, 20, SIZES_DARK_ORANGE },
    { 0x9001003, 0x9001006, PictureKind::SoftKey, 90, 20 },
    // the pipe-strain wizard's left key in its last step (Print), in the
    // place and size of its cancel key, orange when chosen as the others
    { 0x9001008, 0x9001008, PictureKind::SoftKey, 90, 20, SIZES_DARK_ORANGE },
    { 0x9001007, 0x9001007, PictureKind::SoftKey, 90, 20 },
    // the sensor upgrade wizards: the step pictures in the left column at
    // (3, 20), drawn over each other; the progress bar and its fill at
    // (6, 25); the title band (over the white title at the right, at (5, 20)
    // and (4, 23) in the pipe-strain wizard); the retry keys in the place of
    // the right key
    { 0x3001001, 0x3001001, PictureKind::Icon, 146, 14 },
    { 0x300100c, 0x300100c, PictureKind::Icon, 146, 14 },
    { 0x3001002, 0x3001002, PictureKind::Icon, 312, 60 },
    { 0x3001007, 0x300100b, PictureKind::Icon, 150, 170 },
    { 0x3001014, 0x3001016, PictureKind::Icon, 150, 170 },
    { 0x3001019, 0x300101d, PictureKind::Icon, 150, 170 },
    { 0x300100e, 0x300100e, PictureKind::SoftKey, 90, 20, SIZES_DARK_ORANGE },
    { 0x300100d, 0x300100d, PictureKind::SoftKey, 90, 20 },
    // the pipe-strain wizard: the step picture at (5, 20) left of the text
    // column at x 155, ending a pixel before the title band's edge at x 150;
    // the result table in the information field (155 x 100)
    { 0x8013001, 0x8013007, PictureKind::Icon, 144, 170 },
    { 0x8013008, 0x8013008, PictureKind::Icon, 155, 100 },
    { 0x8013011, 0x8013011, PictureKind::Icon, 155, 100 },
    // the same files under the sensor upgrade wizard's ids: one picture for both
    { 0x3001004, 0x3001004, PictureKind::SoftKey, 90, 20, SIZES_DARK_ORANGE },
    { 0x3001006, 0x3001006, PictureKind::SoftKey, 90, 20, SIZES_DARK_ORANGE },
    { 0x3001003, 0x3001006, PictureKind::SoftKey, 90, 20 },
    // the current and the active card in orange, so that the focus shows
    { 0x9001009, 0x9001009, PictureKind::Icon, 100, 160, SIZES_DARK_ORANGE },
    { 0x900100B, 0x900100C, PictureKind::Icon, 100, 160, SIZES_DARK_ORANGE },
    { 0x900100E, 0x900100F, PictureKind::Icon, 100, 160, SIZES_DARK_ORANGE },
    { 0x9001011, 0x9001011, PictureKind::Icon, 100, 160, SIZES_DARK_ORANGE },
    { 0x9001009, 0x9001011, PictureKind::Icon, 100, 160 },
    // the flatness wizard's cards: the card drawn above y 58, its caption
    // below it; the active card as large as the others, so that six keep
    // their own cells of the 3 x 2 grid of the card row
    { 0x9014000, 0x9014011, PictureKind::Icon, 100, 75 },
    // The straightness line views are 70 pixels high and centre their points
    // at y 10: points at most 20 wide, line ends and body of one height, the
    // body at least as long as the widest line.
    // Colours by role: names such as "notmeasured" would read as red.
    { 0x9000000, 0x9000000, PictureKind::Lamp, 15, 15, SIZES_FIXED_POINT },
    { 0x9000001, 0x9000001, PictureKind::Lamp, 15, 15, SIZES_HIDDEN_POINT },
    { 0x9000002, 0x9000002, PictureKind::Lamp, 15, 15, SIZES_OPEN_POINT },
    // the user-name mark stands on the point's top-left corner
    { 0x9000003, 0x9000003, PictureKind::Arrow, 6, 6, QColor(), 0, false, 1 },
    // the offset mark is drawn under the point: an outline around it
    { 0x9000004, 0x9000004, PictureKind::FramePiece, 15, 15, SIZES_OFFSET_MARK, SIZES_ALL_EDGES, true },
    { 0x9000005, 0x9000006, PictureKind::Lamp, 15, 15, SIZES_MEASURED_POINT },
    { 0x9000007, 0x9000008, PictureKind::Lamp, 15, 15, SIZES_FIXED_POINT },
    { 0x900000C, 0x900000C, PictureKind::Lamp, 15, 15, SIZES_PERFECT_POINT },
    { 0x9000010, 0x9000011, PictureKind::Lamp, 15, 15, SIZES_BLUE_POINT },
    // a moved point keeps the colour of its range: the names of blue and
    // perfect give none
    { 0x9000012, 0x9000012, PictureKind::Lamp, 15, 15, SIZES_BLUE_POINT },
    { 0x9000016, 0x9000016, PictureKind::Lamp, 15, 15, SIZES_BLUE_POINT },
    { 0x9000017, 0x9000017, PictureKind::Lamp, 15, 15, SIZES_PERFECT_POINT },
    { 0x900001B, 0x900001B, PictureKind::Lamp, 15, 15, SIZES_BLUE_POINT },
    { 0x9000009, 0x900001B, PictureKind::Lamp, 15, 15 },
    { 0x900001C, 0x900001C, PictureKind::FramePiece, 15, 15, SIZES_DARK_ORANGE, SIZES_ALL_EDGES },
    { 0x900001D, 0x900001D, PictureKind::FramePiece, 15, 15, QColor(220, 40, 40), SIZES_ALL_EDGES },
    // dimension arrowheads point left; the views mirror them for the right
    { 0x900001E, 0x900001F, PictureKind::Arrow, 7, 7, QColor(), 0, false, 2 },
    { 0x9000020, 0x9000020, PictureKind::BarPiece, 6, 6, SIZES_LINE_GREY, EDGE_TOP | EDGE_BOTTOM },
    { 0x9000021, 0x9000021, PictureKind::BarPiece, 6, 6, SIZES_LINE_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9000022, 0x9000022, PictureKind::BarPiece, 6, 6, SIZES_LINE_GREY, EDGE_TOP | EDGE_BOTTOM },
    { 0x9000023, 0x9000023, PictureKind::BarPiece, 6, 6, SIZES_LINE_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9000024, 0x9000024, PictureKind::BarPiece, 320, 6, SIZES_LINE_GREY, EDGE_TOP | EDGE_BOTTOM },
    { 0x9000028, 0x9000028, PictureKind::Lamp, 15, 15, SIZES_HIDDEN_POINT },
    { 0x9000029, 0x900002A, PictureKind::Lamp, 15, 15, SIZES_FIXED_POINT },
    { 0x900002B, 0x900002C, PictureKind::Lamp, 15, 15, SIZES_OPEN_POINT },
    // the small points of the move view
    { 0x900002D, 0x900002D, PictureKind::Lamp, 9, 9, SIZES_FIXED_POINT },
    { 0x900002E, 0x900002E, PictureKind::Lamp, 9, 9, SIZES_HIDDEN_POINT },
    { 0x900002F, 0x900002F, PictureKind::Lamp, 9, 9, SIZES_OPEN_POINT },
    { 0x9000030, 0x9000030, PictureKind::Arrow, 4, 4, QColor(), 0, false, 1 },
    { 0x9000031, 0x9000031, PictureKind::FramePiece, 9, 9, SIZES_OFFSET_MARK, SIZES_ALL_EDGES, true },
    { 0x9000032, 0x9000033, PictureKind::Lamp, 9, 9, SIZES_MEASURED_POINT },
    { 0x9000037, 0x9000037, PictureKind::Lamp, 9, 9, SIZES_PERFECT_POINT },
    { 0x900003B, 0x900003C, PictureKind::Lamp, 9, 9, SIZES_BLUE_POINT },
    { 0x9000040, 0x9000040, PictureKind::Lamp, 9, 9, SIZES_BLUE_POINT },
    { 0x9000041, 0x9000041, PictureKind::Lamp, 9, 9, SIZES_PERFECT_POINT },
    { 0x9000045, 0x9000045, PictureKind::Lamp, 9, 9, SIZES_BLUE_POINT },
    { 0x9000034, 0x9000045, PictureKind::Lamp, 9, 9 },
    // the measurement screen: route and option indicators no higher than
    // their 30-pixel row, the manual-entry picture in the 90-pixel left
    // column, the result value's background (value from Wb - 124, caption
    // from Wb - 169), the results name widget's (name from x 40 to 139) and
    // the result-type icons
    { 0x9003000, 0x9003002, PictureKind::Icon, 40, 24 },
    { 0x9004000, 0x9004003, PictureKind::Icon, 48, 28 },
    { 0x9012000, 0x9012000, PictureKind::Background, 90, 120 },
    { 0x900A000, 0x900A000, PictureKind::Background, 180, 30 },
    { 0x900A001, 0x900A001, PictureKind::Background, 300, 30 },
    // the result-type icons: two side by side fit the flatness graph's
    // 36-pixel indicator, which places them from its right edge's pixel
    { 0x900B000, 0x900B005, PictureKind::Icon, 17, 20 },
    // the results graph: its chart background fills the results screen
    // above the name widget (graph height = height - 24), the focused-point
    // cursor (an arrow up under the point, a stem, a foot) and the text and
    // graphical report icons of the report list
    { 0x9006000, 0x9006000, PictureKind::Background, 310, 150 },
    { 0x9000025, 0x9000025, PictureKind::Arrow, 9, 7, QColor(), 0, false, 0 },
    { 0x9000026, 0x9000026, PictureKind::BarPiece, 9, 3, SIZES_LINE_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT | EDGE_RIGHT },
    { 0x9000027, 0x9000027, PictureKind::BarPiece, 9, 4, SIZES_LINE_GREY, EDGE_LEFT | EDGE_RIGHT },
    { 0x9010000, 0x9010001, PictureKind::Icon, 30, 30 },
    // the move screen: the chart background is the move view at its largest
    // (axis at x 36, zero line at y 68, ticks at y 16 and 119); the state
    // strips above it are as wide as the right column
    { 0x9011000, 0x9011000, PictureKind::Background, 174, 134 },
    { 0x9011001, 0x9011005, PictureKind::Background, 174, 20 },
    // the info balloon's arrow, pointing down at the focused point
    { 0x9005000, 0x9005000, PictureKind::Arrow, 12, 8, QColor(), 0, false, 1 },
    // the flatness surface: focus rings around the 15-pixel points (at most
    // the 20 pixels a point has), the fixed and user-name markers, the small
    // points; the frame's corners 8 pixels outside and 12 inside the surface,
    // an outline only where the grid ends (E), the tiled middle; the name
    // labels 14 high under the 16-pixel top margin with their pointers; the
    // focus lines of edit mode, bodies long enough to be cropped
    { 0x9013021, 0x9013021, PictureKind::Arrow, 6, 6, QColor(), 0, false, 1 },
    { 0x9013022, 0x9013022, PictureKind::Lamp, 19, 19, SIZES_FIXED_POINT },
    { 0x9013023, 0x9013023, PictureKind::FramePiece, 15, 15, SIZES_DARK_ORANGE, SIZES_ALL_EDGES },
    { 0x9013024, 0x9013024, PictureKind::Lamp, 15, 15, SIZES_HIDDEN_POINT },
    { 0x9013025, 0x9013025, PictureKind::Lamp, 15, 15, SIZES_OPEN_POINT },
    { 0x901302E, 0x901302E, PictureKind::FramePiece, 15, 15, QColor(220, 40, 40), SIZES_ALL_EDGES },
    { 0x901302F, 0x901302F, PictureKind::Lamp, 9, 9, SIZES_HIDDEN_POINT },
    { 0x9013032, 0x9013032, PictureKind::Lamp, 9, 9, SIZES_OPEN_POINT },
    // the flatness measurement screen: points holding readings (with and
    // without a result) as the other points, the route pictures within the
    // 30-pixel row, the manual-entry picture in the laser column, the value
    // background holding the 100 x 15 value from Wb - 103 and the caption
    // from Wb - 131
    { 0x9013026, 0x9013026, PictureKind::Lamp, 15, 15, SIZES_MEASURED_POINT },
    { 0x9013027, 0x9013027, PictureKind::Lamp, 15, 15, SIZES_RESULTLESS_POINT },
    { 0x9013030, 0x9013030, PictureKind::Lamp, 9, 9, SIZES_RESULTLESS_POINT },
    { 0x9013031, 0x9013031, PictureKind::Lamp, 9, 9, SIZES_MEASURED_POINT },
    // the route pictures: 20 pixels high, so that the measurement screen's
    // 30-pixel route place holds the picture of routing off with its caption
    { 0x9015000, 0x9015010, PictureKind::Icon, 40, 20 },
    // the route cards of the routing options as current and chosen, as large
    // as the plain ones: nine fit the 3 x 3 popup
    { 0x9015011, 0x9015021, PictureKind::Icon, 40, 20 },
    { 0x9012001, 0x9012001, PictureKind::Background, 90, 120 },
    { 0x9018002, 0x9018002, PictureKind::Background, 140, 30 },
    // the flatness results: the screen's background and the chart under the
    // surface graph (the screen centres it: as large as the screen, with the
    // chart drawn at the graph's place); the graphical report's icon beside
    // the two of the report list
    { 0x9018000, 0x9018000, PictureKind::Background, 320, 240 },
    { 0x9018001, 0x9018001, PictureKind::Background, 320, 240 },
    { 0x9010002, 0x9010002, PictureKind::Icon, 30, 30 },
    { 0x9013000, 0x9013000, PictureKind::FramePiece, 20, 20, SIZES_SURFACE },
    { 0x9013001, 0x9013001, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_BOTTOM },
    { 0x9013002, 0x9013002, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_LEFT },
    { 0x9013003, 0x9013003, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_LEFT | EDGE_BOTTOM },
    { 0x9013004, 0x9013004, PictureKind::FramePiece, 20, 20, SIZES_SURFACE },
    { 0x9013005, 0x9013005, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_BOTTOM },
    { 0x9013006, 0x9013006, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_RIGHT },
    { 0x9013007, 0x9013007, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_RIGHT | EDGE_BOTTOM },
    { 0x9013008, 0x9013008, PictureKind::FramePiece, 20, 20, SIZES_SURFACE },
    { 0x9013009, 0x9013009, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_TOP },
    { 0x901300A, 0x901300A, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_LEFT },
    { 0x901300B, 0x901300B, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_LEFT | EDGE_TOP },
    { 0x901300C, 0x901300C, PictureKind::FramePiece, 20, 20, SIZES_SURFACE },
    { 0x901300D, 0x901300D, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_TOP },
    { 0x901300E, 0x901300E, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_RIGHT },
    { 0x901300F, 0x901300F, PictureKind::FramePiece, 20, 20, SIZES_SURFACE, EDGE_RIGHT | EDGE_TOP },
    { 0x9013010, 0x9013010, PictureKind::FramePiece, 8, 20, SIZES_SURFACE },
    { 0x9013011, 0x9013011, PictureKind::FramePiece, 8, 20, SIZES_SURFACE, EDGE_BOTTOM },
    { 0x9013012, 0x9013012, PictureKind::FramePiece, 20, 8, SIZES_SURFACE },
    { 0x9013013, 0x9013013, PictureKind::FramePiece, 20, 8, SIZES_SURFACE, EDGE_LEFT },
    { 0x9013014, 0x9013014, PictureKind::FramePiece, 20, 8, SIZES_SURFACE },
    { 0x9013015, 0x9013015, PictureKind::FramePiece, 20, 8, SIZES_SURFACE, EDGE_RIGHT },
    { 0x9013016, 0x9013016, PictureKind::FramePiece, 8, 20, SIZES_SURFACE },
    { 0x9013017, 0x9013017, PictureKind::FramePiece, 8, 20, SIZES_SURFACE, EDGE_TOP },
    { 0x9013018, 0x9013018, PictureKind::FramePiece, 8, 8, SIZES_SURFACE },
    { 0x9013019, 0x9013019, PictureKind::Arrow, 8, 4, QColor(), 0, false, 1 },
    { 0x901301A, 0x901301A, PictureKind::Arrow, 4, 8, QColor(), 0, false, 3 },
    { 0x901301B, 0x901301B, PictureKind::BarPiece, 4, 14, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x901301C, 0x901301C, PictureKind::BarPiece, 4, 14, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x901301D, 0x901301D, PictureKind::BarPiece, 120, 14, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM },
    { 0x901301E, 0x901301E, PictureKind::BarPiece, 4, 14, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x901301F, 0x901301F, PictureKind::BarPiece, 120, 14, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM },
    { 0x9013020, 0x9013020, PictureKind::BarPiece, 4, 14, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9013028, 0x9013028, PictureKind::FramePiece, 4, 3, SIZES_DARK_ORANGE },
    { 0x9013029, 0x9013029, PictureKind::FramePiece, 480, 3, SIZES_DARK_ORANGE },
    { 0x901302A, 0x901302A, PictureKind::FramePiece, 4, 3, SIZES_DARK_ORANGE },
    { 0x901302B, 0x901302B, PictureKind::FramePiece, 3, 4, SIZES_DARK_ORANGE },
    { 0x901302C, 0x901302C, PictureKind::FramePiece, 3, 480, SIZES_DARK_ORANGE },
    { 0x901302D, 0x901302D, PictureKind::FramePiece, 3, 4, SIZES_DARK_ORANGE },
    // the dimensions screen's panel of four fields 41.4 pixels apart (a
    // label strip of 18 over a value of 19 each) and the frame of the
    // selected field, drawn one pixel above its value: it rings the value
    // alone, not the next field's label, and the last one stays inside
    { 0x9016000, 0x9016000, PictureKind::FramePiece, 125, 170, QColor(120, 150, 190), SIZES_ALL_EDGES },
    { 0x9016001, 0x9016001, PictureKind::FramePiece, 125, 21, SIZES_DARK_ORANGE, SIZES_ALL_EDGES, true },
    // the results table: 30-pixel row pieces (normal, focused, header and
    // the text background), the scroll arrows on their strips above and
    // below the 303-pixel table; the tolerance diagram with its eight band
    // limits (x 32 to 285, y 104 to 150); the statistics' tolerance bar at
    // (4, 160) with the counts under it and the icons beside its table
    { 0x9008018, 0x9008018, PictureKind::BarPiece, 6, 30, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9008019, 0x9008019, PictureKind::BarPiece, 6, 30, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM },
    { 0x900801A, 0x900801A, PictureKind::BarPiece, 6, 30, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9008012, 0x9008012, PictureKind::BarPiece, 6, 30, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9008013, 0x9008013, PictureKind::BarPiece, 6, 30, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM },
    { 0x9008014, 0x9008014, PictureKind::BarPiece, 6, 30, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9008015, 0x9008015, PictureKind::BarPiece, 6, 30, QColor(90, 100, 115), EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9008016, 0x9008016, PictureKind::BarPiece, 6, 30, QColor(90, 100, 115), EDGE_TOP | EDGE_BOTTOM },
    { 0x9008017, 0x9008017, PictureKind::BarPiece, 6, 30, QColor(90, 100, 115), EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x900800F, 0x900800F, PictureKind::BarPiece, 6, 30, QColor(255, 255, 255, 0), 0 },
    { 0x9008010, 0x9008010, PictureKind::BarPiece, 6, 30, QColor(255, 255, 255, 0), 0 },
    { 0x9008011, 0x9008011, PictureKind::BarPiece, 6, 30, QColor(255, 255, 255, 0), 0 },
    { 0x9008007, 0x9008008, PictureKind::Arrow, 20, 16, QColor(), 0, false, 1 },
    { 0x900800A, 0x900800B, PictureKind::Arrow, 20, 16, QColor(), 0, false, 0 },
    { 0x900800D, 0x900800E, PictureKind::Background, 303, 20 },
    // the flatness results table: 27-pixel row pieces (normal, focused,
    // header, the text field), the corner cell's frame with an arrow at each
    // edge, and the point-position strip above the headers. The text field
    // lies over the row of either look and lets it through: a focused cell
    // is orange under its value too, not only beside it.
    { 0x9017000, 0x9017000, PictureKind::BarPiece, 6, 27, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9017001, 0x9017001, PictureKind::BarPiece, 6, 27, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM },
    { 0x9017002, 0x9017002, PictureKind::BarPiece, 6, 27, SIZES_LIGHT_GREY, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9017003, 0x9017003, PictureKind::BarPiece, 6, 27, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9017004, 0x9017004, PictureKind::BarPiece, 6, 27, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM },
    { 0x9017005, 0x9017005, PictureKind::BarPiece, 6, 27, SIZES_DARK_ORANGE, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9017006, 0x9017006, PictureKind::BarPiece, 6, 27, QColor(90, 100, 115), EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x9017007, 0x9017007, PictureKind::BarPiece, 6, 27, QColor(90, 100, 115), EDGE_TOP | EDGE_BOTTOM },
    { 0x9017008, 0x9017008, PictureKind::BarPiece, 6, 27, QColor(90, 100, 115), EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x9017009, 0x9017009, PictureKind::BarPiece, 4, 27, SIZES_TEXT_FIELD, EDGE_TOP | EDGE_BOTTOM | EDGE_RIGHT },
    { 0x901700A, 0x901700A, PictureKind::BarPiece, 4, 27, SIZES_TEXT_FIELD, EDGE_TOP | EDGE_BOTTOM },
    { 0x901700B, 0x901700B, PictureKind::BarPiece, 4, 27, SIZES_TEXT_FIELD, EDGE_TOP | EDGE_BOTTOM | EDGE_LEFT },
    { 0x901700C, 0x901700C, PictureKind::Arrow, 28, 22, QColor(), EDGE_BOTTOM, false, 1 },
    { 0x901700D, 0x901700D, PictureKind::Arrow, 28, 22, QColor(), EDGE_TOP, false, 0 },
    { 0x901700E, 0x901700E, PictureKind::Arrow, 28, 22, QColor(), EDGE_LEFT, false, 2 },
    { 0x901700F, 0x901700F, PictureKind::Arrow, 28, 22, QColor(), EDGE_RIGHT, false, 3 },
    { 0x9017010, 0x9017010, PictureKind::FramePiece, 28, 22, QColor(200, 206, 214), SIZES_ALL_EDGES },
    { 0x9017011, 0x9017011, PictureKind::FramePiece, 312, 27, SIZES_LIGHT_GREY, SIZES_ALL_EDGES },
    { 0x900C000, 0x900C000, PictureKind::Background, 320, 160 },
    { 0x9009000, 0x9009000, PictureKind::Background, 312, 40 },
    { 0x900D00F, 0x900D00F, PictureKind::Icon, 106, 24 },
    // the marks of a measurement table row, drawn at (+10, +9) and (+35, +9);
    // the setup table's faint text background; the options screen's background
    { 0x9002000, 0x9002003, PictureKind::Icon, 16, 16 },
    { 0x900F000, 0x900F002, PictureKind::BarPiece, 6, 25, QColor(255, 255, 255, 90), 0 },
    { 0x9007000, 0x9007000, PictureKind::Background, 320, 240 },
};

QColor SizesFrameFill(const QString& name)
{
    if (name.contains("focus") || name.contains("selected") || name.contains("selection"))
        return SIZES_DARK_ORANGE;
    return SIZES_LIGHT_GREY;
}

// A nine-part piece recognised by its name and a top-left sibling: index
// in the skin order, or -1.
int SizesGenericNinePartIndex(const QString& name, const QSet<QString>& names)
{
    static const char* const suffixes[9] = { "lefttopcorner", "leftborder", "leftbottomcorner", "topborder",
        "bottomborder", "righttopcorner", "rightborder", "rightbottomcorner", "center" };
    for (int i = 0; i < 9; ++i) {
        const QString suffix = QString::fromLatin1(suffixes[i]);
        if (name.endsWith(suffix)) {
            const QString prefix = name.left(name.size() - suffix.size());
            if (names.contains(prefix + "lefttopcorner"))
                return i;
        }
    }
    return -1;
}

// A bar piece: 0 left end, 1 middle, 2 right end, or -1.
int SizesGenericBarIndex(const QString& name, const QSet<QString>& names)
{
    const QStringList words = name.split('_');
    for (int i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == "start" || word == "middle" || word == "end") {
            return word == "start" ? 0 : word == "middle" ? 1 : 2;
        }
        if (word == "left" || word == "right") {
            QStringList sibling = words;
            sibling[i] = "middle";
            if (names.contains(sibling.join('_')))
                return word == "left" ? 0 : 2;
        }
    }
    return -1;
}

bool SizesIsBackground(const QString& name)
{
    if (name.contains("background") && !name.contains("icon"))
        return true;
    const QStringList words = name.split('_');
    for (const QString& word : words)
        if (word == "bg" || (word.startsWith("bg") && word.size() > 2))
            return true;
    return false;
}

bool SizesIsArrow(const QString& name)
{
    if (name.contains("arrow") || name.contains("scroll"))
        return true;
    const QStringList words = name.split('_');
    for (const QString& word : words)
        if (word == "up" || word == "down" || word == "left" || word == "right")
            return true;
    return false;
}

} // namespace

PictureSpec PictureSpecFor(uint32_t id, const QString& name, const QSet<QString>& names)
{
    PictureSpec spec;
    for (const SizesFixed& fixed : SIZES_FIXED) {
        if (id >= fixed.first && id <= fixed.last) {
            spec.kind = fixed.kind;
            spec.size = QSize(fixed.width, fixed.height);
            spec.colour = fixed.colour;
            spec.edges = fixed.edges;
            spec.outlineOnly = fixed.outlineOnly;
            spec.direction = fixed.direction;
            return spec;
        }
    }
    for (const SizesNinePart& family : SIZES_NINE_PARTS) {
        for (int i = 0; i < 9; ++i) {
            if (family.ids[i] != id)
                continue;
            const int widths[9] = { family.left, family.left, family.left, SIZES_PIECE_LENGTH,
                SIZES_PIECE_LENGTH, family.right, family.right, family.right, SIZES_PIECE_LENGTH };
            const int heights[9] = { family.top, SIZES_PIECE_LENGTH, family.bottom, family.top, family.bottom,
                family.top, SIZES_PIECE_LENGTH, family.bottom, SIZES_PIECE_LENGTH };
            spec.kind = PictureKind::FramePiece;
            spec.size = QSize(widths[i], heights[i]);
            spec.colour = family.fill;
            spec.edges = SIZES_NINE_PART_EDGES[i];
            spec.outlineOnly = family.outlineOnly;
            return spec;
        }
    }
    for (uint32_t corner : SIZES_SENSOR_CORNERS) {
        if (corner == id) {
            spec.kind = PictureKind::FramePiece;
            spec.size = QSize(9, 40);
            spec.colour = QColor(222, 230, 240);
            spec.edges = EDGE_TOP | EDGE_LEFT;
            return spec;
        }
    }
    for (const SizesBar& bar : SIZES_BARS) {
        for (int i = 0; i < 3; ++i) {
            if (bar.ids[i] != id)
                continue;
            spec.kind = PictureKind::BarPiece;
            spec.size = QSize(i == 1 ? SIZES_BAR_MIDDLE_WIDTH : SIZES_BAR_END_WIDTH, bar.height);
            spec.colour = bar.fill;
            spec.edges = EDGE_TOP | EDGE_BOTTOM | (i == 0 ? EDGE_LEFT : i == 2 ? EDGE_RIGHT : 0);
            return spec;
        }
    }
    const int ninePart = SizesGenericNinePartIndex(name, names);
    if (ninePart >= 0) {
        const int m = SIZES_GENERIC_MARGIN;
        const bool edgeAlong = ninePart == 1 || ninePart == 6;
        const bool edgeAcross = ninePart == 3 || ninePart == 4;
        spec.kind = PictureKind::FramePiece;
        spec.size = ninePart == 8 ? QSize(SIZES_PIECE_LENGTH, SIZES_PIECE_LENGTH)
            : edgeAlong           ? QSize(m, SIZES_PIECE_LENGTH)
            : edgeAcross          ? QSize(SIZES_PIECE_LENGTH, m)
                                  : QSize(m, m);
        spec.colour = SizesFrameFill(name);
        spec.edges = SIZES_NINE_PART_EDGES[ninePart];
        return spec;
    }
    const int barPart = SizesGenericBarIndex(name, names);
    if (barPart >= 0 && !name.contains("arrow") && !name.contains("icon")) {
        spec.kind = PictureKind::BarPiece;
        spec.size = QSize(barPart == 1 ? SIZES_BAR_MIDDLE_WIDTH : SIZES_BAR_END_WIDTH, SIZES_BAR_HEIGHT);
        spec.colour = SizesFrameFill(name);
        spec.edges = EDGE_TOP | EDGE_BOTTOM | (barPart == 0 ? EDGE_LEFT : barPart == 2 ? EDGE_RIGHT : 0);
        return spec;
    }
    // A frame's title piece: drawn on the frame's top edge, left of its
    // top-right corner, over whatever lies below (not a whole background).
    if (name.endsWith("frametitle")) {
        spec.kind = PictureKind::BarPiece;
        spec.size = QSize(SIZES_FRAME_TITLE_WIDTH, SIZES_FRAME_TITLE_HEIGHT);
        spec.colour = SizesFrameFill(name);
        spec.edges = EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM;
        return spec;
    }
    if (SizesIsBackground(name)) {
        spec.kind = PictureKind::Background;
        spec.size = QSize(320, 240);
        return spec;
    }
    if (name.contains("iconsk")) {
        spec.kind = PictureKind::SoftKey;
        spec.size = QSize(32, 24);
        return spec;
    }
    if (name.contains("laserindicator") || name.contains("lamp")) {
        spec.kind = PictureKind::Lamp;
        spec.size = QSize(24, 24);
        return spec;
    }
    spec.kind = SizesIsArrow(name) ? PictureKind::Arrow : PictureKind::Icon;
    spec.size = QSize(24, 24);
    return spec;
}
