#include "calc/RunWorkers.h"

#include "model/System.h"
#include "platform/Registry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

std::atomic<int> g_nRunWorkers{0};

// Work of a point, in multiply-adds of one Jacobian build: about M·N²/2 per
// Newton step, some ten steps a point; one unit takes some 20 ns here (a
// point of 2 × 4 about 1.4 µs, of 3 × 10 about 10 µs). A worker is started for
// about kWorkPerWorker units, some two milliseconds, against the hundred
// microseconds of starting and ending it; a smaller run keeps one worker
// and starts no thread. A chunk of points handed over at once is some
// hundreds of microseconds of work, against a hand-over of a microsecond or
// two.
constexpr double kWorkPerWorker = 1e5;
constexpr double kWorkPerChunk = 2e4;
// The texts of the points solved ahead of the run's taking, at most.
constexpr double kWindowBytes = 16.0 * 1024 * 1024;
// Some 50 ms of work between two hand-offs of log lines, at most 256 points.
constexpr double kWorkPerLogBatch = 2.5e6;
constexpr int kLogBatchMax = 256;

double WorkPerPoint(const CSystem& s) {
    const double dN = std::max(1, s.m_nComponents);
    return static_cast<double>(std::max(1, s.m_nSpecies)) * dN * dN * 5;
}

} // namespace

void SetRunWorkers(int nWorkers) {
    g_nRunWorkers.store(std::clamp(nWorkers, 0, kRunWorkersMax));
}

int GetRunWorkers() {
    return g_nRunWorkers.load();
}

int ChooseRunWorkers(const CSystem& s, int nRequested) {
    const int np = s.m_nPoints;
    if (np <= 1 || nRequested == 1)
        return 1;
    if (nRequested > 1)
        return std::min(nRequested, np);
    const int nCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const double dWork = static_cast<double>(np) * WorkPerPoint(s);
    const double dWorkers = dWork / kWorkPerWorker;
    if (dWorkers < 2)
        return 1;
    return std::min({nCores, np, static_cast<int>(std::min(dWorkers, 1e6))});
}

int ChooseRunChunk(const CSystem& s, int nWorkers) {
    const int np = std::max(1, s.m_nPoints);
    const double dChunk = std::ceil(kWorkPerChunk / WorkPerPoint(s));
    const int nSpread = std::max(1, np / (4 * std::max(1, nWorkers)));
    return std::clamp(static_cast<int>(std::min(dChunk, 1e6)), 1, nSpread);
}

int ChooseRunWindow(const CSystem& s, int nWorkers, int nChunk) {
    // A point's texts: a log line of some hundred bytes, a report row of
    // about a dozen bytes a species.
    const double dBytesPerPoint = 128.0 + 13.0 * std::max(1, s.m_nSpecies);
    const double dChunks = kWindowBytes / (dBytesPerPoint * std::max(1, nChunk));
    const int nWorkers1 = std::max(1, nWorkers);
    // A chunk a worker at least, so that none waits for want of work.
    return std::max({16, nWorkers1 + 1,
                     std::min(8 * nWorkers1, static_cast<int>(std::min(dChunks, 1e6)))});
}

int ChooseLogBatch(const CSystem& s) {
    const double dPoints = std::floor(kWorkPerLogBatch / WorkPerPoint(s));
    return static_cast<int>(std::clamp(dPoints, 1.0, static_cast<double>(kLogBatchMax)));
}

int ReadRunWorkersSetting(const platform::CRegistry& reg) {
    uint32_t dw = 0;
    if (!reg.GetDword(platform::HIVE_CURRENT_USER, kRunWorkersKey, kRunWorkersValue, dw))
        return 0;
    return dw <= static_cast<uint32_t>(kRunWorkersMax) ? static_cast<int>(dw) : 0;
}

bool WriteRunWorkersSetting(platform::CRegistry& reg, int nWorkers) {
    if (nWorkers < 0 || nWorkers > kRunWorkersMax)
        return false;
    return reg.CreateKey(platform::HIVE_CURRENT_USER, kRunWorkersKey) &&
           reg.SetDword(platform::HIVE_CURRENT_USER, kRunWorkersKey, kRunWorkersValue,
                        static_cast<uint32_t>(nWorkers));
}
