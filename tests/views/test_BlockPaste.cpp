// Pasting a block of numbers into the plan and the volumes and pX grids.
#include "GridTestUtil.h"

#include "resources/StringTable.h"
#include "views/PlanGridModel.h"
#include "views/VolumesGridModel.h"

#include <string>

using gridtest::GridTest;
using gridtest::Sel;

namespace {

TEST_F(GridTest, SpreadsheetBlockRoundTrip) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.SetView(&m_view);
    m.Refresh();
    // As a spreadsheet copies it: CR LF after every row, the last one too.
    // Four rows from the second of three points: two points more, if the
    // user says so.
    const char* const pszBlock = "0.1\t1e-3\r\n 0.2 \t2E-3\r\n0.3\t-0\r\n4\t5\r\n";
    const tavo_test::CSnapshot before = tavo_test::Take(m_doc.m_system);
    m_messages.m_nReply = platform::MSG_IDNO;
    EXPECT_FALSE(m.PasteBlock(Sel(2, 1), pszBlock));
    EXPECT_TRUE(tavo_test::Same(tavo_test::Take(m_doc.m_system), before));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(
        m_messages.m_entries[0].strText,
        platform::Utf8ToCp1251("В блоке строк 4, а от текущей строки до конца плана точек 2.\n"
                               "Добавить в план недостающие точки (2)?"));
    EXPECT_EQ(m_messages.m_entries[0].nButtons, platform::MSG_YESNO);
    m_messages.m_nReply = platform::MSG_IDYES;
    ASSERT_TRUE(m.PasteBlock(Sel(2, 1), pszBlock));
    EXPECT_EQ(m_messages.m_entries.size(), 2u); // asked again
    m_messages.m_entries.clear();
    m.Refresh();
    ASSERT_EQ(m.GetRows(), 6); // the plan grew by two points
    EXPECT_EQ(m.CopyBlock(Sel(1, 1, 5, 2)), "0.01\t0.005\n0.1\t0.001\n0.2\t0.002\n0.3\t-0\n4\t5");
    // What the grid copies pastes back the same.
    const std::string strBlock = m.CopyBlock(Sel(2, 1, 3, 2));
    ASSERT_TRUE(m.PasteBlock(Sel(4, 1), strBlock));
    EXPECT_EQ(m.CopyBlock(Sel(4, 1, 5, 2)), strBlock);
    EXPECT_TRUE(m_messages.m_entries.empty());
}

TEST_F(GridTest, ABadCellRefusesTheWholeBlock) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.Refresh();
    const tavo_test::CSnapshot before = tavo_test::Take(m_doc.m_system);
    struct Case {
        const char* pszBlock;
        const char* pszWhere; // the part of the message that names the cell
    } cases[] = {
        {"1\t2\n3\t1,5,0\n", "строка 3, столбец \"B^{2-}\", текст \"1,5,0\""},
        {"1\t2\n3\n4\t5", "строка 3, столбец \"B^{2-}\", текст \"\""}, // a short row
        {"x\t2", "строка 2, столбец \"H^+\", текст \"x\""},
        {"1\t2\n1\t2\n1\t2\nnan\t2", "строка 5, столбец \"H^+\", текст \"nan\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszBlock);
        m_messages.m_entries.clear();
        EXPECT_FALSE(m.PasteBlock(Sel(2, 1), c.pszBlock));
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        const std::string& strText = m_messages.m_entries[0].strText;
        EXPECT_EQ(strText.rfind(res::LoadStr(142), 0), 0u);
        EXPECT_NE(strText.find(platform::Utf8ToCp1251(c.pszWhere)), std::string::npos)
            << platform::Cp1251ToUtf8(strText);
        EXPECT_TRUE(tavo_test::Same(tavo_test::Take(m_doc.m_system), before));
        EXPECT_FALSE(m_doc.IsModified());
    }
}

TEST_F(GridTest, ABlockWiderThanTheGridIsRefused) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.Refresh();
    const tavo_test::CSnapshot before = tavo_test::Take(m_doc.m_system);
    EXPECT_FALSE(m.PasteBlock(Sel(1, 2), "1\t2"));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_TRUE(tavo_test::Same(tavo_test::Take(m_doc.m_system), before));
    EXPECT_FALSE(m.PasteBlock(Sel(1, 1), "")); // nothing to paste, nothing said
    EXPECT_EQ(m_messages.m_entries.size(), 1u);
}

TEST_F(GridTest, BlockIntoVolumesAndPX) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CSystem& sys = m_doc.m_system;
    CVolumesGridModel m(m_doc);
    gridtest::StartTitration(m_doc, {0, 0});
    sys.m_nFlags |= SF_BUFFER;
    m.Refresh();
    m_messages.m_nReply = platform::MSG_IDYES; // one point more
    ASSERT_TRUE(m.PasteBlock(Sel(3, 1), "0.3125\t3\n0.5\t4\n"));
    ASSERT_EQ(sys.m_nPoints, 4);
    EXPECT_EQ(sys.m_pPX[3], 4);
    // The titration totals follow the pasted volumes.
    EXPECT_NEAR(sys.m_pPlan[2 * 2], 0.03125 / 0.3625, 1e-15);
    EXPECT_NEAR(sys.m_pPlan[3 * 2], 0.05 / 0.55, 1e-15);
    EXPECT_FALSE(m.PasteBlock(Sel(1, 2), "1\t2"));
}

} // namespace
