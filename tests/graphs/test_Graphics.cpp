/*
 * Checks the settings object of a graph and its species set: default values, how bits are packed,
 * and which operations touch settings and which touch buffers. AllocSeries sizes the buffers from
 * the attached system and enlarges them only when the need exceeds the capacity. FreeSeries drops
 * the buffers and keeps the settings apart from the kind, while CopySettings replaces the settings
 * and leaves the buffers, the system pointer and the valid flags alone.
 */
#include "graphs/Graphics.h"

#include "model/System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Graphics, NewSettings) {
    CGraphics g;
    EXPECT_EQ(g.m_pSystem, nullptr);
    EXPECT_EQ(g.m_nKind, GK_LOG);
    // All words zero means that no species is selected.
    for (const SpeciesSet* p : {&g.m_Log.m_Selected, &g.m_Frac.m_Selected, &g.m_Sum.m_Selected})
        for (uint32_t n : p->m_aWords)
            EXPECT_EQ(n, 0u);
    for (uint32_t n : {g.m_Log.m_nGraphFlags, g.m_Frac.m_nGraphFlags, g.m_Sum.m_nGraphFlags})
        EXPECT_EQ(n, GF_LEGEND);
    for (const GraphAxis* p : {&g.m_Log.m_AxisX, &g.m_Log.m_AxisY, &g.m_Frac.m_AxisX,
                               &g.m_Frac.m_AxisY, &g.m_Sum.m_AxisX, &g.m_Sum.m_AxisY}) {
        EXPECT_EQ(p->m_nXKind, XK_TOTAL);
        EXPECT_EQ(p->m_nI, 0);
        EXPECT_EQ(p->m_nK, 0);
        EXPECT_FALSE(p->m_bLog);
        EXPECT_EQ(p->m_dMax, 10.0);
        EXPECT_EQ(p->m_dMin, 0.0);
        EXPECT_EQ(p->m_dStep, 1.0);
    }
    for (double d : g.m_Sum.m_aCoef)
        EXPECT_EQ(d, 0.0);
    EXPECT_EQ(g.m_Frac.m_nTotalComponent, 0);
    EXPECT_EQ(g.m_Frac.m_nCoefComponent, 0);
    for (const double* p :
         {g.m_Log.m_pY, g.m_Log.m_pX, g.m_Frac.m_pY, g.m_Frac.m_pX, g.m_Sum.m_pY, g.m_Sum.m_pX})
        EXPECT_EQ(p, nullptr);
}

TEST(Graphics, DefaultColourTable) {
    CGraphics g;
    // Corners and a few inner cells of the eight rows.
    struct Cell {
        // Index into the 64 colours, counted row by row with eight to a row: 38 is row 4, column
        // 6.
        int i;
        COLORREF n;
    } cells[] = {{0, 0xFF0000},  {6, 0x000000},  {7, 0xF0F0F0},  {8, 0x800000},  {14, 0x101010},
                 {15, 0xE0E0E0}, {19, 0xC000C0}, {31, 0xC0C0C0}, {32, 0xFF0000}, {38, 0x404040},
                 {45, 0x008080}, {54, 0x606060}, {56, 0x400000}, {62, 0x707070}, {63, 0x808080}};
    for (const Cell& c : cells)
        EXPECT_EQ(g.m_aColors[c.i], c.n) << c.i;
    // Rows 4..7 repeat the six colours of rows 0..3; only the greys differ.
    for (int i = 0; i < 32; ++i) {
        // Columns 6 and 7 hold the greys and are left out; adding 32 moves four rows down in the
        // same column.
        if (i % 8 < 6) {
            EXPECT_EQ(g.m_aColors[i], g.m_aColors[i + 32]) << i;
        }
    }
    EXPECT_EQ(std::memcmp(g.m_aColors, CGraphics::s_aDefaultColors, sizeof g.m_aColors), 0);
}

TEST(Graphics, KindKeepsTheUpperBits) {
    CGraphics g;
    // The kind takes the three lowest bits. Setting kind 1 in 0x10 gives 0x11, and the bits above
    // stay as they were.
    g.m_nKind = 0x10;
    g.SetKind(GK_FRACTION);
    EXPECT_EQ(g.m_nKind, 0x11u);
    EXPECT_EQ(g.GetKind(), GK_FRACTION);
    g.m_nKind = 0xFFFFFFFFu;
    EXPECT_EQ(g.GetKind(), 7u);
    g.SetKind(GK_SUM);
    // The three low bits are cleared before 2 is put in: 0xFFFFFFF8 + 2. Merely adding bits would
    // leave 7.
    EXPECT_EQ(g.m_nKind, 0xFFFFFFFAu);
}

