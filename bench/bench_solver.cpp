// Solver speed: one BASISU call and one evaluation for three system sizes,
// (a) 3 × 10, (b) 20 × 300, (c) 40 × 960, single thread.
//
// Counters: "evals" = evaluations per call, "s/eval" = time of the call per
// evaluation (u = microseconds), "GMAdd/s" = the Jacobian's N(N+1)/2·M multiply-adds per
// second of a whole evaluation (exponentials, residuals and all).
#include "ChemSystem.h"
#include "Packed.h"
#include "Simd.h"
#include "Solve.h"
#include "Work.h"
#include "zolv.h"

#include <benchmark/benchmark.h>

#include <vector>
#include <x86intrin.h>

using testzolv::CChemSystem;
using testzolv::RandomSystem;

namespace {

const struct { int n, m; } kSizes[] = {{3, 10}, {20, 300}, {40, 960}};

const CChemSystem& System(int nSize) {
    static const CChemSystem systems[] = {RandomSystem(3, 10, 1), RandomSystem(20, 300, 2),
                                          RandomSystem(40, 960, 3)};
    return systems[nSize];
}

void BM_Call(benchmark::State& state) {
    const CChemSystem& s = System(static_cast<int>(state.range(0)));
    std::vector<double> conc(s.Species());
    int code = 0;
    for (auto _ : state) {
        code = BASISU(conc.data(), s.total.data(), s.matrix.data(), s.lnK.data(), s.weight,
                      s.phase.data(), nullptr, nullptr, s.nComp, s.Species(), s.Species(), nullptr,
                      &code);
        benchmark::DoNotOptimize(conc.data());
    }
    // Attempt 0 makes lf evaluations; the systems converge there.
    if (code < 0 || flagrep != 0) {
        state.SkipWithError("the solver did not converge in its first attempt");
        return;
    }
    state.counters["code"] = code;
    state.counters["evals"] = lf;
    state.counters["s/eval"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lf,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(s.nComp) + " x " + std::to_string(s.Species()));
}

// A work prepared for s and at its first start values, ready to evaluate.
// False, the benchmark marked, when the preparation fails.
bool PrepareToEvaluate(const CChemSystem& s, zolv::CWork& w, benchmark::State& state) {
    const zolv::SInput in = s.Input();
    int nLf = 0, nFlagrep = 0;
    if (!w.Allocate(in.nComp, in.nSpecies, in.nConst) ||
        zolv::Prepare(w, in, &nLf, &nFlagrep) != 0) {
        state.SkipWithError("preparation failed");
        return false;
    }
    zolv::StartValues(w, 0);
    return true;
}

void BM_Evaluation(benchmark::State& state) {
    const CChemSystem& s = System(static_cast<int>(state.range(0)));
    zolv::CWork w;
    if (!PrepareToEvaluate(s, w, state))
        return;
    std::vector<double> conc(s.Species());
    double resMax = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zolv::Evaluate(w, conc.data(), &resMax));
        benchmark::ClobberMemory();
    }
    const double n = s.nComp;
    state.counters["GMAdd/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * n *
                                                       (n + 1) / 2 * s.Species() * 1e-9,
                                                   benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(s.nComp) + " x " + std::to_string(s.Species()));
}

// The evaluation of 40 × 960 in two-lane vectors (0) and with AVX2 (1), the
// same bits either way. "MAdd/cycle" counts the Jacobian's multiply-adds per
// cycle of the time-stamp counter (the processor's nominal clock).
void BM_EvaluationSimd(benchmark::State& state) {
    const zolv::SimdLevel nLevel = static_cast<zolv::SimdLevel>(state.range(0));
    if (nLevel == zolv::SIMD_AVX2 && zolv::DetectSimdLevel() != zolv::SIMD_AVX2) {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    const CChemSystem& s = System(2);
    zolv::CWork w;
    if (!PrepareToEvaluate(s, w, state))
        return;
    std::vector<double> conc(s.Species());
    double resMax = 0;
    zolv::SetSimdLevel(nLevel);
    const unsigned long long nStart = __rdtsc();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zolv::Evaluate(w, conc.data(), &resMax));
        benchmark::ClobberMemory();
    }
    const double dCycles = static_cast<double>(__rdtsc() - nStart);
    zolv::SetSimdLevel(zolv::DetectSimdLevel());
    const double n = s.nComp;
    const double dMAdds = static_cast<double>(state.iterations()) * n * (n + 1) / 2 * s.Species();
    state.counters["GMAdd/s"] = benchmark::Counter(dMAdds * 1e-9, benchmark::Counter::kIsRate);
    state.counters["MAdd/cycle"] = dMAdds / dCycles;
    state.SetLabel(nLevel == zolv::SIMD_AVX2 ? "AVX2" : "SSE2");
}

// Copies, activity correction and the two passes that choose the basis, with
// the exchanges in two-lane vectors (second argument 0) or with AVX2 (1).
void BM_Prepare(benchmark::State& state) {
    const zolv::SimdLevel nLevel = static_cast<zolv::SimdLevel>(state.range(1));
    if (nLevel == zolv::SIMD_AVX2 && zolv::DetectSimdLevel() != zolv::SIMD_AVX2) {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    const CChemSystem& s = System(static_cast<int>(state.range(0)));
    const zolv::SInput in = s.Input();
    zolv::CWork w;
    if (!w.Allocate(in.nComp, in.nSpecies, in.nConst)) {
        state.SkipWithError("no memory");
        return;
    }
    int nLf = 0, nFlagrep = 0;
    zolv::SetSimdLevel(nLevel);
    for (auto _ : state)
        benchmark::DoNotOptimize(zolv::Prepare(w, in, &nLf, &nFlagrep));
    zolv::SetSimdLevel(zolv::DetectSimdLevel());
    state.SetLabel(std::to_string(s.nComp) + " x " + std::to_string(s.Species()) +
                   (nLevel == zolv::SIMD_AVX2 ? " AVX2" : " SSE2"));
}

// Factorisation and inversion of the packed Jacobian, with the step product.
void BM_InvertAndStep(benchmark::State& state) {
    const int n = kSizes[state.range(0)].n;
    std::vector<double> s(static_cast<std::size_t>(n) * (n + 1) / 2);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= i; ++k)
            s[zolv::PackedPos(i, k)] = i == k ? n + 1.0 : 1.0 / (1 + i + k);
    std::vector<double> a(s.size()), x(n, 1.0), y(n);
    const double eps = 1e-7;
    for (auto _ : state) {
        a = s;
        int ier = 0;
        zolv::INVERT_PACKED(a.data(), n, &eps, &ier);
        zolv::MULT_PACKED(a.data(), x.data(), y.data(), n);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetLabel("N = " + std::to_string(n));
}

} // namespace

BENCHMARK(BM_Call)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Evaluation)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluationSimd)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prepare)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvertAndStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
