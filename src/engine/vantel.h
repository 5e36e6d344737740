// cVantel: the calculator object and main window. It holds the whole engine
// state (stack, LASTx, registers, entry buffers, modes, program memory) and
// the instruction dictionary; every instruction is a member handler.
//
// Every handler has three paths, chosen in this order:
//   m_bCheckOnly  - the program-file reader validates a line: check the
//                   mnemonic and operand text, change nothing;
//   m_bProgMode   - record the instruction as a program line;
//   otherwise     - execute it.
// State and operations are public so tests and tools can drive the engine.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "engine/instrdict.h"
#include "engine/progline.h"
#include "graphio/floatrange.h"
#include "wintk/basewindow.h"

class cToolBar;
class cStatusBar;
class cEditBox;
class cButtonArray;
class cKurvo;
class cDbgFile;
class cCallbackRec;
struct KeyRecord;
struct sCalcState;
struct sUndoState;
class cUndoHistory;

// Sounds (WAVE resource ids).
enum : unsigned {
    WAVE_CLICK = 10050,        // key click
    WAVE_REJECT = 10051,       // rejected key
    WAVE_ERROR = 10052,        // calculation error
    WAVE_HALTED = 10053,       // program halted by a key
    WAVE_ACK = 10054,          // error acknowledged
    WAVE_STACK_ON = 10055,     // OFF/ON switch to ON
    WAVE_STACK_OFF = 10056,    // OFF/ON switch to OFF
    WAVE_PROG_MODE = 10057,    // program mode entered
    WAVE_RUN_MODE = 10058      // run mode entered
};

// Display modes and angle modes.
enum : unsigned { DISP_FIX = 0, DISP_SCI = 1, DISP_ENG = 2 };
enum : unsigned { ANGLE_RAD = 0, ANGLE_DEG = 1, ANGLE_GRD = 2 };

enum : unsigned {
    PROG_LINES = 99,           // lines 00..98
    REG_COUNT = 30,            // registers 0..29
    REG_LIST_LASTX = 30,       // registers-listing line of LASTx
    STAT_N = 10, STAT_SUMX = 11, STAT_SUMX2 = 12, STAT_SUMY = 13, STAT_SUMY2 = 14, STAT_SUMXY = 15
};

// The range of the calculator and its clamp texts.
constexpr double CALC_MAX = 9.999999999e+99;
constexpr double CALC_MIN = 1e-99;
extern const char* const g_szClampMax;   // "+9.999999999e+99"
extern const char* const g_szClampMin;   // "-9.999999999e+99"
extern const char* const g_szClampZero;  // "+0.0"

class cVantel : public cBaseWindow {
public:
    cVantel();
    ~cVantel() override;
    const char* ClassName() const override { return "cVantel"; }

    // ===== fields, in the order of the data model =========================
    cToolBar* m_pToolBar;
    cStatusBar* m_pStatusBar;
    cEditBox* m_pProgList;          // program listing
    cEditBox* m_pRegList;           // registers listing (31 lines)
    cButtonArray* m_pKeypad;
    cAccelTable* m_hAccel;          // loaded when the window is created
    std::int32_t m_nProgListWidth;  // 200, at least 110
    std::int32_t m_nRegListWidth;   // 210, at least 100
    unsigned m_bKeepProgList;
    unsigned m_bKeepRegList;
    void* m_hPalette;               // window side's palette object
    unsigned m_bShowStack;          // 1: four-row display
    cCallbackRec* m_pKeyCallback;   // keypad slot 0 -> OnKey
    cCallbackRec* m_pPaintCallback; // keypad slot 1 -> PaintDisplay
    void* m_hLargeFont;             // window side's font objects
    void* m_hSmallFont;

