# Sends keys and pointer moves to $DISPLAY through the X test extension,
# with Python's ctypes (no extra packages):
#   python3 xkeys.py NAME... ("Mod+Name" holds the modifier, "@X,Y" moves
#   the pointer; without a window manager the keyboard follows the pointer)
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
d = x11.XOpenDisplay(None)
if not d:
    sys.exit("cannot open the display")
def key(name, down):
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
    if not code:
        sys.exit("no key code for " + name)
    xtst.XTestFakeKeyEvent(d, code, down, 0)
    x11.XFlush(d)
    time.sleep(0.05)
# Arguments: key names; "Mod+Name" holds the modifier; "@X,Y" moves the
# pointer (without a window manager the keyboard follows the pointer).
for arg in sys.argv[1:]:
    if arg.startswith("@"):
        x, y = (int(v) for v in arg[1:].split(","))
        xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
        x11.XFlush(d)
        time.sleep(0.2)
        continue
    parts = arg.split("+")
    for p in parts[:-1]:
        key(p, 1)
    key(parts[-1], 1)
    key(parts[-1], 0)
    for p in reversed(parts[:-1]):
        key(p, 0)
    time.sleep(0.1)
