// "Экспорт результатов..." and documents in the text form, through the
// main window as a user reaches them.
#include "ShellFixture.h"

#include "export/ResultsExport.h"
#include "model/DocFile.h"
#include "model/DocText.h"
#include "shell/ExportResultsDlg.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTimer>

#include <unistd.h>

using namespace shelltest;

namespace {

// The tests compare whole files byte for byte. Read gives an empty array for a file that cannot be
// opened, so an output that was never written fails its comparison instead of ending the test.
class ExportAndText : public ShellTest {
protected:
    QString Place(const char* pszName) { return m_places.filePath(QString::fromUtf8(pszName)); }
    QByteArray Read(const QString& strPath) {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Serialises the open document in memory, in the binary form, so that it can be compared with
    // a .tavo sample without saving it first.
    QByteArray StoredDocument() {
        std::vector<uint8_t> bytes;
        StoreDocument(Doc().m_system, Doc().m_graphics, bytes);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }
};

// The two copper-glycine samples must hold the same document: the text one is opened, and its
// binary form has to equal the .tavo file byte for byte.
TEST_F(ExportAndText, TextDocumentsOpenAndSaveByTheirSuffix) {
    ASSERT_TRUE(Start());
    QString strAnswer = QString::fromStdString(Sample("copper-glycine.tvt"));
    // strAnswer is captured by reference, so assigning to it later changes what the dialog answers
    // for the open and save commands that follow, with no need to install a new function.
    Frame().SetPathDialog([&](int, const QString&) { return strAnswer; });
    ASSERT_TRUE(Frame().ExecuteCommand(57601));
    ASSERT_TRUE(Messages().empty()) << Messages()[0];
    EXPECT_EQ(StoredDocument(), Read(QString::fromStdString(Sample("copper-glycine.tavo"))));
    EXPECT_EQ(Frame().windowTitle(), U("copper-glycine.tvt - Lorin"));

    // Saved under a .tvt name the document is text, under .tavo binary.
    strAnswer = Place("copy.tvt");
    ASSERT_TRUE(Frame().ExecuteCommand(57604));
    EXPECT_EQ(Read(Place("copy.tvt")).toStdString(),
              FormatDocText(Doc().m_system, Doc().m_graphics));
    strAnswer = Place("copy.tavo");
    ASSERT_TRUE(Frame().ExecuteCommand(57604));
    EXPECT_EQ(Read(Place("copy.tavo")), Read(QString::fromStdString(Sample("copper-glycine.tavo"))));

    // A damaged text names its line and leaves the open document as it was.
    {
        QFile bad(Place("bad.tvt"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("tavo-document 1\n[components]\n\"H^+\" one\n");
    }
    strAnswer = Place("bad.tvt");
    EXPECT_FALSE(Frame().OpenDocumentFile(strAnswer));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("строка 3: ожидается число, а не «one»"), std::string::npos)
        << Messages()[0];
    // The path is that of the last save, not of the sample opened first: saving under a new name
    // moved the document there, and the failed open did not change it.
    EXPECT_EQ(Doc().GetPathName(), Place("copy.tavo").toStdString());
}

TEST_F(ExportAndText, ExportWritesTheChosenFormatBesideTheDocument) {
    const QString strDoc = Place("run.tavo");
    // The document is a copy in the temporary folder, so the name suggested beside it falls there
    // too and the sample itself is never the target.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("acetic-acid-titration.tavo")), strDoc));
    ASSERT_TRUE(Start({strDoc}));
    EXPECT_FALSE(Frame().GetCommandState(33060).m_bEnabled); // no results yet
    // Command 32771 starts the calculation and FinishRun waits for its end; only then does the
    // export command 33060 become enabled.
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    FinishRun();
    ASSERT_TRUE(Frame().GetCommandState(33060).m_bEnabled);

    int nKind = -1;
    QString strSuggested;
    // The path is asked for after the format, so the suggestion already carries the suffix of the
    // chosen format: run.tavo with CSV gives run.csv.
    Frame().SetPathDialog([&](int nAsked, const QString& strDefault) {
        nKind = nAsked;
        strSuggested = strDefault;
        return Place("out"); // no suffix: the format's is added
    });
    Frame().SetExportDialog([](int& nFormat, int& nTable) {
        nFormat = EXPORT_CSV;
        nTable = EXPORT_ALL;
        return true;
    });
    ASSERT_TRUE(Frame().ExecuteCommand(33060));
    EXPECT_EQ(nKind, 3);
    EXPECT_EQ(strSuggested, Place("run.csv"));
    EXPECT_EQ(Read(Place("out.csv")).toStdString(),
              FormatResultsCsv(BuildResultsTables(Doc().m_system, EXPORT_ALL, false).front()));

    // The export never replaces the document, not even through a link.
    ASSERT_EQ(symlink(strDoc.toStdString().c_str(), Place("link.csv").toStdString().c_str()), 0);
    // The link has a different name and the right suffix, so comparing path strings would not show
    // that it leads to run.tavo.
    Frame().SetPathDialog([&](int, const QString&) { return Place("link.csv"); });
    // The command returns true even when the export is refused; the refusal is seen in the message
    // and in the untouched file.
    ASSERT_TRUE(Frame().ExecuteCommand(33060));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("на место самого документа"), std::string::npos);
    EXPECT_EQ(Read(strDoc), Read(QString::fromStdString(Sample("acetic-acid-titration.tavo"))));
}

TEST_F(ExportAndText, EverySampleExportsInBothFormats) {
    ASSERT_TRUE(Start());
    int nFormat = EXPORT_CSV;
    Frame().SetExportDialog([&](int& nChosen, int& nTable) {
        nChosen = nFormat;
        nTable = EXPORT_ALL;
        return true;
    });
    // All samples go through one window, so each open also has to replace the previous document
    // together with its results.
    for (const char* pszSample : {"acetic-acid-titration.tavo", "copper-glycine.tavo",
                                  "edta-ca-mg-activity.tavo", "phosphoric-acid-buffer.tavo",
                                  "copper-glycine.tvt"}) {
        SCOPED_TRACE(pszSample);
        ASSERT_TRUE(Frame().OpenDocumentFile(QString::fromStdString(Sample(pszSample))));
        ASSERT_TRUE(Frame().ExecuteCommand(32771));
        FinishRun();
        for (int n : {EXPORT_CSV, EXPORT_XLSX}) {
            nFormat = n;
            const QString strOut = Place(n == EXPORT_CSV ? "each.csv" : "each.xlsx");
            // The output name is the same for every sample. Without the removal, a file left by
            // the previous one could satisfy the check for "PK" when nothing was written.
            QFile::remove(strOut);
            Frame().SetPathDialog([&](int, const QString&) { return strOut; });
            ASSERT_TRUE(Frame().ExecuteCommand(33060));
            const QByteArray bytes = Read(strOut);
            // CSV is compared in full with the formatter's own output. An .xlsx file is a ZIP
            // archive, so only its first two bytes, "PK", are checked.
            if (n == EXPORT_CSV)
                EXPECT_EQ(bytes.toStdString(),
                          FormatResultsCsv(BuildResultsTables(Doc().m_system, EXPORT_ALL, false).front()));
            else
                EXPECT_TRUE(bytes.startsWith("PK"));
        }
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportAndText, TheDialogIsAnsweredWithKeysAndMouse) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("phosphoric-acid-buffer.tavo"))}));
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    FinishRun();
    Frame().SetPathDialog([&](int, const QString& strDefault) {
        EXPECT_TRUE(strDefault.endsWith(U(".xlsx"))) << strDefault.toStdString();
        return Place("book.xlsx");
    });
    bool bSeen = false;
    // The timer must be set before the command: the export dialog is modal and ExecuteCommand does
    // not return until it is answered, so the lambda runs inside the dialog's event loop. A
    // failing ASSERT there leaves only the lambda, which is why bSeen is checked afterwards.
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CExportResultsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        bSeen = true;
        // It offers the last choice of the run; start from CSV and the first table.
        QTest::mouseClick(pDlg->GetCsvButton(), Qt::LeftButton);
        pDlg->GetTableBox()->setCurrentIndex(0);
        const QString strAllCsv = pDlg->GetTableBox()->itemText(0);
        QTest::mouseClick(pDlg->GetXlsxButton(), Qt::LeftButton);
        EXPECT_NE(pDlg->GetTableBox()->itemText(0), strAllCsv); // "all" means sheets now
        pDlg->GetTableBox()->setFocus();
        // Two presses of Down from entry 0 lead to entry 2, which must be EXPORT_LG; a new entry
        // above it in the box would break this step.
        QTest::keyClick(pDlg->GetTableBox(), Qt::Key_Down);
        QTest::keyClick(pDlg->GetTableBox(), Qt::Key_Down);
        EXPECT_EQ(pDlg->GetTable(), EXPORT_LG);
        QTest::keyClick(pDlg, Qt::Key_Return);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(33060));
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Read(Place("book.xlsx")).startsWith("PK"));
}