    double m_dX, m_dY, m_dZ, m_dT;
    char m_szX[18], m_szY[18], m_szZ[18], m_szT[18];
    char m_szDisplay[21];           // the X row: X text, entry, error text or program line
    char m_szMantissa[13];          // sign, up to ten digits, at most one point
    char m_szExponent[6];           // "" or "e+00" form
    double m_dLastX;
    double m_adReg[REG_COUNT];
    unsigned m_bStackLift;
    unsigned m_nDispMode;
    unsigned m_nDigits;
    char m_szFixFmt[12];
    char m_szSciFmt[16];
    double m_dFixMin;
    double m_dFixMax;
    unsigned m_nAngleMode;
    unsigned m_nCurLine;
    unsigned m_anRetAddr[3];
    unsigned m_nRetDepth;
    unsigned m_bProgMode;
    unsigned m_bRunning;
    unsigned m_bCheckOnly;
    char m_szFileName[260];
    unsigned m_bModified;
    char m_szCheckMnemonic[18];
    char m_szCheckOperand[6];
    ProgLine m_aProgLine[PROG_LINES];
    cInstrDict m_Dict;
    unsigned m_bTrace;
    std::string m_sTraceFallbackSaid;   // the trace's fallback last told this session
    cDbgFile* m_pTraceLog;
    char m_szKeystrokes[11];
    char m_szLastOp[11];
    char m_szSavedLastOp[11];
    unsigned m_nFileFilter;
    std::int32_t m_nDisplayOffset;  // 35 on screens below 768 lines
    unsigned m_bSoundOff;
    cKurvo* m_pGraph;
    unsigned m_nGraphSet;           // data set selected by SetG, from 0
    unsigned m_bHelpShown;          // the help window was opened from the Help menu

    // ===== construction helpers ===========================================
    // Inserts the 80 instructions in their fixed order; 0 when an entry was
    // refused (Cancel: the quit message is posted).
    unsigned FillDictionary();

    // ===== formatting and number entry ====================================
    // Text of a value in the current display mode, at most 17 characters.
    unsigned FormatNumber(double dValue, char szOut[18]);
    // The calculator's range: beyond +-9.999999999e+99 the limit with its
    // sign; magnitudes below 1e-99 (zeros of either sign included) give +0.
    // Not-a-number passes unchanged.
    static double ClampResult(double dValue);
    // base^n by repeated squaring; n = 0 gives 1.
    static double IntPower(double dBase, int n);
    // c: '0'..'9', '.', 'e' (EEX).
    unsigned EnterChar(char c);
    // Composes the entry text: mantissa, "." if it has none, exponent.
    void ComposeEntry(char szOut[18]) const;
    // The clamp text for an entry's value that leaves the range (null when
    // it is in range); values below 1e-99 only count once an exponent is keyed.
    const char* EntryClamp(double dValue) const;
    // Shows the entry in X in run mode: a clamped entry ends as its clamp.
    unsigned ShowEntryInX(const char* szEntry, double dValue, const char* szClamp);
    // Empties the entry buffers (callers re-render m_szX).
    void EndEntry();
    // Backspace: takes back the last keyed character of the number being
    // keyed; with nothing left the entry ends, X and the stack as before it
    // began (program mode: the number line goes). 0 outside entry.
    unsigned EntryBackspace();
    // The stack when the number being keyed began, for Backspace.
    double m_adEntryStack[4] = {};
    char m_aszEntryStack[4][18] = {};
    unsigned m_bEntryStackLift = 0;

    // ===== handler helpers =================================================
    // The validation and program-mode paths of an instruction without
    // operand: returns 1 when one of them applied, with its result in
    // rResult. szRecord is the printf-style program text ("%%" for "%").
    unsigned NotExecuting(const char* szMnemonic, const char* szRecord, unsigned& rResult);
    void PlayWave(unsigned nWaveId);          // unless m_bSoundOff
    // "Program Error Code #<n>" box: owner this window, OK.
    void InternalError(unsigned nCode);
    // Validation path: foreign mnemonic gives #100 and 0.
    unsigned CheckNoOperand(const char* szMnemonic);
    unsigned CheckDigitOperand(const char* szMnemonic, unsigned nOperand);
    unsigned CheckRegOperand(const char* szMnemonic, unsigned nOperand);
    // Normal end: X text re-rendered (and Y's when bWithY), display = X text,
    // entry ended, stack lift as given; returns 1.
    unsigned Finish(unsigned bStackLift = 1, unsigned bWithY = 0);
    // Failure: X text re-rendered, error text in the display, error sound,
    // entry ended; stack and stack lift untouched; returns 0.
    unsigned FailWith(const char* szError);
    void LiftStack();                         // T=Z, Z=Y, Y=X with texts
    void DropStack();                         // Y=Z, Z=T with texts
    void SetLastX();                          // LASTx = X and its listing line
    double ToRadians(double dAngle) const;
    double FromRadians(double dRadians) const;
    // The integer from register 0 for the indirect instructions: integer
    // part of |R0|, negated for negative R0; out of range or NaN gives
    // INT32_MIN.
    std::int32_t IndexValue() const;
    // Moves the program pointer past the next line (99 wraps to 1) and
    // highlights the new current line: false tests, DSZ, ISZ.
    void SkipLine();
    // Highlights the program-listing line of program line nLine.
    void HighlightProgLine(unsigned nLine);
    // Indirect register number or -1 after failing with "Error: no such reg".
    int IndirectRegister();

