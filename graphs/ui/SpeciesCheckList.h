// The check list of species of the logarithmic and fraction dialogs: one
// item per species in species order, checked when the species is selected.
// The same list serves the solid phases of those dialogs.
#pragma once

#include <QListWidget>

#include <functional>

class CSystem;
class QBoxLayout;
struct SolidSet;
struct SpeciesSet;

class CSpeciesCheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CSpeciesCheckList(QWidget* pParent = nullptr);

    /// One item per species of sys, checked by set. Species past the 120 the
    /// graph settings cover are listed greyed out and cannot be checked.
    void Fill(const CSystem& sys, const SpeciesSet& set);
    /// One item per solid phase of sys, checked by set.
    void FillSolids(const CSystem& sys, const SolidSet& set);
    /// Checks item j exactly when fnOn(j) is true.
    void CheckWhere(const std::function<bool(int)>& fnOn);
    void CheckAll(bool bOn);
    void Invert();
    bool IsChecked(int j) const;
    /// The bit of every listed species set to its item's check.
    void ReadBack(SpeciesSet& set) const;
    /// Every listed solid set to its item's check.
    void ReadBack(SolidSet& set) const;

private:
    int m_nCheckable = 0; ///< items that can be checked, from the first
};

/// When sys has solid phases: a group "Твердые фазы" with the note pszNote
/// and a check list of them named by nId, added to pLayout; null otherwise.
CSpeciesCheckList* AddSolidCheckList(QWidget* pParent, QBoxLayout* pLayout, const CSystem& sys,
                                     const SolidSet& set, int nId, const char* pszNote);
