// The equilibrium concentrations: one row per point, one column per species,
// then, when the system has solid phases, two per solid: its amount (mol per
// litre of solution) and its saturation index. Read-only.
#pragma once

#include "views/GridModel.h"

class CConcGridModel : public CGridModel {
public:
    explicit CConcGridModel(CDoc& doc);

    bool HasEditBox() const override { return false; }
    /// A copied block is a table for a spreadsheet.
    const char* GetCopyMimeType() const override { return "text/tab-separated-values"; }
    /// The rows of points whose solver call failed in the run that made the
    /// results shown.
    bool IsRowMarked(int nRow) const override;

protected:
    void GetShape(int& nRows, int& nCols) const override;
    /// Values are blank while a calculation runs (the worker is writing them)
    /// and zeros while the results do not belong to the data.
    std::string CellText(int nRow, int nCol) const override;
    /// The block under a header row of the species names of its columns,
    /// the concentrations at full precision (they read back to the same
    /// doubles) whatever the view's number format.
    std::string CopyBlockText(const CGridSel& sel) const override;

private:
    /// The result in data column c (0-based: species, then the solids' pairs)
    /// at point p; zero for a solid whose results were not sized for the
    /// plan as it stands.
    double ResultAt(int p, int c) const;
};
