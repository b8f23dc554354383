// Small systems and a recording log for the run and thermo tests.
#pragma once

#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/LogSink.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace calctest {

struct SpeciesDef {
    const char* pszName;
    double dLgK;
    double dCharge;
    std::vector<double> aRow; ///< coefficients by component
};

/// Builds a system from its species (the first nc are the components) and
/// the plan rows (nc totals per point).
inline void Build(CSystem& s, int nc, const std::vector<SpeciesDef>& species,
                  const std::vector<std::vector<double>>& plan, const char* pszTitleUtf8 = "Тест") {
    const int ns = static_cast<int>(species.size());
    const int np = static_cast<int>(plan.size());
    s.Resize(nc, ns, np);
    s.SetTitle(platform::Utf8ToCp1251(pszTitleUtf8).c_str());
    for (int j = 0; j < ns; ++j) {
        s.SetName(j, species[j].pszName);
        s.m_pLnK[j] = species[j].dLgK * TAVO_LN10;
        s.m_pCharges[j] = species[j].dCharge;
        for (int c = 0; c < nc; ++c)
            s.m_pMatrix[j * nc + c] = species[j].aRow[c];
    }
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            s.m_pPlan[p * nc + c] = plan[p][c];
        s.m_pVolumes[p] = 0;
        s.m_pPX[p] = 7.0;
    }
    for (int c = 0; c < nc; ++c)
        s.m_pTitrantAmount[c] = s.m_pInitialConc[c] = 0;
    s.ClearResults();
}

/// {H^+, B^{2-}; OH^-, HB^-, H_2B}: a diprotic acid.
inline void BuildDiprotic(CSystem& s, const std::vector<std::vector<double>>& plan) {
    Build(s, 2,
          {{"H^+", 0, 1, {1, 0}},
           {"B^{2-}", 0, -2, {0, 1}},
           {"OH^-", -14, -1, {-1, 0}},
           {"HB^-", 4, -1, {1, 1}},
           {"H_2B", 10, 0, {2, 1}}},
          plan);
}

/// {H^+, L; OH^-, HL} with charges +1, -1, -1, 0.
inline void BuildHL(CSystem& s, const std::vector<std::vector<double>>& plan, double dLgK = 5) {
    Build(s, 2,
          {{"H^+", 0, 1, {1, 0}},
           {"L", 0, -1, {0, 1}},
           {"OH^-", -14, -1, {-1, 0}},
           {"HL", dLgK, 0, {1, 1}}},
          plan);
}

/// Records what the run writes; appends may come from the worker.
class CRecordingLog : public ILogSink {
public:
    void ClearText() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strText.clear();
        ++m_nClears;
    }
    void AppendText(const std::string& strText) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strText += strText;
        m_aAppends.push_back(strText);
    }
    std::string Text() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_strText;
    }
    std::vector<std::string> Appends() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_aAppends;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_aAppends.size();
    }
    int m_nClears = 0;

private:
    std::mutex m_mutex;
    std::string m_strText;
    std::vector<std::string> m_aAppends;
};

/// Holds the worker before its append number nHoldAt (counted from 1; 0
/// holds it at the clear before the header) until a stop has been asked for
/// or Release is called, so that a test that acts during a run can never see
/// it end first, however fast the machine is. Held() tells that the worker
/// waits there.
class CGateLog : public CRecordingLog {
public:
    explicit CGateLog(const CSystem& s, size_t nHoldAt = 0) : m_s(s), m_nHoldAt(nHoldAt) {}
    void ClearText() override {
        if (m_nHoldAt == 0)
            Hold();
        CRecordingLog::ClearText();
    }
    void AppendText(const std::string& strText) override {
        if (++m_nAppends == m_nHoldAt)
            Hold();
        CRecordingLog::AppendText(strText);
    }

    void Release() { m_bRelease = true; }
    bool Held() const { return m_bHeld; }

private:
    void Hold() {
        m_bHeld = true;
        while (!m_s.m_hStopEvent->IsSet() && !m_bRelease)
            std::this_thread::yield();
        m_bHeld = false;
    }
    const CSystem& m_s;
    std::atomic<bool> m_bRelease{false};
    std::atomic<bool> m_bHeld{false};
    size_t m_nHoldAt;
    size_t m_nAppends = 0; ///< the worker's own count
};

/// The shape of a system and everything a run reads of it, results aside.
struct Snapshot {
    int nc, ns, np;
    std::vector<double> aMatrix, aLnK, aCharges, aPlan;
    std::string strNames;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const CSystem& s) {
    Snapshot x;
    x.nc = s.m_nComponents;
    x.ns = s.m_nSpecies;
    x.np = s.m_nPoints;
    x.aMatrix.assign(s.m_pMatrix, s.m_pMatrix + x.ns * x.nc);
    x.aLnK.assign(s.m_pLnK, s.m_pLnK + x.ns);
    x.aCharges.assign(s.m_pCharges, s.m_pCharges + x.ns);
    x.aPlan.assign(s.m_pPlan, s.m_pPlan + x.np * x.nc);
    x.strNames.assign(s.m_pNames, s.m_pNames + x.ns * NAME_LEN);
    return x;
}

/// cp1251 of a UTF-8 literal.
inline std::string W(const char* pszUtf8) { return platform::Utf8ToCp1251(pszUtf8); }

} // namespace calctest
