// cKurvoBox: the graph window's plot area. It owns the whole graph state -
// the plot format and the ordered list of data sets with their pens and
// labels - and draws it on any device context (window, printer page,
// export bitmap).
//
// Where things live:
//   kurvobox.cpp         construction, creation, destruction, popup menu
//   kurvobox_data.cpp    data set operations (add, append, replace, delete...)
//   kurvobox_format.cpp  plot format, title, axis label, font, pens, legend list
//   kurvobox_axes.cpp    AutoRange, Layout, LegendHeight, value-to-pixel mapping
//   kurvobox_draw.cpp    axes, data lines, OnPaint, appended points
//   kurvobox_legend.cpp  the legend list items, the printed and image legends
//
// Seams for the classes built on top (frame, interaction, dialogs, printing
// and export): every operation below is public and keeps the legend list,
// the layout and the window in step by itself. The mouse handlers, the
// popup commands, the dialogs and printing are not implemented here; their
// developers add their declarations in the "built on top" section at the end
// and implement them in their own files (kurvobox_mouse.cpp, ...). They may
// read and write the fields directly where a dialog stores a value that has
// no operation (a data set's multiplier and offset, image size and depth,
// margins), then Invalidate or AutoRange + LayoutWindow as the change needs.
//
// Numbering: data sets are numbered from 1 in every operation; k = 0 or a k
// past the last data set is refused with 0 and changes nothing.
//
// Appending to a data set with implicit x (read from a file or typed as y
// values): the data set is first turned into one with explicit x values
// 0, 1, ..., n - 1, and the given x is stored after them, so the point the
// caller gave is plotted where it belongs and a later save keeps it.
#pragma once
#include <cstdint>
#include <vector>
#include "graph/dataset.h"
#include "graph/graphformat.h"
#include "wintk/basewindow.h"

class cDC;
class cPen;
class cBrush;
class cFont;
class cListBox;
class cMenu;
struct sLogFont;
struct sDrawItem;

class cKurvoBox : public cBaseWindow {
public:
    // Tick labels of both axes, the minimum and the maximum x.
    static constexpr unsigned kMeasuredLabels = 2 * 26 + 2;

    cKurvoBox();
    ~cKurvoBox() override;   // deletes every data set, fonts, pens, brush, menu

    const char* ClassName() const override { return "cKurvoBox"; }

    // Creates the plot area as child nId of pParent with its legend list
    // (child 15103). Without a format: auto range on, no title or label,
    // stock font, legend hidden. With one: auto range off and every field
    // from the format. 1/0; failures show the creation messages.
    unsigned Create(cBaseWindow* pParent, const GraphFormat* pFormat, int x, int y, int nWidth,
                    int nHeight, unsigned nId, std::uint32_t nUser = 0);

    // --- data sets (kurvobox_data.cpp) --------------------------------------
    // Appends a data set of n points (pfX null: implicit x). Without a
    // format: Plot, black, width 1, solid, no label. A null label becomes
    // "data line # <number>"; an empty one stays empty.
    unsigned AddDataLine(std::uint32_t n, const float* pfX, const float* pfY, const LineFormat* pFormat);
    // Appends (x, y) to data set k; k = count + 1 creates a data set. 0 when
    // the data set cannot grow (capacity 12800 reached). Draws only the new
    // piece unless an extreme changed with auto range on.
    unsigned AppendPoint(unsigned k, float x, float y);
    // New points for data set k; format, label, multiplier, offset stay.
    unsigned ReplaceData(unsigned k, std::uint32_t n, const float* pfX, const float* pfY);
    unsigned DeleteDataLine(unsigned k);
    // Deletes every data set, the title and the axis label; legend rows back to 4.
    unsigned ClearAll();
    // Type (not 0..3: Plot), colour, width (above 4: 4), style (not in the
    // table: 0) and label (copied; null stays null).
    unsigned SetLineFormat(unsigned k, std::uint32_t nType, tColorRef crColour, std::uint32_t nWidth,
                           std::uint32_t nStyle, const char* szLabel);

