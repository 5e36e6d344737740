// A plot area inside a top-level window, with helpers to read its legend
// list and to size its client area exactly.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/graph_ids.h"
#include "graph/kurvobox.h"
#include "wintk/basewindow.h"
#include "wintk/listbox.h"

class cKurvoBoxFixture : public ::testing::Test {
protected:
    cBaseWindow m_Frame;
    cKurvoBox m_Box;
    int m_nFrameW = 0, m_nFrameH = 0;   // border around the plot area's client

    void SetUp() override
    {
        ASSERT_EQ(m_Frame.CreateTopLevel("graph", 0, 0, 820, 640, 0, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Box.Create(&m_Frame, nullptr, 0, 0, 800, 600, IDC_KURVO_BOX), 1u);
        m_nFrameW = 800 - m_Box.ClientWidth();
        m_nFrameH = 600 - m_Box.ClientHeight();
    }

    // Resizes the plot area so that its client area is nWidth x nHeight.
    void SetClientSize(int nWidth, int nHeight)
    {
        m_Box.Move(0, 0, nWidth + m_nFrameW, nHeight + m_nFrameH);
        ASSERT_EQ(m_Box.ClientWidth(), nWidth);
        ASSERT_EQ(m_Box.ClientHeight(), nHeight);
    }

    // The legend list's entries: "<null>" for an item without label.
    std::vector<std::string> LegendItems() const
    {
        std::vector<std::string> a;
        const cListBox* pList = m_Box.m_pLegendList;
        for (int i = 0; pList && i < pList->Count(); ++i) {
            const char* sz = pList->ItemData(i);
            a.push_back(sz ? sz : "<null>");
        }
        return a;
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> a;
        for (const DataSet* p = m_Box.m_pFirstSet; p; p = p->m_pNext)
            a.push_back(p->m_pszLabel ? p->m_pszLabel : "<null>");
        return a;
    }

    static std::vector<float> Xs(const DataSet* p)
    {
        std::vector<float> a;
        for (std::uint32_t i = 0; p && i < p->m_nPoints; ++i) a.push_back(p->X(i));
        return a;
    }
    static std::vector<float> Ys(const DataSet* p)
    {
        return p ? std::vector<float>(p->m_pfY, p->m_pfY + p->m_nPoints) : std::vector<float>{};
    }

    // A fixed plot format: no title or label, given ranges and ticks.
    void FixRange(float fMinX, float fMaxX, float fMinY, float fMaxY, std::uint32_t nHorzTicks = 3,
                  std::uint32_t nVertTicks = 3, unsigned bHorzGrid = 0, unsigned bVertGrid = 0,
                  unsigned bLegend = 0)
    {
        m_Box.SetFormat(nullptr, nullptr, nHorzTicks, nVertTicks, fMinX, fMaxX, fMinY, fMaxY, bHorzGrid,
                        bVertGrid, MakeRGB(0, 0, 0), MakeRGB(0, 0, 255), MakeRGB(255, 255, 255), nullptr,
                        bLegend);
    }
};
