// One-based views of flat arrays, for routines that index records inside a
// longer array as the model's routines do (A(I) with I from 1).  Checked like
// plat::FArray in the test build.
#pragma once

#include <cstddef>
#include <span>

#include "platform/farray.hpp"

namespace fdlines {

template <class T>
struct V1 {
    T* p = nullptr;
    std::size_t n = 0;
    V1() = default;
    V1(std::span<T> s) : p(s.data()), n(s.size()) {}
    template <class U>
    V1(plat::FArray<U, 1>& a) : p(a.data()), n(a.size()) {}
    template <class U>
    V1(const plat::FArray<U, 1>& a) : p(a.data()), n(a.size()) {}
    T& operator()(long i) const noexcept {
        if constexpr (plat::kBoundsCheck) {
            if (i < 1 || static_cast<std::size_t>(i) > n) plat::bounds_failure(1, i, plat::Bounds{1, static_cast<long>(n)});
        }
        return p[i - 1];
    }
    /// The view from element I on (A(I) passed to a routine).
    V1 from(long i) const noexcept {
        if constexpr (plat::kBoundsCheck) {
            if (i < 1 || static_cast<std::size_t>(i) > n + 1) plat::bounds_failure(1, i, plat::Bounds{1, static_cast<long>(n + 1)});
        }
        V1 v;
        v.p = p + (i - 1);
        v.n = n - static_cast<std::size_t>(i - 1);
        return v;
    }
    std::span<T> span() const noexcept { return std::span<T>(p, n); }
};

template <class T> V1(std::span<T>) -> V1<T>;
template <class U> V1(plat::FArray<U, 1>&) -> V1<U>;
template <class U> V1(const plat::FArray<U, 1>&) -> V1<const U>;

}  // namespace fdlines
