// CGridModel: what a grid view shows and accepts, without any widget. The
// grid widget asks it for cell texts as it paints, for the refusal of a cell
// before an edit, and hands it the typed text to commit; the view's commands
// ask it whether they are available and run through it. Texts crossing this
// interface are UTF-8 (the widgets' side); the document keeps code page 1251.
#pragma once

#include "calc/CalcCommands.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CDoc;
class IDocView;

// String ids the grids share: the refusals and the number message (the
// refusal during a run is the document's, res::IDS_EDIT_DURING_RUN).
constexpr unsigned IDS_NOT_EDITABLE = 138;
constexpr unsigned IDS_NEED_NUMBER = 142;

/// Current cell and selection in grid positions (row 0 and column 0 are the
/// fixed header row and column): Row/Col is the current cell, RowSel/ColSel
/// the other corner of the selection.
struct CGridSel {
    int m_nRow = 1;
    int m_nCol = 1;
    int m_nRowSel = 1;
    int m_nColSel = 1;
    int Row1() const { return m_nRow < m_nRowSel ? m_nRow : m_nRowSel; }
    int Row2() const { return m_nRow < m_nRowSel ? m_nRowSel : m_nRow; }
    int Col1() const { return m_nCol < m_nColSel ? m_nCol : m_nColSel; }
    int Col2() const { return m_nCol < m_nColSel ? m_nColSel : m_nCol; }
};

class CGridModel {
public:
    /// pszClassName names the view's number format in the profile; nHelpId
    /// is the string id of the view's name, its help keyword.
    CGridModel(CDoc& doc, const char* pszClassName, unsigned nHelpId, unsigned nUpdateMask);
    virtual ~CGridModel() = default;
    CGridModel(const CGridModel&) = delete;
    CGridModel& operator=(const CGridModel&) = delete;

    /// The view whose changes these are: the source of the hints they send.
    void SetView(IDocView* pView) { m_pView = pView; }
    CDoc& GetDoc() const { return m_doc; }

    /// Takes the document's shape anew (the view's Refill).
    virtual void Refresh();
    /// Rows and columns, the header row and column included, as of Refresh.
    int GetRows() const { return m_nRows; }
    int GetCols() const { return m_nCols; }
    /// Text of grid cell (nRow, nCol), formatted now; empty outside the grid
    /// or for a cell the document no longer has.
    std::string GetText(int nRow, int nCol) const;

    /// String id of the refusal of an edit of data cell (r, c) (grid position
    /// minus one), 0 when the cell may be edited.
    virtual unsigned GetEditRefusal(int r, int c) const;
    /// Stores the typed text (spaces around it already trimmed) in data cell
    /// (r, c). False, after telling the user where needed, when refused.
    virtual bool CommitCell(int r, int c, const std::string& strUtf8);
    /// Whether the view has an edit box, so that editing can start at all.
    virtual bool HasEditBox() const { return true; }
    /// Whether grid row nRow is to be marked as failed (a point the last
    /// calculation could not solve).
    virtual bool IsRowMarked(int nRow) const {
        (void)nRow;
        return false;
    }

    /// State of view command nCommand for selection sel; false when the view
    /// has no such command.
    virtual bool GetCommandState(unsigned nCommand, const CGridSel& sel,
                                 CCommandState& state) const;

    /// The selected block: cells joined by TAB, rows by LF, no LF at the end.
    std::string CopyBlock(const CGridSel& sel) const;
    /// The clipboard type the block is offered as besides plain text (a
    /// grid whose copy is a table for a spreadsheet); null: text only.
    virtual const char* GetCopyMimeType() const { return nullptr; }
    /// Pastes a TAB/LF block (as spreadsheets copy it) at the current cell:
    /// every value must pass ParseDouble, else message 142 names the first
    /// bad cell and nothing changes. A block with more rows than there are
    /// from the current one to the end asks whether to add the points, and
    /// changes nothing on No. The caller has checked GetEditRefusal of the
    /// current cell first.
    bool PasteBlock(const CGridSel& sel, const std::string& strUtf8);

    const char* GetClassName() const { return m_pszClassName; }
    unsigned GetHelpId() const { return m_nHelpId; }
    unsigned GetUpdateMask() const { return m_nUpdateMask; }
    const std::string& GetFormat() const { return m_strFormat; }
    /// Any format but the seven of the format dialog becomes "%g".
    void SetFormat(const std::string& strFormat);
    /// d in the view's format.
    std::string Format(double d) const;

    /// strText without leading and trailing space characters (only ' ').
    static std::string TrimSpaces(const std::string& strText);
    /// strPattern with each "%s" replaced by the next of args, in order; the
    /// arguments are never read as formats.
    static std::string Substitute(const std::string& strPattern,
                                  std::initializer_list<std::string> args);

protected:
    /// The text of CopyBlock: by default the cells as shown.
    virtual std::string CopyBlockText(const CGridSel& sel) const;
    /// Rows and columns the document has now, header included.
    virtual void GetShape(int& nRows, int& nCols) const = 0;
    /// Text of a cell inside the present shape.
    virtual std::string CellText(int nRow, int nCol) const = 0;
    /// Stores a parsed block at data cell (r0, c0); see PasteBlock.
    virtual bool StoreBlock(int r0, int c0, int nRows, int nCols,
                            const std::vector<double>& aValues);
    /// A block of nRows rows pasted where only nRoomRows are left: whether
    /// to go on. The point grids ask whether to add the points.
    virtual bool TakeRowsPastEnd(int nRows, int nRoomRows) const;
    /// Parses strUtf8; message 142 and false when it is not a number.
    static bool ParseCellValue(const std::string& strUtf8, double& dValue);
    bool IsCalculating() const;

    CDoc& m_doc;
    IDocView* m_pView = nullptr;

private:
    bool PasteBlockText(const CGridSel& sel, const std::string& strUtf8);

    const char* m_pszClassName;
    unsigned m_nHelpId;
    unsigned m_nUpdateMask;
    int m_nFormat = 0;
    std::string m_strFormat;
    int m_nRows = 0;
    int m_nCols = 0;
};
