// The graph window's dialogs, one function each, for the frame's menu and
// the plot area's popup menu. Every dialog is modal, centred on the plot
// area, and changes the graph only through the plot area's operations.
// The results: 1 when OK was pressed and everything it read was accepted,
// 0 after Cancel, a refused field, or when there was nothing to work on.
#pragma once
#include <cstdint>

class cKurvoBox;

// Title, axis label, ranges, ticks, grids, legend, font and colours
// (turns auto range off).
unsigned ReformatPlotDialog(cKurvoBox* pBox);
// Type, colour, width, style, label, multiplier and offset of one data set.
// With no data sets: a warning beep and nothing else (also below).
unsigned ReformatLineDialog(cKurvoBox* pBox);
// The points of one data set as text; emptied, the data set is deleted.
unsigned EditDataSetDialog(cKurvoBox* pBox);
unsigned DeleteLineDialog(cKurvoBox* pBox);
// A new data set typed in: y values (implicit x) or x,y pairs.
unsigned EnterDataSetDialog(cKurvoBox* pBox, unsigned bWithX);

// Image size and depth for the exports. Accepted width and height are
// stored in the plot area as they are read (m_nImageWidth, m_nImageHeight),
// the BMP depth in m_nBmpBits; the GIF depth is m_nGifBits, which no dialog
// changes. 1 when all were accepted: the caller then runs the export with
// the values also handed back here (any pointer may be null).
unsigned CreateBmpDialog(cKurvoBox* pBox, std::uint32_t* pnWidth, std::uint32_t* pnHeight,
                         std::uint32_t* pnBits);
unsigned CreateGifDialog(cKurvoBox* pBox, std::uint32_t* pnWidth, std::uint32_t* pnHeight,
                         std::uint32_t* pnBits);
// The same dialog for any kind of image (IMAGE_BMP ... IMAGE_SVG of
// graph_image.h).
unsigned ImageSizeDialog(cKurvoBox* pBox, unsigned nKind);
