# Sends keys and pointer moves to $DISPLAY through the X test extension,
# with Python's ctypes (no extra packages). From a shell:
#   python3 xkeys.py NAME... ("Mod+Name" holds the modifier, "@X,Y" moves
#   the pointer; without a window manager the keyboard follows the pointer)
# From a script (with this folder on sys.path): xkeys.chord(...), xkeys.move(x, y).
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
_display = None

def display():
    global _display
    if not _display:
        _display = x11.XOpenDisplay(None)
        if not _display:
            sys.exit("cannot open the display")
    return _display

def _event(name, down, step):
    code = x11.XKeysymToKeycode(display(), x11.XStringToKeysym(name.encode()))
    if not code:
        sys.exit("no key code for " + name)
    xtst.XTestFakeKeyEvent(display(), code, down, 0)
    if step:
        x11.XFlush(display())
        time.sleep(step)

def chord(*names, step=0.05, pause=0.1):
    """Presses the names in order and lets them go in reverse (modifiers
    first, the key last); step waits after each event, pause after all."""
    for n in names:
        _event(n, 1, step)
    for n in reversed(names):
        _event(n, 0, step)
    x11.XFlush(display())
    time.sleep(pause)

def move(x, y):
    xtst.XTestFakeMotionEvent(display(), -1, x, y, 0)
    x11.XFlush(display())
    time.sleep(0.2)

if __name__ == "__main__":
    for arg in sys.argv[1:]:
        if arg.startswith("@"):
            move(*(int(v) for v in arg[1:].split(",")))
        else:
            chord(*arg.split("+"))
