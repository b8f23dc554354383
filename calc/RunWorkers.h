// How many workers solve the points of a run, and the profile setting that
// keeps the user's choice.
#pragma once

#include "platform/ProductKey.h"

class CSystem;

namespace platform {
class CRegistry;
}

/// Profile key and value of the worker count (a DWORD; 0 or missing: the
/// machine's cores).
inline constexpr const char* kRunWorkersKey = platform::kSettingsKey.data();
inline constexpr const char* kRunWorkersValue = "CalcWorkers";
/// Largest count the setting and tavo-cli accept.
inline constexpr int kRunWorkersMax = 256;

/// The count the next runs of this process use: 0 (the default) lets the run
/// choose, 1 is one worker exactly as ever, n > 1 asks for n workers.
void SetRunWorkers(int nWorkers);
int GetRunWorkers();

/// Workers a run of s uses for the requested count: never more than its
/// points. With 0, the machine's cores, and only as many as the run's size
/// gains from: a small run takes one worker and starts no thread.
int ChooseRunWorkers(const CSystem& s, int nRequested);

/// Points a worker of a run of s with nWorkers takes at a time: enough that
/// handing them over costs little against solving them, few enough that the
/// work spreads over every worker.
int ChooseRunChunk(const CSystem& s, int nWorkers);

/// Chunks of nChunk points that nWorkers may solve ahead of the ones the run
/// has taken: enough that a slow chunk holds no worker up, few enough that
/// their texts (log lines and report rows, kept until the run takes them)
/// stay some megabytes at any worker count.
int ChooseRunWindow(const CSystem& s, int nWorkers, int nChunk);

/// Points whose log lines a run of s hands to a log that takes batches at
/// once: a few hundred of a small system, fewer of a large one, so that the
/// log still shows the run's progress some twenty times a second.
int ChooseLogBatch(const CSystem& s);

/// The profile setting: the stored count, 0 when missing or out of range.
int ReadRunWorkersSetting(const platform::CRegistry& reg);
/// Stores the count (0..kRunWorkersMax); false when it is out of range or
/// cannot be written.
bool WriteRunWorkersSetting(platform::CRegistry& reg, int nWorkers);
