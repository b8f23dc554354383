// Names in headers and lists drawn as formulas: a marked-up name is drawn
// narrower than its raw markup (its markers gone, its scripts small), a plain
// text exactly as Qt draws it, and the models keep the raw names.
#include "graphs/ui/FormulaViews.h"

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The smallest rectangle of img holding every dark pixel: the drawn text.
QRect InkRect(const QImage& img) {
    QRect rc;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 96)
                rc |= QRect(x, y, 1, 1);
    return rc;
}

int InkWidth(const QImage& img) {
    return InkRect(img).width();
}

// The drawn text alone, wherever it sits in its row.
QImage Ink(const QImage& img) {
    return img.copy(InkRect(img)).convertToFormat(QImage::Format_RGB32);
}

// The horizontal header of a one-column table headed strText, drawn by a
// formula header or by Qt's own.
QImage HeaderImage(const QString& strText, bool bFormula) {
    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderItem(0, new QStandardItem(strText));
    QTableView table;
    if (bFormula)
        table.setHorizontalHeader(new CFormulaHeader(Qt::Horizontal, &table));
    table.setModel(&model);
    table.horizontalHeader()->resizeSection(0, 200);
    table.resize(260, 120);
    table.show();
    return table.horizontalHeader()->grab().toImage();
}

QImage ListImage(const QString& strText, bool bFormula) {
    QListWidget list;
    list.addItem(strText);
    if (bFormula)
        list.setItemDelegate(new CFormulaItemDelegate(&list));
    list.resize(220, 60);
    list.show();
    return list.viewport()->grab().toImage();
}

TEST(FormulaViews, MarkedUpNamesAreDrawnAsFormulasPlainTextsAsUsual) {
    struct Case {
        const char* pszText;
        bool bMarkup;
    };
    const Case cases[] = {
        {"H_2PO_4^-", true}, {"Cu^{2+}", true}, {"lgK", false}, {"Vt", false}, {"Ci/Ck", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        const QString strText = QString::fromUtf8(c.pszText);
        EXPECT_EQ(HasFormulaMarkup(strText), c.bMarkup);
        for (bool bHeader : {true, false}) {
            const QImage imgFormula =
                bHeader ? HeaderImage(strText, true) : ListImage(strText, true);
            const QImage imgPlain =
                bHeader ? HeaderImage(strText, false) : ListImage(strText, false);
            ASSERT_GT(InkWidth(imgPlain), 0);
            if (c.bMarkup) {
                EXPECT_GT(InkWidth(imgFormula), 0);
                EXPECT_LT(InkWidth(imgFormula), InkWidth(imgPlain)) << "header " << bHeader;
            } else {
                EXPECT_EQ(Ink(imgFormula), Ink(imgPlain)) << "header " << bHeader;
            }
        }
    }
}

TEST(FormulaViews, TheComboBoxShowsItsItemAsAFormulaAndKeepsTheRawText) {
    QComboBox plain, formula;
    for (QComboBox* p : {&plain, &formula}) {
        p->addItems({QStringLiteral("H_2PO_4^-"), QStringLiteral("OH^-")});
        p->resize(180, p->sizeHint().height());
        p->show();
    }
    ShowFormulasIn(&formula);
    EXPECT_EQ(formula.currentText(), QStringLiteral("H_2PO_4^-"));
    EXPECT_LT(InkWidth(formula.grab().toImage().copy(0, 0, 120, formula.height())),
              InkWidth(plain.grab().toImage().copy(0, 0, 120, plain.height())));
}

} // namespace
