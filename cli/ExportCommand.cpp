// tavo-cli export: calculate a document and write its results as CSV or as
// an .xlsx workbook, at full precision.
#include "cli/Commands.h"

#include "export/ResultsExport.h"
#include "model/Doc.h"
#include "model/System.h"
#include "resources/FixedTexts.h"

namespace cli {

// Everything that can be judged from the arguments is checked before the document is read, and the
// document's solids before the calculation, so a bad request fails early.
int ExportCommand(const Args& args) {
    COptions opt;
    const int nExit = ParseCommandLine("export", res::TXT_CLI_EXPORT_HELP, args,
                                       {{"-o", "--output", true},
                                        {nullptr, "--table", true},
                                        {nullptr, "--threads", true},
                                        {"-h", "--help", false}},
                                       opt);
    // A negative value means go on; anything else is already the exit code.
    if (nExit >= 0)
        return nExit;
    const std::string strIn = opt.m_aPositional[0];
    const std::string strOut = opt.Get("--output");
    EExportFormat nFormat = EXPORT_CSV;
    // The output path alone decides the format; no option overrides it.
    if (!FindExportFormat(strOut, nFormat)) {
        PrintError(res::TXT_CLI_EXPORT_NEED_OUTPUT);
        return EXIT_BAD_INPUT;
    }
    EExportTable nTable = EXPORT_ALL;
    if (!FindExportTable(opt.Get("--table", "all"), nTable)) {
        PrintError(res::TXT_CLI_EXPORT_BAD_TABLE + opt.Get("--table") +
                   res::TXT_CLI_EXPORT_BAD_TABLE_END);
        return EXIT_BAD_INPUT;
    }
    if (!ApplyThreads("export", opt))
        return EXIT_BAD_INPUT;
    if (OutputIsInput(strIn, strOut))
        return EXIT_BAD_INPUT;

    CDoc doc;
    if (!OpenDocument(strIn, doc))
        return EXIT_BAD_INPUT;
    // Only a request for the solids table by itself is refused here; "all" goes on even when the
    // document has no solids.
    if (nTable == EXPORT_SOLIDS && doc.m_system.m_Solids.IsEmpty()) {
        PrintError(strIn + res::TXT_CLI_EXPORT_NO_SOLIDS);
        return EXIT_BAD_INPUT;
    }
    doc.SetGraphSeriesUpdated(false); // the export draws nothing
    const int nResult = Calculate(doc);
    if (!HasResults(nResult))
        return nResult;
    std::string strError;
    if (!ExportResults(doc.m_system, strOut, nFormat, nTable, strError)) {
        PrintError(strOut + ": " + strError);
        return EXIT_BAD_INPUT;
    }
    // The calculation's own code is returned although the file was written, so a script can still
    // tell how the calculation ended.
    return nResult;
}

} // namespace cli