    // ===== registers listing ===============================================
    // Sets every register to 0 and writes the 31 lines at once.
    void InitRegisterListing();
    void RegisterLineText(unsigned nReg, char szOut[40]);   // "Reg[%2u] = ...\r\n" or LASTx
    void RewriteRegLine(unsigned nLine);
    void HighlightRegLines(unsigned nFirst, unsigned nCount);
    // Register arithmetic family: nOp '=', '+', '-', '*', '/'.
    unsigned StoreOp(const char* szMnemonic, char nOp, unsigned nReg);
    unsigned StoreOpIndirect(const char* szMnemonic, char nOp);
    unsigned RecordRegister(const char* szMnemonic, unsigned nReg);
    unsigned SumStep(const char* szMnemonic, double dSign);

    // ===== instruction handlers, in dictionary order =======================
    unsigned OpFix(unsigned n);        // "FIX"
    unsigned OpSci(unsigned n);        // "SCI"
    unsigned OpEng(unsigned n);        // "ENG"
    unsigned OpGsb(unsigned n);        // "GSB"      (program block)
    unsigned OpGsbI(unsigned n);       // "GSB i"    (program block)
    unsigned OpGto(unsigned n);        // "GTO"      (program block)
    unsigned OpGtoI(unsigned n);       // "GTO i"    (program block)
    unsigned OpRtn(unsigned n);        // "RTN"      (program block)
    unsigned OpLbl(unsigned n);        // "LBL"      (program block)
    unsigned OpMean(unsigned n);       // "Mean"
    unsigned OpStdDev(unsigned n);     // "StdDev"
    unsigned OpLR(unsigned n);         // "LR"
    unsigned OpSumMinus(unsigned n);   // "Sum-"
    unsigned OpSwapXY(unsigned n);     // "x<>y"
    unsigned OpRollDown(unsigned n);   // "Rolldown"
    unsigned OpSto(unsigned n);        // "STO"
    unsigned OpStoI(unsigned n);       // "STO i"
    unsigned OpStoAdd(unsigned n);     // "STO+"
    unsigned OpStoAddI(unsigned n);    // "STO+ i"
    unsigned OpStoSub(unsigned n);     // "STO-"
    unsigned OpStoSubI(unsigned n);    // "STO- i"
    unsigned OpStoMul(unsigned n);     // "STO*"
    unsigned OpStoMulI(unsigned n);    // "STO* i"
    unsigned OpStoDiv(unsigned n);     // "STO/"
    unsigned OpStoDivI(unsigned n);    // "STO/ i"
    unsigned OpRcl(unsigned n);        // "RCL"
    unsigned OpRclI(unsigned n);       // "RCL i"
    unsigned OpRclSum(unsigned n);     // "RCLSum+"
    unsigned OpSumPlus(unsigned n);    // "Sum+"
    unsigned OpPercent(unsigned n);    // "%"
    unsigned OpDsz(unsigned n);        // "DSZ"
    unsigned OpIsz(unsigned n);        // "ISZ"
    unsigned OpClearReg(unsigned n);   // "ClearREG"
    unsigned OpClearSum(unsigned n);   // "ClearSum"
    unsigned OpEnter(unsigned n);      // "ENTER"
    unsigned OpChs(unsigned n);        // "CHS"
    unsigned OpClx(unsigned n);        // "CLX"
    unsigned OpGrd(unsigned n);        // "GRD"
    unsigned OpRad(unsigned n);        // "RAD"
    unsigned OpDeg(unsigned n);        // "DEG"
    unsigned OpLn(unsigned n);         // "ln"
    unsigned OpLog(unsigned n);        // "log"
    unsigned OpToRect(unsigned n);     // "->R"
    unsigned OpSub(unsigned n);        // "-"
    unsigned OpExp(unsigned n);        // "e^x"
    unsigned OpPow10(unsigned n);      // "10^x"
    unsigned OpToPolar(unsigned n);    // "->P"
    unsigned OpSin(unsigned n);        // "sin"
    unsigned OpCos(unsigned n);        // "cos"
    unsigned OpTan(unsigned n);        // "tan"
    unsigned OpAdd(unsigned n);        // "+"
    unsigned OpAsin(unsigned n);       // "sin^-1"
    unsigned OpAcos(unsigned n);       // "cos^-1"
    unsigned OpAtan(unsigned n);       // "tan^-1"
    unsigned OpInt(unsigned n);        // "INT"
    unsigned OpSqrt(unsigned n);       // "sqrt"
    unsigned OpPow(unsigned n);        // "y^x"
    unsigned OpMul(unsigned n);        // "*"
    unsigned OpFrac(unsigned n);       // "FRAC"
    unsigned OpSquare(unsigned n);     // "x^2"
    unsigned OpAbs(unsigned n);        // "ABS"
    unsigned OpToHms(unsigned n);      // "->H.MS"
    unsigned OpLastX(unsigned n);      // "LASTx"
    unsigned OpPause(unsigned n);      // "PAUSE"    (program block)
    unsigned OpDiv(unsigned n);        // "/"
    unsigned OpRunStop(unsigned n);    // "R/S"      (program block)
    unsigned OpToH(unsigned n);        // "->H"
    unsigned OpPi(unsigned n);         // "pi"
    unsigned OpRecip(unsigned n);      // "1/x"
    unsigned OpTestLE(unsigned n);     // "x<=y"     (program block)
    unsigned OpTestGT(unsigned n);     // "x>y"      (program block)
    unsigned OpTestNE(unsigned n);     // "x!=y"     (program block)
    unsigned OpTestEQ(unsigned n);     // "x=y"      (program block)
    unsigned OpTestLT0(unsigned n);    // "x<0"      (program block)
    unsigned OpTestGT0(unsigned n);    // "x>0"      (program block)
    unsigned OpTestNE0(unsigned n);    // "x!=0"     (program block)
    unsigned OpTestEQ0(unsigned n);    // "x=0"      (program block)
    unsigned OpClearG(unsigned n);     // "ClearG"   (execution: graph block)
    unsigned OpSumG(unsigned n);       // "SumG"     (execution: graph block)
    unsigned OpSetG(unsigned n);       // "SetG"     (execution: graph block)

