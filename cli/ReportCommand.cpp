// tavo-cli report: calculate a document and write the results report.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "model/Report.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

namespace cli {

namespace {

const char* const kHelp = res::TXT_CLI_REPORT_HELP;

} // namespace

int ReportCommand(const Args& args) {
    COptions opt;
    const int nExit = ParseCommandLine("report", kHelp, args,
                                       {{"-o", "--output", true},
                                        {nullptr, "--encoding", true},
                                        {nullptr, "--threads", true},
                                        {"-h", "--help", false}},
                                       opt);
    if (nExit >= 0)
        return nExit;
    bool bUtf8 = false;
    if (!GetOutputEncoding("report", opt, bUtf8) || !ApplyThreads("report", opt))
        return EXIT_BAD_INPUT;

    if (OutputIsInput(opt.m_aPositional[0], opt.Get("--output")))
        return EXIT_BAD_INPUT;
    CDoc doc;
    if (!OpenDocument(opt.m_aPositional[0], doc))
        return EXIT_BAD_INPUT;
    doc.SetGraphSeriesUpdated(false); // a report draws nothing
    CReportWhileRunning report(doc.m_system);
    const int nResult = Calculate(doc, &report);
    if (!HasResults(nResult))
        return nResult;

    // The parts stay apart: a large report is never joined into one more copy.
    std::vector<std::string> aParts;
    report.Finish(aParts);
    if (bUtf8)
        for (std::string& str : aParts)
            str = platform::Cp1251ToUtf8(str);
    return FinishOutput(opt.Get("--output"), aParts, nResult);
}

} // namespace cli
