#pragma once

// The device key codes, the one key numbering of the whole system: the
// hardware's key table produces them, and every widget and window takes its
// keys by them (CJXWidgetInterface).
struct CJXDeviceKeys {
    enum : int {
        WIDGET_KEY_FIRST = 0x3000,
        WIDGET_KEY_LEFT = 0x3000,
        WIDGET_KEY_RIGHT = 0x3001,
        WIDGET_KEY_UP = 0x3002,
        WIDGET_KEY_DOWN = 0x3003,
        WIDGET_KEY_JOYSTICK_LAST = 0x3003,
        WIDGET_KEY_JOYSTICK_LONG_FIRST = 0x3004,
        WIDGET_KEY_LONG_LEFT = 0x3004,
        WIDGET_KEY_LONG_RIGHT = 0x3005,
        WIDGET_KEY_LONG_UP = 0x3006,
        WIDGET_KEY_LONG_DOWN = 0x3007,
        WIDGET_KEY_JOYSTICK_LONG_LAST = 0x3007,
        WIDGET_KEY_HARD_FIRST = 0x3008,
        WIDGET_KEY_ENTER = 0x3008,
        WIDGET_KEY_BACK = 0x3009,
        WIDGET_KEY_FIRST_SCREEN = 0x300A,
        WIDGET_KEY_SECOND_SCREEN = 0x300B,
        WIDGET_KEY_THIRD_SCREEN = 0x300C,
        WIDGET_KEY_MENU = 0x300D,
        WIDGET_KEY_CLEAR = 0x300E,
        WIDGET_KEY_HARD_LAST = 0x300E,
        // The keypad, phone-style: 1 2 3 / 4 5 6 / 7 8 9 / minus 0 point.
        WIDGET_KEY_NUMERIC_FIRST = 0x300F,
        WIDGET_KEY_NUMERIC_ONE = 0x300F,
        WIDGET_KEY_NUMERIC_TWO = 0x3010,
        WIDGET_KEY_NUMERIC_THREE = 0x3011,
        WIDGET_KEY_NUMERIC_FOUR = 0x3012,
        WIDGET_KEY_NUMERIC_FIVE = 0x3013,
        WIDGET_KEY_NUMERIC_SIX = 0x3014,
        WIDGET_KEY_NUMERIC_SEVEN = 0x3015,
        WIDGET_KEY_NUMERIC_EIGHT = 0x3016,
        WIDGET_KEY_NUMERIC_NINE = 0x3017,
        WIDGET_KEY_NUMERIC_ZERO = 0x3018,
        WIDGET_KEY_NUMERIC_MINUS = 0x3019,
        WIDGET_KEY_NUMERIC_POINT = 0x301A,
        WIDGET_KEY_NUMERIC_LAST = 0x301A,
        // A keypad key held long: its short code plus 12.
        WIDGET_KEY_NUMERIC_LONG_ONE = 0x301B,
        WIDGET_KEY_NUMERIC_LONG_TWO = 0x301C,
        WIDGET_KEY_NUMERIC_LONG_THREE = 0x301D,
        WIDGET_KEY_NUMERIC_LONG_FOUR = 0x301E,
        WIDGET_KEY_NUMERIC_LONG_FIVE = 0x301F,
        WIDGET_KEY_NUMERIC_LONG_SIX = 0x3020,
        WIDGET_KEY_NUMERIC_LONG_SEVEN = 0x3021,
        WIDGET_KEY_NUMERIC_LONG_EIGHT = 0x3022,
        WIDGET_KEY_NUMERIC_LONG_NINE = 0x3023,
        WIDGET_KEY_NUMERIC_LONG_ZERO = 0x3024,
        WIDGET_KEY_NUMERIC_LONG_MINUS = 0x3025,
        WIDGET_KEY_NUMERIC_LONG_POINT = 0x3026,
        WIDGET_KEY_HARD_LONG_CLEAR = 0x3027,
        // Inside the range but never produced by the hard-key table.
        WIDGET_KEY_UNUSED_FIRST = 0x3028,
        WIDGET_KEY_UNUSED_SECOND = 0x3029,
        WIDGET_KEY_HARD_LONG_MENU = 0x302A,
        WIDGET_KEY_LAST = 0x302A
    };
};
