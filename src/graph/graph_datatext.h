// The graph's data as tab-separated text, as Copy Graph offers it beside
// the picture: for every data set a column of x and a column of the y shown
// (multiplier and offset applied), headed "x" and the data set's label, one
// row per point. Spreadsheets paste it as columns.
#pragma once
#include <string>

class cKurvoBox;

std::string GraphDataText(const cKurvoBox& rBox);