    // Readers (used by saving and the dialogs).
    unsigned DataSetCount() const { return m_nSets; }
    DataSet* GetDataSet(unsigned k) const;            // null when k is not a data set
    std::uint32_t GetPointCount(unsigned k) const;   // 0 when k is not a data set
    unsigned HasExplicitX(unsigned k, unsigned* pbExplicit) const;
    // Copies min(nMaxPoints, points); x only when pfX and the data set's x
    // array exist; label cut to nLabelSize - 1. Returns the points copied.
    std::uint32_t GetData(unsigned k, std::uint32_t nMaxPoints, float* pfX, float* pfY, char* szLabel,
                          unsigned nLabelSize) const;
    unsigned GetTitle(char* szBuf, unsigned nSize) const;          // 0 and "" when none
    unsigned GetHorzAxisLabel(char* szBuf, unsigned nSize) const;

    // --- plot format (kurvobox_format.cpp) ----------------------------------
    // Replaces the whole format and turns auto range off (the Auto Range
    // items unchecked); the frame's Legend and Grid items follow the flags.
    void SetFormat(const char* szTitle, const char* szHorzLabel, std::uint32_t nHorzTicks,
                   std::uint32_t nVertTicks, float fMinX, float fMaxX, float fMinY, float fMaxY,
                   unsigned bHorzGrid, unsigned bVertGrid, tColorRef crAxis, tColorRef crText,
                   tColorRef crBack, const sLogFont* pLogFont, unsigned bLegend);
    unsigned SetTitle(const char* szText);
    unsigned SetHorzAxisLabel(const char* szText);
    // Auto range on (AutoRange, popup item checked, the frame's item too),
    // then layout and repaint: the Auto Range command.
    void SetAutoRange();
    // Shows or hides the legend band (size handling again, then repaint).
    void SetLegend(unsigned bLegend);

    // --- axes (kurvobox_axes.cpp) -------------------------------------------
    void AutoRange();
    // Rectangles and scales for (left, top, right, bottom) on rDC, which has
    // the graph font selected. bForWindow: the legend band is the legend
    // list's; otherwise it is drawn (an image or a page) and holds a row
    // for every data set. The window's controls never move here.
    void Layout(cDC& rDC, int nLeft, int nTop, int nRight, int nBottom, unsigned bForWindow = 0);
    // Height of the legend band within nAvailable pixels of height.
    int LegendHeight(cDC& rDC, int nAvailable, unsigned bForWindow);
    // Layout over the client area on a window device context (the size
    // handling without AutoRange); the legend list moves to its band.
    void LayoutWindow();
    // While a program runs, points that move the range only mark range and
    // layout stale; FlushLayout brings them up to date (once a frame, and
    // when the run ends) and repaints. Painting never uses a stale layout.
    void DeferLayout(unsigned bDefer);
    void FlushLayout();
    void OnSize(int nWidth, int nHeight) override;
    // Value to pixel with the layout in force. pSet gives multiplier and
    // offset (null: none).
    int PixelX(double x) const;
    int PixelY(double y, const DataSet* pSet) const;
    // Vertical position of tick i (of m_nVertTicks) and horizontal position
    // of tick i (of m_nHorzTicks).
    int VertTickY(std::uint32_t i) const;
    int HorzTickX(std::uint32_t i) const;
    // Text line height and tick length on a device, in its pixels.
    static int LineHeight(cDC& rDC);
    static int TickLength(cDC& rDC);

    // --- rendering (kurvobox_draw.cpp, kurvobox_legend.cpp) -----------------
    // 0 when a data line could not be drawn for want of memory.
    unsigned DrawGraph(cDC& rDC);
    void DrawAxes(cDC& rDC);
    unsigned DrawDataLine(cDC& rDC, unsigned k);
    void OnPaint(cDC& rDC, const sRect& rcUpdate) override;
    // One entry of the legend list (the list's owner-draw callback).
    void DrawLegendItem(const sDrawItem& rItem);
    // The printed legend inside m_rcLegend (page rectangle for the width test).
    void DrawLegendTable(cDC& rDC, int nPageLeft, int nPageTop, int nPageRight, int nPageBottom);
    // The legend of exported images, after DrawGraph on the bitmap.
    void DrawImageLegend(cDC& rDC);
    // Draws only the newest piece of data set k into the window.
    void DrawAppendedPoint(unsigned k);
    // The cross-hair and readout of the marked point, drawn inverting so a
    // second call restores the pixels (marking lives in the interaction).
    void DrawMarkCross(cDC& rDC);
    void DrawReadout(cDC& rDC, const char* szText, tColorRef crText);

