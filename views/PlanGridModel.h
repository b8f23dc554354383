// The plan matrix: the total concentration of every component at every point.
#pragma once

#include "views/PointGridModel.h"

// Supplies the shape, cell text and document writes of the plan grid, while CPointGridModel
// handles the point commands and asks TakesValues before enabling fill or paste. Point p is grid
// row p + 1, component c is column c + 1.
class CPlanGridModel : public CPointGridModel {
public:
    explicit CPlanGridModel(CDoc& doc);

    unsigned GetEditRefusal(int p, int c) const override;
    bool CommitCell(int p, int c, const std::string& strUtf8) override;
    bool GetFillPreset(const CGridSel& sel, double& dFirst) const override;
    bool FillColumn(const CGridSel& sel, double dFirst, double dSecond, bool bEvenly) override;

protected:
    void GetShape(int& nRows, int& nCols) const override;
    std::string CellText(int nRow, int nCol) const override;
    bool StoreBlock(int p0, int c0, int nRows, int nCols,
                    const std::vector<double>& aValues) override;
    bool TakesValues() const override;
};
