// The help page set: a folder of HTML pages (built into the program as Qt
// resources, or installed beside it) with a contents page and a keyword index.
// Each page names its keywords in <meta name="keywords" content="a; b">.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

/// Registers the pages and the About picture built into the program (they live
/// in a static library, whose resources the linker keeps only when asked).
void InitHelpResources();

class CHelpPages {
public:
    struct Section {
        QString strAnchor; ///< id of the section's heading
        QString strTitle;  ///< text of the heading
    };
    struct Page {
        QString strFile;           ///< file name inside the folder, e.g. "plan.html"
        QString strTitle;          ///< the page's <title>
        QVector<Section> sections; ///< its <h2 id="..."> headings, in order
    };

    /// The pages built into the program (registers them first).
    static QString BuiltInRoot();
    /// File name of the contents page inside the folder.
    static QString ContentsFile() { return QStringLiteral("index.html"); }

    /// Reads the page set in strRoot (a folder path, ":/..." for resources).
    /// False when the contents page cannot be read; the set is then empty.
    bool Load(const QString& strRoot);

    const QString& Root() const { return m_strRoot; }
    QString ContentsPath() const { return m_strRoot + '/' + ContentsFile(); }
    /// Pages in the order the contents page lists them.
    const QVector<Page>& Pages() const { return m_pages; }
    /// Every keyword, sorted for the index.
    QStringList Keywords() const;
    /// File of the page a keyword leads to (case and outer blanks ignored);
    /// empty when no page carries it.
    QString FindPage(const QString& strKeyword) const;
    /// Address of a page file for the help browser; strTarget may end in
    /// "#anchor".
    QUrl UrlOf(const QString& strTarget) const;
    /// Text of a page file, empty when it cannot be read.
    QString ReadPage(const QString& strFile) const;

    /// The local targets of the links of a page ("file.html" or
    /// "file.html#anchor"; "#anchor" inside the page itself), in order.
    static QStringList LocalLinks(const QString& strHtml);
    /// The headings <h2 id="..."> of a page, in order.
    static QVector<Section> Sections(const QString& strHtml);
    /// Keywords of a page's meta tag.
    static QStringList MetaKeywords(const QString& strHtml);
    /// True when strHtml defines the anchor (id= or name=).
    static bool HasAnchor(const QString& strHtml, const QString& strAnchor);

private:
    QString m_strRoot;
    QVector<Page> m_pages;
    QMap<QString, QString> m_keywordToFile; // folded keyword -> file
    QMap<QString, QString> m_keywordText;   // folded keyword -> as written
};