TEST(SpeciesSetTest, ResetFillsEveryByte) {
    SpeciesSet set;
    set.Reset(false);
    for (int j = 0; j < GRAPH_SPECIES; ++j)
        EXPECT_TRUE(set.Has(j)) << j;
    // Every bit of a word is set, although only the lowest four stand for species.
    for (uint32_t n : set.m_aWords)
        EXPECT_EQ(n, 0xFFFFFFFFu);
    set.Reset(true);
    for (int j = 0; j < GRAPH_SPECIES; ++j)
        EXPECT_FALSE(set.Has(j)) << j;
}

TEST(SpeciesSetTest, WordLayout) {
    SpeciesSet set;
    set.Reset(true);
    set.Set(5, true); // bit 1 of word 1
    EXPECT_EQ(set.m_aWords[1], 2u);
    EXPECT_FALSE(set.Has(4));
    EXPECT_FALSE(set.Has(6));
    EXPECT_FALSE(set.Has(7));
    for (int j = 0; j < 5; ++j)
        set.Set(j, true);
    // A word holds four species, so species 0 to 3 fill word 0 with 1 + 2 + 4 + 8 = 15, and
    // species 4 and 5 give 3 in word 1.
    EXPECT_EQ(set.m_aWords[0], 15u);
    EXPECT_EQ(set.m_aWords[1], 3u);
    set.Set(5, false);
    EXPECT_EQ(set.m_aWords[1], 1u);
    set.Set(119, true);
    // 119 = 29 * 4 + 3, so the last species is bit 3 of the last word.
    EXPECT_EQ(set.m_aWords[29], 8u);
    EXPECT_TRUE(set.Has(119));

    // Bits 4..31 of a word carry no species.
    set.Reset(true);
    set.m_aWords[0] = 0xFFFFFFF0u;
    for (int j = 0; j < GRAPH_SPECIES; ++j)
        EXPECT_FALSE(set.Has(j)) << j;
}

TEST(SpeciesSetTest, SpeciesOutsideTheSetAreNeverSelected) {
    // The set sits between guards: nothing beyond its 120 bytes may change.
    struct Guarded {
        uint32_t nBefore = 0xA5A5A5A5u;
        SpeciesSet set;
        uint32_t nAfter = 0x5A5A5A5Au;
    } g;
    g.set.Reset(false);
    // 120 would fall into word 30, just past the set, and -4 into the word before it. -1 is a case
    // of its own, because integer division turns -1 / 4 into 0, a word inside the set.
    for (int j : {-1, -4, 120, 121, 123, 959, 1 << 30}) {
        EXPECT_FALSE(g.set.Has(j)) << j;
        // Both values are tried, since clearing and setting a bit could damage a guard in
        // different ways.
        g.set.Set(j, false);
        g.set.Set(j, true);
    }
    EXPECT_EQ(g.nBefore, 0xA5A5A5A5u);
    EXPECT_EQ(g.nAfter, 0x5A5A5A5Au);
    for (uint32_t n : g.set.m_aWords)
        EXPECT_EQ(n, 0xFFFFFFFFu);
}

TEST(Graphics, SeriesBuffersOnlyGrow) {
    CSystem sys;
    CGraphics g;
    g.AllocSeries(); // no system: nothing
    EXPECT_EQ(g.m_Log.m_pY, nullptr);

    g.m_pSystem = &sys;
    // The arguments are components, species and points. Log and fraction need a value for each
    // species at each point, 5 * 17 = 85; the sum and the X values need one per point, 17.
    sys.Resize(2, 5, 17);
    g.AllocSeries();
    EXPECT_GE(g.m_nCapLogY, 5u * 17);
    EXPECT_GE(g.m_nCapFracY, 5u * 17);
    for (size_t n : {g.m_nCapLogX, g.m_nCapFracX, g.m_nCapSumY, g.m_nCapSumX})
        EXPECT_GE(n, 17u);
    // Every double of the need can be written (the sanitizer build checks the bounds).
    for (int i = 0; i < 5 * 17; ++i)
        g.m_Log.m_pY[i] = g.m_Frac.m_pY[i] = i;
    for (int i = 0; i < 17; ++i)
        g.m_Log.m_pX[i] = g.m_Frac.m_pX[i] = g.m_Sum.m_pX[i] = g.m_Sum.m_pY[i] = i;

    const double* pLogY = g.m_Log.m_pY;
    // The need drops to 2 * 3 = 6 values, yet pointer and capacity must stay.
    sys.Resize(1, 2, 3); // smaller: kept
    g.AllocSeries();
    EXPECT_EQ(g.m_Log.m_pY, pLogY);
    EXPECT_GE(g.m_nCapLogY, 5u * 17);

    sys.Resize(3, 40, 50); // larger: grown
    g.AllocSeries();
    EXPECT_GE(g.m_nCapLogY, 40u * 50);
    // Writes the last of the 2000 values needed, where a buffer that is too short would be
    // overrun.
    g.m_Log.m_pY[40 * 50 - 1] = g.m_Frac.m_pY[40 * 50 - 1] = 1;
    g.m_Sum.m_pY[49] = g.m_Sum.m_pX[49] = 1;
}

