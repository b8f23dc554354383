// tavo-cli plot: calculate a document and draw one of its graphs to a PNG or
// SVG picture, or write the graph's series as tab-separated text.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"
#include "cli/PlotChoice.h"

#include "graphs/FirstGraph.h"
#include "graphs/GapSeries.h"
#include "graphs/ui/GraphExport.h"
#include "graphs/ui/GraphFont.h"
#include "graphs/GraphStyle.h"
#include "graphs/GraphText.h"
#include "graphs/Graphics.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace cli {

namespace {

const char* const kHelp = res::TXT_CLI_PLOT_HELP;

// OF_NONE stands for a path without a known suffix, which PlotCommand refuses.
enum OutputFormat { OF_NONE, OF_PNG, OF_SVG, OF_TXT };

// The text after the last dot picks the format, with ASCII capitals lowered, so "a.PNG" gives
// OF_PNG. A slash after that dot means it belongs to a folder name: "out.svg/graph" gives OF_NONE.
OutputFormat FormatOf(const std::string& strPath) {
    const size_t nDot = strPath.rfind('.');
    if (nDot == std::string::npos || strPath.find('/', nDot) != std::string::npos)
        return OF_NONE;
    std::string ext = strPath.substr(nDot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (ext == "png")
        return OF_PNG;
    if (ext == "svg")
        return OF_SVG;
    if (ext == "txt")
        return OF_TXT;
    return OF_NONE;
}

// nKind is written only when the name is known, so a failed call leaves the caller's value as it
// was.
bool ParseKind(const std::string& strKind, uint32_t& nKind) {
    if (strKind == "log")
        nKind = GK_LOG;
    else if (strKind == "fraction")
        nKind = GK_FRACTION;
    else if (strKind == "sum")
        nKind = GK_SUM;
    else
        return false;
    return true;
}

bool ParseStyle(const std::string& strStyle, uint32_t& nStyle) {
    if (strStyle == "publication")
        nStyle = GS_PUBLICATION;
    else if (strStyle == "classic")
        nStyle = GS_CLASSIC;
    else
        return false;
    return true;
}

// "WxH" with both sides 16..10000 pixels.
bool ParseSize(const std::string& strSize, int& nWidth, int& nHeight) {
    // The first x splits the text and needs something on both sides. In "800x500x2" the second
    // part is "500x2", which then fails the digit test.
    const size_t nX = strSize.find_first_of("xX");
    if (nX == std::string::npos || nX == 0 || nX + 1 >= strSize.size())
        return false;
    auto parse = [](const std::string& s, int& n) {
        // Five characters are enough for 10000 and keep n far from overflow. Leading zeros count
        // towards them: "00800" passes, "000800" does not.
        if (s.empty() || s.size() > 5)
            return false;
        n = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + (c - '0');
        }
        return n >= 16 && n <= 10000;
    };
    // The width may already be stored when the height fails, so both values are to be used only
    // after true.
    return parse(strSize.substr(0, nX), nWidth) && parse(strSize.substr(nX + 1), nHeight);
}

// Qt's own chatter (missing runtime folders and the like) is not the user's
// business; real errors still reach stderr.
void QuietQtMessages(QtMsgType nType, const QMessageLogContext&, const QString& strMessage) {
    if (nType == QtCriticalMsg || nType == QtFatalMsg)
        PrintError(strMessage.toStdString());
}

// A GUI application without a display: the graphs are drawn offscreen.
std::unique_ptr<QGuiApplication> StartOffscreenGui() {
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and outlast this function.
    static int argc = 1;
    static char szName[] = "tavo-cli";
    static char* argv[] = {szName, nullptr};
    // Qt picks its platform plugin while the application is constructed, so this must come first;
    // the 1 overrides a value the user has set.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Installed before the constructor so that messages from Qt's start are filtered too.
    qInstallMessageHandler(QuietQtMessages);
    auto pApp = std::make_unique<QGuiApplication>(argc, argv);
    // Qt adopts the user's locale; the program's numbers keep the full stop.
    std::setlocale(LC_NUMERIC, "C");
    return pApp;
}

} // namespace

