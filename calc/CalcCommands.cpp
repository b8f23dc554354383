/*
 * Derives a command's enabled and checked flags from the done event, the results flag and the
 * activity flag.
 */
#include "calc/CalcCommands.h"

#include "model/System.h"
#include "resources/CommandIds.h"

bool GetCalcCommandState(const CSystem& sys, unsigned nCommand, CCommandState& state) {
    const bool bIdle = sys.m_hDoneEvent->IsSet();
    // The order matters: && leaves the results flag unread while the event is unset.
    const bool bResults = bIdle && sys.m_bResultsValid;
    // Reset first, so an unknown command also leaves the caller's state disabled and unchecked.
    state = CCommandState();
    switch (nCommand) {
    case res::ID_CALC_START:
        state.m_bEnabled = bIdle;
        state.m_bChecked = !bIdle;
        return true;
    case res::ID_CALC_STOP:
        state.m_bEnabled = !bIdle;
        return true;
    case res::ID_CALC_PARAMETERS:
        state.m_bEnabled = bIdle;
        return true;
    case res::ID_FILE_SAVE_RESULTS:
    case res::ID_FILE_EXPORT_RESULTS:
        state.m_bEnabled = bResults;
        return true;
    case res::ID_CALC_THERMO_PARAMETERS:
        state.m_bEnabled = bResults && (sys.m_nFlags & SF_ACTIVITY) != 0;
        return true;
    default:
        return false;
    }
}
