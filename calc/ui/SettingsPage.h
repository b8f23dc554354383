// A page of the calculation parameters sheet. It works on its own copy of
// the settings; the sheet initialises it when it is first shown, asks it to
// read its fields before another page is shown or the sheet closes with OK,
// and has it write the copy back on OK.
#pragma once

#include <QWidget>

class CDoc;
class CSystem;

namespace calcui {

class CSettingsPage : public QWidget {
    Q_OBJECT
public:
    /// nIndex is the page's place in the sheet; pLastPage receives it when the
    /// page becomes active. nHelpId is the string-table id of its help keyword.
    CSettingsPage(CSystem& sys, int nIndex, int* pLastPage, unsigned nHelpId,
                  QWidget* pParent = nullptr);

    int Index() const { return m_nIndex; }
    bool IsInitialised() const { return m_bInitialised; }

    /// The page became the active one: initialises it the first time.
    void OnSetActive();
    /// Reads the fields into the copy; false (with the message shown and the
    /// focus on the bad field) when an entry is refused.
    virtual bool OnKillActive() { return true; }
    /// Writes the copy back when the page took part; each write marks the
    /// document modified at level 1.
    virtual void Apply(CDoc& doc) = 0;
    /// Opens help on the page's keyword.
    void OnHelp() const;

protected:
    virtual void OnInitPage() = 0;

    CSystem& m_system;

private:
    int m_nIndex;
    int* m_pLastPage;
    unsigned m_nHelpId;
    bool m_bInitialised = false;
};

} // namespace calcui
