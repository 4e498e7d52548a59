#pragma once

#include <fftw3.h>

#include <cstddef>
#include <memory>

namespace orvanta {

struct FftwFree {
    void operator()(void* memory) const { fftw_free(memory); }
};
// An array from FFTW's allocator (fftw_alloc_real, fftw_alloc_complex): aligned as the plans
// below expect of every array they are run on.
template <typename T>
using FftwBuffer = std::unique_ptr<T[], FftwFree>;

// FFTW's plans for real transforms of `size` points, made once per size and kept while the program
// runs: making a plan computes its twiddle factors, which costs more than running it on a
// window. Run them with the new-array functions (fftw_execute_dft_r2c, fftw_execute_dft_c2r) on
// arrays from fftw_alloc_*, out of place; that is safe from any thread, and making a plan is
// done under one lock because FFTW's planner is not.
// The smallest size at least `atLeast` whose only prime factors are 2, 3 and 5: FFTW transforms
// those about as fast per point as powers of two, and one is seldom more than a few percent longer
// than needed where the next power of two may be nearly twice as long.
std::size_t FastTransformSize(std::size_t atLeast);

fftw_plan ForwardPlan(std::size_t size);  // size real samples to size / 2 + 1 bins
fftw_plan InversePlan(std::size_t size);  // size / 2 + 1 bins to size real samples, unscaled

}  // namespace orvanta
