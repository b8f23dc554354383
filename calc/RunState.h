// What the calculation run shares with its callers and tests beyond CSystem:
// its own texts, the log-line formatter and the clock of its date line. A
// run's outcome is kept by its system (CSystem::m_nRun...).
#pragma once

#include <ctime>
#include <initializer_list>
#include <string>

/// Texts of the run beyond the original ones.
constexpr unsigned IDS_RUN_UNSETTLED = 3101;   ///< point whose ionic strength did not settle
constexpr unsigned IDS_RUN_BUFFER_ONE = 3102;  ///< buffer mode with one component
constexpr unsigned IDS_RUN_BUFFER_COMP = 3103; ///< buffer component is not a component
constexpr unsigned IDS_RUN_BUSY = 3104;        ///< a calculation is already running
constexpr unsigned IDS_RUN_SOLIDS = 3110;      ///< the solids present at a point: %d, then %s
constexpr unsigned IDS_RUN_NO_SOLIDS = 3111;   ///< the word of that line for none

/// A log line: the %d conversions of strFormat replaced by args in order and
/// %% by %; any other conversion, or a %d past the arguments, is copied as it
/// stands, so that no format can make the line read what is not there. The
/// line goes into str, whose capacity is reused from point to point.
void FormatInts(std::string& str, const std::string& strFormat, std::initializer_list<int> args);

/// Local time of the run's date line. Tests install a fixed clock; null
/// restores the real one. Returns the previous clock.
using PFN_RUNCLOCK = std::tm (*)();
PFN_RUNCLOCK SetRunClock(PFN_RUNCLOCK pfnClock);
