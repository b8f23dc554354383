// The component matrix: every species with its lgK, its stoichiometric row
// and its name; the structural commands on components, species and basis.
#pragma once

#include "views/GridModel.h"

class CComponentGridModel : public CGridModel {
public:
    explicit CComponentGridModel(CDoc& doc);

    unsigned GetEditRefusal(int j, int d) const override;
    bool CommitCell(int j, int d, const std::string& strUtf8) override;
    bool GetCommandState(unsigned nCommand, const CGridSel& sel,
                         CCommandState& state) const override;
    /// Runs one of the five structural commands at the current cell. True
    /// when the system changed (the view then refills).
    bool RunCommand(unsigned nCommand, const CGridSel& sel);

protected:
    void GetShape(int& nRows, int& nCols) const override;
    std::string CellText(int nRow, int nCol) const override;

private:
    bool ChangeBasisAt(const CGridSel& sel);
};
