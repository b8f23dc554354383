// Which calculation commands are available: the rule behind the
// "Расчет" menu and its toolbar buttons.
#pragma once

class CSystem;

struct CCommandState {
    bool m_bEnabled = false;
    bool m_bChecked = false;
};

/// State of command nCommand (res::ID_CALC_START, ID_CALC_STOP, ID_CALC_PARAMETERS,
/// ID_FILE_SAVE_RESULTS, ID_FILE_EXPORT_RESULTS, ID_CALC_THERMO_PARAMETERS) for sys. False for any
/// other command. Safe to call while the run goes: "running" is read from the
/// done event, and the results flag only once the worker has finished.
bool GetCalcCommandState(const CSystem& sys, unsigned nCommand, CCommandState& state);
