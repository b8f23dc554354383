/*
 * Answers Qt's translation lookups from a short fixed table, matching context and source text
 * exactly.
 */
#include "shell/QtTextsRu.h"

#include <cstring>

namespace {

struct CQtText {
    const char* pszContext;
    const char* pszSource;
    const char* pszRussian;
};

// The file dialog's type column of Qt 6, whose context the Russian catalogue
// of Qt predates.
const CQtText kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "%1 File", "Файл %1"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
};

} // namespace

// A null QString tells Qt that this translator has no answer, so the other installed ones are
// tried. "%1" must survive in a translation, since Qt fills it in afterwards.
QString CQtTextsRu::translate(const char* pszContext, const char* pszSource,
                              const char* /*pszDisambiguation*/, int /*n*/) const {
    if (pszContext == nullptr || pszSource == nullptr)
        return QString();
    for (const CQtText& t : kTexts)
        if (std::strcmp(pszContext, t.pszContext) == 0 && std::strcmp(pszSource, t.pszSource) == 0)
            return QString::fromUtf8(t.pszRussian);
    return QString();
}
