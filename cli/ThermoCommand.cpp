// tavo-cli thermo: the table of conditional constants, activities or
// activity coefficients of an activity-mode document.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "calc/Thermo.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <cstring>

namespace cli {

namespace {

const char* const kHelp =
    "Использование: tavo-cli thermo ФАЙЛ.tavo [-o ФАЙЛ] [--point N] [--transpose]\n"
    "                      [--format Ф] [--quantity lgk|a|gamma] [--encoding cp1251|utf-8]\n"
    "\n"
    "Открывает документ с расчетом коэффициентов активности, рассчитывает его так же,\n"
    "как команда «Расчет/Старт» программы, и выводит таблицу окна\n"
    "«Термодинамические параметры системы»: по строке на точку плана, по столбцу на частицу,\n"
    "значения разделены табуляцией. Строки журнала расчета выводятся в поток ошибок.\n"
    "\n"
    "Параметры:\n"
    "  -o, --output ФАЙЛ     записать таблицу в ФАЙЛ (по умолчанию — в стандартный вывод)\n"
    "  --quantity ВЕЛИЧИНА   lgk — «реальные» (условные) константы равновесий (по умолчанию),\n"
    "                        a — термодинамические активности частиц,\n"
    "                        gamma — коэффициенты активности частиц\n"
    "  --point N             только точка N (от 1 до числа точек; по умолчанию все точки)\n"
    "  --transpose           транспонировать: по строке на частицу\n"
    "  --format Ф            формат чисел: %g (по умолчанию), %G, %f, %.2f, %12.8f, %e, %.2e\n"
    "  --encoding КОДИРОВКА  cp1251 (по умолчанию, как у программы) или utf-8\n"
    "  -h, --help            эта справка\n"
    "\n"
    "Коды завершения: 0 — все точки рассчитаны, 1 — в некоторых точках расчет не сошелся,\n"
    "2 — документ или параметры нельзя использовать, 130 — расчет остановлен (Ctrl+C).\n"
    "\n"
    "Примеры:\n"
    "  tavo-cli thermo samples/edta-ca-mg-activity.tavo --encoding utf-8\n"
    "  tavo-cli thermo samples/edta-ca-mg-activity.tavo --quantity gamma --point 5 --transpose\n"
    "  tavo-cli thermo samples/edta-ca-mg-activity.tavo --format %.2f -o lgk.txt\n";

} // namespace

int ThermoCommand(const Args& args) {
    COptions opt;
    const int nExit = ParseCommandLine("thermo", kHelp, args,
                                       {{"-o", "--output", true},
                                        {nullptr, "--point", true},
                                        {nullptr, "--transpose", false},
                                        {nullptr, "--format", true},
                                        {nullptr, "--quantity", true},
                                        {nullptr, "--encoding", true},
                                        {"-h", "--help", false}},
                                       opt);
    if (nExit >= 0)
        return nExit;
    const std::string strFile = opt.m_aPositional[0];

    const std::string strQuantity = opt.Get("--quantity", "lgk");
    int q = -1;
    if (strQuantity == "lgk")
        q = TQ_LGK;
    else if (strQuantity == "a")
        q = TQ_ACTIVITY;
    else if (strQuantity == "gamma")
        q = TQ_GAMMA;
    if (q < 0) {
        PrintError("thermo: неизвестная величина «" + strQuantity + "» (lgk, a или gamma)");
        return EXIT_BAD_INPUT;
    }
    // Only the seven formats of the table are accepted, never a format of the
    // caller's own: the text is handed to printf.
    const std::string strFormat = opt.Get("--format", "%g");
    int nFormat = -1;
    for (int i = 0; i < THERMO_FORMATS; ++i)
        if (strFormat == g_aThermoFormats[i])
            nFormat = i;
    if (nFormat < 0) {
        PrintError("thermo: неизвестный формат «" + strFormat +
                   "» (%g, %G, %f, %.2f, %12.8f, %e или %.2e)");
        return EXIT_BAD_INPUT;
    }
    bool bUtf8 = false;
    if (!GetOutputEncoding("thermo", opt, bUtf8))
        return EXIT_BAD_INPUT;

    CCliDocument doc;
    CSystem& sys = doc.System();
    if (!OpenDocument(strFile, doc))
        return EXIT_BAD_INPUT;
    if ((sys.m_nFlags & SF_ACTIVITY) == 0) {
        PrintError(strFile + ": в документе не включен расчет коэффициентов активности "
                             "(вкладка «коэффициенты активности» пункта меню «Расчет/Параметры»)");
        return EXIT_BAD_INPUT;
    }
    int nShownPoint = 0;
    if (opt.Has("--point")) {
        nShownPoint = ParseThermoPoint(opt.Get("--point").c_str(), sys.m_nPoints);
        if (nShownPoint < 1) {
            PrintError(strFile + ": номер точки «" + opt.Get("--point") + "» вне пределов 1.." +
                       std::to_string(sys.m_nPoints));
            return EXIT_BAD_INPUT;
        }
    }

    const int nResult = Calculate(sys);
    if (!HasResults(nResult))
        return nResult;

    CThermoTables tables;
    ComputeThermoTables(sys, tables);
    std::string strText;
    FormatThermoText(sys, tables, q, nShownPoint, opt.Has("--transpose"), nFormat, strText);
    if (bUtf8)
        strText = platform::Cp1251ToUtf8(strText);
    return FinishOutput(opt.Get("--output"), strText, nResult);
}

} // namespace cli
