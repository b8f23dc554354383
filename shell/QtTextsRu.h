// Russian for the few texts of Qt's own dialogs that Qt's Russian translation
// leaves in English (the file dialog's "Folder" type column, among them).
#pragma once

#include <QTranslator>

class CQtTextsRu : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* pszContext, const char* pszSource,
                      const char* pszDisambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};
