// CSolidPhasesView: the solid phases, "Твердые фазы": their constants, their
// coefficients over the components and their names, with the sign
// convention of the constants written under the grid.
#pragma once

#include "views/SolidGridModel.h"
#include "views/ui/FormBaseView.h"

class QLabel;

class CSolidPhasesView : public CFormBaseView {
    Q_OBJECT
public:
    explicit CSolidPhasesView(CDoc& doc, QWidget* pParent = nullptr);
    void OnCommand(unsigned nId) override;
    QLabel* GetNote() const { return m_pNote; }

protected:
    /// Ctrl+V in the grid pastes a block of constants and coefficients, as
    /// "Вставить блок" does, wherever that command is available.
    bool CanPasteIntoGrid() const override { return IsBlockPasteEnabled(); }
    void PasteIntoGrid() override { PasteClipboardBlock(); }

private:
    CSolidGridModel& Model() const { return static_cast<CSolidGridModel&>(GetModel()); }
    QLabel* m_pNote = nullptr;
};
