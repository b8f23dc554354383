// What the plan grid and the volumes and pX grid share: one row per plan
// point, the point commands and the column fill.
#pragma once

#include "views/GridModel.h"

class CPointGridModel : public CGridModel {
public:
    using CGridModel::CGridModel;

    bool GetCommandState(unsigned nCommand, const CGridSel& sel,
                         CCommandState& state) const override;

    /// "Добавить точку": a point after the current row.
    bool InsertPoint(const CGridSel& sel);
    /// "Удалить точку": the point of the current row, after the user
    /// confirmed the question that names it.
    bool RemovePoint(const CGridSel& sel);
    /// "Добавить несколько точек...": nCount points together after the current row.
    bool InsertPoints(const CGridSel& sel, int nCount);
    /// "Удалить выделенные точки", after the user confirmed (question 152,
    /// with the numbers of the first and last point and their count).
    bool RemoveSelectedPoints(const CGridSel& sel);

    /// The fill's first value preset from point 0 of the current column;
    /// false when the column cannot be filled (the command ends).
    virtual bool GetFillPreset(const CGridSel& sel, double& dFirst) const = 0;
    /// "Заполнить столбец...": the dialog's two values; bEvenly after
    /// "Заполнить равномерно" (dSecond is the last value), else dSecond is the step.
    virtual bool FillColumn(const CGridSel& sel, double dFirst, double dSecond, bool bEvenly) = 0;

    /// Step of a fill: dSecond, or evenly (dSecond - dFirst) / (np - 1) with
    /// the divisor 1 for a single point.
    static double FillStep(bool bEvenly, double dFirst, double dSecond, int nPoints);

protected:
    /// Whether the grid takes values at all (fill and block paste).
    virtual bool TakesValues() const = 0;
    /// Whether points may be added from this grid.
    virtual bool CanAddPoints() const { return true; }
};
