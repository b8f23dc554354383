// Process-wide state of the calculation run: one calculation at a time.
#pragma once

#include <ctime>
#include <initializer_list>
#include <string>

class CDoc;

/// Document whose calculation was started last; the completion timer looks at it.
extern CDoc* g_pRunDoc;
/// Result code of the last solver call of the run (-1000: stopped).
extern int g_nLastCode;
/// The last formatted log line; after a stop, the stopped line that StopRun appends.
extern std::string g_strLine;
/// Strings 155, 154 and 156, loaded at the start of a run that has a log.
extern std::string g_strOkFormat, g_strErrFormat, g_strStopFormat;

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
