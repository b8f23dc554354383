// tavo-cli report: calculate a document and write the results report.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "platform/CodePage.h"

namespace cli {

namespace {

const char* const kHelp =
    "Использование: tavo-cli report ФАЙЛ.tavo [-o ОТЧЕТ.txt] [--encoding cp1251|utf-8]\n"
    "\n"
    "Открывает документ, рассчитывает равновесный состав во всех точках плана так же,\n"
    "как команда «Расчет/Старт» программы, и записывает текстовый отчет о данных\n"
    "и результатах, как команда «Сохранить результаты...». Строки журнала расчета\n"
    "выводятся в поток ошибок (UTF-8); Ctrl+C останавливает расчет.\n"
    "\n"
    "Параметры:\n"
    "  -o, --output ФАЙЛ     записать отчет в ФАЙЛ (по умолчанию — в стандартный вывод)\n"
    "  --encoding КОДИРОВКА  cp1251 (по умолчанию, как у программы) или utf-8\n"
    "  -h, --help            эта справка\n"
    "\n"
    "Коды завершения: 0 — все точки рассчитаны, 1 — в некоторых точках расчет не сошелся\n"
    "(отчет все равно записан), 2 — документ или параметры нельзя использовать,\n"
    "130 — расчет остановлен (Ctrl+C), отчет не записан.\n"
    "\n"
    "Примеры:\n"
    "  tavo-cli report samples/acetic-acid-titration.tavo -o acetic.txt\n"
    "  tavo-cli report samples/phosphoric-acid-buffer.tavo --encoding utf-8 | less\n";

} // namespace

int ReportCommand(const Args& args) {
    COptions opt;
    if (!opt.Parse(args, {{"-o", "--output", true}, {nullptr, "--encoding", true}, {"-h", "--help", false}})) {
        PrintError("report: " + opt.m_strError + " (справка: tavo-cli report --help)");
        return EXIT_BAD_INPUT;
    }
    if (opt.Has("--help")) {
        PrintOut(kHelp);
        return EXIT_ALL_CONVERGED;
    }
    if (opt.m_aPositional.size() != 1) {
        PrintError("report: нужен ровно один файл документа (справка: tavo-cli report --help)");
        return EXIT_BAD_INPUT;
    }
    bool bEncodingOk = true;
    const bool bUtf8 = ParseEncoding(opt.Get("--encoding", "cp1251"), bEncodingOk);
    if (!bEncodingOk) {
        PrintError("report: неизвестная кодировка «" + opt.Get("--encoding") + "» (cp1251 или utf-8)");
        return EXIT_BAD_INPUT;
    }
    const std::string strFile = opt.m_aPositional[0];

    CCliDocument doc;
    std::string strReason;
    if (!LoadDocument(strFile, doc, strReason) || !CheckCalculable(doc.System(), strReason)) {
        PrintError(strFile + ": " + strReason);
        return EXIT_BAD_INPUT;
    }
    const int nResult = Calculate(doc.System());
    if (nResult == EXIT_INTERRUPTED || nResult == EXIT_BAD_INPUT)
        return nResult;

    std::string strReport = ReportText(doc);
    if (bUtf8)
        strReport = platform::Cp1251ToUtf8(strReport);
    if (!WriteOutput(opt.Get("--output"), strReport, strReason)) {
        PrintError(strReason);
        return EXIT_BAD_INPUT;
    }
    return nResult;
}

} // namespace cli
