// Key and mouse-button codes as the window handlers receive them. Virtual
// keys keep their platform numbers (letters and digits are their upper-case
// ASCII codes), so accelerator tables read like the resource tables.
#pragma once

enum : unsigned {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
    VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
    VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_OEM_PLUS = 0xBB, VK_OEM_MINUS = 0xBD,
    VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12
};

// Modifier bits of an accelerator and of OnKeyDown.
enum : unsigned { KMOD_NONE = 0, KMOD_SHIFT = 1, KMOD_CONTROL = 2, KMOD_ALT = 4 };

// Mouse state bits given to the mouse handlers: the buttons held (or, for a
// press or release, the button concerned) plus the modifier keys.
enum : unsigned { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };
