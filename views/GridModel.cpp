/*
 * Supplies a grid's cell texts and turns a block of cells into clipboard text and back, leaving
 * the document-specific parts to derived classes. Texts are fetched through GetShape and CellText
 * at the moment they are asked for, while m_nRows and m_nCols keep the shape of the last Refresh,
 * so GetText has to respect both. A paste is split, measured, parsed whole into one array and only
 * then handed to StoreBlock, so a block refused here leaves no partial result. CopyBlock and
 * PasteBlock wrap the working methods to turn a failed allocation into an empty or refused result.
 */
#include "views/GridModel.h"

#include "model/Doc.h"
#include "model/ParseDouble.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"
#include "views/NumberFormat.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t MAX_SHOWN_CELL = 40; // bytes of a bad cell quoted in a message

// A block as spreadsheets put it on the clipboard: rows split at LF (a CR
// before it dropped), cells at TAB, the empty line after a final LF ignored.
std::vector<std::vector<std::string>> SplitBlock(const std::string& strText) {
    // "1\t2\r\n3\n" gives the rows {"1", "2"} and {"3"}. An empty line in the middle still counts
    // as a row, with one empty cell, and an empty text gives no rows at all.
    std::vector<std::vector<std::string>> rows;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strLine = strText.substr(nStart, nEnd - nStart);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::vector<std::string> cells;
        size_t nCell = 0;
        for (;;) {
            const size_t nTab = strLine.find('\t', nCell);
            // For the last cell nTab is npos, and substr cuts the huge length down to what is
            // left. A line ending in TAB yields a final empty cell, since nCell may then equal the
            // line's length.
            cells.push_back(strLine.substr(nCell, nTab - nCell));
            if (nTab == std::string::npos)
                break;
            nCell = nTab + 1;
        }
        rows.push_back(std::move(cells));
        // After a last line without LF this is one past the size, which ends the loop.
        nStart = nEnd + 1;
    }
    return rows;
}

} // namespace

// The format text starts as table entry 0 to agree with the initial m_nFormat of 0. The shape
// stays 0 by 0 until Refresh, so GetText returns empty texts before that. pszClassName is kept as
// a pointer and must outlive the model.
CGridModel::CGridModel(CDoc& doc, const char* pszClassName, unsigned nHelpId, unsigned nUpdateMask)
    : m_doc(doc), m_pszClassName(pszClassName), m_nHelpId(nHelpId), m_nUpdateMask(nUpdateMask),
      m_strFormat(g_aNumberFormats[0]) {}

void CGridModel::Refresh() {
    GetShape(m_nRows, m_nCols);
}

// The smaller of the two shapes counts. If the document shrank from 11 rows to 8 since the last
// Refresh, row 9 gives an empty text instead of reaching CellText with a row that is gone; rows
// added since then stay hidden until Refresh.
std::string CGridModel::GetText(int nRow, int nCol) const {
    int nRows = 0, nCols = 0;
    GetShape(nRows, nCols);
    if (nRow < 0 || nCol < 0 || nRow >= std::min(nRows, m_nRows) ||
        nCol >= std::min(nCols, m_nCols))
        return std::string();
    return CellText(nRow, nCol);
}

unsigned CGridModel::GetEditRefusal(int, int) const {
    return IDS_NOT_EDITABLE;
}

bool CGridModel::CommitCell(int, int, const std::string&) {
    return true;
}

// The state is cleared first, so an unknown command leaves it at its defaults. Overrides pass the
// commands they don't handle on to this method.
bool CGridModel::GetCommandState(unsigned nCommand, const CGridSel&, CCommandState& state) const {
    state = CCommandState();
    if (nCommand != res::ID_NUMBER_FORMAT)
        return false;
    state.m_bEnabled = true;
    return true;
}

std::string CGridModel::CopyBlock(const CGridSel& sel) const {
    try {
        return CopyBlockText(sel);
    } catch (const std::bad_alloc&) {
        return std::string(); // nothing copied rather than a part
    }
}

std::string CGridModel::CopyBlockText(const CGridSel& sel) const {
    std::string str;
    // Both corners are inclusive, and separators go before every row and cell but the first, which
    // keeps the end of the text free of them.
    for (int r = sel.Row1(); r <= sel.Row2(); ++r) {
        if (r > sel.Row1())
            str += '\n';
        for (int c = sel.Col1(); c <= sel.Col2(); ++c) {
            if (c > sel.Col1())
                str += '\t';
            str += GetText(r, c);
        }
    }
    return str;
}

bool CGridModel::PasteBlock(const CGridSel& sel, const std::string& strUtf8) {
    try {
        return PasteBlockText(sel, strUtf8);
    } catch (const std::bad_alloc&) {
        // Only the parsing allocates: the document is not touched yet.
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_EDIT_NO_MEMORY),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
}