    // --- graph state -----------------------------------------------------------
    unsigned m_bFixedRange;          // 0: auto range on
    char* m_pszTitle;
    char* m_pszHorzLabel;
    std::uint32_t m_nHorzTicks;
    std::uint32_t m_nVertTicks;
    float m_fMinX, m_fMaxX, m_fMinY, m_fMaxY;
    unsigned m_bHorzGrid;            // full lines at the vertical-axis ticks
    unsigned m_bVertGrid;            // full lines at the horizontal-axis ticks
    tColorRef m_crAxis;
    tColorRef m_crText;
    tColorRef m_crBack;
    sLogFont* m_pLogFont;
    unsigned m_bLegend;
    int m_nPointSize10;              // font size in tenths of a point
    cFont* m_hFont;
    cPen* m_hAxisPen;                // solid, 1 pixel, m_crAxis
    cBrush* m_hBackBrush;            // m_crBack

    // Layout results (device pixels of the last Layout).
    sRect m_rcPlot;
    sRect m_rcHorzLabels;
    sRect m_rcVertLabels;
    sRect m_rcTitle;
    sRect m_rcLegend;
    double m_dXScale;
    double m_dYScale;

    std::uint32_t m_nSets;
    DataSet* m_pFirstSet;
    DataSet* m_pLastSet;

    tColorRef m_acrCustom[16];       // custom colours of the colour chooser
    int m_anMargin[4];               // print margins, thousandths of an inch
    unsigned m_bLandscape;
    std::uint32_t m_nImageWidth;
    std::uint32_t m_nImageHeight;
    std::uint32_t m_nBmpBits;
    std::uint32_t m_nGifBits;

    // View > Smooth Lines: lines and markers antialiased on screen and in
    // prints (never in BMP and GIF images, whose colour tables depend on
    // the aliased pixels).
    unsigned m_bSmoothLines = 0;

    unsigned m_bDeferLayout = 0;
    unsigned m_bLayoutStale = 0;
    // Widths of the window's tick labels at their last layout, in the font
    // they were measured in (forgotten when the font changes): most labels
    // stay as they were from one layout to the next.
    struct sMeasured {
        char sz[32];
        int nWidth;
    };
    sMeasured m_aMeasured[kMeasuredLabels] = {};
    unsigned m_nMeasuredNext = 0;
    const cFont* m_pMeasuredWith = nullptr;
    int MeasureLabel(cDC& rDC, const char* sz, unsigned bCache);

    // The drawn legend (images, pages) of the last Layout for such a device:
    // rows per column and columns, so that every data set has a row.
    int m_nDrawnLegendRows = 0;
    int m_nDrawnLegendColumns = 1;

    cListBox* m_pLegendList;
    char m_szImageFile[260];
    cMenu* m_hPopupMenu;             // the popup menu (commands 15701..15709)
    std::uint32_t m_nLegendRows;     // most legend rows shown on screen
    unsigned m_bSizingLegend;

    // Marked point (0: none), its readout and the cross-hair's end points.
    unsigned m_nMarkedSet;
    char m_szReadout[84];
    sPoint m_aptCross[4];

    // Owner-draw registration on the legend list (slot 0).
    cCallbackRec m_LegendDrawRec;

    // --- built on top: interaction, dialogs, printing and export ------------
    // (their developers add declarations here)

    // Image export (graph_image.cpp): the filter index the image file dialog
    // shows first, kept between exports.
    unsigned m_nImageFilter = 1;
    // PNG and SVG pictures are drawn this many times finer (1 to 4): the
    // picture has width x scale by height x scale pixels.
    std::uint32_t m_nImageScale = 1;

