// The publication palette on white paper and the colours a curve gets.
#include "graphs/GraphStyle.h"

#include <gtest/gtest.h>

namespace {

// A difference below this is hard to tell on a thin line (CIE 1976 units).
constexpr double kMinDistance = 20.0;
// Lighter than this is weak on white paper (yellow, cyan, light grey).
constexpr double kMaxLightness = 72.0;

TEST(GraphStyle, PaletteColoursAreDistinctAndDarkEnoughForWhitePaper) {
    for (size_t i = 0; i < PUBLICATION_COLORS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(ColorLightness(g_aPublicationColors[i]), kMaxLightness);
        for (size_t k = 0; k < i; ++k)
            EXPECT_GE(ColorDistance(g_aPublicationColors[i], g_aPublicationColors[k]), kMinDistance)
                << k;
    }
}

TEST(GraphStyle, ColourMeasuresOfKnownColours) {
    const struct {
        COLORREF clr;
        double dLightness;
    } cases[] = {
        {0x000000, 0.0}, {0xFFFFFF, 100.0}, {0x808080, 53.59}, {0x00FFFF, 97.14}, {0xFF0000, 32.30},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ColorLightness(c.clr), c.dLightness, 0.05) << std::hex << c.clr;
    EXPECT_NEAR(ColorDistance(0x000000, 0xFFFFFF), 100.0, 0.05);
    EXPECT_EQ(ColorDistance(0x123456, 0x123456), 0.0);
    // The default table's eighth colour is the near-white the palette replaces.
    EXPECT_GT(ColorLightness(CGraphics::s_aDefaultColors[7]), 90.0);
}

TEST(GraphStyle, StoredColoursAreKeptAndDefaultOnesReplaced) {
    CGraphics g;
    g.m_aColors[2] = 0x123456; // chosen by the user
    EXPECT_EQ(PublicationColor(g, 0), g_aPublicationColors[0]);
    EXPECT_EQ(PublicationColor(g, 2), 0x123456u);
    EXPECT_EQ(PublicationColor(g, 7), g_aPublicationColors[7]);
    // Every default-coloured curve is on the palette, none near white.
    for (size_t k = 0; k < 2 * GRAPH_COLORS; ++k)
        if (k % GRAPH_COLORS != 2) {
            EXPECT_LE(ColorLightness(PublicationColor(g, k)), kMaxLightness) << k;
        }
}

TEST(GraphStyle, CurvesThatShareAColourDifferInDashOrMarker) {
    for (size_t k = 0; k < GRAPH_SPECIES; ++k)
        for (size_t i = 0; i < k; ++i) {
            if (g_aPublicationColors[k % PUBLICATION_COLORS] !=
                g_aPublicationColors[i % PUBLICATION_COLORS])
                continue;
            EXPECT_TRUE(PublicationDash(k) != PublicationDash(i) ||
                        PublicationMarker(k) != PublicationMarker(i))
                << i << " " << k;
        }
}

} // namespace
