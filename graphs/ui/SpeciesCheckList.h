// The check list of species of the logarithmic and fraction dialogs: one
// item per species in species order, checked when the species is selected.
#pragma once

#include <QListWidget>

#include <functional>

class CSystem;
struct SpeciesSet;

class CSpeciesCheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CSpeciesCheckList(QWidget* pParent = nullptr);

    /// One item per species of sys, checked by set. Species past the 120 the
    /// graph settings cover are listed greyed out and cannot be checked.
    void Fill(const CSystem& sys, const SpeciesSet& set);
    /// Checks item j exactly when fnOn(j) is true.
    void CheckWhere(const std::function<bool(int)>& fnOn);
    void CheckAll(bool bOn);
    void Invert();
    bool IsChecked(int j) const;
    /// The bit of every listed species set to its item's check.
    void ReadBack(SpeciesSet& set) const;
};
