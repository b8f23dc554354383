// tavo-cli convert: read a document in any layout the program accepts, or
// its text form, and save it in the current layout or as text.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"
#include "model/DocText.h"
#include "resources/FixedTexts.h"

namespace cli {

namespace {

const char* const kHelp = res::TXT_CLI_CONVERT_HELP;

} // namespace

int ConvertCommand(const Args& args) {
    COptions opt;
    if (!opt.Parse(args, {{"-o", "--output", true}, {"-h", "--help", false}})) {
        PrintError("convert: " + opt.m_strError + res::TXT_CLI_CONVERT_HELP_HINT);
        return EXIT_BAD_INPUT;
    }
    if (opt.Has("--help")) {
        PrintOut(kHelp);
        return EXIT_ALL_CONVERGED;
    }
    if (opt.m_aPositional.size() != 1 || opt.Get("--output").empty()) {
        PrintError(res::TXT_CLI_CONVERT_NEED_FILES);
        return EXIT_BAD_INPUT;
    }
    const std::string strIn = opt.m_aPositional[0];
    const std::string strOut = opt.Get("--output");
    if (OutputIsInput(strIn, strOut))
        return EXIT_BAD_INPUT;
    // To or from the text form, the file is carried as it is, so that a
    // conversion there and back gives the same bytes; a binary to binary
    // conversion saves what the program would.
    const bool bAsStored = IsDocTextPath(strIn) || IsDocTextPath(strOut);
    CDoc doc;
    std::string strReason;
    if (!LoadDocument(strIn, doc, strReason, bAsStored)) {
        PrintError(strIn + ": " + strReason);
        return EXIT_BAD_INPUT;
    }
    if (!SaveDocument(strOut, doc, strReason)) {
        PrintError(strOut + ": " + strReason);
        return EXIT_BAD_INPUT;
    }
    return EXIT_ALL_CONVERGED;
}

} // namespace cli