    // Shared shapes of the math handlers.
    unsigned Unary(const char* szMnemonic, double (*pfn)(double), unsigned bClamp);
    unsigned Binary(const char* szMnemonic, double (*pfn)(double dY, double dX));
    unsigned SetAngleMode(const char* szMnemonic, unsigned nMode);
    unsigned SetDisplayMode(const char* szMnemonic, unsigned nMode, unsigned n);
    unsigned TrigIn(const char* szMnemonic, double (*pfn)(double));
    unsigned TrigOut(const char* szMnemonic, double (*pfn)(double), unsigned bCheckRange);

    // --- program memory, execution, files and trace (program developer) ---
    // Records one instruction as a program line after the current line
    // (printf-style text: "x<>y", "%%", "STO %u", "STO .%u", "GSB i"...).
    // Ends number entry first.
    unsigned RecordInstruction(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    unsigned InsertNumberLine(const char* szText);
    unsigned ReplaceNumberLine(const char* szText);
    unsigned DeleteCurrentLine();
    unsigned ClearProgram();
    unsigned FindLabel(unsigned nLabel);
    unsigned GotoLine(unsigned nLine);
    unsigned SingleStep();
    unsigned StepBack();
    unsigned ShowCurrentLine();
    unsigned StepBackAndShow();
    unsigned EnterProgramMode();
    unsigned EnterRunMode();
    unsigned HighlightCurrentLine();   // command 209
    unsigned ExecuteLine();
    // The run loop's catch point around RunLines: a failure that escapes a
    // line stops the program cleanly and is told (run_failure.cpp).
    unsigned RunProgram();
    unsigned RunLines();
    // After a failure caught where an event entered: nothing is left
    // marked as stepping.
    void RecoverFromFailure();
    unsigned LoadProgram(const char* szPath);
    unsigned LoadProgramOnce(const char* szPath);
    unsigned WriteProgram(const char* szPath);
    unsigned WriteProgramOnce(const char* szPath);
    unsigned NewProgram();
    // Loads m_szFileName as Open does once a name is chosen.
    unsigned OpenNamedProgram();
    unsigned OpenProgram();
    unsigned SaveProgram();
    unsigned SaveProgramAs();
    unsigned AskSaveChanges();

    // Program memory helpers.
    void SetRunStopLine(unsigned nLine, unsigned nListLine);
    // Adds nDelta to the numbers of the numbered listing lines from line
    // nSkip on; comment and rejected lines keep their text.
    unsigned RenumberListing(unsigned nSkip, int nDelta);
    void MakeRoomAfterCurrent();                 // line 98 lost, the rest moves down
    // The new current line into the listing below the previous one's, the
    // rest renumbered; marks the program modified and highlights the line.
    unsigned ListNewCurrentLine(const char* szText);
    void LineDisplayText(unsigned nLine, char szOut[21]) const;   // "%02u %s[ %s]"
    // Execution helpers.
    unsigned IsJumpLine(unsigned nLine) const;   // GTO, GTO i, GSB, GSB i, RTN
    void AdvanceLine();                          // next line, 99 wraps to 1
    unsigned RecordLabelOperand(const char* szMnemonic, unsigned n);
    unsigned JumpToIndex();   // GTO i / GSB i: label i, or back -i lines; 0 after the error
    unsigned CallSubroutine(unsigned nGsbLine, unsigned nReturn);
    unsigned ConditionalTest(const char* szMnemonic, unsigned bHolds);
    void WriteTraceHeader();
    void WriteTraceLine(unsigned nLine);
    // The trace's number texts of the last few values (a loop shows the
    // same X, Y and i on line after line), for the display mode they were
    // made in.
    struct sTraceText {
        std::uint64_t nBits;
        unsigned nMode;
        char szText[18];
    };
    sTraceText m_aTraceText[4] = {};
    unsigned m_nTraceTexts = 0, m_nTraceTextNext = 0;
    const char* TraceNumberText(double dValue);
    // Where a traced run writes its log (the command line's --trace names another).
    const char* m_szTracePath = "tracelog.txt";
    // Program files: the reader on text in memory (LoadProgram reads the
    // file and hands it over), and its per-line question (1 = OK).
    unsigned LoadProgramText(const char* pData, unsigned long nSize);
    unsigned ReportLoadError(const char* szFormat, unsigned nLine, const char* szLine);
    // Status bar part 0: "filename: " and the path, or UNTITLED.
    void UpdateFileNameStatus();
    // The number line the current entry created (0: none), so that a number
    // keyed with memory full cannot overwrite the instruction on line 98.
    unsigned m_nKeyedNumberLine = 0;
    // The program came from a file that is not UTF-8: it is kept as Latin-1
    // and saved the same way, so its bytes survive a load and a save.
    unsigned m_bLatin1File = 0;
    // While the run loop runs, the listing highlight and the display are
    // brought up to date at most once a frame (the state itself changes
    // with every line); painting both after every line caps a run near a
    // thousand lines a second.
    unsigned m_bRunPaintDeferred = 0;
    unsigned m_bHighlightPending = 0;
    unsigned m_bDisplayPending = 0;
    void RequestDisplayPaint();
    void FlushRunPaint();
    // While the run loop runs, X's text and the display line are made only
    // when they can be seen or are read (each frame, before the event queue
    // is looked at, at PAUSE, when the display mode changes, when the run
    // ends): until then the value they show is held. Writing X's text
    // through FormatNumber drops the held one.
    unsigned m_bXTextHeld = 0, m_bDisplayHeld = 0;
    double m_dXTextHeld = 0.0, m_dDisplayHeld = 0.0;
    void HoldXAndDisplay();   // X's text and the display line are X's value now
    void FormatHeldTexts();
    // Program memory does not change during a run: each line is looked up
    // once when the run starts.
    struct sRunLine {
        InstrHandler pfnHandler;   // null: a number line
        double dValue;             // a number line's value (clamped)
        std::uint8_t bJump;        // GTO, GTO i, GSB, GSB i, RTN
        std::uint8_t bNumberOk;    // the number text converts whole
        std::uint8_t nTraceLen;    // the trace's instruction text, 0: not made yet
        char szTrace[31];
    };
    sRunLine m_aRunLine[PROG_LINES];
    unsigned m_bRunLinesValid = 0;
    void DecodeRunLines();
    // The registers listing is held the same way: the newest value of each
    // changed line (made into text at the flush, or before the display mode
    // changes), the highlight asked for last with the view it starts from
    // (where the highlights before it would have scrolled), and the line
    // rewritten after it, whose caret is the one left behind. A flush
    // writes each changed line once and the highlight once; a hidden
    // listing is written when it is shown or the run ends.
    static constexpr unsigned kNoRegLine = 0xFF;
    static constexpr unsigned kRegLines = REG_LIST_LASTX + 1;
    char m_aszRegPending[kRegLines][40];
    double m_adRegPending[kRegLines];
    std::uint32_t m_nRegDirty = 0;         // a bit per listing line to write
    std::uint32_t m_nRegUnformatted = 0;   // ... whose text is still to be made
    unsigned m_bRegHighlightHeld = 0;
    std::uint8_t m_nRegHighlightFirst = 0, m_nRegHighlightCount = 0;
    unsigned m_nRegViewBefore = 0;         // first line in view before the held highlight
    unsigned m_nRegLastRewrite = kNoRegLine;
    // Where a highlight of line L leaves a view starting at line v, as the
    // listing answered it since the last flush (kNoRegLine: not asked yet).
    std::uint8_t m_aRegViewAfter[kRegLines + 1][kRegLines];
    unsigned m_bRegViewAfterValid = 0;
    // Writes what is held; bEvenHidden: also into a hidden listing.
    void FlushRegListing(unsigned bEvenHidden = 1);
    // The held line texts made now (the display mode is about to change).
    void FormatHeldRegLines();

    // --- memory between sessions ---
    // "Keep memory between sessions": the state is written shortly after
    // each change, on every way out, and read back at the next start.
    unsigned m_bKeepMemory = 1;
    unsigned m_bMemorySaved = 0;      // written during this exit already
    // The lock on the memory folder: held by the first calculator on it;
    // another one starts from the saved memory and never writes it.
    int m_nMemoryLockFd = -1;
    unsigned m_bMemoryRefused = 0;    // another calculator holds the lock
    unsigned m_bAutoSaveFailSaid = 0; // a failed save in the background was said once
    // 0 when the program listing exists but its text could not be copied.
    unsigned CaptureState(sCalcState& rState) const;
    // 0 (nothing changed) when the program does not fit program memory.
    unsigned ApplyState(const sCalcState& rState);
    // The stack, LASTx, registers, angle and display modes and stack lift of r.
    void ApplyNumbersAndModes(const sCalcState& r);
    // Writes the state and the undo history unless the option is off or
    // another calculator keeps the memory; bQuiet: a failure is said only
    // once (the saves in the background). 1 when written or not wanted.
    // Under the retry rule as a whole (catch_points.cpp).
    unsigned SaveMemory(unsigned bQuiet = 0);
    unsigned SaveMemoryOnce(unsigned bQuiet);
    // Start: the kept state, or the start state when there is none; a
    // damaged file is said once and set aside as ".bad" (".bad.1"...).
    void RestoreMemory();
    // Takes the lock on the memory folder; 1 when this calculator holds it.
    unsigned LockMemory();
    void UnlockMemory();
    // The option as stored, and storing a new choice (off forgets the kept state).
    void LoadKeepMemorySetting();
    void SetKeepMemory(unsigned bKeep);
    // The start state again (asks first); a step Undo takes back.
    unsigned ClearMemory();
    // The memory changed: it is written within a moment (window side).
    void MemoryChanged();
    unsigned m_bSaveDue = 0;
    void SaveIfDue();

    // --- Undo and Redo of keyed steps ---
    std::shared_ptr<cUndoHistory> m_pHistory;
    cUndoHistory& History();
    // State at the first press of the sequence being keyed, and before the
    // number being keyed began.
    std::shared_ptr<sUndoState> m_pSeqStart, m_pEntryStart;
    unsigned m_nUserKeyDepth = 0;
    unsigned m_nPressKey = 0;         // the sequence's last press and the prefix before it
    char m_szPressPrefix[11] = "";
    char m_szPressLastOp[11] = "";
    unsigned m_bStatusNote = 0;       // the status bar shows a note the next key takes away
    // 0 when the program listing's text could not be copied.
    unsigned CaptureUndoState(sUndoState& rState) const;
    void ApplyUndoState(const sUndoState& rState);
    // The window's key path: every key record from the keypad and the
    // keyboard, with the undo steps and the memory save around OnKey.
    void UserKey(KeyRecord* pKey);
    void BeginKeyedStep();
    // A keystroke sequence is complete: its undo step, and the hooks that
    // follow each completed sequence.
    void OnKeySequenceDone();
    void PushKeyedStep();
    // A number being keyed becomes its own step (Undo while keying).
    void FlushPendingSteps();
    // Commands that are steps of their own (New, Open, Paste to X...).
    void BeginCommandStep();
    void EndCommandStep(const char* szLabel);
    unsigned UndoStep();
    unsigned RedoStep();
    // The Edit menu's Undo and Redo texts name the steps.
    void UpdateUndoMenu();
    // The newest undo or redo copy whose program is not empty and was never saved.
    unsigned UnsavedProgramInHistory(sUndoState& rState) const;
    // The clipboard commands on X.
    unsigned CopyX();
    unsigned PasteToX();

    // --- the tape: every operation completed in run mode, one line each ---
    static constexpr unsigned kTapeLines = 1000;   // the newest kept
    std::deque<std::string> m_aTapeLines;
    // What a key found when it went down: the prefix and the number being keyed.
    struct sTapeMark {
        char szKeys[11];
        char szEntry[20];
    };
    sTapeMark MarkTape() const;
    // After the key path: a line for an operation the key completed.
    void NoteTape(const sTapeMark& rMark, unsigned nKey, unsigned bCalled, unsigned nResult);
    void AddTapeLine(const std::string& sLine);
    void SetTapeLines(const std::vector<std::string>& aLines);
    void ClearTape();
    // The lines with "\n" after each, as Copy and Save As give them.
    std::string TapeText() const;
    // Window side: the side window beside the listings (View > Tape).
    cEditBox* m_pTapeList = nullptr;
    std::int32_t m_nTapeWidth = 230;
    void CreateTapeWindow();
    void ShowTapeLines();      // the box follows m_aTapeLines
    void ToggleTape();
    unsigned CopyTape();       // the selection, or every line without one
    unsigned SaveTapeAs();
    // Help > Examples: loads the example as Open loads a file.
    unsigned OpenExample(unsigned nIndex);

    // --- window side (calculator window developer) ---
    // Creates the member objects of construction step 7 (toolbar, program
    // listing, registers listing, status bar, keypad, graph window) and
    // deletes them again (with the keypad's callbacks, fonts and palette).
    void CreateMemberObjects();
    void DestroyMemberObjects();
    // The main window: 1 on success; failures post the quit message.
    unsigned Create();
    // Waits (a moment at most) until the window manager has put the window
    // on the screen, so that a message at start-up is centred on it.
    void WaitUntilOnScreen();
    // Places the children in a client area of that size.
    void Layout(int nWidth, int nHeight);
    // Sizes the window to the keypad plus the visible listings and bars.
    void FitWindow();
    // Height of the screen's free area, and what the frame and the menu bar
    // add to the client area's height.
    static int AvailableScreenHeight();
    static int AvailableScreenWidth();
    int FrameAndMenuHeight() const;
    int FrameWidth() const;
    // View > Zoom: 100, 125, 150 or 200 (per cent), or 0 for Fit to Window,
    // kept in settings.txt; the keypad's zoom as laid out, and the zoom the
    // window was last fitted to.
    unsigned m_nZoomChoice = 100;
    double m_dKeypadZoom = 1.0;
    double m_dLayoutZoom = 0;
    void SetZoomChoice(unsigned nChoice);
    void CheckZoomItems();
    // settings.txt: the zoom line read from and written into its text.
    void ParseZoomSetting(const std::string& sSettings);
    std::string ZoomSettingLine() const;
    // Writes settings.txt (keep-memory and zoom); says so when it fails.
    unsigned StoreSettings();
    unsigned PaintDisplay();
    unsigned ClearDisplay();
    void OnKey(KeyRecord* pKey);
    unsigned CompleteWithDigit(unsigned nDigit);
    // Side windows and the commands that follow the mode (each call only
    // changes visibility; callers fit the window afterwards).
    void ShowProgListing(unsigned bShow);
    void ShowRegListing(unsigned bShow);
    // Menu item 209 and its toolbar button.
    void EnableHighlightCommand(unsigned bEnable);
    // New, Open, Exit and Options, disabled while a program runs.
    void EnableRunSensitiveCommands(unsigned bEnable);
    // Status bar part 0.
    void ShowFileNameStatus(const char* szText);
    // After a traced run: the status bar names the file the trace went to.
    void ShowTraceStatus(const char* szTracePath);
    // A typed character as a press and a release; Escape halts a run.
    void TypeChar(unsigned nChar);
    // Command ids of menu 1008 (menus, toolbar, accelerators).
    void DoCommand(unsigned nId);
    void ShowHelp();
    // Hook for the graph window: created hidden with the window when the
    // graph side provides it.
    void CreateGraphWindow();
    void DestroyGraphWindow();
    // View > Graph: shows (restored) or hides the graph window.
    void ToggleGraphWindow();
    // The graph window as a window, set by CreateGraphWindow.
    cBaseWindow* m_pGraphWindow = nullptr;

    // Window handlers.
    void OnCommand(unsigned nId, unsigned nCode) override;
    unsigned OnChar(unsigned nChar) override;
    unsigned OnKeyDown(unsigned nVirtKey, unsigned nMods) override;
    void OnSize(int nWidth, int nHeight) override;
    void OnInitMenuPopup(cMenu* pPopup, unsigned nIndex) override;
    void OnMenuSelect(unsigned nItem, unsigned nFlags, cMenu* pMenu) override;
    unsigned OnClose() override;
    void OnDestroy() override;
    void OnKillFocus(cBaseWindow* pGaining) override;
    // Over the display: Copy X and Paste to X.
    void OnContextMenu(int xScreen, int yScreen) override;
    void OnMinimise(unsigned bMinimised) override;
    void OnTimer(unsigned nId) override;

    // Key handler internals. The states that swallow keys:
    void NoteKeyWhileRunning(unsigned nKey, unsigned nState);
    void EndHalt(unsigned nKey);
    void OnKeyWhileErrorShown(unsigned nKey, unsigned nState);
    void OnKeyWhileErrorAcked(unsigned nKey, unsigned nState);
    // The normal path; each returns 1 when it called an operation, whose
    // result FinishKey then takes.
    unsigned DispatchRelease(unsigned nKey, unsigned& rnResult);
    unsigned DispatchPress(unsigned nKey, unsigned& rnResult);
    unsigned PressChangesPrefix(unsigned nKey);
    void PressSwitch(unsigned nKey);
    unsigned PressHeldKey(unsigned nKey, unsigned& rnResult);
    unsigned PressCompletesOperand(unsigned nKey, unsigned& rnResult);
    unsigned PressRunsFunction(unsigned nKey, unsigned& rnResult);
    void FinishKey(unsigned bCalled, unsigned nResult, const sTapeMark& rTapeMark, unsigned nKey);
    unsigned RunKeyOp(const char* szLastOp, unsigned (cVantel::*pfnOp)(unsigned));
    unsigned CompleteOp(const char* szLastOpFormat, unsigned nDigit,
                        unsigned (cVantel::*pfnOp)(unsigned), unsigned nOperand);
    void SetKeystrokes(const char* szText);
    void ApplyPendingPrgm();
    void ShowListingsForStep();
    // The keypad's callbacks.
    void OnKeypadKey(cCallbackObj* pSender, void* pArg, std::uint32_t nUser);
    void OnKeypadPaint(cCallbackObj* pSender, void* pArg, std::uint32_t nUser);

    // The PRGM/RUN switch moved to PRGM while a program ran.
    unsigned m_bPendingPrgm = 0;
    // The help page shown by command 601 and its fallback.
    static const char* const s_szHelpPage;
    static const char* const s_szHelpIntroPage;

    // --- graph instructions' execution (graph developer) ---
    unsigned ExecClearG();
    unsigned ExecSetG();
    unsigned ExecSumG();
    // The graph's range and layout, held stale by SumG while a program
    // runs, brought up to date (each frame; bRunEnds: the run is over).
    void FlushGraphLayout(unsigned bRunEnds);
    // Values SumG sent that a graph point could not hold, told once per
    // command (a keyed SumG, or a whole run, with its first program line).
    sLostValues m_GraphLost;
    void ReportGraphLost(unsigned bWithLine);
};
