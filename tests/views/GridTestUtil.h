// Shared by the grid model tests: a document with a known system and a way
// to pretend that a calculation runs.
#pragma once

#include "../model/SystemSnapshot.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "views/GridModel.h"

#include <gtest/gtest.h>

namespace gridtest {

class CNullView : public IDocView {
public:
    void OnDocHint(uint32_t, IDocView*) override {}
};

using tavo_test::BuildDiacid3;

/// Titration mode with titrant 0.1 mol/l bringing one mol of H^+ per mol.
inline void StartTitration(CDoc& doc, std::vector<double> aInitialConc) {
    CDoc::CTitration t = doc.GetTitration();
    t.m_bOn = true;
    t.m_dTitrantConc = 0.1;
    t.m_aTitrantAmount = {1, 0};
    t.m_aInitialConc = std::move(aInitialConc);
    ASSERT_TRUE(doc.SetTitration(t, nullptr));
}

class GridTest : public testing::Test {
protected:
    void SetUp() override { m_doc.OnNewDocument(); }
    void TearDown() override { m_doc.m_system.m_hDoneEvent->Set(); }
    void PretendRunning() { m_doc.m_system.m_hDoneEvent->Reset(); }
    void StopPretending() { m_doc.m_system.m_hDoneEvent->Set(); }

    CDoc m_doc;
    CNullView m_view;
    platform::CMessageRecorder m_messages;
};

inline CGridSel Sel(int nRow, int nCol, int nRowSel = -1, int nColSel = -1) {
    CGridSel sel;
    sel.m_nRow = nRow;
    sel.m_nCol = nCol;
    sel.m_nRowSel = nRowSel < 0 ? nRow : nRowSel;
    sel.m_nColSel = nColSel < 0 ? nCol : nColSel;
    return sel;
}

} // namespace gridtest
