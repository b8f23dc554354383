// The volumes and pX grid: per point the titrant volume (titration mode) and
// the pX of the buffer component (buffer mode); the two mode dialogs apply
// their settings here.
#pragma once

#include "model/Doc.h"
#include "views/PointGridModel.h"

class CVolumesGridModel : public CPointGridModel {
public:
    explicit CVolumesGridModel(CDoc& doc);

    /// In titration mode the plan follows the volumes again (the document
    /// drops the results only when a total moved).
    void Refresh() override;
    unsigned GetEditRefusal(int p, int k) const override;
    bool CommitCell(int p, int k, const std::string& strUtf8) override;
    bool GetCommandState(unsigned nCommand, const CGridSel& sel,
                         CCommandState& state) const override;
    bool GetFillPreset(const CGridSel& sel, double& dFirst) const override;
    bool FillColumn(const CGridSel& sel, double dFirst, double dSecond, bool bEvenly) override;

    /// "Режим титрования..." closed with OK.
    bool ApplyTitration(const CDoc::CTitration& t);
    /// "Режим буфера..." closed with OK.
    bool ApplyBuffer(bool bOn, int nComponent);
    /// Component preselected by the buffer dialog: the buffer component, or
    /// 0 when that number names no component.
    int GetBufferPreselection() const;

protected:
    void GetShape(int& nRows, int& nCols) const override;
    std::string CellText(int nRow, int nCol) const override;
    bool StoreBlock(int p0, int k0, int nRows, int nCols,
                    const std::vector<double>& aValues) override;
    bool TakesValues() const override;

private:
    /// The array the fill targets from the current column; null for none.
    const double* FillTarget(const CGridSel& sel, bool& bVolumes) const;
};
