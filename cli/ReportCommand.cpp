// tavo-cli report: calculate a document and write the results report.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "model/Report.h"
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
    const int nExit = ParseCommandLine(
        "report", kHelp, args,
        {{"-o", "--output", true}, {nullptr, "--encoding", true}, {"-h", "--help", false}}, opt);
    if (nExit >= 0)
        return nExit;
    bool bUtf8 = false;
    if (!GetOutputEncoding("report", opt, bUtf8))
        return EXIT_BAD_INPUT;

    CCliDocument doc;
    if (!OpenDocument(opt.m_aPositional[0], doc))
        return EXIT_BAD_INPUT;
    CReportWhileRunning report(doc.System());
    const int nResult = Calculate(doc.System(), &report);
    if (!HasResults(nResult))
        return nResult;

    std::string strReport = report.Finish();
    if (bUtf8)
        strReport = platform::Cp1251ToUtf8(strReport);
    return FinishOutput(opt.Get("--output"), strReport, nResult);
}

} // namespace cli