    // Interaction (kurvobox_mouse.cpp, kurvobox_popup.cpp): the left button
    // marks the nearest point or drags the legend border, the right button
    // opens the popup menu, keys are swallowed.
    void OnMouseDown(int x, int y, unsigned nButtons) override;
    void OnMouseMove(int x, int y, unsigned nButtons) override;
    void OnMouseUp(int x, int y, unsigned nButtons) override;
    void OnContextMenu(int xScreen, int yScreen) override;
    void OnCommand(unsigned nId, unsigned nCode) override;
    unsigned OnKeyDown(unsigned nVirtKey, unsigned nMods) override;
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    // Nearest point to (x, y) over data sets nFirst..nLast (later wins on a
    // tie); 0 when none of them has a point.
    unsigned NearestPoint(unsigned nFirst, unsigned nLast, int x, int y, unsigned* pnSet,
                          std::uint32_t* pnIndex) const;
    // Readout text and cross-hair of point i of data set k into the mark fields.
    void SetMark(unsigned k, std::uint32_t i);
    // The pointer is on the legend's top border (the sizing band).
    unsigned OnLegendBorder(int y) const;

    // What a Layout computes: kept aside while the graph is laid out and
    // drawn for another device, so the window goes on painting its own.
    struct sGeometry {
        sRect rcPlot, rcHorzLabels, rcVertLabels, rcTitle, rcLegend;
        double dXScale, dYScale;
        int nDrawnLegendRows, nDrawnLegendColumns;
        int nLineHeight;
    };
    sGeometry Geometry() const;
    void SetGeometry(const sGeometry& rGeometry);

    // --- looking at the data (kurvobox_ticks.cpp, kurvobox_zoom.cpp) --------
    // Logarithmic axes, round tick values and the legend inside the plot's
    // top-right corner: all off unless the user turns them on.
    unsigned m_bLogX = 0, m_bLogY = 0;
    unsigned m_bRoundTicks = 0;
    unsigned m_bLegendInside = 0;
    // A value as the axis spaces it: itself, or its decimal logarithm on a
    // logarithmic axis (NaN for a value there is no place for).
    double AxisX(double x) const;
    double AxisY(double y) const;
    // The pixel back to a value (inverse of PixelX and PixelY without a set).
    double ValueAtX(int x) const;
    double ValueAtY(int y) const;
    // Point i of pSet has a place on the axes (nothing non-positive on a
    // logarithmic axis); and how many points of all data sets have none.
    unsigned PointShown(const DataSet* pSet, std::uint32_t i) const;
    // Drawable (finite) and, on a logarithmic axis, shown.
    unsigned PointOnPlot(const DataSet* pSet, std::uint32_t i) const;
    std::uint32_t LeftOutPoints() const;
    // Positions (pixels of the layout in force) and labels of the ticks of
    // the vertical (bVert) or horizontal axis; the count.
    struct sTickMark {
        int nPos;
        char szLabel[32];
    };
    unsigned TickMarks(unsigned bVert, sTickMark* aMarks, unsigned nMax) const;
    int m_nLayoutLineHeight = 0;     // text line height of the last Layout's device
    // A logarithmic axis whose range holds nothing above zero is given one
    // that does (the data's positive values, else 1 to 10).
    void MakeLogRangesValid();
    // After AutoRange: the positive values on logarithmic axes, the round
    // ticks' wider range.
    void AdjustAutoRange();
    // The legend rectangle inside the plot (after the rest of Layout).
    void PlaceLegendInside(cDC& rDC, unsigned bForWindow);
    // Switches of the View menu and Reformat Plot; each lays out and repaints.
    void SetLogAxes(unsigned bLogX, unsigned bLogY);
    void SetRoundTicks(unsigned bRound);
    // Stores the round-ticks choice in the settings file, the View menu's
    // check mark in step; a failure is said. 1 when stored.
    unsigned KeepRoundTicksSetting();
    void SetLegendInside(unsigned bInside);

