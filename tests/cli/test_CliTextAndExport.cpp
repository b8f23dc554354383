// tavo-cli convert to and from the text form, and tavo-cli export.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

using namespace clitest;

namespace {

// Runs tavo-cli through RunCli and judges it by its exit code, its messages and the bytes of the
// files it leaves. The conversion tests go from binary to text and back and compare whole files,
// so a value lost or changed on the way shows up. The export tests look at the start of each
// output, then at requests that must be refused with exit code 2. Tests that write files put them
// in a CTempDir.
bool Contains(const std::string& str, const std::string& strPart) {
    return str.find(strPart) != std::string::npos;
}

// A folder that cannot be opened adds no paths and reports nothing, so the caller has to check how
// many came back. The order is whatever readdir gives.
std::vector<std::string> Documents() {
    std::vector<std::string> paths;
    for (const std::string& strDir : {std::string(TAVO_SOURCE_DIR) + "/samples",
                                      std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/documents"}) {
        DIR* pDir = opendir(strDir.c_str());
        // pDir does not change inside the loop: the condition only skips a folder that failed to
        // open, and the break on a null entry ends the reading.
        while (pDir != nullptr) {
            const dirent* pEntry = readdir(pDir);
            if (pEntry == nullptr)
                break;
            const std::string strName = pEntry->d_name;
            // The size check keeps the substr start in range and leaves out a file named just
            // ".tavo". For "a.tavo" the size is 6 and the last five characters start at 1.
            if (strName.size() > 5 && strName.substr(strName.size() - 5) == ".tavo")
                paths.push_back(strDir + "/" + strName);
        }
        if (pDir != nullptr)
            closedir(pDir);
    }
    return paths;
}

TEST(CliConvert, EveryDocumentToTextAndBackIsTheSameFile) {
    const std::vector<std::string> docs = Documents();
    // Without a lower bound the loop below would pass with nothing to convert. It is a minimum, so
    // more documents can be added freely.
    ASSERT_GE(docs.size(), 7u);
    for (const std::string& strDoc : docs) {
        SCOPED_TRACE(strDoc);
        CTempDir dir;
        const std::string strText = dir.File("doc.tvt"), strBack = dir.File("back.tavo");
        Result r = RunCli({"convert", strDoc, "-o", strText});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        r = RunCli({"convert", strText, "-o", strBack});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_EQ(ReadAll(strBack), ReadAll(strDoc));
    }
}

TEST(CliConvert, TextSampleIsTheBinarySample) {
    CTempDir dir;
    const std::string strOut = dir.File("copper.tavo");
    const Result r = RunCli({"convert", Sample("copper-glycine.tvt"), "-o", strOut});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // The two samples are a pair: a change to one of them needs the same change in the other.
    EXPECT_EQ(ReadAll(strOut), ReadAll(Sample("copper-glycine.tavo")));
}

TEST(CliConvert, EveryCommandTakesTheTextForm) {
    const Result fromText = RunCli({"report", Sample("copper-glycine.tvt")});
    const Result fromBinary = RunCli({"report", Sample("copper-glycine.tavo")});
    ASSERT_EQ(fromText.nExit, 0) << fromText.strErr;
    // Standard output may not depend on which of the two files was read, so a report that printed
    // its input's name would fail here.
    EXPECT_EQ(fromText.strOut, fromBinary.strOut);
}

TEST(CliConvert, BadTextNamesTheFileAndTheLine) {
    CTempDir dir;
    const std::string strBad = dir.File("bad.tvt");
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the program reads it. The "x" stands on the fifth line, counting the header and
        // both section lines.
        std::ofstream(strBad, std::ios::binary)
            << "tavo-document 1\n[components]\n\"H^+\" 1\n[species]\n\"OH^-\" -1 -14 x\n";
    }
    const Result r = RunCli({"convert", strBad, "-o", dir.File("out.tavo")});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_TRUE(Contains(r.strErr, strBad + ": строка 5: ожидается число, а не «x»")) << r.strErr;
    struct stat st;
    EXPECT_NE(stat(dir.File("out.tavo").c_str(), &st), 0); // nothing written
}

TEST(CliExport, EverySampleToCsvAndXlsx) {
    for (const char* pszSample : {"acetic-acid-titration.tavo", "copper-glycine.tavo",
                                  "edta-ca-mg-activity.tavo", "phosphoric-acid-buffer.tavo",
                                  "copper-glycine.tvt"}) {
        SCOPED_TRACE(pszSample);
        CTempDir dir;
        // No format is passed: the suffix of the output name alone selects it.
        for (const char* pszOut : {"r.csv", "r.xlsx"}) {
            const std::string strOut = dir.File(pszOut);
            const Result r = RunCli({"export", Sample(pszSample), "-o", strOut});
            ASSERT_EQ(r.nExit, 0) << r.strErr;
            const std::string strBytes = ReadAll(strOut);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (std::string(pszOut) == "r.csv")
                EXPECT_EQ(strBytes.rfind("Точка,", 0), 0u);
            else
                EXPECT_EQ(strBytes.rfind("PK", 0), 0u); // a zip
        }
    }
    // One table alone.
    CTempDir dir;
    const Result r = RunCli({"export", Sample("acetic-acid-titration.tavo"), "--table", "plan", "-o",
                             dir.File("plan.csv")});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // The volume heading holds a comma and is therefore quoted; the others stay bare.
    EXPECT_EQ(ReadAll(dir.File("plan.csv")).rfind("Точка,\"V, л\",C(H+),C(Ac-)\r\n", 0), 0u);
}

TEST(CliExport, UnusableRequestsExitWithTwoAndWriteNothing) {
    CTempDir dir;
    const std::string strDoc = dir.File("doc.tavo");
    {
        // The cases work on a copy, so an export that did overwrite its input would not damage the
        // sample.
        std::ofstream(strDoc, std::ios::binary) << ReadAll(Sample("acetic-acid-titration.tavo"));
    }
    const std::string strLink = dir.File("doc.csv");
    // The link has an accepted suffix and a path different from the input's, so comparing path
    // strings would not reveal that both are one file.
    ASSERT_EQ(symlink(strDoc.c_str(), strLink.c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        std::string strInMessage;
    } cases[] = {
        {{"export", strDoc}, "-o"},
        {{"export", strDoc, "-o", dir.Path() + "/r.txt"}, ".xlsx"},
        {{"export", strDoc, "-o", dir.Path() + "/r.csv", "--table", "all2"}, "«all2»"},
        {{"export", strDoc, "-o", dir.Path() + "/r.csv", "--table", "solids"}, "нет твердых фаз"},
        {{"export", strDoc, "-o", strLink}, "вывод не может идти в сам входной файл"},
        {{"export", dir.Path() + "/none.tavo", "-o", dir.Path() + "/r.csv"}, "none.tavo"},
        {{"export", strDoc, "-o", dir.Path() + "/no/such/r.csv"}, "no/such/r.csv"},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.nExit, 2) << c.args.back();
        EXPECT_TRUE(Contains(r.strErr, c.strInMessage)) << r.strErr;
    }
    // Checked after all the cases, since the one with the link aims its output at this very file.
    EXPECT_EQ(ReadAll(strDoc), ReadAll(Sample("acetic-acid-titration.tavo")));
    struct stat st;
    EXPECT_NE(stat((dir.Path() + "/r.csv").c_str(), &st), 0);
}

} // namespace