// The solids' table is offered for a system with solid phases alone; chosen
// once, it is not offered to a system without them, whose choice is then "all".
TEST_F(ExportAndText, TheSolidsTableIsOfferedWhenTheSystemHasSolids) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("copper-glycine.tavo"))}));
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    FinishRun();
    // A reference to the live document: the solid added below is seen by the dialog and the export
    // without another run, and its results are filled in by hand.
    CSystem& sys = Doc().m_system;
    // One coefficient for each component, all zero but the first. The constant is given as a
    // natural logarithm, -8.7 times ln 10, about -20.03.
    std::vector<double> row(static_cast<size_t>(sys.m_nComponents), 0.0);
    row[0] = 1;
    sys.m_Solids.Add("Cu(OH)_2(s)", row.data(), sys.m_nComponents, -8.7 * TAVO_LN10);
    // Called with the number of points before the loop, which writes one amount and one index for
    // each of them.
    sys.m_Solids.ClearResults(sys.m_nPoints);
    for (int p = 0; p < sys.m_nPoints; ++p) {
        // Point 0 has no solid and an index of -0.5, below saturation; from point 1 on the solid
        // is present and the index is 0. Point 3, for example, gets an amount of 3e-4.
        sys.m_Solids.m_aAmount[p] = 1e-4 * p;
        sys.m_Solids.m_aSI[p] = p > 0 ? 0.0 : -0.5;
    }
    Frame().SetPathDialog([&](int, const QString&) { return Place("solids.csv"); });
    int nOffered = 0;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CExportResultsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        nOffered = pDlg->GetTableBox()->count();
        QTest::mouseClick(pDlg->GetCsvButton(), Qt::LeftButton);
        pDlg->GetTableBox()->setFocus();
        // End goes to the last entry, so the solids' table has to stand after all the others.
        QTest::keyClick(pDlg->GetTableBox(), Qt::Key_End);
        EXPECT_EQ(pDlg->GetTable(), EXPORT_SOLIDS);
        QTest::keyClick(pDlg, Qt::Key_Return);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(33060));
    EXPECT_EQ(nOffered, 6);
    const std::string strCsv = Read(Place("solids.csv")).toStdString();
    EXPECT_EQ(strCsv, FormatResultsCsv(BuildResultsTables(sys, EXPORT_SOLIDS, false).front()));
    // The column heading drops the index mark of the stored name: "Cu(OH)_2(s)" is written as
    // "Cu(OH)2(s)".
    EXPECT_NE(strCsv.find("SI(Cu(OH)2(s))"), std::string::npos) << strCsv;

    // Takes out the solid added above, so the box goes from six entries to five while the last
    // choice is still the solids' table.
    sys.m_Solids.Remove(0);
    Frame().SetPathDialog([&](int, const QString&) { return Place("plain.csv"); });
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CExportResultsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        nOffered = pDlg->GetTableBox()->count();
        EXPECT_EQ(pDlg->GetTable(), EXPORT_ALL);
        // Accepted without touching the format: CSV is remembered from the previous export, and
        // the comparison of plain.csv below relies on that.
        QTest::keyClick(pDlg, Qt::Key_Return);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(33060));
    EXPECT_EQ(nOffered, 5);
    EXPECT_EQ(Read(Place("plain.csv")).toStdString(),
              FormatResultsCsv(BuildResultsTables(sys, EXPORT_ALL, false).front()));
    EXPECT_TRUE(Messages().empty());
}

} // namespace