// Works in stages whose order matters: arguments are checked first, then the document is loaded,
// the graph is chosen, the system is calculated, and the series is written or drawn. The choices
// must be in place before the calculation, because the series are computed at its end from what is
// selected then.
int PlotCommand(const Args& args) {
    COptions opt;
    const int nExit = ParseCommandLine("plot", kHelp, args,
                                       {{"-o", "--output", true},
                                        {nullptr, "--kind", true},
                                        {nullptr, "--component", true},
                                        {nullptr, "--solids", true},
                                        {nullptr, "--size", true},
                                        {nullptr, "--style", true},
                                        {nullptr, "--encoding", true},
                                        {nullptr, "--threads", true},
                                        {"-h", "--help", false}},
                                       opt);
    if (nExit >= 0)
        return nExit;
    const std::string strOutput = opt.Get("--output");
    const OutputFormat nFormat = FormatOf(strOutput);
    if (strOutput.empty() || nFormat == OF_NONE) {
        PrintError(res::TXT_CLI_PLOT_NEED_OUTPUT);
        return EXIT_BAD_INPUT;
    }
    uint32_t nKind = 0;
    const bool bKindGiven = opt.Has("--kind");
    if (bKindGiven && !ParseKind(opt.Get("--kind"), nKind)) {
        PrintError(res::TXT_CLI_PLOT_UNKNOWN_KIND + opt.Get("--kind") +
                   res::TXT_CLI_PLOT_UNKNOWN_KIND_END);
        return EXIT_BAD_INPUT;
    }
    // The size used when --size is absent; a text export ignores it, but a malformed --size is
    // still refused.
    int nWidth = 800, nHeight = 500;
    if (opt.Has("--size") && !ParseSize(opt.Get("--size"), nWidth, nHeight)) {
        PrintError(res::TXT_CLI_PLOT_BAD_SIZE + opt.Get("--size") + res::TXT_CLI_PLOT_BAD_SIZE_END);
        return EXIT_BAD_INPUT;
    }
    GraphStyle style;
    style.m_bTitle = true; // a file leaves the program: it says which system it shows
    if (opt.Has("--style") && !ParseStyle(opt.Get("--style"), style.m_nStyle)) {
        PrintError(res::TXT_CLI_PLOT_UNKNOWN_STYLE + opt.Get("--style") +
                   res::TXT_CLI_PLOT_UNKNOWN_STYLE_END);
        return EXIT_BAD_INPUT;
    }
    bool bUtf8 = false;
    // The encoding matters only to the text export further down; a picture is written as the bytes
    // the renderer gave.
    if (!GetOutputEncoding("plot", opt, bUtf8) || !ApplyThreads("plot", opt))
        return EXIT_BAD_INPUT;
    const std::string strFile = opt.m_aPositional[0];
    if (OutputIsInput(strFile, strOutput))
        return EXIT_BAD_INPUT;

    CDoc doc;
    if (!OpenDocument(strFile, doc))
        return EXIT_BAD_INPUT;
    CGraphics& graphics = doc.m_graphics;
    // ChooseComponentFractions reaches the components and solids through this pointer, so it must
    // be set before any choice is made.
    graphics.m_pSystem = &doc.m_system;
    if (bKindGiven) {
        // A given kind replaces the document's, so a document with an unknown kind can still be
        // plotted when --kind is used; without it the check below refuses the document.
        graphics.SetKind(nKind);
    } else if (graphics.GetKind() > GK_SUM) {
        PrintError(strFile + res::TXT_CLI_PLOT_KIND_UNKNOWN_IN_DOC +
                   std::to_string(graphics.GetKind()) + res::TXT_CLI_PLOT_KIND_UNKNOWN_IN_DOC_END);
        return EXIT_BAD_INPUT;
    }
    // A picture of a document whose graph was never chosen shows the first
    // graph the window would; the text export stays the document's own.
    if (!style.IsClassic() && nFormat != OF_TXT && (!bKindGiven || nKind == GK_FRACTION))
        ChooseFirstGraph(graphics);
    // Read back from the document, since nKind is still 0 when --kind was not given. From here on
    // it selects which graph's settings, validity flags and series are used.
    nKind = graphics.GetKind();
    // Comes after ChooseFirstGraph so that the component the user named has the last word.
    if (opt.Has("--component")) {
        if (nKind != GK_FRACTION) {
            PrintError(res::TXT_CLI_PLOT_COMPONENT_KIND);
            return EXIT_BAD_INPUT;
        }
        const int c = FindComponentArg(doc.m_system, opt.Get("--component"));
        if (c < 0) {
            PrintError(strFile + res::TXT_CLI_PLOT_BAD_COMPONENT + opt.Get("--component") +
                       res::TXT_CLI_PLOT_BAD_COMPONENT_END);
            return EXIT_BAD_INPUT;
        }
        ChooseComponentFractions(graphics, c);
    }
    // Comes after --component, which sets the fraction graph's solids itself; an explicit list
    // then replaces that choice.
    if (opt.Has("--solids")) {
        if (nKind != GK_LOG && nKind != GK_FRACTION) {
            PrintError(res::TXT_CLI_PLOT_SOLIDS_KIND);
            return EXIT_BAD_INPUT;
        }
        std::vector<bool> aOn;
        std::string strBad;
        if (!ParseSolidList(doc.m_system, opt.Get("--solids"), aOn, strBad)) {
            PrintError(strFile + res::TXT_CLI_PLOT_BAD_SOLID + strBad + res::TXT_CLI_PLOT_BAD_SOLID_END);
            return EXIT_BAD_INPUT;
        }
        // A reference, so the changes land in the graph itself; the log and fraction graphs each
        // keep a set of their own.
        SolidSet& solids =
            nKind == GK_LOG ? graphics.m_Log.m_SelectedSolids : graphics.m_Frac.m_SelectedSolids;
        // Clearing first makes the list a replacement for the document's selection, not an
        // addition to it; "none" therefore leaves no solid selected.
        solids.Clear();
        for (size_t s = 0; s < aOn.size(); ++s)
            solids.Set(static_cast<int>(s), aOn[s]);
    }

    const int nResult = Calculate(doc);
    // Without results there is no series to draw, so the calculation's code is returned and no
    // output is written.
    if (!HasResults(nResult))
        return nResult;
    // The calculation's end has recomputed the series.
    const bool bXValid = nKind == GK_LOG        ? graphics.m_Log.m_bXValid
                         : nKind == GK_FRACTION ? graphics.m_Frac.m_bXValid
                                                : graphics.m_Sum.m_bXValid;
    const bool bYValid = nKind == GK_LOG        ? graphics.m_Log.m_bYValid
                         : nKind == GK_FRACTION ? graphics.m_Frac.m_bYValid
                                                : graphics.m_Sum.m_bYValid;
    // The publication style draws a curve with gaps where it cannot show a value.
    std::vector<double> aGaps;
    // The tests run from left to right, so the gap series is computed only for a picture in a
    // style other than classic whose axis is valid but whose values are not. The text export gets
    // no such second chance.
    const bool bGaps = !style.IsClassic() && nFormat != OF_TXT && bXValid && !bYValid &&
                       ComputeSeriesWithGaps(graphics, nKind, aGaps);
    // A failed axis always ends the command; failed values end it only when gaps cannot stand in
    // for them.
    if (!bXValid || (!bYValid && !bGaps)) {
        // The picture would only carry these messages; say them instead.
        std::string strWhy;
        if (!bXValid)
            strWhy += res::LoadStrUtf8(res::IDS_XAXIS_FAILED);
        if (!bYValid)
            strWhy += res::LoadStrUtf8(res::IDS_GRAPH_VALUES_FAILED);
        // Line breaks at the end are dropped and those inside become spaces, so the error stays on
        // one line after the file name.
        while (!strWhy.empty() && strWhy.back() == '\n')
            strWhy.pop_back();
        for (char& c : strWhy)
            if (c == '\n')
                c = ' ';
        PrintError(strFile + ": " + strWhy);
        return EXIT_BAD_INPUT;
    }

    std::string strBytes;
    // The text export needs no Qt application, so none is started for it.
    if (nFormat == OF_TXT) {
        strBytes = GraphSeriesText(graphics, nKind);
        if (bUtf8)
            strBytes = platform::Cp1251ToUtf8(strBytes);
    } else {
        // Fonts and rendering need a living application. Declared first in this block, it is
        // destroyed last, after the fonts and the picture bytes.
        std::unique_ptr<QGuiApplication> pApp = StartOffscreenGui();
        const QFont fontNormal = DefaultGraphFont();
        const QFont fontSmall = ScriptGraphFont(fontNormal);
        const QSize size(nWidth, nHeight);
        const QByteArray bytes = nFormat == OF_PNG
                                     ? RenderGraphPng(graphics, size, fontNormal, fontSmall, style)
                                     : RenderGraphSvg(graphics, size, fontNormal, fontSmall, style);
        // An empty array is the renderers' sign of failure; the message names the size that was
        // asked for.
        if (bytes.isEmpty()) {
            PrintError(res::TXT_CLI_PLOT_RENDER_FAILED + std::to_string(nWidth) + "x" +
                       std::to_string(nHeight));
            return EXIT_BAD_INPUT;
        }
        // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        strBytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return FinishOutput(strOutput, strBytes, nResult);
}

} // namespace cli