bool CGridModel::PasteBlockText(const CGridSel& sel, const std::string& strUtf8) {
    const std::vector<std::vector<std::string>> rows = SplitBlock(strUtf8);
    if (rows.empty())
        return false;
    // The widest row sets the width of the block; shorter rows then fail below at their first
    // missing cell.
    size_t nWidth = 0;
    for (const auto& row : rows)
        nWidth = std::max(nWidth, row.size());
    int nRows = 0, nCols = 0;
    GetShape(nRows, nCols);
    // nCols counts the header column and m_nCol starts at 1, so the difference is the number of
    // columns from the current one to the last: 5 grid columns with column 3 current leave 2.
    const int nRoom = nCols - sel.m_nCol;
    if (sel.m_nCol < 1 || sel.m_nRow < 1 || static_cast<int>(nWidth) > nRoom) {
        platform::ShowMessage(platform::Utf8ToCp1251(Substitute(
                                  res::TXT_PASTE_TOO_WIDE,
                                  {std::to_string(nWidth), std::to_string(std::max(nRoom, 0))})),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    std::vector<double> aValues;
    // Values are appended row by row, so the value of block row r and column c ends up at r *
    // nWidth + c.
    aValues.reserve(rows.size() * nWidth);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < nWidth; ++c) {
            // A missing cell of a short row is as wrong as a bad one: a zero
            // must never appear where the user pasted nothing.
            const bool bHas = c < rows[r].size();
            const std::string strCell = bHas ? TrimSpaces(rows[r][c]) : std::string();
            double d = 0;
            if (!bHas || !ParseDouble(strCell.c_str(), d)) {
                // Quoted as typed, shortened; characters the message cannot
                // show become '?' when it is converted.
                std::string strShown = strCell;
                if (strShown.size() > MAX_SHOWN_CELL) {
                    size_t n = MAX_SHOWN_CELL;
                    // strShown[n] is the first byte to be dropped. If it continues a character,
                    // the cut moves back to that character's start: after one ASCII letter and a
                    // run of two-byte letters, byte 40 is a second half, so 39 bytes are kept.
                    while (n > 0 && (static_cast<unsigned char>(strShown[n]) & 0xC0) == 0x80)
                        --n; // not inside a UTF-8 sequence
                    strShown = strShown.substr(0, n) + "...";
                }
                // The place is given as the grid row number and the column's header text: a bad
                // cell in the second row of a block pasted at row 4 is reported in row 5.
                std::string strWhere;
                platform::Utf8ToCp1251(
                    Substitute(res::TXT_PASTE_BAD_CELL,
                               {std::to_string(sel.m_nRow + static_cast<int>(r)),
                                GetText(0, sel.m_nCol + static_cast<int>(c)), strShown}),
                    strWhere);
                platform::ShowMessage(res::LoadStr(IDS_NEED_NUMBER) + "\n\n" + strWhere,
                                      platform::MSG_ICON_EXCLAMATION);
                return false;
            }
            aValues.push_back(d);
        }
    // Rows past the last point become new points, but only when the user
    // says so: a block copied one row too long must not add a point of zeros.
    const int nRoomRows = std::max(nRows - sel.m_nRow, 0);
    // With 11 grid rows, header included, and row 9 current, rows 9 and 10 remain, so a block of 3
    // rows has to ask first.
    if (static_cast<int>(rows.size()) > nRoomRows &&
        !TakeRowsPastEnd(static_cast<int>(rows.size()), nRoomRows))
        return false;
    // Grid positions become data positions here, without the header row and column.
    return StoreBlock(sel.m_nRow - 1, sel.m_nCol - 1, static_cast<int>(rows.size()),
                      static_cast<int>(nWidth), aValues);
}

bool CGridModel::StoreBlock(int, int, int, int, const std::vector<double>&) {
    return false;
}

bool CGridModel::TakeRowsPastEnd(int nRows, int nRoomRows) const {
    return platform::ShowMessage(
               platform::Utf8ToCp1251(Substitute(res::TXT_PASTE_ADD_POINTS,
                                                 {std::to_string(nRows), std::to_string(nRoomRows),
                                                  std::to_string(nRows - nRoomRows)})),
               platform::MSG_ICON_QUESTION, platform::MSG_YESNO) == platform::MSG_IDYES;
}

// The text is validated before the lookup, so that m_nFormat and m_strFormat name the same format;
// Format uses only the index.
void CGridModel::SetFormat(const std::string& strFormat) {
    m_strFormat = ValidNumberFormat(strFormat);
    m_nFormat = FindNumberFormat(m_strFormat);
}

std::string CGridModel::Format(double d) const {
    return FormatNumber(m_nFormat, d);
}

std::string CGridModel::Substitute(const std::string& strPattern,
                                   std::initializer_list<std::string> args) {
    std::string str;
    auto it = args.begin();
    for (size_t i = 0; i < strPattern.size(); ++i) {
        // Inserted text is not scanned again, so a solid's name containing "%s" comes out as it
        // is. Once the arguments run out, further "%s" are copied literally.
        if (strPattern.compare(i, 2, "%s") == 0 && it != args.end()) {
            str += *it++;
            ++i;
        } else {
            str += strPattern[i];
        }
    }
    return str;
}

std::string CGridModel::TrimSpaces(const std::string& strText) {
    const size_t nFirst = strText.find_first_not_of(' ');
    // Without this test a text of spaces only would make substr throw, as its start would be npos.
    if (nFirst == std::string::npos)
        return std::string();
    return strText.substr(nFirst, strText.find_last_not_of(' ') - nFirst + 1);
}

bool CGridModel::ParseCellValue(const std::string& strUtf8, double& dValue) {
    if (ParseDouble(strUtf8.c_str(), dValue))
        return true;
    platform::ShowMessage(res::LoadStr(IDS_NEED_NUMBER), platform::MSG_ICON_NONE);
    return false;
}

bool CGridModel::IsCalculating() const {
    return m_doc.IsCalculating();
}