    // Zoom and pan: each sets a fixed range (auto range off) and remembers
    // the range before it for Zoom Back.
    struct sRange {
        unsigned bFixed;
        float fMinX, fMaxX, fMinY, fMaxY;
    };
    std::vector<sRange> m_aZoomBack;
    sRange CurrentRange() const;
    // Zooms by dFactor (below 1: in) around pixel (x, y).
    unsigned ZoomAt(int x, int y, double dFactor);
    unsigned ZoomCentre(double dFactor);
    // Zooms to the pixel rectangle; a rectangle of a few pixels is no zoom.
    unsigned ZoomToRect(int x0, int y0, int x1, int y1);
    // Moves the view from rFrom so that the data under the pointer when
    // the drag began (m_dDragValueX, m_dDragValueY) comes under (x1, y1).
    unsigned PanBy(int x1, int y1, const sRange& rFrom);
    // Sets r, then shifts it until the value (dValueX, dValueY) lies under
    // pixel (x, y) again (the tick labels' widths move the plot's edge).
    unsigned ApplyAnchored(sRange r, int x, int y, double dValueX, double dValueY);
    double m_dDragValueX = 0, m_dDragValueY = 0;
    unsigned ZoomBack();
    // Sets a range as a zoom does: fixed, checks off, layout, repaint.
    void ApplyRange(const sRange& rRange);
    // Pointer state of a pan or a zoom rectangle in progress.
    enum : unsigned { DRAG_NONE = 0, DRAG_PAN = 1, DRAG_RECT = 2 };
    unsigned m_nDrag = DRAG_NONE;
    sPoint m_ptDragFrom{0, 0}, m_ptDragTo{0, 0};
    sRange m_DragRange{};
    unsigned m_bDragMoved = 0;
    void DrawZoomBand(cDC& rDC);
    // The status bar's second part (the frame's), and the live coordinates.
    void ShowStatus(const char* szText);
    void ShowCoordinates(int x, int y);
    void NoteLeftOutPoints();
    std::uint32_t m_nLeftOutShown = 0;
    unsigned OnMouseWheel(int x, int y, int nDelta, unsigned nMods) override;
    // Mouse handling of zoom and pan; 1 when the event was theirs.
    unsigned ZoomMouseDown(int x, int y, unsigned nButtons);
    unsigned ZoomMouseMove(int x, int y, unsigned nButtons);
    unsigned ZoomMouseUp(int x, int y, unsigned nButtons);

    // Undo (graph_undo.cpp): what a step changed can be taken back.
    class cGraphUndo* m_pUndo = nullptr;

private:
    // Rows per column and columns of a drawn legend of n entries (plus a
    // header row when bHeader) within nMaxHeight pixels, rows th high.
    static void DrawnLegendGrid(std::uint32_t n, unsigned bHeader, int th, int nMaxHeight, int* pnRows,
                                int* pnColumns);
    // Saves the device context and draws the printed or image legend's
    // framed box, set up for its text; returns the saved state.
    int BeginLegendBox(cDC& rDC);
    // Fewer horizontal ticks while their labels (and a gap) do not fit
    // side by side in nPlotWidth pixels; two at least.
    void FitHorzTicks(cDC& rDC, int nPlotWidth, int nGap, unsigned bCache);
    DataSet* NewDataSet(std::uint32_t n, std::uint32_t nCapacity, unsigned bExplicitX);
    void FreeDataSet(DataSet* pSet);
    static void ComputeExtremes(DataSet* pSet);
    static void FreePen(cPen* pPen);
    unsigned RecreatePen(DataSet* pSet);
    unsigned RecreateGdiObjects();
    // Copies the font description (null: the system font's), makes the font,
    // the point size and the legend's item height from it.
    void ApplyFont(const sLogFont* pLogFont);
    void FreeFont();
    void OnLegendDrawItem(cCallbackObj* pSender, void* pArg, std::uint32_t nUser);
    void LinkAtEnd(DataSet* pSet);
    void Refresh();
    void MarkLayoutStale();
    // Legend list in step with the data sets.
    void LegendInsert(unsigned nIndex, const char* szLabel);
    void LegendRemove(unsigned nIndex);
    void LegendRebuild();
    void UpdateFrameChecks();
    // Markers of points [nFirst, nFirst + nCount) of a data set, half-size m.
    unsigned DrawMarkers(cDC& rDC, const DataSet* pSet, std::uint32_t nFirst, std::uint32_t nCount, int m);
};
