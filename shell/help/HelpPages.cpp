/*
 * Loads a folder of HTML help pages and answers keyword and address lookups on it. Load starts
 * from the contents page, follows its local links one level deep and collects each page's title,
 * headings and keywords with regular expressions, not an HTML parser, so pages must keep the
 * attribute order and double quotes these expect. Two maps under the same folded key then serve
 * the index: one gives the file, the other the spelling to show. Lookups find nothing until Load
 * has succeeded.
 */
#include "shell/help/HelpPages.h"

#include <QCollator>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

// Outside any namespace, as Q_INIT_RESOURCE requires.
void InitHelpResources() {
    Q_INIT_RESOURCE(tavo_help);
}

namespace {

// Keys are folded the same way on storing and on lookup, so "  Plan   View " and "plan view" meet
// in one key.
QString Fold(const QString& strKeyword) {
    return strKeyword.simplified().toCaseFolded();
}

QString TitleOf(const QString& strHtml) {
    static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(strHtml);
    return m.hasMatch() ? m.captured(1).simplified() : QString();
}

bool IsExternal(const QString& strHref) {
    // A leading scheme marks an outside address: "mailto:x" matches, while "plan.html#top" and
    // "#top" do not.
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    return re.match(strHref).hasMatch();
}

} // namespace

QString CHelpPages::BuiltInRoot() {
    InitHelpResources();
    return QStringLiteral(":/tavo/help/ru");
}

bool CHelpPages::Load(const QString& strRoot) {
    // Set before the first ReadPage, which builds its path from it. The old contents go first, so
    // a failed load leaves no pages of the former set.
    m_strRoot = strRoot;
    m_pages.clear();
    m_keywordToFile.clear();
    m_keywordText.clear();

    const QString strContents = ReadPage(ContentsFile());
    if (strContents.isEmpty())
        return false;

    // The contents page lists the pages; it is a page of its own too.
    QStringList files{ContentsFile()};
    for (const QString& strLink : LocalLinks(strContents)) {
        // The anchor is cut off, so "plan.html#a" and "plan.html#b" load one page; a bare "#a"
        // leaves an empty name and is skipped.
        const QString strFile = strLink.section('#', 0, 0);
        if (!strFile.isEmpty() && !files.contains(strFile))
            files.append(strFile);
    }
    for (const QString& strFile : files) {
        const QString strHtml = ReadPage(strFile);
        if (strHtml.isEmpty())
            continue; // a broken link; the page set test reports it
        m_pages.append({strFile, TitleOf(strHtml), Sections(strHtml)});
        for (const QString& strKeyword : MetaKeywords(strHtml)) {
            const QString strKey = Fold(strKeyword);
            // The first page that claims a keyword keeps it.
            if (!m_keywordToFile.contains(strKey)) {
                // Both maps are filled together, so the shown spelling comes from the page the
                // keyword leads to.
                m_keywordToFile.insert(strKey, strFile);
                m_keywordText.insert(strKey, strKeyword.simplified());
            }
        }
    }
    return true;
}

QStringList CHelpPages::Keywords() const {
    // The map returns its values in the code-point order of the folded keys; the Russian collator
    // puts them in dictionary order, with "ё" beside "е".
    QStringList keywords = m_keywordText.values();
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(keywords.begin(), keywords.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return keywords;
}

QString CHelpPages::FindPage(const QString& strKeyword) const {
    // An unknown keyword gives value()'s default, an empty string.
    return m_keywordToFile.value(Fold(strKeyword));
}

QUrl CHelpPages::UrlOf(const QString& strTarget) const {
    const QString strPath = m_strRoot + '/' + strTarget.section('#', 0, 0);
    // A resource path starts with ':' and becomes a qrc address: root ":/tavo/help/ru" with
    // "plan.html#a" gives qrc:/tavo/help/ru/plan.html and the fragment "a".
    QUrl url = strPath.startsWith(':') ? QUrl(QStringLiteral("qrc") + strPath)
                                       : QUrl::fromLocalFile(strPath);
    const QString strAnchor = strTarget.section('#', 1);
    if (!strAnchor.isEmpty())
        url.setFragment(strAnchor);
    return url;
}

QString CHelpPages::ReadPage(const QString& strFile) const {
    // Pages lie directly in the root folder, so a name with a slash reads as empty, as does a
    // missing file.
    if (m_strRoot.isEmpty() || strFile.isEmpty() || strFile.contains('/'))
        return QString();
    QFile file(m_strRoot + '/' + strFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList CHelpPages::LocalLinks(const QString& strHtml) {
    // Only href values in double quotes are found; the captured group is the address without them.
    static const QRegularExpression re(QStringLiteral("<a\\s[^>]*href\\s*=\\s*\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto it = re.globalMatch(strHtml); it.hasNext();) {
        const QString strHref = it.next().captured(1);
        if (!IsExternal(strHref))
            links.append(strHref);
    }
    return links;
}

QVector<CHelpPages::Section> CHelpPages::Sections(const QString& strHtml) {
    // The id must be the first attribute of the h2 tag; a heading without one is left out of the
    // sections.
    static const QRegularExpression re(
        QStringLiteral("<h2\\s+id\\s*=\\s*\"([^\"]+)\"[^>]*>(.*?)</h2>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QVector<Section> sections;
    for (auto it = re.globalMatch(strHtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The heading as text, entities and markup resolved.
        const QString strTitle = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
        sections.append({m.captured(1), strTitle.simplified()});
    }
    return sections;
}

QStringList CHelpPages::MetaKeywords(const QString& strHtml) {
    // Expects name before content. For content "a; b;" the split below gives "a", "b" and an empty
    // part, which is dropped.
    static const QRegularExpression re(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"keywords\"\\s+content\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList keywords;
    for (auto it = re.globalMatch(strHtml); it.hasNext();) {
        for (const QString& strPart : it.next().captured(1).split(';')) {
            const QString strKeyword = strPart.simplified();
            if (!strKeyword.isEmpty())
                keywords.append(strKeyword);
        }
    }
    return keywords;
}

bool CHelpPages::HasAnchor(const QString& strHtml, const QString& strAnchor) {
    // Escaped so that a character such as '.' in the anchor matches only itself. The pattern
    // depends on the argument and is therefore built on each call, unlike the static ones above.
    const QString strEscaped = QRegularExpression::escape(strAnchor);
    const QRegularExpression re(QStringLiteral("\\b(id|name)\\s*=\\s*\"") + strEscaped + '"');
    return re.match(strHtml).hasMatch();
}
