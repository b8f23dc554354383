// tavo-cli thermo: the table of conditional constants, activities or
// activity coefficients of an activity-mode document.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "calc/Thermo.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <cstring>

namespace cli {

namespace {

const char* const kHelp = res::TXT_CLI_THERMO_HELP;

} // namespace

// Checks the arguments first, then what depends on the loaded document (activity mode and the
// point's range), and calculates only after that. The tables are computed from the calculated
// system, so they must follow Calculate.
int ThermoCommand(const Args& args) {
    COptions opt;
    const int nExit = ParseCommandLine("thermo", kHelp, args,
                                       {{"-o", "--output", true},
                                        {nullptr, "--point", true},
                                        {nullptr, "--transpose", false},
                                        {nullptr, "--format", true},
                                        {nullptr, "--quantity", true},
                                        {nullptr, "--encoding", true},
                                        {nullptr, "--threads", true},
                                        {"-h", "--help", false}},
                                       opt);
    if (nExit >= 0)
        return nExit;
    const std::string strFile = opt.m_aPositional[0];
    if (OutputIsInput(strFile, opt.Get("--output")))
        return EXIT_BAD_INPUT;

    const std::string strQuantity = opt.Get("--quantity", "lgk");
    // Stays -1 when no name matches, which is how an unknown quantity is noticed.
    int q = -1;
    if (strQuantity == "lgk")
        q = TQ_LGK;
    else if (strQuantity == "a")
        q = TQ_ACTIVITY;
    else if (strQuantity == "gamma")
        q = TQ_GAMMA;
    if (q < 0) {
        PrintError(res::TXT_CLI_THERMO_UNKNOWN_QUANTITY + strQuantity +
                   res::TXT_CLI_THERMO_UNKNOWN_QUANTITY_END);
        return EXIT_BAD_INPUT;
    }
    // Only the seven formats of the table are accepted, never a format of the
    // caller's own: the text is handed to printf.
    const std::string strFormat = opt.Get("--format", "%g");
    // The index into g_aNumberFormats is kept, not the user's text, and the index is what
    // FormatThermoText receives.
    int nFormat = -1;
    for (int i = 0; i < NUMBER_FORMATS; ++i)
        if (strFormat == g_aNumberFormats[i])
            nFormat = i;
    if (nFormat < 0) {
        PrintError(res::TXT_CLI_THERMO_UNKNOWN_FORMAT + strFormat +
                   res::TXT_CLI_THERMO_UNKNOWN_FORMAT_END);
        return EXIT_BAD_INPUT;
    }
    bool bUtf8 = false;
    if (!GetOutputEncoding("thermo", opt, bUtf8) || !ApplyThreads("thermo", opt))
        return EXIT_BAD_INPUT;

    CDoc doc;
    // Bound before loading; OpenDocument fills the same doc, so sys shows the loaded document
    // afterwards.
    CSystem& sys = doc.m_system;
    if (!OpenDocument(strFile, doc))
        return EXIT_BAD_INPUT;
    doc.SetGraphSeriesUpdated(false); // the tables draw nothing
    // Tested before calculating, so a document without activity mode is refused at once.
    if ((sys.m_nFlags & SF_ACTIVITY) == 0) {
        PrintError(strFile + res::TXT_CLI_THERMO_NO_ACTIVITY);
        return EXIT_BAD_INPUT;
    }
    // 0 stands for no --point. A point that is given must come out as at least 1, so a bad one
    // cannot pass for 0; the error ends with the document's number of points.
    int nShownPoint = 0;
    if (opt.Has("--point")) {
        nShownPoint = ParseThermoPoint(opt.Get("--point").c_str(), sys.m_nPoints);
        if (nShownPoint < 1) {
            PrintError(strFile + res::TXT_CLI_THERMO_BAD_POINT + opt.Get("--point") +
                       res::TXT_CLI_THERMO_BAD_POINT_END + std::to_string(sys.m_nPoints));
            return EXIT_BAD_INPUT;
        }
    }

    const int nResult = Calculate(doc);
    // No table is computed from a system that has no results.
    if (!HasResults(nResult))
        return nResult;

    CThermoTables tables;
    ComputeThermoTables(sys, tables);
    std::string strText;
    FormatThermoText(sys, tables, q, nShownPoint, opt.Has("--transpose"), nFormat, strText);
    // The text is built in cp1251 and converted as a whole only when UTF-8 was asked for.
    if (bUtf8)
        strText = platform::Cp1251ToUtf8(strText);
    return FinishOutput(opt.Get("--output"), strText, nResult);
}

} // namespace cli
