/*
 * Keeps one FFTW real-transform plan per size and direction in a process-wide map under a mutex.
 * Each plan is made on its first request and destroyed at exit by the unique_ptr deleter.
 * ForwardPlan and InversePlan only pick the direction. FastTransformSize searches sizes of the
 * form 2^a 3^b 5^c independently of the plans.
 */
#include "measure/fft_plans.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace orvanta {

namespace {

struct PlanDestroy {
    void operator()(fftw_plan plan) const { fftw_destroy_plan(plan); }
};
using Plan = std::unique_ptr<std::remove_pointer_t<fftw_plan>, PlanDestroy>;

enum class Direction { Forward, Inverse };

fftw_plan cachedPlan(std::size_t size, Direction direction) {
    static std::mutex lock;
    static std::map<std::pair<std::size_t, Direction>, Plan> plans;
    const std::scoped_lock guard(lock);
    // operator[] inserts an empty Plan for a new key, which the branch below fills; map nodes
    // never move and entries are never erased, so the returned raw pointer stays valid.
    Plan& plan = plans[{size, direction}];
    if (!plan) {
        // Arrays only to plan on: FFTW_ESTIMATE neither reads nor writes them.
        const FftwBuffer<double> real(fftw_alloc_real(size));
        const FftwBuffer<fftw_complex> bins(fftw_alloc_complex(size / 2 + 1));
        const int points = static_cast<int>(size);
        plan.reset(direction == Direction::Forward
                       ? fftw_plan_dft_r2c_1d(points, real.get(), bins.get(), FFTW_ESTIMATE)
                       : fftw_plan_dft_c2r_1d(points, bins.get(), real.get(), FFTW_ESTIMATE));
    }
    return plan.get();
}

}  // namespace

std::size_t FastTransformSize(std::size_t atLeast) {
    std::size_t best = 1;
    while (best < atLeast) {
        best *= 2;
    }
    // Every 2^a 3^b 5^c from atLeast up to that power of two, the smallest kept.
    for (std::size_t fives = 1; fives < best; fives *= 5) {
        for (std::size_t threes = fives; threes < best; threes *= 3) {
            std::size_t size = threes;
            while (size < atLeast) {
                size *= 2;
            }
            best = std::min(best, size);
        }
    }
    return best;
}

fftw_plan ForwardPlan(std::size_t size) {
    return cachedPlan(size, Direction::Forward);
}

fftw_plan InversePlan(std::size_t size) {
    return cachedPlan(size, Direction::Inverse);
}

}  // namespace orvanta
