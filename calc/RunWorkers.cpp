#include "calc/RunWorkers.h"

#include "model/System.h"
#include "platform/Registry.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

std::atomic<int> g_nRunWorkers{0};

// Work of a point, in multiply-adds of one Jacobian build: about M·N²/2 per
// Newton step, some ten steps a point. A worker is worth starting for about
// this much work; below twice of it the run keeps one worker (thread start
// and hand-over cost some tens of microseconds).
constexpr double kWorkPerWorker = 2e6;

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
    const double dN = std::max(1, s.m_nComponents);
    const double dWork = static_cast<double>(np) * std::max(1, s.m_nSpecies) * dN * dN * 5;
    const double dWorkers = dWork / kWorkPerWorker;
    if (dWorkers < 2)
        return 1;
    return std::min({nCores, np, static_cast<int>(std::min(dWorkers, 1e6))});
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
