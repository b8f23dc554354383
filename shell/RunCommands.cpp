// "Старт" and "Стоп": the document runs the calculation; the frame lends it
// the log window and the status bar (IDocFrame). Before a run the frame names
// the plan values that cannot be solved; after one with failed points it
// says so and leaves the log open.
#include "shell/MainFrame.h"

#include "calc/PlanCheck.h"
#include "model/Doc.h"
#include "model/FormatG.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/LogWnd.h"
#include "shell/StatusBar.h"
#include "views/GridModel.h"

namespace {

constexpr size_t kProblemsShown = 10;

// One message naming the problems (cp1251): the rule, then at most
// kProblemsShown of them, one a line, and how many more there are.
std::string UnsolvableTotalsText(const CSystem& sys, const std::vector<CPlanProblem>& aProblems) {
    std::string strUtf8 = res::TXT_RUN_NEGATIVE_TOTALS;
    for (size_t i = 0; i < aProblems.size() && i < kProblemsShown; ++i) {
        const CPlanProblem& e = aProblems[i];
        strUtf8 +=
            "\n" + CGridModel::Substitute(res::TXT_RUN_NEGATIVE_TOTAL_AT,
                                          {std::to_string(e.m_nPoint + 1),
                                           platform::Cp1251ToUtf8(sys.GetName(e.m_nComponent)),
                                           FormatG(e.m_dTotal)});
    }
    if (aProblems.size() > kProblemsShown)
        strUtf8 +=
            "\n" + CGridModel::Substitute(res::TXT_RUN_NEGATIVE_MORE,
                                          {std::to_string(aProblems.size() - kProblemsShown)});
    return platform::Utf8ToCp1251(strUtf8);
}

} // namespace

std::span<const CMainFrame::CFrameCommand> CMainFrame::RunCommands() {
    static constexpr CFrameCommand kCommands[] = {
        {res::ID_CALC_START, [](CMainFrame& frame) { frame.OnCalcStart(); }},
        {res::ID_CALC_STOP, [](CMainFrame& frame) { frame.OnCalcStop(); }},
    };
    return kCommands;
}

void CMainFrame::OnCalcStart() {
    if (!m_doc.IsCalculating()) {
        const std::vector<CPlanProblem> aProblems = FindUnsolvableTotals(m_doc.m_system);
        if (!aProblems.empty()) {
            platform::ShowMessage(UnsolvableTotalsText(m_doc.m_system, aProblems),
                                  platform::MSG_ICON_STOP);
            UpdateCommandUI();
            return;
        }
    }
    m_pStatusBar->SetRunNote(QString());
    m_doc.StartCalculation();
    UpdateCommandUI();
}

void CMainFrame::OnCalcStop() {
    m_doc.StopCalculation();
    UpdateCommandUI();
}

void CMainFrame::RestoreLogAfterRun() {
    const CRunResult& result = m_doc.GetRunResult();
    if (result.m_nFailed > 0 && !result.m_bStopped) {
        // Failed points must not pass unseen: the log stays open with their
        // lines, and the status line says how many and where the first is.
        m_pStatusBar->SetRunNote(QString::fromStdString(CGridModel::Substitute(
            res::TXT_RUN_FAILED_POINTS,
            {std::to_string(result.m_nFailed), std::to_string(result.m_nPoints),
             std::to_string(result.m_nFirstFailed + 1)})));
        return;
    }
    if (!m_bLogWasVisible)
        m_pLog->hide();
}
