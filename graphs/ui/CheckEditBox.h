// CCheckEditBox: the species list of the sum dialog. Each item draws a check
// square (the species enters the sum), the species name and its coefficient;
// a click on the square toggles the species.
#pragma once

#include <QListWidget>

class CSystem;
struct SpeciesSet;

class CCheckEditBox : public QListWidget {
    Q_OBJECT
public:
    explicit CCheckEditBox(QWidget* pParent = nullptr);

    /// Lists the species of sys; pCoef (ns values) and pSet are the dialog's
    /// working copies, read when drawing and changed by clicks.
    void Attach(const CSystem* pSys, const double* pCoef, SpeciesSet* pSet);
    /// Species index of the current item, -1 when none.
    int CurrentSpecies() const;
    /// Toggles species j in the set and repaints its item.
    void ToggleSpecies(int j);
    /// Height of every item: the text "XXX" in the list's font plus 2.
    int ItemHeight() const;

    const CSystem* m_pSys = nullptr;
    const double* m_pCoef = nullptr;
    SpeciesSet* m_pSet = nullptr;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
};
