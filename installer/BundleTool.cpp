// Build-time tool that makes the installer's payload:
//   tavo_bundle pack ARCHIVE FOLDER          the folder's contents as an install archive
//   tavo_bundle text UTF8_FILE SCRIPT_FILE   a UTF-8 text with LF as a cp1251 script with CR LF
//   tavo_bundle embed PROGRAM OUT ID=FILE... the program with the files as resources
//   tavo_bundle mime OUT                     the shared-mime-info package of the document type
//   tavo_bundle desktop OUT                  the Debian package's desktop entry of the program
#include "installer/EmbeddedResources.h"
#include "installer/Payload.h"
#include "installer/SetupText.h"
#include "installer/Shortcut.h"
#include "platform/CodePage.h"
#include "platform/DesktopIntegration.h"
#include "resources/FixedTexts.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::string& strData) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return bool(out.write(strData.data(), std::streamsize(strData.size())));
}

int Fail(const std::string& strWhat) {
    std::fprintf(stderr, "tavo_bundle: %s\n", strWhat.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string strCommand = argc > 1 ? argv[1] : "";
    if (strCommand == "pack" && argc == 4) {
        std::string strArchive;
        if (!setup::PackFolder(argv[3], strArchive) || !WriteFile(argv[2], strArchive))
            return Fail(std::string("cannot pack ") + argv[3]);
        return 0;
    }
    if (strCommand == "text" && argc == 4) {
        std::string strText, strScript;
        if (!setup::ReadWholeFile(argv[2], strText) || !platform::Utf8ToCp1251(strText, strScript))
            return Fail(std::string("cannot convert ") + argv[2]);
        std::string strOut;
        for (char c : strScript) {
            if (c == '\n')
                strOut += '\r';
            strOut += c;
        }
        return WriteFile(argv[3], strOut) ? 0 : Fail(std::string("cannot write ") + argv[3]);
    }
    if (strCommand == "embed" && argc >= 4) {
        std::map<uint32_t, std::string> resources;
        for (int i = 4; i < argc; ++i) {
            std::string strArg = argv[i];
            size_t nEq = strArg.find('=');
            std::string strData;
            if (nEq == std::string::npos || !setup::ReadWholeFile(strArg.substr(nEq + 1), strData))
                return Fail("cannot read resource " + strArg);
            resources[uint32_t(std::strtoul(strArg.substr(0, nEq).c_str(), nullptr, 10))] = strData;
        }
        return setup::WriteWithResources(argv[2], resources, argv[3])
                   ? 0
                   : Fail(std::string("cannot write ") + argv[3]);
    }
    if (strCommand == "mime" && argc == 3)
        return WriteFile(argv[2], setup::DocumentMimePackage())
                   ? 0
                   : Fail(std::string("cannot write ") + argv[2]);
    if (strCommand == "desktop" && argc == 3)
        return WriteFile(argv[2],
                         platform::ProgramDesktopEntry(res::TXT_DESKTOP_PACKAGE_NAME,
                                                       res::TXT_DESKTOP_PACKAGE_COMMENT, "tavo %f"))
                   ? 0
                   : Fail(std::string("cannot write ") + argv[2]);
    return Fail("usage: tavo_bundle pack ARCHIVE FOLDER | text IN OUT | embed PROGRAM OUT "
                "ID=FILE... | mime OUT | desktop OUT");
}
