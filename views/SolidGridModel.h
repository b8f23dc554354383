// The solid phases: one row per solid with its lgK, the same constant as a
// solubility product (lg Ksp = -lgK), its coefficients over the components
// and its name; the commands that add and remove solids.
#pragma once

#include "views/GridModel.h"

class CSolidGridModel : public CGridModel {
public:
    explicit CSolidGridModel(CDoc& doc);

    // Data columns: 0 lgK, 1 lg Ksp, 2..nc+1 the components, nc+2 the name.
    static constexpr int COL_LGK = 0;
    static constexpr int COL_LGKSP = 1;
    static constexpr int COL_FIRST_COMPONENT = 2;

    unsigned GetEditRefusal(int s, int d) const override;
    bool CommitCell(int s, int d, const std::string& strUtf8) override;
    bool GetCommandState(unsigned nCommand, const CGridSel& sel,
                         CCommandState& state) const override;
    /// Adds a solid after the current row or removes the current row's
    /// solid (after the user confirmed). True when the system changed.
    bool RunCommand(unsigned nCommand, const CGridSel& sel);
    /// Data column of the names.
    int GetNameColumn() const;

protected:
    void GetShape(int& nRows, int& nCols) const override;
    std::string CellText(int nRow, int nCol) const override;
    /// Numbers only, within the solids there are: a block never adds a solid.
    bool StoreBlock(int s0, int d0, int nRows, int nCols,
                    const std::vector<double>& aValues) override;
    bool TakeRowsPastEnd(int nRows, int nRoomRows) const override;
};
