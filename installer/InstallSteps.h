// The part of the installation that writes: the program unpacked, the shared
// files, the install script, the document type and the log. Every write is
// checked and noted in the journal; a failure stops the steps with the
// reason, and the caller undoes what the journal holds.
#pragma once

#include "installer/InstallJournal.h"
#include "installer/Installer.h"
#include "installer/Ownership.h"

#include <string>
#include <vector>

namespace setup {

class CInstallSteps {
public:
    CInstallSteps(const CInstallPayload& payload, const platform::CXdgPlaces& places,
                  platform::CRegistry& reg, IInstallerUi& ui, CInstallState& state,
                  const std::vector<CArchiveMember>& members, CInstallJournal& journal)
        : m_payload(payload), m_places(places), m_reg(reg), m_ui(ui), m_state(state),
          m_members(members), m_journal(journal) {}

    /// Runs the steps into outcome. False when they stopped: m_strError then
    /// says why (UTF-8), or is empty when nothing was written yet.
    bool Run(CInstallOutcome& outcome);

    std::string m_strError;
    std::string m_strInstall; ///< the installation folder (cp1251)

private:
    /// Before strPath1251 is written: a file there that no log of the program
    /// owns is set aside; then the journal notes it. False on failure.
    bool BeforeWrite(const std::string& strPath1251, CInstallOutcome& outcome);
    bool Fail(const std::string& strUtf8) {
        m_strError = strUtf8;
        return false;
    }
    std::string ComposeLog(const std::string& strCollected, const std::vector<std::string>& owned,
                           const std::vector<std::string>& folders,
                           const std::vector<std::string>& keys) const;

    const CInstallPayload& m_payload;
    const platform::CXdgPlaces& m_places;
    platform::CRegistry& m_reg;
    IInstallerUi& m_ui;
    CInstallState& m_state;
    const std::vector<CArchiveMember>& m_members;
    CInstallJournal& m_journal;
    CEarlierLog m_earlier;
};

} // namespace setup
