// CPointFormView: what the plan view and the volumes and pX view share, the
// point commands, the column fill and the block paste.
#pragma once

#include "views/ui/FormBaseView.h"
#include "views/PointGridModel.h"

class CPointFormView : public CFormBaseView {
    Q_OBJECT
public:
    CPointFormView(CDoc& doc, std::unique_ptr<CPointGridModel> pModel, unsigned nMenuId,
                   QWidget* pParent);
    void OnCommand(unsigned nId) override;
    /// "Вставить блок": the clipboard's TAB/LF block at the current cell.
    void OnPasteBlock();

protected:
    /// Ctrl+V and "Правка" > "Вставить" in the grid paste a block as
    /// "Вставить блок" does, whenever that command is available.
    bool CanPasteIntoGrid() const override;
    void PasteIntoGrid() override { OnPasteBlock(); }
    CPointGridModel& PointModel() const { return static_cast<CPointGridModel&>(GetModel()); }

private:
    void OnFillColumn();
};
