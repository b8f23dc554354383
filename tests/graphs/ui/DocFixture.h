// A document whose system holds the hand-filled diprotic acid of
// GraphFixture, with every graph kind set up to draw.
#pragma once

#include "../GraphFixture.h"

#include "model/Doc.h"

struct DocFixtureStore {
    CDoc doc;
};

struct DocFixture : DocFixtureStore, GraphFixtureOn {
    DocFixture() : GraphFixtureOn{doc.m_system, doc.m_graphics} {
        MakeDiproticAcid(17);
        for (int p = 0; p < sys.m_nPoints; ++p)
            sys.m_pVolumes[p] = 0.001 * p;
        g.m_Log.m_Selected.Reset(true);
        g.m_Log.m_Selected.Set(0, true), g.m_Log.m_Selected.Set(2, true);
        g.m_Log.m_AxisY.m_bLog = true;
        g.m_Frac.m_Selected.Set(1, true), g.m_Frac.m_Selected.Set(3, true),
            g.m_Frac.m_Selected.Set(4, true);
        g.m_Frac.m_nTotalComponent = 1;
        g.m_Sum.m_Selected.Set(0, true), g.m_Sum.m_Selected.Set(2, true);
        g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[2] = -1;
        g.RecalcY(7);
        g.RecalcX(7);
    }
};