TEST(Graphics, FreeSeriesReturnsToTheLogGraphAndKeepsTheSettings) {
    CSystem sys;
    CGraphics g;
    g.m_pSystem = &sys;
    g.AllocSeries();
    // Kind 2 with a bit above the kind field. FreeSeries resets the whole word, so unlike SetKind
    // it does not keep the upper bits.
    g.m_nKind = 0x12;
    g.m_Frac.m_Selected.Set(1, true);
    g.m_Sum.m_aCoef[3] = 2.5;
    g.m_aColors[5] = 1;
    g.m_Log.m_AxisX.m_nXKind = XK_VOLUME;
    g.m_Frac.m_nTotalComponent = 2;
    g.m_Sum.m_nGraphFlags = 0;
    g.m_Log.m_bYValid = g.m_Sum.m_bXValid = true;
    g.FreeSeries();
    EXPECT_EQ(g.m_nKind, GK_LOG);
    for (const double* p :
         {g.m_Log.m_pY, g.m_Log.m_pX, g.m_Frac.m_pY, g.m_Frac.m_pX, g.m_Sum.m_pY, g.m_Sum.m_pX})
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(g.m_nCapLogY, 0u);
    EXPECT_TRUE(g.m_Frac.m_Selected.Has(1));
    EXPECT_EQ(g.m_Sum.m_aCoef[3], 2.5);
    EXPECT_EQ(g.m_aColors[5], 1u);
    EXPECT_EQ(g.m_Log.m_AxisX.m_nXKind, XK_VOLUME);
    EXPECT_EQ(g.m_Frac.m_nTotalComponent, 2);
    EXPECT_EQ(g.m_Sum.m_nGraphFlags, 0u);
    // The flags can be true while the buffers are null, so a valid flag alone does not prove that
    // there is something to read.
    EXPECT_TRUE(g.m_Log.m_bYValid); // the valid flags survive an open
    EXPECT_TRUE(g.m_Sum.m_bXValid);
    EXPECT_EQ(g.m_pSystem, &sys);
    g.AllocSeries(); // usable again
    EXPECT_NE(g.m_Log.m_pY, nullptr);
}

TEST(Graphics, CopySettingsLeavesSeriesAlone) {
    CSystem sys;
    CGraphics src, dst;
    // Only the target gets a system and buffers; the source has settings alone, so a pointer
    // copied by mistake would show up as null.
    dst.m_pSystem = &sys;
    dst.AllocSeries();
    dst.m_Log.m_bYValid = true;
    const double* pY = dst.m_Log.m_pY;
    src.m_nKind = 0x22;
    src.m_aColors[63] = 7;
    src.m_Log.m_nGraphFlags = 0;
    src.m_Log.m_Selected.Set(9, true);
    src.m_Frac.m_nTotalComponent = 3;
    src.m_Frac.m_nCoefComponent = 2;
    src.m_Frac.m_AxisY.m_bLog = true;
    src.m_Sum.m_AxisX.m_nI = 4;
    src.m_Sum.m_aCoef[119] = -1;
    dst.CopySettings(src);
    // The whole word is copied, including the bits above the kind.
    EXPECT_EQ(dst.m_nKind, 0x22u);
    EXPECT_EQ(dst.m_aColors[63], 7u);
    EXPECT_EQ(dst.m_Log.m_nGraphFlags, 0u);
    EXPECT_TRUE(dst.m_Log.m_Selected.Has(9));
    EXPECT_EQ(dst.m_Frac.m_nTotalComponent, 3);
    EXPECT_EQ(dst.m_Frac.m_nCoefComponent, 2);
    EXPECT_TRUE(dst.m_Frac.m_AxisY.m_bLog);
    EXPECT_EQ(dst.m_Sum.m_AxisX.m_nI, 4);
    EXPECT_EQ(dst.m_Sum.m_aCoef[119], -1);
    EXPECT_EQ(dst.m_pSystem, &sys);
    EXPECT_EQ(dst.m_Log.m_pY, pY);
    // The flag still describes the target's old series, so after a copy the series have to be
    // recalculated to match the new settings.
    EXPECT_TRUE(dst.m_Log.m_bYValid);
}

} // namespace
